/*
 * Draws strings into Cairo images and judges them by where ink landed, so no reference pictures
 * are needed. stringAlphaAt reads one pixel, stringInkOf scans an image for the box around its
 * ink, and the drawing tests compare that box with the rectangle they asked for. The markdown test
 * draws nothing and compares the runs, spelled out by describe, with bracketed text.
 */
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "pf/ui/Appearance.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

// Callers count y upwards while Cairo stores the top row first, so in an image 40 high yUp 0 is
// row 39. Nothing checks the range: x and yUp must lie inside the image.
int stringAlphaAt(pf::GraphicsContext& image, int x, int yUp)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo requires a flush before the pixel memory is read directly, or pending drawing may be
    // absent from it.
    cairo_surface_flush(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Rows are stepped by the stride, which may be larger than four bytes times the width.
    return cairo_image_surface_get_data(surface)[(h - 1 - yUp) * cairo_image_surface_get_stride(surface) + x * 4 + 3];
}

// The leftmost and rightmost inked columns and the lowest and highest inked
// rows (y up) of an image; all -1 without ink.
struct StringInk {
    int left = -1, right = -1, bottom = -1, top = -1;
};

StringInk stringInkOf(pf::GraphicsContext& image, int width, int height)
{
    StringInk ink;
    // Alpha of 40 or less out of 255 counts as empty, which drops faint antialiased edges.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (stringAlphaAt(image, x, y) > 40) {
                // Columns run from left to right, so the first hit fixes left and the latest is
                // right. Rows start again at 0 in every column, so bottom and top need
                // comparisons.
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                if (ink.bottom < 0 || y < ink.bottom)
                    ink.bottom = y;
                ink.top = std::max(ink.top, y);
            }
    return ink;
}

QString describe(const VXAttributedText& text)
{
    QString out;
    // Bold is tested first, so a run that is both would print as b: alone.
    for (const auto& run : text.runs)
        out += QStringLiteral("[%1%2]").arg(run.bold ? "b:" : run.italic ? "i:" : "").arg(text.text.mid(run.start, run.length));
    return out;
}

} // namespace

TEST(StringDrawing, SimpleMarkdownRuns)
{
    struct Case {
        const char* markdown;
        const char* runs;
    };
    // A marker left open styles the rest of the text, as the lone star in "2 * 3" does, and one at
    // the very end leaves no empty run behind.
    const Case cases[] = {
        {"a **b** and *c* d", "[a ][b:b][ and ][i:c][ d]"},
        // The single marker switches bold to italic, the closing double one italic to bold.
        {"**b*c**d", "[b:b][i:c][b:d]"},
        {"text**", "[text]"},
        {"***", ""},
        {"", ""},
        {"2 * 3", "[2 ][i: 3]"},
    };
    for (const Case& c : cases) {
        const VXAttributedText text = VXAttributedTextWithSimpleMarkdown(QString::fromUtf8(c.markdown), 13);
        EXPECT_EQ(describe(text), QString::fromUtf8(c.runs)) << c.markdown;
        for (const auto& run : text.runs)
            EXPECT_EQ(run.size, 13);
        EXPECT_FALSE(text.hasParagraphStyle);
    }
    const VXAttributedText paragraph = VXAttributedTextWithSimpleMarkdown(
        "x", 12, true, pf::TextLabel::Alignment::Center, 18, -1,
        [](pf::TextLabel::Run& run) { run.underline = pf::TextLabel::Run::Underline::Single; });
    EXPECT_TRUE(paragraph.hasParagraphStyle);
    EXPECT_EQ(paragraph.lineHeight, 18);
    EXPECT_EQ(paragraph.paragraphSpacing, 0);   // only above 0 counts
    EXPECT_EQ(paragraph.runs.at(0).underline, pf::TextLabel::Run::Underline::Single);
}

TEST(StringDrawing, ATruncatedLineStaysInItsRectangleCentredOnItsHeight)
{
    // The direction is shared by the whole process, and the limits below expect the ellipsis on
    // the right.
    pf::ui::Appearance::setInterfaceIsRTL(false);
    const pf::TextLabel::Run attributes = VXInterfaceTextAttributes(12);
    const QString text = QStringLiteral("A title far longer than its button");
    // Proves that the text cannot fit the 80 wide rectangle, so truncation must happen.
    EXPECT_GT(VXSizeOfString(text, attributes).width, 150);
    auto image = pf::GraphicsContext::createImage(200, 40);
    VXDrawStringInRectTruncatingIfNeeded(*image, text, pf::makeRect(10, 0, 80, 40), attributes);
    const StringInk ink = stringInkOf(*image, 200, 40);
    // A rectangle from 10 with width 80 covers columns 10 to 89.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 89);
    EXPECT_GT(ink.right, 70);   // the ellipsis near the end
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 4);

    // In a flipped space the line lands in the same rectangle, upright: the
    // cap height of "T" is its widest row, at the top of its ink.
    auto flipped = pf::GraphicsContext::createImage(200, 40);
    // Together these map y to 40 - y. In the other order y would become -(y + 40), outside the
    // image.
    flipped->translate(0, 40);
    flipped->scale(1, -1);
    VXDrawStringInRectTruncatingIfNeeded(*flipped, QStringLiteral("T"), pf::makeRect(10, 0, 80, 40), attributes, true);
    const StringInk upright = stringInkOf(*flipped, 200, 40);
    EXPECT_NEAR((upright.top + upright.bottom) / 2.0, 20, 4);
    int topWidth = 0, bottomWidth = 0;
    for (int x = 0; x < 200; ++x) {
        topWidth += stringAlphaAt(*flipped, x, upright.top) > 40;
        bottomWidth += stringAlphaAt(*flipped, x, upright.bottom) > 40;
    }
    EXPECT_GT(topWidth, bottomWidth);
}

TEST(StringDrawing, KerningToFitSpansTheRectangle)
{
    const pf::TextLabel::Run attributes = VXInterfaceTextAttributes(20);
    const QString text = QStringLiteral("WWWWWW");
    const double natural = VXSizeOfString(text, attributes).width;
    for (const double width : {natural - 20, natural + 20}) {
        for (const bool loosen : {false, true}) {
            auto image = pf::GraphicsContext::createImage(300, 40);
            // Centred on 150 at either width, so the ink's middle can be checked against one
            // number.
            const pf::Rect rect = pf::makeRect(150 - width / 2, 0, width, 40);
            const double kern = VXDrawStringInRectKerningIfNeeded(*image, text, rect, attributes, loosen);
            // Of the four cases only the wider rectangle without loosen keeps its natural spacing
            // and returns 0.
            const bool adjusted = width < natural || loosen;
            EXPECT_EQ(kern != 0, adjusted) << width << loosen;
            const StringInk ink = stringInkOf(*image, 300, 40);
            // Both end columns are inked, hence the 1: columns 10 to 89 are 80 wide.
            const double inkWidth = ink.right - ink.left + 1;
            if (adjusted)
                EXPECT_NEAR(inkWidth, width, 4) << width << loosen;
            else
                EXPECT_NEAR(inkWidth, natural, 4);
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 2.5) << width << loosen;
        }
    }
}

TEST(StringDrawing, AParagraphInEitherDirection)
{
    for (const bool rtl : {false, true}) {
        auto image = pf::GraphicsContext::createImage(200, 40);
        VXDrawStringInRect(*image, QStringLiteral("abc"), pf::makeRect(0, 0, 200, 40), true, 12, VXFColorBlack(),
                           pf::TextLabel::Alignment::Start, rtl);
        const StringInk ink = stringInkOf(*image, 200, 40);
        // Without ink right would be -1 and pass the left-to-right check below.
        ASSERT_GE(ink.left, 0);
        if (rtl)
            EXPECT_GT(ink.left, 150);
        else
            EXPECT_LT(ink.right, 50);
        EXPECT_GT(ink.top, 25);   // from the top of the rectangle
    }
}
