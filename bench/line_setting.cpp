// Setting 2,000 paragraphs of the mixed Hebrew, Arabic and English book into
// lines at a 15 cm column, ours beside Pango's in the same run: ours from the
// text (paragraph glyphs, then the line setter), and the setter alone from
// glyphs made beforehand; Pango's pango_layout_set_text, pango_layout_set_width
// and pango_layout_get_lines on the same paragraphs, font family and size.
// Lines per second. Also: one paragraph of about 1,000 words set again after
// a one-character edit (its glyphs made again and all its lines set), the
// whole text around it flowed again through the line cache after that edit
// (only the edited paragraph is set again), and Pango laying the edited
// paragraph out again.
//
// The book comes from the tool named by TARSIN_MAKE_BOOK (default
// /work/shared/tools/make_book.py); without it, paragraphs of the same kind
// are made by the layout testing library.

#include "preview/startup/VXPreviewStartUp.h"
#include "layout/testing/LineSettingTestSupport.h"
#include "layout/testing/PlannedLinesFixture.h"
#include "layout/testing/ProviderTestSupport.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <vector>

namespace {

constexpr double Column = 15 / 2.54 * 72;   // 15 cm in points

struct BenchParagraph {
    QString text;
    std::unique_ptr<linetest::Paragraph> shaped;
    QByteArray utf8;
};

std::vector<BenchParagraph>& paragraphs()
{
    static std::vector<BenchParagraph> all = [] {
        VXPreviewStartUp();
        bool fromTool = false;
        std::vector<BenchParagraph> list;
        for (const QString& text : linetest::bookParagraphs(2000, &fromTool)) {
            linetest::ParagraphSpec spec;
            spec.rtl = linetest::isRightToLeft(text);
            list.push_back({text, linetest::makeParagraph(text, spec), text.toUtf8()});
        }
        return list;
    }();
    return all;
}

void BM_LineSettingFromText(benchmark::State& state)
{
    auto& all = paragraphs();
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    uint64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (BenchParagraph& p : all) {
            NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
                VXParagraphGlyphsRequest{.string = p.shaped->text.get(),
                                         .direction = p.shaped->attributes->isRightToLeft() ? 3 : 0,
                                         .glyphs = p.shaped->glyphs.get(),
                                         .frameWidth = Column});
            GG_ResetCharacterToGlyphOffsetCache(p.shaped->glyphs.get());
            lines += linetest::setParagraph(setter.get(), *p.shaped, Column).size();
        }
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_LineSettingFromText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LineSettingFromGlyphs(benchmark::State& state)
{
    auto& all = paragraphs();
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    uint64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (BenchParagraph& p : all)
            lines += linetest::setParagraph(setter.get(), *p.shaped, Column).size();
    }
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_LineSettingFromGlyphs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PangoLayoutLines(benchmark::State& state)
{
    auto& all = paragraphs();
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 72);   // one Pango unit per point, as ours
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
    pango_context_set_font_description(context, font);
    uint64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const BenchParagraph& p : all) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_auto_dir(layout, TRUE);
            pango_layout_set_text(layout, p.utf8.constData(), int(p.utf8.size()));
            pango_layout_set_width(layout, int(Column * PANGO_SCALE));
            lines += uint64_t(g_slist_length(pango_layout_get_lines(layout)));
            g_object_unref(layout);
        }
    }
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(map);
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_PangoLayoutLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParagraphSetAgainAfterAnEdit(benchmark::State& state)
{
    VXPreviewStartUp();
    QString text;
    for (int word = 0; word < 1000; ++word)
        text += QStringLiteral("word%1 ").arg(word % 97);
    auto p = linetest::makeParagraph(text);
    auto setter = VXLineSetter::initWithLayoutOwner(nullptr);
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString edited = text;
        edited[100 + (edit++ % 50)] = QChar(u'x');
        p = linetest::makeParagraph(edited);   // the edited text and its attributes, made outside the timing
        state.ResumeTiming();
        NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
            VXParagraphGlyphsRequest{.string = p->text.get(),
                                     .glyphs = p->glyphs.get(),
                                     .frameWidth = Column});
        GG_ResetCharacterToGlyphOffsetCache(p->glyphs.get());
        benchmark::DoNotOptimize(linetest::setParagraph(setter.get(), *p, Column).size());
    }
}
BENCHMARK(BM_ParagraphSetAgainAfterAnEdit)->Unit(benchmark::kMicrosecond)->Iterations(50);

QString thousandWords()
{
    QString text;
    for (int word = 0; word < 1000; ++word)
        text += QStringLiteral("word%1 ").arg(word % 97);
    return text;
}

// The 1,000-word paragraph between 100 paragraphs of the book, laid out
// once into pages; each iteration types one character into it, makes the
// line cache from the old pages and the damage of that paragraph, and asks
// a provider for every line of the text.
void BM_FlowAgainThroughTheLineCacheAfterAnEdit(benchmark::State& state)
{
    auto& book = paragraphs();
    std::vector<QString> texts;
    for (size_t i = 0; i < 100; ++i)
        texts.push_back(book[i].text);
    const size_t edited = 50;
    texts.insert(texts.begin() + edited, thousandWords());
    auto before = providertest::makeText(texts);
    const providertest::Lines oldLines = providertest::flow(providertest::makeProvider(before.get(), nullptr, Column).get());
    const pf::Ref<pf::Array> pages = cachetest::makePages(oldLines, 40, 1);
    uint64_t paragraphStart = 0;
    for (size_t i = 0; i < edited; ++i)
        paragraphStart += uint64_t(texts[i].size()) + 1;
    const uint64_t paragraphEnd = paragraphStart + uint64_t(texts[edited].size()) + 1;

    int edit = 0;
    uint64_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> editedTexts = texts;
        editedTexts[edited].insert(100 + (edit++ % 50), QChar(u'x'));
        auto after = providertest::makeText(editedTexts);
        state.ResumeTiming();
        auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(pages.get(), {paragraphStart, paragraphEnd, 1, false},
                                                                            nullptr);
        lines = providertest::flow(providertest::makeProvider(after.get(), cache.get(), Column).get()).size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_FlowAgainThroughTheLineCacheAfterAnEdit)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_PangoParagraphSetAgainAfterAnEdit(benchmark::State& state)
{
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, 72);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
    pango_context_set_font_description(context, font);
    const QString text = thousandWords();
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString edited = text;
        edited[100 + (edit++ % 50)] = QChar(u'x');
        const QByteArray utf8 = edited.toUtf8();
        state.ResumeTiming();
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));
        pango_layout_set_width(layout, int(Column * PANGO_SCALE));
        benchmark::DoNotOptimize(g_slist_length(pango_layout_get_lines(layout)));
        g_object_unref(layout);
    }
    pango_font_description_free(font);
    g_object_unref(context);
    g_object_unref(map);
}
BENCHMARK(BM_PangoParagraphSetAgainAfterAnEdit)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace
