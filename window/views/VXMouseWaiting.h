#pragma once
// Waiting on a press before deciding what it is: released, held, or dragged
// farther than two points from where it began. The editing views call these
// from mouseDown, before they choose between a click, a drag of the
// selection and a tracker. Each reads the press's own events through a
// tracking loop, so they return only once the answer is known.

#include "pf/ui/Events.h"

namespace pf::ui {
class View;
}

// What a timed wait saw first.
enum VXMouseWaitResult : int32_t {
    VXMouseWaitHeld = 0,      // the time ran out with the button still down
    VXMouseWaitReleased = 1,
    VXMouseWaitDragged = 2,   // moved more than two points
};

// A negative timeout waits without limit.
VXMouseWaitResult VXWaitForMouseWithEventTimeout(pf::ui::View& view, const pf::ui::MouseEvent& press, double timeout);
// True when the time ran out or the mouse was dragged; false on a release.
bool VXWaitForMouseHoldOrDragTimeout(pf::ui::View& view, const pf::ui::MouseEvent& press, double timeout);
// True when the button was released first (and *mouseWentUp is set); false
// after a drag or half a second held.
bool VXWaitMouseMovedMouseWentUp(pf::ui::View& view, const pf::ui::MouseEvent& press, bool* mouseWentUp);
