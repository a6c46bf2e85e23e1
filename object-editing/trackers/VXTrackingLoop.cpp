/*
 * Drives a tracker through one blocking loop: every wait ends in an event or a passed deadline, a
 * deadline becomes an autoscroll, and a drag reaches the tracker before the pointer is pinned.
 */
#include "object-editing/trackers/VXTrackingLoop.h"

namespace {

pf::Point toTrackerView(VXTracker* tracker, pf::Point windowPoint)
{
    VXEditorView* view = tracker->view();
    return view ? view->convertPointFromView(windowPoint, nullptr) : windowPoint;
}

} // namespace

VXTrackingEvent VXTrackingLoop::runTrackerWithMouseDown(VXTracker* tracker, const VXTrackingEvent& mouseDown)
{
    tracker->startTrackingWithViewPoint(toTrackerView(tracker, mouseDown.locationInWindow));
    VXTrackingEvent last = mouseDown;
    // Deadlines step from their old value, not from the clock: a press at 5.0 gives 5.1, then
    // 5.11, then 5.12, so drags in between do not put off the scrolling.
    double nextPeriodic = source_->now() + PeriodicDelay;
    for (;;) {
        std::optional<VXTrackingEvent> event = source_->nextEventBefore(nextPeriodic);
        if (!event) {
            // The mouse rests: the view scrolls on with the last drag, and
            // the tracker hears nothing until the mouse moves again.
            nextPeriodic += PeriodicInterval;
            if (host_)
                host_->autoscrollViewWithEvent(tracker->view(), last);
            continue;
        }
        if (event->type == VXTrackingEventType::MouseUp) {
            tracker->stopTracking();
            return *event;
        }
        if (event->type != VXTrackingEventType::MouseDragged)
            continue;
        tracker->trackToViewPoint(toTrackerView(tracker, event->locationInWindow));
        if (host_ && tracker->wantsToPinMouse()) {
            VXEditorView* view = tracker->view();
            pf::Point pin = tracker->mousePinningPoint();
            host_->movePointerToWindowPoint(view ? view->convertPointToView(pin, nullptr) : pin);
        }
        // Set only by a drag, so until the first one the autoscroll is given the press.
        last = *event;
    }
}
