/*
 * Draws colour views into images and compares single pixels, to pin down which background setting
 * wins, where bars, borders and frames land, and when a view counts as drawing differently in a
 * background window. The helpers turn view coordinates and 8-bit colours into the packed values
 * that cairo stores. The tests that depend on the light appearance force it through a process-wide
 * override and clear it again before they end.
 */
#include "controls/views/VXSimpleColorView.h"

#include "controls/colors/VXInterfaceColors.h"

#include "pf/ui/Appearance.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

// The pixel at (x, y), y counted upwards, as 0xAARRGGBB.
uint32_t pixelAt(pf::GraphicsContext& image, int x, int y)
{
    // Cairo may still hold back drawing, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Image rows run downwards, so y is flipped: in an image 30 high, y 29 reads row 0. The stride
    // counts bytes, which is why the cast to 32-bit pixels comes after the row is found.
    const auto* row = cairo_image_surface_get_data(surface) + (h - 1 - y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
}

uint32_t opaque(int r, int g, int b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }

const VXFColor Red = VXFColorMakeSRGB8Bit(255, 0, 0, 255);
const VXFColor Green = VXFColorMakeSRGB8Bit(0, 255, 0, 255);
const VXFColor Blue = VXFColorMakeSRGB8Bit(0, 0, 255, 255);

} // namespace

TEST(SimpleColorView, TheColourTypeWinsAndLayersComeInOrder)
{
    pf::ui::Appearance::setDarkOverride(false);
    VXSimpleColorView view(pf::makeRect(0, 0, 40, 30));
    view.setBackgroundColor(Red);
    view.setBackgroundColorType(28);   // white in the light appearance
    // Each bar colour takes one row, downwards from the top: y 29, 28 and 27 in a view 30 high.
    view.setTopBarColors({Red, Green, Blue});
    view.setBottomBorderColor(Blue);
    auto image = view.drawIntoImage();
    EXPECT_EQ(pixelAt(*image, 20, 15), opaque(255, 255, 255));
    EXPECT_EQ(pixelAt(*image, 20, 29), opaque(255, 0, 0));   // the first colour at the very top
    EXPECT_EQ(pixelAt(*image, 20, 28), opaque(0, 255, 0));
    EXPECT_EQ(pixelAt(*image, 20, 27), opaque(0, 0, 255));
    EXPECT_EQ(pixelAt(*image, 20, 0), opaque(0, 0, 255));    // the bottom line

    // A gradient with one end only falls back to the colour.
    VXSimpleColorView half(pf::makeRect(0, 0, 40, 30));
    half.setBackgroundColor(Green);
    half.setBackgroundGradientFromToHorizontal(Red, std::nullopt, true);
    auto halfImage = half.drawIntoImage();
    EXPECT_EQ(pixelAt(*halfImage, 20, 15), opaque(0, 255, 0));
    pf::ui::Appearance::clearOverride();
}

TEST(SimpleColorView, FramesNeedAWidthAndTheLastSetterDecidesTheObservation)
{
    VXSimpleColorView view(pf::makeRect(0, 0, 40, 30));
    // A frame colour alone draws nothing: the width is still 0, and the edge pixel stays fully
    // transparent.
    view.setFrameColorType(1);
    auto noFrame = view.drawIntoImage();
    EXPECT_EQ(pixelAt(*noFrame, 0, 15), 0u);
    // Width 2 covers columns 0 and 1. Column 2 is already the empty inside.
    view.setFrameWidth(2);
    pf::ui::Appearance::setDarkOverride(false);
    auto framed = view.drawIntoImage();
    EXPECT_EQ(pixelAt(*framed, 0, 15), opaque(0, 0, 0));
    EXPECT_EQ(pixelAt(*framed, 1, 15), opaque(0, 0, 0));
    EXPECT_EQ(pixelAt(*framed, 2, 15), 0u);
    pf::ui::Appearance::clearOverride();

    VXSimpleColorView observing(pf::makeRect(0, 0, 10, 10));
    observing.setBackgroundColorForBackgroundWindow(Red);
    EXPECT_TRUE(observing.drawsDifferentlyOnBackgroundWindow());
    observing.setBackgroundColorType(0);   // unchanged: nothing happens
    EXPECT_TRUE(observing.drawsDifferentlyOnBackgroundWindow());
    // Type 0 only counts as a change after another type was set, so the detour over 11 makes the
    // second 0 take effect and end the observation.
    observing.setBackgroundColorType(11);
    observing.setBackgroundColorType(0);
    EXPECT_FALSE(observing.drawsDifferentlyOnBackgroundWindow());
}
