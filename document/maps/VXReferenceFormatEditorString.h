#pragma once
// A reference format as the format editor lets the user edit it: free text
// as itself, every other element (page phrase, note symbol, autotitle parts,
// image title) as one U+F701 character holding the element under
// "custom-inline", ended by an end-of-text character. Attributes that are
// the surrounding character style (the very same object) stand for "none of
// its own", so a format read back from an unedited string equals the one
// written.

#include "structures/objects/VXReferenceFormat.h"

#include "pf/AttributedString.h"

#include <QString>

class VXCharacterStyle;

pf::Ref<pf::AttributedString> VXReferenceFormatElementFormatEditorString(const VXReferenceFormatElement* element,
                                                                         VXCharacterStyle* characterStyle);

pf::Ref<pf::AttributedString> VXReferenceFormatConvertToFormatEditorString(const VXReferenceFormat* format,
                                                                           VXCharacterStyle* characterStyle);

// A new format from an editor string: runs of one look become free text,
// each U+F701 its element. None for a string without even its end-of-text
// character; a U+F701 that holds no element is dropped (and logged).
pf::Ref<VXReferenceFormat> VXReferenceFormatWithFormatEditorStringSurroundingCharacterStyleFormatName(
    const pf::AttributedString* string, const VXCharacterStyle* characterStyle, const QString& formatName);
