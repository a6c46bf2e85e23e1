#include "controls/images/VXMarkerFilterImages.h"

namespace {

// The funnel on its 20 × 16 grid, y growing upwards: a wide rim at the top
// narrowing to a stem cut aslant at the bottom.
void addFunnel(pf::GraphicsContext& c, const pf::Rect& r)
{
    const double x = r.origin.x, y = r.origin.y;
    c.beginPath();
    c.moveTo({x + 2, y + 14});
    c.lineTo({x + 18, y + 14});
    c.lineTo({x + 11.5, y + 7.5});
    c.lineTo({x + 11.5, y + 1.5});
    c.lineTo({x + 8.5, y + 3.5});
    c.lineTo({x + 8.5, y + 7.5});
    c.closePath();
}

void strokeFunnel(pf::GraphicsContext& c, const pf::Rect& r, double level, double width)
{
    c.setStrokeColor(level, level, level, 1);
    c.setLineWidth(width);
    addFunnel(c, r);
    c.strokePath();
}

} // namespace

pf::Size VXMarkerFilterImageSize() { return {20, 16}; }

std::vector<QString> VXMarkerFilterImageNames()
{
    return {"marker_filter_off", "marker_filter_on_single", "marker_filter_on_multiple"};
}

void VXDrawMarkerFilterImage(pf::GraphicsContext& c, const QString& name, const pf::Rect& rect, double level)
{
    if (name == VXMarkerFilterColorMaskName) {
        c.setFillColor(0, 0, 0, 1);
        addFunnel(c, rect);
        c.fillPath();
        return;
    }
    if (name == "marker_filter_off") {
        strokeFunnel(c, rect, level, 1);
        return;
    }
    strokeFunnel(c, rect, level, 1.5);
    if (name != "marker_filter_on_multiple")
        return;
    // A second rim behind the first: more than one marker passes.
    const double x = rect.origin.x, y = rect.origin.y;
    c.beginPath();
    c.moveTo({x + 5, y + 15.5});
    c.lineTo({x + 19.5, y + 15.5});
    c.lineTo({x + 14, y + 10});
    c.strokePath();
}
