/*
 * Builds labels from text, styled runs and a layout, then checks them by three routes: the
 * measures they report, the pixels they paint and the text read back from a PDF. run() supplies
 * the style of a span, inkBounds() turns a painted image into a rectangle in the same y-up
 * coordinates that draw() takes, and pdfText() hands a file to the pdftotext program. Measures are
 * compared with the drawing, so a label that reports one box and paints another fails. A PDF has
 * to be finished before its text is read, and its temporary folder has to outlive that reading.
 */
#include "pf/TextLabel.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cairo.h>
#include <gtest/gtest.h>

#include <limits>

namespace text_label_tests {

// Start and length count UTF-16 units of the label's text, as the callers pass QString sizes.
// Nothing is clamped here, so a test can hand over a negative start or a NaN size on purpose.
pf::TextLabel::Run run(int start, int length, double size = 12, std::array<double, 4> rgba = {0, 0, 0, 1})
{
    pf::TextLabel::Run r;
    r.start = start;
    r.length = length;
    // The family is fixed because the line height expected below, 1.16 em, belongs to this font.
    r.family = "DejaVu Sans";
    r.size = size;
    std::copy(rgba.begin(), rgba.end(), r.rgba);
    return r;
}

// The bounds of the painted pixels, y up, one pixel a point; empty when nothing is painted.
pf::Rect inkBounds(pf::GraphicsContext& image)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    // Cairo may still hold pending drawing; the flush has to come before the pixel bytes are read
    // directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The minima start past the far edge and the maxima before the near one, so the first painted
    // pixel sets all four, and a maxX still at -1 means that nothing was painted.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            if (data[row * cairo_image_surface_get_stride(surface) + x * 4 + 3] > 0) {
                // Image rows run downwards, so they are flipped: in an image 100 high, row 99
                // becomes y 0 and row 0 becomes y 99.
                const int y = height - 1 - row;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return {};
    // The maxima are inclusive, hence the 1: pixels 30 to 32 make a width of 3.
    return {{double(minX), double(minY)}, {double(maxX - minX + 1), double(maxY - minY + 1)}};
}

// The "-" sends the text to standard output, which is decoded as UTF-8. If the program cannot be
// started, the result is empty and the caller's text checks fail.
QString pdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {path, "-"});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

TEST(TextLabel, OneLineIsDrawnHangingFromItsTopLeftCorner)
{
    pf::TextLabel label("LITHE HILT", {run(0, 10, 20, {0, 0, 1, 1})}, {});
    const pf::Size size = label.size();
    EXPECT_EQ(label.lineCount(), 1);
    EXPECT_GT(size.width, 60);
    EXPECT_NEAR(size.height, 20 * 1.16, 3);   // DejaVu's line height is about 1.16 em
    EXPECT_GT(label.firstBaseline(), 12);
    EXPECT_LT(label.firstBaseline(), size.height);

    auto image = pf::GraphicsContext::createImage(200, 100);
    // The point is the label's top left corner with y up, so the ink must lie below 70: at about
    // 23 points high, the label reaches down to about 47.
    label.draw(image.get(), {30, 70});
    const pf::Rect ink = inkBounds(*image);
    EXPECT_GE(ink.origin.x, 30);
    EXPECT_LE(ink.origin.x, 33);
    EXPECT_LE(ink.origin.x + ink.size.width, 30 + size.width + 1);
    EXPECT_LE(ink.origin.y + ink.size.height, 70);
    EXPECT_GE(ink.origin.y, 70 - size.height);
    // The baseline: the flat bottoms of the capitals stand on it.
    EXPECT_NEAR(ink.origin.y, 70 - label.firstBaseline(), 1);
}

TEST(TextLabel, RightToLeftLabelWrapsAndKeepsItsTextInAPdf)
{
    const QString hebrew = QString::fromUtf8("שלום עולם ומה שלומך היום");
    pf::TextLabel::Layout layout;
    layout.rtl = true;
    layout.width = 70;
    pf::TextLabel label(hebrew, {run(0, int(hebrew.size()))}, layout);
    EXPECT_GT(label.lineCount(), 1);
    EXPECT_LE(label.size().width, 70);
    // The first character stands at the right end of the first (top) line.
    const std::vector<pf::Rect> first = label.rectsForRange(0, 1);
    ASSERT_EQ(first.size(), 1u);
    // With a width of 70, an x beyond 40 tells right alignment from a line that begins at the
    // left.
    EXPECT_GT(first[0].origin.x, 40);
    // Rectangles are measured upwards from the label's bottom edge, so the top of the first line
    // equals the label's whole height.
    EXPECT_NEAR(first[0].origin.y + first[0].size.height, label.size().height, 0.01);
    // A range over two lines gives a rectangle on each.
    EXPECT_GE(label.rectsForRange(0, int(hebrew.size())).size(), 2u);

    QTemporaryDir dir;
    const QString path = dir.filePath("label.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 200, 200);
    label.draw(pdf.get(), {10, 190});
    ASSERT_TRUE(pdf->finish());
    QString text = pdfText(path);
    // Text extraction can wrap right-to-left runs in embedding marks (U+202B and U+202C). They are
    // no part of the label's text and would get in the way of the match.
    text.remove(QChar(0x202B)).remove(QChar(0x202C));
    // Words are looked up one at a time because the wrapping puts line breaks between them.
    for (const QString& word : hebrew.split(' '))
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << " in " << text.toStdString();
}

TEST(TextLabel, UnitAdvancesAddUpToTheLineAndMatchEachCharactersRectangle)
{
    // Latin, joined Arabic, a combining mark and a surrogate pair: each
    // unit's advance is what its own rectangle covers, and together they
    // make the line.
    const QString text = QString::fromUtf16(u"ab \u0633\u0644\u0627\u0645 e\u0301 \U0001F600!");
    const pf::TextLabel label(text, {run(0, int(text.size()))}, {});
    const std::vector<double> advances = label.unitAdvances();
    ASSERT_EQ(advances.size(), size_t(text.size()));
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The sum is taken before the low surrogate is skipped, so every unit counts towards the
        // line's width.
        sum += advances[size_t(i)];
        if (text.at(i).isLowSurrogate()) {
            EXPECT_EQ(advances[size_t(i)], 0) << i;
            continue;
        }
        // The letter and its mark share their cluster's width.
        const bool cluster = i + 1 < text.size() && text.at(i + 1) == QChar(0x0301);
        // A range must not split a pair or a cluster. Here e is unit 8 and its mark unit 9, so
        // both are asked for as (8, 2); the emoji at units 11 and 12 likewise.
        const int length = text.at(i).isHighSurrogate() || cluster ? 2 : 1;
        double covered = 0;
        for (const pf::Rect& rect : label.rectsForRange(int(i), length))
            covered += rect.size.width;
        const double advance = advances[size_t(i)] + (cluster ? advances[size_t(i + 1)] : 0);
        EXPECT_NEAR(advance, covered, 0.01) << i;
        // Steps over the mark after adding its advance, so that it is neither checked on its own
        // nor left out of the sum.
        if (cluster)
            sum += advances[size_t(++i)];
    }
    EXPECT_NEAR(sum, label.size().width, 0.01);
}

TEST(TextLabel, TooLongSingleLineEndsInAnEllipsis)
{
    pf::TextLabel::Layout layout;
    layout.width = 60;
    layout.ellipsize = true;
    // The run covers all 43 units, 19 before the line break and 23 after it. The break must not
    // start a second line when the label is cut.
    pf::TextLabel cut("A rather long label\nwith a second paragraph", {run(0, 43)}, layout);
    EXPECT_TRUE(cut.isEllipsized());
    EXPECT_EQ(cut.lineCount(), 1);
    EXPECT_LE(cut.size().width, 60);

    pf::TextLabel fits("Short", {run(0, 5)}, layout);
    EXPECT_FALSE(fits.isEllipsized());

    QTemporaryDir dir;
    const QString path = dir.filePath("cut.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
    cut.draw(pdf.get(), {10, 90});
    ASSERT_TRUE(pdf->finish());
    // The ellipsis stands for the characters it replaced, so the PDF's text
    // keeps them; what is drawn is cut to the width.
    EXPECT_TRUE(pdfText(path).simplified().startsWith("A rather long"));
    auto image = pf::GraphicsContext::createImage(200, 100);
    cut.draw(image.get(), {10, 90});
    EXPECT_LE(inkBounds(*image).size.width, 60);
}

TEST(TextLabel, BadRunsAndSizesDoNotBreakIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    pf::TextLabel::Layout layout;
    layout.width = nan;
    // The text has five units, three letters and a surrogate pair. The runs lie before it, reach
    // far past its end and start behind it, and two of them carry a NaN or negative size.
    pf::TextLabel label("abc\xF0\x9F\x98\x80", {run(-5, 3, nan), run(2, 100, -4), run(7, 2)}, layout);
    EXPECT_TRUE(std::isfinite(label.size().width));
    EXPECT_TRUE(label.rectsForRange(10, 5).empty());
    EXPECT_EQ(label.rectsForRange(3, 2).size(), 1u);   // the emoji's surrogate pair
    pf::TextLabel empty("", {}, {});
    auto image = pf::GraphicsContext::createImage(10, 10);
    empty.draw(image.get(), {0, 10});
    label.draw(nullptr, {0, 0});
    EXPECT_TRUE(image->ok());
}

} // namespace text_label_tests
