/*
 * Draws small made-up images through VXImageRendererImp into cairo-backed contexts and checks
 * single pixels, the number of kept pictures, the raster size asked for and the lines logged. A
 * fake image fills the raster it is handed with known colours and remembers its size, so a test
 * can tell both where the picture landed and how finely it was made. The drawing tests set up a
 * renderer over an image and draw through one short helper. Positions are given with y up and are
 * turned into cairo rows only when a pixel is read.
 */
#include "strikes/images/VXImageRendererImp.h"

#include "foundation/testing/LogCapture.h"

#include <QTemporaryDir>

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

// A raster of four quadrants (red, green over blue, black), or black ink on
// transparency; it records the raster it is asked to fill.
class QuadrantImage : public VXImage {
public:
    pf::Size points{2, 2};
    pf::Size pixels{20, 20};   // drawn 1:1 into 20-point boxes below, so no filtering blurs the checks
    bool inkOnly = false;
    bool fails = false;
    // Mutable because the const drawing method writes it. It holds the latest request alone, and
    // is noted even when the image then fails.
    mutable pf::Size asked;

    pf::Size size() const override { return points; }
    pf::Size pixelSize() const override { return pixels; }
    bool isBitmap() const override { return true; }
    bool drawIntoBitmap(VXBitmapImageRep* bitmap) const override
    {
        asked = {double(bitmap->pixelsWide()), double(bitmap->pixelsHigh())};
        if (fails)
            return false;
        auto* out = reinterpret_cast<uint32_t*>(bitmap->bitmapData());
        const int w = bitmap->pixelsWide(), h = bitmap->pixelsHigh();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool left = x < w / 2, top = y < h / 2;
                uint32_t colour = top ? (left ? 0xFFFF0000u : 0xFF00FF00u) : (left ? 0xFF0000FFu : 0xFF000000u);
                if (inkOnly)
                    colour = left ? 0xFF000000u : 0;
                // Indexing by y * w treats the rows as packed, with no padding at their ends. Row
                // 0 is the top one, which is why y < h / 2 picks the red and green half.
                out[y * w + x] = colour;
            }
        }
        return true;
    }
};

// 0xAARRGGBB of the pixel at x and y (y up) of an image context.
uint32_t pixelAt(pf::GraphicsContext& image, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo may hold drawing back, so it is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    // Cairo stores the top row first: in an image 40 high, y = 25 is row 14. The range is not
    // checked, so x and y must lie inside the image.
    const int row = cairo_image_surface_get_height(surface) - 1 - y;
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                             row * cairo_image_surface_get_stride(surface))[x];
}

// The tests use fitting 0 to scale and 1 to crop. The default, empty source rectangle stands for
// the whole image.
void draw(VXImageRendererImp& renderer, pf::GraphicsContext* context, pf::Rect rect, int32_t fitting,
          pf::Rect source = {}, bool onScreen = false, bool dark = false)
{
    renderer.drawImageInContextRectFittingTypeSourceRectOnScreenDarkMode(
        context, rect, VXImageFittingType::imageFittingTypeWithValue(fitting), source, onScreen, dark);
}

TEST(ImageRenderer, ScaleStretchesTheWholeImageAndCropShowsThePart)
{
    auto image = pf::make<QuadrantImage>();
    VXImageRendererImp renderer(image.get());
    auto context = pf::GraphicsContext::createImage(40, 40);
    draw(renderer, context.get(), {{10, 10}, {20, 20}}, 0);
    EXPECT_EQ(pixelAt(*context, 15, 25), 0xFFFF0000u);   // top left
    EXPECT_EQ(pixelAt(*context, 25, 25), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(*context, 15, 15), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(*context, 25, 15), 0xFF000000u);
    EXPECT_EQ(pixelAt(*context, 9, 15), 0u);
    EXPECT_EQ(pixelAt(*context, 30, 15), 0u);

    // The top right quarter of the image (y up) cropped into the rectangle.
    auto cropped = pf::GraphicsContext::createImage(40, 40);
    // The source is measured in the image's points, not its pixels: of 2 x 2 points, {1, 1} with
    // size {1, 1} is one quadrant. The middle of the box is then plain green, where the uncropped
    // image would have its four colours meet.
    draw(renderer, cropped.get(), {{10, 10}, {20, 20}}, 1, {{1, 1}, {1, 1}});
    EXPECT_EQ(pixelAt(*cropped, 20, 20), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(*cropped, 9, 20), 0u);
    EXPECT_EQ(pixelAt(*cropped, 20, 31), 0u);
}

TEST(ImageRenderer, MissingImageIsAGreyBoxWithThePictureAtItsTopLeft)
{
    VXImageRendererImp renderer(VXMissingImage::missingImage());
    for (bool onScreen : {false, true}) {
        auto context = pf::GraphicsContext::createImage(80, 80);
        draw(renderer, context.get(), {{5, 5}, {50, 40}}, 0, {}, onScreen);
        // The box spans x 5 to 54 and y 5 to 44. The 32-point picture hangs from its top left
        // corner and takes columns 5 to 36, so (50, 10) and (37, 44) are plain grey, while column
        // 4 and y = 45 lie just outside.
        EXPECT_EQ(pixelAt(*context, 50, 10), 0xFFEEEEEEu);   // 0.933 grey
        EXPECT_EQ(pixelAt(*context, 5, 44), 0xFF808080u);    // the picture's frame at the top left
        EXPECT_EQ(pixelAt(*context, 37, 44), 0xFFEEEEEEu);   // right of the 32-point picture
        EXPECT_EQ(pixelAt(*context, 4, 44), 0u);
        EXPECT_EQ(pixelAt(*context, 20, 45), 0u);
    }
    // Clipped to a box smaller than the picture.
    auto small = pf::GraphicsContext::createImage(80, 80);
    draw(renderer, small.get(), {{5, 5}, {10, 10}}, 0);
    EXPECT_EQ(pixelAt(*small, 15, 10), 0u);
    EXPECT_EQ(pixelAt(*small, 10, 15), 0u);
    EXPECT_NE(pixelAt(*small, 10, 10), 0u);
}

TEST(ImageRenderer, OnScreenPictureIsKeptPerScaleSizeAndAppearance)
{
    auto image = pf::make<QuadrantImage>();
    VXImageRendererImp renderer(image.get());
    auto context = pf::GraphicsContext::createImage(100, 100);
    draw(renderer, context.get(), {{0, 0}, {20, 20}}, 0, {}, true);
    // The same size at another position reuses the first picture, since position is no part of
    // what it is kept by.
    draw(renderer, context.get(), {{30, 30}, {20, 20}}, 0, {}, true);
    EXPECT_EQ(renderer.cachedPicturesMade(), 1);
    EXPECT_EQ(pixelAt(*context, 35, 45), 0xFFFF0000u);
    draw(renderer, context.get(), {{0, 0}, {20, 20}}, 0, {}, false);   // printing leaves the picture alone
    EXPECT_EQ(renderer.cachedPicturesMade(), 1);
    // The scale stays in force for the later draws. From here each draw changes one thing, first
    // the scale, then the appearance, then the width, and each raises the running total by one.
    context->scale(2, 2);
    draw(renderer, context.get(), {{0, 0}, {20, 20}}, 0, {}, true);
    EXPECT_EQ(renderer.cachedPicturesMade(), 2);
    draw(renderer, context.get(), {{0, 0}, {20, 20}}, 0, {}, true, true);
    EXPECT_EQ(renderer.cachedPicturesMade(), 3);
    draw(renderer, context.get(), {{0, 0}, {30, 20}}, 0, {}, true, true);
    EXPECT_EQ(renderer.cachedPicturesMade(), 4);
}

TEST(ImageRenderer, DarkAppearanceTurnsInkWhiteAndKeepsTransparency)
{
    auto equation = pf::make<QuadrantImage>();
    equation->inkOnly = true;
    VXImageRendererImp renderer(equation.get());
    auto light = pf::GraphicsContext::createImage(20, 20);
    draw(renderer, light.get(), {{0, 0}, {20, 20}}, 0, {}, true, false);
    EXPECT_EQ(pixelAt(*light, 5, 10), 0xFF000000u);
    auto dark = pf::GraphicsContext::createImage(20, 20);
    draw(renderer, dark.get(), {{0, 0}, {20, 20}}, 0, {}, true, true);
    // Ink fills columns 0 to 9 and turns from opaque black to opaque white. Column 15 has no ink
    // and has to stay at zero, which an inversion that ignored alpha would not give.
    EXPECT_EQ(pixelAt(*dark, 5, 10), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(*dark, 15, 10), 0u);
}

TEST(ImageRenderer, BadInputIsDrawnAsWellAsItCanBeAndLogged)
{
    LogCapture log;
    auto huge = pf::make<QuadrantImage>();
    huge->pixels = {200000, 100000};
    huge->points = {2000, 1000};
    VXImageRendererImp hugeRenderer(huge.get());
    // A PDF keeps the image's pixels, as many as a raster may hold.
    QTemporaryDir folder;
    auto pdf = pf::GraphicsContext::createPDF(folder.filePath("huge.pdf"), 40, 40);
    draw(hugeRenderer, pdf.get(), {{0, 0}, {40, 20}}, 0);
    // The size logged for this draw is 11585 x 5792, or 67,100,320 pixels, which keeps the 2 to 1
    // shape to within rounding.
    EXPECT_LE(huge->asked.width * huge->asked.height, double(VXImageMaximumPixelCount));
    EXPECT_NEAR(huge->asked.width / huge->asked.height, 2.0, 0.01);
    EXPECT_TRUE(pdf->finish());
    auto context = pf::GraphicsContext::createImage(40, 40);
    draw(hugeRenderer, context.get(), {{0, 0}, {40, 20}}, 0);
    EXPECT_EQ(pixelAt(*context, 5, 15), 0xFFFF0000u);

    auto broken = pf::make<QuadrantImage>();
    broken->fails = true;
    VXImageRendererImp brokenRenderer(broken.get());
    auto second = pf::GraphicsContext::createImage(40, 40);
    draw(brokenRenderer, second.get(), {{0, 0}, {40, 40}}, 0);
    EXPECT_EQ(pixelAt(*second, 39, 0), 0xFFEEEEEEu);

    auto failed = pf::GraphicsContext::createImage(10, 10);
    // A restore without a matching save puts a cairo context into a lasting error state, which
    // supplies the failed context for the next draw.
    cairo_restore(failed->cairoContext());
    draw(brokenRenderer, failed.get(), {{0, 0}, {10, 10}}, 0);
    draw(brokenRenderer, nullptr, {{0, 0}, {10, 10}}, 0);

    const QStringList lines = log.lines();
    // One line each from the huge image in the PDF, the broken image, the failed context and the
    // null context. The huge image drawn into pixels adds none, as its 40 x 20 box needs only a
    // small raster.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "(E) VXImageRendererImp: an image of 200000 x 100000 pixels is drawn from 11585 x 5792");
    EXPECT_EQ(lines[1], "(E) VXImageRendererImp: the image could not be drawn; the missing-image picture stands for it");
    EXPECT_EQ(lines[2], "(E) VXImageRendererImp: no context to draw into, or it has failed");
}

// Into pixels an image is rasterised at the device pixels its whole area
// covers (a thumbnail does not decode a large picture at its full size),
// never above its own pixels; into a PDF at its own pixels.
TEST(ImageRenderer, RastersAreMadeAtTheDevicePixelsTheImageCovers)
{
    QTemporaryDir folder;
    struct Case {
        const char* what;
        bool pdf;
        double scale;
        pf::Rect rect;
        int32_t fitting;
        pf::Rect source;
        bool onScreen;
        pf::Size asked;
    };
    // The expected size is what the whole image would cover, times the scale. In the crop, half
    // the width fills 30, so the whole fills 60, and likewise 10 becomes 20. At scale 0.5, 25 x 11
    // gives 12.5 x 5.5, rounded up to 13 x 6. At scale 4, 16000 x 8000 is held to the image's own
    // 2000 x 1000.
    const Case cases[] = {
        {"scaled into a thumbnail", false, 1, {{0, 0}, {40, 20}}, 0, {}, false, {40, 20}},
        {"at twice the device scale", false, 2, {{0, 0}, {40, 20}}, 0, {}, false, {80, 40}},
        {"on screen, through the kept picture", false, 2, {{0, 0}, {40, 20}}, 0, {}, true, {80, 40}},
        {"a quarter cropped: the whole image covers four times the box", false, 1, {{0, 0}, {30, 10}}, 1,
         {{0, 0}, {1000, 500}}, false, {60, 20}},
        {"fractions of pixels round up", false, 0.5, {{0, 0}, {25, 11}}, 0, {}, false, {13, 6}},
        {"never above the image's pixels", false, 4, {{0, 0}, {4000, 2000}}, 0, {}, false, {2000, 1000}},
        {"a PDF keeps every pixel", true, 1, {{0, 0}, {40, 20}}, 0, {}, false, {2000, 1000}},
    };
    for (const Case& c : cases) {
        auto image = pf::make<QuadrantImage>();
        image->pixels = {2000, 1000};
        image->points = {2000, 1000};
        VXImageRendererImp renderer(image.get());
        auto context = c.pdf ? pf::GraphicsContext::createPDF(folder.filePath("image.pdf"), 100, 100)
                             : pf::GraphicsContext::createImage(100, 100);
        context->scale(c.scale, c.scale);
        draw(renderer, context.get(), c.rect, c.fitting, c.source, c.onScreen);
        EXPECT_EQ(image->asked, c.asked) << c.what;
        EXPECT_TRUE(context->ok()) << c.what;
    }
}

TEST(ImageRenderer, RegisteredAsTheConcreteRenderer)
{
    VXImageRendererImp::registerAsConcreteRenderer();
    auto image = pf::make<QuadrantImage>();
    EXPECT_STREQ(VXImageRenderer::initWithImage(image.get())->className(), "VXImageRendererImp");
    // The concrete class is set through a static method and would outlast this test, so it is
    // cleared for those that follow.
    VXImageRenderer::setConcreteSubclass(nullptr);
}

} // namespace
