/*
 * Turns the window's mouse events into tracking events and carries out what a tracking loop asks
 * of the window. nextEventBefore pulls from loop_, drops what is neither a beat, a drag nor a
 * release, maps the point from the view to window space and stamps it with now(). Autoscrolling
 * and pointer moves go the other way, from window space back into a view's points.
 */
#include "window/trackers/VXWindowTrackingEvents.h"

#include "window/pages/VXPageEditorView.h"

#include "pf/ui/CursorStack.h"
#include "pf/ui/ScrollView.h"

namespace {

VXTrackingEventType trackingTypeForWindowEvent(pf::ui::EventType type)
{
    switch (type) {
    case pf::ui::EventType::MouseDown: return VXTrackingEventType::MouseDown;
    case pf::ui::EventType::MouseUp: return VXTrackingEventType::MouseUp;
    case pf::ui::EventType::Periodic: return VXTrackingEventType::Periodic;
    // Anything but a press, a release or a beat counts as a drag, so other kinds have to be sifted
    // out first, as nextEventBefore does.
    default: return VXTrackingEventType::MouseDragged;
    }
}

pf::ui::ScrollView* enclosingScrollViewOfTrackedView(pf::ui::View* view)
{
    // The walk starts at the superview, so a tracked view that is itself a scroll view isn't its
    // own answer.
    for (pf::ui::View* up = view ? view->superview() : nullptr; up; up = up->superview())
        if (auto* scroll = dynamic_cast<pf::ui::ScrollView*>(up))
            return scroll;
    return nullptr;
}

} // namespace

pf::Point VXWindowTrackingEvents::windowPointOfViewPoint(const pf::ui::View& view, pf::Point point)
{
    // The null view stands for window space, here and in viewPointOfWindowPoint.
    return VXPageEditorView(const_cast<pf::ui::View*>(&view)).convertPointToView(point, nullptr);
}

pf::Point VXWindowTrackingEvents::viewPointOfWindowPoint(const pf::ui::View& view, pf::Point point)
{
    return VXPageEditorView(const_cast<pf::ui::View*>(&view)).convertPointFromView(point, nullptr);
}

VXWindowTrackingEvents::VXWindowTrackingEvents(pf::ui::View& view)
    : view_(view), loop_(view, true, VXTrackingLoop::PeriodicDelay, VXTrackingLoop::PeriodicInterval),
      start_(std::chrono::steady_clock::now())
{
}

VXTrackingEvent VXWindowTrackingEvents::trackingEventForMouseEvent(const pf::ui::View& view,
                                                                   const pf::ui::MouseEvent& event)
{
    VXTrackingEvent tracking;
    tracking.type = trackingTypeForWindowEvent(event.type);
    tracking.locationInWindow = windowPointOfViewPoint(view, event.location);
    tracking.modifierFlags = event.modifiers;
    tracking.timestamp = event.timestamp;
    tracking.clickCount = event.clickCount;
    return tracking;
}

double VXWindowTrackingEvents::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::optional<VXTrackingEvent> VXWindowTrackingEvents::nextEventBefore(double deadline)
{
    // The window's periodic events keep the same beat as the tracking loop:
    // one that comes at or after the deadline tells that the mouse rested
    // until then.
    for (;;) {
        // A drag or release is returned even after the deadline; only a periodic event is tested
        // against it.
        const pf::ui::MouseEvent event = loop_.nextEvent();
        if (event.type == pf::ui::EventType::Periodic) {
            if (now() >= deadline)
                return std::nullopt;
            continue;
        }
        if (event.type != pf::ui::EventType::MouseDragged && event.type != pf::ui::EventType::MouseUp)
            continue;
        VXTrackingEvent tracking = trackingEventForMouseEvent(view_, event);
        // The event's own stamp gives way to now(), seconds since construction, because deadlines
        // are compared on that clock.
        tracking.timestamp = now();
        return tracking;
    }
}

void VXWindowTrackingEvents::autoscrollViewWithEvent(VXEditorView*, const VXTrackingEvent& lastEvent)
{
    pf::ui::ScrollView* scroll = enclosingScrollViewOfTrackedView(&view_);
    pf::ui::View* document = scroll ? scroll->documentView() : nullptr;
    if (!document)
        return;
    // The point has to be in the document view's own space before a rectangle is made around it.
    const pf::Point at = viewPointOfWindowPoint(*document, lastEvent.locationInWindow);
    scroll->scrollRectToVisible(pf::makeRect(at.x, at.y, 1, 1));
}

void VXWindowTrackingEvents::movePointerToWindowPoint(pf::Point point)
{
    pf::ui::CursorStack::movePointerTo(view_.convertPointToScreen(viewPointOfWindowPoint(view_, point)));
}
