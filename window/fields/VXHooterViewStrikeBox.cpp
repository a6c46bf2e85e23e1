/*
 * Translates between offsets in the whole laid-out string and offsets in the field's own text.
 * Queries that take an offset or a range add the prefix length before they ask the base class or
 * the strike tree; hit tests get an edge of the whole string back and bring it into the field's
 * text, mostly through clampedEdge. The prefix and suffix lengths and the end mark flag are set
 * from outside, so they must match the laid-out string before any of these calls.
 */
#include "window/fields/VXHooterViewStrikeBox.h"

#include "strikes/lines/VXLineStrike.h"

#include <algorithm>

uint64_t VXHooterViewStrikeBox::ownTextEnd() const
{
    // The base call must stay qualified: the override of logicalLength calls this function, so a
    // plain call would recurse without end.
    const uint64_t whole = VXViewContainedStrikeBox::logicalLength();
    return whole > suffixLength_ ? whole - suffixLength_ : 0;
}

uint64_t VXHooterViewStrikeBox::logicalLength() const
{
    // With a prefix of 3, a text of 5 plus its mark and a suffix of 2, the whole is 11, the end 9
    // and the length 6. Lengths too large for the string give 0 instead of wrapping.
    const uint64_t end = ownTextEnd();
    return end > prefixLength_ ? end - prefixLength_ : 0;
}

VXStrike* VXHooterViewStrikeBox::strikeAtOffset(uint64_t offset) const
{
    return VXViewContainedStrikeBox::strikeAtOffset(offset + prefixLength_);
}

VXLineStrike* VXHooterViewStrikeBox::lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                                       int64_t* offsetCorrection,
                                                                                       int64_t* lengthCorrection) const
{
    VXStrike* tree = strikes();
    VXLineStrike* line = tree ? tree->lineStrikeAtOffset(offset + prefixLength_) : nullptr;
    // Either out pointer may be null. With no line found the length correction is 0.
    if (offsetCorrection)
        *offsetCorrection = int64_t(prefixLength_);
    // Only the first line holds the prefix, so only its length shrinks.
    if (lengthCorrection)
        *lengthCorrection = line && line == tree->lineStrikeAtOffset(0) ? -int64_t(prefixLength_) : 0;
    return line;
}

std::optional<std::vector<pf::Rect>> VXHooterViewStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
    pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    range.location += prefixLength_;
    return VXViewContainedStrikeBox::getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, leadingEdge, unifyHeight);
}

uint64_t VXHooterViewStrikeBox::lastCaretPlace() const
{
    const uint64_t end = ownTextEnd();
    // Shown after the field's text, the suffix stands before the end mark:
    // a hit on it or on the mark goes to the end of the field's text.
    const bool markAfterSuffix = endsWithMark_ && suffixLength_ > 0 && end > prefixLength_;
    // In the same example the suffix starts at 8, so the last caret place is 8, not 9. The maximum
    // keeps it from falling before the prefix, so clampedEdge can subtract without wrapping.
    return std::max(markAfterSuffix ? end - 1 : end, prefixLength_);
}

VXCharacterEdge VXHooterViewStrikeBox::clampedEdge(VXCharacterEdge edge) const
{
    const uint64_t end = lastCaretPlace();
    // The prefix is tested first, so an empty field gives the leading edge of offset 0.
    if (edge.offset <= prefixLength_)
        edge = VXCharacterEdgeMake(prefixLength_, true);
    else if (edge.offset >= end)
        edge = VXCharacterEdgeMake(end, false);
    edge.offset -= prefixLength_;
    return edge;
}

VXCharacterEdge VXHooterViewStrikeBox::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    return clampedEdge(VXViewContainedStrikeBox::hitTestContainerAdjustForClick(point, adjustForClick));
}

VXCharacterEdge VXHooterViewStrikeBox::hitTestContainerPoint(pf::Point point) const
{
    return clampedEdge(VXViewContainedStrikeBox::hitTestContainerPoint(point));
}

VXTextLocationEdge VXHooterViewStrikeBox::deepHitTestContainerTableHitTestResultMostDeepContainer(
    pf::Point point, VXTableHitTestResult* tableResult, pf::Object** mostDeepContainer)
{
    VXTextLocationEdge hit =
        VXViewContainedStrikeBox::deepHitTestContainerTableHitTestResultMostDeepContainer(point, tableResult,
                                                                                       mostDeepContainer);
    if (VXTextLocationNotFound(hit.location))
        return hit;
    // A place inside a table or an inline object keeps its edge: the
    // object itself stands in the field's text.
    if (hit.location.inTableCell || hit.location.inlineLocationType != kILT_None) {
        // The minimum stops a root offset inside the prefix from wrapping below zero.
        hit.location.rootOffset -= std::min(hit.location.rootOffset, prefixLength_);
        return hit;
    }
    const VXCharacterEdge clamped = clampedEdge(VXCharacterEdgeMake(hit.location.rootOffset, hit.leadingEdge));
    hit.location.rootOffset = clamped.offset;
    hit.leadingEdge = clamped.leadingEdge;
    return hit;
}
