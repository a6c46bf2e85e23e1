/*
 * Both functions pull events from a loop of their own and hold the caller up until the release
 * comes or, in the second, a drag comes first.
 */
#include "controls/buttons/VXButtonTracking.h"

#include "pf/ui/TrackingLoop.h"

bool VXTrackPress(pf::ui::View& view, const std::function<bool(pf::Point)>& hits,
                  const std::function<void(bool)>& showPressed)
{
    showPressed(true);
    bool inside = true;
    pf::ui::TrackingLoop loop(view);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type != pf::ui::EventType::MouseDragged)
            continue;
        inside = hits(e.location);
        showPressed(inside);
    }
    // The pressed look is taken back before the answer returns, so a caller acting on true starts
    // from a released button.
    showPressed(false);
    return inside;
}

bool VXWaitMouseMoved(pf::ui::View& view)
{
    pf::ui::TrackingLoop loop(view, false);
    for (pf::ui::MouseEvent e = loop.nextEvent();; e = loop.nextEvent()) {
        if (e.type == pf::ui::EventType::MouseUp)
            return false;
        if (e.type == pf::ui::EventType::MouseDragged)
            return true;
    }
}
