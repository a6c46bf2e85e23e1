/*
 * Builds the list pictures as vector drawings, in a space where y grows upward. Each helper draws
 * one shape inside the rectangle it is given, at a grey level from 0 (black) to 1 (white). The two
 * public functions pair the helpers with a size and a level and hold the images in function
 * statics, made at the first call and shared by later callers.
 */
#include "controls/tables/VXTableViewImages.h"

namespace {

// An upward chevron: the editor box folds up when it is pressed.
void drawCollapseChevron(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    c.setLineWidth(1.5);
    c.setLineCapRound();
    c.setStrokeColor(level, level, level, 1);
    // The 1-point margins leave room for half of the 1.5-point stroke; at 9 × 5 the tip is at
    // (4.5, 4).
    c.moveTo({r.origin.x + 1, r.origin.y + 1});
    c.lineTo({r.origin.x + r.size.width / 2, r.origin.y + r.size.height - 1});
    c.lineTo({r.origin.x + r.size.width - 1, r.origin.y + 1});
    c.strokePath();
}

void drawCheckmark(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    c.setLineWidth(1.6);
    c.setLineCapRound();
    c.setStrokeColor(level, level, level, 1);
    // In the 8-point square the stroke runs (1, 4), (3.2, 1), (7, 7).
    c.moveTo({r.origin.x + 1, r.origin.y + r.size.height * 0.5});
    c.lineTo({r.origin.x + r.size.width * 0.4, r.origin.y + 1});
    c.lineTo({r.origin.x + r.size.width - 1, r.origin.y + r.size.height - 1});
    c.strokePath();
}

void drawDash(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    c.setFillColor(level, level, level, 1);
    // Centred on the height: y 3 to 5 in the 8-point square.
    c.fillRect(pf::makeRect(r.origin.x + 1, r.origin.y + r.size.height / 2 - 1, r.size.width - 2, 2));
}

} // namespace

std::shared_ptr<const VXControlImage> VXTableViewItemCollapseImage(bool dark)
{
    static const auto light = std::make_shared<VXControlImage>(
        pf::Size{9, 5}, [](pf::GraphicsContext& c, const pf::Rect& r) { drawCollapseChevron(c, r, 0.35); });
    static const auto darkImage = std::make_shared<VXControlImage>(
        pf::Size{9, 5}, [](pf::GraphicsContext& c, const pf::Rect& r) { drawCollapseChevron(c, r, 0.8); });
    return dark ? darkImage : light;
}

std::shared_ptr<const VXControlImage> VXTableViewStateImage(bool mixed, bool inverted)
{
    // Black marks on the list's background, white ones on a selected row.
    static const std::shared_ptr<const VXControlImage> images[2][2] = {
        {std::make_shared<VXControlImage>(pf::Size{8, 8}, [](pf::GraphicsContext& c, const pf::Rect& r) { drawCheckmark(c, r, 0); }),
         std::make_shared<VXControlImage>(pf::Size{8, 8}, [](pf::GraphicsContext& c, const pf::Rect& r) { drawCheckmark(c, r, 1); })},
        {std::make_shared<VXControlImage>(pf::Size{8, 8}, [](pf::GraphicsContext& c, const pf::Rect& r) { drawDash(c, r, 0); }),
         std::make_shared<VXControlImage>(pf::Size{8, 8}, [](pf::GraphicsContext& c, const pf::Rect& r) { drawDash(c, r, 1); })},
    };
    // A mixed state on a selected row picks images[1][1], the white dash.
    return images[mixed ? 1 : 0][inverted ? 1 : 0];
}
