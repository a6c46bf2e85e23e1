#include "pf/FontFace.h"
#include "pf/GraphicsContext.h"
#include "pf/PDFGlyphTexts.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Red, green, blue and alpha of a pixel (top-down row), unpremultiplied
// enough for opaque pixels.
std::array<int, 4> pixel(pf::GraphicsContext& image, int x, int row)
{
    cairo_surface_t* surface = cairo_get_target(image.cairoContext());
    cairo_surface_flush(surface);
    const unsigned char* p = cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface) + x * 4;
    return {p[2], p[1], p[0], p[3]};
}

TEST(GraphicsContext, FillAndStrokeColoursAreKeptApart)
{
    auto image = pf::GraphicsContext::createImage(20, 20);
    image->setFillColor(1, 0, 0, 1);
    image->setStrokeColor(0, 0, 1, 1);
    image->setLineWidth(2);
    image->strokeLineSegment({0, 15}, {20, 15});   // rows 4 and 5 from the top
    image->fillRect({{0, 0}, {20, 5}});            // rows 15 to 19
    EXPECT_EQ(pixel(*image, 10, 4), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*image, 10, 17), (std::array<int, 4>{255, 0, 0, 255}));

    image->saveGState();
    image->setFillColor(0, 1, 0, 1);
    image->restoreGState();
    image->moveTo({0, 8});
    image->lineTo({20, 8});
    image->lineTo({20, 10});
    image->lineTo({0, 10});
    image->closePath();
    image->fillPath();   // rows 10 and 11, in the red restored
    EXPECT_EQ(pixel(*image, 3, 10), (std::array<int, 4>{255, 0, 0, 255}));
    // A pattern of zero lengths strokes solid instead of failing.
    const double zeros[2] = {0, 0};
    image->setLineDash(zeros, 2, 0);
    image->strokeLineSegment({0, 1}, {20, 1});
    EXPECT_TRUE(image->ok());
    EXPECT_EQ(pixel(*image, 12, 19)[2], 255);
}

TEST(GraphicsContext, GlyphsCarryTheirTextIntoAPdf)
{
    const pf::Ref<pf::FontFace> face = pf::FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
    ASSERT_TRUE(face);
    pf::FontFace::lockFreeType();
    const uint16_t a = uint16_t(FT_Get_Char_Index(face->ftFace(), 'A'));
    const uint16_t b = uint16_t(FT_Get_Char_Index(face->ftFace(), 'B'));
    pf::FontFace::unlockFreeType();
    QTemporaryDir dir;
    const QString path = dir.filePath("text.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
    EXPECT_TRUE(pdf->keepsText());
    EXPECT_FALSE(pf::GraphicsContext::createImage(10, 10)->keepsText());
    // The text given differs from the glyphs' own characters, so that what
    // comes back is the text given and not the font's character map.
    const uint16_t glyphs[2] = {b, a};
    const pf::Point positions[2] = {{20, 50}, {29, 50}};
    // Right to left: the text "ab" in logical order, its glyphs drawn in reverse.
    pdf->setTextOfNextGlyphs("ab", {{1, 1}, {1, 1}}, true);
    pdf->showGlyphs(*face, 12, glyphs, positions, 2);
    // Text whose clusters do not match the glyphs is dropped, the glyphs drawn.
    pdf->setTextOfNextGlyphs("XYZ", {{3, 5}}, false);
    const pf::Point lower[2] = {{20, 20}, {29, 20}};
    pdf->showGlyphs(*face, 12, glyphs, lower, 2);
    ASSERT_TRUE(pdf->finish());

    QProcess pdftotext;
    pdftotext.start("pdftotext", {path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.startsWith("ba ")) << text.toStdString();
    EXPECT_FALSE(text.contains("XYZ"));
}

TEST(GraphicsContext, OutlinedGlyphsUseTheStrokeColour)
{
    const pf::Ref<pf::FontFace> face = pf::FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
    ASSERT_TRUE(face);
    pf::FontFace::lockFreeType();
    const uint16_t o = uint16_t(FT_Get_Char_Index(face->ftFace(), 'O'));
    pf::FontFace::unlockFreeType();
    auto image = pf::GraphicsContext::createImage(60, 60);
    image->setFillColor(1, 0, 0, 1);
    image->setStrokeColor(0, 0, 1, 1);
    image->setLineWidth(1);
    image->setTextMode(pf::GraphicsContext::TextMode::Stroke);
    const pf::Point at{5, 10};
    image->showGlyphs(*face, 50, &o, &at, 1);
    int blue = 0, red = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const auto p = pixel(*image, x, y);
            blue += p[2] > 0 && p[0] == 0;
            red += p[0] > 0;
        }
    }
    EXPECT_GT(blue, 50);
    EXPECT_EQ(red, 0);
    // Nothing is drawn at size 0.
    auto blank = pf::GraphicsContext::createImage(10, 10);
    blank->showGlyphs(*face, 0, &o, &at, 1);
    EXPECT_TRUE(blank->ok());
}

TEST(GraphicsContext, PixelsImagesClipsAndScale)
{
    // Two rows of two pixels (premultiplied ARGB, top row first): red green / blue clear.
    const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0};
    auto image = pf::GraphicsContext::createImage(4, 4);
    EXPECT_EQ(image->deviceScale(), (pf::Size{1, 1}));
    image->drawPixels(reinterpret_cast<const uint8_t*>(pixels), 2, 2, 8, {{0, 2}, {2, 2}});
    EXPECT_EQ(pixel(*image, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));   // the top row at the top
    EXPECT_EQ(pixel(*image, 1, 0), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pixel(*image, 0, 1), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(*image, 1, 1)[3], 0);

    // Source-atop turns what is painted white and leaves the rest clear.
    image->setFillColor(1, 1, 1, 1);
    image->fillRectAtop({{0, 0}, {4, 4}});
    EXPECT_EQ(pixel(*image, 0, 0), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(pixel(*image, 1, 1)[3], 0);
    EXPECT_EQ(pixel(*image, 3, 3)[3], 0);

    // A picture drawn into a clipped, scaled context.
    auto target = pf::GraphicsContext::createImage(8, 8);
    target->scale(2, 2);
    EXPECT_EQ(target->deviceScale(), (pf::Size{2, 2}));
    target->clipToRect({{0, 0}, {2, 4}});
    target->drawImageOf(*image, {{0, 0}, {4, 4}});
    EXPECT_EQ(pixel(*target, 0, 0), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(pixel(*target, 4, 0)[3], 0);   // clipped away
}

} // namespace

namespace {

TEST(GraphicsContext, TransparencyLayerFadesOverlapsTogether)
{
    // Two overlapping opaque squares at alpha 0.5: drawn one by one the
    // overlap is darker than either; drawn in a layer it is not.
    for (const bool layered : {false, true}) {
        auto image = pf::GraphicsContext::createImage(40, 10);
        image->setAlpha(0.5);
        if (layered)
            image->beginTransparencyLayer();
        image->setFillColor(0, 0, 0, 1);
        image->fillRect({{0, 0}, {20, 10}});
        image->fillRect({{10, 0}, {20, 10}});
        if (layered)
            image->endTransparencyLayer();
        image->fillRect({{35, 0}, {2, 10}});   // the alpha stays in force after the layer
        SCOPED_TRACE(layered);
        EXPECT_NEAR(pixel(*image, 5, 5)[3], 128, 1);
        EXPECT_NEAR(pixel(*image, 15, 5)[3], layered ? 128 : 191, 1);
        EXPECT_NEAR(pixel(*image, 35, 5)[3], 128, 1);
    }
}

TEST(GraphicsContext, ArcToPointRoundsTheCornerAndClipsToThePath)
{
    // A 20 × 20 square at (5, 5) with every corner rounded by 8.
    auto image = pf::GraphicsContext::createImage(30, 30);
    image->beginPath();
    image->moveTo({15, 5});
    image->addArcToPoint({25, 5}, {25, 25}, 8);
    image->addArcToPoint({25, 25}, {5, 25}, 8);
    image->addArcToPoint({5, 25}, {5, 5}, 8);
    image->addArcToPoint({5, 5}, {25, 5}, 8);
    image->closePath();
    image->saveGState();
    image->clipToPath();
    const pf::Rect clip = image->clipBounds();
    EXPECT_NEAR(clip.origin.x, 5, 1e-6);
    EXPECT_NEAR(clip.size.height, 20, 1e-6);
    image->setFillColor(0, 0, 0, 1);
    image->fillRect({{0, 0}, {30, 30}});
    image->restoreGState();
    EXPECT_EQ(image->clipBounds().size.width, 30);
    // Rows count from the top; (6, 6) of the y-up space is row 23.
    EXPECT_EQ(pixel(*image, 6, 23)[3], 0);     // cut away by the bottom-left arc
    EXPECT_EQ(pixel(*image, 23, 6)[3], 0);     // and by the top-right one
    EXPECT_EQ(pixel(*image, 15, 6)[3], 255);   // the straight edge is kept
    EXPECT_EQ(pixel(*image, 8, 21)[3], 255);   // inside the arc's circle
    // Points on one line give a plain line to the corner.
    image->beginPath();
    image->moveTo({0, 0});
    image->addArcToPoint({10, 0}, {20, 0}, 5);
    image->lineTo({10, 10});
    EXPECT_TRUE(image->ok());
    // Corners at no finite place (the null rectangle of an over-inset
    // rectangle) are left out rather than taking the drawing down.
    const double inf = std::numeric_limits<double>::infinity();
    image->beginPath();
    image->moveTo({0, 0});
    image->addArcToPoint({inf, inf}, {inf, 5}, 5);
    image->addArcToPoint({10, 0}, {10, 10}, std::nan(""));
    image->addArcToPoint({10, 0}, {10, 10}, 5);
    image->closePath();
    image->fillPath();
    EXPECT_TRUE(image->ok());
}

TEST(GraphicsContext, LinearGradientRunsBetweenItsEndsOnly)
{
    auto image = pf::GraphicsContext::createImage(40, 4);
    pf::GraphicsContext::GradientStop red{0, {1, 0, 0, 1}}, blue{1, {0, 0, 1, 1}};
    image->drawLinearGradient({10, 2}, {30, 2}, {red, blue});
    EXPECT_EQ(pixel(*image, 5, 1)[3], 0);
    EXPECT_EQ(pixel(*image, 35, 1)[3], 0);
    const auto start = pixel(*image, 10, 1), middle = pixel(*image, 20, 1), end = pixel(*image, 29, 1);
    EXPECT_GT(start[0], 240);
    EXPECT_NEAR(middle[0], 128, 8);
    EXPECT_NEAR(middle[2], 128, 8);
    EXPECT_GT(end[2], 240);
}

TEST(GraphicsContext, NamedDestinationsReachThePdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dest.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
    pdf->setPDFDestination("chapter's-end", {{20, 30}, {50, 10}});
    pdf->setPDFDestination("", {{0, 0}, {1, 1}});   // no name: nothing
    pdf->fillRect({{0, 0}, {1, 1}});
    ASSERT_TRUE(pdf->finish());
    QProcess qpdf;
    qpdf.start("qpdf", {"--json", path});
    ASSERT_TRUE(qpdf.waitForFinished(30000));
    const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
    EXPECT_TRUE(json.contains("chapter's-end")) << json.left(2000).toStdString();
    // The destination is the rectangle's top left: x 20, y 40 from the bottom.
    EXPECT_TRUE(json.contains(QRegularExpression("\"/XYZ\",\\s*20,\\s*40,"))) << json.toStdString();
    // An image ignores destinations.
    auto image = pf::GraphicsContext::createImage(4, 4);
    image->setPDFDestination("x", {{0, 0}, {1, 1}});
    EXPECT_TRUE(image->ok());
}

// What qpdf reads back of a PDF's internal links and outline.
QString qpdfJSON(const QString& path)
{
    QProcess qpdf;
    qpdf.start("qpdf", {"--json", path});
    qpdf.waitForFinished(30000);
    return QString::fromUtf8(qpdf.readAllStandardOutput());
}

bool qpdfFindsNoFault(const QString& path)
{
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", path});
    qpdf.waitForFinished(30000);
    return qpdf.exitCode() == 0 && !qpdf.readAllStandardError().contains("WARNING");
}

TEST(GraphicsContext, LinksAndOutlineOpenNamedDestinationsOnTheirPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("links.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
    // The link comes before its destination, on an earlier page.
    pdf->setPDFDestinationLink("ch'2", {{10, 20}, {30, 10}});
    pdf->setPDFDestinationLink("", {{0, 0}, {5, 5}});   // no name: nothing
    const int first = pdf->addPDFOutlineEntry(0, "Chapter one", "ch1", true);
    const int second = pdf->addPDFOutlineEntry(first, "Section \"2\"", "ch'2", false);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(pdf->addPDFOutlineEntry(0, "", "ch1", true), 0);
    EXPECT_EQ(pdf->addPDFOutlineEntry(0, "No target", "", true), 0);
    pdf->setPDFDestination("ch1", {{0, 80}, {10, 10}});
    pdf->fillRect({{0, 0}, {1, 1}});
    pdf->endPage();
    pdf->setPDFDestination("ch'2", {{40, 50}, {10, 10}});
    pdf->fillRect({{0, 0}, {1, 1}});
    ASSERT_TRUE(pdf->finish());
    EXPECT_TRUE(qpdfFindsNoFault(path));
    const QString json = qpdfJSON(path);
    // One link annotation, over the rectangle (PDF space is y up, as ours).
    EXPECT_EQ(json.count(QRegularExpression("\"/Subtype\":\\s*\"/Link\"")), 1) << json.toStdString();
    EXPECT_TRUE(json.contains(QRegularExpression("\"/Rect\":\\s*\\[\\s*10,\\s*20,\\s*40,\\s*30\\s*\\]")))
        << json.toStdString();
    // qpdf resolves each outline entry's destination to its page: titles in
    // order, nested, with the page each opens.
    QStringList entries;
    std::function<void(const QJsonArray&, const QString&)> collect = [&](const QJsonArray& items,
                                                                       const QString& indent) {
        for (const QJsonValue& item : items) {
            const QJsonObject entry = item.toObject();
            entries << QStringLiteral("%1%2 p%3")
                           .arg(indent, entry["title"].toString())
                           .arg(entry["destpageposfrom1"].toInt());
            collect(entry["kids"].toArray(), indent + "  ");
        }
    };
    collect(QJsonDocument::fromJson(json.toUtf8()).object()["outlines"].toArray(), "");
    EXPECT_EQ(entries, (QStringList{"Chapter one p1", "  Section \"2\" p2"})) << json.toStdString();
    // An image has no links or outline.
    auto image = pf::GraphicsContext::createImage(4, 4);
    image->setPDFDestinationLink("ch1", {{0, 0}, {1, 1}});
    EXPECT_EQ(image->addPDFOutlineEntry(0, "Title", "ch1", true), 0);
    EXPECT_TRUE(image->ok());
}

} // namespace

// FreeType scales a face to fewer than 65,536 pixels an em; Cairo, asked
// for a larger one, failed the whole drawing and kept 648 bytes of the font
// (the leak checker of the test build sees them). Such a glyph is left out
// and the rest of the page draws.
TEST(GraphicsContext, GlyphsTooLargeToScaleAreLeftOutAndThePageDraws)
{
    const pf::Ref<pf::FontFace> face = pf::FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
    ASSERT_TRUE(face);
    pf::FontFace::lockFreeType();
    const uint16_t a = uint16_t(FT_Get_Char_Index(face->ftFace(), 'A'));
    pf::FontFace::unlockFreeType();
    const uint16_t glyphs[1] = {a};
    const pf::Point at[1] = {{20, 50}};
    struct Case {
        double size;
        double deviceScale;
    };
    for (const Case& c : {Case{1e5, 1}, Case{1e30, 1}, Case{std::numeric_limits<double>::infinity(), 1},
                          Case{700, 100}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("large.pdf");
        auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
        pdf->saveGState();
        pdf->scale(c.deviceScale, c.deviceScale);
        pdf->setTextOfNextGlyphs("X", {{1, 1}}, false);
        pdf->showGlyphs(*face, c.size, glyphs, at, 1);
        pdf->restoreGState();
        pdf->setTextOfNextGlyphs("Y", {{1, 1}}, false);
        pdf->showGlyphs(*face, 12, glyphs, at, 1);
        ASSERT_TRUE(pdf->finish()) << c.size << " " << pdf->failureReason().toStdString();
        QProcess pdftotext;
        pdftotext.start("pdftotext", {path, "-"});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        EXPECT_EQ(QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified(), "Y") << c.size;
    }
    // The largest size FreeType takes still draws.
    auto image = pf::GraphicsContext::createImage(20, 20);
    image->showGlyphs(*face, 65000, glyphs, at, 1);
    EXPECT_TRUE(image->ok());
}

// Most of a short PDF is written when it is finished; a disk that is full
// then must fail the file, never pass it for whole.
TEST(GraphicsContext, AWriteThatFailsFailsThePdf)
{
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
    auto pdf = pf::GraphicsContext::createPDF(QStringLiteral("/dev/full"), 200, 100);
    ASSERT_TRUE(pdf);
    pdf->setFillColor(0, 0, 1, 1);
    pdf->fillRect({{10, 10}, {50, 20}});
    EXPECT_FALSE(pdf->finish());
    EXPECT_FALSE(pdf->ok());
    EXPECT_TRUE(pdf->writeFailed());
    EXPECT_FALSE(pdf->failureReason().isEmpty());

    // A file that takes every byte is fine.
    QTemporaryDir folder;
    auto whole = pf::GraphicsContext::createPDF(folder.filePath(QStringLiteral("whole.pdf")), 200, 100);
    whole->fillRect({{10, 10}, {50, 20}});
    EXPECT_TRUE(whole->finish());
    EXPECT_FALSE(whole->writeFailed());
    EXPECT_GT(QFileInfo(folder.filePath(QStringLiteral("whole.pdf"))).size(), 100);
}

namespace {

// One cluster of a letter with 200,000 marks, a glyph the font's map gives
// for none of its characters, and 300 characters left for that glyph: the
// marks take their own glyphs in one pass, and the glyph's entry holds no
// more than the bound.
TEST(PDFGlyphTexts, AHugeClusterIsMappedInOnePassAndItsEntryBounded)
{
    const pf::Ref<pf::FontFace> face = pf::FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
    ASSERT_TRUE(face);
    pf::FontFace::lockFreeType();
    const uint16_t acute = uint16_t(FT_Get_Char_Index(face->ftFace(), 0x0301));
    const uint16_t b = uint16_t(FT_Get_Char_Index(face->ftFace(), 'B'));
    pf::FontFace::unlockFreeType();
    constexpr int kMarks = 200000;
    std::vector<uint16_t> glyphs(size_t(kMarks) + 1, acute);
    glyphs[0] = b;
    const QString text = QStringLiteral("a") + QString(kMarks, QChar(0x0301)) + QString(300, QLatin1Char('c'));
    const QByteArray utf8 = text.toUtf8();
    pf::PDFGlyphTexts texts;
    texts.noteClusters(*face, glyphs.data(), glyphs.size(), utf8, {{int(utf8.size()), int(glyphs.size())}}, true);
    const QByteArray* ofB = texts.textOf(pf::PDFGlyphTexts::key(0, b));
    ASSERT_TRUE(ofB);
    EXPECT_EQ(*ofB, "a" + QByteArray(127, 'c'));
    EXPECT_FALSE(texts.textOf(pf::PDFGlyphTexts::key(0, acute)));   // left to the font's map
}

} // namespace
