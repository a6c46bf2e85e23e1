// The free segments of a line band beside the objects of a column, worked
// out by hand for a column 300 points wide and a line band [100, 112).

#include "layout/wrap/VXColumnWrappingZones.h"

#include "layout/tests/WrapZonesTestSupport.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <gtest/gtest.h>

using wraptest::sameSegments;
using wraptest::segmentsOf;
using wraptest::zone;

namespace {

constexpr double kColumnWidth = 300;
constexpr double kLineTop = 100, kLineHeight = 12;

struct LineCase {
    const char* name;
    std::vector<VXWrapZone> zones;
    // Here the answer is a null line, which differs from a line object that carries a skip or
    // segments.
    bool expectNone;                        // nothing in the way
    // Measured from the top of the line, so an object that ends at 130 gives 30 for a line at 100.
    double skipHeight;                      // > 0: the line must move down
    // Each one is a start and a length: {85, 215} runs from 85 to the column's edge at 300.
    std::vector<VXFloatRange> segments;     // left to right
    double width = kColumnWidth;
};

const std::vector<LineCase>& lineCases()
{
    // A zone is given as x, y, width, height, wrap type and, where present, extra space. In the
    // covered width case the bottoms are 130 + 2 and 105, and the nearer one gives a skip of 5. In
    // the deeper band case the first object alone would give 115 − 100 = 15, but the second, from
    // 113 to 133, makes it 33. A gap must be wider than one point: 100 to 101 is refused, 100 to
    // 101.5 is kept.
    static const std::vector<LineCase> cases = {
        {"no object in the band: above it", {zone(0, 80, 300, 20, 3)}, true, 0, {}},
        {"no object in the band: below it", {zone(0, 112, 300, 20, 3)}, true, 0, {}},
        {"wrap type none", {zone(100, 90, 50, 40, 0)}, true, 0, {}},
        {"left and right: text on both sides", {zone(100, 90, 50, 40, 3)}, false, 0, {{0, 100}, {150, 150}}},
        {"left: text only to its left", {zone(200, 90, 50, 40, 1)}, false, 0, {{0, 200}}},
        {"right: text only to its right, extra space kept", {zone(0, 90, 80, 40, 2, 5)}, false, 0, {{85, 215}}},
        {"bigger side: more room on the right", {zone(50, 90, 50, 40, 4)}, false, 0, {{100, 200}}},
        {"bigger side: more room on the left", {zone(200, 90, 50, 40, 4)}, false, 0, {{0, 200}}},
        {"bigger side: a tie puts the text on the right", {zone(125, 90, 50, 40, 4)}, false, 0, {{175, 125}}},
        {"two objects at the two edges", {zone(0, 90, 60, 40, 2), zone(240, 90, 60, 40, 1)}, false, 0, {{60, 180}}},
        {"two overlapping objects in the middle merge",
         {zone(100, 90, 50, 40, 3), zone(130, 95, 50, 40, 3)}, false, 0, {{0, 100}, {180, 120}}},
        {"two objects side by side leave three segments",
         {zone(50, 105, 50, 10, 3), zone(200, 90, 50, 40, 3)}, false, 0, {{0, 50}, {100, 100}, {250, 50}}},
        {"a gap of exactly one point is no segment: below the nearest",
         {zone(0, 90, 100, 40, 2), zone(101, 90, 199, 50, 1)}, false, 30, {}},
        {"a gap just over one point is a segment",
         {zone(0, 90, 100, 40, 2), zone(101.5, 90, 198.5, 50, 1)}, false, 0, {{100, 1.5}}},
        {"covered width: skip to the nearest bottom with its extra space",
         {zone(0, 90, 300, 40, 3, 2), zone(0, 95, 300, 10, 3)}, false, 5, {}},
        {"a skip object wins over free segments, with its extra space",
         {zone(0, 90, 50, 40, 2), zone(100, 50, 50, 80, 5, 2)}, false, 32, {}},
        {"skip and align left", {zone(0, 104, 10, 10, 6)}, false, 14, {}},
        {"skip and align right", {zone(290, 104, 10, 10, 7)}, false, 14, {}},
        {"a deeper skip band catches an object below the line band",
         {zone(0, 95, 10, 20, 5), zone(0, 113, 10, 20, 7)}, false, 33, {}},
        {"an object straddling the left edge blocks only the column's part", {zone(-20, 90, 50, 40, 3)}, false, 0,
         {{30, 270}}},
        {"an object wholly right of the column blocks nothing", {zone(320, 90, 50, 40, 3)}, true, 0, {}},
        {"an object wholly left of the column blocks nothing", {zone(-80, 90, 50, 40, 4)}, true, 0, {}},
        {"a zero-size object blocks nothing", {zone(150, 105, 0, 0, 3)}, true, 0, {}},
        {"a zero-size skip object still moves the line", {zone(150, 105, 0, 0, 5)}, false, 5, {}},
        {"a negative size is read as its standard rectangle", {zone(150, 130, -50, -40, 3)}, false, 0,
         {{0, 100}, {150, 150}}},
        {"a column narrower than the gap skips below the object", {zone(0.2, 90, 0.2, 40, 3)}, false, 30, {}, 0.8},
    };
    return cases;
}

TEST(VXColumnWrappingZones, lineSegmentsBesideObjects)
{
    for (const LineCase& c : lineCases()) {
        // Adds the case name to any failure below, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        auto zones = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(c.zones.data(), c.zones.size(), c.width);
        pf::Ref<VXLineWrappingZones> line = zones->lineWrappingZonesAtLocationHeight(kLineTop, kLineHeight);
        // Has to come before the other checks, which read from the line object that these cases
        // don't get.
        if (c.expectNone) {
            EXPECT_FALSE(line);
            continue;
        }
        ASSERT_TRUE(line);
        // A line either skips or has segments. For a case with segments the height must be exactly
        // 0, and a skip case lists no segments.
        EXPECT_EQ(line->isSkipZone(), c.skipHeight > 0);
        EXPECT_DOUBLE_EQ(line->skipZoneHeight(), c.skipHeight);
        EXPECT_TRUE(sameSegments(segmentsOf(line.get(), false, c.width), c.segments));
    }
}

// Segments are found once in column coordinates. The direction only changes how they are read out,
// so one line object serves both.
TEST(VXColumnWrappingZones, rightToLeftLinesTakeTheSegmentsFromTheRightEdge)
{
    // The objects cover 0 to 60 and 150 to 200, which leaves 60 to 150 and 200 to 300. Mirrored in
    // a width of 300, the segment that ends at 300 starts at 0, and the one that ends at 150
    // starts at 150.
    const std::vector<VXWrapZone> twoSides = {zone(0, 90, 60, 40, 2), zone(150, 90, 50, 40, 3)};
    auto zones = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(twoSides.data(), twoSides.size(), kColumnWidth);
    pf::Ref<VXLineWrappingZones> line = zones->lineWrappingZonesAtLocationHeight(kLineTop, kLineHeight);
    ASSERT_TRUE(line);
    EXPECT_TRUE(sameSegments(segmentsOf(line.get(), false, kColumnWidth), {{60, 90}, {200, 100}}));
    // Mirrored into the line's own coordinates, the rightmost segment first.
    EXPECT_TRUE(sameSegments(segmentsOf(line.get(), true, kColumnWidth), {{0, 100}, {150, 90}}));
}

// A null array is accepted with a count of 0, and then even a band 1000 points high meets nothing.
TEST(VXColumnWrappingZones, noZonesAtAllAnswersNone)
{
    auto zones = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(nullptr, 0, kColumnWidth);
    EXPECT_TRUE(zones->isEmpty());
    EXPECT_FALSE(zones->lineWrappingZonesAtLocationHeight(0, 1000));
}

TEST(VXColumnWrappingZones, blockSkipGrowsUntilNoObjectReachesPastIt)
{
    // The first object moves the block to 120, where the second one reaches
    // it and takes it on to 145; the type-0 object never counts.
    const std::vector<VXWrapZone> stacked = {zone(0, 100, 50, 20, 3), zone(100, 115, 50, 30, 1),
                                             zone(0, 0, 300, 500, 0)};
    auto zones = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(stacked.data(), stacked.size(), kColumnWidth);
    // The block covers 90 to 110 and meets the first object. Moved to 120 it covers 120 to 140 and
    // meets the second, which ends at 145, so the skip is 145 − 90 = 55.
    pf::Ref<VXLineWrappingZones> skip = zones->skipZoneAtLocationStartingHeightBlockWouldHaveBeenTable(90, 20, true);
    EXPECT_DOUBLE_EQ(skip->skipZoneHeight(), 55);
    EXPECT_TRUE(skip->blockWouldHaveBeenTable());

    // Unlike the line query, this one answers with an object even when the way is free. The table
    // flag is passed through in both cases.
    pf::Ref<VXLineWrappingZones> clear = zones->skipZoneAtLocationStartingHeightBlockWouldHaveBeenTable(200, 20, true);
    EXPECT_FALSE(clear->isSkipZone());
    EXPECT_TRUE(clear->blockWouldHaveBeenTable());
}

TEST(VXColumnWrappingZones, auxZonesJoinTheMainZonesAndAreReplacedInPlace)
{
    const VXWrapZone main = zone(0, 90, 60, 40, 2);
    auto zones = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(&main, 1, kColumnWidth);
    const std::vector<VXWrapZone> aux = {zone(240, 90, 60, 40, 1), zone(0, 500, 10, 10, 5), zone(0, 600, 10, 10, 5)};
    // An empty range at 0 replaces nothing and so inserts. Only the first of the three reaches the
    // line band. The skip objects at 500 and 600 lie below it and must not move the line.
    zones->replaceAuxWrappingZonesInRangeWithZonesCount(pf::makeRange(0, 0), aux.data(), aux.size());
    EXPECT_TRUE(sameSegments(segmentsOf(zones->lineWrappingZonesAtLocationHeight(kLineTop, kLineHeight).get(), false,
                                        kColumnWidth),
                             {{60, 180}}));

    // The middle zone becomes two; the last stays last.
    const std::vector<VXWrapZone> twoNew = {zone(1, 1, 1, 1, 3), zone(2, 2, 2, 2, 3)};
    // One zone goes out and two come in, so 3 − 1 + 2 = 4, and the zone behind the range moves up
    // one place.
    zones->replaceAuxWrappingZonesInRangeWithZonesCount(pf::makeRange(1, 1), twoNew.data(), twoNew.size());
    ASSERT_EQ(zones->auxZoneCountLogical(), 4u);
    EXPECT_EQ(zones->auxZones()[0].rect, aux[0].rect);
    EXPECT_EQ(zones->auxZones()[1].rect, twoNew[0].rect);
    EXPECT_EQ(zones->auxZones()[2].rect, twoNew[1].rect);
    EXPECT_EQ(zones->auxZones()[3].rect, aux[2].rect);

    try {
        // The range starts inside the four zones but would end at 5, so the start alone isn't
        // enough to check.
        zones->replaceAuxWrappingZonesInRangeWithZonesCount(pf::makeRange(3, 2), nullptr, 0);
        FAIL() << "a range past the aux zones must raise";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("VXColumnWrappingZones range out of bounds"));
    }
    // The refused call must leave the list as it was.
    EXPECT_EQ(zones->auxZoneCountLogical(), 4u);
}

// A zone with an infinite or NaN number is dropped when the zones are taken in, and the others
// keep working.
TEST(VXColumnWrappingZones, damagedNumbersAreLeftOutAndLogged)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<VXWrapZone> damaged = {zone(0, 90, inf, 40, 5), zone(std::nan(""), 90, 50, 40, 3),
                                             zone(100, 90, 50, 40, 3)};
    auto zones = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(damaged.data(), damaged.size(), kColumnWidth);
    EXPECT_EQ(zones->zoneCount(), 1u);
    // The first damaged zone is of a skip type, so had it been kept the line would have to move
    // down instead of getting two segments.
    EXPECT_TRUE(sameSegments(segmentsOf(zones->lineWrappingZonesAtLocationHeight(kLineTop, kLineHeight).get(), false,
                                        kColumnWidth),
                             {{0, 100}, {150, 150}}));

    // A column of no usable width: no segment, never a negative one.
    auto negative = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(damaged.data() + 2, 1, -40);
    // Only the sound third zone is passed here. The width of -40 is raised to 0, which puts the
    // object at 100 wholly to the right of the column, so the line query finds nothing in the way.
    EXPECT_EQ(negative->frameWidth(), 0);
    EXPECT_FALSE(negative->lineWrappingZonesAtLocationHeight(kLineTop, kLineHeight));
}

} // namespace
