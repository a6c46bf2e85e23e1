#include "foundation/testing/LogCapture.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/records/VXGridRecords.h"
#include "foundation/ui/VXHeadlessInterfaceServices.h"
#include "foundation/records/VXInsetRecords.h"
#include "foundation/records/VXPolygonLineSegment.h"
#include "foundation/records/VXSmallRecords.h"
#include "foundation/records/VXTextRecords.h"
#include "foundation/records/VXValueBoxing.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using pf::makeRange;
using pf::Range;

namespace {
std::string str(Range r) { return "(" + std::to_string(r.location) + ", " + std::to_string(r.length) + ")"; }
std::string str(VXGridRect r)
{
    return NSStringFromVXGridRect(r).toStdString();
}
}

TEST(TextRecords, CharacterEdges)
{
    // An edge is an offset plus the side of a character it belongs to. {5, false} is the trailing
    // edge of character 4, so its real offset is 4 and its other edge is {4, true}; {5, true}
    // leads character 5, whose other edge is {6, false}. A trailing edge at 0 has no character
    // before it and stays at 0.
    struct Case { uint64_t offset; bool leading; uint64_t real; VXCharacterEdge other; };
    const uint64_t length = 10;
    const Case cases[] = {
        {0, false, 0, {0, true}},
        {5, false, 4, {4, true}},
        {5, true, 5, {6, false}},
        {9, true, 9, {10, false}},
        {10, true, 10, {10, true}},     // at the end the leading edge stays
        {12, true, 12, {10, true}},
    };
    for (const Case& c : cases) {
        VXCharacterEdge e = VXCharacterEdgeMake(c.offset, c.leading);
        // This call is not given the length, so 12 stays 12, while the next call knows the text
        // ends at 10 and clamps to it.
        EXPECT_EQ(VXCharacterEdgeGetRealOffset(e), c.real) << c.offset;
        VXCharacterEdge other = VXCharacterEdgeGoToOtherEdge(e, length);
        EXPECT_TRUE(VXCharacterEdgesEqual(other, c.other)) << c.offset << " gave " << other.offset;
    }
    // There and back again from a leading edge inside the text.
    VXCharacterEdge e = VXCharacterEdgeMake(3, true);
    // {3, true} goes to {4, false} and from there back to {3, true}.
    EXPECT_TRUE(VXCharacterEdgesEqual(VXCharacterEdgeGoToOtherEdge(VXCharacterEdgeGoToOtherEdge(e, length), length), e));

    EXPECT_TRUE(VXCharacterEdgeInRange(VXCharacterEdgeMake(5, false), makeRange(2, 3)));   // end included
    EXPECT_FALSE(VXCharacterEdgeInRange(VXCharacterEdgeMake(6, true), makeRange(2, 3)));
    // The edges come in reverse order and the range still runs from the smaller offset. Plain
    // offsets count here: the trailing edge at 4 gives 4, not its real offset 3.
    EXPECT_EQ(VXCharacterEdgesMakeRange(VXCharacterEdgeMake(9, true), VXCharacterEdgeMake(4, false)), makeRange(4, 5));
}

TEST(TextRecords, SelectionsAndDamage)
{
    // The ends are given backwards, 9 before 4, and the range is still 4 to 9. The flag is false,
    // yet the start edge of a non-empty selection is a leading one; the caret below answers {7,
    // false}.
    VXAnchoredSelectionSpec backwards = VXAnchoredSelectionSpecMake(9, 4, false);
    EXPECT_EQ(VXAnchoredSelectionSpecGetRange(backwards), makeRange(4, 5));
    EXPECT_TRUE(VXAnchoredSelectionSpecIsRange(backwards));
    EXPECT_TRUE(VXCharacterEdgesEqual(VXAnchoredSelectionSpecGetStartCharacterEdge(backwards), {4, true}));
    VXAnchoredSelectionSpec caret = VXAnchoredSelectionSpecMake(7, 7, false);
    EXPECT_TRUE(VXCharacterEdgesEqual(VXAnchoredSelectionSpecGetStartCharacterEdge(caret), {7, false}));

    // The old text runs from 10 to 20. A delta of -6 leaves 10 - 6 = 4 characters, so both ranges
    // start at 10 and only the length differs.
    VXTextModelDemage shrink = VXTextModelDemageMake(10, 20, -6, false);
    EXPECT_EQ(VXTextModelDemageGetInitialRange(shrink), makeRange(10, 10));
    EXPECT_EQ(VXTextModelDemageGetFinalRange(shrink), makeRange(10, 4));
}

TEST(RangeAdjustment, ChangesBeforeAcrossAndAfter)
{
    // The change is given in offsets of the text before the edit, and delta is the new length of
    // that stretch minus its old one. An insertion therefore has a change of length 0, and a pure
    // deletion has a delta equal to minus the change's length.
    struct Case { Range range; int64_t delta; Range change; Range expected; const char* what; };
    // Text inserted at either border stays out of the range: at 10 it pushes the range to 13, at
    // 20 it leaves it alone. When 5 to 15 is deleted, the first half of the range goes and the
    // rest starts at 5. In the growing replacement the end moves by the whole delta, from 20 to
    // 30, while the start moves only from 10 to 15.
    const Case cases[] = {
        {{10, 10}, 5, {2, 3}, {15, 10}, "wholly before"},
        {{10, 10}, -3, {2, 3}, {7, 10}, "deletion before"},
        {{10, 10}, 4, {7, 3}, {14, 10}, "ends where the range starts"},
        {{10, 10}, 3, {10, 0}, {13, 10}, "insertion at the start"},
        {{10, 10}, 3, {20, 0}, {10, 10}, "insertion at the end"},
        {{10, 10}, 7, {25, 2}, {10, 10}, "wholly after"},
        {{10, 10}, 3, {12, 0}, {10, 13}, "insertion inside"},
        {{10, 10}, -2, {12, 2}, {10, 8}, "deletion inside"},
        {{10, 10}, -10, {5, 10}, {5, 5}, "deletion across the start"},
        {{10, 10}, -10, {15, 10}, {10, 5}, "deletion across the end"},
        {{10, 10}, -20, {5, 20}, {5, 0}, "deletion over the whole range"},
        {{10, 10}, 10, {5, 10}, {15, 15}, "replacement across the start grows"},
        {{0, 5}, -5, {0, 5}, {0, 0}, "the whole range deleted"},
    };
    for (const Case& c : cases) {
        Range got = NSRangeAdjustForChangeInRange(c.range, c.delta, c.change);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << str(got);
    }
}

TEST(RangeAdjustment, StaysInsideTheEditedText)
{
    // Whatever the edit, the adjusted range lies within the text after it.
    std::mt19937 rng(7);
    // The seed is fixed, so a failure shows up again with the same numbers on the next run.
    for (int i = 0; i < 20000; ++i) {
        uint64_t textLength = rng() % 60 + 1;
        // The range starts inside the text, may be empty and may reach its end. The change may
        // also start right at the end, which covers appending.
        uint64_t loc = rng() % textLength;
        uint64_t len = rng() % (textLength - loc + 1);
        uint64_t cloc = rng() % (textLength + 1);
        uint64_t clen = rng() % (textLength - cloc + 1);
        uint64_t newLength = rng() % 40;
        // Converted to signed before subtracting, since the replacement is often shorter than what
        // it replaces; 3 new characters for 10 old ones give -7.
        int64_t delta = int64_t(newLength) - int64_t(clen);
        Range got = NSRangeAdjustForChangeInRange(makeRange(loc, len), delta, makeRange(cloc, clen));
        // Adding a negative delta to the unsigned length wraps round to the right sum, so 10 with
        // -4 gives 6. It cannot fall below zero, because the change is never longer than the text.
        ASSERT_LE(pf::maxRange(got), textLength + delta)
            << str(makeRange(loc, len)) << " change " << str(makeRange(cloc, clen)) << " delta " << delta
            << " gave " << str(got);
    }
}

TEST(GridRecords, UnionAndIntersectingEdges)
{
    // A rect with no width or no height counts as empty and adds nothing, not even its origin; two
    // empty ones give the zero rect. In the fourth row the columns span 0 to 4 and the rows 0 to
    // 5, so the union also covers cells that neither rect holds.
    struct UnionCase { VXGridRect a, b, expected; };
    const UnionCase unions[] = {
        {VXGridRectMake(0, 0, 0, 5), VXGridRectMake(1, 1, 2, 2), VXGridRectMake(1, 1, 2, 2)},
        {VXGridRectMake(1, 1, 2, 2), VXGridRectMake(4, 4, 3, 0), VXGridRectMake(1, 1, 2, 2)},
        {VXGridRectMake(3, 3, 0, 0), VXGridRectMake(4, 4, 0, 1), VXGridRectMake(0, 0, 0, 0)},
        {VXGridRectMake(0, 0, 2, 2), VXGridRectMake(3, 1, 1, 4), VXGridRectMake(0, 0, 4, 5)},
        {VXGridRectMake(2, 2, 1, 1), VXGridRectMake(0, 0, 5, 5), VXGridRectMake(0, 0, 5, 5)},
    };
    for (const UnionCase& c : unions) {
        VXGridRect got = VXGridRectUnion(c.a, c.b);
        EXPECT_TRUE(VXGridRectsEqual(got, c.expected)) << str(c.a) << " ∪ " << str(c.b) << " gave " << str(got);
    }

    // The bits can be read off the rows. {0, 1, 4, 3} shares every side of the 4 by 4 rect but the
    // one at y 0 and lacks bit 1; {1, 0, 3, 1} shares just that side and the one at x 4, giving 1
    // and 8. Rects that merely touch share no cell and give 0, and so does a rect lying strictly
    // inside the other.
    struct EdgeCase { VXGridRect a, b; uint32_t edges; };
    const EdgeCase edges[] = {
        {VXGridRectMake(0, 0, 2, 2), VXGridRectMake(2, 0, 2, 2), 0},                   // side by side
        {VXGridRectMake(0, 0, 2, 2), VXGridRectMake(0, 2, 2, 2), 0},                   // one above the other
        {VXGridRectMake(0, 0, 4, 4), VXGridRectMake(0, 0, 4, 4), 15},
        {VXGridRectMake(0, 0, 4, 4), VXGridRectMake(1, 1, 2, 2), 0},                   // inside, no shared edge
        {VXGridRectMake(0, 0, 4, 4), VXGridRectMake(0, 1, 4, 3), 2 | 4 | 8},
        {VXGridRectMake(0, 0, 4, 4), VXGridRectMake(1, 0, 3, 1), 1 | 8},
        {VXGridRectMake(1, 1, 2, 2), VXGridRectMake(0, 0, 5, 5), 0},
    };
    for (const EdgeCase& c : edges)
        EXPECT_EQ(VXGridRectsIntersectingEdges(c.a, c.b), c.edges) << str(c.a) << " / " << str(c.b);
}

TEST(GridRecords, ContainmentAndMiddles)
{
    // A rect is inside itself, but an empty rect is not inside anything here, even when its origin
    // is. The third row starts inside at 3 and fails because its width of 2 reaches 5, past the
    // far edge at 4.
    struct Case { VXGridRect a, b; bool inside; };
    const Case cases[] = {
        {VXGridRectMake(1, 1, 2, 2), VXGridRectMake(0, 0, 4, 4), true},
        {VXGridRectMake(0, 0, 4, 4), VXGridRectMake(0, 0, 4, 4), true},
        {VXGridRectMake(3, 3, 2, 1), VXGridRectMake(0, 0, 4, 4), false},   // sticks out
        {VXGridRectMake(4, 0, 1, 1), VXGridRectMake(0, 0, 4, 4), false},   // origin on the far edge
        {VXGridRectMake(0, 0, 0, 0), VXGridRectMake(0, 0, 4, 4), false},   // empty at the origin
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXGridRectInRect(c.a, c.b), c.inside) << str(c.a) << " in " << str(c.b);

    // The far edges are exclusive: a rect of width 4 at 0 holds columns 0 to 3.
    EXPECT_TRUE(VXGridPointInRect(VXGridPointMake(3, 3), VXGridRectMake(0, 0, 4, 4)));
    EXPECT_FALSE(VXGridPointInRect(VXGridPointMake(4, 3), VXGridRectMake(0, 0, 4, 4)));
    // Integer halves: 1 + 5 / 2 is 3. In the next check 1 + (-3) / 2 is 1 - 1 = 0, where rounding
    // down would give -1.
    EXPECT_EQ(VXGridRectMidX(VXGridRectMake(1, 0, 5, 0)), 3);
    EXPECT_EQ(VXGridRectMidY(VXGridRectMake(0, 1, 0, -3)), 0);   // truncates toward zero
    EXPECT_TRUE(VXGridRectsEqual(VXGridRectOffset(VXGridRectMake(1, 2, 3, 4), -1, 2), VXGridRectMake(0, 4, 3, 4)));
}

TEST(GridRecords, KeysTextsAndBoxes)
{
    EXPECT_EQ(VXGridPointToKey(VXGridPointMake(3, 7)), QStringLiteral("_3_7"));
    EXPECT_TRUE(VXGridPointsEqual(VXGridPointFromKey(VXGridPointToKey(VXGridPointMake(3, 7))), VXGridPointMake(3, 7)));
    // A key that cannot be parsed answers this value in both coordinates, so callers can tell it
    // from any ordinary point, including (0, 0).
    constexpr int64_t bad = std::numeric_limits<int64_t>::max();
    // Has to exist before the loop, because the lines compared afterwards are the ones logged by
    // these conversions, one per bad key and in the same order.
    LogCapture log;
    for (const char* key : {"3_7", "_1_2_3", "", "x"})
        EXPECT_TRUE(VXGridPointsEqual(VXGridPointFromKey(QString::fromLatin1(key)), VXGridPointMake(bad, bad))) << key;
    EXPECT_EQ(log.lines(), (QStringList{"(E) bad grid pont key: 3_7", "(E) bad grid pont key: _1_2_3",
                                        "(E) bad grid pont key: ", "(E) bad grid pont key: x"}));

    VXGridRect r = VXGridRectMake(1, -2, 3, 4);
    // Both texts are matched to the character, uneven spacing included, so a change in either
    // format shows up here.
    EXPECT_EQ(NSStringFromVXGridRect(r), QStringLiteral("{{1, -2}, {3, 4}}"));
    EXPECT_EQ(describeGridRect(r), QStringLiteral("origin: x: 1, y:-2, size:width: 3, height:4"));

    pf::Ref<pf::Object> boxed = valueWithGridRect(r);
    EXPECT_TRUE(VXGridRectsEqual(gridRectValue(boxed.get()), r));
    EXPECT_TRUE(boxed->isEqual(valueWithGridRect(r).get()));
    EXPECT_FALSE(boxed->isEqual(valueWithGridRect(VXGridRectMake(1, -2, 3, 5)).get()));
    // Unboxing an object that holds no grid rect gives the zero rect and does not fail.
    EXPECT_TRUE(VXGridRectsEqual(gridRectValue(pf::str("x").get()), VXGridRect{}));
}

TEST(InsetRecords, ProportionalLimiting)
{
    // The limit applies to the sum. 30 and 10 add up to 40, twice the limit of 20, so both are
    // halved to 15 and 5; 3 and 4 stay below 10 and are untouched. With 10, 10 and a limit of 15
    // each share is 7.5, which becomes 7 and 8 so that the pair still adds up to 15.
    struct Case { double first, second, limit, newFirst, newSecond; };
    const Case cases[] = {
        {30, 10, 20, 15, 5}, {10, 30, 20, 5, 15}, {3, 4, 10, 3, 4}, {10, 10, 15, 7, 8},
        {5, 5, 0, 0, 0}, {7, 0, 3, 3, 0},
    };
    for (const Case& c : cases) {
        VXPairOfFloat p = VXPairOfFloatsByLimitingProportionallyAndRounding(c.first, c.second, c.limit);
        EXPECT_EQ(p.first, c.newFirst) << c.first << "," << c.second << " to " << c.limit;
        EXPECT_EQ(p.second, c.newSecond) << c.first << "," << c.second << " to " << c.limit;
    }

    // Top with bottom and leading with trailing are limited as separate pairs, each to 20: 30 and
    // 10 become 15 and 5, 10 and 30 become 5 and 15.
    VXInset limited = VXInsetLimit(VXInsetMake(30, 10, 10, 30), 20);
    EXPECT_TRUE(VXInsetEqual(limited, VXInsetMake(15, 5, 5, 15)));
    // A negative limit means no limit, whereas 0 is a real limit that would bring both values down
    // to zero.
    EXPECT_TRUE(VXInsetEqual(VXInsetLimit(VXInsetMake(30, 10, 10, 30), -1), VXInsetMake(30, 10, 10, 30)));

    // Insets of 6 on each side take 12 out of a size of 10, so no room is left and every radius
    // drops to zero.
    VXCornerRadius tiny = VXCornerRadiusLimitWithSizeAndInset(VXCornerRadiusMake(4, 5, 6, 7), {10, 10}, VXInsetMake(6, 6, 6, 6));
    EXPECT_EQ(tiny.topLeading + tiny.bottomLeading + tiny.topTrailing + tiny.bottomTrailing, 0);
    // The arguments run top leading, bottom leading, top trailing, bottom trailing. The two top
    // corners share the width of 20, so 30 and 10 shrink in proportion to 15 and 5.
    VXCornerRadius fitted = VXCornerRadiusLimitWithSizeAndInset(VXCornerRadiusMake(30, 0, 10, 0), {20, 100}, VXInsetZero());
    EXPECT_EQ(fitted.topLeading, 15);
    EXPECT_EQ(fitted.topTrailing, 5);
    // Flipping swaps leading with trailing and leaves top and bottom alone, so (1, 2, 3, 4)
    // becomes (3, 4, 1, 2).
    VXCornerRadius flipped = VXCornerRadiusFlip(VXCornerRadiusMake(1, 2, 3, 4));
    EXPECT_EQ(flipped.topLeading, 3);
    EXPECT_EQ(flipped.bottomTrailing, 2);
}

TEST(InsetRecords, RectInsetAndTexts)
{
    // The origin moves by the leading 3 and the bottom 2, since y grows upward here. The width
    // loses 3 + 4 and the height 1 + 2, leaving 93 by 47.
    EXPECT_EQ(VXNSRectInset(pf::makeRect(0, 0, 100, 50), VXInsetMake(1, 2, 3, 4)), pf::makeRect(3, 2, 93, 47));
    EXPECT_EQ(VXInsetToString(VXInsetMake(1, 2, 3, 4.5)),
              QStringLiteral("top=1.000000, bottom=2.000000, leading=3.000000, trailing=4.500000"));
    EXPECT_EQ(VXPairOfFloatsToString(VXPairOfFloatMake(1, 2)), QStringLiteral("(1.000000,2.000000)"));
}

TEST(PolygonSegments, CrossingsAreStrict)
{
    auto seg = [](double x1, double y1, double x2, double y2) { return VXPolygonLineSegmentMake({x1, y1}, {x2, y2}); };
    struct Case { VXPolygonLineSegment a, b; bool crosses; double x, y; };
    // Only a crossing inside both segments counts; a shared end or an end lying on the other
    // segment does not. In the second row the sloped line rises 0.2 per unit, so at x 5 it is at 2
    // + 1 = 3. The third row swaps the arguments and reverses the vertical one to show that
    // neither matters.
    const Case cases[] = {
        {seg(0, 0, 10, 10), seg(0, 10, 10, 0), true, 5, 5},
        {seg(5, 0, 5, 10), seg(0, 2, 10, 4), true, 5, 3},        // one vertical
        {seg(0, 2, 10, 4), seg(5, 10, 5, 0), true, 5, 3},
        {seg(0, 0, 10, 0), seg(0, 1, 10, 1), false, 0, 0},       // parallel
        {seg(0, 0, 0, 5), seg(1, 0, 1, 5), false, 0, 0},         // both vertical
        {seg(0, 0, 10, 10), seg(10, 10, 20, 0), false, 0, 0},    // touching at an end
        {seg(5, 0, 5, 3), seg(0, 3, 10, 3), false, 0, 0},        // end on the other segment
    };
    for (const Case& c : cases) {
        pf::Point p = VXPolygonLineSegmentIntersectionPoint(c.a, c.b);
        EXPECT_EQ(VXPolygonLineSegmentIntersectsWithLineSegment(c.a, c.b), c.crosses);
        if (c.crosses) {
            EXPECT_DOUBLE_EQ(p.x, c.x);
            EXPECT_DOUBLE_EQ(p.y, c.y);
        } else {
            // Without a crossing both coordinates are NaN. NaN is unequal even to itself, so this
            // needs isnan and not a comparison.
            EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y));
        }
    }
    // A vertical segment has no slope, so slope holds NaN and interceptOrX holds its x instead of
    // the intercept. Code that uses either field must test the slope first.
    VXPolygonLineSegment vertical = seg(3, 9, 3, 1);
    EXPECT_TRUE(std::isnan(vertical.slope));
    EXPECT_EQ(vertical.interceptOrX, 3);
    EXPECT_FALSE(vertical.ascending);
}

TEST(GeometryFunctions, DistancesToRects)
{
    const pf::Rect r = pf::makeRect(10, 10, 20, 10);   // midpoint (20, 15)
    struct Case { pf::Point p; double delta; const char* what; };
    // The rect spans x 10 to 30 and y 10 to 20, borders included, so points on an edge are at
    // distance 0. From (0, 5) the line to the midpoint meets the rect at the corner (10, 10),
    // which is hypot(10, 5) away.
    const Case cases[] = {
        {{4, 15}, 6, "directly left"},
        {{20, 13}, 0, "inside"},
        {{30, 15}, 0, "on the right edge"},
        {{20, 20}, 0, "on the top edge"},
        {{0, 5}, std::hypot(10, 5), "on the line through the corner"},
        {{20, 40}, 20, "directly above"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CGDeltaPointToRect(c.p, r), c.delta, 1e-9) << c.what;

    struct EdgeCase { pf::Point p; double delta; };
    // Past a corner the distance is the diagonal one: (33, 24) lies 3 beyond the right edge and 4
    // beyond the top, which gives 5.
    const EdgeCase edges[] = {{{15, 5}, 5}, {{15, 12}, -8}, {{35, 12}, 5}, {{5, 12}, 5}, {{33, 24}, 5}};
    for (const EdgeCase& c : edges)
        EXPECT_DOUBLE_EQ(VXClosestEdgeDelta(c.p, r), c.delta) << c.p.x << "," << c.p.y;
}

TEST(GeometryFunctions, SizesRectsAndRanges)
{
    // Limiting keeps the proportions and only ever shrinks, as the next check shows, while scaling
    // to fit also enlarges: 100 by 200 grows by 1.5 to 150 by 300.
    EXPECT_EQ(VXLimitSize({200, 100}, {100, 100}), pf::makeSize(100, 50));
    EXPECT_EQ(VXLimitSize({200, 100}, {300, 300}), pf::makeSize(200, 100));
    EXPECT_EQ(VXScaleSizeToFit({100, 200}, {300, 300}), pf::makeSize(150, 300));
    EXPECT_EQ(VXUnionRect(pf::makeRect(0, 0, 0, 5), pf::makeRect(1, 1, 2, 2)), pf::makeRect(1, 1, 2, 2));
    EXPECT_EQ(VXUnionRect(pf::makeRect(0, 0, 2, 2), pf::makeRect(3, 1, 1, 4)), pf::makeRect(0, 0, 4, 5));
    // The new y is 100 - 2 - 4 = 94. The horizontal flip below works within bounds that start at
    // 10: a gap of 2 on the left becomes a gap of 2 on the right, so x is 30 - 2 - 3 = 25.
    EXPECT_EQ(VXFlipRectRelativeToSize(pf::makeRect(1, 2, 3, 4), {10, 100}), pf::makeRect(1, 94, 3, 4));
    EXPECT_EQ(VXFlipRectHorizontallyInBounds(pf::makeRect(12, 0, 3, 1), pf::makeRect(10, 0, 20, 5)), pf::makeRect(25, 0, 3, 1));
    // The rect keeps its size and is moved just far enough to overlap by 1: its left side goes to
    // 100 - 1 = 99 and its bottom to -9, so that its top reaches 1.
    EXPECT_EQ(VXRectConstrainedToTouchRect(pf::makeRect(500, -50, 10, 10), pf::makeRect(0, 0, 100, 100), 1),
              pf::makeRect(99, -9, 10, 10));
    // The point lies halfway along both sides, and turning that ratio back into a point has to
    // give the point itself.
    EXPECT_EQ(CGRectPointORatio(CGRectRatioOfPoint({15, 40}, pf::makeRect(10, 20, 10, 40)), pf::makeRect(10, 20, 10, 40)),
              pf::makePoint(15, 40));
    // A quarter turn that also stretches, with axis lengths 1 and 2. The larger one is answered,
    // and the translation of 5 has no influence.
    EXPECT_DOUBLE_EQ(CGAffineTransformExtractScaling({0, 1, -2, 0, 5, 5}), 2);

    struct FitCase { Range range, limit, expected; };
    // Results count from the start of the limit, not of the text. The range 5 to 15 meets the
    // limit 10 to 30 in 10 to 15, which becomes {0, 5}. A range wholly before the limit collapses
    // to its start, and one wholly after it to its end at {20, 0}.
    const FitCase fits[] = {
        {{5, 10}, {10, 20}, {0, 5}}, {{12, 3}, {10, 20}, {2, 3}}, {{0, 3}, {10, 20}, {0, 0}},
        {{40, 3}, {10, 20}, {20, 0}}, {{0, 100}, {10, 20}, {0, 20}},
    };
    for (const FitCase& c : fits)
        EXPECT_EQ(FitCharacterRange(c.range, c.limit), c.expected) << str(c.range);
    EXPECT_EQ(LimitCharacterOffset(3, 5, 9), 5u);
    EXPECT_EQ(LimitCharacterOffset(12, 5, 9), 9u);
    EXPECT_EQ(NSMakeRangeWithOffsets(9, 4), makeRange(4, 5));
}

TEST(GeometryFunctions, LimitsBeepOnlyWhenTheyChangeTheValue)
{
    VXHeadlessInterfaceServices services;
    // The shared pointer refers to a local object, so it has to be cleared at the end of the test,
    // before that object is destroyed.
    VXInterfaceServices::setShared(&services);
    EXPECT_EQ(VXLimitInteger(5, 0, 10, true), 5);
    EXPECT_EQ(VXLimitInteger(-5, 0, 10, true), 0);
    EXPECT_EQ(VXLimitInteger(50, 0, 10, false), 10);
    EXPECT_DOUBLE_EQ(VXLimitFloat(10.5, 0, 10, true), 10);
    EXPECT_TRUE(std::isnan(VXLimitFloat(std::nan(""), 0, 10, true)));
    // The two beeps come from -5 and 10.5. The 5 was within its limits, the 50 was changed with
    // beeping turned off, and NaN passes through unchanged and silent.
    EXPECT_EQ(services.beeps(), 2);
    VXInterfaceServices::setShared(nullptr);
}

TEST(SmallRecords, ObjectsOrNilsAndPackedFlowSpecs)
{
    // a and a2 come from separate calls with the same text, so the helper has to compare contents
    // and cannot rely on pointers.
    pf::Ref<pf::Object> a = pf::str("a"), a2 = pf::str("a"), b = pf::str("b");
    EXPECT_TRUE(VXObjectsOrNilsEqual(nullptr, nullptr));
    EXPECT_FALSE(VXObjectsOrNilsEqual(a.get(), nullptr));
    EXPECT_TRUE(VXObjectsOrNilsEqual(a.get(), a2.get()));
    EXPECT_FALSE(VXObjectsOrNilsEqual(a.get(), b.get()));

    // Both parts share one 64-bit number, the first in the upper 32 bits and the second in the
    // lower 32, so 3 shifted up plus 17 unpacks to (3, 17).
    VXAutotitleFlowSpecs spec = autotitleFlowSpecValue(pf::Number::withUnsignedLongLong((3ull << 32) + 17).get());
    EXPECT_TRUE(VXAutotitleFlowSpecsEqual(spec, VXAutotitleFlowSpecsMake(3, 17)));
    EXPECT_TRUE(VXFloatRangeContainsLocation(VXFloatRangeMake(1, 2), 1));
    EXPECT_FALSE(VXFloatRangeContainsLocation(VXFloatRangeMake(1, 2), 3));

    EXPECT_EQ(vx_CGSizeValue(vx_valueWithCGSize({3, 4}).get()), pf::makeSize(3, 4));
    EXPECT_EQ(vx_CGPointValue(vx_valueWithCGPoint({3, 4}).get()), pf::makePoint(3, 4));
    EXPECT_EQ(vx_CGRectValue(nullptr), pf::Rect{});
}
