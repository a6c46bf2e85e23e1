// The trackers of tables on a page: the handles of a table selected as an
// object and the resize they hand to the editor, and the grid line and
// leading edge trackers with their previews.

#include "object-editing/tables/VXTableGridTracker.h"
#include "object-editing/tables/VXTableObjectTracker.h"
#include "object-editing/tests/ObjectEditingTestSupport.h"

#include "strikes/features/VXViewFeatureZone.h"

#include <gtest/gtest.h>

using namespace objectstest;

namespace {

class RecordingTableObjectEditor : public VXTableObjectEditor {
public:
    void setTableSizeInViewForSectionInfo(pf::Size size, const VXTableSectionInfo*) override { sizes.push_back(size); }
    std::vector<pf::Size> sizes;
};

pf::Ref<VXTableSectionInfo> section(VXEditorView* view, bool rtl, bool last, pf::Rect rect = {{100, 200}, {300, 150}})
{
    return VXTableSectionInfo::
        initWithViewRectIsRTLRangeInContainerIsLastSectionMinTableWidthMaxTableWidthMinTableSectionHeight(
            view, rect, rtl, pf::makeRange(4, 2), last, 4, 400, 4);
}

VXTableObjectHitTestResult hit(const VXTableSectionInfo* info, pf::Point p)
{
    return VXTableObjectTracker::hitTestTableObjectHandleWithPointTableSectionInfo(p, info);
}

TEST(TableObjectTracker, HitTestFindsTheHandlesOfEverySectionAndTheLaterWins)
{
    auto view = pf::make<PreviewView>();
    auto info = section(view.get(), false, false);
    EXPECT_EQ(hit(info.get(), {402, 273}).handleType, VXTableObjectHandleSide);
    EXPECT_EQ(hit(info.get(), {402, 273}).delta.x, -2);
    EXPECT_EQ(hit(info.get(), {252, 198}).handleType, VXTableObjectHandleBottom); // drawn only on the last
    EXPECT_EQ(hit(info.get(), {399, 201}).handleType, VXTableObjectHandleCorner);
    EXPECT_EQ(hit(info.get(), {395, 273}).handleType, VXTableObjectHandleNone); // 5 is not below 5
    // A short section: the side and the corner handle 4 apart, the click
    // between them in reach of both picks the corner.
    auto flat = section(view.get(), false, true, pf::makeRect(100, 200, 300, 4));
    EXPECT_EQ(hit(flat.get(), {400, 201}).handleType, VXTableObjectHandleCorner);
    auto rtl = section(view.get(), true, true);
    EXPECT_EQ(hit(rtl.get(), {101, 275}).handleType, VXTableObjectHandleSide);
    EXPECT_EQ(hit(rtl.get(), {101, 200}).handleType, VXTableObjectHandleCorner);
}

TEST(TableObjectTracker, ZonesAreShownOnlyForTheHandlesDrawn)
{
    auto zones = pf::MutableArray::create();
    VXTableObjectTracker::addViewFeatureZonesForTableSectionInRectIsRTLIsLastSection(
        zones.get(), pf::makeRect(100, 200, 300, 150), true, true);
    ASSERT_EQ(zones->count(), 3u);
    const int expected[3] = {10, 9, 8};
    for (int i = 0; i < 3; ++i) {
        auto* zone = dynamic_cast<VXCursorRect*>(zones->objectAtIndex(i));
        EXPECT_EQ(zone->cursorType(), expected[i]);
        EXPECT_EQ(zone->rect().size.width, 10);
    }
    EXPECT_EQ(dynamic_cast<VXCursorRect*>(zones->objectAtIndex(0))->rect().origin.x, 95);
    auto middle = pf::MutableArray::create();
    VXTableObjectTracker::addViewFeatureZonesForTableSectionInRectIsRTLIsLastSection(
        middle.get(), pf::makeRect(100, 200, 300, 150), false, false);
    EXPECT_EQ(middle->count(), 1u);
}

struct ObjectDrag {
    bool rtl;
    pf::Point press;
    std::vector<pf::Point> moves;
    double width;
    double height;
};

TEST(TableObjectTracker, DragsAreClampedAndTheSizeGoesToTheEditorOnce)
{
    const ObjectDrag drags[] = {
        // The corner 50 wider and 30 taller.
        {false, {400, 200}, {{420, 190}, {450, 170}}, 350, 180},
        // Already at the maximum width cannot widen: held at minX + 400.
        {false, {400, 275}, {{700, 275}}, 400, -1},
        // Right to left: the side handle at minX, held at maxX - 400.
        {true, {100, 275}, {{-300, 275}}, 400, -1},
        // The bottom handle dragged up stops 4 below the top.
        {false, {250, 200}, {{250, 500}}, -1, 4},
        // A click without a move still hands on the clamped size.
        {false, {400, 200}, {}, 300, 150},
    };
    for (const ObjectDrag& d : drags) {
        SCOPED_TRACE(testing::Message() << d.press.x << "," << d.press.y);
        auto view = pf::make<PreviewView>();
        auto info = section(view.get(), d.rtl, true);
        RecordingTableObjectEditor editor;
        auto tracker = VXTableObjectTracker::initWithTableSectionInfoHitTestResultEditor(info, hit(info.get(), d.press),
                                                                                         &editor);
        ScriptedDrag drag(d.press);
        for (pf::Point p : d.moves)
            drag.moveTo(p);
        drag.release();
        RecordingHost host;
        VXTrackingLoop(&drag, &host).runTrackerWithMouseDown(tracker.get(), drag.mouseDown());
        ASSERT_EQ(editor.sizes.size(), 1u);
        EXPECT_DOUBLE_EQ(editor.sizes[0].width, d.width);
        EXPECT_DOUBLE_EQ(editor.sizes[0].height, d.height);
        EXPECT_TRUE(view->handlers.empty());
        EXPECT_EQ(view->removals, 1);
        EXPECT_FALSE(view->extraRefreshes.empty());
    }
}

TEST(TableObjectTracker, PreviewAndHandlesAreDrawn)
{
    auto view = pf::make<PreviewView>();
    auto info = section(view.get(), false, true, pf::makeRect(20, 20, 60, 40));
    RecordingTableObjectEditor editor;
    auto tracker = VXTableObjectTracker::initWithTableSectionInfoHitTestResultEditor(info, hit(info.get(), {80, 20}),
                                                                                     &editor);
    tracker->startTrackingWithViewPoint({80, 20});
    tracker->trackToViewPoint({90, 10});
    auto image = pf::GraphicsContext::createImage(120, 100);
    tracker->extraDrawingHandlerDrawInContextDarkMode(image.get(), false);
    // The outline of 70 x 50 from (20, 10): on its right side at x 90, not at
    // the old side at 80.
    EXPECT_GT(pixelAt(*image, 90, 35) >> 24, 0u);
    EXPECT_EQ(pixelAt(*image, 80, 35) >> 24, 0u);
    EXPECT_EQ(pixelAt(*image, 50, 35) >> 24, 0u);

    auto handles = pf::GraphicsContext::createImage(120, 100);
    VXTableObjectTracker::drawTableObjectHandlesInContextRectIsRTLIsFirstSectionIsLastSectionCtmRenderOptions(
        handles.get(), pf::makeRect(20, 20, 60, 40), false, true, true, VXAffineTransform{}, 0);
    for (pf::Point p : {pf::Point{80, 40}, pf::Point{50, 20}, pf::Point{80, 20}})
        EXPECT_EQ(pixelAt(*handles, int(p.x), int(p.y)) >> 24, 255u) << p.x << "," << p.y;
    EXPECT_EQ(pixelAt(*handles, 20, 20) >> 24, 0u);
}

// ---- grid trackers ----

// A grid of columns 100, 50 and 80 and rows 20 and 30 after a leading space
// of 10, its bottom-left corner at (50, 100) of a frame 400 wide; the view
// shows the container at twice its size, moved by (5, 7).
struct GridFixture {
    pf::Ref<PreviewView> view = pf::make<PreviewView>();
    pf::Ref<TransformAccessor> accessor =
        pf::make<TransformAccessor>(view.get(), scaleAndMove(2, 5, 7), pf::makeSize(400, 600));
    pf::Ref<VXTableGrid> grid(bool rtl = false) const
    {
        return VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL({100, 50, 80}, {20, 30}, 10, rtl);
    }
    pf::Point toView(pf::Point container) const { return accessor->transPointToView(container, nullptr); }
};

void runDrag(VXTracker* tracker, pf::Point pressInView, pf::Point toInView)
{
    ScriptedDrag drag(pressInView);
    drag.moveTo(toInView).release();
    RecordingHost host;
    VXTrackingLoop(&drag, &host).runTrackerWithMouseDown(tracker, drag.mouseDown());
}

TEST(TableGridTracker, RowAndColumnLinesFollowTheMouseInEachMode)
{
    GridFixture f;
    struct Case {
        const char* name;
        bool horizontal;
        int32_t mode;
        int64_t index;
        bool rtl;
        pf::Point press; // container
        pf::Point to;    // container
        std::vector<double> columns;
        std::vector<double> rows;
        double originX;
        double originY;
        double value;
    } cases[] = {
        // The line under row 0 (container y 130) dragged 15 down: row 0 is
        // 35 high and the top stays at 150.
        {"row", true, 0, 1, false, {120, 131}, {120, 116}, {100, 50, 80}, {35, 30}, 50, 85, 35},
        // With Option every row takes the top-to-mouse distance over the
        // line's index: the bottom line (index 2) to 40 below the top.
        {"all rows", true, 2, 2, false, {120, 100}, {120, 110}, {100, 50, 80}, {20, 20}, 50, 110, 20},
        // A column line moved 20 right in mode 1: the neighbour pays.
        {"column", false, 1, 1, false, {160, 120}, {180, 120}, {120, 30, 80}, {20, 30}, 50, 100, 120},
        {"column one", false, 0, 2, false, {210, 120}, {220, 130}, {100, 60, 80}, {20, 30}, 50, 100, 60},
        // Right to left: the line between the first two columns sits at
        // 50 + 240 - 10 - 100 = 180; 20 to the left widens column 0 and the
        // right side stays at 290.
        {"rtl column", false, 0, 1, true, {180, 120}, {160, 120}, {120, 50, 80}, {20, 30}, 30, 100, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tracker = VXTableGridTracker::
            initWithTextFrameAccessorOwnerGridGridOriginInContainerHorizontalResizeModeRowOrColumnIndexMaxTableWidth(
                f.accessor, nullptr, f.grid(c.rtl), {50, 100}, c.horizontal, c.mode, c.index, 400);
        runDrag(tracker.get(), f.toView(c.press), f.toView(c.to));
        EXPECT_EQ(tracker->grid()->columns(), c.columns);
        EXPECT_EQ(tracker->grid()->rows(), c.rows);
        EXPECT_DOUBLE_EQ(tracker->gridOriginInContainer().x, c.originX);
        EXPECT_DOUBLE_EQ(tracker->gridOriginInContainer().y, c.originY);
        EXPECT_DOUBLE_EQ(tracker->value(), c.value);
        EXPECT_EQ(tracker->hasVerticalTrackingComponent(), !c.horizontal);
    }
}

TEST(TableGridTracker, SizesStayAboveTwoPointsAndWithinTheFrame)
{
    GridFixture f;
    auto row = VXTableGridTracker::
        initWithTextFrameAccessorOwnerGridGridOriginInContainerHorizontalResizeModeRowOrColumnIndexMaxTableWidth(
            f.accessor, nullptr, f.grid(), {50, 100}, true, 0, 1, 400);
    runDrag(row.get(), f.toView({120, 130}), f.toView({120, 1e7}));
    EXPECT_EQ(row->grid()->rows()[0], 2);
    auto column = VXTableGridTracker::
        initWithTextFrameAccessorOwnerGridGridOriginInContainerHorizontalResizeModeRowOrColumnIndexMaxTableWidth(
            f.accessor, nullptr, f.grid(), {50, 100}, false, 0, 3, 400);
    runDrag(column.get(), f.toView({290, 120}), f.toView({1e7, 120}));
    EXPECT_LE(column->grid()->pixelSize().width - column->grid()->leadingSpace(), 400 + 1e-9);
    EXPECT_TRUE(std::isfinite(column->value()));
}

TEST(TableLeadingSpaceTracker, TheLeadingEdgeMovesTheTableAndSnapsToTheCentre)
{
    GridFixture f;
    // The leading edge at 60 (the grid starts at 50); the centre leaves
    // (400 - 230) / 2 = 85, and 4 from it is no longer caught.
    struct Case {
        double to;
        double leading;
    } cases[] = {{80, 30}, {133, 85}, {139, 89}, {-50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        auto tracker = VXTableLeadingSpaceTracker::initWithTextFrameAccessorOwnerGridGridOriginInContainerMaxTableWidth(
            f.accessor, nullptr, f.grid(), {50, 100}, 400);
        runDrag(tracker.get(), f.toView({60, 110}), f.toView({c.to, 110}));
        EXPECT_DOUBLE_EQ(tracker->value(), c.leading);
    }
}

TEST(TableGridTracker, ThePreviewIsRegisteredDrawnAndRemoved)
{
    GridFixture f;
    class Owner : public VXTrackerOwner {
    public:
        void startedTrackingAtPointInViewForTracker(pf::Point p, VXEditorView*, VXTracker* t) override
        {
            events.push_back({'s', p, t->value()});
        }
        void movedTrackingToPointInViewTracker(pf::Point p, VXEditorView*, VXTracker* t) override
        {
            events.push_back({'m', p, t->value()});
        }
        void finishedTrackingForTracker(VXTracker*) override { events.push_back({'f', {}, 0}); }
        struct Event {
            char kind;
            pf::Point point;
            double value;
        };
        std::vector<Event> events;
    } owner;
    auto tracker = VXTableGridTracker::
        initWithTextFrameAccessorOwnerGridGridOriginInContainerHorizontalResizeModeRowOrColumnIndexMaxTableWidth(
            f.accessor, &owner, f.grid(), {50, 100}, false, 1, 1, 400);
    tracker->startTrackingWithViewPoint(f.toView({161, 120}));
    ASSERT_EQ(f.view->handlers.size(), 1u);
    tracker->trackToViewPoint(f.toView({181, 125}));
    // The tracking point sits on the line (x of the line, y of the mouse).
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_DOUBLE_EQ(owner.events[0].point.x, f.toView({160, 0}).x);
    EXPECT_DOUBLE_EQ(owner.events[1].point.x, f.toView({180, 0}).x);
    EXPECT_DOUBLE_EQ(owner.events[1].point.y, f.toView({0, 125}).y);
    EXPECT_DOUBLE_EQ(owner.events[1].value, 120);

    auto image = pf::GraphicsContext::createImage(700, 500);
    tracker->extraDrawingHandlerDrawInContextDarkMode(image.get(), false);
    const pf::Point line = f.toView({180, 120}); // the moved line, in the view
    const pf::Point old = f.toView({160, 120});
    EXPECT_GT(pixelAt(*image, int(line.x), int(line.y)) >> 24, 0u);
    EXPECT_EQ(pixelAt(*image, int(old.x), int(old.y)) >> 24, 0u);

    tracker->stopTracking();
    EXPECT_EQ(owner.events.back().kind, 'f');
    EXPECT_TRUE(f.view->handlers.empty());
}

} // namespace
