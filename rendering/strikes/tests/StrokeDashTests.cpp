/*
 * Checks the dash lengths for each stroke type, first as plain numbers and then as pixels of small
 * images. pattern() copies the lengths into a vector for comparison, and row() reads back the
 * alpha of one pixel row, so the drawing tests can tell drawn from skipped stretches.
 */
#include "rendering/strikes/strokes/VXStrokeDashes.h"

#include "foundation/testing/LogCapture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> pattern(int64_t type, double width)
{
    int count = -1;
    const double* lengths = DashBufferForType(type, &count, width);
    return std::vector<double>(lengths, lengths + count);
}

TEST(StrokeDashes, PatternsScaleWithTheWidth)
{
    // The lengths are multiples of the width. At width 2, type 7 gives 8, 2, 2, 2: four widths
    // drawn, one skipped, one drawn, one skipped.
    EXPECT_EQ(pattern(2, 2), (std::vector<double>{1, 1}));
    EXPECT_EQ(pattern(3, 2), (std::vector<double>{2, 2}));
    EXPECT_EQ(pattern(4, 2), (std::vector<double>{4, 2}));
    EXPECT_EQ(pattern(5, 2), (std::vector<double>{2, 4}));
    EXPECT_EQ(pattern(6, 2), (std::vector<double>{8, 2}));
    EXPECT_EQ(pattern(7, 2), (std::vector<double>{8, 2, 2, 2}));
    EXPECT_EQ(pattern(8, 2), (std::vector<double>{8, 2, 2, 2, 2, 2}));
    EXPECT_EQ(pattern(9, 2), (std::vector<double>{16, 2}));
    EXPECT_EQ(pattern(10, 2), (std::vector<double>{}));
    EXPECT_EQ(pattern(4, 0), (std::vector<double>{0, 0}));
}

TEST(StrokeDashes, SolidAndNoneHaveNoPatternAndAreLogged)
{
    LogCapture log;
    // Both types log an error and still return two lengths of half the width, the proportions of
    // type 2.
    EXPECT_EQ(pattern(0, 3), (std::vector<double>{1.5, 1.5}));
    EXPECT_EQ(pattern(1, 3), (std::vector<double>{1.5, 1.5}));
    EXPECT_EQ(log.lines(), (QStringList{"(E) DashBufferForType: bad type", "(E) DashBufferForType: bad type"}));
}

// The alpha of each pixel along row y of an image context.
std::vector<int> row(pf::GraphicsContext& image, int y)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<int> out;
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
        out.push_back(data[y * stride + x * 4 + 3]);
    return out;
}

TEST(StrokeDashes, DashedSegmentDrawsItsPatternAndNoneDrawsNothing)
{
    auto image = pf::GraphicsContext::createImage(40, 10);
    // "dash-3" at width 2: 4 drawn, 2 skipped, along y = 5 (rows 4 and 5 from the top).
    VXDrawStroke(image.get(), 4, VXFColorBlack(), 2, 0, 5, 40, 5);
    // This line, 2 wide around y = 1, would cover rows 8 and 9 from the top if type 0 drew
    // anything.
    VXDrawStroke(image.get(), 0, VXFColorBlack(), 2, 0, 1, 40, 1);
    const std::vector<int> line = row(*image, 4);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(line[x], (x % 6) < 4 ? 255 : 0) << x;
    for (int value : row(*image, 8))
        EXPECT_EQ(value, 0);
    EXPECT_TRUE(image->ok());
}

TEST(StrokeDashes, MenuImageLineStandsAtHalfTheHeightRoundedAway)
{
    EXPECT_EQ(VXMenuImageForStrokeType(0, 30, 15, false), nullptr);
    auto image = VXMenuImageForStrokeType(1, 30, 15, false);
    ASSERT_NE(image, nullptr);
    // y = 8 from the bottom, 2 wide: rows 6 and 7 from the top, x from 2 to 28.
    for (int y : {6, 7}) {
        const std::vector<int> line = row(*image, y);
        EXPECT_EQ(line[1], 0);
        EXPECT_EQ(line[2], 255);
        EXPECT_EQ(line[27], 255);
        EXPECT_EQ(line[28], 0);
    }
    // Half of 15 is 7.5. Rounded down to 7, the line would cover rows 7 and 8, so an empty row 8
    // shows the rounding went up.
    for (int value : row(*image, 8))
        EXPECT_EQ(value, 0);
}

} // namespace
