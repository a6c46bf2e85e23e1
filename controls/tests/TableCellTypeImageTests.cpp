// The cell-type pictures of the table style editor: each fills the cells of
// its type and leaves the others as paper, at both sizes and in both
// appearances.

#include "controls/images/VXControlImage.h"
#include "controls/images/VXTableCellTypeImages.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// The pixel at (x, y) of the image, y counted downwards from the top, as 0xAARRGGBB.
uint32_t tctPixelFromTop(pf::GraphicsContext& image, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool tctIsAccent(uint32_t argb)
{
    const int r = int((argb >> 16) & 0xFF), g = int((argb >> 8) & 0xFF), b = int(argb & 0xFF);
    return b > 200 && r < 120 && b - g > 60;
}

} // namespace

TEST(TableCellTypeImages, EachPictureFillsTheCellsOfItsTypeAndNoOthers)
{
    // The middle of each of the 4 × 4 cells, rows from the top: filled or not.
    const std::pair<const char*, std::array<const char*, 4>> cases[] = {
        {"table_cell_type_common", {"####", "####", "####", "####"}},
        {"table_cell_type_normal", {"....", ".##.", ".##.", "...."}},
        {"table_cell_type_header_row", {"####", "....", "....", "...."}},
        {"table_cell_type_footer_row", {"....", "....", "....", "####"}},
        {"table_cell_type_left_column", {"#...", "#...", "#...", "#..."}},
        {"table_cell_type_right_column", {"...#", "...#", "...#", "...#"}},
        {"table_cell_type_left_column_header", {"#...", "....", "....", "...."}},
        {"table_cell_type_right_column_footer", {"....", "....", "....", "...#"}},
    };
    for (const auto& [base, rows] : cases)
        for (const char* size : {"__small", "__big"})
            for (const char* variant : {"", "~dark"}) {
                const QString name = QString::fromLatin1(base) + size + variant;
                const auto image = VXControlImage::named(name);
                ASSERT_TRUE(image) << name.toStdString();
                const pf::Size expected = QString(size) == "__big" ? pf::Size{48, 36} : pf::Size{16, 12};
                EXPECT_EQ(image->size().width, expected.width) << name.toStdString();
                EXPECT_EQ(image->size().height, expected.height) << name.toStdString();
                // At 4 pixels a point every cell is many pixels wide.
                auto bitmap = image->bitmapAtScale(4);
                const double cellWidth = expected.width * 4 / 4, cellHeight = expected.height * 4 / 4;
                for (int row = 0; row < 4; ++row)
                    for (int column = 0; column < 4; ++column) {
                        const uint32_t pixel =
                            tctPixelFromTop(*bitmap, int((column + 0.5) * cellWidth), int((row + 0.5) * cellHeight));
                        EXPECT_EQ(tctIsAccent(pixel), rows[size_t(row)][column] == '#')
                            << name.toStdString() << " row " << row << " column " << column << std::hex << " " << pixel;
                    }
            }
}
