#include "strikes/strokes/VXStrokeDashes.h"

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
    VXDrawStroke(image.get(), 0, VXFColorBlack(), 2, 0, 1, 40, 1);
    const std::vector<int> line = row(*image, 4);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(line[x], (x % 6) < 4 ? 255 : 0) << x;
    for (int value : row(*image, 8))
        EXPECT_EQ(value, 0);
    EXPECT_TRUE(image->ok());
}

// A path keeps the type's settings for its own strokes: drawn, its frame
// shows the pattern, a solid type clears an earlier pattern, and "none"
// or an unknown type leave the path as it was.
TEST(StrokeDashes, PathsKeepTheTypesCapWidthAndDash)
{
    struct Case {
        const char* name;
        int64_t type;
        double width;
        double expectedWidth;
        std::vector<double> expectedDash;
    };
    const Case cases[] = {
        {"dash-6", 7, 2, 2, {8, 2, 2, 2}},
        {"dash-7", 8, 2, 2, {8, 2, 2, 2, 2, 2}},
        {"solid", 1, 3, 3, {}},
        {"none", 0, 3, 1.5, {1, 1}},
        {"unknown", 12, 3, 1.5, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::BezierPath path;
        const double earlier[] = {1, 1};
        path.setLineCap(pf::BezierPath::LineCap::Square);
        path.setLineWidth(1.5);
        path.setLineDash(earlier, 2, 0.5);
        VXBezierPathSetStrokeType(path, c.type, c.width);
        const bool known = c.type >= 1 && c.type <= 9;
        EXPECT_EQ(path.lineCap(), known ? pf::BezierPath::LineCap::Butt : pf::BezierPath::LineCap::Square);
        EXPECT_EQ(path.lineWidth(), c.expectedWidth);
        EXPECT_EQ(path.lineDash(), c.expectedDash);
        EXPECT_EQ(path.lineDashPhase(), known ? 0 : 0.5);
    }

    // "dash-2" at width 2 along the bottom of a frame: 2 drawn, 2 skipped,
    // with butt ends; the context's own width and dash stay.
    auto image = pf::GraphicsContext::createImage(40, 20);
    image->setStrokeColor(0, 0, 0, 1);
    image->setLineWidth(7);
    pf::BezierPath frame;
    frame.appendRect({{4, 5}, {30, 10}});
    VXBezierPathSetStrokeType(frame, 3, 2);
    frame.stroke(*image);
    const std::vector<int> bottom = row(*image, 20 - 6);   // y 5 to 6 is the row above the edge
    for (int x = 4; x < 34; ++x)
        EXPECT_EQ(bottom[x], ((x - 4) % 4) < 2 ? 255 : 0) << x;
    image->beginPath();
    image->moveTo({0, 18});
    image->lineTo({40, 18});
    image->strokePath();
    for (int value : row(*image, 0))
        EXPECT_EQ(value, 255) << "the context's own width of 7 is back";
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
    for (int value : row(*image, 8))
        EXPECT_EQ(value, 0);
}

} // namespace
