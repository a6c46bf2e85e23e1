/*
 * Checks the number painted beside a line: its text and place, its response to render options and
 * its behaviour without attributes. A number is built from a value, numbering attributes and a
 * vertical position, is given its horizontal position later, and is then drawn into a small image
 * whose pixels are examined. The fixture prepares the Unicode database and the fonts before each
 * test, since the numbers are set as real text.
 */
#include "strikes/lines/VXLineNumberRendering.h"
#include "strikes/tests/SurfacePixels.h"

#include "foundation/testing/LogCapture.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace line_number_tests {

using namespace surface_pixels;

class LineNumberRendering : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so a test also works when it is run alone.
        VXUDB_Initialize();
        VXRegisterCharacterFontConcrete();
    }
};

// The bounds of what is painted, y up.
pf::Rect paintedArea(pf::GraphicsContext& image, int width, int height)
{
    // The minimums start past the image and the maximums before it, so the first painted pixel
    // sets all four. Faintly covered edge pixels count too.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surfaceAlpha(image, x, y) > 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return {};
    // Pixel indices are inclusive, hence the + 1: a single pixel at (5, 7) gives the origin (5, 7)
    // and the size 1 by 1.
    return {{double(minX), double(minY)}, {double(maxX - minX + 1), double(maxY - minY + 1)}};
}

TEST_F(LineNumberRendering, NumberStandsOnItsBaselineInItsNotation)
{
    const auto attributes = VXLineNumberingAttributes::defaultLineNumberingAttributes();
    auto number = VXLineNumberRendering::initWithLineNumberAttributesVerticalPosition(12, attributes.get(), 40);
    ASSERT_TRUE(number->strike());
    EXPECT_EQ(number->position().x, 0);
    EXPECT_EQ(number->position().y, 40);
    EXPECT_EQ(number->strike()->logicalLength(), 3u);   // "12" and the end of the text
    EXPECT_GT(number->size().width, 4);
    EXPECT_GT(number->size().height, 4);

    number->setHorizontalPosition(20);
    auto image = pf::GraphicsContext::createImage(80, 60);
    number->drawInContextRenderOptions(image.get(), 0x4);
    const pf::Rect ink = paintedArea(*image, 80, 60);
    EXPECT_GE(ink.origin.x, 20);
    // The extra 1 leaves room for a partly covered pixel at the right edge.
    EXPECT_LE(ink.origin.x + ink.size.width, 20 + number->size().width + 1);
    EXPECT_NEAR(ink.origin.y, 40, 1);   // digits stand on the baseline

    // Another notation writes another text.
    auto values = attributes->values();
    // The values are a local copy, so the default attributes stay as they were. In this notation
    // 12 is written XII, which with the end of the text makes 4.
    values.numberingType = VXNumericNotationType::numericNotationTypeWithValue(1);
    const auto roman = VXLineNumberingAttributes::initWithValues(values);
    EXPECT_EQ(VXLineNumberRendering::generateStrikeWithNumberAttributes(12, roman.get())->logicalLength(), 4u);

    // A copy shares the line and keeps the place.
    auto copy = pf::dynamicCast<VXLineNumberRendering>(number->copy());
    EXPECT_EQ(copy->strike(), number->strike());
    EXPECT_EQ(copy->position().x, 20);
}

TEST_F(LineNumberRendering, OnlyTheDarkAppearanceReachesTheNumber)
{
    const auto attributes = VXLineNumberingAttributes::defaultLineNumberingAttributes();
    auto number = VXLineNumberRendering::initWithLineNumberAttributesVerticalPosition(7, attributes.get(), 20);
    // Each call draws the same number into a fresh image of the same size, so the pixel lists can
    // be compared directly.
    auto drawn = [&](uint32_t options) {
        auto image = pf::GraphicsContext::createImage(30, 40);
        number->drawInContextRenderOptions(image.get(), options);
        std::vector<RGBA> pixels;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                pixels.push_back(surfacePixel(*image, x, y));
        return pixels;
    };
    const auto light = drawn(0x4), dark = drawn(0x404);
    // These options combine to 0x13C7, which has 0x4 but not 0x400, so the picture must equal the
    // light one. 0x4C7 has both and must equal the dark one.
    EXPECT_EQ(drawn(0x10C7 | 0x100 | 0x200), light);   // selection, markup, revision bars: not for numbers
    EXPECT_EQ(drawn(0x4C7), dark);
    // Without this check the equalities above would also hold if 0x400 changed nothing.
    EXPECT_NE(light, dark);
    int strongest = 0, lightest = 0;
    // Edge pixels are only partly covered, so the red value is taken from the most opaque pixel,
    // the first one on a tie. A blank image leaves it at 0 and fails the check.
    for (size_t i = 0; i < dark.size(); ++i)
        if (dark[i][3] > strongest)
            strongest = dark[i][3], lightest = dark[i][0];
    EXPECT_GT(lightest, 128);   // dark text turns light
}

TEST_F(LineNumberRendering, WithoutAttributesThereIsNoNumber)
{
    LogCapture log;
    auto number = VXLineNumberRendering::initWithLineNumberAttributesVerticalPosition(3, nullptr, 10);
    EXPECT_FALSE(number->strike());
    EXPECT_EQ(number->size().width, 0);
    auto image = pf::GraphicsContext::createImage(10, 10);
    number->drawInContextRenderOptions(image.get(), 0x4);
    EXPECT_TRUE(image->ok());
    // The capture began before the number was made, so creating, measuring and drawing it together
    // log a single message.
    EXPECT_EQ(log.lines().size(), 1);
}

} // namespace line_number_tests
