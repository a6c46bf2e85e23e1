#include "window/controls/VXTrackingGuideView.h"

#include <cmath>

void VXTrackingGuideView::setGuidePosition(double position)
{
    if (position == position_)
        return;
    // The view lies over the whole scroll view and lets it show through:
    // all of it asked again would have every page in view, its shadows and
    // the scroll bars drawn anew for each motion of a drag. Only the line's
    // old and new places change.
    const pf::Rect before = guideRect();
    position_ = position;
    redrawLine(before);
    redrawLine(guideRect());
}

void VXTrackingGuideView::setGuideHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    const pf::Rect shown = hidden ? guideRect() : pf::Rect{};
    hidden_ = hidden;
    redrawLine(hidden ? shown : guideRect());
}

void VXTrackingGuideView::redrawLine(const pf::Rect& line)
{
    if (line.size.width > 0 && line.size.height > 0)
        setNeedsDisplayInRect(line);
}

pf::Rect VXTrackingGuideView::guideRect() const
{
    if (hidden_)
        return pf::Rect{};
    // On a whole point, reckoned in single precision, halves away from zero.
    const double x = double(std::round(float(position_)));
    return pf::makeRect(x, 0, 1, frame().size.height);
}

void VXTrackingGuideView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (hidden_)
        return;
    // A one-point frame of a rectangle one point wide covers all of it.
    context.setFillColor(0, 0, 1, 0.5);
    context.fillRect(guideRect());
}
