/*
 * Records path elements in a list and replays them into a context when the path is stroked or
 * filled. Both go through addTo(), which begins a new path before the replay. The stroke settings
 * are kept here and reach the context only inside stroke(), between its save and restore.
 */
#include "pf/BezierPath.h"

#include "pf/GraphicsContext.h"

namespace pf {

void BezierPath::moveTo(Point point) { elements_.push_back({Kind::Move, point, {}, {}}); }

void BezierPath::lineTo(Point point) { elements_.push_back({Kind::Line, point, {}, {}}); }

void BezierPath::curveTo(Point control1, Point control2, Point end)
{
    elements_.push_back({Kind::Curve, end, control1, control2});
}

void BezierPath::closePath() { elements_.push_back({Kind::Close, {}, {}, {}}); }

// A rect at (10, 20) of 30 by 40 goes through (10, 20), (40, 20), (40, 60) and (10, 60); the close
// adds the fourth side.
void BezierPath::appendRect(const Rect& rect)
{
    moveTo(rect.origin);
    lineTo({rect.origin.x + rect.size.width, rect.origin.y});
    lineTo({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height});
    lineTo({rect.origin.x, rect.origin.y + rect.size.height});
    closePath();
}

void BezierPath::setLineDash(const double* lengths, int count, double phase)
{
    // A null pointer or a count of zero or less gives an empty list, which means solid.
    dash_.assign(lengths, lengths + (lengths && count > 0 ? count : 0));
    dashPhase_ = phase;
}

void BezierPath::addTo(GraphicsContext& context) const
{
    context.beginPath();
    for (const Element& element : elements_) {
        switch (element.kind) {
        case Kind::Move:
            context.moveTo(element.point);
            break;
        case Kind::Line:
            context.lineTo(element.point);
            break;
        case Kind::Curve:
            context.curveTo(element.control1, element.control2, element.point);
            break;
        case Kind::Close:
            context.closePath();
            break;
        }
    }
}

void BezierPath::stroke(GraphicsContext& context) const
{
    context.saveGState();
    context.setLineWidth(lineWidth_);
    // Either cap is set outright, since the context may come with the other one.
    if (lineCap_ == LineCap::Square)
        context.setLineCapSquare();
    else
        context.setLineCapButt();
    context.setLineDash(dash_.data(), int(dash_.size()), dashPhase_);
    addTo(context);
    context.strokePath();
    context.restoreGState();
}

void BezierPath::fill(GraphicsContext& context) const
{
    addTo(context);
    context.fillPath();
}

} // namespace pf
