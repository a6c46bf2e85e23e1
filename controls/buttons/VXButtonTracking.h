#pragma once
// The press of a self-tracking button: until the release, each drag asks
// whether the pointer still hits the pressed place and shows the answer;
// periodic events only keep the loop turning. Answers whether the last drag
// hit (true for a release without any drag: its own place is not tested).

#include "pf/ui/View.h"

#include <functional>

bool VXTrackPress(pf::ui::View& view, const std::function<bool(pf::Point)>& hits,
                  const std::function<void(bool)>& showPressed);

// Waits with the button down until the pointer moves (true) or the button
// goes up first (false): a press that starts a drag only when it moves.
bool VXWaitMouseMoved(pf::ui::View& view);
