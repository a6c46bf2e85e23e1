/*
 * Picks the screen for a point, takes its visible frame and pushes a window frame back inside it,
 * with y growing upwards. VXLimitWindowFrameToScreenAtPoint chains the other three functions,
 * which work on their arguments alone.
 */
#include "ui/controls/additions/VXScreenAdditions.h"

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
    // Height loses one point, not two: y 0 and height 800 become 1 and 799, so the top edge stays
    // at 800.
    return pf::makeRect(v.origin.x + 1, v.origin.y + 1, v.size.width - 2, v.size.height - 1);
}

pf::Rect VXLimitWindowFrame(pf::Rect r, const pf::Rect& f, double t)
{
    // With f from y 0 to 800 and t 22, a window 300 high at y -290 has its top at 10; 10 - 22 is
    // below 0, so y becomes -278 and the top 22.
    const double top = std::min(pf::maxY(r), pf::maxY(f));
    if (pf::maxY(r) > pf::maxY(f) || top - t < f.origin.y) {
        if (top - t < f.origin.y)
            r.origin.y = f.origin.y + t - r.size.height;
        else
            r.origin.y = pf::maxY(f) - r.size.height;
    }
    if (r.origin.x < f.origin.x)
        r.origin.x = f.origin.x;
    if (pf::maxX(r) > pf::maxX(f))
        r.origin.x = pf::maxX(f) - r.size.width;
    return r;
}

pf::Rect VXLimitWindowFrameToScreenAtPoint(const pf::Rect& frame, pf::Point point, double titleBarHeight)
{
    // VXFindMouseScreen returns a pointer into this list, so the list must live until the frame is
    // worked out.
    const std::vector<pf::ui::Screen> screens = pf::ui::Application::screens();
    const pf::ui::Screen* screen = VXFindMouseScreen(screens, point);
    const pf::Rect visible = screen ? VXFudgedVisibleFrame(*screen, screen == &screens.front()) : pf::ZeroRect;
    return VXLimitWindowFrame(frame, visible, titleBarHeight);
}
