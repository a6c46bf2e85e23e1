/*
 * Works out what happens to a paragraph when its autotitle level changes, and builds the
 * replacement text. A paragraph carries its level either as a heading, with an inline autotitle
 * from a structure stream, or as a continuation, with a stream name in the xml_continuation_stream
 * attribute. The query functions find these in a text and choose a manipulation type for a
 * paragraph break. The last function takes a paragraph and such a type, settles the final type and
 * stream in a plan, and then assembles text, attributes and selection.
 */
#include "model/structures/maintenance/VXAutotitleParagraphLevels.h"

#include "model/structures/autotitles/VXAutotitle.h"
#include "model/structures/autotitles/VXAutotitleConfiguration.h"
#include "model/structures/maintenance/VXAutotitleStringAdditions.h"
#include "model/structures/navigation/VXSegmentNavigation.h"

#include "model/text/attributes/VXAttributeDictionaries.h"
#include "model/text/locations/VXDocumentTextRange.h"
#include "model/text/helpers/VXModelTextHelpers.h"
#include "model/text/ranges/VXParagraphRanges.h"
#include "model/text/vocabulary/VXPlaceholderCharacters.h"
#include "model/text/vocabulary/VXTextKeyLists.h"

#include "foundation/strings/VXAttributedStringAdditions.h"
#include "model/attributes/values/VXOptional.h"
#include "model/attributes/styles/paragraph/VXParagraphStyle.h"
#include "model/attributes/styles/set/VXStyleSet.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/attributes/styles/VXTextModelStyleAdditions.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

namespace {

VXAutotitleStream* levelStreamOf(const VXAutotitleConfiguration* configuration, const QString& identification)
{
    return configuration ? configuration->streamWithIdentification(identification) : nullptr;
}

// A null string means that the paragraph is no continuation; callers test it with isNull(). The
// length check also covers an offset at the text's very end, where there is no character to ask.
QString continuationStreamAt(const pf::AttributedString* text, uint64_t offset)
{
    if (offset >= text->length())
        return QString();
    pf::Object* stream = text->attributeAtIndex(xml_continuation_stream, offset, nullptr);
    return stream ? pf::stringValue(stream) : QString();
}

// The paragraph's own leading text up to the next segment start, less the
// white space that ends it.
pf::Range leadingTitleTextRange(const pf::AttributedString* paragraph, uint64_t from)
{
    VXSegmentType type;
    uint64_t end = scanForNextSegmentTypeFromOffsetSkippingSegmenTypeSkipAnnotations(paragraph, from, 3, &type, false);
    // The scan's result is held between from and the length, so the subtraction below cannot wrap
    // while from is within the text. With from 0, a segment start at 7 and two spaces before it,
    // the result is {0, 5}; the spaces stay in the body.
    end = std::min<uint64_t>(std::max(end, from), paragraph->length());
    while (end > from && VXUDBIsWhitespace(paragraph->characterAtIndex(end - 1).unicode()))
        --end;
    return {from, end - from};
}

// Follows the style's next-style name to a style in the set. If a step fails, such as an unset
// optional or a name the set lacks, the default style is used. Without a style array the result is
// null.
pf::Object* nextParagraphStyleOf(const pf::Object* paragraphStyle, const VXStyleSet* styleSet)
{
    VXStyleSetStyleArray* styles = styleSet ? styleSet->paragraphStylesArray() : nullptr;
    if (!styles)
        return nullptr;
    auto* style = pf::as<VXParagraphStyle>(paragraphStyle);
    auto* next = style ? pf::as<VXOptional>(style->attributeForKey(xml_x_next_style_name)) : nullptr;
    auto* name = next ? pf::as<pf::String>(next->object()) : nullptr;
    if (VXStyle* named = name ? styles->styleWithName(name->value()) : nullptr)
        return named;
    return styles->defaultStyle();
}

// What one manipulation has settled before the text is built.
struct LevelManipulationPlan {
    int32_t type = VXAutotitleLevelNone;
    QString stream;
    // The old heading's title text goes back into the body, because the new form has no title to
    // hold it.
    bool reinsertTitle = false;
};

} // namespace

// Returns the first autotitle whose stream the configuration knows as a structure stream. Other
// autotitles are passed over, and a null configuration finds none. The pointer is borrowed from
// the text, and autotitleRange receives the whole run, which may reach past the searched range.
VXAutotitle* firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(const pf::AttributedString* text,
                                                                              pf::Range range, pf::Range* autotitleRange,
                                                                              const VXAutotitleConfiguration* configuration)
{
    if (autotitleRange)
        *autotitleRange = {pf::NotFound, 0};
    const uint64_t end = std::min(range.location + range.length, text->length());
    for (uint64_t offset = range.location; offset < end; ++offset) {
        if (text->characterAtIndex(offset).unicode() != VXAutotitleCharacter)
            continue;
        const pf::Range run = getAutotitleRangeAtOffset(text, offset);
        auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, run.location, nullptr));
        VXAutotitleStream* stream = autotitle ? levelStreamOf(configuration, autotitle->streamIdentification()) : nullptr;
        if (stream && stream->isStructure()) {
            if (autotitleRange)
                *autotitleRange = run;
            return autotitle;
        }
        // Jumps to the run's last character and lets the loop step past it: a run {5, 4} sets
        // offset to 8, and the next turn starts at 9.
        offset = std::max(offset, run.location + run.length - 1);
    }
    return nullptr;
}

// Classifies a break that replaces the selection in range. It gives a type only when a structure
// heading stands between the paragraph's start and the selection and the configuration has
// autoIndent. Otherwise the result is VXAutotitleLevelNone and the stream string stays null.
int32_t autotitleLevelManipulationTypeForParagraphBreakInsertionInRangeAutotitleConfigurationStreamIdentification(
    const pf::AttributedString* text, pf::Range range, const VXAutotitleConfiguration* configuration,
    QString* streamIdentification)
{
    if (streamIdentification)
        *streamIdentification = QString();
    if (range.location >= text->length())
        return VXAutotitleLevelNone;
    const uint64_t start = rangeOfParagraphAtOffset(text, range.location).location;
    if (range.location <= start)
        return VXAutotitleLevelNone;
    VXAutotitle* heading = firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(
        text, {start, range.location - start}, nullptr, configuration);
    if (!heading || !configuration || !configuration->autoIndent())
        return VXAutotitleLevelNone;
    // Held to the last character, since a selection may end at the text's end. The text is not
    // empty here, so length() - 1 does not wrap.
    const uint64_t selectionEnd = std::min(range.location + range.length, text->length() - 1);
    const pf::Range paragraph =
        getParagraphRangeAtOffsetIncludeEOT(VXTextView(*text), selectionEnd, true);
    // Only what follows the selection matters. With the caret in "Ti|tle" the "t" ends the loop
    // and the break lies inside the heading; if only white space is left, it counts as after the
    // heading.
    bool onlyWhitespace = true;
    for (uint64_t offset = selectionEnd; offset < paragraph.location + paragraph.length && onlyWhitespace; ++offset)
        onlyWhitespace = VXUDBIsWhitespace(text->characterAtIndex(offset).unicode());
    if (streamIdentification)
        *streamIdentification = heading->streamIdentification();
    return onlyWhitespace ? VXAutotitleLevelBreakAfterHeading : VXAutotitleLevelBreakInsideHeading;
}

bool isAutotitleLevelContinuationParagraphAtRangeStreamIdentification(const pf::AttributedString* text, pf::Range range,
                                                                       QString* streamIdentification)
{
    const QString stream = continuationStreamAt(text, range.location);
    if (streamIdentification)
        *streamIdentification = stream;
    return !stream.isNull();
}

// Gathers the stream names of the paragraphs the range touches, in text order. A partly covered
// paragraph is still searched whole, and its heading's stream comes before its continuation
// stream. Repeated names stay repeated. If nothing is found the result is null, not an empty
// array.
pf::Ref<pf::MutableArray> collectAutotitleLevelsInRangeAutotitleConfiguration(const pf::AttributedString* text,
                                                                             pf::Range range,
                                                                             const VXAutotitleConfiguration* configuration)
{
    pf::Ref<pf::MutableArray> levels;
    auto add = [&](const QString& identification) {
        if (!levels)
            levels = pf::MutableArray::create();
        levels->addObject(pf::str(identification));
    };
    // A caret counts as one character: {12, 0} gives end 13, so its paragraph is still visited.
    const uint64_t end = range.location + std::max<uint64_t>(range.length, 1);
    uint64_t offset = range.location;
    while (offset < end && offset < text->length()) {
        const pf::Range paragraph = getParagraphRangeAtOffsetIncludeEOT(VXTextView(*text), offset, true);
        if (VXAutotitle* heading =
                firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(text, paragraph, nullptr, configuration))
            if (!heading->streamIdentification().isNull())
                add(heading->streamIdentification());
        const QString continuation = continuationStreamAt(text, paragraph.location);
        if (!continuation.isNull())
            add(continuation);
        // offset + 1 guarantees progress even if an empty paragraph range comes back. From offset
        // 12 in paragraph {10, 5} the next one is 15.
        offset = std::max(offset + 1, paragraph.location + paragraph.length);
    }
    return levels;
}

// Makes body text into title text on a copy. The end character is added first, so that it takes
// the title's attributes too; later code reads length() - 1 as the title's length without it.
pf::Ref<pf::AttributedString> attributedStringByConvertingToAutotitleFormatSurroundingAttributes(
    const pf::AttributedString* text, const VXAutotitleFormat* format, const pf::Dictionary* surroundingAttributes)
{
    auto title = text->mutableCopy();
    appendEOTIfNeeded(title.get());
    stripAllAttributesExceptVariationsInRange(title.get(), {0, title->length()});
    auto attributes = VXAutotitle::titleAttributesWithFormatSurroundingAttributes(format, surroundingAttributes)->mutableCopy();
    // The variations kept by the strip above must win. If the format's attributes still held this
    // key, adding them would overwrite the variation of a single word in the title.
    attributes->removeObjectForKey(kCharacterStyleVariationKey);
    title->addAttributesRange(attributes.get(), {0, title->length()});
    return pf::dynamicCast<pf::AttributedString>(title->copy());
}

// Builds the replacement for one paragraph. newSelection and autotitleOffset count from the start
// of the returned text, and autotitleOffset stays pf::NotFound unless a new autotitle is made.
// Null is returned when the type does not apply, for example MakeHeading on a paragraph that
// already has a heading.
pf::Ref<pf::AttributedString> attributedStringByApplyingAutotitleLevelManipulationTypeStreamIdentificationAutotitleConfigurationStyleSetNewSelectionAutotitleOffset(
    const pf::AttributedString* paragraph, int32_t type, const QString& given, const VXAutotitleConfiguration* configuration,
    const VXStyleSet* styleSet, pf::Ref<VXDocumentTextRange>* newSelection, uint64_t* autotitleOffset)
{
    if (newSelection)
        *newSelection = nullptr;
    if (autotitleOffset)
        *autotitleOffset = pf::NotFound;
    if (type == VXAutotitleLevelNone || !paragraph || paragraph->length() == 0 || !configuration)
        return nullptr;
    auto again = [&](int32_t otherType) {
        return attributedStringByApplyingAutotitleLevelManipulationTypeStreamIdentificationAutotitleConfigurationStyleSetNewSelectionAutotitleOffset(
            paragraph, otherType, given, configuration, styleSet, newSelection, autotitleOffset);
    };

    // ---- the working type and stream ----
    LevelManipulationPlan plan;
    VXAutotitle* heading = nullptr;
    pf::Range headingRun{pf::NotFound, 0};
    // For a break the paragraph is not searched, so heading stays null and the stream is the
    // caller's. Break-inside then leads to a continuation paragraph and break-after to a new
    // heading.
    if (type == VXAutotitleLevelBreakInsideHeading || type == VXAutotitleLevelBreakAfterHeading) {
        plan.type = type;
        plan.stream = given;
    } else {
        heading = firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(paragraph, {0, paragraph->length()},
                                                                                   &headingRun, configuration);
        const QString continuation = continuationStreamAt(paragraph, 0);
        // A title ends with an end character, so length 1 is an empty title; "Scope" has length 6.
        const bool longTitle = heading && heading->attributedTitle() && heading->attributedTitle()->length() > 1;
        auto relative = [&](const QString& identification, bool child) {
            VXAutotitleStream* stream = levelStreamOf(configuration, identification);
            return stream ? (child ? stream->childStreamIdentification() : stream->parentStreamIdentification()) : QString();
        };
        switch (type) {
        case VXAutotitleLevelIncrease:
            // A heading moves to the child stream as a heading, a continuation as a continuation,
            // and a plain paragraph becomes a heading at the configured root. Without a child
            // stream there is no deeper level, and null is returned.
            if (heading || !continuation.isNull()) {
                plan.stream = relative(heading ? heading->streamIdentification() : continuation, true);
                if (plan.stream.isEmpty())
                    return nullptr;
                plan.type = heading ? VXAutotitleLevelIncrease : VXAutotitleLevelConvert;
            } else {
                plan.stream = configuration->defaultAutoIndentPathRoot();
                plan.type = VXAutotitleLevelIncrease;
            }
            break;
        case VXAutotitleLevelDecrease:
            if (!heading && continuation.isNull())
                return nullptr;
            plan.stream = relative(heading ? heading->streamIdentification() : continuation, false);
            // No parent stream means the top level already, so going further out takes the level
            // away altogether.
            if (plan.stream.isEmpty())
                return again(VXAutotitleLevelReset);
            plan.type = heading ? VXAutotitleLevelDecrease : VXAutotitleLevelConvert;
            break;
        case VXAutotitleLevelReset:
            plan.type = VXAutotitleLevelReset;
            plan.reinsertTitle = longTitle;
            break;
        case VXAutotitleLevelConvert:
            if (!heading)
                return nullptr;
            plan.stream = heading->streamIdentification();
            plan.type = VXAutotitleLevelConvert;
            plan.reinsertTitle = longTitle;
            break;
        case VXAutotitleLevelMakeHeading:
            if (heading)
                return nullptr;
            plan.stream = !given.isNull() ? given
                          : !continuation.isNull() ? continuation
                                                   : configuration->defaultAutoIndentPathRoot();
            plan.type = VXAutotitleLevelMakeHeading;
            break;
        case VXAutotitleLevelInsert:
            plan.stream = given;
            // On a continuation paragraph without a heading, Insert only moves it to the given
            // stream; otherwise it makes a heading, replacing one that is there.
            plan.type = !heading && !continuation.isNull() ? VXAutotitleLevelConvert : VXAutotitleLevelInsert;
            break;
        default:
            return nullptr;
        }
    }

    // ---- the new text ----
    auto result = pf::MutableAttributedString::create();
    // The old autotitle's run is left out: with a run {2, 4}, characters 0 and 1 are copied here
    // and the rest resumes at 6.
    if (heading && headingRun.location > 0)
        result->appendAttributedString(paragraph->attributedSubstringFromRange({0, headingRun.location}).get());
    uint64_t restStart = heading ? headingRun.location + headingRun.length : 0;
    pf::Dictionary* firstAttributes = paragraph->attributesAtIndex(0, nullptr);
    pf::Ref<pf::Dictionary> paragraphAttributes;
    pf::Ref<VXDocumentTextRange> selection;
    uint64_t newOffset = pf::NotFound;
    bool skipAssociatedStyle = false;
    const bool headingType = plan.type == VXAutotitleLevelIncrease || plan.type == VXAutotitleLevelDecrease ||
                             plan.type == VXAutotitleLevelMakeHeading || plan.type == VXAutotitleLevelInsert ||
                             plan.type == VXAutotitleLevelBreakAfterHeading;
    bool hasTitleElement = false;

    if (headingType) {
        VXAutotitleStream* stream = levelStreamOf(configuration, plan.stream);
        VXAutotitleFormat* format = stream ? stream->mainFormat() : nullptr;
        hasTitleElement = format && format->containsTitleElement();
        pf::Ref<pf::Dictionary> surrounding(paragraph->attributesAtIndex(heading ? headingRun.location : 0, nullptr));
        pf::Ref<pf::AttributedString> source;
        if (hasTitleElement) {
            if (heading && heading->attributedTitle() && heading->attributedTitle()->length() > 1) {
                source = heading->attributedTitle();
            } else {
                // Leading body text moves into the title. restStart moves past it, otherwise the
                // text would appear both in the title and in the body.
                const pf::Range leading = leadingTitleTextRange(paragraph, restStart);
                if (leading.length > 0) {
                    source = paragraph->attributedSubstringFromRange(leading);
                    restStart = leading.location + leading.length;
                }
            }
        }
        pf::Ref<pf::AttributedString> title =
            source ? attributedStringByConvertingToAutotitleFormatSurroundingAttributes(source.get(), format, surrounding.get())
                   : nullptr;
        if (!title) {
            const QString empty;
            title = VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(&empty, format,
                                                                                                      surrounding.get());
        }
        // The old title has no place in a format without a title element, so its text is returned
        // to the body instead of being lost.
        if (heading && !hasTitleElement && heading->attributedTitle() && heading->attributedTitle()->length() > 1)
            plan.reinsertTitle = true;
        VXAutotitle::Values values;
        values.streamIdentification = plan.stream;
        values.attributedTitle = title;
        // The new autotitle takes over the old one's identifications, target ID, comment and tags,
        // so what refers to the heading by these still finds it.
        if (heading) {
            values.xRefTargetID = heading->xRefTargetID();
            values.comment = pf::Ref<VXMetadataComment>(heading->comment());
            values.tags = pf::Ref<VXTagSet>(heading->tags());
            values.identification = heading->identification();
            values.uniqueIdentification = heading->uniqueIdentification();
        }
        values.modelStringLength = format ? format->modelStringLengthWithTitle(title.get()) : VXAutotitle::defaultModelStringLength();
        auto autotitle = VXAutotitle::initWithValues(std::move(values));
        newOffset = result->length();
        result->appendAttributedString(autotitle->modelString(surrounding.get()).get());
        // With a title element the selection covers the title inside the autotitle, less its end
        // character. Without one it is a caret just after the autotitle, which the reinsertion
        // below may widen.
        selection = hasTitleElement
                        ? VXDocumentTextRange::range(VXTextLocationRangeMake(VXTextLocationMakeAutotitle(newOffset, 0),
                                                                              title->length() - 1))
                        : VXDocumentTextRange::plainRange({result->length(), 0});
        if (format && format->paragraphAttributes() && format->paragraphAttributes()->count() > 0) {
            auto withDirection = format->paragraphAttributes()->mutableCopy();
            if (pf::Object* direction = firstAttributes->objectForKey(xml_direction))
                withDirection->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
            paragraphAttributes = pf::dynamicCast<pf::Dictionary>(withDirection->copy());
        } else {
            // Without paragraph attributes in the format, the paragraph keeps its own, and its
            // style does not change. skipAssociatedStyle then protects the character overrides
            // from the reset further down.
            paragraphAttributes = dictionaryByExtractingParagraphAttributes(firstAttributes);
            skipAssociatedStyle = true;
        }
    } else {
        auto attributes = pf::MutableDictionary::create();
        pf::Object* style = nullptr;
        if (plan.type == VXAutotitleLevelReset) {
            VXStyleSetStyleArray* styles = styleSet ? styleSet->paragraphStylesArray() : nullptr;
            style = styles ? styles->defaultStyle() : nullptr;
        } else {
            VXAutotitleStream* stream = levelStreamOf(configuration, plan.stream);
            VXAutotitleFormat* format = stream ? stream->mainFormat() : nullptr;
            pf::Object* current = format && format->paragraphAttributes()
                                      ? format->paragraphAttributes()->objectForKey(xml_paragraph_style)
                                      : nullptr;
            // The format's paragraph style is the heading's, so text that continues it takes the
            // style after that. The paragraph's present style stands in if the format has none.
            style = nextParagraphStyleOf(current ? current : firstAttributes->objectForKey(xml_paragraph_style), styleSet);
            attributes->setObjectForKey(pf::str(plan.stream), xml_continuation_stream);
        }
        if (style)
            attributes->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
        if (pf::Object* direction = firstAttributes->objectForKey(xml_direction))
            attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
        paragraphAttributes = pf::dynamicCast<pf::Dictionary>(attributes->copy());
        selection = VXDocumentTextRange::plainLocation(0);
    }

    if (plan.reinsertTitle && heading) {
        // The text takes on the character attributes found just after the heading, or those of the
        // paragraph's last character if the heading ends it.
        const uint64_t after = std::min(headingRun.location + headingRun.length, paragraph->length() - 1);
        pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(paragraph->attributesAtIndex(after, nullptr));
        pf::Ref<pf::AttributedString> title = heading->attributedTitle();
        // Drops the end character. plan.reinsertTitle is set only for titles longer than 1, so
        // something is left.
        auto plain = title->attributedSubstringFromRange({0, title->length() - 1})->mutableCopy();
        // Goes by runs of equal variation, which is carried over onto the body attributes. For
        // "Big news" with a variation on "news" the runs are {0, 4} and {4, 4}.
        for (uint64_t offset = 0; offset < plain->length();) {
            pf::Range run;
            pf::Object* variation = plain->attributeAtIndex(kCharacterStyleVariationKey, offset, &run);
            auto attributes = characters->mutableCopy();
            if (variation)
                attributes->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
            plain->setAttributesRange(pf::dynamicCast<pf::Dictionary>(attributes->copy()), run);
            offset = run.location + run.length;
        }
        if (headingType && !hasTitleElement)
            selection = VXDocumentTextRange::plainRange({result->length(), plain->length()});
        result->appendAttributedString(plain.get());
    }

    if (restStart < paragraph->length())
        result->appendAttributedString(
            paragraph->attributedSubstringFromRange({restStart, paragraph->length() - restStart}).get());
    // The pieces may carry different paragraph attributes. They are cleared over the whole result
    // before the new ones are added; the other way round, the clearing would remove the new ones
    // as well.
    const pf::Range all{0, result->length()};
    removeParagraphAttributesInRange(result.get(), all);
    removeContinuationAttributesInRange(result.get(), all);
    // A paragraph style with an associated character style brings it along, which replaces the
    // overrides over the whole text, autotitle included.
    if (!skipAssociatedStyle && paragraphAttributes)
        if (pf::Object* characterStyle =
                associatedCharacterStyleOfParagraphStyle(paragraphAttributes->objectForKey(xml_paragraph_style))) {
            removeCharacterOverridesInRange(result.get(), all);
            result->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle), all);
        }
    if (paragraphAttributes)
        result->addAttributesRange(paragraphAttributes.get(), all);
    // What is left after these removals belongs to none of the groups handled above. It is spread
    // from the first character over the whole result, so the new autotitle and title text carry it
    // as well.
    auto kept = firstAttributes->mutableCopy();
    removeInlineAttributes(kept.get(), true);
    removeCharacterAttributes(kept.get());
    removeParagraphAttributes(kept.get());
    removeContinuationAttributes(kept.get());
    result->addAttributesRange(kept.get(), all);

    if (newSelection)
        *newSelection = selection;
    if (autotitleOffset)
        *autotitleOffset = newOffset;
    return pf::dynamicCast<pf::AttributedString>(result->copy());
}
