/*
 * Draws labels and attributed strings into images and PDF pages and judges the result from
 * outside: by the bounds of the painted pixels, by single pixels, or by the text pdftotext finds.
 * Coordinates run upwards, so a rectangle's origin is its bottom left corner and its top is origin
 * plus height. Most limits allow for a pixel of smoothing or for the space a letter leaves at its
 * sides.
 */
#include "paragraph/drawing/VXStringDrawing.h"
#include "strikes/tests/SurfacePixels.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXUDB.h"

#include "pf/MutableAttributedString.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace string_drawing_tests {

using namespace surface_pixels;

// The painted pixels' bounds, y up; empty when nothing is painted.
pf::Rect paintedBounds(pf::GraphicsContext& image)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // The minima start past the last pixel and the maxima before the first, so the first painted
    // pixel sets all four, and a maxX still at -1 means that nothing was painted.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surfaceAlpha(image, x, y) > 0) {
                // Any alpha above zero counts, so a faintly covered edge pixel widens the bounds
                // by a whole pixel.
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return {};
    // Both end pixels belong to the bounds: columns 10 to 12 give a width of 3.
    return {{double(minX), double(minY)}, {double(maxX - minX + 1), double(maxY - minY + 1)}};
}

// Returns the page's text on one line. The temporary directory lives until the function returns,
// so the file is still there while pdftotext reads it.
QString pdfTextOf(const std::function<void(pf::GraphicsContext*)>& draw)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("label.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 300, 200);
    draw(pdf.get());
    // The PDF has to be finished before another program opens it.
    EXPECT_TRUE(pdf->finish());
    QProcess pdftotext;
    pdftotext.start("pdftotext", {path, "-"});
    pdftotext.waitForFinished(30000);
    QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The embedding marks around right-to-left text would get in the way of comparisons;
    // simplified also drops line ends and the form feed that closes a page.
    return text.remove(QChar(0x202B)).remove(QChar(0x202C)).simplified();
}

class StringDrawing : public testing::Test {
protected:
    // GoogleTest calls this before each test, so a test picked to run alone gets the same set-up.
    void SetUp() override
    {
        VXUDB_Initialize();
        VXRegisterCharacterFontConcrete();
    }
};

TEST_F(StringDrawing, PlainLabelStandsOnItsPointOrEndsThere)
{
    const pf::Size size = sizeWithSystemFontSizeRtlBold("HILT", 20, false, false);
    EXPECT_GT(size.width, 30);
    EXPECT_GT(size.height, 20);
    EXPECT_GT(sizeWithSystemFontSizeRtlBold("HILT", 20, false, true).width, size.width);   // bold is wider

    struct Case {
        bool extendLeft, baseline, rtl;
    };
    // Right to left is tried just in the last case, with Hebrew text that extends left from a
    // baseline point.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "left " << c.extendLeft << " baseline " << c.baseline << " rtl " << c.rtl);
        auto image = pf::GraphicsContext::createImage(200, 100);
        const QString text = c.rtl ? QString::fromUtf8("שלום") : QStringLiteral("HILT");
        // The point is the middle of the 200 by 100 image, so text going the wrong way is still
        // painted and caught instead of being clipped.
        drawAtPointSizeContextExtendLeftRtlBoldColorPointIsBaselineDarkMode(
            text, {100, 50}, 20, image.get(),
            VXPointLabelStyle{.extendLeft = c.extendLeft, .rtl = c.rtl, .pointIsBaseline = c.baseline});
        const pf::Rect ink = paintedBounds(*image);
        // An empty rectangle would pass some of the upper limits below, so ink is required first.
        ASSERT_GT(ink.size.width, 0);
        // Extending left, the text ends at x = 100: the ink may pass it by one pixel and has to
        // come within ten of it. Otherwise it starts there, with less than four pixels for the
        // first letter's side space.
        if (c.extendLeft) {
            EXPECT_LE(ink.origin.x + ink.size.width, 101);
            EXPECT_GT(ink.origin.x + ink.size.width, 90);
        } else {
            EXPECT_GE(ink.origin.x, 100);
            EXPECT_LT(ink.origin.x, 104);
        }
        if (c.baseline)
            EXPECT_NEAR(ink.origin.y, 50, 1);      // flat letters stand on the baseline
        else
            EXPECT_GT(ink.origin.y, 52);           // the descent lies between point and letters
    }
}

TEST_F(StringDrawing, ColourAndDarkAppearance)
{
    const pf::Ref<VXColor> red = VXColor::initWithSRGBRedGreenBlueAlpha(1, 0, 0, 1);
    auto image = pf::GraphicsContext::createImage(200, 60);
    // Both letters share size and baseline and stand at x = 10 and x = 100, so one pixel row
    // crosses both and x = 90 separates them.
    drawAtPointSizeContextExtendLeftRtlBoldColorPointIsBaselineDarkMode(
        "I", {10, 10}, 40, image.get(), VXPointLabelStyle{.color = red.get(), .pointIsBaseline = true});
    drawAtPointSizeContextExtendLeftRtlBoldColorPointIsBaselineDarkMode(
        "I", {100, 10}, 40, image.get(), VXPointLabelStyle{.pointIsBaseline = true, .darkMode = true});
    const pf::Rect redInk = paintedBounds(*image);
    const int middleY = int(redInk.origin.y + redInk.size.height / 2);
    // Picks the most opaque pixel of the row, since a smoothed edge pixel would not show the full
    // colour of the stem.
    auto strongest = [&](int from, int to) {
        RGBA best{0, 0, 0, 0};
        for (int x = from; x < to; ++x)
            if (surfaceAlpha(*image, x, middleY) > best[3])
                best = surfacePixel(*image, x, middleY);
        return best;
    };
    EXPECT_TRUE(near(strongest(0, 90), {255, 0, 0, 255}, 3));
    // Black text in the dark appearance is drawn light.
    const RGBA dark = strongest(90, 200);
    EXPECT_EQ(dark[3], 255);
    EXPECT_GT(dark[0], 200);
}

TEST_F(StringDrawing, LinesInARectangleHangFromItsTop)
{
    const QString text = "Several words that cannot stand on one short line";
    // The width of 400 leaves room for the word, so this is the height of a single line.
    const double oneLine = heightInWidthSizeRtlBold("Several", 400, 12, false, false);
    const double wrapped = heightInWidthSizeRtlBold(text, 80, 12, false, false);
    // At least three lines are needed at width 80; the half unit absorbs rounding.
    EXPECT_GT(wrapped, 3 * oneLine - 0.5);
    // Empty text has no height at all, not that of one empty line.
    EXPECT_EQ(heightInWidthSizeRtlBold("", 80, 12, false, false), 0);

    auto image = pf::GraphicsContext::createImage(200, 200);
    // The rectangle spans x from 20 to 100 and y from 50 to 150, which gives the limits below.
    drawInRectSizeContextRtlBoldColorAlign(text, {{20, 50}, {80, 100}}, 12, image.get(), false, false, nullptr, 0);
    const pf::Rect ink = paintedBounds(*image);
    EXPECT_LE(ink.origin.y + ink.size.height, 150);
    EXPECT_GT(ink.origin.y + ink.size.height, 140);
    // The last line ends at the top minus the measured height, so measuring and drawing have to
    // break lines alike. The tolerance of 5 leaves room for the descent below the letters.
    EXPECT_NEAR(ink.origin.y, 150 - wrapped, 5);
    EXPECT_GE(ink.origin.x, 20);
    EXPECT_LE(ink.origin.x + ink.size.width, 101);

    // Hebrew and Arabic keep their text in a PDF.
    const QString hebrew = QString::fromUtf8("שלום עולם"), arabic = QString::fromUtf8("مرحبا بالعالم");
    // The two texts get separate rectangles on one page, so neither covers the other.
    const QString pdf = pdfTextOf([&](pf::GraphicsContext* context) {
        drawInRectSizeContextRtlBoldColorAlign(hebrew, {{10, 150}, {250, 40}}, 12, context, true, false, nullptr, 0);
        drawInRectSizeContextRtlBoldColorAlign(arabic, {{10, 50}, {250, 40}}, 12, context, true, false, nullptr, 0);
    });
    // pdftotext spaces the pieces of joined Arabic apart; the letters are compared.
    const QString letters = QString(pdf).remove(' ');
    // Each word is looked for by itself, which leaves the order of the words unchecked.
    for (const QString& word : (hebrew + " " + arabic).split(' '))
        EXPECT_TRUE(letters.contains(word)) << word.toStdString() << " in " << pdf.toStdString();
}

TEST_F(StringDrawing, DrawableStringCompletesWhatItLacks)
{
    // Empty text yields no drawable string, and the measuring functions answer zero for it.
    EXPECT_FALSE(drawableTarsinString(pf::AttributedString::create("").get()));
    EXPECT_EQ(sizeAsTarsinString(pf::AttributedString::create("").get()).width, 0);
    EXPECT_EQ(heightAsTarsinStringInWidth(pf::AttributedString::create("").get(), 50), 0);

    const auto complete = tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign("Label", 12, false, nullptr, false, 0);
    // The builder appends the character 0x03, so the string is one longer than its visible text;
    // ranges over the whole string include it.
    EXPECT_EQ(complete->string(), "Label\x03");
    // The pointers are compared: a string that lacks nothing is handed back itself, not copied.
    EXPECT_EQ(drawableTarsinString(complete.get()).get(), complete.get());

    const auto bare = pf::AttributedString::create("a\tb");
    const auto drawable = drawableTarsinString(bare.get());
    ASSERT_TRUE(drawable);
    // The tab is replaced one for one, so indexes stay valid, and no 0x03 is appended to a string
    // that came without it.
    EXPECT_EQ(drawable->string(), "a b");
    // Index 2 is the last character, which shows that the added attributes reach the end of the
    // string.
    pf::Dictionary* attributes = drawable->attributesAtIndex(2, nullptr);
    EXPECT_EQ(attributes->objectForKey(kCharacterStyleKey), VXCharacterStyle::systemCharacterStyle());
    EXPECT_TRUE(attributes->objectForKey(xml_paragraph_style));
    EXPECT_TRUE(attributes->objectForKey(xml_direction));
    EXPECT_GT(sizeAsTarsinString(bare.get()).width, 0);

    // A tab is drawn as a space: the same picture as with the space.
    auto withTab = pf::GraphicsContext::createImage(100, 40), withSpace = pf::GraphicsContext::createImage(100, 40);
    drawAsTarsinStringInRectContext(bare.get(), {{5, 0}, {90, 35}}, withTab.get());
    drawAsTarsinStringInRectContext(pf::AttributedString::create("a b").get(), {{5, 0}, {90, 35}}, withSpace.get());
    EXPECT_EQ(paintedBounds(*withTab).size.width, paintedBounds(*withSpace).size.width);
    // Two blank pictures would also have equal widths, so some ink is required.
    EXPECT_GT(paintedBounds(*withTab).size.width, 5);
}

TEST_F(StringDrawing, BackgroundsAndLinesOfTheStylesAreDrawn)
{
    const auto plain = tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign("HHHH", 20, false, nullptr, false, 0);
    // Styles go onto a copy because the plain string is drawn later for comparison.
    auto styled = plain->mutableCopy();
    // Five characters: the four letters and the closing 0x03.
    const pf::Range all{0, plain->length()};
    styled->addAttributeValueRange(kCharacterBackgroundTypeKey, pf::Ref<pf::Object>(VXFillType::fillTypeWithValue(1)), all);
    styled->addAttributeValueRange(kCharacterBackgroundColorKey,
                                   pf::Ref<pf::Object>(VXColor::initWithSRGBRedGreenBlueAlpha(1, 1, 0, 1)), all);
    styled->addAttributeValueRange(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)), all);
    const pf::Rect rect{{10, 10}, {200, 40}};
    auto image = pf::GraphicsContext::createImage(220, 60);
    drawAsTarsinStringInRectContext(styled.get(), rect, image.get());
    // Above the capitals, inside the line: the background alone.
    const pf::Size size = sizeAsTarsinString(styled.get());
    // The rectangle's top is at 10 + 40 = 50, and the sample lies a tenth of the line height below
    // it: for a height of 30 that is y = 47.
    EXPECT_TRUE(near(surfacePixel(*image, 20, int(50 - size.height * 0.1)), {255, 255, 0, 255}));
    // The underline runs under the letters, below the flat bottoms of the H's.
    auto bare = pf::GraphicsContext::createImage(220, 60), lined = pf::GraphicsContext::createImage(220, 60);
    auto underlinedOnly = plain->mutableCopy();
    underlinedOnly->addAttributeValueRange(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)), all);
    drawAsTarsinStringInRectContext(plain.get(), rect, bare.get());
    drawAsTarsinStringInRectContext(underlinedOnly.get(), rect, lined.get());
    const pf::Rect letters = paintedBounds(*bare), withLine = paintedBounds(*lined);
    // Bounds are whole pixels, so this asks the line to reach at least one pixel lower than the
    // letters.
    EXPECT_LT(withLine.origin.y, letters.origin.y - 0.5);
    // A cut single line draws no backgrounds.
    auto cut = pf::GraphicsContext::createImage(220, 60);
    drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(styled.get(), rect, cut.get());
    // The very pixel that was yellow above has to stay transparent here.
    EXPECT_EQ(surfaceAlpha(*cut, 20, int(50 - size.height * 0.1)), 0);
}

TEST_F(StringDrawing, SingleLineIsCutToTheRectangleWithAnEllipsis)
{
    // The carriage return separates the paragraphs; the single line must stop before it.
    const auto twoParagraphs = tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign(
        "A first paragraph of many words\rthe second", 12, false, nullptr, false, 0);
    auto image = pf::GraphicsContext::createImage(200, 40);
    drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(twoParagraphs.get(), {{10, 5}, {70, 30}},
                                                                   image.get());
    const pf::Rect ink = paintedBounds(*image);
    EXPECT_GE(ink.origin.x, 10);
    // The rectangle ends at x = 80, plus one pixel for smoothing.
    EXPECT_LE(ink.origin.x + ink.size.width, 81);
    // The cut has to use most of the 70 available, not drop more words than necessary.
    EXPECT_GT(ink.size.width, 50);
    // Bounds cannot tell which letters survived, so the same drawing is repeated into a PDF and
    // read as text.
    const QString pdf = pdfTextOf([&](pf::GraphicsContext* context) {
        drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(twoParagraphs.get(), {{10, 5}, {70, 30}},
                                                                       context);
    });
    EXPECT_TRUE(pdf.startsWith("A first")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("second")) << pdf.toStdString();

    // What fits is drawn as it is.
    const auto fits = tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign("Fits", 12, false, nullptr, false, 0);
    auto cut = pf::GraphicsContext::createImage(200, 40), whole = pf::GraphicsContext::createImage(200, 40);
    drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(fits.get(), {{10, 5}, {150, 30}}, cut.get());
    drawAsTarsinStringInRectContext(fits.get(), {{10, 5}, {150, 30}}, whole.get());
    // Equal widths show that no ellipsis was added and no letter lost.
    EXPECT_EQ(paintedBounds(*cut).size.width, paintedBounds(*whole).size.width);
    // Not even one letter fits: the ellipsis alone, no wider than itself.
    auto narrow = pf::GraphicsContext::createImage(200, 40);
    drawAsTarsinStringInSingleLineAndTruncateIfNeededInRectContext(twoParagraphs.get(), {{10, 5}, {1, 30}},
                                                                   narrow.get());
    // The ellipsis is wider than the one unit offered, so the limit is its own size and not the
    // rectangle's.
    EXPECT_LT(paintedBounds(*narrow).size.width, 15);
}

TEST_F(StringDrawing, RectangleOfARangeCoversItsCharacters)
{
    const auto label = tarsinAttributedStringWithSystemFontSizeBoldColorRtlAlign("WWWW iiii", 12, false, nullptr,
                                                                                 false, 0);
    const pf::Size size = sizeAsTarsinString(label.get());
    // Nine visible characters, without the closing 0x03 at index 9, already cover the measured
    // size of the label.
    const pf::Rect all = rectForTarsinStringRange(label.get(), {0, 9});
    EXPECT_NEAR(all.size.width, size.width, 0.5);
    EXPECT_NEAR(all.size.height, size.height, 0.5);
    const pf::Rect wide = rectForTarsinStringRange(label.get(), {0, 4});
    // Ranges are start and length: this one is the four narrow letters at 5 to 8, after the space
    // at index 4.
    const pf::Rect narrow = rectForTarsinStringRange(label.get(), {5, 4});
    EXPECT_EQ(wide.origin.x, 0);
    EXPECT_GT(wide.size.width, 2 * narrow.size.width);
    // Strictly greater, because the space lies between the two ranges.
    EXPECT_GT(narrow.origin.x, wide.origin.x + wide.size.width);
    // A range that starts beyond the string's ten characters gives a rectangle without width.
    EXPECT_EQ(rectForTarsinStringRange(label.get(), {40, 2}).size.width, 0);
}

} // namespace string_drawing_tests
