// A table cell's background and borders drawn into an image: the colours
// read back at points worked out from the cell's frame, inset and radii are
// the colours of the background and of each border, in both appearances.

#include "strikes/drawing/VXCellFrameDrawing.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/tests/SurfacePixels.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace cell_frame_tests {

using namespace surface_pixels;

constexpr uint32_t kPrint = VXRenderOptionStrikeMarkup;
constexpr uint32_t kScreen = VXRenderOptionStrikeMarkup | VXRenderOptionOnScreen;
constexpr uint32_t kDark = VXRenderOptionStrikeMarkup | VXRenderOptionDarkAppearance;
constexpr uint32_t kShowInvisibleTableLines = 0x40000000;

// The frame every cell here has, in a 100 × 100 image.
const pf::Rect kBox{{10, 10}, {80, 60}};

pf::Ref<VXColor> sRGB(double r, double g, double b) { return VXColor::colorWithRedGreenBlueAlpha(r, g, b, 1); }

pf::Ref<VXCellBorder> border(int32_t type, double width, const pf::Ref<VXColor>& color)
{
    return VXCellBorder::initWithBorderTypeWidthColor(type, width, color);
}

RGBA drawnColour(VXFColor color)
{
    auto swatch = pf::GraphicsContext::createImage(1, 1);
    VXFColorSetFillIn(swatch.get(), color);
    swatch->fillRect({{0, 0}, {1, 1}});
    return surfacePixel(*swatch, 0, 0);
}

RGBA lightColour(const pf::Ref<VXColor>& color) { return drawnColour(color->fColorForDarkModeForForeground(false, false)); }

struct CellDrawing {
    VXTableCellRenderingSetup setup;

    CellDrawing()
    {
        setup.box = kBox;
        auto none = VXCellBorder::none();
        setup.topBorder = setup.rightBorder = setup.bottomBorder = setup.leftBorder = none;
        setup.rtlDiagonal = setup.ltrDiagonal = none;
    }
    void allSides(const pf::Ref<VXCellBorder>& b)
    {
        setup.topBorder = setup.rightBorder = setup.bottomBorder = setup.leftBorder = b;
    }
    // Background and text, then the borders, as the row group draws them.
    std::unique_ptr<pf::GraphicsContext> draw(uint32_t options = kPrint, uint32_t viewOptions = 0) const
    {
        auto cell = VXNewTableCellRendering::initWithSetup(setup);
        auto image = pf::GraphicsContext::createImage(100, 100);
        const pf::Rect all{{0, 0}, {100, 100}};
        cell->renderInRectContextRenderOptionsRenderingDelegate(all, image.get(), options, nullptr);
        cell->drawFrameInRectContextRenderOptionsDocumentViewOptions(all, image.get(), options, viewOptions);
        EXPECT_TRUE(image->ok());
        return image;
    }
};

// The pixel holding the point.
RGBA at(pf::GraphicsContext& image, double x, double y) { return surfacePixel(image, int(std::floor(x)), int(std::floor(y))); }

// A point of a circle, the angle from the positive x axis.
pf::Point onCircle(pf::Point centre, double radius, double angle)
{
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

TEST(TableCellFrame, backgroundFillsTheInsetRectangleInEitherAppearance)
{
    CellDrawing cell;
    auto colour = sRGB(0.9, 0.2, 0.1);
    cell.setup.backgroundColor = VXBackgroundColor::backgroundColorWithColor(colour);
    cell.setup.borderInset = {.top = 4, .bottom = 6, .leading = 8, .trailing = 2};
    auto light = cell.draw();
    // Inner rectangle: x 18…88, y 16…66.
    EXPECT_TRUE(near(at(*light, 50, 40), lightColour(colour)));
    EXPECT_TRUE(near(at(*light, 18.5, 16.5), lightColour(colour)));
    EXPECT_TRUE(near(at(*light, 87.5, 65.5), lightColour(colour)));
    for (pf::Point outside : {pf::Point{14, 40}, pf::Point{89, 40}, pf::Point{50, 12}, pf::Point{50, 67}})
        EXPECT_EQ(at(*light, outside.x, outside.y)[3], 0) << outside.x << "," << outside.y;

    const RGBA darkColour = drawnColour(VXFColorConvertToDarkMode(colour->fColorForDarkModeForForeground(false, false), false));
    ASSERT_FALSE(near(darkColour, lightColour(colour)));
    auto dark = cell.draw(kDark);
    EXPECT_TRUE(near(at(*dark, 50, 40), darkColour));

    // A background that is not drawn leaves the cell clear.
    cell.setup.backgroundColor = VXBackgroundColor::backgroundColorWithColor(colour)->backgroundColorWithIsDrawn(false);
    EXPECT_EQ(at(*cell.draw(), 50, 40)[3], 0);
}

TEST(TableCellFrame, roundedBackgroundLeavesEachRoundedCornerClear)
{
    CellDrawing cell;
    auto colour = sRGB(0.1, 0.5, 0.9);
    cell.setup.backgroundColor = VXBackgroundColor::backgroundColorWithColor(colour);
    cell.setup.cornerRadius = {.topLeading = 0, .bottomLeading = 16, .topTrailing = 20, .bottomTrailing = 0};
    auto image = cell.draw();
    // The rounded corners: clear at the box corner, filled at the arc's centre.
    EXPECT_EQ(at(*image, 89, 69)[3], 0);
    EXPECT_TRUE(near(at(*image, 70, 50), lightColour(colour)));
    EXPECT_EQ(at(*image, 10.5, 10.5)[3], 0);
    EXPECT_TRUE(near(at(*image, 26, 26), lightColour(colour)));
    // Just inside the arc, on its diagonal, is filled; just outside is not.
    const pf::Point inside = onCircle({70, 50}, 18, std::numbers::pi / 4);
    const pf::Point outside = onCircle({70, 50}, 22, std::numbers::pi / 4);
    EXPECT_TRUE(near(at(*image, inside.x, inside.y), lightColour(colour)));
    EXPECT_EQ(at(*image, outside.x, outside.y)[3], 0);
    // The square corners stay filled to the box corner.
    EXPECT_TRUE(near(at(*image, 10.5, 69.5), lightColour(colour)));
    EXPECT_TRUE(near(at(*image, 89.5, 10.5), lightColour(colour)));
}

TEST(TableCellFrame, plainBordersRunAlongTheInsetEdgesInTheirOwnColours)
{
    CellDrawing cell;
    auto red = sRGB(1, 0, 0), green = sRGB(0, 0.8, 0), blue = sRGB(0, 0, 1), grey = sRGB(0.5, 0.5, 0.5);
    cell.setup.topBorder = border(1, 4, red);
    cell.setup.rightBorder = border(1, 4, green);
    cell.setup.bottomBorder = border(1, 4, blue);
    cell.setup.leftBorder = border(1, 4, grey);
    cell.setup.borderInset = {.top = 10, .bottom = 10, .leading = 10, .trailing = 10};
    // Inner rectangle: x 20…80, y 20…60.
    auto image = cell.draw();
    EXPECT_TRUE(near(at(*image, 50, 60), lightColour(red)));
    EXPECT_TRUE(near(at(*image, 80, 40), lightColour(green)));
    EXPECT_TRUE(near(at(*image, 50, 20), lightColour(blue)));
    EXPECT_TRUE(near(at(*image, 20, 40), lightColour(grey)));
    EXPECT_EQ(at(*image, 50, 40)[3], 0);
    EXPECT_EQ(at(*image, 50, 66)[3], 0);   // not along the box edge
    // Solid lines have square ends: half the width past the corner.
    EXPECT_GT(at(*image, 81.5, 60)[3], 0);

    // The dark appearance draws the dark form of each colour.
    auto dark = cell.draw(kDark);
    const RGBA darkRed = drawnColour(VXFColorConvertToDarkMode(red->fColorForDarkModeForForeground(false, false), true));
    ASSERT_FALSE(near(darkRed, lightColour(red)));
    EXPECT_TRUE(near(at(*dark, 50, 60), darkRed));
}

TEST(TableCellFrame, dashedBordersStartTheirPatternAtTheLowCoordinateEnd)
{
    // Type 3 dashes one width on, one width off; each side begins at its
    // minimum x or y, so the first dash covers 20…24 and 24…28 is a gap.
    CellDrawing cell;
    auto ink = sRGB(0.2, 0.2, 0.2);
    cell.setup.topBorder = border(3, 4, ink);
    cell.setup.leftBorder = border(3, 4, ink);
    cell.setup.borderInset = {.top = 10, .bottom = 10, .leading = 10, .trailing = 10};
    auto image = cell.draw();
    EXPECT_TRUE(near(at(*image, 22, 60), lightColour(ink)));
    EXPECT_EQ(at(*image, 26, 60)[3], 0);
    EXPECT_TRUE(near(at(*image, 30, 60), lightColour(ink)));
    EXPECT_TRUE(near(at(*image, 20, 22), lightColour(ink)));
    EXPECT_EQ(at(*image, 20, 26)[3], 0);
    // Butt ends: nothing before the start.
    EXPECT_EQ(at(*image, 18.5, 60)[3], 0);
}

TEST(TableCellFrame, equalBordersRunThroughRoundedCornersInOneStroke)
{
    CellDrawing cell;
    auto ink = sRGB(0.6, 0, 0.6);
    cell.allSides(border(1, 3, ink));
    cell.setup.cornerRadius = {.topLeading = 15, .bottomLeading = 15, .topTrailing = 15, .bottomTrailing = 15};
    auto image = cell.draw();
    // Every arc is drawn through its middle; the box corners stay clear.
    const pf::Point centres[4] = {{25, 55}, {75, 55}, {75, 25}, {25, 25}};
    for (int k = 0; k < 4; ++k) {
        const double angle = 3 * std::numbers::pi / 4 - k * std::numbers::pi / 2;
        const pf::Point mid = onCircle(centres[k], 15, angle);
        EXPECT_TRUE(near(at(*image, mid.x, mid.y), lightColour(ink), 40)) << "corner " << k;
    }
    for (pf::Point corner : {pf::Point{10.5, 69.5}, pf::Point{89.5, 69.5}, pf::Point{89.5, 10.5}, pf::Point{10.5, 10.5}})
        EXPECT_EQ(at(*image, corner.x, corner.y)[3], 0);
    EXPECT_TRUE(near(at(*image, 50, 70.5), lightColour(ink)));
    EXPECT_TRUE(near(at(*image, 10.5, 40), lightColour(ink)));
}

TEST(TableCellFrame, roundedCornerPairsThatWrapAroundDrawBothArcs)
{
    // The bottom left and top left corners: the walk starts at the bottom
    // right so that both arcs lie on it; the square corners stay square.
    CellDrawing cell;
    auto ink = sRGB(0, 0.5, 0.3);
    cell.allSides(border(1, 3, ink));
    cell.setup.cornerRadius = {.topLeading = 15, .bottomLeading = 15};
    auto image = cell.draw();
    const pf::Point top = onCircle({25, 55}, 15, 3 * std::numbers::pi / 4);
    const pf::Point bottom = onCircle({25, 25}, 15, -3 * std::numbers::pi / 4);
    EXPECT_TRUE(near(at(*image, top.x, top.y), lightColour(ink), 40));
    EXPECT_TRUE(near(at(*image, bottom.x, bottom.y), lightColour(ink), 40));
    EXPECT_EQ(at(*image, 10.5, 10.5)[3], 0);
    EXPECT_TRUE(near(at(*image, 90, 70), lightColour(ink)));
    EXPECT_TRUE(near(at(*image, 90, 10), lightColour(ink)));
}

TEST(TableCellFrame, differentBordersSplitARoundedCornerAtItsMiddle)
{
    // Top solid red, right solid blue, only the top right corner rounded.
    CellDrawing cell;
    auto red = sRGB(1, 0, 0), blue = sRGB(0, 0, 1);
    cell.setup.topBorder = border(1, 3, red);
    cell.setup.rightBorder = border(1, 3, blue);
    cell.setup.cornerRadius.topTrailing = 20;
    auto image = cell.draw();
    const pf::Point centre{70, 50};
    const pf::Point nearTop = onCircle(centre, 20, 3 * std::numbers::pi / 8);
    const pf::Point nearRight = onCircle(centre, 20, std::numbers::pi / 8);
    EXPECT_TRUE(near(at(*image, nearTop.x, nearTop.y), lightColour(red), 60));
    EXPECT_TRUE(near(at(*image, nearRight.x, nearRight.y), lightColour(blue), 60));
    // The bottom and left have no line.
    EXPECT_EQ(at(*image, 50, 10.5)[3], 0);
    EXPECT_EQ(at(*image, 10.5, 40)[3], 0);
}

TEST(TableCellFrame, invisibleLinesShowOnScreenOnlyWhenAsked)
{
    CellDrawing cell;
    cell.setup.box = {{10.5, 10.5}, {80, 60}};
    cell.setup.borderInset = {.top = 5, .bottom = 5, .leading = 5, .trailing = 5};
    // Along the box edge, not the inset edge.
    EXPECT_GT(at(*cell.draw(kScreen, kShowInvisibleTableLines), 50, 10.5)[3], 0);
    EXPECT_GT(at(*cell.draw(kScreen, kShowInvisibleTableLines), 10.5, 40)[3], 0);
    EXPECT_EQ(at(*cell.draw(kScreen, kShowInvisibleTableLines), 50, 15.5)[3], 0);
    EXPECT_EQ(at(*cell.draw(kPrint, kShowInvisibleTableLines), 50, 10.5)[3], 0);
    EXPECT_EQ(at(*cell.draw(kScreen, 0), 50, 10.5)[3], 0);
}

TEST(TableCellFrame, diagonalsCrossTheInsetRectangle)
{
    CellDrawing cell;
    auto red = sRGB(1, 0, 0), blue = sRGB(0, 0, 1);
    cell.setup.box = {{10, 10}, {80, 80}};
    cell.setup.rtlDiagonal = border(1, 3, red);   // top left to bottom right
    auto down = cell.draw();
    EXPECT_TRUE(near(at(*down, 30, 70), lightColour(red)));
    EXPECT_EQ(at(*down, 30, 30)[3], 0);
    cell.setup.rtlDiagonal = VXCellBorder::none();
    cell.setup.ltrDiagonal = border(1, 3, blue);   // bottom left to top right
    auto up = cell.draw();
    EXPECT_TRUE(near(at(*up, 30, 30), lightColour(blue)));
    EXPECT_EQ(at(*up, 30, 70)[3], 0);
}

TEST(TableCellFrame, cornerPointsOfARoundedCorner)
{
    VXCornerDataRecords corners;
    SetupCorners(corners, {nullptr, nullptr, nullptr, nullptr}, kBox, {.topLeading = 10}, {.top = 2, .leading = 4});
    // Inner top left corner (14, 68); arc centre (24, 58).
    const VXCornerDataRecord& c = corners[0];
    EXPECT_DOUBLE_EQ(c.arcCenter.x, 24);
    EXPECT_DOUBLE_EQ(c.arcCenter.y, 58);
    EXPECT_DOUBLE_EQ(VXCornerDataRecordGetCornerStartpoint(c, 0).x, 14);
    EXPECT_DOUBLE_EQ(VXCornerDataRecordGetCornerStartpoint(c, 0).y, 58);
    EXPECT_DOUBLE_EQ(VXCornerDataRecordGetCornerEndpoint(c, 0).x, 24);
    EXPECT_DOUBLE_EQ(VXCornerDataRecordGetCornerEndpoint(c, 0).y, 68);
    EXPECT_NEAR(VXCornerDataRecordGetCornerCenterpoint(c, 0).x, 24 - 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(VXCornerDataRecordGetCornerCenterpoint(c, 0).y, 58 + 10 / std::sqrt(2.0), 1e-9);
    EXPECT_DOUBLE_EQ(corners[2].outerCorner.x, 90);
    EXPECT_DOUBLE_EQ(corners[2].outerCorner.y, 10);
}

TEST(TableCellFrame, rowGroupDrawsEveryBorderOverEveryBackground)
{
    // Two cells of 100 × 40; the first's right border lies on the second's
    // background, which is drawn after the first cell yet under its border.
    auto blue = sRGB(0, 0, 1), yellow = sRGB(1, 0.9, 0.2);
    std::vector<pf::Ref<VXNewTableCellRendering>> cells;
    for (int64_t column = 0; column < 2; ++column) {
        CellDrawing cell;
        cell.setup.gridRect = VXGridRectMake(column, 0, 1, 1);
        cell.setup.box = {{100.0 * double(column), 0}, {100, 40}};
        if (column == 0)
            cell.setup.rightBorder = border(1, 6, blue);
        else
            cell.setup.backgroundColor = VXBackgroundColor::backgroundColorWithColor(yellow);
        cells.push_back(VXNewTableCellRendering::initWithSetup(cell.setup));
    }
    auto grid = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL({100, 100}, {40}, 0, false);
    auto group = VXNewTableRowGroupRendering::initWithCellsNoCopyGridSizeGridOriginBleedsFeatureFlags(
        std::move(cells), grid, {210, 44}, {5, 2}, 0, 0, 0);
    for (uint32_t options : {kPrint, kDark}) {
        auto image = pf::GraphicsContext::createImage(240, 80);
        group->drawGlyphs(
            VXGlyphDrawing{.atPoint = {10, 20},
                           .context = image.get(),
                           .renderOptions = int32_t(options)});
        // The grid starts at (15, 22) of the image.
        const bool dark = options & VXRenderOptionDarkAppearance;
        const RGBA border = drawnColour(blue->fColorForDarkModeForForeground(dark, true));
        const RGBA background = drawnColour(yellow->fColorForDarkModeForForeground(dark, false));
        EXPECT_TRUE(near(at(*image, 15 + 101.5, 42), border)) << options;
        EXPECT_TRUE(near(at(*image, 15 + 150, 42), background)) << options;
        EXPECT_EQ(at(*image, 15 + 50, 42)[3], 0) << options;
    }
}

} // namespace cell_frame_tests
