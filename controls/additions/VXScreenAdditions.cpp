/*
 * Works out where windows go from screen frames, in coordinates whose y grows upward, so a frame's
 * maxY is its top edge. The rules are plain functions of the rectangles passed in.
 * VXLimitWindowFrameToScreenAtPoint, VXCurrentScreenConfigurationKey and
 * VXCenterOnVisibleFrameMinusPalettes fetch the current screens and hand them to those rules.
 * Nothing is remembered between calls.
 */
#include "controls/additions/VXScreenAdditions.h"

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/ui/Window.h"

#include <QStringList>

#include <algorithm>

// The result points into the caller's vector, so it is good only while that vector lives
// unchanged. A point on the edge two screens share goes to the one earlier in the list.
const pf::ui::Screen* VXFindMouseScreen(const std::vector<pf::ui::Screen>& screens, pf::Point point)
{
    for (const pf::ui::Screen& screen : screens) {
        const pf::Rect grown = pf::insetRect(screen.frame, -0.5, -0.5);
        if (point.x >= pf::minX(grown) && point.x <= pf::maxX(grown) && point.y >= pf::minY(grown)
            && point.y <= pf::maxY(grown))
            return &screen;
    }
    return screens.empty() ? nullptr : &screens.front();
}

pf::Rect VXFudgedVisibleFrame(const pf::ui::Screen& screen, bool isFirstScreen)
{
    const pf::Rect& v = screen.visibleFrame;
    if (!isFirstScreen)
        return v;
    // The height loses only 1 because the top edge stays: {1, 41, 1918, 999} from {0, 40, 1920,
    // 1000} still ends at 1040.
    return pf::makeRect(v.origin.x + 1, v.origin.y + 1, v.size.width - 2, v.size.height - 1);
}

pf::Rect VXLimitWindowFrame(pf::Rect r, const pf::Rect& f, double t)
{
    // In a visible frame from 0 to 800 with t = 22, a 300 high window at y 600 has its top at 900
    // and moves down to 500. At y -290 its top is at 10, less than 22 above the bottom, so it
    // moves up to -278.
    const double top = std::min(pf::maxY(r), pf::maxY(f));
    if (pf::maxY(r) > pf::maxY(f) || top - t < f.origin.y) {
        if (top - t < f.origin.y)
            r.origin.y = f.origin.y + t - r.size.height;
        else
            r.origin.y = pf::maxY(f) - r.size.height;
    }
    if (r.origin.x < f.origin.x)
        r.origin.x = f.origin.x;
    // Tested after the left edge, so the right edge decides for a window that is too wide: 1200 in
    // a frame of 0 to 1000 ends at x -200.
    if (pf::maxX(r) > pf::maxX(f))
        r.origin.x = pf::maxX(f) - r.size.width;
    return r;
}

pf::Rect VXLimitWindowFrameToScreenAtPoint(const pf::Rect& frame, pf::Point point, double titleBarHeight)
{
    // The list is held in a local because screen points into it and is compared with its first
    // element.
    const std::vector<pf::ui::Screen> screens = pf::ui::Application::screens();
    const pf::ui::Screen* screen = VXFindMouseScreen(screens, point);
    const pf::Rect visible = screen ? VXFudgedVisibleFrame(*screen, screen == &screens.front()) : pf::ZeroRect;
    return VXLimitWindowFrame(frame, visible, titleBarHeight);
}

QString VXScreenConfigurationKey(const std::vector<pf::ui::Screen>& screens)
{
    // The order of the list is part of the key: the same screens listed differently give another
    // key. No screens give an empty key.
    QStringList frames;
    for (const pf::ui::Screen& screen : screens)
        frames << pf::stringFromRect(screen.frame);
    return frames.join(QLatin1Char(';'));
}

QString VXCurrentScreenConfigurationKey() { return VXScreenConfigurationKey(pf::ui::Application::screens()); }

pf::Rect VXVisibleFrameMinusPaletteFrames(const pf::Rect& v, const std::vector<pf::Rect>& paletteFrames,
                                          const pf::Rect& rect)
{
    double left = v.origin.x;
    double right = pf::maxX(v);
    for (const pf::Rect& p : paletteFrames) {
        // Nearer the left edge than the right one: a palette on the left.
        if (pf::maxX(v) - pf::maxX(p) > p.origin.x)
            left = std::max(left, pf::maxX(p));
        else
            right = std::min(right, p.origin.x);
    }
    const pf::Rect free = pf::makeRect(left, v.origin.y, right - left, v.size.height);
    // Strips that overlap make the free width zero or negative, which this test also turns into
    // the whole frame.
    if (free.size.width <= 0.4 * v.size.width || pf::rectIsEmpty(rect))
        return v;
    const pf::Rect meeting = pf::rectIntersection(free, rect);
    return !pf::rectIsNull(meeting) && meeting.size.width > 0 ? free : v;
}

pf::Rect VXCenteredFrameOnVisibleFrame(pf::Size size, const pf::Rect& visibleFrame,
                                       const std::vector<pf::Rect>& paletteFrames)
{
    // An empty rectangle asks for the whole visible frame.
    const pf::Rect a = VXVisibleFrameMinusPaletteFrames(visibleFrame, paletteFrames, pf::makeRect(0, 0, 0, 0));
    // In a 1200 by 900 frame at the origin, a 600 by 300 window goes to x 600 - 300 = 300 and y
    // 600 - 150 = 450.
    const pf::Rect proposed = pf::makeRect(a.origin.x + a.size.width / 2 - size.width / 2,
                                           a.origin.y + 2 * a.size.height / 3 - size.height / 2, size.width, size.height);
    return VXRectConstrainedToTouchRect(proposed, visibleFrame, 0);
}

void VXCenterOnVisibleFrameMinusPalettes(pf::ui::Window& window, const std::vector<pf::Rect>& paletteFrames)
{
    const pf::Rect visible =
        pf::ui::Application::screens().empty() ? pf::makeRect(0, 0, 0, 0) : pf::ui::Application::mainScreen().visibleFrame;
    const pf::Rect current = window.contentRect();
    const pf::Rect placed = VXCenteredFrameOnVisibleFrame(current.size, visible, paletteFrames);
    // Only the origin is taken from the placed frame; the content keeps its current size.
    window.setContentRect(pf::makeRect(placed.origin.x, placed.origin.y, current.size.width, current.size.height));
}
