#pragma once
// Where windows may stand on the desktop's screens: the screen under a point
// and the rule that keeps a dragged window on its screen. The screens come
// from the interface layer; the functions that take a list are the rules
// themselves, for callers and tests that hold a list of their own.

#include "pf/Geometry.h"
#include "pf/ui/Application.h"

#include <vector>

// The first screen whose frame, grown by half a point on every side, holds
// the point; the first screen when none does. None without screens.
const pf::ui::Screen* VXFindMouseScreen(const std::vector<pf::ui::Screen>& screens, pf::Point point);

// The screen's visible frame; for the first screen of the list (the one the
// desktop's main panel stands on) one point in from its left, right and
// bottom edges.
pf::Rect VXFudgedVisibleFrame(const pf::ui::Screen& screen, bool isFirstScreen);

// The frame moved (never resized) so that its top stays on the visible
// frame, with at least titleBarHeight of the window above the frame's
// bottom, and its sides inside (the right edge wins for a window wider than
// the frame). A zero visible frame stands for no screen.
pf::Rect VXLimitWindowFrame(pf::Rect frame, const pf::Rect& fudgedVisibleFrame, double titleBarHeight);

// The same on the desktop's current screens: the frame limited to the
// screen under the point.
pf::Rect VXLimitWindowFrameToScreenAtPoint(const pf::Rect& frame, pf::Point point, double titleBarHeight);
