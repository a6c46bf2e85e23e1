// Replace-all over the 1,000-page book of the shared book tool
// (TARSIN_MAKE_BOOK, default /work/shared/tools/make_book.py), opened as a
// document of the sample's styles: every "the" (case-sensitive, inside words
// too: some 14,000 in the main text and the notes) replaced by "thy" as one
// undo step, then the document flowed again. Beside it, in the same run, the
// office suite's replaceAll through UNO on pandoc's DOCX of the same book,
// with the layout after it (bench/find_replace_all_office.py). The figures:
// milliseconds of the replacement and of the flow, and of one flow of the
// book from its text before it, replacements, pages, and
// the peak memory of each side. Argument 0 shapes every word through the
// tables, as the flow did before it remembered shaped words.

#include "bench/PeakMemory.h"

#include "extensions/sample/BookDocument.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "find/document/VXDocumentReplaceAll.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/runner/VXFindActionRunner.h"
#include "layout/lines/VXLineProviderImp.h"
#include "paragraph/shaping/VXShapedRunCache.h"
#include "foundation/undo/VXUndoManager.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString bookTool() { return qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py")); }

pf::Ref<VXRegexGroup> literalExpression(const QString& text)
{
    return VXRegexGroup::groupWithElements({pf::Ref<VXRegex>(VXRegexLiteral::literalWithString(text))});
}

void BM_ReplaceAllInTheBook(benchmark::State& state)
{
    QTemporaryDir work;
    QProcess tool;
    tool.start(QStringLiteral("python3"), {bookTool(), QStringLiteral("1000"), QStringLiteral("--json")});
    if (!tool.waitForFinished(300000) || tool.exitCode() != 0) {
        state.SkipWithError("the book tool did not run");
        return;
    }
    const QString path = work.filePath(QStringLiteral("book.tarsin"));
    pf::Ref<pf::Error> error;
    if (!bookDocumentWriteToPath(tool.readAllStandardOutput(), path, &error)) {
        state.SkipWithError("the book was not written");
        return;
    }
    bookDocumentPrepareLayoutProgram();
    const bool remembered = state.range(0) != 0;
    VXShapedRunCacheForgetForThisThread();
    VXShapedRunCacheSetEnabledForThisThread(remembered);
    for (auto _ : state) {
        state.PauseTiming();
        SampleDocumentOwner owner;
        const pf::Ref<VXTarsinDocumentModel> model = bookDocumentOpen(path, &owner, &error);
        if (!model) {
            state.SkipWithError("the book did not open");
            return;
        }
        // One flow of the whole book from its text, which the replace-all
        // with its flow is measured against.
        QElapsedTimer first;
        first.start();
        model->flowTextAndUpdateXrefs();
        const double oneFlowMs = double(first.nsecsElapsed()) / 1e6;
        const uint64_t pagesBefore = model->lastFlowPageCount();
        const auto find = literalExpression(QStringLiteral("the"));
        const auto replace = literalExpression(QStringLiteral("thy"));
        // The replacements alone, on a copy of the text, to tell them from the
        // flow and the undo record.
        QElapsedTimer alone;
        alone.start();
        const pf::Ref<VXFindActionRunner> runner = VXFindActionRunner::create();
        runner->setDocumentString(model->mainTextString());
        runner->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
            *find, nullptr, 0, VXMatchLocationAll, *replace, nullptr);
        const double runnerMs = double(alone.nsecsElapsed()) / 1e6;
        const long startKB = benchStartPeakMeasurement();
        const uint64_t shapedBefore = VXLineProviderImp::paragraphsShapedCount();
        const VXShapedRunCacheCounts runsBefore = VXShapedRunCacheCountsForThisThread();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const VXDocumentReplaceAllResult result =
            replaceAllRegexInDocumentSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
                model.get(), *find, nullptr, 0, VXMatchLocationAll, *replace, nullptr);
        const double replaceMs = double(timer.nsecsElapsed()) / 1e6;
        model->undoManager()->closeAllOpenGroups();
        model->reflowIfNeeded();
        const double totalMs = double(timer.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const uint64_t shaped = VXLineProviderImp::paragraphsShapedCount() - shapedBefore;
        const VXShapedRunCacheCounts runsAfter = VXShapedRunCacheCountsForThisThread();
        const double runsFound = double(runsAfter.found - runsBefore.found);
        const double runsShaped = double(runsAfter.shaped - runsBefore.shaped);
        // Whether the change's end flowed the book already: a flow now has
        // nothing left to lay out.
        QElapsedTimer again;
        again.start();
        model->flowTextAndUpdateXrefs();
        const double furtherFlowMs = double(again.nsecsElapsed()) / 1e6;
        const long peakKB = benchPeakAboveKB(startKB);
        state.counters["replacements"] = double(result.replacements);
        state.counters["replace_ms"] = replaceMs;
        state.counters["reflow_ms"] = totalMs - replaceMs;
        state.counters["total_ms"] = totalMs;
        state.counters["one_flow_ms"] = oneFlowMs;
        state.counters["total_per_flow"] = oneFlowMs > 0 ? totalMs / oneFlowMs : 0;
        state.counters["further_flow_ms"] = furtherFlowMs;
        state.counters["replacements_alone_ms"] = runnerMs;
        state.counters["paragraphs_shaped"] = double(shaped);
        state.counters["word_runs_remembered"] = runsFound;
        state.counters["word_runs_shaped"] = runsShaped;
        state.counters["word_runs_held"] = double(runsAfter.held);
        state.counters["peak_above_MB"] = double(peakKB) / 1024;
        state.counters["process_peak_MB"] = double(benchMemoryStatusKB("VmHWM:")) / 1024;
        std::fprintf(stderr,
                     "find_replace_all%s: %llu replacements in %.0f ms with their flow (the replacements alone %.0f ms, one flow of the book %.0f ms), %.0f ms more to flow (a further flow %.0f ms); pages %llu, then %llu; "
                     "%llu paragraphs shaped (word runs: %.0f remembered, %.0f shaped); peak %.0f MB above the open book, process peak %.0f MB\n",
                     remembered ? "" : " (every word shaped)", static_cast<unsigned long long>(result.replacements), replaceMs, runnerMs, oneFlowMs, totalMs - replaceMs, furtherFlowMs,
                     static_cast<unsigned long long>(pagesBefore),
                     static_cast<unsigned long long>(model->lastFlowPageCount()),
                     static_cast<unsigned long long>(shaped), runsFound, runsShaped, double(peakKB) / 1024,
                     double(benchMemoryStatusKB("VmHWM:")) / 1024);
        model->setOwner(nullptr);
        state.ResumeTiming();
    }
    VXShapedRunCacheSetEnabledForThisThread(true);
}
BENCHMARK(BM_ReplaceAllInTheBook)->ArgName("remembered_words")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: the office suite on the same book, timed by its script.
void BM_OfficeReplaceAllInTheBook(benchmark::State& state)
{
    QTemporaryDir work;
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/find_replace_all_office.py"), bookTool(), work.path()});
        if (!process.waitForFinished(1800000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            std::fprintf(stderr, "find_replace_all: the office suite's run failed: %s\n",
                         process.readAllStandardError().right(400).constData());
            state.SkipWithError("the office suite, pandoc or python3-uno did not run");
            return;
        }
        const QString figures = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        std::fprintf(stderr, "find_replace_all, office suite: %s\n", qPrintable(figures));
        for (const QString& pair : figures.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList keyValue = pair.split(QLatin1Char('='));
            bool isNumber = false;
            const double value = keyValue.value(1).toDouble(&isNumber);
            if (keyValue.size() == 2 && isNumber)
                state.counters[keyValue[0].toStdString()] = value;
        }
    }
}
BENCHMARK(BM_OfficeReplaceAllInTheBook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
