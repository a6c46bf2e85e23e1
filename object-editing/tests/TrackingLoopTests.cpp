// The loop that drives a tracker through one drag, and the value box and
// ruler line that follow a tracker that talks back.

#include "object-editing/tests/ObjectEditingTestSupport.h"

#include <gtest/gtest.h>

using namespace objectstest;

namespace {

// Stands in for a real tracker and logs the calls it gets in order, so a test can check both the
// sequence and the coordinates. Its pin, value and vertical flag are plain fields that a test sets
// before or between calls.
class RecordingTracker : public VXTracker {
public:
    explicit RecordingTracker(VXEditorView* view) : view_(view) {}
    void startTrackingWithViewPoint(pf::Point p) override { calls.push_back({'s', p}); }
    void trackToViewPoint(pf::Point p) override { calls.push_back({'t', p}); }
    void stopTracking() override { calls.push_back({'e', {}}); }
    VXEditorView* view() const override { return view_; }
    bool wantsToPinMouse() const override { return pin.has_value(); }
    // The count goes up even when no pin is set, which lets a test prove that the point is not
    // asked for while wantsToPinMouse() is false.
    pf::Point mousePinningPoint() const override
    {
        ++pinReads;
        return pin.value_or(pf::ZeroPoint);
    }
    double value() const override { return currentValue; }
    bool hasVerticalTrackingComponent() const override { return vertical; }

    struct Call {
        // 's' for start, 't' for a tracked position, 'e' for the end; an 'e' entry carries no
        // mouse position.
        char kind;
        pf::Point point;
    };
    std::vector<Call> calls;
    std::optional<pf::Point> pin;
    // Mutable because mousePinningPoint() is const and still has to count its reads.
    mutable int pinReads = 0;
    double currentValue = 0;
    bool vertical = true;

private:
    // Borrowed: each test keeps its own reference to the view, declared before the tracker so that
    // it is released after it.
    VXEditorView* view_;
};

// View to window: a view point moves by (100, 50), so the press at window (150, 80) is (50, 30) in
// the view.
VXAffineTransform windowShift() { return scaleAndMove(1, 100, 50); }

TEST(TrackingLoop, DragsPausesAndReleaseReachTheTrackerInItsView)
{
    auto view = pf::make<editingtest::RecordingView>(windowShift());
    RecordingTracker tracker(view.get());
    // Pressed at 100 s; a drag, a rest past the first periodic event, one
    // more drag, the release.
    ScriptedDrag drag(pf::makePoint(150, 80));
    // The first drag comes 0.005 s after the press, the second at 100.1425 and the release at
    // 100.1475. Changing a delay changes the number of periodic events counted below.
    drag.moveTo({160, 80}).moveTo({170, 90}, 0.1375).release(0.005);
    RecordingHost host(&drag);
    VXTrackingLoop loop(&drag, &host);
    const VXTrackingEvent up = loop.runTrackerWithMouseDown(&tracker, drag.mouseDown());

    EXPECT_EQ(up.type, VXTrackingEventType::MouseUp);
    // An ASSERT, since the indexed reads below would run past the end if calls were missing.
    ASSERT_EQ(tracker.calls.size(), 4u);
    EXPECT_EQ(tracker.calls[0].kind, 's');
    EXPECT_EQ(tracker.calls[0].point.x, 50);
    EXPECT_EQ(tracker.calls[0].point.y, 30);
    EXPECT_EQ(tracker.calls[1].kind, 't');
    EXPECT_EQ(tracker.calls[1].point.x, 60);
    EXPECT_EQ(tracker.calls[2].point.x, 70);
    EXPECT_EQ(tracker.calls[2].point.y, 40);
    EXPECT_EQ(tracker.calls[3].kind, 'e');
    // Periodic events at 100.10, .11, .12, .13 and .14 while the mouse rests
    // at the first drag: each autoscrolls with that drag, none reaches the
    // tracker; the release at 100.1475 comes before the next one.
    ASSERT_EQ(host.autoscrolls.size(), 5u);
    // Autoscrolling gets the drag in window coordinates, (160, 80), while the tracker saw the same
    // drag as (60, 30).
    for (pf::Point p : host.autoscrolls) {
        EXPECT_EQ(p.x, 160);
        EXPECT_EQ(p.y, 80);
    }
    EXPECT_TRUE(host.pointerMoves.empty());
    EXPECT_EQ(tracker.pinReads, 0);
}

TEST(TrackingLoop, AClickWithoutDragOnlyStartsAndStops)
{
    auto view = pf::make<editingtest::RecordingView>();
    RecordingTracker tracker(view.get());
    ScriptedDrag drag(pf::makePoint(5, 5));
    // Released 0.05 s after the press, before the first periodic event would come at 0.1 s, so no
    // autoscroll is expected either.
    drag.release(0.05);
    RecordingHost host;
    VXTrackingLoop(&drag, &host).runTrackerWithMouseDown(&tracker, drag.mouseDown());
    ASSERT_EQ(tracker.calls.size(), 2u);
    EXPECT_EQ(tracker.calls[0].kind, 's');
    EXPECT_EQ(tracker.calls[1].kind, 'e');
    EXPECT_TRUE(host.autoscrolls.empty());
}

TEST(TrackingLoop, PinningPutsThePointerBackSoTheNextMoveStartsThere)
{
    auto view = pf::make<editingtest::RecordingView>(windowShift());
    RecordingTracker tracker(view.get());
    tracker.pin = pf::makePoint(40, 30); // view coordinates
    ScriptedDrag drag(pf::makePoint(150, 80));
    // Relative moves count from wherever the pointer is by then. The first goes from 150 to 155;
    // the pin then puts the pointer at 140, so the second gives 145, which is 45 in the view.
    // Without the pin it would be 160, or 60 in the view.
    drag.moveBy({5, 0}).moveBy({5, 0}).release();
    RecordingHost host(&drag);
    VXTrackingLoop(&drag, &host).runTrackerWithMouseDown(&tracker, drag.mouseDown());

    // One pointer move for each drag and none for the press: a pin straight after the press would
    // have made the first tracked x 45, not 55.
    ASSERT_EQ(host.pointerMoves.size(), 2u);
    EXPECT_EQ(host.pointerMoves[0].x, 140); // the pin in window coordinates
    EXPECT_EQ(host.pointerMoves[0].y, 80);
    ASSERT_EQ(tracker.calls.size(), 4u);
    EXPECT_EQ(tracker.calls[1].point.x, 55);
    EXPECT_EQ(tracker.calls[2].point.x, 45); // 5 on from the pinned pointer
}

class RecordingBox : public VXTrackingValueBox {
public:
    void openInViewTypingEnabled(VXEditorView* view, bool typing) override
    {
        openedIn = view;
        typingEnabled = typing;
        open = true;
    }
    void setValue(double value) override { values.push_back(value); }
    void setPosition(pf::Point point) override { positions.push_back(point); }
    void close() override { open = false; }
    VXEditorView* openedIn = nullptr;
    // Starts as true so that the later check for false can pass only if opening the box really
    // turned typing off.
    bool typingEnabled = true;
    bool open = false;
    std::vector<double> values;
    std::vector<pf::Point> positions;
};

class RecordingRuler : public VXTrackingRuler {
public:
    void showTrackingLineAtXInView(double x, VXEditorView*) override { lines.push_back(x); }
    void hideTrackingLine() override { ++hides; }
    std::vector<double> lines;
    int hides = 0;
};

TEST(TrackingValueFeedback, TheBoxFollowsTheTrackingPointAndTheRulerOnlyForVerticalTrackers)
{
    auto view = pf::make<editingtest::RecordingView>();
    RecordingBox box;
    RecordingRuler ruler;
    VXTrackingValueFeedback feedback(&box, &ruler);
    RecordingTracker vertical(view.get());
    vertical.currentValue = 72;
    feedback.startedTrackingAtPointInViewForTracker({10, 20}, view.get(), &vertical);
    // The feedback reads the value from the tracker during each callback, so it has to change
    // before the move is reported.
    vertical.currentValue = 80.5;
    feedback.movedTrackingToPointInViewTracker({18, 20}, view.get(), &vertical);
    EXPECT_TRUE(box.open);
    EXPECT_FALSE(box.typingEnabled);
    EXPECT_EQ(box.openedIn, view.get());
    EXPECT_EQ(box.values, (std::vector<double>{72, 80.5}));
    ASSERT_EQ(box.positions.size(), 2u);
    EXPECT_EQ(box.positions[1].x, 18);
    EXPECT_EQ(box.positions[1].y, 20);
    // The ruler gets just the x of each tracking point.
    EXPECT_EQ(ruler.lines, (std::vector<double>{10, 18}));
    feedback.finishedTrackingForTracker(&vertical);
    EXPECT_FALSE(box.open);
    EXPECT_EQ(ruler.hides, 1);

    RecordingTracker row(view.get());
    // With no vertical component the ruler is neither shown nor hidden: the line count stays at 2
    // and the hide count at 1 from the first drag.
    row.vertical = false;
    feedback.startedTrackingAtPointInViewForTracker({10, 20}, view.get(), &row);
    feedback.finishedTrackingForTracker(&row);
    EXPECT_EQ(ruler.lines.size(), 2u);
    EXPECT_EQ(ruler.hides, 1);

    // A rich-text field has no margin ruler.
    VXTrackingValueFeedback field(&box, nullptr);
    // The vertical tracker is used on purpose, as it is the one that would ask for a ruler line
    // and so reaches the null ruler.
    field.startedTrackingAtPointInViewForTracker({1, 2}, view.get(), &vertical);
    field.finishedTrackingForTracker(&vertical);
    EXPECT_FALSE(box.open);
}

} // namespace
