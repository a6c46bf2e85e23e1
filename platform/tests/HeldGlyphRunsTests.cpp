// A PDF context holds glyph runs back and draws them as one: the page must
// look and read as if each run had been drawn when it was given.

#include "pf/FontFace.h"
#include "pf/GraphicsContext.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

namespace {

const char* const kHeldRunsFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

uint16_t heldRunsGlyph(const pf::FontFace& face, char32_t character)
{
    pf::FontFace::lockFreeType();
    const uint16_t glyph = uint16_t(FT_Get_Char_Index(face.ftFace(), character));
    pf::FontFace::unlockFreeType();
    return glyph;
}

// The PDF's first page as pixels at 72 dpi (one pixel a point, rows from
// the top), drawn by poppler; none when it could not be drawn.
std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> heldRunsPage(const QString& pdf, const QTemporaryDir& dir)
{
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> page(nullptr, cairo_surface_destroy);
    QProcess raster;
    raster.start("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, dir.filePath("page")});
    if (!raster.waitForFinished(30000) || raster.exitCode() != 0)
        return page;
    page.reset(cairo_image_surface_create_from_png(dir.filePath("page.png").toUtf8().constData()));
    if (cairo_surface_status(page.get()) != CAIRO_STATUS_SUCCESS)
        page.reset();
    return page;
}

// Red, green and blue of a pixel as 0xRRGGBB.
uint32_t heldRunsPixel(cairo_surface_t* page, int x, int row)
{
    const unsigned char* data = cairo_image_surface_get_data(page);
    uint32_t argb = 0;
    std::memcpy(&argb, data + row * cairo_image_surface_get_stride(page) + x * 4, 4);
    return argb & 0xFFFFFF;
}

TEST(HeldGlyphRuns, KeepTheirPlaceColourClipAndOrder)
{
    const pf::Ref<pf::FontFace> face = pf::FontFace::open(kHeldRunsFont, 0);
    ASSERT_TRUE(face);
    // A full block: a filled box from below the baseline to above 15 points at size 20.
    const uint16_t block = heldRunsGlyph(*face, U'\u2588');
    ASSERT_NE(block, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("runs.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 200, 100);
    ASSERT_TRUE(pdf);
    const pf::Point origin{0, 0};
    const auto blockAt = [&](double x, double y) {
        pdf->saveGState();
        pdf->translate(x, y);
        pdf->showGlyphs(*face, 20, &block, &origin, 1);
        pdf->restoreGState();
    };
    pdf->setFillColor(0, 0, 0, 1);
    blockAt(10, 60);   // runs in moved spaces join, each at its own place
    blockAt(40, 60);
    pdf->setFillColor(1, 0, 0, 1);
    blockAt(70, 60);   // another colour: a run of its own
    pdf->setFillColor(0, 0, 0, 1);
    blockAt(100, 60);
    pdf->setFillColor(1, 1, 1, 1);
    pdf->fillRect({{95, 50}, {30, 30}});   // drawn over the block before it
    pdf->setFillColor(0, 0, 0, 1);
    pdf->saveGState();
    pdf->clipToRect({{130, 0}, {6, 100}});
    blockAt(130, 60);   // under a clip that the restore takes away
    pdf->restoreGState();
    blockAt(160, 60);
    blockAt(10, 20);    // given before a clip that leaves it out
    pdf->clipToRect({{100, 0}, {100, 100}});
    blockAt(120, 20);
    ASSERT_TRUE(pdf->finish());

    const auto page = heldRunsPage(path, dir);
    ASSERT_TRUE(page);
    const auto at = [&](int x, double y) { return heldRunsPixel(page.get(), x, 100 - int(y)); };
    struct Case {
        const char* what;
        int x;
        double y;
        uint32_t colour;
    };
    const Case cases[] = {
        {"first run", 16, 65, 0x000000},         {"joined run", 46, 65, 0x000000},
        {"between them", 32, 65, 0xFFFFFF},      {"red run", 76, 65, 0xFF0000},
        {"covered run", 106, 65, 0xFFFFFF},      {"inside the clip", 133, 65, 0x000000},
        {"outside the clip", 140, 65, 0xFFFFFF}, {"after the restore", 166, 65, 0x000000},
        {"before the clip", 16, 25, 0x000000},   {"inside the later clip", 126, 25, 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.colour) << c.what;
}

// Words of runs that join: pdftotext finds each whole, where its run put it.
TEST(HeldGlyphRuns, JoinedRunsKeepTheirTextAndPlaces)
{
    const pf::Ref<pf::FontFace> face = pf::FontFace::open(kHeldRunsFont, 0);
    ASSERT_TRUE(face);
    QTemporaryDir dir;
    const QString path = dir.filePath("words.pdf");
    auto pdf = pf::GraphicsContext::createPDF(path, 300, 100);
    ASSERT_TRUE(pdf);
    struct Word {
        const char* text;
        double x, y;
    };
    const Word words[] = {{"one", 20, 70}, {"two", 90, 70}, {"three", 20, 40}, {"four", 150, 40}};
    for (const Word& word : words) {
        std::vector<uint16_t> glyphs;
        std::vector<pf::Point> positions;
        std::vector<pf::GraphicsContext::TextCluster> clusters;
        double pen = 0;
        for (const char* c = word.text; *c; ++c) {
            glyphs.push_back(heldRunsGlyph(*face, char32_t(*c)));
            positions.push_back({pen, 0});
            clusters.push_back({1, 1});
            pen += face->unscaledAdvance(glyphs.back()) * 12.0 / face->ftFace()->units_per_EM;
        }
        pdf->saveGState();
        pdf->translate(word.x, word.y);
        pdf->setTextOfNextGlyphs(word.text, clusters, false);
        pdf->showGlyphs(*face, 12, glyphs.data(), positions.data(), glyphs.size());
        pdf->restoreGState();
    }
    ASSERT_TRUE(pdf->finish());

    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", path, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QRegularExpression word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::map<QString, std::pair<double, double>> found;   // each word's left edge and bottom
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        found[m.captured(3)] = {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    EXPECT_EQ(found.size(), std::size(words));
    for (const Word& w : words) {
        SCOPED_TRACE(w.text);
        ASSERT_TRUE(found.count(w.text));
        // Left edges at the runs' origins, bottoms a descent below their
        // baselines (pdftotext counts from the top).
        EXPECT_NEAR(found[w.text].first, w.x, 0.5);
        EXPECT_GT(found[w.text].second, 100 - w.y);
        EXPECT_LT(found[w.text].second, 100 - w.y + 4);
    }
}

} // namespace
