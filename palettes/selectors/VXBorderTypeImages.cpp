/*
 * Builds the pictures of the border kinds once, on the first request, and looks them up by name
 * afterwards. Each image keeps the kind it pictures and draws it through drawBorderPicture, which
 * picks either the grid or the single cell with a diagonal. Solid and faint lines differ only in
 * the opacity of black.
 */
#include "palettes/selectors/VXBorderTypeImages.h"

#include "pf/GraphicsContext.h"

#include <map>

namespace {

// The grid: three cells a side of five points, inside a 17-point square.
constexpr double kSide = 17;
// Three cells of 5 after the inset of 1 put the outermost line centres at 1.5 and 16.5, so a line
// one point wide ends exactly at 17.
constexpr double kCell = 5;
constexpr double kGridInset = 1;
constexpr double kFaint = 0.3;

enum class BorderPicture {
    OuterHorizontal,
    OuterVertical,
    InnerHorizontal,
    InnerVertical,
    IntertypeHorizontal,
    IntertypeVertical,
    AscendingDiagonal,
    DescendingDiagonal,
};

// Sets only the colour; the line width is left to the caller, which has to set it first.
void strokeLine(pf::GraphicsContext& c, pf::Point from, pf::Point to, bool strong)
{
    c.setStrokeColor(0, 0, 0, strong ? 1 : kFaint);
    c.strokeLineSegment(from, to);
}

// Line i (0 to 3) of the grid, across the rows (horizontal) or the columns.
void strokeGridLine(pf::GraphicsContext& c, const pf::Rect& r, bool horizontal, int i, bool strong)
{
    // The half point centres a one-point line on a whole-point row or column: from an origin of 0
    // the lines lie at 1.5, 6.5, 11.5 and 16.5.
    const double x0 = r.origin.x + kGridInset + 0.5, y0 = r.origin.y + kGridInset + 0.5;
    const double far = 3 * kCell;
    if (horizontal)
        strokeLine(c, {x0, y0 + i * kCell}, {x0 + far, y0 + i * kCell}, strong);
    else
        strokeLine(c, {x0 + i * kCell, y0}, {x0 + i * kCell, y0 + far}, strong);
}

// Which line of the grid is solid for the kind: the outer lines (0 and 3),
// the inner ones (1 and 2), or the one that sets the first row or column
// apart from the rest (2 from the bottom, 1 from the left).
bool isStrong(BorderPicture kind, bool horizontal, int i)
{
    const bool outer = i == 0 || i == 3;
    switch (kind) {
    case BorderPicture::OuterHorizontal: return horizontal && outer;
    case BorderPicture::OuterVertical: return !horizontal && outer;
    case BorderPicture::InnerHorizontal: return horizontal && !outer;
    case BorderPicture::InnerVertical: return !horizontal && !outer;
    case BorderPicture::IntertypeHorizontal: return horizontal && i == 2;
    case BorderPicture::IntertypeVertical: return !horizontal && i == 1;
    default: return false;
    }
}

void drawGrid(pf::GraphicsContext& c, const pf::Rect& r, BorderPicture kind)
{
    c.setLineWidth(1);
    // The faint lines go first and the solid ones over them, so that a solid line is not broken by
    // faint ones where they cross.
    for (bool horizontal : {true, false})
        for (int i = 0; i < 4; ++i)
            if (!isStrong(kind, horizontal, i))
                strokeGridLine(c, r, horizontal, i, false);
    for (bool horizontal : {true, false})
        for (int i = 0; i < 4; ++i)
            if (isStrong(kind, horizontal, i))
                strokeGridLine(c, r, horizontal, i, true);
}

void drawDiagonalCell(pf::GraphicsContext& c, const pf::Rect& r, bool ascending)
{
    c.setLineWidth(1);
    // With the inset of 1.5 on every side, a 17-point square leaves a cell from 1.5 to 15.5.
    const pf::Rect cell = pf::insetRect(r, kGridInset + 0.5, kGridInset + 0.5);
    c.setStrokeColor(0, 0, 0, kFaint);
    c.beginPath();
    c.addRect(cell);
    c.strokePath();
    const double x = cell.origin.x, y = cell.origin.y, maxX = pf::maxX(cell), maxY = pf::maxY(cell);
    // y grows upwards: an ascending line climbs from the bottom left.
    if (ascending)
        strokeLine(c, {x, y}, {maxX, maxY}, true);
    else
        strokeLine(c, {x, maxY}, {maxX, y}, true);
}

void drawBorderPicture(pf::GraphicsContext& c, const pf::Rect& r, BorderPicture kind)
{
    if (kind == BorderPicture::AscendingDiagonal || kind == BorderPicture::DescendingDiagonal)
        drawDiagonalCell(c, r, kind == BorderPicture::AscendingDiagonal);
    else
        drawGrid(c, r, kind);
}

} // namespace

std::shared_ptr<const VXControlImage> VXBorderTypeImageNamed(const QString& name)
{
    static const std::map<QString, std::shared_ptr<const VXControlImage>> images = [] {
        const std::pair<const char*, BorderPicture> kinds[] = {
            {"outer_horizontal", BorderPicture::OuterHorizontal},
            {"outer_vertical", BorderPicture::OuterVertical},
            {"inner_horizontal", BorderPicture::InnerHorizontal},
            {"inner_vertical", BorderPicture::InnerVertical},
            {"intertype_horizontal", BorderPicture::IntertypeHorizontal},
            {"intertype_vertical", BorderPicture::IntertypeVertical},
            {"ascending_diagonal", BorderPicture::AscendingDiagonal},
            {"descending_diagonal", BorderPicture::DescendingDiagonal},
        };
        std::map<QString, std::shared_ptr<const VXControlImage>> map;
        // The drawing function copies the kind, since the array it comes from is gone once the map
        // is built.
        for (const auto& [suffix, kind] : kinds)
            map[QStringLiteral("style_border_type_selector_") + QString::fromLatin1(suffix)] =
                std::make_shared<VXControlImage>(pf::Size{kSide, kSide},
                                                 [kind = kind](pf::GraphicsContext& c, const pf::Rect& r) {
                                                     drawBorderPicture(c, r, kind);
                                                 });
        return map;
    }();
    // An unknown name gives null; a known one gives the same shared image on each call.
    const auto found = images.find(name);
    return found == images.end() ? nullptr : found->second;
}
