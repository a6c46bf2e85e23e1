// Window placement on the screens: the screens' key, the room palettes
// leave, and a window centred in it.

#include "controls/additions/VXScreenAdditions.h"

#include <gtest/gtest.h>

namespace {

using pf::makeRect;

pf::ui::Screen screenOf(pf::Rect frame, pf::Rect visible) { return {frame, visible, 1}; }

// Side by side, the second starting at x 1440. The first has 23 points taken off its top, so its
// frame and visible frame differ.
const std::vector<pf::ui::Screen> kTwoScreens = {
    screenOf(makeRect(0, 0, 1440, 900), makeRect(0, 0, 1440, 877)),
    screenOf(makeRect(1440, 0, 1920, 1080), makeRect(1440, 0, 1920, 1080)),
};

// Compares the printed form, so a failure shows both rectangles in full next to the name of the
// case.
void expectScreenRect(const pf::Rect& actual, const pf::Rect& expected, const char* what)
{
    EXPECT_EQ(pf::stringFromRect(actual), pf::stringFromRect(expected)) << what;
}

TEST(ScreenGeometry, TheKeyNamesEveryScreenInOrder)
{
    // The height is 900 and not 877: the key is built from the full frames, not from the visible
    // ones.
    EXPECT_EQ(VXScreenConfigurationKey({kTwoScreens[0]}), "{{0, 0}, {1440, 900}}");
    EXPECT_EQ(VXScreenConfigurationKey(kTwoScreens), "{{0, 0}, {1440, 900}};{{1440, 0}, {1920, 1080}}");
    EXPECT_EQ(VXScreenConfigurationKey({}), "");
}

TEST(ScreenGeometry, PalettesNarrowTheVisibleFrameWhenEnoughIsLeft)
{
    const pf::Rect v = makeRect(0, 0, 1440, 877);
    const pf::Rect rightPalette = makeRect(1440 - 318, 100, 318, 600);
    const pf::Rect leftPalette = makeRect(0, 100, 200, 600);
    const struct {
        const char* what;
        std::vector<pf::Rect> palettes;
        pf::Rect rect;
        pf::Rect free;
    } cases[] = {
        {"a rectangle in the free part", {rightPalette}, makeRect(100, 100, 50, 50), makeRect(0, 0, 1122, 877)},
        {"a rectangle under the palette", {rightPalette}, makeRect(1200, 100, 50, 50), v},
        {"an empty rectangle", {rightPalette}, makeRect(0, 0, 0, 0), v},
        {"palettes on both sides", {leftPalette, rightPalette}, makeRect(300, 100, 50, 50), makeRect(200, 0, 922, 877)},
        {"too little left", {makeRect(0, 0, 500, 10), makeRect(800, 0, 640, 10)}, makeRect(600, 0, 50, 50), v},
        {"no palettes", {}, makeRect(100, 100, 50, 50), v},
    };
    // The right palette leaves 1440 - 318 = 1122, and the left one takes 200 more, leaving 922.
    // The narrowed frame is used only if the rectangle lies in it: x 1200 is past 1122. Palettes
    // that leave just 500 to 800 are ignored.
    for (const auto& c : cases)
        expectScreenRect(VXVisibleFrameMinusPaletteFrames(v, c.palettes, c.rect), c.free, c.what);
}

TEST(ScreenGeometry, AWindowIsCentredTwoThirdsUpTheVisibleFrame)
{
    const pf::Rect v = makeRect(0, 0, 1440, 877);
    // x is (1440 - 720) / 2 = 360. The window's centre, not its bottom edge, is at two thirds of
    // 877, hence the 220 taken off.
    expectScreenRect(VXCenteredFrameOnVisibleFrame({720, 440}, v, {}), makeRect(360, 877 * 2.0 / 3 - 220, 720, 440), "fits");
    // Taller than two thirds allow: kept touching the visible frame.
    const pf::Rect tall = VXCenteredFrameOnVisibleFrame({400, 1200}, v, {});
    EXPECT_TRUE(pf::rectIntersectsRect(tall, v));
}

} // namespace
