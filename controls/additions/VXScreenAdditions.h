#pragma once
// Where windows may stand on the desktop's screens: the key that names the
// current arrangement of screens (layouts are remembered per arrangement),
// the screen under a point, the rule that keeps a dragged window on its
// screen, the part of the visible frame the palette windows leave free, and
// centring a window there. The screens come
// from the interface layer; the functions that take a list are the rules
// themselves, for callers and tests that hold a list of their own.

#include "pf/Geometry.h"
#include "pf/ui/Application.h"

#include <QString>

#include <vector>

namespace pf::ui {
class Window;
}

// The screens' full frames in their order, "{{x, y}, {w, h}}" joined by ";".
QString VXScreenConfigurationKey(const std::vector<pf::ui::Screen>& screens);
QString VXCurrentScreenConfigurationKey();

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

// The visible frame without the strips that palette windows at its left and
// right take, when what is left is more than 40 % of it and meets the
// rectangle; otherwise the whole visible frame (always for an empty one).
pf::Rect VXVisibleFrameMinusPaletteFrames(const pf::Rect& visibleFrame, const std::vector<pf::Rect>& paletteFrames,
                                          const pf::Rect& rect);

// The frame of a window of the size centred across the free part of the
// visible frame, its middle two thirds of the way up, kept touching the
// visible frame.
pf::Rect VXCenteredFrameOnVisibleFrame(pf::Size size, const pf::Rect& visibleFrame,
                                       const std::vector<pf::Rect>& paletteFrames);
// Moves the window there on the main screen, given the palette windows'
// frames (none while no palette shows).
void VXCenterOnVisibleFrameMinusPalettes(pf::ui::Window& window, const std::vector<pf::Rect>& paletteFrames = {});
