#pragma once
// A cross-reference format as one line of text to edit: free text stands for
// itself and every other element is its token in angle brackets ("see p.
// <Page #>", "<Auto-title Format> on page <Page #>"). A "<" that starts no
// known token is text. Reading a line back, the n-th token of a kind takes
// the contents and character attributes of the n-th element of that kind of
// the format it was made from, so texts by where the target lies and styles
// survive an edit of the words around them.

#include "structures/objects/VXReferenceFormat.h"

#include <QString>
#include <QStringList>

// The token text of an element kind ("Page #"); "?" for free text and
// unknown kinds. A parent-level number names its level from 1 when above 0.
QString VXReferenceFormatElementDisplayString(int32_t type, int64_t previousLevelIndex = 0);
// The element kinds offered for insertion, in their order, with their token text.
std::vector<pf::Ref<VXReferenceFormatElement>> VXReferenceFormatInsertableElements();
QString VXReferenceFormatTokenOfElement(const VXReferenceFormatElement* element);

QString VXReferenceFormatEditorText(const VXReferenceFormat* format);
pf::Ref<VXReferenceFormat> VXReferenceFormatFromEditorText(const QString& text, const QString& name,
                                                           const VXReferenceFormat* original = nullptr);
