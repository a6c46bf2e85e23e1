// Floating elements of a page cut into its columns, and the lines of those
// columns beside them.

#include "layout/wrap/VXPageWrapZones.h"

#include "layout/tests/WrapZonesTestSupport.h"

#include "structures/objects/VXFloatingElement.h"

#include <gtest/gtest.h>

using wraptest::sameSegments;
using wraptest::segmentsOf;
using wraptest::zone;

namespace {

// An A4 page; floating elements keep their frames bottom-up on it.
constexpr double kPageHeight = 842;

VXWrapZone zoneOfFloatingElement(const VXFloatingElement* element)
{
    const pf::Rect frame = element->frame();
    const pf::Rect topDown = pf::makeRect(frame.origin.x, kPageHeight - pf::maxY(frame), frame.size.width, frame.size.height);
    return {topDown, element->wrapAroundExtraSpace(), element->wrapAroundType()};
}

pf::Ref<VXFloatingElement> floating(pf::Ref<VXGraphicObject> object, double x, double bottomUpY)
{
    return VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        object, VXFloatingElement::generateUniqueElementID(), 0, pf::makePoint(x, bottomUpY));
}

TEST(VXPageWrapZones, zonesReachingAColumnMoveIntoItsCoordinates)
{
    const std::vector<VXWrapZone> page = {
        zone(50, 100, 100, 50, VXWrapTypeLeftAndRight, 10),   // inside
        zone(0, 200, 50, 50, VXWrapTypeRight, 10),            // its margin just touches the column's left edge
        zone(0, 300, 40, 50, VXWrapTypeRight, 10),            // stops short of it
        zone(100, 800, 50, 50, VXWrapTypeNone),               // wraps no text
    };
    auto zones = VXPageWrapZones::initWithZonesZoneCount(page.data(), page.size());
    pf::Ref<VXColumnWrappingZones> column = zones->columnWrapZoneForFlippedColumnRect(pf::makeRect(60, 72, 200, 600));
    ASSERT_TRUE(column);
    EXPECT_DOUBLE_EQ(column->frameWidth(), 200);
    ASSERT_EQ(column->zoneCount(), 2u);
    EXPECT_EQ(column->zones()[0].rect, pf::makeRect(-10, 28, 100, 50));
    EXPECT_DOUBLE_EQ(column->zones()[0].extraSpace, 10);
    EXPECT_EQ(column->zones()[0].wrapType, VXWrapTypeLeftAndRight);
    EXPECT_EQ(column->zones()[1].rect, pf::makeRect(-60, 128, 50, 50));

    // The scratch list is reused: a second column starts empty.
    pf::Ref<VXColumnWrappingZones> far = zones->columnWrapZoneForFlippedColumnRect(pf::makeRect(400, 72, 100, 600));
    EXPECT_FALSE(far);
}

TEST(VXPageWrapZones, pagesWithoutWrappingObjectsGiveNoZones)
{
    const std::vector<VXWrapZone> page = {zone(50, 100, 100, 50, VXWrapTypeNone), zone(0, 0, 600, 800, VXWrapTypeNone)};
    auto zones = VXPageWrapZones::initWithZonesZoneCount(page.data(), page.size());
    EXPECT_FALSE(zones->columnWrapZoneForFlippedColumnRect(pf::makeRect(0, 0, 595, 842)));
    EXPECT_FALSE(VXPageWrapZones::initWithZonesZoneCount(nullptr, 0)->columnWrapZoneForFlippedColumnRect(
        pf::makeRect(0, 0, 595, 842)));
}

// Two floating images on an A4 page with a 72-point margin: one at the left
// margin (text to its right), a text box at the right margin (text to its
// left), overlapping in height. A column 451 points wide from (72, 72).
TEST(VXPageWrapZones, linesBesideFloatingObjectsOnBothSides)
{
    auto leftImage = floating(wraptest::image(100, 80, VXWrapTypeRight, 6), 72, kPageHeight - 172 - 80);
    auto rightBox = floating(wraptest::textBox(119, 59, VXWrapTypeLeft, 0), 523 - 120, kPageHeight - 212 - 60);
    const std::vector<VXWrapZone> page = {zoneOfFloatingElement(leftImage.get()), zoneOfFloatingElement(rightBox.get())};
    auto zones = VXPageWrapZones::initWithZonesZoneCount(page.data(), page.size());
    pf::Ref<VXColumnWrappingZones> column = zones->columnWrapZoneForFlippedColumnRect(pf::makeRect(72, 72, 451, 698));
    ASSERT_TRUE(column);
    // In the column, the image spans x [0, 100) and y [100, 180) with 6
    // points around it; the box spans x [331, 451) and y [140, 200).
    struct Line {
        double y;
        std::vector<VXFloatRange> ltr, rtl;
        bool none = false;
    };
    const std::vector<Line> lines = {
        {80, {}, {}, true},                                  // above both (the image's margin starts at 94)
        {90, {{106, 345}}, {{0, 345}}},                       // beside the image's margin only
        {130, {{106, 225}}, {{120, 225}}},                    // between the two
        {182, {{106, 225}}, {{120, 225}}},                    // the image's margin ends at 186
        {186, {{0, 331}}, {{120, 331}}},                      // beside the box only
        {200, {}, {}, true},                                  // below both
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.y);
        pf::Ref<VXLineWrappingZones> wrap = column->lineWrappingZonesAtLocationHeight(line.y, 12);
        if (line.none) {
            EXPECT_FALSE(wrap);
            continue;
        }
        ASSERT_TRUE(wrap);
        EXPECT_TRUE(sameSegments(segmentsOf(wrap.get(), false, 451), line.ltr));
        EXPECT_TRUE(sameSegments(segmentsOf(wrap.get(), true, 451), line.rtl));
    }
}

TEST(VXPageWrapZones, objectsOffThePageLeaveTheColumnsAlone)
{
    auto offPage = floating(wraptest::image(100, 80, VXWrapTypeSkipCenter, 6), 700, -300);
    const VXWrapZone page = zoneOfFloatingElement(offPage.get());
    auto zones = VXPageWrapZones::initWithZonesZoneCount(&page, 1);
    EXPECT_FALSE(zones->columnWrapZoneForFlippedColumnRect(pf::makeRect(72, 72, 451, 698)));
}

TEST(VXPageWrapZones, damagedZonesAreDropped)
{
    const std::vector<VXWrapZone> page = {zone(std::numeric_limits<double>::infinity(), 0, 10, 10, VXWrapTypeSkipCenter),
                                          zone(10, 10, 10, 10, VXWrapTypeSkipCenter)};
    auto zones = VXPageWrapZones::initWithZonesZoneCount(page.data(), page.size());
    EXPECT_EQ(zones->zoneCount(), 1u);
    pf::Ref<VXColumnWrappingZones> column = zones->columnWrapZoneForFlippedColumnRect(pf::makeRect(0, 0, 100, 100));
    ASSERT_TRUE(column);
    EXPECT_EQ(column->zoneCount(), 1u);
}

} // namespace
