// Wrap segments and story-point line mode of the line setter. A line beside
// wrapped objects is set as one segment per free interval: a spacer glyph
// leads to a segment's start and a slop glyph fills its rest.

#include "layout/lines/VXLineSetter.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

void VXLineSetter::setIsSegmented(bool segmented)
{
    s_.isSegmented = segmented;
    s_.segmentRange = VXFloatRange{0, frameWidth_};
    s_.segmentStartGlyph = 0;
    s_.needToRecalcEffectiveMaxPosition = true;
}

void VXLineSetter::startSegmentWithRangeOffset(VXFloatRange range, uint64_t offset)
{
    if (!s_.isSegmented) {
        VXLog_imp(1, "startSegmentWithRange called for non segmented line");
        return;
    }
    prepareLimits();
    s_.segmentRange = range;
    s_.needToRecalcEffectiveMaxPosition = true;
    const double pen = s_.startMargin + s_.lineAdvance;
    const double segmentStart = std::min(frameWidth_ - s_.endMargin, range.location);
    if (segmentStart > pen) {
        VXGGGlyph spacer{};
        VXGGMakeSpacer(&spacer, offset, s_.paragraphLevel, segmentStart - pen);
        GG_AppendGlyph(lineGlyphs_, spacer);
        s_.lineAdvance += segmentStart - pen;
    }
    s_.segmentStartGlyph = lineGlyphs_->count;
    s_.lastWordStart = lineGlyphs_->count;
    s_.lastSoftHyphenOffset = VXLineSetterNoIndex;
    s_.inHyphenMode = false;
    s_.isTerminatedBySoftHyphen = false;
    s_.lessThenOneWordFitted = false;
    s_.segmentDone = false;
    s_.lastNonDeterminedTabIndex = VXLineSetterNoIndex;
}

void VXLineSetter::finalizeSegment(uint64_t offset)
{
    if (!s_.isSegmented) {
        VXLog_imp(1, "finalizeSegment called for non segmented line");
        return;
    }
    prepareLimits();
    const double lineEnd = frameWidth_ - s_.endMargin;
    if (s_.segmentRange.location < lineEnd) {
        terminateLastNonDeterminedTab();
        // Spaces hanging past the segment's end make the slop negative: it
        // takes them back, so that the next segment starts where it should.
        const double slopWidth = std::min(lineEnd, segmentEnd()) - (s_.startMargin + s_.lineAdvance);
        VXGGGlyph slop{};
        VXGGMakeSlop(&slop, offset, s_.paragraphLevel, slopWidth);
        GG_AppendGlyph(lineGlyphs_, slop);
        s_.lineAdvance += slopWidth;
    }
    s_.segmentDone = true;
}

uint64_t VXLineSetter::segmentCharacterCount() const
{
    const uint64_t first = std::min(s_.segmentStartGlyph, lineGlyphs_->count);
    return GG_CountCharactersInRange(lineGlyphs_, first, lineGlyphs_->count - first);
}

void VXLineSetter::setStoryPointLineMode(bool on)
{
    if (on == s_.storyPointLineMode)
        return;
    s_.storyPointLineMode = on;
    if (on) {
        storyModeSettingsStash_ = {s_.startMargin, s_.nextStartMargin, s_.endMargin, s_.lineSpacingMethod,
                                   s_.lineSpacingNumber, s_.spaceBefore, s_.spaceAfter, s_.spaceBeforeAtTop,
                                   s_.paragraphAlignment, s_.whitespaceCompressionLimit};
        s_.startMargin = s_.endMargin = s_.nextStartMargin = 8.0;
        s_.lineSpacingMethod = 0;
        s_.lineSpacingNumber = 1.4;
        s_.paragraphAlignment = 0;
        s_.whitespaceCompressionLimit = 0;
        s_.spaceBefore = s_.spaceAfter = 0;
        s_.spaceBeforeAtTop = false;
    } else {
        const VXStoryModeSettings& saved = storyModeSettingsStash_;
        s_.startMargin = saved.startMargin;
        s_.nextStartMargin = saved.nextStartMargin;
        s_.endMargin = saved.endMargin;
        s_.lineSpacingMethod = saved.lineSpacingMethod;
        s_.lineSpacingNumber = saved.lineSpacingNumber;
        s_.spaceBefore = saved.spaceBefore;
        s_.spaceAfter = saved.spaceAfter;
        s_.spaceBeforeAtTop = saved.spaceBeforeAtTop;
        s_.paragraphAlignment = saved.paragraphAlignment;
        s_.whitespaceCompressionLimit = saved.whitespaceCompressionLimit;
    }
    s_.needToRecalcEffectiveMaxPosition = true;
    s_.needToAdaptMarginsToFrameWidth = true;
}
