// The inspectors following a selection change in the 1,000-page book of
// make_book.py (the package tarsin-make-book makes of it), opened as a
// document in its window's pane on the offscreen platform, with the
// character and the paragraph inspectors' surfaces made and the pane's text
// editor as their front client, as the program's palettes are. Before the
// timing, the paragraphs around page 500 are given mixed attributes through
// the editor's own commands: every third paragraph bold, every fifth a larger
// size, every seventh right to left and justified. Each change then selects
// one of four ranges of 1,000 whole paragraphs there, which start a few
// paragraphs apart at paragraphs of different attributes (the inspectors
// show the attributes where the selection starts), so each selection and
// what both inspectors show differ from the one before while every range
// meets all of those attributes; it is timed from setting the text
// editor's selection (the call a click or a drag in the pane makes) until
// that call returns, which is after the editor's facets have adjusted both
// inspectors and its owners the pane's status. The events the change posts
// run between changes, untimed. Figures: median, p99 and max of 300
// changes, in milliseconds; the goal is a p99 under 16 ms, one frame.
//
// Beside it, in the same run, the keystroke of bench_keystroke_editing on
// page 500 of the same book (typed, flowed from the damage, its page drawn),
// each of 300 timed alike, its median, p99 and max.
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another).

#include "bench/BookKeystroke.h"

#include "window/tests/PaneWindowFixture.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "palettes/character/VXCharacterPalette.h"
#include "palettes/paragraph/VXParagraphPalette.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "foundation/strings/VXStringAdditions.h"

#include "pf/Number.h"
#include "pf/ui/Application.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

namespace {

constexpr int kChanges = 300;
constexpr int kKeystrokes = 300;
constexpr uint64_t kSelectedParagraphs = 1000;
constexpr uint64_t kMarkedParagraphs = kSelectedParagraphs + 120;   // the ranges' starts lie in the first 120

// The attributes a paragraph is given before the timing, by its index.
bool boldParagraph(uint64_t paragraph) { return paragraph % 3 == 0; }
bool largerParagraph(uint64_t paragraph) { return paragraph % 5 == 0; }
bool rightToLeftParagraph(uint64_t paragraph) { return paragraph % 7 == 0; }

// The palettes the program's editors report to, reduced to the two
// inspectors measured here.
class InspectorsProvider : public VXEditUIProvider {
public:
    VXCharacterAttributesUI* characterAttributesUI() override { return &VXCharacterPalette::sharedPalette(); }
    VXCharacterStyleUI* characterStyleUI() override { return nullptr; }
    VXTextLanguageUI* textLanguageUI() override { return nullptr; }
    VXMarkerAttributesUI* markerAttributesUI() override { return nullptr; }
    VXParagraphAttributesUI* paragraphAttributesUI() override { return &VXParagraphPalette::sharedPalette(); }
};

struct LatencyFigures {
    double median = 0;
    double p99 = 0;
    double max = 0;
};

// Nearest-rank percentiles of the samples, in milliseconds.
LatencyFigures latencyFigures(std::vector<double> samples)
{
    LatencyFigures figures;
    if (samples.empty())
        return figures;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    figures.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    figures.p99 = samples[size_t(std::ceil(0.99 * double(n))) - 1];
    figures.max = samples.back();
    return figures;
}

void reportLatency(benchmark::State& state, const LatencyFigures& figures)
{
    state.counters["median_ms"] = figures.median;
    state.counters["p99_ms"] = figures.p99;
    state.counters["max_ms"] = figures.max;
}

// Where each paragraph of the text starts, and one past the end.
std::vector<uint64_t> paragraphStarts(const QString& text)
{
    std::vector<uint64_t> starts{0};
    for (qsizetype at = 0; at < text.size(); ++at)
        if (text[at] == QChar(VXParagraphSeparatorCharacter))
            starts.push_back(uint64_t(at) + 1);
    if (starts.back() != uint64_t(text.size()))
        starts.push_back(uint64_t(text.size()));
    return starts;
}

pf::Range paragraphsRange(const std::vector<uint64_t>& starts, uint64_t first, uint64_t count)
{
    return pf::makeRange(starts[first], starts[first + count] - starts[first]);
}

void BM_InspectorsUpdateOnSelectionChange(benchmark::State& state)
{
    benchkeystroke::EditedBook& book = benchkeystroke::editedBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());

    InspectorsProvider provider;
    VXEditUIProvider::setApplicationProvider(&provider);
    VXCharacterPalette::sharedPalette().palette_surface();
    VXParagraphPalette::sharedPalette().paletteSurface();

    pf::Ref<VXTarsinDocument> document = VXTarsinDocument::create();
    pf::Ref<pf::Error> error;
    if (!document->readFromURLOfTypeError(book.package, VXDocumentTypeForFileAtPath(book.package), &error)) {
        document->close();
        VXEditUIProvider::setApplicationProvider(nullptr);
        return state.SkipWithError("the book does not open as a document");
    }
    auto window = std::make_unique<doctest::PaneWindowFixture>(document);
    pf::ui::Application::shared()->runFor(0.2);
    VXTextEditor* editor = window->pane(0).currentTextEditor();
    VXCharacterAttributesUIClient* characters = VXCharacterPalette::sharedPalette().frontClient();
    VXParagraphAttributesUIClient* paragraphs = VXParagraphPalette::sharedPalette().frontClient();
    const QString text = window->model()->mainTextString()->string();
    const std::vector<uint64_t> starts = paragraphStarts(text);
    pf::MutableArray* pages = window->model()->plannedPages();
    const char* failure = !editor                           ? "the pane has no text editor"
                          : !characters || !paragraphs       ? "the pane's editor is not the inspectors' front client"
                          : pages->count() <= benchkeystroke::kCaretPage ? "the book has fewer than 500 pages"
                                                                          : nullptr;
    // The ranges centred on page 500, in paragraphs.
    uint64_t middle = 0;
    if (!failure) {
        const uint64_t offset = static_cast<VXPlannedPage*>(pages->objectAtIndex(benchkeystroke::kCaretPage))->logicalOffset();
        middle = uint64_t(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
        if (middle < kSelectedParagraphs / 2 || middle - kSelectedParagraphs / 2 + kMarkedParagraphs + 1 >= starts.size())
            failure = "the book has too few paragraphs around page 500";
    }
    if (failure) {
        window.reset();
        VXEditUIProvider::setApplicationProvider(nullptr);
        return state.SkipWithError(failure);
    }
    const uint64_t first = middle - kSelectedParagraphs / 2;
    // The inspectors show the attributes where the selection starts, so the
    // four ranges start at a bold paragraph, a larger one, a right-to-left
    // one and a plain one: every change shows both inspectors something new.
    std::vector<uint64_t> rangeStarts;
    for (const auto& wanted : {std::make_tuple(true, false, false), std::make_tuple(false, true, false),
                               std::make_tuple(false, false, true), std::make_tuple(false, false, false)})
        for (uint64_t paragraph = first; paragraph < first + kMarkedParagraphs - kSelectedParagraphs; ++paragraph)
            if (std::make_tuple(boldParagraph(paragraph), largerParagraph(paragraph), rightToLeftParagraph(paragraph)) == wanted &&
                paragraphsRange(starts, paragraph, 1).length > 1) {
                rangeStarts.push_back(paragraph);
                break;
            }
    if (rangeStarts.size() != 4) {
        window.reset();
        VXEditUIProvider::setApplicationProvider(nullptr);
        return state.SkipWithError("no four paragraphs of different attributes to start the ranges at");
    }

    // Mixed attributes over every paragraph that any of the ranges holds,
    // each one set as a person sets it: the paragraph selected, then the
    // inspector's command. The editor's facets stay the palettes' clients.
    QElapsedTimer preparing;
    preparing.start();
    int bold = 0, larger = 0, rightToLeft = 0;
    for (uint64_t paragraph = first; paragraph < first + kMarkedParagraphs; ++paragraph) {
        const pf::Range range = paragraphsRange(starts, paragraph, 1);
        if (range.length < 2)
            continue;
        const bool makeBold = boldParagraph(paragraph), makeLarger = largerParagraph(paragraph),
                   makeRightToLeft = rightToLeftParagraph(paragraph);
        if (!makeBold && !makeLarger && !makeRightToLeft)
            continue;
        editor->setSelectedRange(pf::makeRange(range.location, range.length - 1));
        if (makeBold) {
            characters->convertCurrentFontFaceToBold(true);
            ++bold;
        }
        if (makeLarger) {
            characters->setCurrentCharacterAttribute(kCharacterMainSizeKey, pf::Number::withFloat(15));
            ++larger;
        }
        if (makeRightToLeft) {
            paragraphs->setCurrentParagraphAttribute(xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::rightToLeft()));
            paragraphs->setCurrentParagraphAttribute(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(3)));
            ++rightToLeft;
        }
    }
    window->model()->reflowIfNeeded();
    pf::ui::Application::shared()->runFor(0.2);
    const double preparingMs = double(preparing.nsecsElapsed()) / 1e6;
    // The edits keep the text, so the paragraph starts still hold, and the
    // ranges' first characters now differ from each other.
    pf::MutableAttributedString* model = window->model()->mainTextString();
    bool allDiffer = true;
    for (size_t a = 0; a < rangeStarts.size(); ++a)
        for (size_t b = a + 1; b < rangeStarts.size(); ++b)
            allDiffer = allDiffer && !model->attributesAtIndex(starts[rangeStarts[a]], nullptr)
                                          ->isEqual(model->attributesAtIndex(starts[rangeStarts[b]], nullptr));
    if (model->string() != text || !allDiffer) {
        window.reset();
        VXEditUIProvider::setApplicationProvider(nullptr);
        return state.SkipWithError("the paragraphs did not take their attributes, or their text changed");
    }

    std::vector<double> samples;
    samples.reserve(kChanges);
    for (auto _ : state) {
        for (int change = 0; change < kChanges; ++change) {
            const pf::Range range = paragraphsRange(starts, rangeStarts[size_t(change) % 4], kSelectedParagraphs);
            QElapsedTimer timer;
            timer.start();
            editor->setSelectedRange(range);
            samples.push_back(double(timer.nsecsElapsed()) / 1e6);
            state.PauseTiming();
            pf::ui::Application::shared()->runFor(0.001);   // the end of the event
            state.ResumeTiming();
        }
    }
    const LatencyFigures figures = latencyFigures(samples);
    reportLatency(state, figures);
    state.counters["bold_paragraphs"] = bold;
    state.counters["larger_paragraphs"] = larger;
    state.counters["rtl_paragraphs"] = rightToLeft;
    state.counters["pages"] = double(window->model()->plannedPages()->count());
    std::fprintf(stderr,
                 "inspector_update: %d changes of a %llu-paragraph selection around page 500: median %.2f ms, "
                 "p99 %.2f ms, max %.2f ms (%d bold, %d larger, %d right-to-left paragraphs given in %.0f ms before)\n",
                 kChanges, static_cast<unsigned long long>(kSelectedParagraphs), figures.median, figures.p99, figures.max,
                 bold, larger, rightToLeft, preparingMs);
    window.reset();
    VXEditUIProvider::setApplicationProvider(nullptr);
}
BENCHMARK(BM_InspectorsUpdateOnSelectionChange)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: bench_keystroke_editing's keystroke on page 500, each timed.
void BM_KeystrokeOnPage500Beside(benchmark::State& state)
{
    benchkeystroke::EditedBook& book = benchkeystroke::editedBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    std::vector<double> samples;
    samples.reserve(kKeystrokes);
    for (auto _ : state) {
        for (int stroke = 0; stroke < kKeystrokes; ++stroke) {
            QElapsedTimer timer;
            timer.start();
            benchkeystroke::keystroke(book);
            samples.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    const LatencyFigures figures = latencyFigures(samples);
    reportLatency(state, figures);
    std::fprintf(stderr, "inspector_update, keystroke beside: %d keystrokes on page 500: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                 kKeystrokes, figures.median, figures.p99, figures.max);
}
BENCHMARK(BM_KeystrokeOnPage500Beside)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The window, its pane and the inspectors are widgets; they never need a
    // screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::ui::Application::create(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
