#include "layout/lines/VXLineSetter.h"

#include "layout/lines/VXListSymbol.h"

#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "paragraph/attributes/VXEffectiveParagraphAttributes.h"
#include "unicode/database/VXUDB.h"

#include <algorithm>
#include <type_traits>

// The setter owns its line's glyph array: a copy would dispose of it twice.
static_assert(!std::is_copy_constructible_v<VXLineSetter> && !std::is_copy_assignable_v<VXLineSetter>);

VXLineSetter::VXLineSetter() : lineGlyphs_(GG_Alloc()) {}

VXLineSetter::~VXLineSetter() = default;

pf::Ref<VXLineSetter> VXLineSetter::initWithLayoutOwner(VXLayoutProcessOwner* layoutOwner)
{
    auto setter = pf::make<VXLineSetter>();
    setter->layoutOwner_ = layoutOwner;
    return setter;
}

void VXLineSetter::setFrameWidth(double width)
{
    frameWidth_ = width;
    s_.needToRecalcEffectiveMaxPosition = true;
    s_.needToAdaptMarginsToFrameWidth = true;
}

void VXLineSetter::startNewParagraphGlyphAttributesMayContainAnnotations(const VXEffectiveParagraphAttributes* paragraph,
                                                                        VXGlyphRunAttributesArray* glyphAttributes,
                                                                        bool mayContainAnnotations)
{
    s_ = VXLineSetterState{};
    s_.paragraphLevel = paragraph->isRightToLeft() ? 1 : 0;
    s_.paragraphKeepOptions = paragraph->keepOptions();
    s_.paragraphAlignment = paragraph->alignment();
    s_.lineSpacingMethod = paragraph->lineSpacingMethod();
    s_.lineSpacingNumber = paragraph->lineSpacingNumber();
    s_.spaceBefore = paragraph->spaceAbove();
    s_.spaceAfter = paragraph->spaceBelow();
    s_.spaceBeforeAtTop = paragraph->spaceAboveAtTop();
    const double limit = paragraph->whitespaceCompressionLimit();
    s_.whitespaceCompressionLimit =
        paragraph->alignment() == VXParagraphAlignmentJustify && limit < 100 ? 1 - limit / 100 : 0;
    s_.buildingParagraphStart = true;
    s_.startMargin = paragraph->realIndent();
    s_.endMargin = paragraph->endMargin();
    s_.nextStartMargin = paragraph->realStartMargin();
    listLevelAttributes_ = paragraph->currentListLevelAttributes();
    listEnclosingLevels_ = paragraph->listEnclosingLevels();
    s_.listLevel = paragraph->currentListLevel();
    s_.listSymbolPosition = paragraph->symbolPosition();
    s_.listStartAt = paragraph->listStartAt();
    s_.mayContainAnnotations = mayContainAnnotations;
    effectiveTabs_ = VXEffectiveTabs::initWithEffectivaeParagraphAttributes(paragraph);
    moveTextPastAWideListLabel();
    storyModeSettingsStash_ = VXStoryModeSettings{};
    GG_RemoveAllGlyphs(lineGlyphs_);
    GG_SetAttributes(lineGlyphs_, glyphAttributes, false);
}

// How far a label may reach into its text before the text moves: less than
// the side bearings of the label's last glyph and the text's first.
constexpr double kLabelOverlapAllowed = 1.0;

void VXLineSetter::moveTextPastAWideListLabel()
{
    // A label that reaches past the first line's start moves the line's text
    // to the paragraph's next tab stop after the label, as a tab after the
    // label would.
    if (!listLevelAttributes_ || !effectiveTabs_)
        return;
    pf::Ref<VXListSymbol> symbol = VXListSymbol::initWithPositionIsRTLLevelAttributesLevelStartAtIndex(
        s_.listSymbolPosition, s_.paragraphLevel & 1, listLevelAttributes_.get(), s_.listLevel, s_.listStartAt);
    symbol->setEnclosingLevels(listEnclosingLevels_);
    // The item's number and those of the levels above are counted later; a
    // start below 1 (the count of items before taken off) is measured as
    // the number 1.
    symbol->setIndex(std::max<int64_t>(0, 1 - s_.listStartAt));
    VXListCounters counters{};
    for (size_t above = 1; above <= listEnclosingLevels_.size() && above < counters.size(); ++above)
        counters[above] = std::max<int64_t>(1, 2 - listEnclosingLevels_[above - 1].startAt);
    symbol->setCache_listStatus(counters);
    const double labelEnd = s_.listSymbolPosition + symbol->labelAdvance();
    if (!(labelEnd > s_.startMargin + kLabelOverlapAllowed) || !(labelEnd < frameWidth_))
        return;
    double nextLineStart = -1;
    uint16_t tabGlyph = VXGGLastActiveTabGlyph;
    int32_t type = VXTabTypeRegular;
    uint16_t alignment = 0;
    const double width = effectiveTabs_->getTabWidthForPositionNextLineStartGlyphIDFrameWidthTabTypeAlignmentCharacter(
        labelEnd, &nextLineStart, &tabGlyph, frameWidth_, &type, &alignment);
    if (width > 0 && type == VXTabTypeRegular && labelEnd + width < frameWidth_)
        s_.startMargin = labelEnd + width;
}

void VXLineSetter::startNewLinePreviousHyphenationLimitIndex(double startMargin, uint8_t previousHyphenationLimitIndex)
{
    s_.lastLineHyphenationLimit = previousHyphenationLimitIndex;
    s_.startMargin = startMargin;
    s_.needToAdaptMarginsToFrameWidth = true;
    s_.buildingParagraphStart = false;
    s_.isTerminatedBySoftHyphen = false;
    s_.lessThenOneWordFitted = false;
    resetLineState();
}

// What every line starts without: glyphs, break, tab, hyphen, segment and outcome state.
void VXLineSetter::resetLineState()
{
    s_.lineAdvance = 0;
    s_.whitespaceCompressionDelta = 0;
    s_.lastWordStart = 0;
    s_.lastSoftHyphenOffset = VXLineSetterNoIndex;
    s_.remainingComponants = 0;
    s_.lastNonDeterminedTabIndex = VXLineSetterNoIndex;
    s_.inHyphenMode = false;
    s_.hebrewHyphen = false;
    s_.lastHyphenOffset = 0;
    s_.isSegmented = false;
    s_.segmentRange = VXFloatRange{0, frameWidth_};
    s_.segmentStartGlyph = 0;
    s_.lineDone = false;
    s_.segmentDone = false;
    s_.rejectedTableGlyph = false;
    s_.hasTableGlyph = false;
    s_.containsRealGlyphs = false;
    GG_RemoveAllGlyphs(lineGlyphs_);
}

void VXLineSetter::adaptMarginsToFrameWidth()
{
    const double start = s_.startMargin, end = s_.endMargin;
    if (frameWidth_ < start + end) {
        // Both margins give up room in proportion, so that the content width is zero.
        const double newStart = start + end > 0 ? start / (start + end) * frameWidth_ : 0;
        if (s_.listLevel != 0 && s_.needToLimitListSymbol)
            s_.listSymbolPosition -= start - newStart;
        s_.startMargin = newStart;
        s_.endMargin = frameWidth_ - newStart;
    }
    s_.needToAdaptMarginsToFrameWidth = false;
    s_.needToLimitListSymbol = false;
    recalcEffectiveMaxPosition();
}

void VXLineSetter::recalcEffectiveMaxPosition()
{
    const double lineEnd = frameWidth_ - s_.endMargin;
    s_.effectiveMaxPosition = s_.isSegmented ? std::min(segmentEnd(), lineEnd) : lineEnd;
    s_.needToRecalcEffectiveMaxPosition = false;
}

void VXLineSetter::recalculateLimits()
{
    if (s_.needToAdaptMarginsToFrameWidth)
        adaptMarginsToFrameWidth();
    if (s_.needToRecalcEffectiveMaxPosition)
        recalcEffectiveMaxPosition();
}

double VXLineSetter::horizontalLimit()
{
    prepareLimits();
    return s_.effectiveMaxPosition - (s_.startMargin + s_.lineAdvance);
}

// Glyph records are large: a glyph is copied only where the setter changes
// it (a line separator stretched, a tab given its width).
bool VXLineSetter::pushGlyph(const VXGGGlyph& glyph)
{
    prepareLimits();
    if (s_.remainingComponants > 0) {
        appendUnconditionally(glyph);
        if (--s_.remainingComponants == 0) {
            if (s_.inHyphenMode)
                hyphenationFallback();
            endLineOrSegment();
        }
        return true;
    }
    switch (glyph.fGlyphUnicode) {
    case 0x2028: {
        terminateLastNonDeterminedTab();
        VXGGGlyph separator = glyph;
        if (isBoundedFrame())
            VXGGStreachLineBreak(&separator, std::max(0.0, s_.effectiveMaxPosition - (s_.startMargin + s_.lineAdvance)));
        s_.lineDone = true;
        s_.segmentDone = true;
        return appendGlyph(separator);
    }
    case 0x0009: {
        VXGGGlyph tab = glyph;
        bool skipFitTest = false;
        pushTab(tab, &skipFitTest);
        if (!skipFitTest && !fits(tab))
            return refuseGlyph(tab);
        return appendGlyph(tab);
    }
    case VXGGHyphenMarkCharacter:
    case VXGGHebrewHyphenMarkCharacter:
        rememberSoftHyphen(glyph);
        break;
    case 0x0020:
    case VXGGParagraphNeutralCharacter:
        // Spaces hang past the margin: they never push a word to the next line.
        return appendGlyph(glyph);
    case VXGGInlineObjectCharacter:
        if (s_.hasTableGlyph) {
            s_.lineDone = true;
            s_.segmentDone = true;
            return false;
        }
        break;
    case VXTableRowGroupCharacter:
        return pushTableRowGroup(glyph);
    default:
        if (VXUDBCharacterIsParagraphBreak(glyph.fGlyphUnicode)) {
            terminateLastNonDeterminedTab();
            return appendGlyph(glyph);
        }
        break;
    }
    if (!fits(glyph))
        return refuseGlyph(glyph);
    return appendGlyph(glyph);
}

bool VXLineSetter::pushTableRowGroup(const VXGGGlyph& glyph)
{
    if (lineGlyphs_->count > 0) {
        s_.lineDone = true;
        s_.segmentDone = true;
        if (!s_.containsRealGlyphs)
            s_.rejectedTableGlyph = true;
        return false;
    }
    if (s_.isSegmented && segmentEnd() < glyph.fGlyphX.fFloat) {
        s_.rejectedTableGlyph = true;
        s_.lineDone = true;
        s_.segmentDone = true;
        return false;
    }
    s_.hasTableGlyph = true;
    s_.startMargin = 0;
    return appendGlyph(glyph);
}

bool VXLineSetter::fits(const VXGGGlyph& glyph)
{
    if (glyph.fOffsetInsideCluster != 0)
        return true;
    // The first glyph of an unsegmented line always goes in, so that every
    // line holds something however narrow the frame.
    if (!s_.isSegmented && !s_.containsRealGlyphs)
        return true;
    return glyph.fGlyphX.fFloat - glyph.fGlyphTrackingExtra.fFloat
           <= s_.effectiveMaxPosition - (s_.startMargin + s_.lineAdvance) + s_.whitespaceCompressionDelta;
}

bool VXLineSetter::refuseGlyph(const VXGGGlyph& glyph)
{
    if (s_.inHyphenMode) {
        hyphenationFallback();
        return false;
    }
    const bool mayBreakBefore = glyph.fGlyphCanBreakLineBefore;
    const bool hasSoftHyphen = s_.lastSoftHyphenOffset != VXLineSetterNoIndex;
    const bool usableBreak = s_.isSegmented || s_.lastWordStart > s_.segmentStartGlyph || hasSoftHyphen;
    if (!mayBreakBefore && usableBreak) {
        // A soft hyphen inside the overflowing word ends the line with a
        // visible hyphen. Breaking after the marker is itself a break
        // opportunity, so the marker may sit just before the last word start.
        if (hasSoftHyphen && s_.lastSoftHyphenOffset + 1 >= s_.lastWordStart) {
            s_.lastWordStart = s_.lastSoftHyphenOffset + 1;
            lineGlyphs_->glyphs[s_.lastSoftHyphenOffset] = s_.lastSoftHyphen;
            s_.isTerminatedBySoftHyphen = true;
        }
        cutBackTo(s_.lastWordStart);
        return false;
    }
    if (glyph.fGlyphIsPartial && takeGroupMember(glyph))
        return true;
    if (mayBreakBefore && hasSoftHyphen && s_.lastSoftHyphenOffset + 1 == lineGlyphs_->count) {
        // The line ends right after a soft hyphen: it shows its hyphen.
        lineGlyphs_->glyphs[s_.lastSoftHyphenOffset] = s_.lastSoftHyphen;
        s_.isTerminatedBySoftHyphen = true;
        s_.lineAdvance = GG_CalcAdvance(lineGlyphs_, &s_.containsRealGlyphs);
    }
    if (!mayBreakBefore)
        s_.lessThenOneWordFitted = true;
    return false;
}

// A glyph of a group that stands for one character and does not fit: the
// group is never split between lines, unless it does not fit even alone on
// the line, where it stays whole on that line. Answers whether the glyph was
// taken; NO leaves the answer to the non-group rule when the line's last
// glyph is not of this group.
bool VXLineSetter::takeGroupMember(const VXGGGlyph& glyph)
{
    const uint64_t count = lineGlyphs_->count;
    if (count == 0)
        return false;
    const VXGGGlyph& last = lineGlyphs_->glyphs[count - 1];
    if (!last.fGlyphIsPartial || last.fGlyphCharacterCount != glyph.fGlyphCharacterCount)
        return false;
    s_.lessThenOneWordFitted = true;
    const uint64_t groupStart = GG_FindComponantStart(lineGlyphs_, count - 1);
    const uint64_t groupSize = glyph.fGlyphCharacterCount;
    const uint64_t inLine = count - groupStart;
    if (inLine >= groupSize)
        return false;
    if (groupStart == s_.segmentStartGlyph) {
        appendUnconditionally(glyph);
        s_.whitespaceCompressionDelta = 0;
        s_.remainingComponants = groupSize - (inLine + 1);
        if (s_.remainingComponants == 0)
            endLineOrSegment();
        return true;
    }
    cutBackTo(groupStart);
    return false;
}

void VXLineSetter::endLineOrSegment()
{
    s_.segmentDone = true;
    if (!s_.isSegmented)
        s_.lineDone = true;
}

void VXLineSetter::cutBackTo(uint64_t length)
{
    GG_ShortenToLength(lineGlyphs_, length);
    s_.lineAdvance = GG_CalcAdvance(lineGlyphs_, &s_.containsRealGlyphs);
    s_.whitespaceCompressionDelta = 0;
    if (s_.lastNonDeterminedTabIndex == VXLineSetterNoIndex)
        return;
    if (s_.lastNonDeterminedTabIndex < lineGlyphs_->count)
        terminateLastNonDeterminedTab();
    else
        s_.lastNonDeterminedTabIndex = VXLineSetterNoIndex;   // the tab went with the cut
}

void VXLineSetter::appendUnconditionally(const VXGGGlyph& glyph)
{
    GG_AppendGlyph(lineGlyphs_, glyph);
    if (glyph.fOffsetInsideCluster == 0)
        s_.lineAdvance += glyph.fGlyphX.fFloat;
}

bool VXLineSetter::appendGlyph(const VXGGGlyph& glyph)
{
    const uint64_t index = lineGlyphs_->count;
    GG_AppendGlyph(lineGlyphs_, glyph);
    if (glyph.fOffsetInsideCluster == 0) {
        s_.lineAdvance += glyph.fGlyphX.fFloat;
        if (s_.whitespaceCompressionLimit > 0
            && VXUDBGetJustificationType(glyph.fGlyphUnicode) == VXJustificationInterWord)
            s_.whitespaceCompressionDelta += glyph.fGlyphX.fFloat * s_.whitespaceCompressionLimit;
    }
    if (glyph.fGlyphCanBreakLineBefore)
        s_.lastWordStart = index;
    s_.containsRealGlyphs = true;
    return true;
}

