#pragma once
// The index's group heading and cross-reference formats as their format
// editors let the user edit them: free text as itself, every other element
// (group letter, reference body, record name, super name) as one U+F701
// character holding the element under "custom-inline", the end of text as
// U+0003. Each run carries its element's own character attributes, so a
// format read back from the string it wrote equals it.

#include "attributes/styles/index/VXIndexFormats.h"

#include "pf/AttributedString.h"

#include <vector>

// One element's run: its text, U+0003 for the end of text, else U+F701
// holding the element.
pf::Ref<pf::AttributedString> VXIndexFormatElementFormatEditorString(const VXIndexFormatElement* element);

// The group format's elements in order, end of text included.
pf::Ref<pf::AttributedString> VXIndexGroupFormatConvertToFormatEditorString(const VXIndexGroupFormat* format);

// A group format from its editor string: the runs before the last character
// become elements, then an end of text in the last character's attributes.
// None for an empty string.
pf::Ref<VXIndexGroupFormat> VXIndexGroupFormatWithFormatEditorString(const pf::AttributedString* string);

// The reference format's element runs in order, the end of text only when
// asked for; unreplaced names and bodies stay placeholders.
pf::Ref<pf::AttributedString> VXIndexRecordReferenceFormatRenderedStringWithEOT(const VXIndexRecordReferenceFormat* format,
                                                                                 bool withEOT);
pf::Ref<pf::AttributedString> VXIndexRecordReferenceFormatConvertToFormatEditorString(
    const VXIndexRecordReferenceFormat* format);

// Elements from an editor string: a closing U+0003 becomes an end of text
// at the end; each placeholder its element's type, in the run's attributes;
// every other run free text.
std::vector<pf::Ref<VXIndexRecordReferenceFormatElement>> VXIndexRecordReferenceFormatElementsWithAttributedString(
    const pf::AttributedString* string);
pf::Ref<VXIndexRecordReferenceFormat> VXIndexRecordReferenceFormatWithFormatEditorString(const pf::AttributedString* string);

// Every element of the type replaced by the elements of the string without
// its last character, their attributes laid over the replaced element's.
// The format itself when the string has at most one character or no element
// has the type.
pf::Ref<VXIndexRecordReferenceFormat> VXIndexRecordReferenceFormatByReplacingElementOfTypeWithPartialAttributesString(
    const VXIndexRecordReferenceFormat* format, int32_t type, const pf::AttributedString* string);
// Every element of the type replaced by the given elements; the format
// itself when no element has the type.
pf::Ref<VXIndexRecordReferenceFormat> VXIndexRecordReferenceFormatByReplacingElementOfTypeWithElements(
    const VXIndexRecordReferenceFormat* format, int32_t type,
    const std::vector<pf::Ref<VXIndexRecordReferenceFormatElement>>& elements);
