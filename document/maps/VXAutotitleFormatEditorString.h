#pragma once
// An autotitle format as the format editor lets the user edit it: free text
// as itself, every other element (numbers, title, tab, page number, line
// break, document variable) as one U+F701 character holding the element
// under "custom-inline", ended by an end-of-text character. Attributes equal
// to the surrounding styles (the very same style objects) stand for "none of
// its own", so a format read back from an unedited string equals the one
// written.

#include "attributes/styles/autotitle/VXAutotitleFormat.h"

#include "pf/AttributedString.h"
#include "pf/Error.h"

#include <QString>

class VXCharacterStyle;
class VXParagraphDirection;
class VXParagraphStyle;

// Why an editor string gave no format.
inline const QString VXAutotitleFormatEditorErrorDomain = QStringLiteral("VXAutotitleFormatEditorErrorDomain");
enum VXAutotitleFormatEditorError : int64_t {
    VXAutotitleFormatEditorEmptyString = 1,   // not even the end-of-text character
    VXAutotitleFormatEditorMissingElement = 2,   // a U+F701 without its element
};

// The element's run: free text as its text, any other element as U+F701
// with the element; in its own character attributes, else in the style.
pf::Ref<pf::AttributedString> formatEditorString(const VXAutotitleFormatElement* element, VXCharacterStyle* characterStyle);

// The whole format, ended by an end-of-text character, its paragraph
// attributes (or the paragraph style) and the direction over all of it.
pf::Ref<pf::AttributedString> convertToFormatEditorStringSurroundingParagraphStyleParagraphDirection(
    const VXAutotitleFormat* format, VXCharacterStyle* characterStyle, VXParagraphStyle* paragraphStyle,
    VXParagraphDirection* direction);

// A new format from an editor string: runs of one character style become
// free text, each U+F701 its element; the first character's paragraph
// attributes become the format's unless they are the paragraph style. None,
// with the error when asked for, for an empty string or a U+F701 that holds
// no element.
pf::Ref<VXAutotitleFormat> formatWithFormatEditorStringSurroundingCharacterStyleSurroundingParagraphStyle(
    const pf::AttributedString* string, const VXCharacterStyle* characterStyle, const VXParagraphStyle* paragraphStyle,
    pf::Ref<pf::Error>* error = nullptr);
