/*
 * Turns an autotitle format into one editable attributed string and reads such a string back into
 * a new format. On the way out each element becomes a run, and the paragraph attributes and
 * direction are laid over the joined runs and their end-of-text character. On the way back the
 * runs are split at placeholders and at attribute changes. Both directions must be given the same
 * style objects, because the way back tells an element's own look from the surrounding one by
 * comparing pointers.
 */
#include "document/maps/VXAutotitleFormatEditorString.h"

#include "foundation/strings/VXStringAdditions.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"

namespace {

// Works on a copy, so the dictionary still attached to a string or element stays as it was; null
// gives an empty dictionary.
pf::Ref<pf::Dictionary> attributesWithout(const pf::Dictionary* attributes, const QString& key)
{
    auto copy = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    copy->removeObjectForKey(key);
    return copy;
}

pf::Ref<VXAutotitleFormat> refuseEditorString(pf::Ref<pf::Error>* error, VXAutotitleFormatEditorError code,
                                              const QString& reason)
{
    if (error)
        *error = pf::Error::make(VXAutotitleFormatEditorErrorDomain, code, reason);
    return nullptr;
}

} // namespace

pf::Ref<pf::AttributedString> formatEditorString(const VXAutotitleFormatElement* element, VXCharacterStyle* characterStyle)
{
    pf::Ref<pf::Dictionary> attributes;
    // An empty dictionary counts as no attributes of its own, so such an element takes the
    // surrounding style.
    if (element->characterAttributes() && !element->characterAttributes()->isEmpty())
        attributes = element->characterAttributes();
    else
        attributes = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle)}});
    if (element->type() == VXAutotitleFormatElement::FreeText)
        return pf::AttributedString::create(element->text(), attributes);
    // The dictionary may be the element's own, so the placeholder key goes into a copy; otherwise
    // the element's attributes would come to hold the element itself.
    auto placeholder = attributes->mutableCopy();
    placeholder->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXAutotitleFormatElement*>(element)), kCustomInlineKey);
    return pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)), placeholder);
}

pf::Ref<pf::AttributedString> convertToFormatEditorStringSurroundingParagraphStyleParagraphDirection(
    const VXAutotitleFormat* format, VXCharacterStyle* characterStyle, VXParagraphStyle* paragraphStyle,
    VXParagraphDirection* direction)
{
    auto string = pf::MutableAttributedString::create();
    if (const pf::Array* elements = format ? format->formatElements() : nullptr)
        for (const auto& member : *elements)
            if (auto* element = pf::as<VXAutotitleFormatElement>(member))
                string->appendAttributedString(formatEditorString(element, characterStyle).get());

    // The end of text continues the last run's look; it is no element itself.
    const pf::Ref<pf::Dictionary> endAttributes =
        string->length() ? attributesWithout(string->attributesAtIndex(string->length() - 1, nullptr), kCustomInlineKey)
                         : pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle)}});
    string->appendAttributedString(pf::AttributedString::create(eotString(), endAttributes).get());

    // Measured after the end-of-text character is appended, so that character carries the
    // paragraph attributes too. For a format without elements it is the only character that can.
    const pf::Range all = pf::makeRange(0, string->length());
    if (format && format->paragraphAttributes())
        string->addAttributesRange(format->paragraphAttributes(), all);
    else
        string->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(paragraphStyle), all);
    // Set last, so this direction replaces one that the format's paragraph attributes may bring.
    string->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(direction), all);
    return string;
}

pf::Ref<VXAutotitleFormat> formatWithFormatEditorStringSurroundingCharacterStyleSurroundingParagraphStyle(
    const pf::AttributedString* string, const VXCharacterStyle* characterStyle, const VXParagraphStyle* paragraphStyle,
    pf::Ref<pf::Error>* error)
{
    if (!string || string->length() == 0)
        return refuseEditorString(error, VXAutotitleFormatEditorEmptyString,
                                  QStringLiteral("The format editor's text has no end-of-text character."));
    const QString& characters = string->string();
    // The closing end-of-text character is left out when there is one. With "Fig. ", a placeholder
    // and the end of text, the length is 7 and end is 6: the loop makes free text from 0 to 5 and
    // an element at 5. A string of the end of text alone gives a format with no elements.
    uint64_t end = characters.size();
    if (VXUDB_IsEOT(characters.at(int(end - 1)).unicode()))
        --end;

    auto elements = pf::MutableArray::create();
    for (uint64_t index = 0; index < end;) {
        pf::Range run;
        // The range is cut at end, so free text can't take in the end-of-text character. For the
        // second of two equal placeholders the run starts before index, which is why only its end
        // is used below.
        pf::Dictionary* attributes =
            string->attributesAtIndexLongestEffectiveRangeInRange(index, &run, pf::makeRange(0, end));
        // Compares the objects, not their contents: an equal copy of the surrounding style counts
        // as the element's own.
        const bool ownStyle = attributes->objectForKey(kCharacterStyleKey) != characterStyle;
        if (characters.at(int(index)) == QChar(VXCustomInlineCharacter)) {
            // One element per placeholder: equal elements side by side share
            // a run of equal attributes.
            auto* element = pf::as<VXAutotitleFormatElement>(attributes->objectForKey(kCustomInlineKey));
            if (!element)
                return refuseEditorString(
                    error, VXAutotitleFormatEditorMissingElement,
                    QStringLiteral("The format editor's text holds a format element placeholder without its element at %1.")
                        .arg(index));
            // The placeholder key is dropped here, or the new element's character attributes would
            // hold the old element.
            const pf::Ref<pf::Dictionary> own = ownStyle ? attributesWithout(attributes, kCustomInlineKey) : nullptr;
            elements->addObject(element->autotitleFormatElementByChangingCharacterAttributes(own.get()));
            ++index;
            continue;
        }
        // Free text runs up to the next placeholder.
        uint64_t textEnd = index;
        // The character at index is no placeholder and lies in the run, so textEnd moves at least
        // one step and the outer loop always advances.
        while (textEnd < pf::maxRange(run) && characters.at(int(textEnd)) != QChar(VXCustomInlineCharacter))
            ++textEnd;
        elements->addObject(pf::make<VXAutotitleFormatElement>(VXAutotitleFormatElement::FreeText,
                                                               characters.mid(int(index), int(textEnd - index)), 0,
                                                               ownStyle ? attributes : nullptr));
        index = textEnd;
    }

    // Position 0 exists because empty strings were refused above; with no elements it is the
    // end-of-text character, whose paragraph attributes are then the ones read.
    pf::Dictionary* first = string->attributesAtIndex(0, nullptr);
    const bool ownParagraph = first && first->objectForKey(xml_paragraph_style) != paragraphStyle;
    return VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(elements.get(), ownParagraph ? first : nullptr);
}
