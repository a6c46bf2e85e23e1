// A drag in a real window on Qt's offscreen platform, the press, moves and
// release sent to the view's widget as the window system sends them, read
// by the tracking loop of the trackers through the window's event source:
// the tracker hears each move in window space, the release ends it, and
// holding the mouse below the visible part scrolls the view down.

#include "window/trackers/VXInlineElementDragging.h"
#include "window/trackers/VXWindowTrackingEvents.h"

#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using pf::makePoint;
using pf::makeRect;

namespace {

class RecordingWindowTracker : public VXTracker {
public:
    void startTrackingWithViewPoint(pf::Point p) override { starts.push_back(p); }
    void trackToViewPoint(pf::Point p) override { moves.push_back(p); }
    void stopTracking() override { ++stops; }
    VXEditorView* view() const override { return nullptr; }
    bool hasVerticalTrackingComponent() const override { return false; }
    std::vector<pf::Point> starts, moves;
    int stops = 0;
};

// A view that starts an element's drag on each press, with no element.
class DragStartingView : public pf::ui::View {
public:
    using pf::ui::View::View;
    void mouseDown(const pf::ui::MouseEvent& e) override
    {
        started = VXViewBeginGraphicObjectDrag(*this, e, nullptr, &wentUp);
    }
    bool started = true;
    bool wentUp = false;
};

// A tall page area that follows each press with the trackers' loop.
class TrackedDocument : public pf::ui::View {
public:
    using pf::ui::View::View;
    bool isFlipped() const override { return true; }
    void mouseDown(const pf::ui::MouseEvent& e) override
    {
        press = VXWindowTrackingEvents::trackingEventForMouseEvent(*this, e);
        VXWindowTrackingEvents events(*this);
        release = VXTrackingLoop(&events, &events).runTrackerWithMouseDown(&tracker, press);
    }
    RecordingWindowTracker tracker;
    VXTrackingEvent press, release;
};

TEST(WindowTrackingEvents, ADragReachesTheTrackerInWindowSpaceAndHoldingBelowScrollsDown)
{
    uitest::application();
    pf::ui::Window window(makeRect(100, 100, 200, 100), pf::ui::Window::Titled);
    auto* scroll = static_cast<pf::ui::ScrollView*>(
        window.setContentView(std::make_unique<pf::ui::ScrollView>(makeRect(0, 0, 200, 100))));
    auto* document =
        static_cast<TrackedDocument*>(scroll->setDocumentView(std::make_unique<TrackedDocument>(makeRect(0, 0, 180, 1000))));
    window.show();
    uitest::settle();
    ASSERT_EQ(scroll->documentVisibleRect().origin.y, 0);

    QWidget* widget = document->nativeWidget();
    QTimer::singleShot(30, widget, [widget] { QTest::mouseMove(widget, QPoint(60, 40)); });
    // Below the 100 points shown, held there for a while.
    QTimer::singleShot(60, widget, [widget] { QTest::mouseMove(widget, QPoint(60, 160)); });
    QTimer::singleShot(400, widget, [widget] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(60, 160)); });
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

    const RecordingWindowTracker& t = document->tracker;
    ASSERT_EQ(t.starts.size(), 1u);
    EXPECT_EQ(t.starts[0], document->press.locationInWindow);
    ASSERT_EQ(t.moves.size(), 2u);
    // In the editing views' common space: 50 across and 30 along from the
    // press, then 120 further.
    EXPECT_EQ(std::abs(t.moves[0].x - t.starts[0].x), 50);
    EXPECT_EQ(std::abs(t.moves[0].y - t.starts[0].y), 30);
    EXPECT_EQ(std::abs(t.moves[1].y - t.moves[0].y), 120);
    EXPECT_EQ(t.stops, 1);
    EXPECT_EQ(document->release.type, VXTrackingEventType::MouseUp);
    // The periodic events while the mouse rested below scrolled the page
    // area down until the pointer's point came into view.
    EXPECT_GT(scroll->documentVisibleRect().origin.y, 0);
}

// A quick click starts no drag and tells that the button went up; a press
// dragged away decides for a drag, which here has no element to carry.
TEST(WindowTrackingEvents, AnElementDragWaitsForAMoveAndAReleaseFirstEndsIt)
{
    uitest::application();
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        pf::ui::Window window(makeRect(100, 100, 200, 100), pf::ui::Window::Titled);
        auto* view = static_cast<DragStartingView*>(
            window.setContentView(std::make_unique<DragStartingView>(makeRect(0, 0, 200, 100))));
        window.show();
        uitest::settle();
        QWidget* widget = view->nativeWidget();
        if (moved)
            QTimer::singleShot(30, widget, [widget] { QTest::mouseMove(widget, QPoint(20, 10)); });
        QTimer::singleShot(moved ? 60 : 100, widget,
                           [widget, moved] { QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(moved ? 20 : 11, 10)); });
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        uitest::settle(0.1);
        EXPECT_FALSE(view->started);
        EXPECT_EQ(view->wentUp, !moved);
    }
}

} // namespace

