// Drawing throughput of glyph-run strikes and of the line strikes that hold
// them: the lines of 100 pages of the book (Latin, Hebrew and Arabic mixed)
// drawn into an image and into a PDF, in glyphs per second, beside Pango
// drawing the same lines
// (pango_cairo_show_layout_line) with the same fonts. Shaping is done before
// the timing for both (HarfBuzz gives our strikes their glyphs), so only
// drawing is measured. The PDF sizes are reported as counters.

#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/fonts/VXSystemFontCatalog.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "unicode/database/VXUDB.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <hb-ft.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLinesPerPage = 40;
constexpr int kPages = 100;
constexpr double kSize = 11;
constexpr double kWidth = 600;
constexpr double kHeight = 800;

// The values index fonts[], so the order here and the order of the entries there must stay the
// same.
enum Script { Latin, Hebrew, Arabic };

// The two names are fixed in fonts[]; font and hbFont stay null until book() fills them, so
// strikeOf can't be called before that.
struct FontSetup {
    const char* postscriptName;
    const char* family;   // for Pango
    pf::Ref<VXFont> font;
    hb_font_t* hbFont = nullptr;
};

FontSetup fonts[3] = {{"NotoSans-Regular", "Noto Sans", nullptr, nullptr},
                      {"NotoSansHebrew-Regular", "Noto Sans Hebrew", nullptr, nullptr},
                      {"NotoNaskhArabic-Regular", "Noto Naskh Arabic", nullptr, nullptr}};

// Tells scripts apart by the basic blocks alone: U+0590 to U+05FF is Hebrew, U+0600 to U+06FF is
// Arabic, and whatever lies outside them counts as Latin, presentation forms included. bookLines
// asks only about letters.
Script scriptOf(QChar c)
{
    if (c.unicode() >= 0x0590 && c.unicode() < 0x0600)
        return Hebrew;
    if (c.unicode() >= 0x0600 && c.unicode() < 0x0700)
        return Arabic;
    return Latin;
}

struct Run {
    QString text;
    Script script;
};

struct Line {
    QString text;
    std::vector<Run> runs;   // in visual order, left to right
};

// The book's paragraphs cut into lines of about 90 characters at spaces, each
// cut into runs of one script (spaces join the run before them).
std::vector<Line> bookLines()
{
    QProcess maker;
    maker.start("python3", {"/work/shared/tools/make_book.py"});
    maker.waitForFinished(120000);
    const QStringList paragraphs = QString::fromUtf8(maker.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    std::vector<Line> lines;
    for (const QString& paragraph : paragraphs) {
        QString rest = paragraph;
        while (!rest.isEmpty() && lines.size() < size_t(kLinesPerPage * kPages)) {
            // The search for a space runs backwards from index 90, so a line holds at most 90
            // UTF-16 units. A rest that already fits is taken whole.
            qsizetype cut = rest.size() <= 90 ? rest.size() : rest.lastIndexOf(' ', 90);
            // No space gives -1 and a space at the very start gives 0; either would leave an empty
            // line and a loop that makes no progress. Cutting hard instead turns 200 units without
            // a space into lines of 90, 90 and 20.
            if (cut <= 0)
                cut = std::min<qsizetype>(rest.size(), 90);
            Line line;
            line.text = rest.left(cut);
            // Trimming drops the space at the cut, so the next line doesn't begin with it.
            rest = rest.mid(cut).trimmed();
            for (QChar c : line.text) {
                // Digits, punctuation and spaces take the script of the run before them, or Latin
                // at the start of a line. Halves of a surrogate pair are not letters to QChar
                // either, so a pair is never split between two runs.
                const Script script = c.isLetter() ? scriptOf(c) : (line.runs.empty() ? Latin : line.runs.back().script);
                if (line.runs.empty() || line.runs.back().script != script)
                    line.runs.push_back({{}, script});
                // Runs grow in text order and their texts joined give line.text again.
                // lineStrikeOf and the Pango attributes in book() add up run lengths to find
                // positions, and depend on this.
                line.runs.back().text += c;
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// A run shaped by HarfBuzz as glyph records of a strike (logical order).
pf::Ref<VXCGStrike> strikeOf(const Run& run, VXCGStrikeParameters* parameters, uint64_t* glyphCount,
                             uint64_t logicalStart = 0)
{
    FontSetup& setup = fonts[run.script];
    hb_buffer_t* buffer = hb_buffer_create();
    // With UTF-16 input the cluster values are indexes into run.text, which lets the character
    // counts below be had by subtraction.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(run.text.utf16()), int(run.text.size()), 0, -1);
    // Direction is guessed from the text's script, so it is known only from here on; a Hebrew or
    // Arabic run comes out right to left.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(setup.hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const bool rtl = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
    // A new HarfBuzz font is scaled to its units per em, so positions come in font units. With
    // 1,000 units per em, an advance of 600 becomes 600 * 11 / 1000 = 6.6 points.
    const double scale = kSize / double(hb_face_get_upem(hb_font_get_face(setup.hbFont)));
    std::vector<VXStrikeGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        // HarfBuzz returns a right-to-left run in visual order, with its clusters falling. Reading
        // from the end gives logical order: with three glyphs, i = 0 reads glyph 2.
        const unsigned at = rtl ? count - 1 - i : i;
        VXStrikeGlyph& g = glyphs[i];
        // After shaping, codepoint holds the glyph's index in the font, no longer a character.
        g.glyphID = uint16_t(infos[at].codepoint);
        g.x = positions[at].x_advance * scale;
        g.y = positions[at].y_offset * scale;
        // The first glyph of a cluster counts its characters.
        const bool first = i == 0 || infos[rtl ? at + 1 : at - 1].cluster != infos[at].cluster;
        if (first) {
            // The cluster's length is the distance to the next cluster's start in logical order,
            // or to the end of the text for the last one. For three characters whose first two
            // form a ligature, the clusters are 0 and 2, and the counts 2 and 1. The counts of a
            // run thus add up to its text's size.
            unsigned next = i + 1;
            while (next < count && infos[rtl ? count - 1 - next : next].cluster == infos[at].cluster)
                ++next;
            const uint32_t end = next < count ? infos[rtl ? count - 1 - next : next].cluster : uint32_t(run.text.size());
            g.characterCount = uint16_t(end - infos[at].cluster);
        }
    }
    hb_buffer_destroy(buffer);
    *glyphCount += count;
    // The glyphs are moved into the strike, so the vector must not be used after this; count was
    // added to the total before.
    auto strike = VXCGStrike::make(
        VXCGStrikeRun{.glyphs = std::move(glyphs),
                      .glypher = setup.font,
                      .fontMetrics = ScaleMetrics(setup.font->metrics(), kSize),
                      .fontSize = kSize,
                      .dirLevel = int16_t(rtl ? 1 : 0),
                      .logicalRange = pf::makeRange(logicalStart, uint64_t(run.text.size())),
                      .strikeParameters = parameters});
    return strike;
}

// The line's runs (logical order, right-to-left scripts at level 1) in a
// line strike, which lays them out in visual order.
pf::Ref<VXLineStrike> lineStrikeOf(const Line& line, VXCGStrikeParameters* parameters)
{
    std::vector<pf::Ref<VXStrike>> words;
    uint64_t at = 0;
    // Takes the glyph counts and is dropped: book() already counts the same runs when it makes the
    // separate strikes, and counting them again would double the reported rate.
    uint64_t uncounted = 0;
    for (const Run& run : line.runs) {
        pf::Ref<VXCGStrike> strike = strikeOf(run, parameters, &uncounted, at);
        strike->setCharacters(run.text);
        words.push_back(strike);
        // Each run starts where the one before ended. Runs of 10 and 5 units get ranges starting
        // at 0 and 10, and the line's range is 0 to 15.
        at += uint64_t(run.text.size());
    }
    VXLineStrikeSetup setup;
    setup.logicalRange = pf::makeRange(0, at);
    auto strike = VXLineStrike::initWithWordsNoCopy(std::move(words), setup);
    strike->layout();
    return strike;
}

// The same lines in three forms, with matching indexes: strikes[i], lines[i] and layouts[i] come
// from one line of the text. The drawing functions move the strikes in place, so the benchmarks
// share this state.
struct Book {
    std::vector<std::vector<pf::Ref<VXCGStrike>>> strikes;   // per line, left to right
    std::vector<pf::Ref<VXLineStrike>> lines;                 // the same runs in line strikes of their own
    std::vector<PangoLayout*> layouts;
    uint64_t glyphs = 0;
};

Book& book()
{
    // Built on the first call and kept until the process ends, so the benchmarks work on the same
    // objects. Callers ask for it before their timing loop, or the shaping would be timed too.
    static Book* shared = [] {
        VXUDB_Initialize();
        // The fonts must be loaded before the loop over the lines, as strikeOf reads both the
        // VXFont and the HarfBuzz font from here.
        for (FontSetup& setup : fonts) {
            setup.font = VXFont::initWithPostscriptName(setup.postscriptName);
            const VXSystemFontEntry* entry = VXSystemFontCatalog::shared().entryForPostscriptName(setup.postscriptName);
            hb_blob_t* blob = hb_blob_create_from_file(entry->file.constData());
            hb_face_t* face = hb_face_create(blob, unsigned(entry->index));
            setup.hbFont = hb_font_create(face);
        }
        auto* made = new Book;
        VXGlyphRunAttributes black{};
        black.fillType = 1;
        black.fillColor = VXFColorBlack();
        VXCGStrikeParameters* parameters = VXCGSP_AllocWithGlyphRunAttributes(black);
        PangoFontMap* fontMap = pango_cairo_font_map_get_default();
        PangoContext* context = pango_font_map_create_context(fontMap);
        for (const Line& line : bookLines()) {
            std::vector<pf::Ref<VXCGStrike>> strikes;
            for (const Run& run : line.runs) {
                // These strikes keep the default logical start of 0, as each is drawn on its own,
                // and they alone feed the glyph total.
                strikes.push_back(strikeOf(run, parameters, &made->glyphs));
                strikes.back()->setCharacters(run.text);
            }
            made->strikes.push_back(std::move(strikes));
            made->lines.push_back(lineStrikeOf(line, parameters));
            PangoLayout* layout = pango_layout_new(context);
            const QByteArray utf8 = line.text.toUtf8();
            pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));
            PangoAttrList* attributes = pango_attr_list_new();
            qsizetype start = 0;
            for (const Run& run : line.runs) {
                // Pango's attribute indexes count UTF-8 bytes, while run sizes count UTF-16 units,
                // so both ends are converted through the prefix of the line. Five Latin letters
                // followed by four Hebrew ones give 0 to 5 and 5 to 13.
                const int from = int(line.text.left(start).toUtf8().size());
                const int to = int(line.text.left(start + run.text.size()).toUtf8().size());
                PangoAttribute* family = pango_attr_family_new(fonts[run.script].family);
                family->start_index = guint(from);
                family->end_index = guint(to);
                // The list takes ownership of the attribute, so it isn't freed here.
                pango_attr_list_insert(attributes, family);
                start += run.text.size();
            }
            PangoFontDescription* description = pango_font_description_from_string("Noto Sans 11");
            pango_layout_set_font_description(layout, description);
            pango_font_description_free(description);
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
            pango_layout_get_line_readonly(layout, 0);
            made->layouts.push_back(layout);
        }
        VXCGSP_Release(parameters);
        return made;
    }();
    return *shared;
}

void drawOurs(pf::GraphicsContext& context, bool pages)
{
    Book& b = book();
    for (size_t i = 0; i < b.strikes.size(); ++i) {
        const int onPage = int(i % kLinesPerPage);
        // A page is ended before the first line of the next one, never before the first line of
        // all; 4,000 lines give 99 calls, and the last page is left to the caller's finish().
        // Without pages, the lines of every page are drawn over one another in the same image.
        if (pages && onPage == 0 && i > 0)
            context.endPage();
        double x = 20;
        for (const pf::Ref<VXCGStrike>& strike : b.strikes[i]) {
            // The height is measured from the bottom: baselines run from 770 down to 68 on a page
            // of 800. drawPango measures from the top, 30 to 732, which are the same places.
            strike->translateTo(x, kHeight - 30 - onPage * 18);
            strike->drawStrike(&context, {}, VXRenderOptionStrikeMarkup, nullptr);
            x += strike->advance().width;
        }
    }
}

void drawOurLines(pf::GraphicsContext& context, bool pages)
{
    Book& b = book();
    const pf::Rect page{{0, 0}, {kWidth, kHeight}};
    for (size_t i = 0; i < b.lines.size(); ++i) {
        const int onPage = int(i % kLinesPerPage);
        if (pages && onPage == 0 && i > 0)
            context.endPage();
        VXLineStrike& line = *b.lines[i];
        // Taking off the line's baseline puts its text at the height drawOurs gives the separate
        // strikes.
        line.translateTo(20, kHeight - 30 - onPage * 18 - line.baseline());
        line.drawStrike(&context, page, VXRenderOptionStrikeMarkup, nullptr);
    }
}

void drawPango(cairo_t* cr, bool pages)
{
    Book& b = book();
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (size_t i = 0; i < b.layouts.size(); ++i) {
        const int onPage = int(i % kLinesPerPage);
        if (pages && onPage == 0 && i > 0)
            cairo_show_page(cr);
        cairo_move_to(cr, 20, 30 + onPage * 18);
        // Pango puts the line's baseline at the current point, so it needs no correction for
        // ascent.
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(b.layouts[i], 0));
    }
}

void report(benchmark::State& state)
{
    // The Pango benchmarks report with the glyph count of our strikes too, so the rates differ
    // only by the time taken for the same lines.
    state.counters["glyphs/s"] =
        benchmark::Counter(double(book().glyphs) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StrikesImage(benchmark::State& state)
{
    book();   // made before the timing
    auto image = pf::GraphicsContext::createImage(int(kWidth), int(kHeight));
    for (auto _ : state)
        drawOurs(*image, false);
    report(state);
}

void BM_LineStrikesImage(benchmark::State& state)
{
    book();
    auto image = pf::GraphicsContext::createImage(int(kWidth), int(kHeight));
    for (auto _ : state)
        drawOurLines(*image, false);
    report(state);
}

void BM_PangoImage(benchmark::State& state)
{
    book();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth), int(kHeight));
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state)
        drawPango(cr, false);
    report(state);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_StrikesPDF(benchmark::State& state)
{
    book();
    QTemporaryDir dir;
    const QString path = dir.filePath("ours.pdf");
    for (auto _ : state) {
        auto pdf = pf::GraphicsContext::createPDF(path, kWidth, kHeight);
        drawOurs(*pdf, true);
        // Finishing is inside the loop, so completing the file is part of the measured time, as it
        // is for Pango.
        pdf->finish();
    }
    report(state);
    // Each iteration writes to the same path, so this is the size of the last file, not a sum. It
    // must be read before dir goes out of scope and removes the folder.
    state.counters["PDF bytes"] = double(QFileInfo(path).size());
}

void BM_LineStrikesPDF(benchmark::State& state)
{
    book();
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.pdf");
    for (auto _ : state) {
        auto pdf = pf::GraphicsContext::createPDF(path, kWidth, kHeight);
        drawOurLines(*pdf, true);
        pdf->finish();
    }
    report(state);
    state.counters["PDF bytes"] = double(QFileInfo(path).size());
}

void BM_PangoPDF(benchmark::State& state)
{
    book();
    QTemporaryDir dir;
    const QString path = dir.filePath("pango.pdf");
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_pdf_surface_create(path.toUtf8().constData(), kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        drawPango(cr, true);
        cairo_destroy(cr);
        // Finishing the surface writes out the rest of the PDF; the drawing context is let go
        // first, as nothing can be drawn afterwards.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    report(state);
    state.counters["PDF bytes"] = double(QFileInfo(path).size());
}

BENCHMARK(BM_StrikesImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineStrikesImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PangoImage)->Unit(benchmark::kMillisecond);
// The PDF rows run a fixed three iterations, while the image rows leave the number to the
// benchmark library.
BENCHMARK(BM_StrikesPDF)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LineStrikesPDF)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PangoPDF)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
