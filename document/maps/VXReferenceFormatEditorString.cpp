/*
 * Turns a reference format into an editable attributed string and builds a format back from such a
 * string. Writing goes element by element and closes with an end-of-text character; reading walks
 * the attribute runs up to that last character and splits them at placeholders. Both directions
 * need the very same character style object, because the reader recognises unstyled stretches by
 * comparing pointers.
 */
#include "document/maps/VXReferenceFormatEditorString.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

namespace {

// Works on a copy, so the dictionary passed in keeps its key. Null attributes give an empty
// dictionary.
pf::Ref<pf::Dictionary> referenceEditorAttributesWithout(const pf::Dictionary* attributes, const QString& key)
{
    auto copy = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    copy->removeObjectForKey(key);
    return copy;
}

pf::Ref<pf::Dictionary> onlyCharacterStyle(const VXCharacterStyle* characterStyle)
{
    return pf::Dictionary::withStringKeys(
        {{kCharacterStyleKey, pf::Ref<pf::Object>(const_cast<VXCharacterStyle*>(characterStyle))}});
}

} // namespace

pf::Ref<pf::AttributedString> VXReferenceFormatElementFormatEditorString(const VXReferenceFormatElement* element,
                                                                         VXCharacterStyle* characterStyle)
{
    const pf::Ref<pf::Dictionary> attributes =
        element->isStyled() ? pf::Ref<pf::Dictionary>(element->characterAttributes()) : onlyCharacterStyle(characterStyle);
    if (element->type() == VXReferenceFormatElement::FreeText) {
        // Missing contents or a missing default entry give an empty text. Such an element adds no
        // characters, so nothing of it is found when the string is read back.
        pf::Object* text = element->contents() ? element->contents()->objectForKey(VXReferenceContentsDefault) : nullptr;
        return pf::AttributedString::create(text ? pf::stringValue(text) : QString(), attributes);
    }
    // The attributes may be the element's own dictionary. Setting the key there directly would
    // make the element hold a reference to itself, so the placeholder gets a copy.
    auto placeholder = attributes->mutableCopy();
    placeholder->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXReferenceFormatElement*>(element)), kCustomInlineKey);
    return pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)), placeholder);
}

pf::Ref<pf::AttributedString> VXReferenceFormatConvertToFormatEditorString(const VXReferenceFormat* format,
                                                                           VXCharacterStyle* characterStyle)
{
    auto string = pf::MutableAttributedString::create();
    if (format) {
        for (const pf::Ref<VXReferenceFormatElement>& element : format->elements())
            string->appendAttributedString(VXReferenceFormatElementFormatEditorString(element.get(), characterStyle).get());
    }
    // The end of text continues the last run's look; it is no element itself.
    const pf::Ref<pf::Dictionary> endAttributes =
        string->length()
            ? referenceEditorAttributesWithout(string->attributesAtIndex(string->length() - 1, nullptr), kCustomInlineKey)
            : onlyCharacterStyle(characterStyle);
    // This also happens for a null or empty format, so the result has at least one character,
    // which the reader requires.
    string->appendAttributedString(pf::AttributedString::create(eotString(), endAttributes).get());
    return string;
}

pf::Ref<VXReferenceFormat> VXReferenceFormatWithFormatEditorStringSurroundingCharacterStyleFormatName(
    const pf::AttributedString* string, const VXCharacterStyle* characterStyle, const QString& formatName)
{
    if (!string || string->length() == 0) {
        VXLog_imp(1, "VXReferenceFormat: the format editor's text has no end-of-text character");
        return nullptr;
    }
    const QString& characters = string->string();
    // The last character is taken as the end-of-text mark without looking at it. For "ab" plus the
    // mark the size is 3 and end is 2, so indexes 0 and 1 are read; with the mark alone end is 0
    // and the format has no elements.
    const uint64_t end = uint64_t(characters.size()) - 1;
    std::vector<pf::Ref<VXReferenceFormatElement>> elements;
    for (uint64_t index = 0; index < end;) {
        pf::Range run;
        // Limiting the range to end keeps the closing character out of the run. It carries the
        // look of the text before it and would otherwise be read as part of that text.
        pf::Dictionary* attributes = string->attributesAtIndexLongestEffectiveRangeInRange(index, &run, pf::makeRange(0, end));
        // This compares identity, so a different style object with equal contents still counts as
        // the element's own style.
        const bool ownStyle = attributes->objectForKey(kCharacterStyleKey) != characterStyle;
        if (characters.at(qsizetype(index)) == QChar(VXCustomInlineCharacter)) {
            // One element per placeholder: equal elements side by side share
            // a run of equal attributes.
            auto* element = pf::as<VXReferenceFormatElement>(attributes->objectForKey(kCustomInlineKey));
            if (element) {
                // The placeholder key is taken out so that the new element's attributes do not
                // contain the old element. A null result means the element follows the surrounding
                // style.
                const pf::Ref<pf::Dictionary> own =
                    ownStyle ? referenceEditorAttributesWithout(attributes, kCustomInlineKey) : nullptr;
                elements.push_back(element->referenceFormatElementByChangingCharacterAttributes(own.get()));
            } else {
                VXLog_imp(1, "VXReferenceFormat: a format element placeholder without its element at %lu", index);
            }
            ++index;
            continue;
        }
        // Free text runs up to the next placeholder.
        uint64_t textEnd = index;
        // A run of equal attributes may still hold placeholders, so both limits are needed. With
        // "ab", a placeholder and "c" in one run, the text ends at 2, the placeholder is handled
        // at 2, and the next text starts at 3. The character at index is no placeholder here, so
        // textEnd moves at least one step and the outer loop advances.
        while (textEnd < pf::maxRange(run) && characters.at(qsizetype(textEnd)) != QChar(VXCustomInlineCharacter))
            ++textEnd;
        const auto contents = pf::Dictionary::withStringKeys(
            {{VXReferenceContentsDefault, pf::str(characters.mid(qsizetype(index), qsizetype(textEnd - index)))}});
        elements.push_back(VXReferenceFormatElement::initWithElementTypeContentsCharacterAttributes(
            VXReferenceFormatElement::FreeText, contents.get(), ownStyle ? attributes : nullptr));
        index = textEnd;
    }
    return VXReferenceFormat::initWithFormatElementsFormatName(std::move(elements), formatName);
}
