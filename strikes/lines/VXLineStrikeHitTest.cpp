// Hit tests and selection of a line: the text spans from the left slop to
// the width less the right slop; points and ranges beyond it go to the line's
// start or end with the blank space beside the text in mind.

#include "strikes/lines/VXLineStrike.h"

#include "strikes/glyphruns/VXCGStrike.h"

namespace {

// The largest 64-bit value marks a miss. It must be tested before an offset is added, since the
// sum would wrap round into an ordinary number.
constexpr uint64_t kNoHit = ~uint64_t(0);

} // namespace

// Turns a point into a character edge in the line's logical offsets. Marks that test themselves
// come first, then points beside the text, then the child under x. Children answer relative to the
// line's start, so that start is added to their offsets.
VXCharacterEdge VXLineStrike::hitTestStrike(pf::Point point, bool adjustForClick) const
{
    const pf::Point local = pointToLocalPoint(point);
    const uint64_t start = logicalOffset();
    const uint64_t end = logicalEnd();
    const VXChildrenInUse children = this->children();

    auto placeBeforeParagraphEnd = [&](VXCharacterEdge edge) {
        // A click at the end of a paragraph must land before its last character, or the caret
        // would belong to what follows. With a line from 10 to 25, edge 25 becomes the leading
        // edge of 24. The test for 0 keeps end - 1 from wrapping.
        if (adjustForClick && lastOfParagraph() && edge.offset == end && edge.offset != 0)
            return VXCharacterEdgeMake(end - 1, true);
        return edge;
    };

    // Marks that hit-test themselves (bookmarks) answer before the text.
    if (flags_ & FlagChildHitTestsItself) {
        for (const pf::Ref<VXStrike>& child : children) {
            auto* run = dynamic_cast<VXCGStrike*>(child.get());
            if (!run || !(run->glypherFlags() & VXGlypherFlagHitTestsItself))
                continue;
            const VXCharacterEdge edge = run->hitTestStrike(local, adjustForClick);
            // A mark that reports a miss leaves the point to the next mark, and finally to the
            // text.
            if (edge.offset != kNoHit)
                return placeBeforeParagraphEnd(VXCharacterEdgeMake(start + edge.offset, edge.leadingEdge));
        }
    }

    double leftSlop = 0, rightSlop = 0;
    getLeftSlop(&leftSlop, &rightSlop);
    const double textStart = leftSlop;
    const double textEnd = advance().width - rightSlop;
    const double x = local.x;
    const bool rtl = lineIsRTL();
    if (x < textStart || x >= textEnd) {
        if (!adjustForClick) {
            // A drag beyond the text's end selects through the line's end.
            const bool endSide = rtl ? x < textStart : x >= textEnd;
            return endSide ? VXCharacterEdgeMake(end, true) : VXCharacterEdgeMake(start, false);
        }
        // A click beside the text goes to the nearer end. With text from 20 to 100 the middle is
        // 60, so a click at 110 gives the line's end in left-to-right text and its start in
        // right-to-left text.
        const double middle = (textStart + textEnd) / 2;
        const bool endSide = rtl ? x < middle : x > middle;
        return placeBeforeParagraphEnd(endSide ? VXCharacterEdgeMake(end, false) : VXCharacterEdgeMake(start, true));
    }
    if (children.empty())
        return VXCharacterEdgeMake(start, true);

    const VXStrike* answering = nullptr;
    for (const pf::Ref<VXStrike>& child : children) {
        const double left = child->origin().x;
        // The right edge is excluded so that touching children do not both claim a point: with
        // runs from 0 to 30 and 30 to 50, x 30 belongs to the second.
        if (left <= x && x < left + child->advance().width) {
            answering = child.get();
            break;
        }
    }
    // No child covers x. The outermost children are found by position, so the search doesn't
    // depend on the order in which the children are stored.
    if (!answering) {
        const VXStrike* leftmost = children.front().get();
        const VXStrike* rightmost = children.front().get();
        for (const pf::Ref<VXStrike>& child : children) {
            if (child->origin().x < leftmost->origin().x)
                leftmost = child.get();
            if (child->origin().x + child->advance().width > rightmost->origin().x + rightmost->advance().width)
                rightmost = child.get();
        }
        answering = x <= leftmost->origin().x ? leftmost : rightmost;
    }
    VXCharacterEdge edge = answering->hitTestStrike(local, adjustForClick);
    // A miss is passed on unchanged. With a start of 100, adding to it would give 99, which looks
    // like a real offset.
    if (edge.offset != kNoHit)
        edge.offset += start;
    return placeBeforeParagraphEnd(edge);
}

pf::Rect VXLineStrike::boundsWithHeight(double height) const
{
    return {origin(), {advance().width, height}};
}

// Takes the container's rectangles for the characters and adds the blank space at the line's start
// or end where the selection runs through it. The result is empty of value when the container has
// none.
std::optional<std::vector<pf::Rect>> VXLineStrike::getSelectionRegion(pf::Range range, bool leadingEdge,
                                                                     bool unifyHeight) const
{
    const uint64_t p = range.location;
    const uint64_t q = pf::maxRange(range);
    const uint64_t s = logicalOffset();
    const uint64_t e = logicalEnd();
    const bool nonEmpty = range.length != 0;
    // The divider's share of the line height is not highlighted.
    const double h = lineHeight() - dividerHeight();

    // A selection that passes both ends needs a single rectangle. For a line from 10 to 20, the
    // range 5 to 25 takes this path, while 10 to 25 does not, because its start must lie strictly
    // before the line.
    if ((isStoryPointLine() && p <= s && e <= q) || (nonEmpty && p < s && e < q))
        return std::vector<pf::Rect>{boundsWithHeight(h)};

    const bool startBlank = nonEmpty && p < s && alignment_ != VXLineAlignmentStart;
    const bool endBlankByAlignment = alignment_ != VXLineAlignmentEnd && q > e;
    // Selecting up to the end of a paragraph's last line includes the blank after it, even though
    // the range goes no further than the line.
    const bool endsWithParagraph = lastOfParagraph() && q == e && p < e && e > s;
    const bool endBlank = nonEmpty && (endBlankByAlignment || endsWithParagraph);

    auto rects = VXContainerStrike::getSelectionRegion(range, leadingEdge, unifyHeight);
    if (!rects)
        return std::nullopt;
    // Both blanks are false for an empty range, so a caret reaches the clamping below only when
    // heights are unified.
    if (!startBlank && !endBlank && !unifyHeight)
        return rects;

    const pf::Rect line = boundsWithHeight(h);
    std::vector<pf::Rect> result;
    result.reserve(rects->size() + 2);
    for (pf::Rect r : *rects) {
        if (unifyHeight) {
            r.origin.y = line.origin.y;
            r.size.height = h;
        }
        // On a line from 0 to 200, a caret 1 wide at 199.5 would end at 200.5, so it moves to 199.
        if (!nonEmpty) {
            // A caret beyond the line's ends is kept inside it.
            if (r.origin.x < pf::minX(line))
                r.origin.x = pf::minX(line);
            else if (r.origin.x + r.size.width > pf::maxX(line))
                r.origin.x = pf::maxX(line) - r.size.width;
        }
        result.push_back(r);
    }
    double leftSlop = 0, rightSlop = 0;
    getLeftSlop(&leftSlop, &rightSlop);
    // Each blank is as wide as the slop on its side, so it meets the text without overlapping it.
    const pf::Rect leftBlank{line.origin, {leftSlop, h}};
    const pf::Rect rightBlank{{pf::maxX(line) - rightSlop, line.origin.y}, {rightSlop, h}};
    const bool rtl = lineIsRTL();
    if (startBlank)
        result.push_back(rtl ? rightBlank : leftBlank);
    if (endBlank)
        result.push_back(rtl ? leftBlank : rightBlank);
    return result;
}
