#include "controls/images/VXTagFilterImages.h"

namespace {

// The tag on its 20 × 16 grid, y growing upwards: a body pointing left with
// its eyelet near the point, shifted by (dx, dy).
void addTag(pf::GraphicsContext& c, const pf::Rect& r, double dx, double dy)
{
    const double x = r.origin.x + dx, y = r.origin.y + dy;
    c.beginPath();
    c.moveTo({x + 1.5, y + 7});
    c.lineTo({x + 6, y + 11.5});
    c.lineTo({x + 16.5, y + 11.5});
    c.lineTo({x + 16.5, y + 2.5});
    c.lineTo({x + 6, y + 2.5});
    c.closePath();
}

void strokeTag(pf::GraphicsContext& c, const pf::Rect& r, double level, double width, double dx, double dy)
{
    c.setStrokeColor(level, level, level, 1);
    c.setLineWidth(width);
    addTag(c, r, dx, dy);
    c.strokePath();
}

// The eyelet, a 2 × 2 square.
pf::Rect eyelet(const pf::Rect& r) { return pf::makeRect(r.origin.x + 5, r.origin.y + 6, 2, 2); }

void fillEyelet(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    c.setFillColor(level, level, level, 1);
    c.fillRect(eyelet(r));
}

} // namespace

pf::Size VXTagFilterImageSize() { return {20, 16}; }

std::vector<QString> VXTagFilterImageNames()
{
    return {"tag_filter_off", "tag_filter_on_single", "tag_filter_on_multiple"};
}

void VXDrawTagFilterImage(pf::GraphicsContext& c, const QString& name, const pf::Rect& rect, double level)
{
    if (name == "tag_filter_off") {
        strokeTag(c, rect, level, 1, 0, 0);
        fillEyelet(c, rect, level);
        return;
    }
    if (name == "tag_filter_on_multiple") {
        // A second tag behind the first, up and to the right: more than one
        // tag passes.
        c.setStrokeColor(level, level, level, 1);
        c.setLineWidth(1.5);
        c.beginPath();
        c.moveTo({rect.origin.x + 8, rect.origin.y + 14.5});
        c.lineTo({rect.origin.x + 19.5, rect.origin.y + 14.5});
        c.lineTo({rect.origin.x + 19.5, rect.origin.y + 5});
        c.strokePath();
    }
    c.setFillColor(level, level, level, 1);
    addTag(c, rect, 0, 0);
    // The eyelet, run the other way round, stays a hole in the filled tag.
    const pf::Rect hole = eyelet(rect);
    c.moveTo({pf::minX(hole), pf::minY(hole)});
    c.lineTo({pf::maxX(hole), pf::minY(hole)});
    c.lineTo({pf::maxX(hole), pf::maxY(hole)});
    c.lineTo({pf::minX(hole), pf::maxY(hole)});
    c.closePath();
    c.fillPath();
}
