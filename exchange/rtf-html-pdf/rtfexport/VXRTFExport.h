#pragma once
// The entry of RTF export behind the text model's RTF seam: copying model
// text writes pasteboard RTF through it.

#include "pf/AttributedString.h"

#include <QByteArray>
#include <QString>

class VXAutotitleConfiguration;
class VXNoteStreamContainer;

// Registers the writer behind the seam. Safe to call more than once.
void VXRTFExportRegister();

// What the editor's copy puts on the pasteboard, for whichever seam
// carries it: the pasteboard flavour of RTF, and the plain text (list
// symbols as the caller says, notes left out, no end-of-text character).
QByteArray VXRTFExportPasteboardRTF(const pf::AttributedString* text, VXAutotitleConfiguration* autotitleConfiguration,
                                    VXNoteStreamContainer* noteStreamContainer, bool expandStoryPointsInline);
QString VXPlainTextExportPasteboardString(const pf::AttributedString* text, VXAutotitleConfiguration* autotitleConfiguration,
                                          bool listAttributes);
