/*
 * Draws the bottom bar's pictures as plain vector shapes, picked by name. VXDrawBottomBarImage
 * sets the grey level and a line width of 1, then hands over to one helper, which may change the
 * width or fill and does not put it back. Offsets are in points with y upwards, made for the sizes
 * that VXBottomBarImageNames lists.
 */
#include "controls/images/VXBottomBarImages.h"

#include <cmath>

namespace {

// The inset of half a point keeps the 1-point line wholly inside the rectangle and on full points.
void strokeFrame(pf::GraphicsContext& c, const pf::Rect& r)
{
    c.beginPath();
    c.addRect(pf::insetRect(r, 0.5, 0.5));
    c.strokePath();
}

// A window with its side pane at the left.
void drawSidePane(pf::GraphicsContext& c, const pf::Rect& r)
{
    strokeFrame(c, r);
    c.fillRect(pf::makeRect(r.origin.x, r.origin.y, 5, r.size.height));
}

// A lens with its handle to the lower right.
void drawMagnifier(pf::GraphicsContext& c, const pf::Rect& r)
{
    // In the 14 × 14 picture the lens is centred at (6, 8) and the handle runs from (9.5, 4.5),
    // just outside the circle, to (13, 1).
    c.setLineWidth(1.5);
    const pf::Point centre{r.origin.x + 6, pf::maxY(r) - 6};
    c.beginPath();
    c.addArc(centre, 4.5, 0, 2 * M_PI, false);
    c.closePath();
    c.strokePath();
    c.setLineWidth(2.2);
    c.strokeLineSegment({centre.x + 3.5, centre.y - 3.5}, {pf::maxX(r) - 1, r.origin.y + 1});
}

// Two panes with a divider between them, faint while not split.
void drawSplit(pf::GraphicsContext& c, const pf::Rect& r, bool vertical, bool on, double level)
{
    strokeFrame(c, r);
    // The fill is set again because the divider's opacity differs from the frame's; this is why
    // the level is passed in. At 16 points wide the upright divider covers x 7 to 9.
    c.setFillColor(level, level, level, on ? 1 : 0.45);
    if (vertical)
        c.fillRect(pf::makeRect(std::round(pf::midX(r)) - 1, r.origin.y, 2, r.size.height));
    else
        c.fillRect(pf::makeRect(r.origin.x, std::round(pf::midY(r)) - 1, r.size.width, 2));
}

// A page with an arrow pointing into it.
void drawGotoPage(pf::GraphicsContext& c, const pf::Rect& r)
{
    // The page starts 4 points in, so the arrow's shaft from 0 to 8 crosses its left edge and ends
    // inside it.
    strokeFrame(c, pf::makeRect(r.origin.x + 4, r.origin.y, r.size.width - 4, r.size.height));
    c.setLineWidth(1.5);
    const double y = pf::midY(r);
    c.strokeLineSegment({r.origin.x, y}, {r.origin.x + 8, y});
    c.strokeLineSegment({r.origin.x + 5, y + 3}, {r.origin.x + 8, y});
    c.strokeLineSegment({r.origin.x + 5, y - 3}, {r.origin.x + 8, y});
}

// Up and down arrows, one above the other.
void drawPopupArrows(pf::GraphicsContext& c, const pf::Rect& r)
{
    // At 7 × 11 the upper triangle fills y 7 to 11 and the lower one 0 to 4, which leaves 3 points
    // between them.
    const double mid = pf::midX(r);
    c.beginPath();
    c.moveTo({r.origin.x, pf::maxY(r) - 4});
    c.lineTo({mid, pf::maxY(r)});
    c.lineTo({pf::maxX(r), pf::maxY(r) - 4});
    c.closePath();
    c.fillPath();
    c.beginPath();
    c.moveTo({r.origin.x, r.origin.y + 4});
    c.lineTo({mid, r.origin.y});
    c.lineTo({pf::maxX(r), r.origin.y + 4});
    c.closePath();
    c.fillPath();
}

// A chevron pointing up or down, with a bar across its point for the
// first and the last page.
void drawPageStep(pf::GraphicsContext& c, const pf::Rect& r, bool up, bool toEnd)
{
    c.setLineWidth(1.5);
    const double mid = pf::midX(r);
    // For a 12-point picture pointing up, the tip is at 9, the ends at 4 and the bar at 10.5 to
    // 12; pointing down, they are at 3, 8 and 0 to 1.5. The 3 points kept at the tip are the room
    // for the bar.
    const double tip = up ? pf::maxY(r) - 3 : r.origin.y + 3;
    const double base = up ? tip - 5 : tip + 5;
    c.beginPath();
    c.moveTo({mid - 5, base});
    c.lineTo({mid, tip});
    c.lineTo({mid + 5, base});
    c.strokePath();
    if (toEnd)
        c.fillRect(pf::makeRect(mid - 5, up ? pf::maxY(r) - 1.5 : r.origin.y, 10, 1.5));
}

} // namespace

std::vector<std::pair<QString, pf::Size>> VXBottomBarImageNames()
{
    std::vector<std::pair<QString, pf::Size>> names{{"doc_bottom_outline", {16, 12}},
                                                    {"doc_bottom_zoom", {14, 14}},
                                                    {"doc_bottom_goto_page", {16, 12}},
                                                    {"bottom_bar_popup_arrows", {7, 11}},
                                                    {"doc_bottom_split_toggle_split", {16, 12}},
                                                    {"doc_bottom_page_up", {12, 12}},
                                                    {"doc_bottom_page_down", {12, 12}},
                                                    {"doc_bottom_page_first", {12, 12}},
                                                    {"doc_bottom_page_last", {12, 12}}};
    // Adds four names, from doc_bottom_split_toggle_vertical_on to
    // doc_bottom_split_toggle_horizontal_off.
    for (const char* direction : {"vertical", "horizontal"})
        for (const char* state : {"on", "off"})
            names.push_back({QStringLiteral("doc_bottom_split_toggle_%1_%2").arg(direction, state), {16, 12}});
    return names;
}

// A name that matches no branch draws nothing, though the colours and line width are set by then.
// The split names are told apart by what they contain, so doc_bottom_split_toggle_split, with
// neither "horizontal" nor "_off", comes out as an upright divider at full strength.
void VXDrawBottomBarImage(pf::GraphicsContext& c, const QString& name, const pf::Rect& r, double level)
{
    c.setFillColor(level, level, level, 1);
    c.setStrokeColor(level, level, level, 1);
    c.setLineWidth(1);
    if (name == "doc_bottom_outline")
        drawSidePane(c, r);
    else if (name == "doc_bottom_zoom")
        drawMagnifier(c, r);
    else if (name == "doc_bottom_goto_page")
        drawGotoPage(c, r);
    else if (name == "bottom_bar_popup_arrows")
        drawPopupArrows(c, r);
    else if (name == "doc_bottom_page_up" || name == "doc_bottom_page_first")
        drawPageStep(c, r, true, name.endsWith("first"));
    else if (name == "doc_bottom_page_down" || name == "doc_bottom_page_last")
        drawPageStep(c, r, false, name.endsWith("last"));
    else if (name.startsWith("doc_bottom_split_toggle_"))
        drawSplit(c, r, !name.contains("horizontal"), !name.endsWith("_off"), level);
}
