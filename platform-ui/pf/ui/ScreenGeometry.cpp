/*
 * Converts points and rectangles between Qt's global coordinates and the bottom-left ones by
 * taking y from the first screen's height, the same subtraction in both directions.
 */
#include "pf/ui/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace pf::ui {

double primaryScreenHeight()
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->geometry().height() : 0;
}

Point screenPointFromQt(const QPointF& global) { return makePoint(global.x(), primaryScreenHeight() - global.y()); }

QPointF qtPointFromScreen(Point screen) { return QPointF(screen.x, primaryScreenHeight() - screen.y); }

Rect screenRectFromQt(const QRect& global)
{
    // The origin moves from the top edge to the bottom one: on a screen 1000 high, y 100 and
    // height 200 give 700.
    return makeRect(global.x(), primaryScreenHeight() - (global.y() + global.height()), global.width(),
                    global.height());
}

QRect qtRectFromScreen(const Rect& screen)
{
    Rect r = standardizeRect(screen);
    int x = static_cast<int>(std::lround(minX(r)));
    int y = static_cast<int>(std::lround(primaryScreenHeight() - maxY(r)));
    return QRect(x, y, static_cast<int>(std::lround(width(r))), static_cast<int>(std::lround(height(r))));
}

} // namespace pf::ui
