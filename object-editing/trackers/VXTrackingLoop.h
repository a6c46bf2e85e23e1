#pragma once
// The loop a view runs inside its mouse-down handling to drive a tracker:
// the press starts the tracker; periodic events follow, the first 0.1 s after
// the press and then every 0.01 s, each asking the view to autoscroll with
// the last drag; each drag is handed to the tracker in its view's
// coordinates, and the pointer is pinned back where the tracker wants it;
// the release ends the loop (its position is not passed on) and stops the
// tracker.
//
// The loop pulls its events from a source and reads the time from a clock,
// so that the window's event queue and a scripted drag drive it alike.

#include "object-editing/trackers/VXTracker.h"

#include <cstdint>
#include <optional>

enum class VXTrackingEventType : int32_t { MouseDown, MouseDragged, MouseUp, Periodic };

// Locations are in window coordinates (the common space of VXEditorView).
struct VXTrackingEvent {
    VXTrackingEventType type = VXTrackingEventType::MouseDragged;
    pf::Point locationInWindow;
    uint32_t modifierFlags = 0;
    double timestamp = 0;
    // Of a press: 2 for a double click, 3 for a triple click.
    int64_t clickCount = 1;
};

class VXTrackingEventSource {
public:
    virtual ~VXTrackingEventSource() = default;
    // The next drag or release that comes before the deadline (seconds on
    // the loop's clock); none when the deadline passes first, after waiting
    // until it.
    virtual std::optional<VXTrackingEvent> nextEventBefore(double deadline) = 0;
    virtual double now() const = 0;
};

// What the loop asks of the window around the tracker's view.
class VXTrackingHost {
public:
    virtual ~VXTrackingHost() = default;
    // Scrolls the view when the event lies outside its visible part. The
    // view is the tracker's; none when the tracker works in window space,
    // and the host then scrolls the view it stands for.
    virtual void autoscrollViewWithEvent(VXEditorView* view, const VXTrackingEvent& lastEvent) = 0;
    // Moves the screen pointer onto the point (window coordinates), the
    // cursor hidden and the mouse decoupled from the pointer while it moves.
    virtual void movePointerToWindowPoint(pf::Point point) = 0;
};

class VXTrackingLoop {
public:
    static constexpr double PeriodicDelay = 0.1;
    static constexpr double PeriodicInterval = 0.01;

    VXTrackingLoop(VXTrackingEventSource* source, VXTrackingHost* host) : source_(source), host_(host) {}

    // Runs the tracker from the press to the release; answers the release.
    VXTrackingEvent runTrackerWithMouseDown(VXTracker* tracker, const VXTrackingEvent& mouseDown);

private:
    VXTrackingEventSource* source_;
    VXTrackingHost* host_;
};
