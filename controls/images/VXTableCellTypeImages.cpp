/*
 * Draws a four by four table with some of its cells filled, as a lookup table of patterns directs.
 * The list of names and the drawing both go through that table, each base name standing for a
 * small and a big picture. Drawing lays down paper, then the filled cells, then the grid, and this
 * order keeps the lines visible over the cells they border.
 */
#include "controls/images/VXTableCellTypeImages.h"

#include <array>

namespace {

// Which cells of the 4 × 4 picture a base name fills, row by row from the
// top, columns from the left.
struct TctPicture {
    const char* base;
    std::array<const char*, 4> rows;
};

// The drawing reads four characters from each row string, so a new pattern needs four rows of
// four; '#' fills a cell and any other character leaves it as paper.
constexpr TctPicture tctPictures[] = {
    {"table_cell_type_common", {"####", "####", "####", "####"}},
    {"table_cell_type_normal", {"....", ".##.", ".##.", "...."}},
    {"table_cell_type_header_row", {"####", "....", "....", "...."}},
    {"table_cell_type_footer_row", {"....", "....", "....", "####"}},
    {"table_cell_type_left_column", {"#...", "#...", "#...", "#..."}},
    {"table_cell_type_right_column", {"...#", "...#", "...#", "...#"}},
    {"table_cell_type_left_column_header", {"#...", "....", "....", "...."}},
    {"table_cell_type_right_column_header", {"...#", "....", "....", "...."}},
    {"table_cell_type_left_column_footer", {"....", "....", "....", "#..."}},
    {"table_cell_type_right_column_footer", {"....", "....", "....", "...#"}},
};

constexpr pf::Size tctSmall{16, 12};
constexpr pf::Size tctBig{48, 36};

const TctPicture* tctPictureOfName(const QString& name)
{
    // The whole name must match, suffix included, because one base can begin another:
    // "table_cell_type_left_column" also starts the header and footer corner names.
    for (const TctPicture& picture : tctPictures)
        if (name == QString::fromLatin1(picture.base) + "__small" || name == QString::fromLatin1(picture.base) + "__big")
            return &picture;
    return nullptr;
}

} // namespace

std::vector<std::pair<QString, pf::Size>> VXTableCellTypeImageNames()
{
    std::vector<std::pair<QString, pf::Size>> names;
    for (const TctPicture& picture : tctPictures) {
        names.emplace_back(QString::fromLatin1(picture.base) + "__small", tctSmall);
        names.emplace_back(QString::fromLatin1(picture.base) + "__big", tctBig);
    }
    return names;
}

void VXDrawTableCellTypeImage(pf::GraphicsContext& c, const QString& name, const pf::Rect& r, bool dark)
{
    const TctPicture* picture = tctPictureOfName(name);
    // More than 2 points each way keeps the cell sizes positive after the line width, at most 1.5,
    // is taken off.
    if (!picture || r.size.width <= 2 || r.size.height <= 2)
        return;
    const bool big = name.endsWith(QStringLiteral("__big"));
    const double line = big ? 1.5 : 1;
    // The grid inside the rectangle, its lines on whole points.
    const double left = r.origin.x + line / 2, bottom = r.origin.y + line / 2;
    // Half a line is left free at each edge so that the outer strokes stay inside the rectangle.
    // At 16 × 12 with a line of 1 a cell is 3.75 × 2.75; at 48 × 36 with 1.5 it is 11.625 × 8.625.
    const double cellWidth = (r.size.width - line) / 4, cellHeight = (r.size.height - line) / 4;
    c.saveGState();
    // The paper, then the type's cells in the accent colour.
    if (dark)
        c.setFillColor(0.22, 0.22, 0.22, 1);
    else
        c.setFillColor(1, 1, 1, 1);
    c.fillRect(pf::makeRect(left, bottom, 4 * cellWidth, 4 * cellHeight));
    if (dark)
        c.setFillColor(0.35, 0.6, 1, 1);
    else
        c.setFillColor(0.1, 0.45, 0.95, 1);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (picture->rows[size_t(row)][column] == '#')
                // Rows from the top: the picture's y runs upwards.
                c.fillRect(pf::makeRect(left + column * cellWidth, bottom + (3 - row) * cellHeight, cellWidth, cellHeight));
    const double level = dark ? 0.85 : 0.25;
    c.setStrokeColor(level, level, level, 1);
    c.setLineWidth(line);
    // Four cells need five lines each way, the outer borders included.
    for (int i = 0; i <= 4; ++i) {
        c.strokeLineSegment({left + i * cellWidth, bottom}, {left + i * cellWidth, bottom + 4 * cellHeight});
        c.strokeLineSegment({left, bottom + i * cellHeight}, {left + 4 * cellWidth, bottom + i * cellHeight});
    }
    c.restoreGState();
}
