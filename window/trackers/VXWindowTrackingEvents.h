#pragma once
// The window's side of a drag that a view follows inside its mouse-down
// handling: the drags and the release of the press, read from the window
// system, in window space (the common space of the views the editing engine
// sees, as VXPageEditorView maps them), with the time they came at; and the window's answers to
// what a tracking loop asks: autoscrolling the scroll view around the view
// and moving the pointer.
//
// Made on the stack of a mouse-down handler for that one press.

#include "object-editing/trackers/VXTrackingLoop.h"

#include "pf/ui/TrackingLoop.h"
#include "pf/ui/View.h"

#include <chrono>

class VXWindowTrackingEvents : public VXTrackingEventSource, public VXTrackingHost {
public:
    explicit VXWindowTrackingEvents(pf::ui::View& view);

    // An event of the view in window space.
    static VXTrackingEvent trackingEventForMouseEvent(const pf::ui::View& view, const pf::ui::MouseEvent& event);
    // Between a view's points and window space.
    static pf::Point windowPointOfViewPoint(const pf::ui::View& view, pf::Point point);
    static pf::Point viewPointOfWindowPoint(const pf::ui::View& view, pf::Point point);

    std::optional<VXTrackingEvent> nextEventBefore(double deadline) override;
    double now() const override;
    void autoscrollViewWithEvent(VXEditorView* view, const VXTrackingEvent& lastEvent) override;
    void movePointerToWindowPoint(pf::Point point) override;

private:
    pf::ui::View& view_;
    pf::ui::TrackingLoop loop_;
    std::chrono::steady_clock::time_point start_;
};
