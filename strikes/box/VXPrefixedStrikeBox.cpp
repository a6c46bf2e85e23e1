/*
 * Translates between offsets of the owner's text and offsets of the box's lines, which count the
 * prefix in every box. Offsets coming in get prefix() added before the VXStrikeBox method runs;
 * offsets going out have it taken off and are clamped at 0, since they are unsigned. The
 * first-frame flag tells whether the box itself shows the prefix, and so changes its length and
 * its corrections.
 */
#include "strikes/box/VXPrefixedStrikeBox.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

uint64_t VXPrefixedStrikeBox::logicalOffset() const
{
    if (isFirstFrame_)
        return 0;
    // Later boxes' lines count the prefix though they do not show it: with a prefix of 3, lines
    // starting at 12 begin at 9 in the owner's text.
    const uint64_t offset = linesRange().location;
    return offset >= prefix() ? offset - prefix() : 0;
}

uint64_t VXPrefixedStrikeBox::logicalLength() const
{
    const uint64_t length = linesRange().length;
    if (!isFirstFrame_)
        return length;
    return length >= prefix() ? length - prefix() : 0;
}

VXStrike* VXPrefixedStrikeBox::strikeAtOffset(uint64_t offset) const
{
    return VXStrikeBox::strikeAtOffset(offset + prefix());
}

std::optional<std::vector<pf::Rect>> VXPrefixedStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
    pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    // Only the location moves; the length is counted in the owner's characters already.
    return VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range{range.location + prefix(), range.length}, leadingEdge, unifyHeight);
}

pf::Rect VXPrefixedStrikeBox::refreshRectForRange(pf::Range range) const
{
    return VXStrikeBox::refreshRectForRange(pf::Range{range.location + prefix(), range.length});
}

VXLineStrike* VXPrefixedStrikeBox::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                                      int64_t* offsetCorrection,
                                                                                      int64_t* lengthCorrection) const
{
    const uint64_t p = prefix();
    VXLineStrike* line = VXStrikeBox::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(offset + p, nullptr, nullptr);
    if (offsetCorrection)
        *offsetCorrection = isFirstFrame_ ? int64_t(p) : 0;
    // Only the first line of the first box holds prefix characters, so only there is the line
    // longer than its share of the owner's text.
    if (lengthCorrection)
        *lengthCorrection = isFirstFrame_ && line && line == lineStrikeForLineIndex(0) ? -int64_t(p) : 0;
    return line;
}

// The prefix is no place in the owner's text: a hit on it is the leading
// edge of the text's first character.
VXCharacterEdge VXPrefixedStrikeBox::toOwnerText(VXCharacterEdge edge) const
{
    // With a prefix of 2, offset 2 gives the leading edge of 0, even for a trailing hit, and
    // offset 5 gives 3 with its side kept.
    const uint64_t p = prefix();
    if (edge.offset <= p)
        return VXCharacterEdge{0, true};
    return VXCharacterEdge{edge.offset - p, edge.leadingEdge};
}

VXCharacterEdge VXPrefixedStrikeBox::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    return toOwnerText(VXStrikeBox::hitTestContainerAdjustForClick(point, adjustForClick));
}

VXCharacterEdge VXPrefixedStrikeBox::hitTestContainerPoint(pf::Point point) const
{
    return toOwnerText(VXStrikeBox::hitTestContainerPoint(point));
}

VXTextLocationEdge VXPrefixedStrikeBox::deepHitTestContainerTableHitTestResultMostDeepContainer(
    pf::Point point, VXTableHitTestResult* tableResult, pf::Object** mostDeepContainer)
{
    VXTextLocationEdge hit =
        VXStrikeBox::deepHitTestContainerTableHitTestResultMostDeepContainer(point, tableResult, mostDeepContainer);
    const uint64_t p = prefix();
    const bool plain = !hit.location.inTableCell && hit.location.inlineLocationType == kILT_None;
    if (hit.location.rootOffset < p && !plain) {
        VXLog_imp(1, "VXPrefixedStrikeBox: deep hit test on the prefix gave an inline location");
        hit.location = VXTextLocationMakePlain(hit.location.rootOffset);
    }
    // Taking the greater value first keeps the unsigned difference from wrapping for a hit on the
    // prefix: with a prefix of 2, offset 1 becomes 0 and offset 5 becomes 3.
    hit.location.rootOffset = std::max(hit.location.rootOffset, p) - p;
    if (hit.location.rootOffset == 0 && hit.location.inlineLocationType == kILT_None && !hit.location.inTableCell)
        hit.leadingEdge = true;
    return hit;
}

bool VXPrefixedStrikeBox::clickIsInsidePrefix(pf::Point point)
{
    if (!isFirstFrame_)
        return false;
    // On the prefix's own ink only: the margin beside it and lines that
    // stand in for the text without glyphs are the text's.
    const pf::Point local = pixelToLocalPixel(point);
    for (uint64_t i = 0; i < prefix(); ++i) {
        // The base method is named outright because the override would add the prefix and measure
        // the owner's characters instead.
        const auto rects = VXStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight({i, 1}, true, true);
        for (const pf::Rect& rect : rects ? *rects : std::vector<pf::Rect>{})
            if (rect.size.width > 0 && pf::rectContainsPoint(rect, local))
                return true;
    }
    return false;
}
