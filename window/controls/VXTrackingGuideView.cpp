#include "window/controls/VXTrackingGuideView.h"

#include <cmath>

void VXTrackingGuideView::setGuidePosition(double position)
{
    if (position == position_)
        return;
    position_ = position;
    setNeedsDisplay();
}

void VXTrackingGuideView::setGuideHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    setNeedsDisplay();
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
