/*
 * Checks colour records made of a colour space type and five 16-bit words, mostly by comparing
 * their printed form, which lists the type and then the words. The position of alpha depends on
 * the type, so conversions between types also have to move it. The expected numbers pin down where
 * a calculation truncates and where it rounds. A recording context at the end shows which drawing
 * calls a record leads to.
 */
#include "attributes/testing/TestSupport.h"
#include "attributes/colors/VXFColor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// For this type the four inks fill words 0 to 3 and alpha is word 4. It is opaque unless stated
// otherwise.
VXFColor cmyk(uint16_t c, uint16_t m, uint16_t y, uint16_t k, uint16_t alpha = 65535)
{
    return VXFColor{VXColorSpaceTypeGenericCMYK, {c, m, y, k, alpha}};
}

// Here alpha is word 3 and the last word is unused, so it is set to 0 to keep printed forms
// comparable.
VXFColor srgbWords(uint16_t r, uint16_t g, uint16_t b, uint16_t alpha)
{
    return VXFColor{VXColorSpaceTypeSRGB, {r, g, b, alpha, 0}};
}

TEST(ColorRecord, MakersTruncateAndOnlyGrayClamps)
{
    EXPECT_EQ(VXFColorDescription(VXFColorMakeSRGB8Bit(255, 128, 0, 255)), "1,65535,32896,0,65535,0");
    // Multiplying by 257 repeats the byte in both halves of the word, so 128 becomes 32896 and 255
    // reaches exactly 65535.
    for (int v = 0; v <= 255; ++v)
        ASSERT_EQ(VXFColorMakeSRGB8Bit(v, 0, 0, 0).components[0], v * 257) << v;

    VXFColor gray = VXFColorMakeGray(1.5, -0.2);
    EXPECT_EQ(gray.components[0], 65535);
    EXPECT_EQ(gray.components[1], 0);
    // The sRGB maker does not clamp, so callers have to keep its channels between 0 and 1
    // themselves.
    VXFColor unclamped = VXFColorMakeSRGB(1.5, 0, 0, -0.2);
    EXPECT_NE(unclamped.components[0], 65535);
    EXPECT_NE(unclamped.components[3], 0);

    // Truncation for the makers, rounding for the component maker.
    EXPECT_EQ(VXFColorMakeSRGB(0.999995, 0, 0, 1).components[0], 65534);
    const double nearlyOne[2] = {0.999995, 1};
    EXPECT_EQ(VXColorMakeWithColorSpaceAndComponents(VXColorSpaceTypeGenericGrayGamma22, nearlyOne).components[0], 65535);
    EXPECT_EQ(VXFColorDescription(VXFColorMakeSRGB(1, 0, 0, 1)), "1,65535,0,0,65535,0");
}

TEST(ColorRecord, EqualityLooksOnlyAtTheTypesComponents)
{
    VXFColor a = VXFColorMakeGrayHex(100, 65535);
    VXFColor b = a;
    // Gray uses just words 0 and 1, so leftovers in words 2 and 4 must not matter. Changing word
    // 1, its alpha, does.
    b.components[2] = 7;
    b.components[4] = 9;
    EXPECT_TRUE(VXFColorsEqual(a, b));
    EXPECT_FALSE(VXFColorsEqual(VXFColorWhite(), VXFColorMakeSRGB(1, 1, 1, 1)));
    b.components[1] = 1;
    EXPECT_FALSE(VXFColorsEqual(a, b));
}

TEST(ColorRecord, CMYKToRGBFollowsThePolynomial)
{
    struct Case {
        VXFColor in;
        uint16_t r, g, b;
    };
    // No ink at all gives a blue of 65453, 82 short of full, and three full inks leave a dark gray
    // instead of black. Expected values therefore have to come from the polynomial, not from
    // intuition.
    const std::vector<Case> cases = {
        {cmyk(0, 0, 0, 0), 65535, 65535, 65453},
        {cmyk(65535, 0, 0, 0), 0, 41203, 58542},
        {cmyk(65535, 65535, 65535, 0), 20560, 16962, 22102},
        {cmyk(0, 0, 0, 32768), 32792, 32808, 32726},
    };
    for (const auto& c : cases) {
        VXFColor rgb = VXColorConvertCMYKToRGB(c.in);
        EXPECT_EQ(VXFColorDescription(rgb),
                  VXFColorDescription(srgbWords(c.r, c.g, c.b, 65535)))
            << VXFColorDescription(c.in).toStdString();
    }
    // Alpha is copied unchanged but moves from word 4 to word 3.
    EXPECT_EQ(VXColorConvertCMYKToRGB(cmyk(0, 0, 0, 0, 1234)).components[3], 1234);
}

TEST(ColorRecord, DarkModeConversion)
{
    struct Case {
        VXFColor in;
        bool foreground;
        QString expected;
    };
    // White turns into dark gray 11565 and black into white, for foreground and background alike,
    // with the result stored as gray. Other colours depend on the flag: gray 32767 rises to 49151
    // as foreground and falls to 12287 as background. Background channels shrink to a little under
    // three eighths, so 65535 becomes 24575. Alpha is kept throughout.
    const std::vector<Case> cases = {
        {VXFColorMakeSRGB(1, 1, 1, 1), true, "0,11565,65535,0,0,0"},
        {VXFColorMakeSRGB(1, 1, 1, 1), false, "0,11565,65535,0,0,0"},
        {cmyk(13107, 19660, 26214, 65535), false, "0,65535,65535,0,0,0"},
        {cmyk(0, 0, 0, 0, 500), true, "0,11565,500,0,0,0"},
        {srgbWords(0, 0, 0, 32767), true, "0,65535,32767,0,0,0"},
        {VXFColorMakeGrayHex(32767, 65535), true, "0,49151,65535,0,0,0"},
        {VXFColorMakeGrayHex(32767, 65535), false, "0,12287,65535,0,0,0"},
        {srgbWords(32767, 0, 65535, 100), false, "1,12287,0,24575,100,0"},
        // CMYK goes through sRGB first.
        {cmyk(65535, 0, 0, 0), false, "1,0,15450,21952,65535,0"},
        // Not a colour: unchanged.
        {VXFColor{0xFFFF, {1, 2, 3, 4, 5}}, true, "65535,1,2,3,4,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VXFColorDescription(VXFColorConvertToDarkMode(c.in, c.foreground)), c.expected)
            << VXFColorDescription(c.in).toStdString();
}

TEST(ColorRecord, AlphaOperations)
{
    // Alpha 0 comes out as 28671 while full alpha stays full, and the colour words are not
    // touched.
    EXPECT_EQ(VXFColorDescription(VXFColorConvertByReducingAlphaForDarkMode(VXFColorMakeGrayHex(5, 0))), "0,5,28671,0,0,0");
    EXPECT_EQ(VXFColorDescription(VXFColorConvertByReducingAlphaForDarkMode(srgbWords(1, 2, 3, 65535))), "1,1,2,3,65535,0");
    EXPECT_EQ(VXFColorConvertBySettingAlpha(cmyk(1, 2, 3, 4, 5), 9).components[4], 9);
    // Type 7 has no known alpha position, so the record is returned unchanged.
    EXPECT_EQ(VXFColorDescription(VXFColorConvertBySettingAlpha(VXFColor{7, {1, 2, 3, 4, 5}}, 9)), "7,1,2,3,4,5");
    // 0.5 times 65535 is 32767.5, and this function truncates it.
    EXPECT_EQ(VXFColorColorBySettingAlpha(VXFColorBlack(), 0.5).components[1], 32767);

    // Opaque mid gray is black drawn at half opacity over white.
    VXFColor crude = VXFColorByCrudeConvertToAlpha(VXFColorMakeGrayHex(32768, 65535), 0.5);
    EXPECT_EQ(VXFColorDescription(crude), "0,1,32768,0,0,0");
    VXFColor white = VXFColorByCrudeConvertToAlpha(VXFColorWhite(), 0.25);
    EXPECT_EQ(VXFColorDescription(white), "0,65535,16384,0,0,0");
}

// Keeps the space and the first two components of each call, which is enough for gray and its
// alpha. The space pointers are borrowed.
class RecordingContext : public VXColorDrawingContext {
public:
    void setFillColor(const VXColorSpace* space, const double c[5]) override { fills.push_back({space, c[0], c[1]}); }
    void setStrokeColor(const VXColorSpace* space, const double c[5]) override { strokes.push_back({space, c[0], c[1]}); }
    struct Call {
        const VXColorSpace* space;
        double first, second;
    };
    std::vector<Call> fills, strokes;
};

TEST(ColorRecord, SettingColoursOnAContext)
{
    RecordingContext context;
    VXFColorSetFill(VXFColorMakeGrayHex(65535, 0), &context);
    // With both flags false nothing may be set, so the fill count below stays at 1.
    VXFColorSetExt(VXFColorWhite(), &context, false, false);
    ASSERT_EQ(context.fills.size(), 1u);
    EXPECT_TRUE(context.strokes.empty());
    EXPECT_EQ(context.fills[0].space->name(), VXColorSpaceNameGenericGrayGamma22);
    EXPECT_EQ(context.fills[0].first, 1.0);

    VXFColorSetCurrent(VXFColorBlack());   // no current context: nothing happens
    {
        // The scope makes the context current only inside this block, and afterwards there is none
        // again.
        VXColorDrawingContext::CurrentScope scope(&context);
        // An unknown type still sets a colour, and it is given in the sRGB space.
        VXFColorSetCurrent(VXFColor{0x7777, {0, 0, 0, 0, 0}});
    }
    EXPECT_EQ(VXColorDrawingContext::current(), nullptr);
    ASSERT_EQ(context.strokes.size(), 1u);
    EXPECT_EQ(context.strokes[0].space->name(), VXColorSpaceNameSRGB);
}

} // namespace
