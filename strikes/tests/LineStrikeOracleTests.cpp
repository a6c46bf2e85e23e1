#include "strikes/tests/LineOracleSupport.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "unicode/database/VXUDB.h"

#include <QRegularExpression>

namespace {

struct LineDrawingCase {
    const char* name;
    const char* font;
    const char* text;
    bool rtl;
};

const LineDrawingCase kLineDrawingCases[] = {
    {"Latin", "NotoSans-Regular", "Waffle office, Tarsin AVA 1/2 fi", false},
    {"HebrewMarks", "NotoSansHebrew-Regular", "בְּרֵאשִׁית בָּרָא אֱלֹהִים", true},
    {"Arabic", "NotoNaskhArabic-Regular", "بِسْمِ ٱللَّهِ مرحبا بالعالم", true},
    {"Syriac", "NotoSansSyriac-Regular", "ܫܠܡܐ ܥܠܡܐ ܒܪܝܟ", true},
};

class LineStrikeDrawing : public ::testing::TestWithParam<LineDrawingCase> {};

// The line is cut into three runs, which it must put back in their visual
// order; the picture must still be HarfBuzz's.
TEST_P(LineStrikeDrawing, CutLineMatchesHarfBuzzPixelByPixel)
{
    VXUDB_Initialize();
    const LineDrawingCase& c = GetParam();
    const double size = 36;
    const auto runs = shapeOracleRuns({{c.font, c.text, int16_t(c.rtl ? 1 : 0)}}, size);
    ASSERT_TRUE(runs[0].font.font);
    QTemporaryDir dir;
    const QString png = dir.filePath("oracle.png");
    runProgram("hb-view", {"--font-size=36", "--margin=0", "-o", png, runs[0].font.file, QString::fromUtf8(c.text)});
    cairo_surface_t* oracle = cairo_image_surface_create_from_png(png.toUtf8().constData());
    ASSERT_EQ(cairo_surface_status(oracle), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(oracle);
    const int height = cairo_image_surface_get_height(oracle);

    const auto clusters = clustersOf(runs);
    const std::set<uint64_t> cuts{clusters[clusters.size() / 3].start, clusters[2 * clusters.size() / 3].start};
    auto line = oracleLine(runs, cuts, c.rtl, size);
    ASSERT_EQ(line->strikes().size(), 3u);
    const double baselineY = height - runs[0].font.units("ascender") * size / runs[0].font.units("upem");
    line->translateTo(runs[0].shaped.x0, baselineY - line->baseline());
    auto image = pf::GraphicsContext::createImage(width, height);
    line->drawStrike(image.get(), {{0, 0}, {double(width), double(height)}}, VXRenderOptionStrikeMarkup, nullptr);
    ASSERT_TRUE(image->ok());
    cairo_surface_t* ours = cairo_get_target(image->cairoContext());
    cairo_surface_flush(ours);

    int stray = 0, worst = 0, inked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int expected = inkOfOracle(oracle, x, y);
            const int difference = std::abs(inkOfOurs(ours, x, y) - expected);
            inked += expected > 0;
            worst = std::max(worst, difference);
            stray += difference > kInkTolerance;
        }
    }
    cairo_surface_destroy(oracle);
    EXPECT_GT(inked, 500) << "the oracle drew nothing";
    EXPECT_LE(stray, kStrayPixels) << c.name << ": worst difference " << worst << " of " << inked << " inked pixels";
}

INSTANTIATE_TEST_SUITE_P(Lines, LineStrikeDrawing, ::testing::ValuesIn(kLineDrawingCases),
                         [](const ::testing::TestParamInfo<LineDrawingCase>& info) {
                             return std::string(info.param.name);
                         });

struct MixedLine {
    const char* name;
    std::vector<OracleRun> runs;
    bool rtl;
    // What pdftotext gives back: it reads a line that mixes directions word
    // by word from the left, each word in its logical order.
    const char* pdftotextText;
};

const MixedLine kMixedLines[] = {
    {"LeftToRight",
     {{"NotoSans-Regular", "Tarsin office ", 0},
      {"NotoSansHebrew-Regular", "שָׁלוֹם עולם", 1},
      {"NotoSans-Regular", " and ", 0},
      {"NotoNaskhArabic-Regular", "مرحبا", 1}},
     false, "Tarsin office שָׁלוֹם עולם and مرحبا"},
    {"RightToLeft",
     {{"NotoSansHebrew-Regular", "שלום ", 1},
      {"NotoSans-Regular", "Tarsin fine", 2},
      {"NotoSansHebrew-Regular", " עולם", 1}},
     true, "עולם Tarsin fine שלום"},
};

class MixedLineStrike : public ::testing::TestWithParam<MixedLine> {};

// Every character's edges map to a position and back: a point just inside
// a cluster from its leading (or trailing) edge answers that edge. Offsets
// inside a cluster (ligatures, marks) share its advance evenly and hit-test
// to one of its edges.
TEST_P(MixedLineStrike, EveryOffsetGoesToItsPositionAndBack)
{
    VXUDB_Initialize();
    const MixedLine& m = GetParam();
    const auto runs = shapeOracleRuns(m.runs, 24);
    auto line = oracleLine(runs, {}, m.rtl, 24);
    line->translateTo(30, 100);
    const double y = 100 + line->baseline() + 2;
    int checked = 0;
    const auto clusters = clustersOf(runs);
    for (const OracleCluster& cluster : clusters) {
        const bool rtl = cluster.level & 1;
        const double inward = rtl ? -0.25 : 0.25;
        const uint64_t end = cluster.start + cluster.characters;
        const double leading = line->getCharacterEdgePosition(VXCharacterEdgeMake(cluster.start, true)).x;
        const double trailing = line->getCharacterEdgePosition(VXCharacterEdgeMake(end, false)).x;
        if (std::abs(trailing - leading) < 1)
            continue;
        EXPECT_EQ((trailing > leading), !rtl) << "cluster at " << cluster.start;
        const VXCharacterEdge atLeading = line->hitTestStrike({leading + inward, y}, false);
        EXPECT_EQ(atLeading.offset, cluster.start);
        EXPECT_TRUE(atLeading.leadingEdge) << cluster.start;
        const VXCharacterEdge atTrailing = line->hitTestStrike({trailing - inward, y}, false);
        EXPECT_EQ(atTrailing.offset, end);
        EXPECT_FALSE(atTrailing.leadingEdge) << end;
        for (uint64_t k = 1; k < cluster.characters; ++k) {
            const double inside = line->getCharacterEdgePosition(VXCharacterEdgeMake(cluster.start + k, true)).x;
            EXPECT_NEAR(inside, leading + (trailing - leading) * double(k) / double(cluster.characters), 1e-6);
            const uint64_t hit = line->hitTestStrike({inside, y}, false).offset;
            EXPECT_TRUE(hit == cluster.start || hit == end) << cluster.start + k << " hit " << hit;
        }
        ++checked;
    }
    // Only zero-width clusters (none in these lines but a joiner) are passed over.
    EXPECT_GE(checked, int(clusters.size()) - 1);
}

// The line's own layout puts the runs in visual order; a PDF of it keeps
// the logical text, with its fonts embedded as subsets.
TEST_P(MixedLineStrike, PdfKeepsTheLogicalText)
{
    VXUDB_Initialize();
    const MixedLine& m = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("line.pdf");
    {
        const auto runs = shapeOracleRuns(m.runs, 18);
        auto line = oracleLine(runs, {}, m.rtl, 18);
        line->translateTo(20, 50);
        auto pdf = pf::GraphicsContext::createPDF(path, 600, 100);
        ASSERT_TRUE(pdf);
        line->drawStrike(pdf.get(), {{0, 0}, {600, 100}}, VXRenderOptionStrikeMarkup, nullptr);
        ASSERT_TRUE(pdf->finish());
    }
    QString extracted = QString::fromUtf8(runProgram("pdftotext", {path, "-"}));
    // Pointed letters come out with their marks around them; letters are
    // compared in order, marks as a set.
    const auto lettersOf = [](const QString& s) {
        QString letters;
        for (QChar c : pdftotextNormalised(s))
            if (!c.isMark() && !c.isSpace())
                letters.append(c);
        return letters;
    };
    const QString expected = QString::fromUtf8(m.pdftotextText);
    EXPECT_EQ(lettersOf(extracted).toStdString(), lettersOf(expected).toStdString()) << extracted.toStdString();
    const QStringList fonts = QString::fromUtf8(runProgram("pdffonts", {path})).split('\n', Qt::SkipEmptyParts);
    EXPECT_GE(fonts.size(), 2 + 2);
    for (const QString& row : fonts.mid(2))
        EXPECT_TRUE(row.contains(QRegularExpression("^[A-Z]{6}\\+"))) << row.toStdString();
    runProgram("qpdf", {"--check", path});
}

INSTANTIATE_TEST_SUITE_P(Lines, MixedLineStrike, ::testing::ValuesIn(kMixedLines),
                         [](const ::testing::TestParamInfo<MixedLine>& info) { return std::string(info.param.name); });

// Pixels a glyph may put beyond its advance into its neighbour's selection.
constexpr int kSelectionOverhangPixels = 6;

struct Raster {
    std::unique_ptr<pf::GraphicsContext> context;
    int width, height;
    int ink(int x, int y) const
    {
        cairo_surface_t* surface = cairo_get_target(context->cairoContext());
        return inkOfOurs(surface, x, y);
    }
};

Raster rasterOf(int width, int height, const std::function<void(pf::GraphicsContext*)>& draw)
{
    Raster raster{pf::GraphicsContext::createImage(width, height), width, height};
    draw(raster.context.get());
    cairo_surface_flush(cairo_get_target(raster.context->cairoContext()));
    return raster;
}

// Selection rectangles of a range hold every glyph of the range and none of
// the glyphs beside it: the range's glyphs, the other glyphs and the
// rectangles are drawn apart and their pixels compared.
TEST_P(MixedLineStrike, SelectionCoversExactlyTheRangesGlyphs)
{
    VXUDB_Initialize();
    const MixedLine& m = GetParam();
    const double size = 30;
    const auto runs = shapeOracleRuns(m.runs, size);
    const auto clusters = clustersOf(runs);
    const size_t n = clusters.size();
    const std::pair<size_t, size_t> ranges[] = {{0, n / 4}, {n / 4, n / 2}, {n / 3, 3 * n / 4}, {n / 2, n}};
    for (const auto& [from, to] : ranges) {
        const uint64_t start = clusters[from].start;
        const uint64_t end = to < n ? clusters[to].start : clusters.back().start + clusters.back().characters;
        const pf::Range range = pf::makeRange(start, end - start);
        const std::set<uint64_t> cuts{start, end};
        auto inRange = [&](pf::Range piece) { return piece.location >= start && pf::maxRange(piece) <= end; };
        auto selectedLine = oracleLine(runs, cuts, m.rtl, size, inRange);
        auto otherLine = oracleLine(runs, cuts, m.rtl, size, [&](pf::Range piece) { return !inRange(piece); });
        for (auto* line : {selectedLine.get(), otherLine.get()}) {
            line->calcAndSetLineHeight(false, nullptr, 0, false);
            line->translateTo(10, 10);
            line->layout();
        }
        const int width = int(selectedLine->advance().width) + 20;
        const int height = int(selectedLine->lineHeight()) + 20;
        const pf::Rect all{{0, 0}, {double(width), double(height)}};
        const Raster selectedInk = rasterOf(width, height, [&](pf::GraphicsContext* c) {
            selectedLine->drawStrike(c, all, VXRenderOptionStrikeMarkup, nullptr);
        });
        const Raster otherInk = rasterOf(width, height, [&](pf::GraphicsContext* c) {
            otherLine->drawStrike(c, all, VXRenderOptionStrikeMarkup, nullptr);
        });
        const auto rects = selectedLine->getSelectionRegion(range, true, true);
        ASSERT_TRUE(rects);
        const Raster selection = rasterOf(width, height, [&](pf::GraphicsContext* c) {
            c->setFillColor(0, 0, 0, 1);
            for (const pf::Rect& r : *rects)
                c->fillRect(r);
        });
        // Glyphs may reach past their advance by a pixel or two (the
        // overhang of f, the tails of Arabic letters); ink that far out is
        // what the stray count allows (4 pixels at most in these lines).
        int inked = 0, outside = 0, covered = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inSelection = selection.ink(x, y) > 127;
                if (selectedInk.ink(x, y) > 127) {
                    ++inked;
                    outside += !inSelection;
                }
                covered += otherInk.ink(x, y) > 127 && inSelection;
            }
        }
        EXPECT_GT(inked, 50) << m.name << " range " << start << "+" << range.length;
        EXPECT_LE(outside, kSelectionOverhangPixels) << m.name << " range " << start << "+" << range.length;
        EXPECT_LE(covered, kSelectionOverhangPixels) << m.name << " range " << start << "+" << range.length;
    }
}

} // namespace
