/*
 * Draws single marks into small cairo images and compares the exact set of inked pixels with
 * rectangles written out by hand. Each check goes through one path: a helper makes a fresh image,
 * has the mark drawn at a fixed position, and reads the surface back as coordinates with y up. The
 * expected side is built as the same kind of set, so a comparison ignores drawing order and
 * overlaps. The last test takes the longer way through a font and its delegate, where the render
 * options also decide whether a mark appears.
 */
#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXInvisibleCharacterMarks.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "typesetting/tests/FontTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;   // (x, y) with y up

// Surface rows run downwards, so the row is flipped to make y grow upwards: in an image 60 high,
// row 39 becomes y 20. Colour is ignored here, and a pixel with even the faintest alpha counts as
// inked.
Pixels inked(pf::GraphicsContext& image)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Pixels out;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            // Rows are stepped by the stride, which can be larger than four bytes times the width.
            // Byte 3 of a pixel is its alpha on a little-endian machine.
            if (data[row * cairo_image_surface_get_stride(surface) + x * 4 + 3] > 0)
                out.insert({x, height - 1 - row});
        }
    }
    return out;
}

// Each entry is {x, y, width, height} relative to (ox, oy): {3, 1, 2, 1} at (20, 21) gives the
// pixels (23, 22) and (24, 22).
Pixels rects(std::initializer_list<std::array<int, 4>> list, int ox, int oy)
{
    Pixels out;
    for (const auto& r : list) {
        for (int y = r[1]; y < r[1] + r[3]; ++y) {
            for (int x = r[0]; x < r[0] + r[2]; ++x)
                out.insert({ox + x, oy + y});
        }
    }
    return out;
}

// The mark's position is fixed at (20, 20), so the expected origins in the tests are 20 plus or
// minus the mark's own offset.
Pixels drawn(uint16_t glyph, bool rtl, double advance, uint32_t viewOptions, double size = 12)
{
    auto image = pf::GraphicsContext::createImage(60, 60);
    image->setFillColor(0, 0, 0, 1);
    VXDrawInvisibleCharacterMark(image.get(), glyph, 3, rtl, {20, 20}, advance, size, viewOptions);
    return inked(*image);
}

TEST(InvisibleCharacterMarks, EachMarkStandsWhereItsDirectionPutsIt)
{
    const uint32_t all = VXShowInvisibleAny;
    // Tab arrows: origin (x, y + s/4 − 2) = (20, 21) to the right; (x + w − 6, …) to the left.
    EXPECT_EQ(drawn(0xFFF4, false, 10, all), rects({{3, 0, 1, 1}, {3, 1, 2, 1}, {0, 2, 6, 1}, {3, 3, 2, 1}, {3, 4, 1, 1}}, 20, 21));
    // With an advance of 10 the left-pointing arrow starts at 20 + 10 − 6 = 24, and its head is
    // mirrored.
    EXPECT_EQ(drawn(0xFFF4, true, 10, all), rects({{2, 0, 1, 1}, {1, 1, 2, 1}, {0, 2, 6, 1}, {1, 3, 2, 1}, {2, 4, 1, 1}}, 24, 21));
    const auto pilcrow = {std::array<int, 4>{0, 4, 1, 2}, {1, 3, 1, 4}, {2, 0, 1, 7}, {3, 6, 1, 1}, {4, 0, 1, 7}};
    EXPECT_EQ(drawn(0xFFEC, false, 0, all), rects(pilcrow, 21, 19));
    // The shape itself isn't mirrored, only moved: it is five wide and covers 14 to 19, one point
    // left of the position, as the other case starts one point right of it.
    EXPECT_EQ(drawn(0xFFEC, true, 0, all), rects(pilcrow, 14, 19));
    EXPECT_EQ(drawn(0xFFED, true, 10, all), rects({{2, 0, 1, 7}, {0, 2, 5, 1}, {1, 1, 3, 1}}, 25, 19));
    EXPECT_EQ(drawn(0xFFE7, false, 10, all),
              rects({{0, 2, 3, 1}, {0, 4, 3, 1}, {0, 6, 3, 1}, {0, 8, 3, 1}, {4, 0, 3, 1}, {4, 2, 3, 1}, {4, 4, 3, 1}, {4, 6, 3, 1}, {4, 8, 3, 1}}, 21, 20));
    // The lowest stroke starts at y −1 and crosses the bar at (3, 0). The set keeps that shared
    // pixel once.
    EXPECT_EQ(drawn(0xFFEB, true, 10, all), rects({{0, 0, 1, 8}, {6, 0, 1, 8}, {1, 7, 5, 1}, {2, 0, 3, 1}, {3, -1, 1, 7}}, 22, 19));
    // Spaces: a dot in the middle of the advance at a third of the size; a
    // glyph without advance puts it one point right of its position.
    EXPECT_EQ(drawn(0xFFF5, false, 11, all), rects({{0, 0, 1, 1}}, 25, 23));
    EXPECT_EQ(drawn(3, false, 0, all), rects({{0, 0, 1, 1}}, 21, 23));
    // Right to left the dot falls on the other side of x 20: pixel 18 covers 18 to 19, where pixel
    // 21 covers 21 to 22.
    EXPECT_EQ(drawn(3, true, 0, all), rects({{0, 0, 1, 1}}, 18, 23));
    // Soft hyphen: a bar from s/8 below the baseline, 3s/4 high.
    EXPECT_EQ(drawn(0xFFEA, false, 0, all, 8), rects({{0, 0, 1, 6}}, 19, 19));
}

TEST(InvisibleCharacterMarks, OnlyTheKindsTheViewShows)
{
    EXPECT_TRUE(drawn(0xFFF5, false, 10, VXShowInvisibleTabs).empty());
    EXPECT_FALSE(drawn(0xFFF4, false, 10, VXShowInvisibleTabs).empty());
    // Clearing a single bit from the full mask shows that this mark hangs on that bit alone.
    EXPECT_TRUE(drawn(0xFFEC, false, 10, VXShowInvisibleAny & ~VXShowInvisibleParagraphEnds).empty());
    EXPECT_TRUE(drawn(0xFFEA, false, 10, VXShowInvisibleSpaces).empty());
    EXPECT_FALSE(drawn(0xFFFC, false, 10, VXShowInvisibleSpaces).empty());
    // An ordinary glyph draws nothing even with the full mask.
    EXPECT_TRUE(drawn(0x0041, false, 10, VXShowInvisibleAny).empty());
}

// Asks for every kind of mark, so in the test below the render options are the only thing that can
// hold one back.
struct ShowEverything : VXRenderingDelegate {
    uint32_t documentViewOptions() override { return VXShowInvisibleAny; }
};

TEST(InvisibleCharacterMarks, FontsDrawThemOnScreenOnly)
{
    VXUDB_Initialize();
    pf::Ref<VXFont> font = VXFont::initWithPostscriptName("NotoSans-Regular");
    ASSERT_TRUE(font);
    VXStrikeGlyph paragraphEnd;
    paragraphEnd.glyphID = 0xFFEC;
    ShowEverything delegate;
    // The two passes differ only in the on-screen bit, and each has its own image so that ink from
    // one can't reach the other.
    for (int32_t options : {VXRenderOptionDrawGlyphs, VXRenderOptionDrawGlyphs | int32_t(VXRenderOptionOnScreen)}) {
        auto image = pf::GraphicsContext::createImage(40, 40);
        font->drawGlyphs(
            VXGlyphDrawing{.glyphs = &paragraphEnd,
                           .count = 1,
                           .atPoint = {10, 10},
                           .context = image.get(),
                           .scale = 12,
                           .renderOptions = options,
                           .delegate = &delegate});
        const Pixels pixels = inked(*image);
        if (options & VXRenderOptionOnScreen) {
            // The areas of the five pilcrow rectangles above, 21 pixels in all; they share no
            // column, so the sum needs no correction.
            EXPECT_EQ(pixels.size(), 2u + 4 + 7 + 1 + 7);
            // In the hidden-characters colour.
            cairo_surface_t* surface = cairo_get_target(image->cairoContext());
            // Samples (13, 12) with y up, which is row 27 of 40. The pilcrow starts at (11, 9)
            // here, so this lies inside its first full-height stem. The surface was already
            // flushed by inked().
            const unsigned char* p = cairo_image_surface_get_data(surface) + (40 - 1 - 12) * cairo_image_surface_get_stride(surface) + 13 * 4;
            // The bytes lie in memory as blue, green, red, alpha and are reordered to red, green,
            // blue, alpha. At full alpha the premultiplied values equal the plain colour.
            EXPECT_EQ((std::array<int, 4>{p[2], p[1], p[0], p[3]}), (std::array<int, 4>{0, 0x99, 0xFF, 0xFF}));
        } else {
            EXPECT_TRUE(pixels.empty());
        }
    }
}

} // namespace
