/*
 * Checks the free segments of a line that wraps around objects, and the skip zones that push a
 * line down instead. Zones are built either from a list of ranges or from a skip height. The tests
 * then read them back through segment lookup, the blocked space at the line's end, and equality.
 */
#include "layout/wrap/VXLineWrappingZones.h"

#include "layout/tests/WrapZonesTestSupport.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/Exception.h"

#include <gtest/gtest.h>

namespace {

// The skip height is 0 here, so the result is never a skip zone. The vector is destroyed on
// return, while callers go on reading segments from the result.
pf::Ref<VXLineWrappingZones> segmentsZones(std::vector<VXFloatRange> segments)
{
    return VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(
        segments.data(), segments.size(), 0, false);
}

TEST(VXLineWrappingZones, tinySkipHeightsStillMoveTheLine)
{
    // A height of 0.05 is raised to 0.1, while exactly 0 below means no skip zone at all.
    auto tiny = VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(nullptr, 0, 0.05, false);
    EXPECT_DOUBLE_EQ(tiny->skipZoneHeight(), 0.1);
    EXPECT_TRUE(tiny->isSkipZone());
    auto none = VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(nullptr, 0, 0, true);
    EXPECT_FALSE(none->isSkipZone());
    EXPECT_TRUE(none->blockWouldHaveBeenTable());
}

TEST(VXLineWrappingZones, segmentPastTheCountRaisesItsOwnError)
{
    auto zones = segmentsZones({{0, 100}});
    try {
        zones->segmentAtIndexRtlFrameWidth(1, false, 300);
        FAIL() << "index 1 of one segment must raise";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("VXLineWrappingZonesError"));
        EXPECT_EQ(e.reason(), QStringLiteral("segmentAtIndex: index (1) out of bounds (1)"));
    }
}

TEST(VXLineWrappingZones, terminatingZoneIsTheBlockedSpaceAtTheLineEnd)
{
    struct Case {
        std::vector<VXFloatRange> segments;
        bool rtl;
        VXFloatRange expected;
    };
    // Ranges are location and length in a frame 300 wide. For {85, 215} right to left, the blocked
    // 85 points are reported at 300 - 85 = 215, measured from the right edge. The gap between two
    // segments is not counted, and no segments give {0, 0}.
    const std::vector<Case> cases = {
        {{{0, 200}}, false, {200, 100}},            // object at the right, left-to-right line
        {{{0, 200}}, true, {0, 0}},                 // a right-to-left line ends at the free left edge
        {{{85, 215}}, false, {0, 0}},
        {{{85, 215}}, true, {215, 85}},             // blocked at the left, where the line ends
        {{{0, 100}, {150, 100}}, false, {250, 50}},
        {{}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        const VXFloatRange got = segmentsZones(c.segments)->terminatingZoneWithFrameWidthRtl(300, c.rtl);
        EXPECT_TRUE(wraptest::sameSegments({got}, {c.expected}));
    }
}

TEST(VXLineWrappingZones, equalityComparesSkipHeightAndSegments)
{
    auto a = segmentsZones({{0, 100}, {150, 150}});
    EXPECT_TRUE(a->isEqual(segmentsZones({{0, 100}, {150, 150}}).get()));
    EXPECT_FALSE(a->isEqual(segmentsZones({{0, 100}, {150, 149}}).get()));
    EXPECT_FALSE(a->isEqual(segmentsZones({{0, 100}}).get()));
    // Neither side has segments, so only the height of 4 against 0 can tell them apart.
    auto skip = VXLineWrappingZones::initWithSegmentsSegmentCountSkipZoneHeightBlockWouldHaveBeenTable(nullptr, 0, 4, false);
    EXPECT_FALSE(skip->isEqual(segmentsZones({}).get()));
    EXPECT_FALSE(a->isEqual(pf::Array::create().get()));
}

} // namespace
