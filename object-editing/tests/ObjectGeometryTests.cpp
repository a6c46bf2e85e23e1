// The arithmetic of handles and guides: where each handle sits and which is
// hit, how a handle drag resizes a frame, and how guides catch a moved or
// resized frame.

#include "object-editing/graphics/VXGraphicObjectRectPart.h"
#include "object-editing/guides/VXTrackingGuideLocation.h"
#include "object-editing/tests/ObjectEditingTestSupport.h"

#include <gtest/gtest.h>

using namespace objectstest;

namespace {

void expectRect(pf::Rect r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.origin.x, x, 1e-9);
    EXPECT_NEAR(r.origin.y, y, 1e-9);
    EXPECT_NEAR(r.size.width, w, 1e-9);
    EXPECT_NEAR(r.size.height, h, 1e-9);
}

TEST(GraphicObjectRectPart, HandlePointsRunClockwiseFromTheTopLeft)
{
    const pf::Rect r = pf::makeRect(10, 20, 100, 50);
    const double expected[10][2] = {{0, 0},   {60, 45}, {10, 70}, {60, 70}, {110, 70},
                                    {110, 45}, {110, 20}, {60, 20}, {10, 20}, {10, 45}};
    for (int part = 0; part <= 9; ++part) {
        const pf::Point p = VXRectPartPoint(part, r);
        EXPECT_EQ(p.x, expected[part][0]) << part;
        EXPECT_EQ(p.y, expected[part][1]) << part;
    }
    VXRectHandlePoint* points = VXRectHandlePoints(r);
    EXPECT_EQ(points[0].part, 2);
    EXPECT_EQ(points[7].part, 9);
    EXPECT_EQ(points[7].y, 45);
    delete[] points;
    EXPECT_EQ(VXRectPartPoint(10, r).x, 0);
}

TEST(GraphicObjectRectPart, HitTestTakesTheClosestHandleAndTheLowerPartOnATie)
{
    const pf::Rect r = pf::makeRect(0, 0, 20, 10);
    pf::Point delta{};
    EXPECT_EQ(VXHitTestRectHandles(&delta, {5, 10}, 20, r), 2); // as far from 2 as from 3
    EXPECT_EQ(delta.x, -5);
    EXPECT_EQ(VXHitTestRectHandles(&delta, {7, 10}, 20, r), 3);
    EXPECT_EQ(delta.x, 3);
    EXPECT_EQ(delta.y, 0);
    // Strictly within the tolerance.
    EXPECT_EQ(VXHitTestRectHandles(nullptr, {0, 30}, 20, pf::makeRect(0, 0, 100, 10)), 0);
    EXPECT_EQ(VXHitTestRectHandles(nullptr, {0, 29.9}, 20, pf::makeRect(0, 0, 100, 10)), 2);
}

TEST(GraphicObjectRectPart, ResizeByEachHandle)
{
    const pf::Rect r = pf::makeRect(0, 0, 100, 50);
    struct Case {
        int part;
        bool constrain;
        pf::Point to;
        double x, y, w, h;
    } cases[] = {
        // Past the opposite corner with proportions kept: held at 4 x 2 at
        // the top-left corner.
        {6, true, {-50, 80}, 0, 48, 4, 2},
        {6, false, {-50, 80}, 0, 48, 2, 2},
        {6, false, {150, -10}, 0, -10, 150, 60},
        {4, true, {150, 100}, 0, 0, 150, 75},  // the smaller ratio, 1.5 of 1.5 and 2
        {2, false, {20, 60}, 20, 0, 80, 60},
        {8, true, {50, 10}, 50, 25, 50, 25},
        // The top edge scales the width by the height's factor, centred.
        {3, true, {0, 75}, -25, 0, 150, 75},
        {3, false, {0, 75}, 0, 0, 100, 75},
        {7, true, {0, 25}, 25, 25, 50, 25},
        {5, true, {50, 0}, 0, 12.5, 50, 25},
        {9, false, {-20, 0}, -20, 0, 120, 50},
        {1, true, {500, 500}, 0, 0, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        expectRect(VXResizeRectByRectPart(c.part, c.constrain, nullptr, c.to, 2, {}, 5, r), c.x, c.y, c.w, c.h);
    }
}

TEST(GraphicObjectRectPart, ResizeSnapsToTheSizeWithinTheTolerance)
{
    const pf::Rect r = pf::makeRect(0, 0, 100, 50);
    bool snapped = false;
    // The bottom edge towards a height of 60 that fits a text box's text:
    // 57 snaps, keeping the top.
    expectRect(VXResizeRectByRectPart(7, false, &snapped, {0, -7}, 2, {0, 60}, 5, r), 0, -10, 100, 60);
    EXPECT_TRUE(snapped);
    expectRect(VXResizeRectByRectPart(7, false, &snapped, {0, -4}, 2, {0, 60}, 5, r), 0, -4, 100, 54);
    EXPECT_FALSE(snapped);
    // The top edge keeps the bottom.
    expectRect(VXResizeRectByRectPart(3, false, &snapped, {0, 63}, 2, {0, 60}, 5, r), 0, 0, 100, 60);
    EXPECT_TRUE(snapped);
}

TEST(GraphicObjectRectPart, AZeroSizeFrameStaysFiniteAndTakesTheMinimum)
{
    const pf::Rect r = pf::makeRect(10, 10, 0, 0);
    const pf::Rect out = VXResizeRectByRectPart(6, true, nullptr, {-100, 100}, 2, {}, 5, r);
    EXPECT_TRUE(std::isfinite(out.size.width) && std::isfinite(out.size.height));
    const pf::Rect grown = VXResizeRectByRectPart(6, false, nullptr, {40, -20}, 2, {}, 5, r);
    EXPECT_TRUE(std::isfinite(grown.size.width));
    // A far drag gives a huge frame; the editors clamp it to their limits.
    const pf::Rect huge = VXResizeRectByRectPart(6, false, nullptr, {1e7, -1e7}, 2, {}, 5, pf::makeRect(0, 0, 10, 10));
    EXPECT_TRUE(std::isfinite(huge.size.width));
}

// ---- guides ----

pf::Ref<VXTrackingGuideLocation> guide(double position, double from, double length, bool vertical)
{
    return VXTrackingGuideLocation::trackingGuideLocationWithPositionLimitVertical(
        position, VXFloatRangeMake(from, length), vertical);
}

TEST(TrackingGuideLocation, MovingFramesAreCaughtByTheirMinMiddleOrMaxEdge)
{
    auto v = guide(100, 0, 200, true);
    double delta = 0;
    EXPECT_TRUE(v->shouldSnapToRectDelta(pf::makeRect(97, 50, 40, 20), &delta));
    EXPECT_EQ(delta, 3);
    EXPECT_TRUE(v->shouldSnapToRectDelta(pf::makeRect(60, 50, 38, 20), &delta)); // max edge 98
    EXPECT_EQ(delta, 2);
    EXPECT_TRUE(v->shouldSnapToRectDelta(pf::makeRect(81, 50, 40, 20), &delta)); // middle 101
    EXPECT_EQ(delta, -1);
    EXPECT_FALSE(v->shouldSnapToRectDelta(pf::makeRect(105, 50, 40, 20), &delta)); // 5 is not below 5
    // A frame narrower than 10 with both edges near: the min edge.
    EXPECT_TRUE(v->shouldSnapToRectDelta(pf::makeRect(97, 50, 6, 20), &delta));
    EXPECT_EQ(delta, 3);
    // Touching the end of the stretch is not overlapping it.
    EXPECT_FALSE(v->shouldSnapToRectDelta(pf::makeRect(99, 200, 10, 20), &delta));
    EXPECT_FALSE(v->shouldSnapToRectDelta(pf::makeRect(99, -20, 10, 20), &delta));
    EXPECT_TRUE(v->shouldSnapToRectDelta(pf::makeRect(99, -20, 10, 20.5), &delta));
    auto h = guide(50, 0, 300, false);
    EXPECT_TRUE(h->shouldSnapToRectDelta(pf::makeRect(10, 46, 10, 60), &delta));
    EXPECT_EQ(delta, 4);
}

TEST(TrackingGuideLocation, ResizeEdgesOnlyMeetGuidesAcrossThem)
{
    const pf::Rect r = pf::makeRect(0, 0, 100, 50);
    auto h = guide(52, 0, 300, false);
    auto v = guide(103, 0, 300, true);
    double delta = -1;
    for (int part : {5, 9})
        EXPECT_FALSE(h->shouldSnapRectPartOfRectToleranceDelta(part, r, 5, &delta)) << part;
    for (int part : {3, 7})
        EXPECT_FALSE(v->shouldSnapRectPartOfRectToleranceDelta(part, r, 5, &delta)) << part;
    EXPECT_TRUE(h->shouldSnapRectPartOfRectToleranceDelta(3, r, 5, &delta));
    EXPECT_EQ(delta, 2);
    EXPECT_TRUE(v->shouldSnapRectPartOfRectToleranceDelta(6, r, 5, &delta));
    EXPECT_EQ(delta, 3);
    EXPECT_FALSE(v->shouldSnapRectPartOfRectToleranceDelta(6, r, 3, nullptr));
    EXPECT_EQ(VXRectPartEdgeForGuide(1, true), 0);
    EXPECT_EQ(VXRectPartEdgeForGuide(8, false), VXRectEdgeMinY);
    EXPECT_EQ(VXRectPartEdgeForGuide(8, true), VXRectEdgeMinX);
}

TEST(TrackingGuideLocation, SnappingMovesTheEdgeAndKeepsProportionsWhenConstrained)
{
    const pf::Rect r = pf::makeRect(0, 0, 100, 50);
    struct Case {
        int part;
        bool vertical;
        bool constrain;
        double position;
        double x, y, w, h;
    } cases[] = {
        {4, true, false, 120, 0, 0, 120, 50},
        {4, true, true, 120, 0, 0, 120, 60},   // keeps minY
        {6, true, true, 120, 0, -10, 120, 60}, // keeps maxY
        {5, true, true, 120, 0, -5, 120, 60},  // keeps the middle
        {9, true, false, -10, -10, 0, 110, 50},
        {3, false, true, 60, -10, 0, 120, 60}, // keeps the middle across
        {7, false, false, 10, 0, 10, 100, 40},
        {2, false, true, 60, -20, 0, 120, 60}, // keeps maxX
        {3, true, false, 60, 0, 0, 100, 50},   // no edge: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << (c.vertical ? " vertical" : " horizontal"));
        expectRect(VXRectSnapEdgeToPosition(c.part, c.vertical, c.constrain, c.position, r), c.x, c.y, c.w, c.h);
    }
}

TEST(TrackingGuideLocation, AddingReplacesAGuideWhoseStretchLiesInsideTheNewOne)
{
    auto list = pf::MutableArray::create();
    VXAddTrackingGuide(guide(10, 20, 30, true), list.get());
    VXAddTrackingGuide(guide(10, 0, 100, false), list.get()); // other orientation
    VXAddTrackingGuide(guide(10, 0, 100, true), list.get());  // covers the first
    VXAddTrackingGuide(guide(10, 50, 100, true), list.get()); // overlaps only: appended
    ASSERT_EQ(list->count(), 3u);
    auto* first = dynamic_cast<VXTrackingGuideLocation*>(list->objectAtIndex(0));
    EXPECT_EQ(first->limit().length, 100);
    EXPECT_TRUE(first->vertical());
    EXPECT_TRUE(first->isEqual(guide(10, 0, 100, true).get()));
    EXPECT_FALSE(first->isEqual(guide(10, 0, 100, false).get()));
}

} // namespace
