// Changing the body paragraph style of the 1,000-page book of the shared
// book tool (TARSIN_MAKE_BOOK, default /work/shared/tools/make_book.py),
// which nearly every paragraph uses, as the paragraph style editor's Save
// does it: the editor opened on the document's own set (as the Paragraph
// Style menu's Edit opens it) takes new margins through its controls' path,
// and each run is timed from Save (the working copy applied to the style,
// the documents told that styles changed) until the last page is flowed
// again and the first page is drawn into an image. The margins narrow the
// measure by 36 points on each side, and widen it back on the next run, so
// every line of every paragraph is set again. Ten runs, the median
// reported.
//
// Beside it, in the same run, the office suite on pandoc's DOCX of the same
// book through UNO (bench/style_change_office.py): the same style's margins
// changed the same way, and its font size too, each timed until its layout
// answers the page count; ten runs each, their medians.

#include "bench/PeakMemory.h"

#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/styles/VXParagraphStyleEditor.h"

#include "document/flow/VXPlannedPage.h"
#include "document/flow/VXRenderedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "rendering/page/VXRenderedPageMaker.h"
#include "rendering/placed/VXPlacedRenderingMaker.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Application.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#ifndef TARSIN_BENCH_SOURCE_DIR
#define TARSIN_BENCH_SOURCE_DIR "."
#endif

namespace {

constexpr int kRuns = 10;
constexpr double kNarrowing = 36;   // points off each side of the measure

QString bookTool() { return qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py")); }

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The style of the paragraph in the middle of the main text: the body
// style, which all but the headings, notes and table cells use.
VXParagraphStyle* bodyStyle(VXTarsinDocumentModel* model)
{
    pf::MutableAttributedString* text = model->mainTextString();
    if (!text || text->length() == 0)
        return nullptr;
    return pf::as<VXParagraphStyle>(text->attributeAtIndex(xml_paragraph_style, text->length() / 2, nullptr));
}

// The first page made from the flow and drawn as a view draws it; false
// when there is no page to draw.
bool drawFirstPage(VXTarsinDocumentModel* model)
{
    pf::MutableArray* pages = model->plannedPages();
    if (!pages || pages->count() == 0)
        return false;
    pf::Ref<VXRenderedPage> page = static_cast<VXPlannedPage*>(pages->objectAtIndex(0))->makeRenderedPageForLayoutOwner(model, model);
    if (!page)
        return false;
    const pf::Size size = page->bounds().size;
    auto image = pf::GraphicsContext::createImage(int(size.width), int(size.height));
    image->setFillColor(1, 1, 1, 1);
    image->fillRect({{0, 0}, size});
    page->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, size}, image.get(),
                                                            VXRenderOptionPageBackground | VXRenderOptionPageContent, nullptr);
    return image->ok();
}

void BM_ChangeBodyStyleOfTheBook(benchmark::State& state)
{
    QTemporaryDir work;
    QProcess tool;
    tool.start(QStringLiteral("python3"), {bookTool(), QStringLiteral("1000"), QStringLiteral("--json")});
    if (!tool.waitForFinished(300000) || tool.exitCode() != 0)
        return state.SkipWithError("the book tool did not run");
    const QString path = work.filePath(QStringLiteral("book.tarsin"));
    pf::Ref<pf::Error> error;
    if (!bookDocumentWriteToPath(tool.readAllStandardOutput(), path, &error))
        return state.SkipWithError("the book was not written");
    bookDocumentPrepareLayoutProgram();
    VXPlacedRenderingMaker::installShared();
    VXRenderedPageMaker::installShared();
    for (auto _ : state) {
        state.PauseTiming();
        SampleDocumentOwner owner;
        const pf::Ref<VXTarsinDocumentModel> model = bookDocumentOpen(path, &owner, &error);
        if (!model)
            return state.SkipWithError("the book did not open");
        QElapsedTimer first;
        first.start();
        model->flowTextAndUpdateXrefs();
        const double oneFlowMs = double(first.nsecsElapsed()) / 1e6;
        VXParagraphStyle* body = bodyStyle(model.get());
        auto* margins = body ? pf::as<VXParagraphMargins>(body->attributeForKey(xml_margins)) : nullptr;
        if (!body) {
            model->setOwner(nullptr);
            return state.SkipWithError("the book's body text has no paragraph style");
        }
        const double start = margins ? margins->start() : 0, end = margins ? margins->end() : 0;
        const double indent = margins ? margins->indent() : 0;
        // The menu's editor is owned by the paragraph styles' manager, which
        // tells the documents when a Save went through.
        VXNewParagraphStyleManager* manager = VXNewParagraphStyleManager::sharedManager();
        const long startKB = benchStartPeakMeasurement();
        std::vector<double> runs;
        std::vector<uint64_t> pageCounts;
        bool allDrawn = true;
        for (int run = 0; run < kRuns; ++run) {
            const double narrowing = run % 2 == 0 ? kNarrowing : 0;
            pf::Ref<VXModalStyleEditor> editor(manager->styleEditorForParagraphStyle(body, model->styleSet(), true));
            auto* paragraphEditor = static_cast<VXParagraphStyleEditor*>(editor.get());
            paragraphEditor->setCurrentParagraphAttribute(
                xml_margins, VXParagraphMargins::initWithStartEndIndent(start + narrowing, end + narrowing, indent));
            state.ResumeTiming();
            QElapsedTimer timer;
            timer.start();
            paragraphEditor->saveChanges();
            manager->styleEditorDidModifyStyle(paragraphEditor, true);
            model->reflowIfNeeded();
            allDrawn = drawFirstPage(model.get()) && allDrawn;
            runs.push_back(double(timer.nsecsElapsed()) / 1e6);
            state.PauseTiming();
            pageCounts.push_back(model->lastFlowPageCount());
        }
        // Whether the Save's end flowed the book already: a flow now has
        // nothing left to lay out.
        QElapsedTimer again;
        again.start();
        model->flowTextAndUpdateXrefs();
        const double furtherFlowMs = double(again.nsecsElapsed()) / 1e6;
        const long peakKB = benchPeakAboveKB(startKB);
        if (!allDrawn || pageCounts.size() < 2 || pageCounts[0] == pageCounts[1]) {
            model->setOwner(nullptr);
            return state.SkipWithError("the change did not lay the book out again, or the first page was not drawn");
        }
        const double medianMs = median(runs);
        state.counters["median_ms"] = medianMs;
        state.counters["min_ms"] = *std::min_element(runs.begin(), runs.end());
        state.counters["max_ms"] = *std::max_element(runs.begin(), runs.end());
        state.counters["one_flow_ms"] = oneFlowMs;
        state.counters["further_flow_ms"] = furtherFlowMs;
        state.counters["pages_narrow"] = double(pageCounts[0]);
        state.counters["pages_wide"] = double(pageCounts[1]);
        state.counters["peak_above_MB"] = double(peakKB) / 1024;
        std::fprintf(stderr,
                     "style_change: median %.0f ms from Save to the first page drawn over %d runs (%.0f to %.0f ms); "
                     "pages %llu narrow, %llu wide; one flow of the book %.0f ms, a further flow %.0f ms; peak %.0f MB above the open book\n",
                     medianMs, kRuns, state.counters["min_ms"].value, state.counters["max_ms"].value,
                     static_cast<unsigned long long>(pageCounts[0]), static_cast<unsigned long long>(pageCounts[1]), oneFlowMs,
                     furtherFlowMs, double(peakKB) / 1024);
        model->setOwner(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChangeBodyStyleOfTheBook)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: the office suite on the same book, timed by its script.
void BM_OfficeChangeBodyStyleOfTheBook(benchmark::State& state)
{
    QTemporaryDir work;
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/style_change_office.py"), bookTool(), work.path(),
                       QString::number(kRuns), QString::number(kNarrowing)});
        if (!process.waitForFinished(3600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "style_change: the office suite's run failed: %s\n",
                         process.readAllStandardError().right(400).constData());
            return state.SkipWithError("the office suite, pandoc or python3-uno did not run");
        }
        const QString figures = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        std::fprintf(stderr, "style_change, office suite: %s\n", qPrintable(figures));
        for (const QString& pair : figures.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList keyValue = pair.split(QLatin1Char('='));
            bool isNumber = false;
            const double value = keyValue.value(1).toDouble(&isNumber);
            if (keyValue.size() == 2 && isNumber)
                state.counters[keyValue[0].toStdString()] = value;
        }
    }
}
BENCHMARK(BM_OfficeChangeBodyStyleOfTheBook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The style editor and the palettes it is a client of are widgets; they
    // never need a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::ui::Application::create(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
