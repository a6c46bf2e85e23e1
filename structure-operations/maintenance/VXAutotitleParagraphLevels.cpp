/*
 * Raises, lowers, resets, converts or inserts the numbered heading of a single paragraph, and
 * answers which kind of change a paragraph break calls for. The main function at the end gathers
 * the old heading and continuation stream into a LevelParagraph, lets planLevelManipulation choose
 * the outcome, then builds the new paragraph piece by piece in a LevelResult. The steps depend on
 * their order: text before the heading, the new autotitle or the plain paragraph attributes, the
 * old title as text if it needs a place, then the rest with its attributes. The input string is
 * never altered, and a null result means that nothing is to change. The query functions above
 * share the same search for the first autotitle whose stream is a structure stream.
 */
#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "structure-operations/navigation/VXSegmentNavigation.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "foundation/strings/VXAttributedStringAdditions.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

#include <optional>

namespace {

// Accepts a null configuration and answers null for it, so callers need a single check on the
// stream for both cases.
VXAutotitleStream* levelStreamOf(const VXAutotitleConfiguration* configuration, const QString& identification)
{
    return configuration ? configuration->streamWithIdentification(identification) : nullptr;
}

// A null string means that the paragraph continues no stream. Callers test isNull, not isEmpty, so
// an attribute holding an empty string would still count as a continuation.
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
    // Keeps the end between from and the paragraph's length, so the subtraction in the result
    // cannot wrap. This needs from to be no greater than the length.
    end = std::min<uint64_t>(std::max(end, from), paragraph->length());
    // White space trimmed here is not lost: newHeadingTitle moves the rest to the end of this
    // range. With "Scope  " scanned from 0 to 7, the end drops to 5, the title is "Scope" and the
    // two spaces open the remaining text.
    while (end > from && VXUDBIsWhitespace(paragraph->characterAtIndex(end - 1).unicode()))
        --end;
    return {from, end - from};
}

// The style that follows the given one by its next-style name. An object that is no paragraph
// style, an absent name and a name the set does not know all fall back to the set's default style;
// without a style set the result is null.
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
    // Starts as "nothing to do". The type here is the outcome, which can differ from the type
    // requested: a decrease may end as a reset or a convert.
    int32_t type = VXAutotitleLevelNone;
    QString stream;
    // Whether the old title must come back as plain text because no new autotitle takes it. The
    // planner sets it for plain outcomes, and appendHeadingAutotitle may still switch it on once
    // it knows the format.
    bool reinsertTitle = false;
};

} // namespace

// An autotitle counts only if its stream is known to the configuration and is a structure stream;
// others are stepped over. The output range is reset first, so it reads {NotFound, 0} whenever the
// result is null.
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
        // Moves to the last character of the run, and the loop's increment then leaves it: for the
        // run {4, 3} the offset becomes 6, then 7. The max keeps the scan from stepping back, as
        // it would for an empty run at 4, which gives 3.
        offset = std::max(offset, run.location + run.length - 1);
    }
    return nullptr;
}

// Decides what a break typed over the range does to a heading paragraph. The heading must stand
// before the range in the same paragraph, and automatic indenting must be on. The stream is handed
// out only together with one of the two break types; otherwise it is a null string.
int32_t autotitleLevelManipulationTypeForParagraphBreakInsertionInRangeAutotitleConfigurationStreamIdentification(
    const pf::AttributedString* text, pf::Range range, const VXAutotitleConfiguration* configuration,
    QString* streamIdentification)
{
    if (streamIdentification)
        *streamIdentification = QString();
    // Besides rejecting a position at the end of the text, this guarantees at least one character,
    // which the length() - 1 below relies on.
    if (range.location >= text->length())
        return VXAutotitleLevelNone;
    const uint64_t start = rangeOfParagraphAtOffset(text, range.location).location;
    if (range.location <= start)
        return VXAutotitleLevelNone;
    // The search stops at the insertion point, so an autotitle that starts behind it does not make
    // this a heading break.
    VXAutotitle* heading = firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(
        text, {start, range.location - start}, nullptr, configuration);
    if (!heading || !configuration || !configuration->autoIndent())
        return VXAutotitleLevelNone;
    // Clamped to the last character so that it is a valid offset for the paragraph lookup: in a
    // text of 10 characters the range {6, 4} ends at 10 and is looked up at 9.
    const uint64_t selectionEnd = std::min(range.location + range.length, text->length() - 1);
    const pf::Range paragraph =
        getParagraphRangeAtOffsetIncludeEOT(VXTextView(*text), selectionEnd, true);
    // Looks at what the selection leaves behind it in the paragraph. If that is nothing or white
    // space, the break comes after the heading; a single other character, as in a break between
    // "Sco" and "pe", makes it a break inside the heading.
    bool onlyWhitespace = true;
    for (uint64_t offset = selectionEnd; offset < paragraph.location + paragraph.length && onlyWhitespace; ++offset)
        onlyWhitespace = VXUDBIsWhitespace(text->characterAtIndex(offset).unicode());
    if (streamIdentification)
        *streamIdentification = heading->streamIdentification();
    return onlyWhitespace ? VXAutotitleLevelBreakAfterHeading : VXAutotitleLevelBreakInsideHeading;
}

// Looks at the first position of the range alone; the length plays no role. A position at or past
// the end of the text counts as no continuation.
bool isAutotitleLevelContinuationParagraphAtRangeStreamIdentification(const pf::AttributedString* text, pf::Range range,
                                                                       QString* streamIdentification)
{
    const QString stream = continuationStreamAt(text, range.location);
    if (streamIdentification)
        *streamIdentification = stream;
    return !stream.isNull();
}

// Lists the streams in text order, for each paragraph the heading's before the continued one.
// Repeated streams stay repeated, and the result is null, not an empty array, when there are none.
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
    // An empty range counts as one character, so a bare insertion point still reports its
    // paragraph: {5, 0} gives the end 6.
    const uint64_t end = range.location + std::max<uint64_t>(range.length, 1);
    uint64_t offset = range.location;
    while (offset < end && offset < text->length()) {
        // The whole paragraph is searched even if the range begins in its middle, so a heading in
        // front of the range is found too.
        const pf::Range paragraph = getParagraphRangeAtOffsetIncludeEOT(VXTextView(*text), offset, true);
        if (VXAutotitle* heading =
                firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(text, paragraph, nullptr, configuration))
            if (!heading->streamIdentification().isNull())
                add(heading->streamIdentification());
        const QString continuation = continuationStreamAt(text, paragraph.location);
        if (!continuation.isNull())
            add(continuation);
        // Moving on by at least one character keeps the loop going forward even if the paragraph
        // range does not reach past the offset.
        offset = std::max(offset + 1, paragraph.location + paragraph.length);
    }
    return levels;
}

// Turns any text into a title in the format's look, keeping nothing of its old attributes but the
// style variations. It works on a copy, and the result ends in a terminating character that code
// measuring the title has to leave out.
pf::Ref<pf::AttributedString> attributedStringByConvertingToAutotitleFormatSurroundingAttributes(
    const pf::AttributedString* text, const VXAutotitleFormat* format, const pf::Dictionary* surroundingAttributes)
{
    auto title = text->mutableCopy();
    appendEOTIfNeeded(title.get());
    stripAllAttributesExceptVariationsInRange(title.get(), {0, title->length()});
    auto attributes = VXAutotitle::titleAttributesWithFormatSurroundingAttributes(format, surroundingAttributes)->mutableCopy();
    // The variation must go from the format's attributes, because adding them over the whole title
    // would overwrite the variations of the single runs that the strip above has just spared.
    attributes->removeObjectForKey(kCharacterStyleVariationKey);
    title->addAttributesRange(attributes.get(), {0, title->length()});
    return pf::dynamicCast<pf::AttributedString>(title->copy());
}

namespace {

// The paragraph as the manipulation finds it: its structure autotitle (and
// that autotitle's run) and the stream it continues.
struct LevelParagraph {
    // For the two break types heading stays null, headingRun stays {NotFound, 0} and continuation
    // stays null, since the paragraph is then not searched. Check heading before using headingRun.
    const pf::AttributedString* text = nullptr;
    VXAutotitle* heading = nullptr;
    pf::Range headingRun{pf::NotFound, 0};
    QString continuation;

    bool hasLongTitle() const
    {
        // A title of length 1 holds just its terminator, so it has no text worth keeping. Code
        // that takes length() - 1 characters of the old title relies on this check having passed.
        return heading && heading->attributedTitle() && heading->attributedTitle()->length() > 1;
    }
};

// The child or parent stream in the configuration's tree. An unknown stream gives a null string
// and a stream at the edge of the tree may give an empty one, so callers test isEmpty, which
// covers both.
QString relativeStream(const VXAutotitleConfiguration* configuration, const QString& identification, bool child)
{
    VXAutotitleStream* stream = levelStreamOf(configuration, identification);
    return stream ? (child ? stream->childStreamIdentification() : stream->parentStreamIdentification()) : QString();
}

// What the manipulation does with the paragraph, or none when it does
// nothing. A decrease past the top of the stream tree is a reset.
std::optional<LevelManipulationPlan> planLevelManipulation(const LevelParagraph& paragraph, int32_t type,
                                                           const QString& given,
                                                           const VXAutotitleConfiguration* configuration)
{
    LevelManipulationPlan plan;
    VXAutotitle* heading = paragraph.heading;
    const QString& continuation = paragraph.continuation;
    // When a paragraph has both a heading and a continuation stream, the heading decides from
    // which stream the level moves.
    const QString headingOrContinuation = heading ? heading->streamIdentification() : continuation;
    switch (type) {
    case VXAutotitleLevelBreakInsideHeading:
    case VXAutotitleLevelBreakAfterHeading:
        // The caller's stream is taken over unchanged. Only the break after a heading then makes a
        // new heading; the break inside one yields a plain paragraph that continues the stream.
        return LevelManipulationPlan{type, given, false};
    case VXAutotitleLevelIncrease:
        // A paragraph outside the stream tree enters it as a heading of the default root stream,
        // not of that stream's child.
        if (!heading && continuation.isNull())
            return LevelManipulationPlan{VXAutotitleLevelIncrease, configuration->defaultAutoIndentPathRoot(), false};
        plan.stream = relativeStream(configuration, headingOrContinuation, true);
        if (plan.stream.isEmpty())
            return std::nullopt;
        // A continuation paragraph moves to the child stream but stays plain, hence the convert;
        // it gains no heading of its own.
        plan.type = heading ? VXAutotitleLevelIncrease : VXAutotitleLevelConvert;
        return plan;
    case VXAutotitleLevelDecrease:
        if (!heading && continuation.isNull())
            return std::nullopt;
        plan.stream = relativeStream(configuration, headingOrContinuation, false);
        if (plan.stream.isEmpty())
            return LevelManipulationPlan{VXAutotitleLevelReset, QString(), paragraph.hasLongTitle()};
        plan.type = heading ? VXAutotitleLevelDecrease : VXAutotitleLevelConvert;
        return plan;
    case VXAutotitleLevelReset:
        return LevelManipulationPlan{VXAutotitleLevelReset, QString(), paragraph.hasLongTitle()};
    case VXAutotitleLevelConvert:
        if (!heading)
            return std::nullopt;
        // The heading becomes a continuation paragraph of the stream it had, with its title kept
        // as text when there is any.
        return LevelManipulationPlan{VXAutotitleLevelConvert, heading->streamIdentification(), paragraph.hasLongTitle()};
    case VXAutotitleLevelMakeHeading:
        if (heading)
            return std::nullopt;
        // The caller's stream comes first, then the one the paragraph continues, then the default
        // root. The tests are for null, so a non-null empty string from the caller would be used
        // as it is.
        plan.stream = !given.isNull()          ? given
                      : !continuation.isNull() ? continuation
                                               : configuration->defaultAutoIndentPathRoot();
        plan.type = VXAutotitleLevelMakeHeading;
        return plan;
    case VXAutotitleLevelInsert:
        plan.stream = given;
        // A paragraph that already continues a stream is merely moved to the given one and stays
        // plain. With a heading, or with no stream at all, the insert builds an autotitle, which
        // replaces the old heading if there is one.
        plan.type = !heading && !continuation.isNull() ? VXAutotitleLevelConvert : VXAutotitleLevelInsert;
        return plan;
    default:
        return std::nullopt;
    }
}

// Reset, convert and the break inside a heading are the outcomes that fall through to a plain
// paragraph. A new type must be listed here if it is to build an autotitle.
bool planMakesHeading(const LevelManipulationPlan& plan)
{
    return plan.type == VXAutotitleLevelIncrease || plan.type == VXAutotitleLevelDecrease ||
           plan.type == VXAutotitleLevelMakeHeading || plan.type == VXAutotitleLevelInsert ||
           plan.type == VXAutotitleLevelBreakAfterHeading;
}

// The new paragraph as it is built: its text so far, where the rest of the
// old paragraph starts, the paragraph attributes it gets, and the selection
// and autotitle offset it answers.
struct LevelResult {
    pf::Ref<pf::MutableAttributedString> text = pf::MutableAttributedString::create();
    // Offset in the old paragraph, not in the new text. It begins behind the old heading, or at 0
    // without one, and newHeadingTitle moves it on when leading text becomes the title.
    uint64_t restStart = 0;
    pf::Ref<pf::Dictionary> paragraphAttributes;
    pf::Ref<VXDocumentTextRange> selection;
    // Offset in the new text; stays NotFound when the outcome has no autotitle.
    uint64_t autotitleOffset = pf::NotFound;
    // Set when the paragraph keeps its own paragraph attributes. finishLevelParagraph then leaves
    // the character style and overrides of the text alone.
    bool skipAssociatedStyle = false;
    bool hasTitleElement = false;
};

// The title of the new autotitle: the old heading's, else the text that
// leads the paragraph (which then leaves the rest), else an empty one.
pf::Ref<pf::AttributedString> newHeadingTitle(const LevelParagraph& paragraph, VXAutotitleFormat* format,
                                              const pf::Dictionary* surrounding, LevelResult& result)
{
    pf::Ref<pf::AttributedString> source;
    // A format without a title element has no place for text, so the leading text stays in the
    // rest and restStart does not move. The caller must therefore have set hasTitleElement before.
    if (result.hasTitleElement) {
        if (paragraph.hasLongTitle()) {
            source = paragraph.heading->attributedTitle();
        } else {
            const pf::Range leading = leadingTitleTextRange(paragraph.text, result.restStart);
            if (leading.length > 0) {
                source = paragraph.text->attributedSubstringFromRange(leading);
                // Without this step the text would appear twice, in the title and again behind the
                // autotitle.
                result.restStart = leading.location + leading.length;
            }
        }
    }
    if (source)
        if (auto title = attributedStringByConvertingToAutotitleFormatSurroundingAttributes(source.get(), format, surrounding))
            return title;
    const QString empty;
    return VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(&empty, format, surrounding);
}

// A heading of the plan's stream: a new autotitle (keeping the old one's
// identity) with its format's paragraph attributes.
void appendHeadingAutotitle(const LevelParagraph& paragraph, LevelManipulationPlan& plan,
                            const VXAutotitleConfiguration* configuration, LevelResult& result)
{
    VXAutotitleStream* stream = levelStreamOf(configuration, plan.stream);
    VXAutotitleFormat* format = stream ? stream->mainFormat() : nullptr;
    VXAutotitle* heading = paragraph.heading;
    // Must be settled before newHeadingTitle runs, and it later decides the selection. An unknown
    // stream gives no format and is treated like a format without a title element.
    result.hasTitleElement = format && format->containsTitleElement();
    pf::Ref<pf::Dictionary> surrounding(paragraph.text->attributesAtIndex(heading ? paragraph.headingRun.location : 0, nullptr));
    pf::Ref<pf::AttributedString> title = newHeadingTitle(paragraph, format, surrounding.get(), result);
    if (!result.hasTitleElement && paragraph.hasLongTitle())
        plan.reinsertTitle = true;

    VXAutotitle::Values values;
    values.streamIdentification = plan.stream;
    values.attributedTitle = title;
    // Carries over both identifications, the cross-reference target, the comment and the tags, so
    // a level change is not a delete and a fresh insert for whatever refers to them.
    if (heading) {
        values.xRefTargetID = heading->xRefTargetID();
        values.comment = pf::Ref<VXMetadataComment>(heading->comment());
        values.tags = pf::Ref<VXTagSet>(heading->tags());
        values.identification = heading->identification();
        values.uniqueIdentification = heading->uniqueIdentification();
    }
    values.modelStringLength = format ? format->modelStringLengthWithTitle(title.get()) : VXAutotitle::defaultModelStringLength();
    auto autotitle = VXAutotitle::initWithValues(std::move(values));
    // Taken before the append, so it is the autotitle's own position: with two characters in front
    // of the old heading it is 2.
    result.autotitleOffset = result.text->length();
    result.text->appendAttributedString(autotitle->modelString(surrounding.get()).get());
    // With a title element the selection covers the title text without its terminator: "Scope" has
    // length 6 and 5 are selected, while an empty title gives an insertion point. Without one, the
    // insertion point stands directly behind the autotitle.
    result.selection = result.hasTitleElement
                           ? VXDocumentTextRange::range(VXTextLocationRangeMake(
                                 VXTextLocationMakeAutotitle(result.autotitleOffset, 0), title->length() - 1))
                           : VXDocumentTextRange::plainRange({result.text->length(), 0});

    pf::Dictionary* firstAttributes = paragraph.text->attributesAtIndex(0, nullptr);
    if (format && format->paragraphAttributes() && format->paragraphAttributes()->count() > 0) {
        auto withDirection = format->paragraphAttributes()->mutableCopy();
        // The format's attributes replace the paragraph's as a whole, so the old writing direction
        // has to be copied over or a right-to-left paragraph would lose it.
        if (pf::Object* direction = firstAttributes->objectForKey(xml_direction))
            withDirection->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
        result.paragraphAttributes = pf::dynamicCast<pf::Dictionary>(withDirection->copy());
    } else {
        // A format that brings no paragraph attributes leaves the paragraph with those it had.
        result.paragraphAttributes = dictionaryByExtractingParagraphAttributes(firstAttributes);
        result.skipAssociatedStyle = true;
    }
}

// No heading: a plain paragraph in the default style (reset), or a
// continuation paragraph of the plan's stream in the style after its own.
void setPlainParagraphAttributes(const LevelParagraph& paragraph, const LevelManipulationPlan& plan,
                                 const VXAutotitleConfiguration* configuration, const VXStyleSet* styleSet,
                                 LevelResult& result)
{
    pf::Dictionary* firstAttributes = paragraph.text->attributesAtIndex(0, nullptr);
    auto attributes = pf::MutableDictionary::create();
    pf::Object* style = nullptr;
    if (plan.type == VXAutotitleLevelReset) {
        VXStyleSetStyleArray* styles = styleSet ? styleSet->paragraphStylesArray() : nullptr;
        // A reset writes no continuation stream, and finishLevelParagraph removes the old one, so
        // the paragraph leaves the stream tree.
        style = styles ? styles->defaultStyle() : nullptr;
    } else {
        VXAutotitleStream* stream = levelStreamOf(configuration, plan.stream);
        VXAutotitleFormat* format = stream ? stream->mainFormat() : nullptr;
        // The style to continue from is the one the stream's own format gives its headings; the
        // paragraph's present style is used only if the format names none.
        pf::Object* current =
            format && format->paragraphAttributes() ? format->paragraphAttributes()->objectForKey(xml_paragraph_style) : nullptr;
        style = nextParagraphStyleOf(current ? current : firstAttributes->objectForKey(xml_paragraph_style), styleSet);
        attributes->setObjectForKey(pf::str(plan.stream), xml_continuation_stream);
    }
    if (style)
        attributes->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
    if (pf::Object* direction = firstAttributes->objectForKey(xml_direction))
        attributes->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    result.paragraphAttributes = pf::dynamicCast<pf::Dictionary>(attributes->copy());
    result.selection = VXDocumentTextRange::plainLocation(0);
}

// The old heading's title put back as plain text after the new start, in
// the character attributes that follow the heading, each run keeping its
// style variation.
void appendOldTitleAsText(const LevelParagraph& paragraph, bool madeHeading, LevelResult& result)
{
    // A heading that fills the text has nothing behind it, so the last character is used instead:
    // for the run {0, 8} in a text of length 8 the offset is 7.
    const uint64_t after = std::min(paragraph.headingRun.location + paragraph.headingRun.length, paragraph.text->length() - 1);
    pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(paragraph.text->attributesAtIndex(after, nullptr));
    pf::Ref<pf::AttributedString> title = paragraph.heading->attributedTitle();
    // Drops the title's terminator, which must not end up in running text. The plan asks for this
    // only for titles longer than 1, so at least one character is left.
    auto plain = title->attributedSubstringFromRange({0, title->length() - 1})->mutableCopy();
    for (uint64_t offset = 0; offset < plain->length();) {
        pf::Range run;
        pf::Object* variation = plain->attributeAtIndex(kCharacterStyleVariationKey, offset, &run);
        auto attributes = characters->mutableCopy();
        if (variation)
            attributes->setObjectForKey(pf::Ref<pf::Object>(variation), kCharacterStyleVariationKey);
        // Sets rather than adds, so the heading's title look is cleared from the run. A run
        // without a variation of its own takes the character attributes as they are.
        plain->setAttributesRange(pf::dynamicCast<pf::Dictionary>(attributes->copy()), run);
        offset = run.location + run.length;
    }
    // Read before the append below, so the range starts where the title text will land. If a plain
    // paragraph is made, the insertion point at its start stays.
    if (madeHeading && !result.hasTitleElement)
        result.selection = VXDocumentTextRange::plainRange({result.text->length(), plain->length()});
    result.text->appendAttributedString(plain.get());
}

// The rest of the old paragraph, then the new paragraph attributes over the
// whole (with the paragraph style's associated character style), keeping
// the first character's attributes that belong to no family replaced here.
void finishLevelParagraph(const LevelParagraph& paragraph, LevelResult& result)
{
    const pf::AttributedString* old = paragraph.text;
    pf::MutableAttributedString* text = result.text.get();
    // The rest may be empty when the heading or the leading title text reached the end of the
    // paragraph.
    if (result.restStart < old->length())
        text->appendAttributedString(old->attributedSubstringFromRange({result.restStart, old->length() - result.restStart}).get());
    const pf::Range all{0, text->length()};
    // Old paragraph and continuation attributes are removed from the whole text before the new
    // ones are added; the other way round the new style and stream would be deleted again.
    removeParagraphAttributesInRange(text, all);
    removeContinuationAttributesInRange(text, all);
    if (!result.skipAssociatedStyle && result.paragraphAttributes)
        if (pf::Object* characterStyle =
                associatedCharacterStyleOfParagraphStyle(result.paragraphAttributes->objectForKey(xml_paragraph_style))) {
            // Overrides go first so that the text shows the associated character style without
            // leftovers of its former look.
            removeCharacterOverridesInRange(text, all);
            text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(characterStyle), all);
        }
    if (result.paragraphAttributes)
        text->addAttributesRange(result.paragraphAttributes.get(), all);
    // Read from the old string, which is untouched by the changes above. The four families are
    // taken out because this is added last and over everything: an old paragraph style left in it
    // would overwrite the new one.
    auto kept = old->attributesAtIndex(0, nullptr)->mutableCopy();
    removeInlineAttributes(kept.get(), true);
    removeCharacterAttributes(kept.get());
    removeParagraphAttributes(kept.get());
    removeContinuationAttributes(kept.get());
    text->addAttributesRange(kept.get(), all);
}

} // namespace

// Expects the text of one paragraph: the continuation stream and the paragraph attributes are read
// at offset 0, and the heading is searched over the full length. The selection and the autotitle
// offset count from the start of the returned string, so a caller must shift them to the
// paragraph's place in its document.
pf::Ref<pf::AttributedString> attributedStringByApplyingAutotitleLevelManipulationTypeStreamIdentificationAutotitleConfigurationStyleSetNewSelectionAutotitleOffset(
    const pf::AttributedString* text, int32_t type, const QString& given, const VXAutotitleConfiguration* configuration,
    const VXStyleSet* styleSet, pf::Ref<VXDocumentTextRange>* newSelection, uint64_t* autotitleOffset)
{
    // Both outputs are reset before the early returns, so a null result never leaves stale values
    // behind.
    if (newSelection)
        *newSelection = nullptr;
    if (autotitleOffset)
        *autotitleOffset = pf::NotFound;
    // An empty text has to stop here, since later steps read the attributes at offset 0 and
    // compute length() - 1.
    if (type == VXAutotitleLevelNone || !text || text->length() == 0 || !configuration)
        return nullptr;

    // A break keeps the paragraph's start as it is; every other change
    // replaces its structure autotitle.
    LevelParagraph paragraph;
    paragraph.text = text;
    if (type != VXAutotitleLevelBreakInsideHeading && type != VXAutotitleLevelBreakAfterHeading) {
        paragraph.heading = firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(
            text, {0, text->length()}, &paragraph.headingRun, configuration);
        paragraph.continuation = continuationStreamAt(text, 0);
    }
    std::optional<LevelManipulationPlan> plan = planLevelManipulation(paragraph, type, given, configuration);
    if (!plan)
        return nullptr;

    LevelResult result;
    if (paragraph.heading && paragraph.headingRun.location > 0)
        result.text->appendAttributedString(text->attributedSubstringFromRange({0, paragraph.headingRun.location}).get());
    // Together with the copy above this cuts out exactly the old autotitle: for the run {2, 8}
    // characters 0 and 1 are kept and the rest starts at 10.
    result.restStart = paragraph.heading ? paragraph.headingRun.location + paragraph.headingRun.length : 0;
    const bool madeHeading = planMakesHeading(*plan);
    if (madeHeading)
        appendHeadingAutotitle(paragraph, *plan, configuration, result);
    else
        setPlainParagraphAttributes(paragraph, *plan, configuration, styleSet, result);
    // Has to come after the autotitle is appended and before the rest, so that the old title reads
    // on directly into the text that followed it.
    if (plan->reinsertTitle && paragraph.heading)
        appendOldTitleAsText(paragraph, madeHeading, result);
    finishLevelParagraph(paragraph, result);

    if (newSelection)
        *newSelection = result.selection;
    if (autotitleOffset)
        *autotitleOffset = result.autotitleOffset;
    return pf::dynamicCast<pf::AttributedString>(result.text->copy());
}
