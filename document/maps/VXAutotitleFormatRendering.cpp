/*
 * Renders an autotitle format as attributed text: the format overload walks the elements, the
 * element overload unpacks each one, and the function taking the element type makes its text from
 * the rendering info, the configuration and the options. Number, page and variable texts can be
 * packed into a single inline-string character, while free text, tabs, line breaks and titles stay
 * ordinary text. A null dictionary of surrounding character attributes runs through all of this as
 * a signal to leave attributes off plain text, so it differs from an empty one. The terminator and
 * the paragraph attributes are added once the elements are joined.
 */
#include "document/maps/VXAutotitleFormatRendering.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "document/maps/VXAutotitleRenderingInfo.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "structures/objects/VXInlineDate.h"
#include "document/maps/VXLayoutTextAdditions.h"
#include "document/flow/VXPageInfoProvider.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "document/flow/VXTextVariableProvider.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <limits>

namespace {

constexpr char16_t kRenderingInlineString = 0xF700;
constexpr char16_t kRenderingLineSeparator = 0x2028;
// The variable characters run downwards: the index is 0xF7FF minus the character, so 0xF7FF is
// variable 0 and 0xF7EC is variable 19.
constexpr char16_t kRenderingFirstVariable = 0xF7EC;
constexpr char16_t kRenderingVariableZero = 0xF7FF;
constexpr char16_t kRenderingEmptyEnd = 0xF41A;

bool hasAttributes(const pf::Dictionary* attributes) { return attributes && !attributes->isEmpty(); }

// The surrounding attributes act as a switch here: when they are null the text is made without
// attributes, even if the element has some of its own.
pf::Ref<pf::AttributedString> plainOrAttributed(const QString& text, const pf::Dictionary* attributes,
                                                const pf::Dictionary* surroundingCharacterAttributes)
{
    if (!surroundingCharacterAttributes)
        return pf::AttributedString::create(text);
    return pf::AttributedString::create(text, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)));
}

// A variable's text from the document, or the defaults without one; a
// number outside the defaults shows as unknown.
QString renderingVariableString(int64_t index, const VXTextVariableProvider* provider)
{
    // Negative numbers are turned away before the cast to unsigned, which would make a huge index
    // of them.
    if (index < 0)
        return VXAutotitleUnknownNumberString;
    if (provider)
        return provider->getVariableStringWithIndex(uint64_t(index));
    const QStringList defaults = VXTarsinDocumentInfo::defaultDocumentVariableValues();
    return index < defaults.size() ? defaults[int(index)] : VXAutotitleUnknownNumberString;
}

// Copies the title only when the first variable character turns up; a title without any is
// returned as the same object.
pf::Ref<pf::AttributedString> titleWithExpandedVariables(const pf::AttributedString* title,
                                                        const VXTextVariableProvider* provider)
{
    pf::Ref<pf::MutableAttributedString> copy;
    uint64_t index = 0;
    const pf::AttributedString* text = title;
    while (index < text->length()) {
        const char16_t c = text->characterAtIndex(index).unicode();
        if (c < kRenderingFirstVariable || c > kRenderingVariableZero) {
            ++index;
            continue;
        }
        if (!copy) {
            copy = title->mutableCopy();
            // From here the loop reads the copy, so its length and characters follow the
            // replacements made in it.
            text = copy.get();
        }
        const QString value = renderingVariableString(kRenderingVariableZero - c, provider);
        // The reference keeps the dictionary alive while the character it came from is replaced,
        // and gives the value the look of that character.
        pf::Ref<pf::Dictionary> attributes(copy->attributesAtIndex(index, nullptr));
        copy->replaceCharactersInRangeWithAttributedString(pf::makeRange(index, 1),
                                                           pf::AttributedString::create(value, attributes).get());
        // Steps over the whole value, so variable characters inside it are not expanded again,
        // which could go on without end. An empty value leaves index on the character that moved
        // into its place.
        index += uint64_t(value.size());
    }
    return copy ? pf::Ref<pf::AttributedString>(copy) : pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(title));
}

// The order matters: the end-of-text character goes first so that it can't land in the middle of
// the result, and variables are expanded last so that their values take on the attributes already
// applied to the title. Without info or a title the result is empty.
pf::Ref<pf::AttributedString> renderedTitle(const VXAutotitleRenderingInfo* info, const pf::Dictionary* attributes,
                                           const VXAutotitleRenderingOptions& options)
{
    if (!info || !info->title())
        return pf::AttributedString::create();
    pf::Ref<pf::AttributedString> title = attributedStringByDeletingEOT(info->title());
    if (options.variationsOnly)
        title = attributedStringByApplyingCharacterAttributesAndMappingVariations(title.get(), attributes,
                                                                                 options.ignoreVariation);
    if (options.expandVariablesInTitle)
        title = titleWithExpandedVariables(title.get(), options.variableProvider);
    return title;
}

} // namespace

// Puts the whole string under kInlineStringGlyphKey on one character, so a number such as "12"
// takes up one position in the text, not two. Code that measures or cuts the result must count it
// as one.
pf::Ref<pf::AttributedString> inlineStringElementWithStringElementCharacterAttributesSourroundingCharacterAttributes(
    const QString& string, const pf::Dictionary* elementCharacterAttributes,
    const pf::Dictionary* surroundingCharacterAttributes)
{
    // The element's own attributes replace the surrounding ones as a whole; the two are not
    // merged.
    const pf::Dictionary* base =
        hasAttributes(elementCharacterAttributes) ? elementCharacterAttributes : surroundingCharacterAttributes;
    pf::Ref<pf::MutableDictionary> attributes = base ? base->mutableCopy() : pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::str(string), kInlineStringGlyphKey);
    return pf::AttributedString::create(QString(QChar(kRenderingInlineString)), attributes);
}

// Some cases return their text at once; those that set shown go on to the end, where it becomes an
// inline string or ordinary text. A new case must do one or the other, or shown stays empty.
pf::Ref<pf::AttributedString> attributedStringWithElementTypeElementTextElementSpecifierElementCharacterAttributes(
    int32_t type, const QString& text, int64_t specifier, const pf::Dictionary* elementCharacterAttributes,
    const VXAutotitleRenderingInfo* info, const pf::Dictionary* surroundingCharacterAttributes,
    const VXAutotitleConfiguration* configuration, const VXAutotitleRenderingOptions& options)
{
    const pf::Dictionary* attributes =
        hasAttributes(elementCharacterAttributes) ? elementCharacterAttributes : surroundingCharacterAttributes;
    const QString streamIdentification = info ? info->streamIdentification() : QString();
    QString shown;
    switch (type) {
    case VXAutotitleFormatElement::FreeText:
        return plainOrAttributed(text, attributes, surroundingCharacterAttributes);
    case VXAutotitleFormatElement::Tab:
        return plainOrAttributed(QStringLiteral("\t"), attributes, surroundingCharacterAttributes);
    case VXAutotitleFormatElement::LineBreak:
        return plainOrAttributed(QString(QChar(kRenderingLineSeparator)), attributes, surroundingCharacterAttributes);
    case VXAutotitleFormatElement::Title:
        return renderedTitle(info, attributes, options);
    case VXAutotitleFormatElement::CurrentLevel: {
        VXAutotitleStream* stream =
            configuration ? configuration->streamWithIdentification(streamIdentification) : nullptr;
        // Each part needed for the number is checked first; if the stream, its notation or the
        // info is lacking, or the format is for an ignored title, the unknown-number text stands
        // in.
        shown = !options.formatForIgnored && stream && stream->numberNotationType() && info
                    ? stream->numberNotationType()->stringWithInt(info->currentPosition())
                    : VXAutotitleUnknownNumberString;
        break;
    }
    case VXAutotitleFormatElement::PreviousLevel: {
        VXAutotitleStream* stream =
            configuration ? configuration->streamWithLevelBeforeStream(specifier, streamIdentification) : nullptr;
        // The specifier is tested before its cast to unsigned, where -1 would become the largest
        // 64-bit position.
        shown = !options.formatForIgnored && stream && stream->numberNotationType() && info && specifier >= 0
                    ? stream->numberNotationType()->stringWithInt(info->streamPositionOfPrevLevel(uint64_t(specifier)))
                    : VXAutotitleUnknownNumberString;
        break;
    }
    case VXAutotitleFormatElement::PageNumber:
        shown = !options.formatForIgnored && options.pageModel ? options.pageModel->pageNumberString()
                                                               : VXAutotitleUnknownNumberString;
        // A live locator leaves here with the attributes chosen above, even when there are no
        // surrounding ones, and is never packed into an inline string. It is made for an unknown
        // page number too, with that text as its display text.
        if (options.useLiveLocators) {
            auto locator = VXLiveLocator::initWithDisplayTextTargetIdentifier(
                shown, info ? info->uniqueIdentification() : QString());
            return locator->modelString(attributes);
        }
        break;
    case VXAutotitleFormatElement::DocumentVariable:
        shown = renderingVariableString(specifier, options.variableProvider);
        break;
    default:
        return plainOrAttributed(VXAutotitleUnknownNumberString, attributes, surroundingCharacterAttributes);
    }
    // Inline strings need attributes to live in, so without surrounding ones the text stays plain
    // even when the option allows them. The element's own attributes are passed unresolved, as the
    // helper makes the same choice itself.
    if (surroundingCharacterAttributes && options.allowInlineStrings)
        return inlineStringElementWithStringElementCharacterAttributesSourroundingCharacterAttributes(
            shown, elementCharacterAttributes, surroundingCharacterAttributes);
    return plainOrAttributed(shown, attributes, surroundingCharacterAttributes);
}

pf::Ref<pf::AttributedString> attributedStringWithRenderingInfo(const VXAutotitleFormatElement* element,
                                                                const VXAutotitleRenderingInfo* renderingInfo,
                                                                const pf::Dictionary* surroundingCharacterAttributes,
                                                                const VXAutotitleConfiguration* configuration,
                                                                const VXAutotitleRenderingOptions& options)
{
    return attributedStringWithElementTypeElementTextElementSpecifierElementCharacterAttributes(
        element->type(), element->text(), element->specifier(), element->characterAttributes(), renderingInfo,
        surroundingCharacterAttributes, configuration, options);
}

pf::Ref<pf::AttributedString> attributedStringWithRenderingInfo(const VXAutotitleFormat* format,
                                                                const VXAutotitleRenderingInfo* renderingInfo,
                                                                const VXAutotitleConfiguration* configuration,
                                                                const VXAutotitleRenderingOptions& options,
                                                                pf::Range* titleRange)
{
    const pf::Dictionary* surrounding = options.surroundingAttributes;
    pf::Ref<pf::Dictionary> surroundingCharacters;
    if (surrounding) {
        surroundingCharacters = dictionaryByExtractingCharacterAttributes(surrounding);
        // Null would tell the element functions to leave out attributes altogether, so surrounding
        // attributes without any character attributes become an empty dictionary.
        if (!surroundingCharacters)
            surroundingCharacters = pf::Dictionary::create();
    }
    // The largest location with length 0 means that no title element was met. An empty title
    // differs from that: it has length 0 at a real location.
    if (titleRange)
        *titleRange = pf::makeRange(std::numeric_limits<uint64_t>::max(), 0);
    auto result = pf::MutableAttributedString::create();
    const pf::Array* elements = format ? format->formatElements() : nullptr;
    for (uint64_t index = 0; elements && index < elements->count(); ++index) {
        const auto* element = dynamic_cast<const VXAutotitleFormatElement*>(elements->objectAtIndex(index));
        if (!element)
            continue;
        pf::Ref<pf::AttributedString> rendered =
            attributedStringWithRenderingInfo(element, renderingInfo, surroundingCharacters.get(), configuration, options);
        // Line breaks are replaced before the range is taken, so the range matches the text that
        // is appended. A number, a tab and the title "Intro" give location 2 and length 5 when the
        // number takes one character. With several title elements the last one sets the range.
        // Line break elements of the format are not touched by allowLineBreaks.
        if (element->isTitle()) {
            if (!options.allowLineBreaks)
                rendered = attributedStringByReplacingLineBreaksWithSpaces(rendered.get());
            if (titleRange)
                *titleRange = pf::makeRange(result->length(), rendered->length());
        }
        if (rendered->length())
            result->appendAttributedString(rendered.get());
    }
    // A zero terminator adds nothing. Otherwise it continues the look of the last character, less
    // the inline attributes, which would make it stand for an inline object as well.
    if (options.terminateWith) {
        if (result->length()) {
            pf::Ref<pf::Dictionary> last =
                dictionaryByRemovingInlineAttributes(result->attributesAtIndex(result->length() - 1, nullptr), false);
            result->appendAttributedString(
                pf::AttributedString::create(QString(QChar(options.terminateWith)), last).get());
        } else {
            // An end-of-text character is not left as the only character of a result: it is
            // swapped for kRenderingEmptyEnd, while other terminators are kept.
            const char16_t terminator = VXUDB_IsEOT(options.terminateWith) ? kRenderingEmptyEnd : options.terminateWith;
            result->appendAttributedString(
                pf::AttributedString::create(QString(QChar(terminator)), surroundingCharacters).get());
        }
    }
    // Comes after the terminator so that it is covered too, and after the title so that these
    // paragraph attributes replace the ones the title brought under the same keys. An empty result
    // has no character to carry them.
    if (surrounding && result->length()) {
        pf::Ref<pf::Dictionary> paragraph = dictionaryByExtractingParagraphAttributes(surrounding);
        if (paragraph && !paragraph->isEmpty())
            result->addAttributesRange(paragraph.get(), pf::makeRange(0, result->length()));
    }
    return result;
}
