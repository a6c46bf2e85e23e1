#include "strikes/graphics/VXGraphicObjectRendering.h"
#include "strikes/tests/SurfacePixels.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "structures/objects/VXInlineImage.h"
#include "typesetting/glyphs/VXGGGlyph.h"

#include <gtest/gtest.h>

#include <limits>

namespace graphic_object_tests {

using namespace surface_pixels;

// A framed object whose content covers far more than its frame in black, so
// that the clip shows; it records where it was asked to draw.
class BlackContentRendering : public VXGraphicObjectRendering {
public:
    explicit BlackContentRendering(const Frame& frame) : VXGraphicObjectRendering(frame) {}
    static pf::Ref<BlackContentRendering> make(const Frame& frame)
    {
        return pf::Ref<BlackContentRendering>(new BlackContentRendering(frame));
    }
    pf::Rect contentRect;
    uint32_t contentOptions = 0;
    bool drawContent = true;

protected:
    void drawGraphicObjectContentInContextRectRenderOptionsRenderingDelegate(pf::GraphicsContext* context,
                                                                             const pf::Rect& rect, uint32_t options,
                                                                             VXRenderingDelegate*) override
    {
        contentRect = rect;
        contentOptions = options;
        if (!drawContent)
            return;
        context->setFillColor(0, 0, 0, 1);
        context->fillRect({{rect.origin.x - 500, rect.origin.y - 500}, {1000 + rect.size.width, rect.size.height / 2 + 500}});
    }

public:
    using VXGraphicObjectRendering::Frame;
};

BlackContentRendering::Frame frame(pf::Size size, int64_t strokeType, double lineWidth, double vertical = 0)
{
    BlackContentRendering::Frame f;
    f.size = size;
    f.strokeType = VXStrokeType::strokeTypeWithValue(int32_t(strokeType));
    f.lineWidth = lineWidth;
    f.lineColor = VXColor::initWithSRGBRedGreenBlueAlpha(0, 0, 1, 1);
    f.fillType = VXFillType::fillTypeWithValue(1);
    f.fillColor = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1);
    f.verticalPosition = vertical;
    return f;
}

TEST(GraphicObjectRendering, StandsInALineAsOneGlyphOfItsFrameWithOutline)
{
    struct Case {
        int64_t strokeType;
        double lineWidth, vertical, glyphScale;
        double bleedWidth, bleedHeight, ascent, descent, advance;
    };
    const Case cases[] = {
        {1, 2, 0, 1, 102, 52, 52, 0, 102},    // the outline adds half its width on each side
        {0, 2, 0, 1, 100, 50, 50, 0, 100},    // no outline, no bleed
        {4, 2, -3, 1, 102, 52, 49, 3, 102},   // below the baseline: part of it is descent
        {1, 2, 3, 2, 102, 52, 55, 0, 204},    // raised; the advance follows the glyph's scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stroke " << c.strokeType << " vertical " << c.vertical);
        auto rendering = BlackContentRendering::make(frame({100, 50}, c.strokeType, c.lineWidth, c.vertical));
        EXPECT_EQ(rendering->boundsWithBleed().width, c.bleedWidth);
        EXPECT_EQ(rendering->boundsWithBleed().height, c.bleedHeight);
        const VXFontMetrics& m = rendering->metrics();
        EXPECT_EQ(m.ascent, c.ascent);
        EXPECT_EQ(m.descent, c.descent);
        EXPECT_EQ(m.xHeight, c.ascent);
        EXPECT_EQ(m.underlineThickness, 1.0);
        VXGGGlyph glyph{};
        glyph.fGlyphScale = c.glyphScale;
        rendering->positionGlyphs(&glyph, 1, 500);   // tracking is not applied
        EXPECT_EQ(glyph.fGlyphX.fFloat, c.advance);
        EXPECT_EQ(rendering->getGlyphID('x'), 0xFFFE);
    }
    uint32_t script = 7;
    EXPECT_EQ(BlackContentRendering::make(frame({1, 1}, 0, 0))->glypherFlags(&script), 1u);
    EXPECT_EQ(script, 0u);
}

TEST(GraphicObjectRendering, TakesItsFrameFromTheGraphicObject)
{
    VXGraphicObject::Values values;
    values.frameSize = {40, 30};
    values.frameStrokeType = VXStrokeType::strokeTypeWithValue(3);
    values.frameLineWidth = 4;
    values.frameCornerRadius = 6;
    values.frameLineColor = VXColor::initWithSRGBRedGreenBlueAlpha(0, 1, 0, 1);
    values.fillType = VXFillType::fillTypeWithValue(1);
    values.fillColor = VXColor::initWithSRGBRedGreenBlueAlpha(0, 0, 1, 1);
    values.adjustLineToFit = true;
    values.verticalPosition = -2;
    values.alpha = 0.25;
    const auto image = VXInlineImage::initWithImageValuesFrameValuesRuntimeID({}, values, 77);
    const auto rendering = VXGraphicObjectRendering::initWithGraphicObject(image.get());
    EXPECT_EQ(rendering->frameSize().width, 40);
    EXPECT_EQ(rendering->frameStrokeType()->value(), 3);
    EXPECT_EQ(rendering->frameLineWidth(), 4);
    EXPECT_EQ(rendering->frameCornerRadius(), 6);
    EXPECT_EQ(rendering->frameLineColor(), values.frameLineColor.get());
    EXPECT_EQ(rendering->fillColor(), values.fillColor.get());
    EXPECT_TRUE(rendering->adjustLineToFit());
    EXPECT_EQ(rendering->verticalPosition(), -2);
    EXPECT_EQ(rendering->alpha(), 0.25);
    EXPECT_EQ(rendering->runtimeID(), 77u);
    EXPECT_EQ(rendering->boundsWithBleed().height, 34);
}

TEST(GraphicObjectRendering, FillContentAndOutlineInTheirPlaces)
{
    auto image = pf::GraphicsContext::createImage(130, 80);
    auto rendering = BlackContentRendering::make(frame({100, 50}, 1, 2));
    rendering->drawContent = false;
    rendering->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), {10, 10}, 0x1, nullptr);
    // The frame rectangle starts one (half the line width) inside the origin.
    EXPECT_EQ(rendering->contentRect.origin.x, 11);
    EXPECT_EQ(rendering->contentRect.origin.y, 11);
    EXPECT_EQ(rendering->contentRect.size.width, 100);
    EXPECT_EQ(rendering->contentOptions, 0x1u);   // a filled object lets text paint behind it
    const RGBA blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    EXPECT_EQ(surfacePixel(*image, 10, 30), blue);   // outer edge of the outline at the origin
    EXPECT_EQ(surfacePixel(*image, 111, 30), blue);  // and at origin + 102 - 1
    EXPECT_EQ(surfacePixel(*image, 50, 61), blue);
    EXPECT_EQ(surfacePixel(*image, 12, 30), red);
    EXPECT_EQ(surfaceAlpha(*image, 9, 30), 0);
    EXPECT_EQ(surfaceAlpha(*image, 112, 30), 0);
    EXPECT_EQ(surfaceAlpha(*image, 50, 62), 0);

    // Without fills the inside stays empty and the content is told so.
    auto empty = pf::GraphicsContext::createImage(130, 80);
    rendering->drawInContextOriginRenderOptionsRenderingDelegate(empty.get(), {10, 10}, 0x4, nullptr);
    EXPECT_EQ(surfaceAlpha(*empty, 50, 30), 0);
    EXPECT_EQ(surfacePixel(*empty, 10, 30), blue);
    auto unfilled = frame({100, 50}, 1, 2);
    unfilled.fillType = VXFillType::fillTypeWithValue(0);
    auto hollow = BlackContentRendering::make(unfilled);
    hollow->drawContent = false;
    hollow->drawInContextOriginRenderOptionsRenderingDelegate(empty.get(), {10, 10}, 0x1, nullptr);
    EXPECT_EQ(hollow->contentOptions, 0x201u);
}

TEST(GraphicObjectRendering, ContentIsClippedToTheRoundedFrame)
{
    // A radius beyond half the shorter side gives a stadium.
    auto f = frame({100, 50}, 0, 0);
    f.cornerRadius = 1000;
    f.fillType = VXFillType::fillTypeWithValue(0);
    auto image = pf::GraphicsContext::createImage(100, 50);
    BlackContentRendering::make(f)->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), {0, 0}, 0x5,
                                                                                        nullptr);
    EXPECT_EQ(surfaceAlpha(*image, 2, 2), 0);      // outside the left half circle
    EXPECT_EQ(surfaceAlpha(*image, 97, 2), 0);     // and the right one
    EXPECT_EQ(surfaceAlpha(*image, 1, 24), 255);   // the circle reaches the left edge at mid height
    EXPECT_EQ(surfaceAlpha(*image, 50, 1), 255);   // the straight bottom edge
    EXPECT_EQ(surfaceAlpha(*image, 50, 30), 0);    // the content covers the lower half only
}

TEST(GraphicObjectRendering, DashedOutlineFollowsItsStrokeType)
{
    // "dash-3" at width 2: 4 drawn, 2 left out, from the bottom-left corner.
    auto image = pf::GraphicsContext::createImage(130, 80);
    auto f = frame({100, 50}, 4, 2);
    f.fillType = VXFillType::fillTypeWithValue(0);
    BlackContentRendering::make(f)->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), {10, 10}, 0x1,
                                                                                        nullptr);
    std::string bottom;
    for (int x = 11; x < 29; ++x)
        bottom += surfaceAlpha(*image, x, 10) > 128 ? '#' : '.';
    EXPECT_EQ(bottom, "####..####..####..");
}

TEST(GraphicObjectRendering, TransparentObjectFadesAsOnePicture)
{
    auto image = pf::GraphicsContext::createImage(100, 50);
    auto f = frame({100, 50}, 0, 0);
    f.alpha = 0.5;
    BlackContentRendering::make(f)->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), {0, 0}, 0x1,
                                                                                        nullptr);
    // Content over fill is as faint as the fill alone, in the content's colour.
    EXPECT_TRUE(near(surfacePixel(*image, 50, 10), {0, 0, 0, 128}));
    EXPECT_TRUE(near(surfacePixel(*image, 50, 40), {255, 0, 0, 128}));
}

TEST(GraphicObjectRendering, DarkAppearanceConvertsFillAndOutline)
{
    auto f = frame({20, 20}, 1, 2);
    f.fillColor = VXColor::initWithSRGBRedGreenBlueAlpha(1, 1, 1, 1);
    f.lineColor = VXColor::initWithSRGBRedGreenBlueAlpha(0, 0, 0, 1);
    auto rendering = BlackContentRendering::make(f);
    rendering->drawContent = false;
    auto image = pf::GraphicsContext::createImage(30, 30);
    rendering->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), {0, 0}, 0x401, nullptr);
    // The colour as the context draws it, in whatever space the dark form has.
    auto expected = [](VXColor* color, bool foreground) {
        auto swatch = pf::GraphicsContext::createImage(1, 1);
        VXFColorSetFillIn(swatch.get(), color->fColorForDarkModeForForeground(true, foreground));
        swatch->fillRect({{0, 0}, {1, 1}});
        return surfacePixel(*swatch, 0, 0);
    };
    EXPECT_TRUE(near(surfacePixel(*image, 10, 10), expected(f.fillColor.get(), false)));
    EXPECT_TRUE(near(surfacePixel(*image, 0, 10), expected(f.lineColor.get(), true)));
    EXPECT_FALSE(near(surfacePixel(*image, 10, 10), {255, 255, 255, 255}));
}

TEST(GraphicObjectRendering, AsAGlyphItDrawsOnlyWithMarkupAtItsVerticalPosition)
{
    auto rendering = BlackContentRendering::make(frame({10, 10}, 0, 0, -3));
    rendering->drawContent = false;
    VXStrikeGlyph glyph;
    auto image = pf::GraphicsContext::createImage(40, 40);
    rendering->drawGlyphs(
        VXGlyphDrawing{.glyphs = &glyph,
                       .count = 1,
                       .atPoint = {10, 20},
                       .context = image.get(),
                       .renderOptions = 0x1});
    EXPECT_EQ(surfaceAlpha(*image, 12, 19), 0);
    rendering->drawGlyphs(
        VXGlyphDrawing{.glyphs = &glyph,
                       .count = 1,
                       .atPoint = {10, 20},
                       .context = image.get(),
                       .renderOptions = 0x5});
    EXPECT_EQ(surfaceAlpha(*image, 10, 17), 255);   // the bottom is 3 below the baseline
    EXPECT_EQ(surfaceAlpha(*image, 10, 16), 0);
    EXPECT_EQ(surfaceAlpha(*image, 10, 26), 255);
    EXPECT_EQ(surfaceAlpha(*image, 10, 27), 0);
}

TEST(GraphicObjectRendering, BadFramesAreLoggedAndDrawNothing)
{
    LogCapture log;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto image = pf::GraphicsContext::createImage(20, 20);
    BlackContentRendering::make(frame({nan, 5}, 1, 2))
        ->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), {0, 0}, 0x1, nullptr);
    BlackContentRendering::make(frame({-4, 5}, 1, 2))
        ->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), {0, 0}, 0x1, nullptr);
    EXPECT_EQ(surfaceAlpha(*image, 1, 1), 0);
    EXPECT_TRUE(image->ok());
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_FALSE(VXGraphicObjectRendering::initWithGraphicObject(nullptr));
    EXPECT_EQ(log.lines().size(), 3);
    EXPECT_TRUE(log.lines().last().contains("called with nil argument"));
}

} // namespace graphic_object_tests
