#pragma once
// A path that keeps its own stroke settings (line width, cap, dash), for
// outlines built once and stroked later, such as the frames of drawn
// objects. Stroking applies the settings to the context only for the
// stroke; the context's own state is left as it was.

#include "pf/Geometry.h"

#include <vector>

namespace pf {

class GraphicsContext;

class BezierPath {
public:
    enum class LineCap { Butt, Square };

    void moveTo(Point point);
    void lineTo(Point point);
    void curveTo(Point control1, Point control2, Point end);
    void closePath();
    void appendRect(const Rect& rect);
    bool isEmpty() const { return elements_.empty(); }

    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    LineCap lineCap() const { return lineCap_; }
    void setLineCap(LineCap cap) { lineCap_ = cap; }
    // No lengths: solid.
    const std::vector<double>& lineDash() const { return dash_; }
    double lineDashPhase() const { return dashPhase_; }
    void setLineDash(const double* lengths, int count, double phase);

    // In the context's stroke colour.
    void stroke(GraphicsContext& context) const;
    // In the context's fill colour (non-zero winding).
    void fill(GraphicsContext& context) const;

    // The path's elements, for code that measures or checks a path.
    enum class Kind { Move, Line, Curve, Close };
    struct Element {
        Kind kind;
        Point point;                  // the end point (none for Close)
        Point control1, control2;     // Curve only
    };
    const std::vector<Element>& elements() const { return elements_; }

private:
    void addTo(GraphicsContext& context) const;

    std::vector<Element> elements_;
    double lineWidth_ = 1;
    LineCap lineCap_ = LineCap::Butt;
    std::vector<double> dash_;
    double dashPhase_ = 0;
};

} // namespace pf
