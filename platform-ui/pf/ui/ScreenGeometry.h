#pragma once
// Between Qt's coordinates (origin at the top left, y growing downwards) and
// ours (origin at the bottom left of the first screen, y growing upwards).
// Used inside the interface layer only.

#include "pf/Geometry.h"

#include <QPoint>
#include <QRect>

namespace pf::ui {

// The height that the flip of the screen's y axis is taken over: the first
// screen's.
double primaryScreenHeight();

Point screenPointFromQt(const QPointF& global);
QPointF qtPointFromScreen(Point screen);
Rect screenRectFromQt(const QRect& global);
QRect qtRectFromScreen(const Rect& screen);

} // namespace pf::ui
