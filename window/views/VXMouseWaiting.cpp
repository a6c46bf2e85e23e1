/*
 * Decides what a mouse press becomes by reading events in a tracking loop until a release, a long
 * enough drag or the end of the wait. The three public calls share that one loop and differ in how
 * time ends it: by a clock checked against a timeout, or by the first periodic event after a
 * delay.
 */
#include "window/views/VXMouseWaiting.h"

#include "pf/ui/TrackingLoop.h"
#include "pf/ui/View.h"

#include <chrono>
#include <cmath>

namespace {

constexpr double kMouseWaitDragDistance = 2;
constexpr double kMouseWaitHoldDelay = 0.5;
constexpr double kMouseWaitPeriod = 0.01;

bool mouseWaitDraggedFarFromPress(const pf::ui::MouseEvent& press, const pf::ui::MouseEvent& event)
{
    // Measured from the press, not from the last event, and exactly two points is still no drag:
    // (2, 0) stays, (2, 1) is about 2.24 and counts.
    return std::hypot(event.location.x - press.location.x, event.location.y - press.location.y)
           > kMouseWaitDragDistance;
}

double mouseWaitSecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// With `firstTickIsHold` the first periodic event ends the wait (it comes
// after the delay); otherwise ticks only let the clock be read.
VXMouseWaitResult mouseWaitOnPress(pf::ui::View& view, const pf::ui::MouseEvent& press, double delay, double timeout,
                              bool firstTickIsHold)
{
    const auto start = std::chrono::steady_clock::now();
    pf::ui::TrackingLoop loop(view, true, delay, kMouseWaitPeriod);
    for (;;) {
        // Periodic events wake the loop while the mouse rests, so the timeout can be noticed.
        const pf::ui::MouseEvent event = loop.nextEvent();
        if (event.type == pf::ui::EventType::MouseUp)
            return VXMouseWaitReleased;
        if (event.type == pf::ui::EventType::MouseDragged && mouseWaitDraggedFarFromPress(press, event))
            return VXMouseWaitDragged;
        if (event.type == pf::ui::EventType::Periodic && firstTickIsHold)
            return VXMouseWaitHeld;
        // Checked last, so a release read after the time has run out still counts as a release.
        if (timeout >= 0 && mouseWaitSecondsSince(start) > timeout)
            return VXMouseWaitHeld;
    }
}

} // namespace

VXMouseWaitResult VXWaitForMouseWithEventTimeout(pf::ui::View& view, const pf::ui::MouseEvent& press, double timeout)
{
    return mouseWaitOnPress(view, press, 0, timeout, false);
}

bool VXWaitForMouseHoldOrDragTimeout(pf::ui::View& view, const pf::ui::MouseEvent& press, double timeout)
{
    return mouseWaitOnPress(view, press, 0, timeout, false) != VXMouseWaitReleased;
}

bool VXWaitMouseMovedMouseWentUp(pf::ui::View& view, const pf::ui::MouseEvent& press, bool* mouseWentUp)
{
    // On a drag or hold *mouseWentUp is left untouched, so the caller must set it beforehand.
    const bool released = mouseWaitOnPress(view, press, kMouseWaitHoldDelay, -1, true) == VXMouseWaitReleased;
    if (released && mouseWentUp)
        *mouseWentUp = true;
    return released;
}
