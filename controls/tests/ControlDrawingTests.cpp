#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/images/VXImageBuilders.h"

#include "paragraph/drawing/VXStringDrawing.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "typesetting/fonts/VXFont.h"
#include "unicode/database/VXUDB.h"

#include "pf/ui/Appearance.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ControlDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXRegisterCharacterFontConcrete();
    }
};

// Whether the pixel at (x, y) — y counted upwards, as drawn — has any ink.
int alphaAt(pf::GraphicsContext& image, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return data[(h - 1 - y) * cairo_image_surface_get_stride(surface) + x * 4 + 3];
}

bool anyInk(pf::GraphicsContext& image, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (alphaAt(image, x, y))
                return true;
    return false;
}

// The columns of a row that carry ink.
std::vector<int> inkedColumns(pf::GraphicsContext& image, int width, int y)
{
    std::vector<int> columns;
    for (int x = 0; x < width; ++x)
        if (alphaAt(image, x, y) > 128)
            columns.push_back(x);
    return columns;
}

} // namespace

TEST(ControlDrawingRounding, HalvesGoAwayFromZero)
{
    EXPECT_EQ(VXRoundToPixel(2.5), 3);
    EXPECT_EQ(VXRoundToPixel(-2.5), -3);
    EXPECT_EQ(VXRoundToPixel(2.4), 2);
    EXPECT_EQ(VXRoundToHalfPixel(1.3), 1.5);
    EXPECT_EQ(VXRoundToHalfPixel(1.2), 1.0);
    auto image = pf::GraphicsContext::createImage(4, 4);
    EXPECT_EQ(VXGetContextDeviceScale(image.get()), 1);
    image->scale(2, 2);
    EXPECT_EQ(VXGetContextDeviceScale(image.get()), 2);
}

TEST_F(ControlDrawing, ARulerNumberNeedsMoreRoomThanItsDigits)
{
    pf::Ref<VXFont> font = VXFont::initWithPostscriptName("DejaVuSans");
    ASSERT_TRUE(font);
    const double size = 20;
    double width = 0;
    for (char digit : QByteArray("42"))
        width += font->getGlyphWidth(font->getGlyphID(uint32_t(digit))) * size;

    auto exact = pf::GraphicsContext::createImage(100, 40);
    VXRulerDrawNumber(42, exact.get(), font.get(), false, 5, 10, width, size);
    EXPECT_FALSE(anyInk(*exact, 100, 40));

    auto roomy = pf::GraphicsContext::createImage(100, 40);
    VXRulerDrawNumber(42, roomy.get(), font.get(), false, 5, 10, width + 0.5, size);
    EXPECT_TRUE(anyInk(*roomy, 100, 40));
    // Right aligned, the number ends at x: nothing to its right.
    auto right = pf::GraphicsContext::createImage(100, 40);
    VXRulerDrawNumber(42, right.get(), font.get(), true, 60, 10, 100, size);
    EXPECT_TRUE(anyInk(*right, 60, 40));
    for (int x = 61; x < 100; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(alphaAt(*right, x, y), 0) << x << "," << y;
}

TEST_F(ControlDrawing, RulerTicksLeaveZeroOnceAndSkipEveryPeriod)
{
    struct Case {
        const char* what;
        double zero, firstOffset;
        int skipPeriod;
        bool reversed;
        std::vector<int> columns;
    };
    // Ticks every 10 points between x 0 and 100; a tick at t covers the
    // pixel column t − 0.5 to t + 0.5, so a tick at f + 0.5 inks column f.
    const Case cases[] = {
        // Backward ticks at b − 0.5 ink column b − 1; the zero tick is drawn once.
        {"zero at 50, no offset", 50, 0, 0, false, {9, 19, 29, 39, 50, 60, 70, 80, 90}},
        // Both runs skip their fifth tick (counter 4): 90 forward and 10 backward.
        {"skip period 4", 50, 0, 4, false, {19, 29, 39, 50, 60, 70, 80}},
        {"offset 5", 50, 5, 0, false, {4, 14, 24, 34, 44, 55, 65, 75, 85, 95}},
        // Right to left the runs change places: forward ticks at f − 0.5.
        {"right to left", 50, 0, 0, true, {9, 19, 29, 39, 49, 60, 70, 80, 90}},
    };
    for (const Case& c : cases) {
        auto image = pf::GraphicsContext::createImage(110, 20);
        image->setStrokeColor(0, 0, 0, 1);
        image->setLineWidth(1);
        VXRulerTickParameters p;
        p.context = image.get();
        p.skipPeriod = c.skipPeriod;
        p.reversed = c.reversed;
        p.zeroLTR = c.zero;
        p.zeroRTL = c.zero;
        p.tickLength = 6;
        p.firstOffset = c.firstOffset;
        p.step = 10;
        p.tickTopY = 15;
        p.minX = 0;
        p.maxX = 100;
        VXRulerDrawTicks(p);
        EXPECT_EQ(inkedColumns(*image, 110, 12), c.columns) << c.what;
    }
}

TEST_F(ControlDrawing, PathsHaveTheShapeTheirNamesSay)
{
    // A stadium of 20 × 10 reaches half its height beyond both sides.
    auto stadium = pf::GraphicsContext::createImage(60, 20);
    stadium->setFillColor(0, 0, 0, 1);
    VXAddStadiumPath(stadium.get(), pf::makeRect(20, 5, 20, 10));
    stadium->fillPath();
    EXPECT_EQ(inkedColumns(*stadium, 60, 10).front(), 15);
    EXPECT_EQ(inkedColumns(*stadium, 60, 10).back(), 44);

    // A rounded rectangle at (10, 0) has four equal corners.
    auto rounded = pf::GraphicsContext::createImage(60, 30);
    rounded->setFillColor(0, 0, 0, 1);
    VXFillRoundedRect(rounded.get(), 4, pf::makeRect(10, 0, 40, 30));
    for (int d = 0; d < 4; ++d) {
        // Equal but for the antialiasing's rounding.
        const int a = alphaAt(*rounded, 10 + d, d);
        EXPECT_NEAR(alphaAt(*rounded, 49 - d, d), a, 3);
        EXPECT_NEAR(alphaAt(*rounded, 10 + d, 29 - d), a, 3);
        EXPECT_NEAR(alphaAt(*rounded, 49 - d, 29 - d), a, 3);
    }
    EXPECT_LT(alphaAt(*rounded, 10, 0), 128);
    EXPECT_EQ(alphaAt(*rounded, 30, 15), 255);

    // Only the corners of the named edge are rounded.
    pf::BezierPath top = bezierPathWithPartiallyRoundedRect(pf::makeRect(0, 0, 40, 20), 1, 6);
    auto image = pf::GraphicsContext::createImage(40, 20);
    image->setFillColor(0, 0, 0, 1);
    top.fill(*image);
    EXPECT_EQ(alphaAt(*image, 0, 0), 255);
    EXPECT_EQ(alphaAt(*image, 39, 0), 255);
    EXPECT_LT(alphaAt(*image, 0, 19), 128);
    EXPECT_LT(alphaAt(*image, 39, 19), 128);
    try {
        bezierPathWithPartiallyRoundedRect(pf::makeRect(0, 0, 40, 20), 5, 6);
        ADD_FAILURE() << "edge 5 was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "bezierPathWithPartiallyRoundedRect edge value not implemented");
    }
}

TEST_F(ControlDrawing, TagBadgesMeasureInUnitsOfTheirFontSize)
{
    VXFontMetrics metrics;
    VXTagBadgeFontMetrics(&metrics);
    EXPECT_EQ(metrics.ascent, 0.9);
    EXPECT_EQ(metrics.descent, 0.3);
    EXPECT_EQ(metrics.xHeight, 0.9);

    const double text = sizeWithSystemFontSizeRtlBold("abc", 100, false, false).width / 100;
    ASSERT_GT(text, 0);
    auto icon = pf::GraphicsContext::createImage(8, 8);
    EXPECT_DOUBLE_EQ(VXTagBadgeWidth("abc", true, icon.get()), text + 0.52 + 0.85 + 1.07);
    EXPECT_DOUBLE_EQ(VXTagBadgeWidth("abc", false, nullptr), text + 0.52 + 0.45);

    // Drawn, the badge stands from x + 1 to x + its width rounded up − 1.
    const double size = 12;
    auto image = pf::GraphicsContext::createImage(200, 40);
    VXDrawTagBadge(image.get(), "abc", true, nullptr, false, false, size, 10, 20);
    const double width = std::ceil(VXTagBadgeWidth("abc", true, nullptr) * size);
    std::vector<int> row = inkedColumns(*image, 200, 22);
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row.front(), 11);
    EXPECT_EQ(row.back(), int(10 + width - 2));
}

TEST_F(ControlDrawing, FramesDrawInBothAppearances)
{
    for (bool dark : {false, true}) {
        pf::ui::Appearance::setDarkOverride(dark);
        auto image = pf::GraphicsContext::createImage(40, 30);
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(image.get(), pf::makeRect(5, 5, 30, 20), 4, false);
        EXPECT_EQ(alphaAt(*image, 20, 15), 255) << dark;   // the control fill
        EXPECT_EQ(alphaAt(*image, 2, 15), 0) << dark;      // nothing outside
        auto recessed = pf::GraphicsContext::createImage(40, 30);
        VXUIDrawing::drawRecessedFrameInRectCornerRadius(recessed.get(), pf::makeRect(5, 5, 30, 20), 4);
        EXPECT_EQ(alphaAt(*recessed, 20, 15), 255) << dark;
    }
    pf::ui::Appearance::clearOverride();

    // Below full alpha the block's drawing is half transparent.
    auto faint = pf::GraphicsContext::createImage(10, 10);
    VXUIDrawing::drawTransparentWithAlphaDrawBlock(faint.get(), 0.3, [&] {
        faint->setFillColor(0, 0, 0, 1);
        faint->fillRect(pf::makeRect(0, 0, 10, 10));
    });
    EXPECT_NEAR(alphaAt(*faint, 5, 5), 128, 2);
}

TEST_F(ControlDrawing, TheCogwheelButtonMirrorsRightToLeft)
{
    // The cogwheel stands 11 points in from the leading edge, the arrow 8
    // from the trailing one: column 16 is the cogwheel's left to right only,
    // column 44 right to left only.
    auto columnInk = [](bool rtl, int x) {
        pf::ui::Appearance::setInterfaceIsRTL(rtl);
        auto image = pf::GraphicsContext::createImage(60, 20);
        VXUIDrawing::drawCogwheelPopupButtonImageInRect(image.get(), pf::makeRect(0, 0, 60, 20));
        pf::ui::Appearance::setInterfaceIsRTL(false);
        int ink = 0;
        for (int y = 0; y < 20; ++y)
            ink += alphaAt(*image, x, y);
        return ink;
    };
    EXPECT_GT(columnInk(false, 16), 0);
    EXPECT_EQ(columnInk(false, 44), 0);
    EXPECT_GT(columnInk(true, 44), 0);
    EXPECT_EQ(columnInk(true, 16), 0);
}

TEST(ImageBuilders, TintsDiscsAndMasks)
{
    // A picture black on its left half, white on its right, all opaque.
    const VXControlImage halves({20, 10}, [](pf::GraphicsContext& c, const pf::Rect& r) {
        c.setFillColor(0, 0, 0, 1);
        c.fillRect(pf::makeRect(r.origin.x, r.origin.y, r.size.width / 2, r.size.height));
        c.setFillColor(1, 1, 1, 1);
        c.fillRect(pf::makeRect(r.origin.x + r.size.width / 2, r.origin.y, r.size.width / 2, r.size.height));
    });
    const auto mask = VXImageMaskTintedWithColor(halves, VXFColorMakeSRGB8Bit(255, 0, 0, 255), 2);
    ASSERT_TRUE(mask);
    cairo_surface_t* surface = cairo_get_target(mask->cairoContext());
    EXPECT_EQ(cairo_image_surface_get_width(surface), 40);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) + 5 * cairo_image_surface_get_stride(surface));
    EXPECT_EQ(row[5], 0xFFFF0000u);   // dark became the colour
    EXPECT_EQ(row[35], 0u);           // light became transparent

    // The tint follows the appearance of each drawing.
    const auto dynamic = VXDynamicImageNamedWithTintColorType("icon_16_cogwheel", 22);
    ASSERT_TRUE(dynamic);
    const auto colourAtInk = [&](bool dark) {
        pf::ui::Appearance::setDarkOverride(dark);
        auto image = pf::GraphicsContext::createImage(16, 16);
        dynamic->drawInRect(*image, pf::makeRect(0, 0, 16, 16));
        cairo_surface_t* s = cairo_get_target(image->cairoContext());
        cairo_surface_flush(s);
        const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
        for (int i = 0; i < 256; ++i)
            if ((pixels[i] >> 24) == 0xFF)
                return pixels[i];
        return 0u;
    };
    EXPECT_EQ(colourAtInk(false), 0xFFF22E46u);   // role 22, light
    EXPECT_EQ(colourAtInk(true), 0xFFFF4F64u);    // role 22, dark
    pf::ui::Appearance::clearOverride();
    EXPECT_FALSE(VXDynamicImageNamedWithTintColorType("no such image", 22));

    // The importance disc caps its number at 10: "10" is wider than "9".
    const auto inkColumns = [](const VXControlImage& disc) {
        auto image = disc.bitmapAtScale(4);
        cairo_surface_t* s = cairo_get_target(image->cairoContext());
        cairo_surface_flush(s);
        const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + 32 * cairo_image_surface_get_stride(s));
        int white = 0;
        for (int x = 0; x < 64; ++x)
            white += (pixels[x] & 0xFFFFFF) > 0xC0C0C0 && (pixels[x] >> 24) == 0xFF;
        return white;
    };
    const auto ten = VXImportanceImageWithLevel(25, VXFColorMakeSRGB8Bit(0, 0, 200, 255));
    EXPECT_EQ(ten->size().width, 16);
    EXPECT_EQ(inkColumns(*ten), inkColumns(*VXImportanceImageWithLevel(10, VXFColorMakeSRGB8Bit(0, 0, 200, 255))));
    EXPECT_GT(inkColumns(*ten), inkColumns(*VXImportanceImageWithLevel(1, VXFColorMakeSRGB8Bit(0, 0, 200, 255))));
}
