/*
 * Keeps a table of named pictures, each a natural size and a drawing function, and paints them at
 * the size asked for. The table is built on the first lookup and only read after that; most
 * pictures are entered twice, the second time with "~dark" after the name and a lighter grey.
 * Drawing functions work in natural coordinates with y upwards, and drawInRect maps these to the
 * target and brackets the graphics state. The fitted, tinted, button and bitmap drawings all go
 * through drawInRect, adding layers, opacity or blending around it.
 */
#include "controls/images/VXControlImage.h"
#include "controls/images/VXBottomBarImages.h"
#include "controls/images/VXToolbarImages.h"
#include "controls/images/VXMarkerFilterImages.h"
#include "controls/images/VXStoryImages.h"
#include "controls/images/VXTableCellTypeImages.h"
#include "controls/images/VXTagFilterImages.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "controls/drawing/VXControlDrawing.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

using Registry = std::map<QString, std::shared_ptr<const VXControlImage>>;

// Sets fill and stroke together, both opaque, so that a picture can mix filled and stroked parts
// in one colour. A helper that needs another fill sets it after this call.
void setGray(pf::GraphicsContext& c, double level)
{
    c.setFillColor(level, level, level, 1);
    c.setStrokeColor(level, level, level, 1);
}

// A downward chevron (the arrow of pop-up buttons), 9 × 6.
void drawPopupArrow(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.5);
    c.beginPath();
    // At 9 × 6 the line runs (1, 5), (4.5, 1), (8, 5); the point of margin leaves room for the
    // stroke's width.
    c.moveTo({r.origin.x + 1, r.origin.y + r.size.height - 1});
    c.lineTo({pf::midX(r), r.origin.y + 1});
    c.lineTo({r.origin.x + r.size.width - 1, r.origin.y + r.size.height - 1});
    c.strokePath();
}

// A paragraph of three lines with an arrow along it, 18 × 14.
void drawDirection(pf::GraphicsContext& c, const pf::Rect& r, bool rtl, double level)
{
    setGray(c, level);
    c.setLineWidth(1.5);
    const double x0 = r.origin.x + 2, x1 = r.origin.x + r.size.width - 2;
    // Two of the three lines are text, 4 points shorter on the side where reading ends: at 18
    // points wide they run 2 to 14 less 2, so 2 to 12, from left to right, and 6 to 16 from right
    // to left.
    for (int i = 0; i < 2; ++i) {
        const double y = r.origin.y + r.size.height - 3 - 3.5 * i;
        c.strokeLineSegment({rtl ? x0 + 4 : x0, y}, {rtl ? x1 : x1 - 4, y});
    }
    const double y = r.origin.y + 3;
    c.strokeLineSegment({x0, y}, {x1, y});
    // The arrow is the third line. Its head sits at the end the text runs to, and dir points from
    // there back along the shaft, so the barbs start 3 points behind the tip.
    const double head = rtl ? x0 : x1, dir = rtl ? 1 : -1;
    c.beginPath();
    c.moveTo({head + dir * 3, y + 2.5});
    c.lineTo({head, y});
    c.lineTo({head + dir * 3, y - 2.5});
    c.strokePath();
}

// A cogwheel of eight teeth, 16 × 16.
void drawCogwheel(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    const pf::Point centre{pf::midX(r), pf::midY(r)};
    c.beginPath();
    // Sixteen corners, 22.5 degrees apart, switch between radius 7.5 and 5.5; each pair makes one
    // tooth, eight in all.
    for (int i = 0; i < 16; ++i) {
        const double angle = i * M_PI / 8;
        const double radius = (i % 2 == 0) ? 7.5 : 5.5;
        const pf::Point p{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        if (i == 0)
            c.moveTo(p);
        else
            c.lineTo(p);
    }
    c.closePath();
    c.fillPath();
    // The hub is a hole, not a painted disc. Copy replaces what is there with full transparency,
    // where Normal blending of a clear colour would change nothing. It clears whatever the current
    // layer holds at that place, so inside a transparency layer only the wheel is cut and the
    // ground shows through.
    c.setFillColor(0, 0, 0, 0);
    c.setBlendMode(pf::GraphicsContext::BlendMode::Copy);
    c.beginPath();
    c.addArc(centre, 2.5, 0, 2 * M_PI, false);
    c.closePath();
    c.fillPath();
    // Back to Normal, so that later drawing in the same state blends again.
    c.setBlendMode(pf::GraphicsContext::BlendMode::Normal);
}

// The pointer over a ruler tab that can be moved: the tab's stem and foot
// between two arrowheads, black edged in white so it shows on any ground.
// Drawn on a 16-point grid whose point (7, 8) is the pointer's hot spot.
void drawMoveTabCursor(pf::GraphicsContext& c, const pf::Rect& rect)
{
    // The grid unit comes from the width alone and serves both axes, so the rectangle is taken to
    // be square.
    const double k = rect.size.width / 16.0;
    const auto at = [&](double x, double y) { return pf::Point{rect.origin.x + x * k, rect.origin.y + y * k}; };
    // Builds one path of three closed parts, the stem with its foot and the two arrowheads. It
    // begins a new path each time, as it is run once for the edge and once for the body.
    const auto shape = [&] {
        c.beginPath();
        c.moveTo(at(6, 3));
        c.lineTo(at(8, 3));
        c.lineTo(at(8, 10));
        c.lineTo(at(11, 10));
        c.lineTo(at(11, 12));
        c.lineTo(at(6, 12));
        c.closePath();
        for (const bool left : {true, false}) {
            const double tip = left ? 0.5 : 15.5;
            const double base = left ? 4.5 : 11.5;
            c.moveTo(at(tip, 6));
            c.lineTo(at(base, 3.5));
            c.lineTo(at(base, 8.5));
            c.closePath();
        }
    };
    // The white stroke goes first and is 2 units wide, centred on the outline. The black fill then
    // covers its inner half, which leaves a white edge of 1 unit; in the other order the white
    // would eat into the shape.
    c.setLineWidth(2 * k);
    c.setStrokeColor(1, 1, 1, 1);
    shape();
    c.strokePath();
    c.setFillColor(0, 0, 0, 1);
    shape();
    c.fillPath();
}

// Two chevrons, up above down (a pop-up that lists choices), 7 × 11.
void drawDoubleArrow(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.5);
    const double x0 = r.origin.x + 1, x1 = pf::maxX(r) - 1, mid = pf::midX(r);
    const double top = pf::maxY(r), bottom = r.origin.y;
    c.beginPath();
    c.moveTo({x0, top - 4});
    c.lineTo({mid, top - 1});
    c.lineTo({x1, top - 4});
    // The second moveTo starts a separate chevron in the same path, so one stroke paints both. At
    // 7 × 11 the tips are at y 10 and y 1, with the open ends at 7 and 4.
    c.moveTo({x0, bottom + 4});
    c.lineTo({mid, bottom + 1});
    c.lineTo({x1, bottom + 4});
    c.strokePath();
}

// A small filled triangle pointing down (a toolbar item with a menu), 7 × 5.
void drawDownTriangle(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    // The triangle fills its rectangle from edge to edge, with no margin, because it is filled and
    // has no stroke to make room for.
    setGray(c, level);
    c.beginPath();
    c.moveTo({r.origin.x, pf::maxY(r)});
    c.lineTo({pf::maxX(r), pf::maxY(r)});
    c.lineTo({pf::midX(r), r.origin.y});
    c.closePath();
    c.fillPath();
}

// A check mark, 11 × 11.
void drawOk(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.8);
    c.beginPath();
    // The offsets are fixed from the lower left corner, so the mark fits the 11 × 11 size it is
    // listed with and would not grow with a larger natural size.
    c.moveTo({r.origin.x + 1.5, r.origin.y + 5.5});
    c.lineTo({r.origin.x + 4.5, r.origin.y + 2});
    c.lineTo({r.origin.x + 9.5, r.origin.y + 9.5});
    c.strokePath();
}

// The character attributes button's letter: a capital A, 16 × 16.
void drawCharacterAttributesLetter(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.6);
    c.beginPath();
    c.moveTo({r.origin.x + 3, r.origin.y + 2});
    c.lineTo({pf::midX(r), pf::maxY(r) - 2});
    c.lineTo({pf::maxX(r) - 3, r.origin.y + 2});
    c.strokePath();
    // At the bar's height the legs stand at about 5.1 and 10.9 in a 16-point picture; the bar from
    // 5.5 to 10.5 ends within the width of their strokes.
    c.strokeLineSegment({r.origin.x + 5.5, r.origin.y + 7}, {pf::maxX(r) - 5.5, r.origin.y + 7});
}

// A cross, 11 × 11.
void drawDelete(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.8);
    // Measured from all four edges, so the same cross also serves the 14 × 14 image_view_delete.
    c.strokeLineSegment({r.origin.x + 2, r.origin.y + 2}, {pf::maxX(r) - 2, pf::maxY(r) - 2});
    c.strokeLineSegment({r.origin.x + 2, pf::maxY(r) - 2}, {pf::maxX(r) - 2, r.origin.y + 2});
}

// The buttons that take the formatting off a find or replace expression: a
// letter T with a small cross at its foot, on a 16-point grid (y upwards).
void drawRemoveFormatting(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    const double x = r.origin.x, y = r.origin.y;
    // The bar spans x 2 to 12 and the stem 6 to 8, both centred on 7. The stem ends at y 3, and
    // the cross keeps to x 10 to 15, clear of it.
    c.fillRect(pf::makeRect(x + 2, y + 12, 10, 2));
    c.fillRect(pf::makeRect(x + 6, y + 3, 2, 9));
    c.setLineWidth(1.5);
    c.strokeLineSegment({x + 10, y + 1}, {x + 15, y + 6});
    c.strokeLineSegment({x + 10, y + 6}, {x + 15, y + 1});
}

// Where a background image stands on the page, 16 × 16 (y upwards): the
// page's outline with the image as a block at one of nine places (column and
// row 0 to 2, row 0 at the top), four blocks apart for a tiled image (place
// 9), or one block over the whole page for an image fitted to it (place 10).
void drawBackgroundImagePlace(pf::GraphicsContext& c, const pf::Rect& r, int place, double level)
{
    setGray(c, level);
    const pf::Rect page = pf::makeRect(r.origin.x + 2.5, r.origin.y + 0.5, 11, 15);
    c.setLineWidth(1);
    c.beginPath();
    c.addRect(page);
    c.strokePath();
    // The inner area is 8 × 12, from (4, 2) to (12, 14); the blocks below are laid out in it.
    const pf::Rect inner = pf::insetRect(page, 1.5, 1.5);
    if (place == 10) {
        c.fillRect(inner);
        return;
    }
    if (place == 9) {
        // Blocks of 3 × 5 at steps of 5 and 7 reach exactly to the inner area's four corners, with
        // 2 points between them.
        for (int column = 0; column < 2; ++column)
            for (int row = 0; row < 2; ++row)
                c.fillRect(pf::makeRect(inner.origin.x + column * 5, inner.origin.y + row * 7, 3, 5));
        return;
    }
    const double block = 4;
    // The place counts along the rows from the top left. Place 5 gives column 2 and row 1, so x =
    // 4 + 2 · (8 - 4) / 2 = 8 and y = 14 - 4 - (12 - 4) / 2 = 6: the middle of the right edge.
    const int column = place % 3, row = place / 3;
    const double x = inner.origin.x + column * (inner.size.width - block) / 2;
    // Row 0 is the top while y grows upwards, so the row's offset is taken off the upper edge.
    const double y = pf::maxY(inner) - block - row * (inner.size.height - block) / 2;
    c.fillRect(pf::makeRect(x, y, block, block));
}

// The find-set window's run button: a triangle pointing ahead to start, a
// square to stop.
void drawRunSymbol(pf::GraphicsContext& c, const pf::Rect& r, bool stop, double level)
{
    setGray(c, level);
    // In the 24 × 24 picture this leaves 4 to 20. The square takes one point less on every side, 5
    // to 19, and the triangle spans 5 to 20 across.
    const pf::Rect inner = pf::insetRect(r, 4, 4);
    if (stop) {
        c.fillRect(pf::insetRect(inner, 1, 1));
        return;
    }
    c.beginPath();
    c.moveTo({inner.origin.x + 1, inner.origin.y});
    c.lineTo({pf::maxX(inner), pf::midY(inner)});
    c.lineTo({inner.origin.x + 1, pf::maxY(inner)});
    c.closePath();
    c.fillPath();
}

// A plus, 11 × 11: the add buttons of bottom bars.
void drawPlus(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.6);
    // Both strokes run between the edges less one point, so the sign also fits the 16-point
    // icon_16_plus.
    c.strokeLineSegment({pf::midX(r), r.origin.y + 1}, {pf::midX(r), pf::maxY(r) - 1});
    c.strokeLineSegment({r.origin.x + 1, pf::midY(r)}, {pf::maxX(r) - 1, pf::midY(r)});
}

// Three dots in a row: the popup button of a list row.
void drawEllipsis(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    // The gap is what three squares leave, shared by two: at 12 points (12 - 7.5) / 2 = 2.25,
    // which puts them at 0, 4.75 and 9.5.
    const double side = 2.5, gap = (r.size.width - 3 * side) / 2;
    for (int dot = 0; dot < 3; ++dot)
        c.fillRect(pf::makeRect(r.origin.x + dot * (side + gap), pf::midY(r) - side / 2, side, side));
}

// A card with two lines of text: an index record.
void drawIndexRecord(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1);
    // At 16 × 16 the card spans (2.5, 3.5) to (13.5, 12.5). The half points put its 1-point edges
    // on full points.
    const double x = r.origin.x + 2.5, y = r.origin.y + 3.5, w = r.size.width - 5, h = r.size.height - 7;
    c.strokeLineSegment({x, y}, {x + w, y});
    c.strokeLineSegment({x + w, y}, {x + w, y + h});
    c.strokeLineSegment({x + w, y + h}, {x, y + h});
    c.strokeLineSegment({x, y + h}, {x, y});
    c.fillRect(pf::makeRect(x + 2, y + h - 3.5, w - 4, 1.2));
    // The second line is 3 points shorter than the first, as the end of a text would be.
    c.fillRect(pf::makeRect(x + 2, y + h - 6.5, w - 7, 1.2));
}

// A caret with a flag beside it: a mark put at the caret.
void drawInsertMark(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.4);
    const double x = r.origin.x + 3;
    c.strokeLineSegment({x, r.origin.y + 0.5}, {x, pf::maxY(r) - 0.5});
    // The flag starts 1 point right of the caret's middle line and hangs from near its top: x 4 to
    // 10 and y 6 to 10 at 11 × 11.
    c.fillRect(pf::makeRect(x + 1, pf::maxY(r) - 5, r.size.width - 5, 4));
}

// Two overlapping sheets, 13 × 11: duplicating.
void drawDuplicate(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.2);
    // The sheets are outlines without a fill, so the lines of both show where they overlap. The
    // second is shifted by 3 across and 2 up.
    for (const pf::Rect& sheet : {pf::makeRect(r.origin.x + 1.5, r.origin.y + 1.5, 7, 6),
                                  pf::makeRect(r.origin.x + 4.5, r.origin.y + 3.5, 7, 6)}) {
        c.beginPath();
        c.addRect(sheet);
        c.strokePath();
    }
}

// A folder with its tab at the top left, 14 × 12; the library's holds
// three lines (all its actions).
void drawFolder(pf::GraphicsContext& c, const pf::Rect& r, double level, bool library)
{
    setGray(c, level);
    c.setLineWidth(1.1);
    // The body stops 3 points below the top edge, which leaves room for the 2-point tab. At 14 ×
    // 12 the body reaches y 9 and the tab y 11.
    const pf::Rect body = pf::makeRect(r.origin.x + 1, r.origin.y + 1, r.size.width - 2, r.size.height - 4);
    c.beginPath();
    c.addRect(body);
    c.strokePath();
    c.fillRect(pf::makeRect(body.origin.x, pf::maxY(body), 5, 2));
    if (library)
        for (int line = 0; line < 3; ++line) {
            // The lines stand at y 3, 5.2 and 7.4 within a body that spans 1 to 9.
            const double y = body.origin.y + 2 + line * 2.2;
            c.strokeLineSegment({body.origin.x + 2.5, y}, {pf::maxX(body) - 2.5, y});
        }
}

// A magnifier, 12 × 12: a stored find action; struck through when the
// action is missing.
void drawFindAction(pf::GraphicsContext& c, const pf::Rect& r, double level, bool missing)
{
    setGray(c, level);
    c.setLineWidth(1.4);
    const pf::Point centre{r.origin.x + 4.75, r.origin.y + 7.25};
    c.beginPath();
    // The pen is put on the arc's own starting point, to the right of the centre, so no line leads
    // into the circle.
    c.moveTo({centre.x + 3.25, centre.y});
    c.addArc(centre, 3.25, 0, 2 * M_PI, false);
    c.strokePath();
    c.strokeLineSegment({r.origin.x + 7, r.origin.y + 4.5}, {pf::maxX(r) - 1, r.origin.y + 1});
    // The stroke runs from the lower left to the upper right, across the handle's direction, so it
    // stays apart from it.
    if (missing)
        c.strokeLineSegment({r.origin.x + 1, r.origin.y + 1}, {pf::maxX(r) - 1, pf::maxY(r) - 1});
}

// The page inspector's tabs: a page outline whose marked band tells the
// kind of page. The first page is marked across its top, an odd (right-hand)
// page down its right edge, an even page down its left; all pages are two
// pages side by side.
void drawPageKind(pf::GraphicsContext& c, const pf::Rect& r, int kind, double level)
{
    setGray(c, level);
    c.setLineWidth(1);
    // Strokes a page in the given column and returns its outline, which the marked band is then
    // measured from. The half-point inset keeps the 1-point line inside the column.
    auto page = [&](double x, double width) {
        const pf::Rect outline = pf::makeRect(x + 0.5, r.origin.y + 1.5, width - 1, r.size.height - 3);
        c.beginPath();
        c.moveTo({outline.origin.x, outline.origin.y});
        c.lineTo({pf::maxX(outline), outline.origin.y});
        c.lineTo({pf::maxX(outline), pf::maxY(outline)});
        c.lineTo({outline.origin.x, pf::maxY(outline)});
        c.closePath();
        c.strokePath();
        return outline;
    };
    // Kinds follow the order of the pageKinds table in registry(): 0 first, 1 odd, 2 even, 3 all.
    // At 16 points the two pages have columns of 7 points, at 1 and at 8.
    if (kind == 3) {
        page(r.origin.x + 1, r.size.width / 2 - 1);
        page(r.origin.x + r.size.width / 2, r.size.width / 2 - 1);
        return;
    }
    // A single page takes the middle half of the width, 4 to 12 in a 16-point picture.
    const pf::Rect p = page(r.origin.x + r.size.width / 4, r.size.width / 2);
    const double band = 3;
    if (kind == 0)
        c.fillRect(pf::makeRect(p.origin.x, pf::maxY(p) - band, p.size.width, band));
    else if (kind == 1)
        c.fillRect(pf::makeRect(pf::maxX(p) - band, p.origin.y, band, p.size.height));
    else
        c.fillRect(pf::makeRect(p.origin.x, p.origin.y, band, p.size.height));
}

// A page standing upright or lying on its side, with two lines of text.
void drawOrientation(pf::GraphicsContext& c, const pf::Rect& r, bool landscape, double level)
{
    setGray(c, level);
    c.setLineWidth(1);
    const double width = landscape ? 15 : 11, height = landscape ? 11 : 15;
    // Rounding first and then adding 0.5 puts the 1-point outline on full points for both shapes.
    // Upright in 18 × 18: 9 - 5.5 = 3.5 rounds to 4, so the left edge is at 4.5, and the bottom
    // edge is at 2.5.
    const pf::Rect page = pf::makeRect(std::round(pf::midX(r) - width / 2) + 0.5, std::round(pf::midY(r) - height / 2) + 0.5,
                                       width - 1, height - 1);
    c.beginPath();
    c.moveTo({page.origin.x, page.origin.y});
    c.lineTo({pf::maxX(page), page.origin.y});
    c.lineTo({pf::maxX(page), pf::maxY(page)});
    c.lineTo({page.origin.x, pf::maxY(page)});
    c.closePath();
    c.strokePath();
    for (int line = 1; line <= 2; ++line)
        c.fillRect(pf::makeRect(page.origin.x + 2, pf::maxY(page) - 1 - 3 * line, page.size.width - 4, 1));
}

// A framed square with a lighter inside (a generic toolbar picture) of the
// side; the item's images come in 24 and 32 points.
void drawToolbarSquare(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.fillRect(pf::makeRect(r.origin.x + 3, r.origin.y + 3, r.size.width - 6, r.size.height - 6));
    // The inside takes the opposite grey: 0.75 within 0.25 for the plain picture, 0.15 within 0.85
    // for the dark one. The border stays 3 points wide at both sizes.
    c.setFillColor(1 - level, 1 - level, 1 - level, 1);
    c.fillRect(pf::makeRect(r.origin.x + 6, r.origin.y + 6, r.size.width - 12, r.size.height - 12));
}

// An eye (show the picture), 16 × 16; struck through (hide it), 14 × 14.
void drawEye(pf::GraphicsContext& c, const pf::Rect& r, double level, bool struck)
{
    setGray(c, level);
    c.setLineWidth(1.3);
    const pf::Point centre{pf::midX(r), pf::midY(r)};
    // Half the eye's width and a quarter of the height. At 16 × 16 that is 7 and 4: the control
    // points lie 6.4 off the middle, the lids reach three quarters of that, 4.8, and the pupil's
    // radius is 3.2.
    const double w = r.size.width / 2 - 1, h = r.size.height / 4;
    c.beginPath();
    c.moveTo({centre.x - w, centre.y});
    c.curveTo({centre.x - w / 2, centre.y + h * 1.6}, {centre.x + w / 2, centre.y + h * 1.6}, {centre.x + w, centre.y});
    c.curveTo({centre.x + w / 2, centre.y - h * 1.6}, {centre.x - w / 2, centre.y - h * 1.6}, {centre.x - w, centre.y});
    c.closePath();
    c.strokePath();
    c.beginPath();
    c.addArc(centre, h * 0.8, 0, 2 * M_PI, false);
    c.closePath();
    c.fillPath();
    if (struck)
        c.strokeLineSegment({r.origin.x + 2, r.origin.y + 2}, {pf::maxX(r) - 2, pf::maxY(r) - 2});
}

// A picture with a frame and a hill (an image goes here), 16 × 16.
void drawPicturePrompt(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.2);
    c.beginPath();
    // The frame follows the rectangle's size, but the hill's corners below are fixed offsets for
    // 16 × 16.
    c.addRect(pf::makeRect(r.origin.x + 1.5, r.origin.y + 2.5, r.size.width - 3, r.size.height - 5));
    c.strokePath();
    c.beginPath();
    c.moveTo({r.origin.x + 3, r.origin.y + 4});
    c.lineTo({r.origin.x + 7, r.origin.y + 9});
    c.lineTo({r.origin.x + 10, r.origin.y + 6});
    c.lineTo({r.origin.x + 13, r.origin.y + 4});
    c.closePath();
    c.fillPath();
}

// The page picture's empty image well, 160 × 90: a picture framed by a
// dashed line in the upper part; the lower 29 points are left to the
// caption the picture draws under it.
void drawPageImageWell(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    // The numbers below are on the 160 × 90 grid and are scaled apart for width and height.
    const double sx = r.size.width / 160, sy = r.size.height / 90;
    auto at = [&](double x, double y) { return pf::Point{r.origin.x + x * sx, r.origin.y + y * sy}; };
    c.setLineWidth(1.5);
    const double dash[] = {4, 3};
    c.setLineDash(dash, 2, 0);
    c.beginPath();
    c.addRect(pf::makeRect(r.origin.x + 58 * sx, r.origin.y + 36 * sy, 44 * sx, 48 * sy));
    c.strokePath();
    // The dash is taken off again, otherwise the inner picture's frame would be broken up too.
    c.setLineDash(nullptr, 0, 0);
    c.beginPath();
    c.addRect(pf::makeRect(r.origin.x + 66 * sx, r.origin.y + 46 * sy, 28 * sx, 28 * sy));
    c.strokePath();
    // Hills and a sun.
    c.beginPath();
    c.moveTo(at(67, 47));
    c.lineTo(at(76, 60));
    c.lineTo(at(82, 54));
    c.lineTo(at(93, 47));
    c.closePath();
    c.fillPath();
    c.beginPath();
    // The radius takes the smaller of the two factors, so the sun stays round when the sides are
    // scaled unequally.
    c.addArc(at(86, 66), 3 * std::min(sx, sy), 0, 2 * M_PI, false);
    c.fillPath();
}

// The object overlay's buttons, 16 × 16: a bin (delete), a pencil (edit),
// a root sign (edit the equation), a double arrow between two bars (fit the
// width, or turned, the height).
void drawOverlayBin(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.3);
    const double x = r.origin.x, y = r.origin.y;
    c.strokeLineSegment({x + 2, y + 13}, {x + 14, y + 13});
    c.strokeLineSegment({x + 6, y + 14.5}, {x + 10, y + 14.5});
    // The body is left open at the top, where the lid's line at y 13 closes it. This drawing is
    // also listed as icon_16_trash.
    c.beginPath();
    c.moveTo({x + 3.5, y + 13});
    c.lineTo({x + 4.5, y + 1.5});
    c.lineTo({x + 11.5, y + 1.5});
    c.lineTo({x + 12.5, y + 13});
    c.strokePath();
    c.strokeLineSegment({x + 6.5, y + 4}, {x + 6.5, y + 11});
    c.strokeLineSegment({x + 9.5, y + 4}, {x + 9.5, y + 11});
}

// One filled outline with its point at the lower left, (2, 2), and its blunt end at the upper
// right. It is also listed as icon_16_pencil.
void drawOverlayPencil(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    const double x = r.origin.x, y = r.origin.y;
    c.beginPath();
    c.moveTo({x + 2, y + 2});
    c.lineTo({x + 5.5, y + 3});
    c.lineTo({x + 14, y + 11.5});
    c.lineTo({x + 11.5, y + 14});
    c.lineTo({x + 3, y + 5.5});
    c.closePath();
    c.fillPath();
}

// One open line: a short tick, down to (7, 2), up to (10, 14), then the bar to the right under
// which the radicand would stand.
void drawOverlayRoot(pf::GraphicsContext& c, const pf::Rect& r, double level)
{
    setGray(c, level);
    c.setLineWidth(1.5);
    const double x = r.origin.x, y = r.origin.y;
    c.beginPath();
    c.moveTo({x + 1.5, y + 7});
    c.lineTo({x + 4, y + 8});
    c.lineTo({x + 7, y + 2});
    c.lineTo({x + 10, y + 14});
    c.lineTo({x + 15, y + 14});
    c.strokePath();
}

void drawOverlayFit(pf::GraphicsContext& c, const pf::Rect& r, double level, bool vertical)
{
    setGray(c, level);
    c.setLineWidth(1.3);
    const double x = r.origin.x, y = r.origin.y;
    // Drawn for the width; the height's is the same turned a quarter.
    auto at = [&](double u, double v) { return vertical ? pf::Point{x + v, y + u} : pf::Point{x + u, y + v}; };
    c.strokeLineSegment(at(1.5, 3), at(1.5, 13));
    c.strokeLineSegment(at(14.5, 3), at(14.5, 13));
    c.strokeLineSegment(at(4, 8), at(12, 8));
    for (double end : {4.0, 12.0}) {
        // The barbs lead back towards the middle at 8: from 4 to 7, and from 12 to 9.
        const double back = end < 8 ? end + 3 : end - 3;
        c.strokeLineSegment(at(end, 8), at(back, 5));
        c.strokeLineSegment(at(end, 8), at(back, 11));
    }
}

// A sheet of paper with a folded corner and lines of text: what stands for
// a template that brings no picture of its own.
void drawTemplateIcon(pf::GraphicsContext& c, const pf::Rect& r)
{
    // All measures are shares of the width or height, so the sheet keeps its look at other natural
    // sizes. The colours are fixed and no level is taken: it is white paper with grey lines
    // whatever the appearance.
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    const double left = x + w * 0.16, right = x + w * 0.84, top = y + h * 0.06, bottom = y + h * 0.94;
    const double fold = w * 0.2;
    c.beginPath();
    c.moveTo({left, top});
    c.lineTo({right - fold, top});
    c.lineTo({right, top + fold});
    c.lineTo({right, bottom});
    c.lineTo({left, bottom});
    c.closePath();
    c.setFillColor(1, 1, 1, 1);
    c.setStrokeColor(0.55, 0.55, 0.55, 1);
    // The line width is 2 at the listed 128 points.
    c.setLineWidth(w / 64);
    c.fillAndStrokePath();
    c.beginPath();
    c.moveTo({right - fold, top});
    c.lineTo({right - fold, top + fold});
    c.lineTo({right, top + fold});
    c.strokePath();
    c.setStrokeColor(0.75, 0.75, 0.75, 1);
    for (int line = 0; line < 7; ++line) {
        // At 128 points the lines start at 48.64 and step by 11.52. The seventh lies at 117.76,
        // inside the sheet's edge at 120.32, so a further line would not fit. That last one ends
        // halfway across.
        const double at = top + fold * 1.6 + line * h * 0.09;
        const double end = line == 6 ? left + (right - left) * 0.5 : right - w * 0.08;
        c.strokeLineSegment({left + w * 0.08, at}, {end, at});
    }
}

// The list level buttons, 16 × 14: three lines of text and an arrowhead that
// points the way the button moves them (left, right), or for the reset an
// arrow to the bar of the line's start, which is on the right in a
// right-to-left paragraph.
enum class ListLevelSymbol { Left, Right, Reset };

void drawListLevel(pf::GraphicsContext& c, const pf::Rect& r, ListLevelSymbol symbol, bool rtl, double level)
{
    setGray(c, level);
    c.setLineWidth(1.5);
    // Only the reset follows the writing direction. Left and Right name a fixed way to point, so
    // their pictures are the same under "~ltr" and "~rtl".
    const bool mirrored = symbol == ListLevelSymbol::Reset && rtl;
    // Mirrors a horizontal offset about the picture's middle when needed: in 16 points, 2 becomes
    // 14 and the bar at 0.75 moves to 15.25.
    auto x = [&](double at) { return mirrored ? r.origin.x + r.size.width - at : r.origin.x + at; };
    for (int line = 0; line < 3; ++line) {
        const double y = r.origin.y + 2.5 + line * 4.5;
        c.strokeLineSegment({x(9), y}, {x(15), y});
    }
    const double mid = pf::midY(r);
    const bool pointsLeft = symbol == ListLevelSymbol::Left || symbol == ListLevelSymbol::Reset;
    // Lines take x 9 to 15, so the arrowhead keeps to the left of them: tip 2 and back 6 pointing
    // left, tip 7 and back 3 pointing right.
    const double tip = pointsLeft ? 2 : 7, back = pointsLeft ? 6 : 3;
    c.beginPath();
    c.moveTo({x(tip), mid});
    c.lineTo({x(back), mid + 3.5});
    c.lineTo({x(back), mid - 3.5});
    c.closePath();
    c.fillPath();
    if (symbol == ListLevelSymbol::Reset)
        c.strokeLineSegment({x(0.75), r.origin.y + 1}, {x(0.75), r.origin.y + r.size.height - 1});
}

// Enters a picture under its name. A name entered again replaces the earlier picture, so the order
// of the calls matters where names coincide.
void add(Registry& registry, const QString& name, pf::Size size, VXControlImage::Drawing drawing)
{
    registry[name] = std::make_shared<VXControlImage>(size, std::move(drawing));
}

// Builds the table inside a local static, so it happens once, on the first call, and C++ makes
// other threads wait for it. The table is const from then on, which lets lookups run without a
// lock.
const Registry& registry()
{
    static const Registry images = [] {
        Registry r;
        // These two drawings take no grey level and match the drawing signature as they are. Like
        // the mask after them, they are entered without a dark variant, so
        // darkImageNameForImageName gives their plain name back.
        add(r, "tab_cursor_move", {16, 16}, drawMoveTabCursor);
        add(r, "TemplateIcon", {128, 128}, drawTemplateIcon);
        add(r, VXMarkerFilterColorMaskName, VXMarkerFilterImageSize(), [](pf::GraphicsContext& c, const pf::Rect& rect) {
            VXDrawMarkerFilterImage(c, VXMarkerFilterColorMaskName, rect, 0);
        });
        // Light symbols are dark gray, their dark variants light gray.
        for (bool dark : {false, true}) {
            const QString suffix = dark ? "~dark" : "";
            const double level = dark ? 0.85 : 0.25;
            // The drawing runs long after this loop has ended, so the lambdas here and below hold
            // the level and other choices by value. A reference would dangle.
            add(r, "popup_arrow_single" + suffix, {9, 6},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawPopupArrow(c, rect, level); });
            add(r, "popup_arrow_double" + suffix, {7, 11},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawDoubleArrow(c, rect, level); });
            add(r, "toolbar_popup_triangle" + suffix, {7, 5},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawDownTriangle(c, rect, level); });
            add(r, "icon_11_ok" + suffix, {11, 11},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOk(c, rect, level); });
            add(r, "icon_11_delete" + suffix, {11, 11},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawDelete(c, rect, level); });
            add(r, "find_set_log_success" + suffix, {11, 11},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOk(c, rect, level); });
            add(r, "find_set_log_failure" + suffix, {11, 11},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawDelete(c, rect, level); });
            add(r, "doc_bottom_plus" + suffix, {11, 11},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawPlus(c, rect, level); });
            add(r, "doc_bottom_index_insert_mark" + suffix, {11, 11},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawInsertMark(c, rect, level); });
            add(r, "ellipsis_small" + suffix, {12, 12},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawEllipsis(c, rect, level); });
            add(r, "index_default_record_icon" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawIndexRecord(c, rect, level); });
            add(r, "find_set_duplicate_set" + suffix, {13, 11},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawDuplicate(c, rect, level); });
            for (bool library : {true, false})
                add(r, QString(library ? "find_set_all_folder" : "find_set_set_folder") + suffix, {14, 12},
                    [level, library](pf::GraphicsContext& c, const pf::Rect& rect) { drawFolder(c, rect, level, library); });
            for (bool missing : {false, true})
                add(r, QString(missing ? "find_set_action_missing_icon" : "find_set_action_icon") + suffix, {12, 12},
                    [level, missing](pf::GraphicsContext& c, const pf::Rect& rect) {
                        drawFindAction(c, rect, level, missing);
                    });
            for (bool stop : {false, true})
                add(r, QString(stop ? "find_set_toolbar_stop" : "find_set_toolbar_play") + suffix, {24, 24},
                    [level, stop](pf::GraphicsContext& c, const pf::Rect& rect) { drawRunSymbol(c, rect, stop, level); });
            for (int side : {24, 32})
                add(r, QString("toolbar_square_%1").arg(side) + suffix, {double(side), double(side)},
                    [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawToolbarSquare(c, rect, level); });
            add(r, "image_view_show" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawEye(c, rect, level, false); });
            add(r, "image_view_hide" + suffix, {14, 14},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawEye(c, rect, level, true); });
            add(r, "image_view_delete" + suffix, {14, 14},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawDelete(c, rect, level); });
            add(r, "graphic_object_overlay_delete" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOverlayBin(c, rect, level); });
            add(r, "graphic_object_overlay_edit" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOverlayPencil(c, rect, level); });
            add(r, "graphic_object_overlay_edit_equation" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOverlayRoot(c, rect, level); });
            add(r, "graphic_object_overlay_fit_width" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOverlayFit(c, rect, level, false); });
            add(r, "graphic_object_overlay_fit_height" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOverlayFit(c, rect, level, true); });
            add(r, "image_view_prompt" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawPicturePrompt(c, rect, level); });
            add(r, "page_widget_image_well" + suffix, {160, 90},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawPageImageWell(c, rect, level); });
            add(r, "icon_16_plus" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawPlus(c, rect, level); });
            add(r, "icon_16_pencil" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOverlayPencil(c, rect, level); });
            add(r, "icon_16_trash" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawOverlayBin(c, rect, level); });
            add(r, "attributes_button_icon_character" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawCharacterAttributesLetter(c, rect, level); });
            add(r, "icon_16_remove_formatting" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawRemoveFormatting(c, rect, level); });
            // The position in this table is the place number drawBackgroundImagePlace takes: row
            // times 3 plus column for the first nine, then 9 for tiled and 10 for fitted. The
            // order and the loop's bound have to change together with that function.
            const char* imagePlaces[] = {"pbip_top_left",      "pbip_top_center",    "pbip_top_right",
                                         "pbip_center_left",   "pbip_center_center", "pbip_center_right",
                                         "pbip_bottom_left",   "pbip_bottom_center", "pbip_bottom_right",
                                         "pbip_tile",          "pbip_fit"};
            for (int place = 0; place < 11; ++place)
                add(r, imagePlaces[place] + suffix, {16, 16}, [level, place](pf::GraphicsContext& c, const pf::Rect& rect) {
                    drawBackgroundImagePlace(c, rect, place, level);
                });
            add(r, "icon_16_cogwheel" + suffix, {16, 16},
                [level](pf::GraphicsContext& c, const pf::Rect& rect) { drawCogwheel(c, rect, level); });
            // The list is a temporary that goes away after the loop, so each lambda copies its
            // name. It is written "name = name" because a structured binding cannot be captured
            // plainly before C++20.
            for (const auto& [name, size] : VXBottomBarImageNames())
                add(r, name + suffix, size, [level, name = name](pf::GraphicsContext& c, const pf::Rect& rect) {
                    VXDrawBottomBarImage(c, name, rect, level);
                });
            for (const auto& [name, size] : VXToolbarImageNames())
                add(r, name + suffix, size, [level, name = name](pf::GraphicsContext& c, const pf::Rect& rect) {
                    VXDrawToolbarImage(c, name, rect, level);
                });
            for (const QString& name : VXMarkerFilterImageNames())
                add(r, name + suffix, VXMarkerFilterImageSize(), [level, name](pf::GraphicsContext& c, const pf::Rect& rect) {
                    VXDrawMarkerFilterImage(c, name, rect, level);
                });
            for (const QString& name : VXStoryImageNames())
                add(r, name + suffix, {16, 16}, [level, name](pf::GraphicsContext& c, const pf::Rect& rect) {
                    VXDrawStoryImage(c, name, rect, level);
                });
            // These drawings take the dark flag itself in place of a grey level.
            for (const auto& [name, size] : VXTableCellTypeImageNames())
                add(r, name + suffix, size, [dark, name = name](pf::GraphicsContext& c, const pf::Rect& rect) {
                    VXDrawTableCellTypeImage(c, name, rect, dark);
                });
            for (const QString& name : VXTagFilterImageNames())
                add(r, name + suffix, VXTagFilterImageSize(), [level, name](pf::GraphicsContext& c, const pf::Rect& rect) {
                    VXDrawTagFilterImage(c, name, rect, level);
                });
            // The index is the kind that drawPageKind switches on, so the order has to match it.
            const char* pageKinds[] = {"page_palette_first_page", "page_palette_odd_page", "page_palette_even_page",
                                       "page_palette_all_pages"};
            for (int kind = 0; kind < 4; ++kind)
                add(r, pageKinds[kind] + suffix, {16, 16},
                    [level, kind](pf::GraphicsContext& c, const pf::Rect& rect) { drawPageKind(c, rect, kind, level); });
            for (bool landscape : {false, true})
                add(r, QString(landscape ? "orientation_landscape" : "orientation_portrait") + suffix, {18, 18},
                    [level, landscape](pf::GraphicsContext& c, const pf::Rect& rect) {
                        drawOrientation(c, rect, landscape, level);
                    });
            for (bool rtl : {false, true})
                add(r, QString("table_direction_") + (rtl ? "rtl" : "ltr") + suffix, {18, 14},
                    [level, rtl](pf::GraphicsContext& c, const pf::Rect& rect) { drawDirection(c, rect, rtl, level); });
            const std::pair<const char*, ListLevelSymbol> listLevels[] = {
                {"list_level_left", ListLevelSymbol::Left},
                {"list_level_right", ListLevelSymbol::Right},
                {"list_level_reset", ListLevelSymbol::Reset}};
            for (const auto& [name, symbol] : listLevels)
                for (bool rtl : {false, true})
                    add(r, QString(name) + (rtl ? "~rtl" : "~ltr") + suffix, {16, 14},
                        [level, rtl, symbol = symbol](pf::GraphicsContext& c, const pf::Rect& rect) {
                            drawListLevel(c, rect, symbol, rtl, level);
                        });
        }
        return r;
    }();
    return images;
}

} // namespace

// Looks up the exact name, upper and lower case included, and returns null when there is none. The
// result shares ownership of the one picture in the table, so repeated calls give the same object.
std::shared_ptr<const VXControlImage> VXControlImage::named(const QString& name)
{
    auto found = registry().find(name);
    return found == registry().end() ? nullptr : found->second;
}

QString VXControlImage::darkImageNameForImageName(const QString& name)
{
    // Falls back to the given name when no dark picture is listed: "icon_11_ok" becomes
    // "icon_11_ok~dark", while "TemplateIcon" stays. A name that is already dark stays as well,
    // since "~dark~dark" is not listed.
    const QString dark = name + "~dark";
    return named(dark) ? dark : name;
}

void VXControlImage::drawInRect(pf::GraphicsContext& context, const pf::Rect& rect) const
{
    // The size divides below, so a picture without extent draws nothing.
    if (size_.width <= 0 || size_.height <= 0)
        return;
    // The drawing sets colours, widths and dashes without undoing them; this bracket keeps them
    // from the caller's context.
    context.saveGState();
    context.translate(rect.origin.x, rect.origin.y);
    context.scale(rect.size.width / size_.width, rect.size.height / size_.height);
    drawing_(context, pf::makeRect(0, 0, size_.width, size_.height));
    context.restoreGState();
}

void VXControlImage::drawInRectFittingType(pf::GraphicsContext& context, const pf::Rect& rect, int fittingType,
                                             double alpha) const
{
    const double sx = rect.size.width / size_.width, sy = rect.size.height / size_.height;
    // Type 1 covers the rectangle, any other value fits inside it. A 16 × 16 picture in 32 × 48
    // has the factors 2 and 3: covering gives 48 × 48, with 8 points over at each side, and
    // fitting gives 32 × 32. Nothing is clipped here, so the overhang is painted unless the caller
    // has set a clip.
    const double s = fittingType == 1 ? std::max(sx, sy) : std::min(sx, sy);
    const double w = size_.width * s, h = size_.height * s;
    context.saveGState();
    context.setAlpha(alpha);
    // The opacity is set before the layer so that it applies to the finished picture. Without the
    // layer, overlapping strokes would show darker where they cross.
    context.beginTransparencyLayer();
    drawInRect(context, pf::makeRect(pf::midX(rect) - w / 2, pf::midY(rect) - h / 2, w, h));
    context.endTransparencyLayer();
    context.restoreGState();
}

void VXControlImage::drawTintedWithFColorInRect(pf::GraphicsContext& context, VXFColor color,
                                                  const pf::Rect& rect) const
{
    context.saveGState();
    // The colour is laid atop what the layer holds, so it takes only where the picture has
    // painted, and soft edges stay soft. Without a layer of its own the picture would share it
    // with the ground, and the whole rectangle would be tinted.
    context.beginTransparencyLayer();
    drawInRect(context, rect);
    VXFColorSetFillIn(&context, color);
    context.fillRectAtop(rect);
    context.endTransparencyLayer();
    context.restoreGState();
}

std::unique_ptr<pf::GraphicsContext> VXControlImage::bitmapAtScale(double scale) const
{
    // Sizes are rounded to whole pixels and never fall below 1: a 9 × 6 picture at 1.5 gets 14 × 9
    // pixels. The caller owns the bitmap, and null comes back when it could not be created.
    auto bitmap = pf::GraphicsContext::createImage(std::max(1, int(std::lround(size_.width * scale))),
                                                   std::max(1, int(std::lround(size_.height * scale))));
    if (!bitmap)
        return nullptr;
    // Drawing then goes on in points, with the scale turning them into pixels.
    if (scale != 1)
        bitmap->scale(scale, scale);
    drawInRect(*bitmap, pf::makeRect(0, 0, size_.width, size_.height));
    return bitmap;
}

void VXControlImage::drawAsButtonImageInRect(pf::GraphicsContext& context, const pf::Rect& rect, int drawMode,
                                               bool dark) const
{
    context.saveGState();
    // Mode 0 shows the picture at half strength; every other mode shows it in full.
    context.setAlpha(drawMode == 0 ? 0.5 : 1.0);
    context.beginTransparencyLayer();
    drawInRect(context, rect);
    context.endTransparencyLayer();
    context.restoreGState();
    // Only modes 2 and 3 go on to the second pass, which lays the picture's own shape over it in
    // black or white.
    if (drawMode != 2 && drawMode != 3)
        return;
    context.saveGState();
    // Set before the tinted drawing opens its layer, so that blending and opacity apply to the
    // tinted shape as a whole. Darken with black deepens a plain picture and Lighten with white
    // brightens a dark one, by 0.2 in mode 2 and by 0.05 in mode 3.
    context.setBlendMode(dark ? pf::GraphicsContext::BlendMode::Lighten : pf::GraphicsContext::BlendMode::Darken);
    context.setAlpha(drawMode == 2 ? 0.2 : 0.05);
    drawTintedWithFColorInRect(context, dark ? VXFColorWhite() : VXFColorBlack(), rect);
    context.restoreGState();
}

// Draws a listed picture at its natural size around a centre. A null context or an unknown name
// draws nothing. The dark flag also reaches the button drawing, so a picture without a dark
// variant still gets the white overlay.
void VXDrawButtonImageNamed(pf::GraphicsContext* context, const QString& name, pf::Point center, int drawMode, bool dark)
{
    if (!context)
        return;
    auto image = VXControlImage::named(dark ? VXControlImage::darkImageNameForImageName(name) : name);
    if (!image)
        return;
    const pf::Size size = image->size();
    // The corner is rounded rather than the centre: a 9-point picture centred on 20 would start at
    // 15.5, and its lines would blur between pixels.
    const pf::Rect rect = pf::makeRect(VXRoundToPixel(center.x - size.width / 2),
                                       VXRoundToPixel(center.y - size.height / 2), size.width, size.height);
    image->drawAsButtonImageInRect(*context, rect, drawMode, dark);
}
