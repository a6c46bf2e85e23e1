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
// Registers the plain-text writer behind the text model's plain-text seam,
// so that a copy's text shows what the pages show (heading numbers and
// titles, table cells, generated page numbers). Safe to call more than once.
void VXPlainTextExportRegister();

// What the editor's copy puts on the pasteboard, for whichever seam
// carries it: RTF as other programs read it (families, bold and italic as
// words, Mac Roman 8-bit text, lists), and the plain text (list
// symbols as the caller says, notes left out, no end-of-text character and
// no placeholder of a picture).
QByteArray VXRTFExportPasteboardRTF(const pf::AttributedString* text, VXAutotitleConfiguration* autotitleConfiguration,
                                    VXNoteStreamContainer* noteStreamContainer, bool expandStoryPointsInline);
QString VXPlainTextExportPasteboardString(const pf::AttributedString* text, VXAutotitleConfiguration* autotitleConfiguration,
                                          bool listAttributes);
