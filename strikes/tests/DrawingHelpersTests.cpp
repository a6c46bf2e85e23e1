/*
 * Draws the small shapes of the drawing helpers into image contexts and reads single pixels back.
 * The y axis points up, and pixel (x, y) covers the unit square from that corner, so a point such
 * as 15.5 is a pixel's middle. Colours are compared by near, while places outside a shape must
 * have an alpha of exactly 0.
 */
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "strikes/tests/SurfacePixels.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include <gtest/gtest.h>

namespace drawing_helpers_tests {

using namespace surface_pixels;

// Takes the expected colour from a filled pixel, so that it goes through the same conversion and
// rounding as the colour of the shape under test.
RGBA drawnColour(VXFColor color)
{
    auto swatch = pf::GraphicsContext::createImage(1, 1);
    VXFColorSetFillIn(swatch.get(), color);
    swatch->fillRect({{0, 0}, {1, 1}});
    return surfacePixel(*swatch, 0, 0);
}

TEST(DrawingHelpers, LollypopStandsOnItsPointWithItsBallOnTop)
{
    // Ascent 10 and x-height 6 at scale 2: a stick 12 high under a ball 8 across.
    const VXFontMetrics metrics{10, 2, 0, 1, 1, 6};
    // The height is 10 * 2 = 20 and the stick 6 * 2 = 12, which leaves 20 - 12 = 8 for the ball.
    // The ball's square thus runs from 12 to 20 across and from 5 + 12 = 17 to 25 upwards; grown
    // by 2 on each side it starts at 10, 15 and is 12 wide and high.
    double diameter = 0;
    pf::Rect zone;
    EXPECT_EQ(Lollypop_GetHeightAndCircleDiameter(&diameter, &zone, 2, 20, 5, metrics), 20);
    EXPECT_EQ(diameter, 8);
    // The zone is the ball's square left of x, grown by 2.
    EXPECT_EQ(zone.origin.x, 10);
    EXPECT_EQ(zone.origin.y, 15);
    EXPECT_EQ(zone.size.width, 12);
    EXPECT_EQ(zone.size.height, 12);

    auto image = pf::GraphicsContext::createImage(40, 40);
    image->setLineWidth(1);
    Lollypop_DrawInContext(image.get(), VXFColorMakeSRGB(0, 0.6, 1, 1), 20, 5, 2, metrics);
    EXPECT_TRUE(near(surfacePixel(*image, 19, 21), rgbaOf(0, 0.6, 1)));   // the ball's middle
    EXPECT_TRUE(near(surfacePixel(*image, 17, 19), rgbaOf(0, 0.6, 1)));   // its lower left
    // The limit of 100 lets a stick pass that covers just half of this pixel, with an alpha of
    // about 128.
    EXPECT_GT(surfaceAlpha(*image, 20, 8), 100);                          // the stick
    EXPECT_EQ(surfaceAlpha(*image, 23, 8), 0);
    EXPECT_EQ(surfaceAlpha(*image, 20, 27), 0);                           // above the ball

    // An x-height as high as the ascent leaves the stick alone.
    auto stick = pf::GraphicsContext::createImage(40, 40);
    // The diameter is 2 * (10 - 10) = 0, so the stick itself reaches up to 5 + 20 = 25, through
    // the height where the ball stood before.
    Lollypop_DrawInContext(stick.get(), VXFColorBlack(), 20, 5, 2, {10, 2, 0, 1, 1, 10});
    EXPECT_GT(surfaceAlpha(*stick, 20, 20), 100);
    EXPECT_EQ(surfaceAlpha(*stick, 22, 24), 0);
    EXPECT_EQ(surfaceAlpha(*stick, 20, 27), 0);
    EXPECT_TRUE(stick->ok());
}

TEST(DrawingHelpers, GradientsRunFromTheStartColourAtLeftOrTop)
{
    const VXFColor red = VXFColorMakeSRGB(1, 0, 0, 1), blue = VXFColorMakeSRGB(0, 0, 1, 1);
    auto image = pf::GraphicsContext::createImage(100, 100);
    // Pixels are sampled at their middles: pixel 50 lies at 0.505 of the way, giving red about 126
    // and blue about 129 instead of 127.5. The tolerance of 4 takes up such half-pixel steps.
    MYCGContextDrawGradientInRect(image.get(), red, blue, true, {{0, 0}, {100, 10}});
    EXPECT_TRUE(near(surfacePixel(*image, 0, 5), rgbaOf(1, 0, 0), 4));
    EXPECT_TRUE(near(surfacePixel(*image, 99, 5), rgbaOf(0, 0, 1), 4));
    EXPECT_TRUE(near(surfacePixel(*image, 50, 5), rgbaOf(0.5, 0, 0.5), 4));
    EXPECT_EQ(surfaceAlpha(*image, 50, 11), 0);   // clipped to the rectangle

    MYCGContextDrawGradientInRoundRect(image.get(), red, blue, false, 10, {{0, 20}, {100, 80}});
    EXPECT_TRUE(near(surfacePixel(*image, 50, 99), rgbaOf(1, 0, 0), 4));   // top
    EXPECT_TRUE(near(surfacePixel(*image, 50, 20), rgbaOf(0, 0, 1), 4));   // bottom
    // This pixel's middle is about 13.4 from the centre of the corner's arc at 10, 30, well beyond
    // the radius of 10.
    EXPECT_EQ(surfaceAlpha(*image, 0, 20), 0);                              // the rounded corner
    EXPECT_EQ(surfaceAlpha(*image, 99, 99), 0);
    // Both gradients clip to their rectangles, 10 and 80 high; the full height here shows that
    // each clip was undone.
    EXPECT_EQ(image->clipBounds().size.height, 100);
}

TEST(DrawingHelpers, GradientOfAGrayColourIsLoggedAndBlendsFromMidGray)
{
    // Must exist before the gradient is drawn, or its message would be missed.
    LogCapture log;
    auto image = pf::GraphicsContext::createImage(100, 10);
    MYCGContextDrawGradientInRect(image.get(), VXFColorMakeGray(0, 1), VXFColorMakeSRGB(1, 1, 1, 1), true,
                                  {{0, 0}, {100, 10}});
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0], "(E) void FillInterpolationInfoWithStartAndEndColors(VXFColor, VXFColor, CGFloat *) "
                              "can't handle non rgb colors, sorry");
    // Had the gray start been taken as the black it is, this pixel would be close to 0 instead of
    // half.
    EXPECT_TRUE(near(surfacePixel(*image, 0, 5), rgbaOf(0.5, 0.5, 0.5), 4));

    // A rectangle of no size draws nothing and leaves the clip alone.
    auto empty = pf::GraphicsContext::createImage(10, 10);
    MYCGContextDrawGradientInRect(empty.get(), VXFColorMakeSRGB(1, 0, 0, 1), VXFColorMakeSRGB(1, 0, 0, 1), true,
                                  {{5, 5}, {0, 0}});
    MYCGContextDrawGradientInRoundRect(empty.get(), VXFColorMakeSRGB(1, 0, 0, 1), VXFColorMakeSRGB(1, 0, 0, 1),
                                       false, 3, {{5, 5}, {0, 0}});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(surfaceAlpha(*empty, x, y), 0);
    EXPECT_EQ(empty->clipBounds().size.width, 10);
    EXPECT_TRUE(empty->ok());
}

TEST(DrawingHelpers, RoundRectPathOfRadiusZeroIsThePlainRectangle)
{
    for (const double radius : {0.0, 4.0}) {
        auto image = pf::GraphicsContext::createImage(20, 20);
        image->beginPath();
        VXContextSetPathToRoundRect(image.get(), radius, {{2, 2}, {16, 16}});
        image->setFillColor(0, 0, 0, 1);
        image->fillPath();
        SCOPED_TRACE(radius);
        // With radius 4 the arc's centre is 6, 6, and even the pixel's nearest corner, 3, 3, is
        // about 4.24 away. The pixel is therefore wholly outside, and 0 can be expected without
        // antialiasing; a radius of 3 would partly cover it.
        EXPECT_EQ(surfaceAlpha(*image, 2, 2), radius == 0 ? 255 : 0);
        EXPECT_EQ(surfaceAlpha(*image, 17, 17), radius == 0 ? 255 : 0);
        EXPECT_EQ(surfaceAlpha(*image, 10, 2), 255);
        EXPECT_EQ(surfaceAlpha(*image, 1, 10), 0);
    }
}

TEST(DrawingHelpers, OverflowIndicatorIsASquareWithAPlus)
{
    for (const bool dark : {false, true}) {
        auto image = pf::GraphicsContext::createImage(30, 30);
        image->setLineWidth(1);
        // The point is the middle of pixel 15, so lines one wide fill whole pixels, and the sides
        // of the square fall on pixels 10 and 20, five away each way.
        DrawOverflowIndicatorAroundPoint(image.get(), dark, {15.5, 15.5});
        const RGBA colour = drawnColour(VXFColor_HooterOverflowIndicator(dark ? 0x400 : 0));
        SCOPED_TRACE(dark);
        EXPECT_TRUE(near(surfacePixel(*image, 10, 15), colour));   // left side of the square
        EXPECT_TRUE(near(surfacePixel(*image, 20, 12), colour));   // right side
        EXPECT_TRUE(near(surfacePixel(*image, 15, 20), colour));   // top
        EXPECT_TRUE(near(surfacePixel(*image, 13, 15), colour));   // the plus's bar
        EXPECT_TRUE(near(surfacePixel(*image, 15, 17), colour));   // and its upright
        EXPECT_EQ(surfaceAlpha(*image, 12, 12), 0);                // between plus and square
        EXPECT_EQ(surfaceAlpha(*image, 21, 15), 0);                // outside
        EXPECT_EQ(surfaceAlpha(*image, 19, 15), 0);                // the plus ends short of the square
    }
}

} // namespace drawing_helpers_tests
