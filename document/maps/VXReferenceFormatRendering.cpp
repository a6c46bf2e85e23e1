/*
 * Renders a cross-reference from its format and from what is known about its target, and
 * separately computes how many characters it takes in the text model. Both paths go through the
 * format's elements in order and switch on the element type, one appending strings and the other
 * adding lengths. Missing information leads to placeholder text instead of a failure, so a
 * reference can be rendered before its target is known. The two switches have to be kept in step:
 * an element type handled in one needs its counterpart in the other.
 */
#include "document/maps/VXReferenceFormatRendering.h"

#include "document/maps/VXAutotitleFormatRendering.h"
#include "document/maps/VXAutotitleRenderingInfo.h"
#include "document/maps/VXXRefKimboaInfo.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <algorithm>

namespace {

// The glyph generator's closing marks of a rendered reference.
constexpr char16_t kReferenceEndMark = 0xF41B;
constexpr char16_t kEmptyReferenceMark = 0xF41A;

// Picks one dictionary or the other and does not merge them. The pointer returned is borrowed from
// the element or the caller.
const pf::Dictionary* elementOrSurroundingAttributes(const VXReferenceFormatElement* element,
                                                     const pf::Dictionary* surrounding)
{
    return element->isStyled() ? element->characterAttributes() : surrounding;
}

pf::Ref<pf::AttributedString> plainText(const QString& text, const pf::Dictionary* attributes)
{
    return pf::AttributedString::create(text, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)));
}

// A missing entry gives a null QString, which callers can tell from an entry that is present but
// empty.
QString contentsText(const VXReferenceFormatElement* element, const QString& key)
{
    pf::Object* value = element->contents() ? element->contents()->objectForKey(key) : nullptr;
    return value ? pf::stringValue(value) : QString();
}

// Tests for null, not for empty: a number string that is known to be empty stays empty, and only
// one that was never set becomes the unknown number.
QString orUnknownNumber(const QString& text) { return text.isNull() ? VXAutotitleUnknownNumberString : text; }

// Hands over the element's own attributes and the surrounding ones separately, unlike plainText,
// which takes a dictionary already chosen.
pf::Ref<pf::AttributedString> inlineString(const QString& text, const VXReferenceFormatElement* element,
                                           const pf::Dictionary* surrounding)
{
    return inlineStringElementWithStringElementCharacterAttributesSourroundingCharacterAttributes(
        orUnknownNumber(text), element->characterAttributes(), surrounding);
}

// The phrase, each "#" an inline string showing the page number.
pf::Ref<pf::AttributedString> pageNumberPhrase(const QString& phrase, const QString& pageNumber,
                                               const VXReferenceFormatElement* element,
                                               const pf::Dictionary* surrounding)
{
    const pf::Dictionary* attributes = elementOrSurroundingAttributes(element, surrounding);
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create();
    // Splitting leaves one piece more than there are "#" characters, so a number belongs before
    // every piece except the first. For "p. #" and page "12" the pieces are "p. " and an empty
    // one: the text gets "p. ", then the inline "12", and the empty piece is skipped.
    const QStringList pieces = phrase.split(QLatin1Char('#'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text->appendAttributedString(inlineString(pageNumber, element, surrounding).get());
        if (!pieces[i].isEmpty())
            text->appendAttributedString(plainText(pieces[i], attributes).get());
    }
    return text;
}

// Gives null when the target has no autotitle information or there is no configuration, so callers
// need only test the result. A stream that is found also proves that info is not null.
VXAutotitleStream* streamOfTarget(const VXAutotitleRenderingInfo* info, const VXAutotitleConfiguration* configuration)
{
    return info && configuration ? configuration->streamWithIdentification(info->streamIdentification()) : nullptr;
}

// Without a stream the variation to ignore is 0. The surrounding dictionary is stored as a bare
// pointer, so it must outlive the options.
VXAutotitleRenderingOptions optionsForReference(const VXAutotitleStream* stream, const pf::Dictionary* surrounding,
                                                const VXTextVariableProvider* variableProvider)
{
    VXAutotitleRenderingOptions options;
    options.surroundingAttributes = surrounding;
    options.variationsOnly = true;
    options.ignoreVariation = stream ? stream->mainFormatTitleVariation() : 0;
    options.formatForXRef = true;
    options.allowInlineStrings = true;
    options.variableProvider = variableProvider;
    return options;
}

pf::Ref<pf::AttributedString> autotitleFormat(const VXReferenceFormatElement* element,
                                              const VXAutotitleRenderingInfo* info,
                                              const VXAutotitleConfiguration* configuration,
                                              const VXTextVariableProvider* variableProvider,
                                              const pf::Dictionary* surrounding)
{
    const pf::Dictionary* attributes = elementOrSurroundingAttributes(element, surrounding);
    VXAutotitleStream* stream = streamOfTarget(info, configuration);
    // Covers an unknown target, a stream that is not configured and a stream without a reference
    // format. Past this point info is known to be set, because the stream was looked up through
    // it.
    if (!stream || !stream->referenceFormat())
        return plainText(VXReferenceUnknownTitleString, attributes);
    // The element's style, if it has one, is passed as the surrounding attributes of the whole
    // autotitle. autotitlePart differs here: it passes the real surroundings and the element's
    // attributes side by side.
    VXAutotitleRenderingOptions options = optionsForReference(stream, attributes, variableProvider);
    options.allowLineBreaks = true;
    return attributedStringWithRenderingInfo(stream->referenceFormat(), info, configuration, options);
}

// The title, own number or ancestor number of the target autotitle, as the
// autotitle format's element of that type renders it.
pf::Ref<pf::AttributedString> autotitlePart(int32_t autotitleElementType, int64_t level,
                                            const VXReferenceFormatElement* element,
                                            const VXAutotitleRenderingInfo* info,
                                            const VXAutotitleConfiguration* configuration,
                                            const VXTextVariableProvider* variableProvider,
                                            const pf::Dictionary* surrounding, const QString& unknown)
{
    VXAutotitleStream* stream = streamOfTarget(info, configuration);
    // Only missing target information leads to the unknown text. A stream that cannot be found
    // does not stop the rendering; the options then simply have no variation to ignore.
    if (!info)
        return plainText(unknown, elementOrSurroundingAttributes(element, surrounding));
    const VXAutotitleRenderingOptions options = optionsForReference(stream, surrounding, variableProvider);
    // The level matters for an ancestor number; the callers pass 0 for the title and the current
    // number.
    return attributedStringWithElementTypeElementTextElementSpecifierElementCharacterAttributes(
        autotitleElementType, QString(), level, element->characterAttributes(), info, surrounding, configuration,
        options);
}

} // namespace

QString VXReferenceFormatElementPageNumberFormatString(const VXReferenceFormatElement* element,
                                                       const VXXRefKimboaInfo* targetInfo,
                                                       const VXXRefKimboaInfo* referenceInfo)
{
    const int64_t targetPage = targetInfo ? int64_t(targetInfo->pageIndex()) : 0;
    const int64_t referencePage = referenceInfo ? int64_t(referenceInfo->pageIndex()) : 0;
    // Only a comparison result of exactly 1 counts as the reference lying after its target.
    // Without reference information the flag is false, just as the odd-page flag below is false
    // without a target.
    const bool referenceAfterTarget = referenceInfo && referenceInfo->compareLocationWithKimboaInfo(targetInfo) == 1;
    return element->pageNumberTextForTargetPageReferencePage(targetPage, referencePage, referenceAfterTarget,
                                                             targetInfo && targetInfo->isOnOddPage());
}

pf::Ref<pf::AttributedString> VXReferenceFormatElementRenderedString(const VXReferenceFormatElement* element,
                                                                     const VXXRefKimboaInfo* targetInfo,
                                                                     const VXXRefKimboaInfo* referenceInfo,
                                                                     const VXAutotitleConfiguration* configuration,
                                                                     const VXTextVariableProvider* variableProvider,
                                                                     const pf::Dictionary* surrounding)
{
    // Used directly by the free text and image title cases. The other cases are given the
    // surrounding dictionary unchanged, because their helpers choose or combine the attributes
    // themselves.
    const pf::Dictionary* attributes = elementOrSurroundingAttributes(element, surrounding);
    const VXAutotitleRenderingInfo* info = targetInfo ? targetInfo->autotitleRenderingInfo() : nullptr;
    switch (element->type()) {
    case VXReferenceFormatElement::FreeText:
        return plainText(contentsText(element, VXReferenceContentsDefault), attributes);
    case VXReferenceFormatElement::PageNumber:
        // This takes two steps: the element first chooses the phrase from the page positions, then
        // each "#" in it is replaced with the target's page number string. That string comes from
        // the target information and is not made from the page index.
        return pageNumberPhrase(VXReferenceFormatElementPageNumberFormatString(element, targetInfo, referenceInfo),
                                targetInfo ? targetInfo->pageNumberString() : QString(), element, surrounding);
    case VXReferenceFormatElement::NoteSymbol:
        return inlineString(targetInfo ? targetInfo->noteNumberString() : QString(), element, surrounding);
    case VXReferenceFormatElement::AutotitleRangeStart:
        return inlineString(targetInfo ? targetInfo->autotitleRangeStart() : QString(), element, surrounding);
    case VXReferenceFormatElement::AutotitleRangeEnd:
        return inlineString(targetInfo ? targetInfo->autotitleRangeEnd() : QString(), element, surrounding);
    case VXReferenceFormatElement::AutotitleFormat:
        return autotitleFormat(element, info, configuration, variableProvider, surrounding);
    case VXReferenceFormatElement::AutotitleTitle:
        return autotitlePart(VXAutotitleFormatElement::Title, 0, element, info, configuration, variableProvider,
                             surrounding, VXReferenceUnknownTitleString);
    case VXReferenceFormatElement::AutotitleCurrentNumber:
        return autotitlePart(VXAutotitleFormatElement::CurrentLevel, 0, element, info, configuration,
                             variableProvider, surrounding, VXAutotitleUnknownNumberString);
    case VXReferenceFormatElement::AutotitlePreviousNumber:
        // The level is kept as text in the contents. A missing entry or one that is not a number
        // converts to 0.
        return autotitlePart(VXAutotitleFormatElement::PreviousLevel,
                             contentsText(element, VXReferenceContentsPreviousLevelIndex).toLongLong(), element, info,
                             configuration, variableProvider, surrounding, VXAutotitleUnknownNumberString);
    case VXReferenceFormatElement::ImageTitle: {
        // A missing target, a null title and an empty title all end up as the unknown title
        // string.
        const QString title = targetInfo ? targetInfo->imageTitle() : QString();
        return plainText(title.isEmpty() ? VXReferenceUnknownTitleString : title, attributes);
    }
    default:
        // An unhandled type adds no text, which matches the length of 0 that
        // VXReferenceFormatElementRenderedLength gives for it.
        return pf::AttributedString::create();
    }
}

// Takes no reference information, so the length cannot depend on where the reference itself lies.
// Wherever the renderer shows a placeholder title, this counts 1.
uint64_t VXReferenceFormatElementRenderedLength(const VXReferenceFormatElement* element,
                                                const VXXRefKimboaInfo* targetInfo,
                                                const VXAutotitleConfiguration* configuration)
{
    const VXAutotitleRenderingInfo* info = targetInfo ? targetInfo->autotitleRenderingInfo() : nullptr;
    switch (element->type()) {
    case VXReferenceFormatElement::FreeText:
        return uint64_t(contentsText(element, VXReferenceContentsDefault).size());
    case VXReferenceFormatElement::PageNumber: {
        // Each "#" takes one character, as the phrase text does.
        uint64_t longest = 1;
        // Measures every value in the contents, whichever phrase would apply now. With "on page #"
        // and "overleaf" the lengths are 9 and 8, so the result is 9 for both. Starting from 1
        // keeps the result above zero when there are no contents.
        if (const pf::Dictionary* contents = element->contents()) {
            for (const pf::Dictionary::Entry& entry : *contents)
                longest = std::max(longest, uint64_t(pf::stringValue(entry.value.get()).size()));
        }
        return longest;
    }
    case VXReferenceFormatElement::AutotitleFormat: {
        VXAutotitleStream* stream = streamOfTarget(info, configuration);
        // Uses the same conditions as autotitleFormat, where the unknown title string of one
        // character is shown.
        if (!info || !stream || !stream->referenceFormat())
            return 1;
        return stream->referenceFormat()->modelStringLengthWithTitle(info->title());
    }
    case VXReferenceFormatElement::AutotitleTitle: {
        const pf::AttributedString* title = info ? info->title() : nullptr;
        // The title's last character is not counted: a length of 8 gives 7. Lengths of 0 and 1
        // give 1, which also keeps the unsigned subtraction from wrapping round.
        return title && title->length() > 1 ? title->length() - 1 : 1;
    }
    case VXReferenceFormatElement::ImageTitle: {
        const QString title = targetInfo ? targetInfo->imageTitle() : QString();
        // An empty title counts as one character because the renderer puts the unknown title
        // string in its place.
        return title.isEmpty() ? 1 : uint64_t(title.size());
    }
    case VXReferenceFormatElement::NoteSymbol:
    case VXReferenceFormatElement::AutotitleCurrentNumber:
    case VXReferenceFormatElement::AutotitlePreviousNumber:
    case VXReferenceFormatElement::AutotitleRangeStart:
    case VXReferenceFormatElement::AutotitleRangeEnd:
        // These count as one character however long the number shown is, so a change from "9" to
        // "10" leaves the model length alone.
        return 1;
    default:
        return 0;
    }
}

pf::Ref<pf::AttributedString> VXReferenceFormatRenderedString(const VXReferenceFormat* format,
                                                              const VXXRefKimboaInfo* targetInfo,
                                                              const VXXRefKimboaInfo* referenceInfo,
                                                              const VXAutotitleConfiguration* configuration,
                                                              const VXTextVariableProvider* variableProvider,
                                                              const pf::Dictionary* surroundingAttributes)
{
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create();
    if (format) {
        for (const pf::Ref<VXReferenceFormatElement>& element : format->elements())
            text->appendAttributedString(VXReferenceFormatElementRenderedString(element.get(), targetInfo, referenceInfo,
                                                                                configuration, variableProvider,
                                                                                surroundingAttributes)
                                             .get());
    }
    const pf::Ref<pf::Dictionary> attributes(const_cast<pf::Dictionary*>(surroundingAttributes));
    // Has to be decided before the mark is appended. What counts is the rendered length, not the
    // number of elements: a format whose only element is an empty free text gets the same mark as
    // a null format.
    const char16_t mark = text->length() > 0 ? kReferenceEndMark : kEmptyReferenceMark;
    // The mark takes the surrounding attributes, even when the last element has a style of its
    // own.
    text->appendStringWithAttributes(QString(QChar(mark)), attributes);
    return text;
}

uint64_t VXReferenceFormatRenderedLength(const VXReferenceFormat* format, const VXXRefKimboaInfo* targetInfo,
                                         const VXAutotitleConfiguration* configuration)
{
    // Either closing mark is one character, so the sum starts at 1 and a null format has length 1.
    // Free text "see " followed by a note symbol gives 1 + 4 + 1 = 6.
    uint64_t length = 1;
    if (format) {
        for (const pf::Ref<VXReferenceFormatElement>& element : format->elements())
            length += VXReferenceFormatElementRenderedLength(element.get(), targetInfo, configuration);
    }
    return length;
}
