#include "document/maps/VXIndexFormatEditorString.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/MutableAttributedString.h"

#include <functional>

namespace {

using IndexEditorElementMaker = std::function<void(int32_t type, const pf::Dictionary* attributes, const QString& text)>;

pf::Ref<pf::Dictionary> indexEditorAttributesWithoutInline(const pf::Dictionary* attributes)
{
    auto copy = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    copy->removeObjectForKey(kCustomInlineKey);
    return pf::dynamicCast<pf::Dictionary>(copy->copy());
}

// Walks the string's first `end` characters by runs of equal attributes.
// Each placeholder is an element of its own, even beside an equal one (two
// group letters in a row share one run of attributes); a placeholder that
// lost its element is left out.
void walkIndexEditorRuns(const pf::AttributedString* string, uint64_t end, const IndexEditorElementMaker& make)
{
    const QString& characters = string->string();
    for (uint64_t index = 0; index < end;) {
        pf::Range run;
        pf::Dictionary* attributes = string->attributesAtIndexLongestEffectiveRangeInRange(index, &run, pf::makeRange(0, end));
        pf::Object* held = attributes ? attributes->objectForKey(kCustomInlineKey) : nullptr;
        if (!held) {
            make(VXIndexGroupFormatElement::FreeText, attributes,
                 characters.mid(qsizetype(index), qsizetype(pf::maxRange(run) - index)));
            index = pf::maxRange(run);
            continue;
        }
        const pf::Ref<pf::Dictionary> own = indexEditorAttributesWithoutInline(attributes);
        auto* element = pf::as<VXIndexFormatElement>(held);
        for (; index < pf::maxRange(run); ++index) {
            if (element)
                make(element->type(), own.get(), QString());
            else
                VXLog_imp(1, "VXIndexFormat: a format element placeholder without its element at %lu", index);
        }
    }
}

pf::Ref<pf::AttributedString> indexEditorStringOfElements(const pf::Array* elements, bool withEOT)
{
    auto string = pf::MutableAttributedString::create();
    for (const auto& member : *elements) {
        auto* element = pf::as<VXIndexFormatElement>(member.get());
        if (!element)
            continue;
        const bool isEnd = pf::as<VXIndexGroupFormatElement>(element)
                               ? element->type() == VXIndexGroupFormatElement::EndOfText
                               : element->type() == VXIndexRecordReferenceFormatElement::EndOfText;
        if (isEnd && !withEOT)
            continue;
        string->appendAttributedString(VXIndexFormatElementFormatEditorString(element).get());
    }
    return string;
}

pf::Ref<pf::Array> indexArrayOf(const std::vector<pf::Ref<VXIndexRecordReferenceFormatElement>>& elements)
{
    auto array = pf::MutableArray::create();
    for (const auto& element : elements)
        array->addObject(element);
    return array;
}

} // namespace

pf::Ref<pf::AttributedString> VXIndexFormatElementFormatEditorString(const VXIndexFormatElement* element)
{
    pf::Dictionary* attributes = element->characterAttributes();
    const bool isGroup = pf::as<VXIndexGroupFormatElement>(element) != nullptr;
    if (element->type() == VXIndexGroupFormatElement::FreeText)
        return pf::AttributedString::create(element->text(), pf::Ref<pf::Dictionary>(attributes));
    const int32_t endType = isGroup ? int32_t(VXIndexGroupFormatElement::EndOfText)
                                    : int32_t(VXIndexRecordReferenceFormatElement::EndOfText);
    if (element->type() == endType)
        return pf::AttributedString::create(eotString(), pf::Ref<pf::Dictionary>(attributes));
    auto placeholder = attributes->mutableCopy();
    placeholder->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXIndexFormatElement*>(element)), kCustomInlineKey);
    return pf::AttributedString::create(QString(QChar(VXCustomInlineCharacter)), pf::dynamicCast<pf::Dictionary>(placeholder->copy()));
}

pf::Ref<pf::AttributedString> VXIndexGroupFormatConvertToFormatEditorString(const VXIndexGroupFormat* format)
{
    return indexEditorStringOfElements(format->elements(), true);
}

pf::Ref<VXIndexGroupFormat> VXIndexGroupFormatWithFormatEditorString(const pf::AttributedString* string)
{
    if (!string || string->length() == 0) {
        VXLog_imp(1, "VXIndexGroupFormat: the format editor's text has no end-of-text character");
        return nullptr;
    }
    auto elements = pf::MutableArray::create();
    const uint64_t last = string->length() - 1;
    walkIndexEditorRuns(string, last, [&](int32_t type, const pf::Dictionary* attributes, const QString& text) {
        elements->addObject(pf::make<VXIndexGroupFormatElement>(type, attributes, text));
    });
    // The editor keeps its last character for the end of the heading, even
    // when the user typed over it.
    elements->addObject(pf::make<VXIndexGroupFormatElement>(VXIndexGroupFormatElement::EndOfText,
                                                            string->attributesAtIndex(last, nullptr), QString()));
    return VXIndexGroupFormat::initWithElements(elements.get());
}

pf::Ref<pf::AttributedString> VXIndexRecordReferenceFormatRenderedStringWithEOT(const VXIndexRecordReferenceFormat* format,
                                                                                 bool withEOT)
{
    return indexEditorStringOfElements(format->elements(), withEOT);
}

pf::Ref<pf::AttributedString> VXIndexRecordReferenceFormatConvertToFormatEditorString(
    const VXIndexRecordReferenceFormat* format)
{
    return VXIndexRecordReferenceFormatRenderedStringWithEOT(format, true);
}

std::vector<pf::Ref<VXIndexRecordReferenceFormatElement>> VXIndexRecordReferenceFormatElementsWithAttributedString(
    const pf::AttributedString* string)
{
    std::vector<pf::Ref<VXIndexRecordReferenceFormatElement>> elements;
    if (!string || string->length() == 0)
        return elements;
    const uint64_t last = string->length() - 1;
    const bool endsWithEOT = string->characterAtIndex(last) == eotString().at(0);
    walkIndexEditorRuns(string, endsWithEOT ? last : string->length(),
                        [&](int32_t type, const pf::Dictionary* attributes, const QString& text) {
                            elements.push_back(pf::make<VXIndexRecordReferenceFormatElement>(type, attributes, text));
                        });
    if (endsWithEOT)
        elements.push_back(pf::make<VXIndexRecordReferenceFormatElement>(
            VXIndexRecordReferenceFormatElement::EndOfText, string->attributesAtIndex(last, nullptr), QString()));
    return elements;
}

pf::Ref<VXIndexRecordReferenceFormat> VXIndexRecordReferenceFormatWithFormatEditorString(const pf::AttributedString* string)
{
    return VXIndexRecordReferenceFormat::formatWithElements(
        indexArrayOf(VXIndexRecordReferenceFormatElementsWithAttributedString(string)).get());
}

pf::Ref<VXIndexRecordReferenceFormat> VXIndexRecordReferenceFormatByReplacingElementOfTypeWithPartialAttributesString(
    const VXIndexRecordReferenceFormat* format, int32_t type, const pf::AttributedString* string)
{
    auto* self = const_cast<VXIndexRecordReferenceFormat*>(format);
    if (!string || string->length() <= 1)
        return pf::Ref<VXIndexRecordReferenceFormat>(self);
    auto result = pf::MutableArray::create();
    bool replaced = false;
    for (const auto& member : *format->elements()) {
        auto* element = pf::as<VXIndexRecordReferenceFormatElement>(member.get());
        if (!element || element->type() != type) {
            result->addObject(member);
            continue;
        }
        replaced = true;
        // The string's own attributes win over the element's.
        auto text = string->attributedSubstringFromRange(pf::makeRange(0, string->length() - 1))->mutableCopy();
        for (uint64_t index = 0; index < text->length();) {
            pf::Range run;
            pf::Dictionary* own = text->attributesAtIndexLongestEffectiveRangeInRange(index, &run,
                                                                                      pf::makeRange(0, text->length()));
            auto merged = element->characterAttributes()->mutableCopy();
            if (own)
                merged->addEntriesFromDictionary(own);
            text->setAttributesRange(pf::dynamicCast<pf::Dictionary>(merged->copy()), run);
            index = pf::maxRange(run);
        }
        for (const auto& piece : VXIndexRecordReferenceFormatElementsWithAttributedString(text.get()))
            result->addObject(piece);
    }
    return replaced ? VXIndexRecordReferenceFormat::formatWithElements(result.get()) : pf::Ref<VXIndexRecordReferenceFormat>(self);
}

pf::Ref<VXIndexRecordReferenceFormat> VXIndexRecordReferenceFormatByReplacingElementOfTypeWithElements(
    const VXIndexRecordReferenceFormat* format, int32_t type,
    const std::vector<pf::Ref<VXIndexRecordReferenceFormatElement>>& elements)
{
    auto result = pf::MutableArray::create();
    bool replaced = false;
    for (const auto& member : *format->elements()) {
        auto* element = pf::as<VXIndexRecordReferenceFormatElement>(member.get());
        if (element && element->type() == type) {
            replaced = true;
            for (const auto& piece : elements)
                result->addObject(piece);
        } else {
            result->addObject(member);
        }
    }
    return replaced ? VXIndexRecordReferenceFormat::formatWithElements(result.get())
                    : pf::Ref<VXIndexRecordReferenceFormat>(const_cast<VXIndexRecordReferenceFormat*>(format));
}
