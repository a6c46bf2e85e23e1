// Opening huge outside documents: the time and peak resident memory of
// reading each into a document as the window does (bench-import-driver, a
// fresh process per input, no window and so no flow), beside pandoc
// reading the same file into its own native form in the same run, and, for
// the outlines, xmllint's streaming pass over the file as the floor of
// parsing its XML at all. Inputs, written by the benchmark: OPML files of
// 100,000 and 1,000,000 outlines, plain texts of 1,000,000 and 10,000,000
// one-letter lines, and a DOCX of a million one-line paragraphs (the file
// bench_window_open and bench_hostile_imports open).
//
// Counters: the input's size in KiB, the process's peak resident memory in
// MiB, and that peak over the input's size. Each process's peak is told by
// GNU time, since a child spawned from this process would count the pages
// it copied from it. A missing pandoc or xmllint skips its rows, and so
// does a pandoc that needs more than 6 GiB of heap. pandoc's rows take
// minutes (its DOCX row more than a quarter of an hour);
// --benchmark_filter=BM_Ours runs ours alone.

#include "bench/DocxInput.h"
#include "bench/GeneratedInputs.h"
#include "bench/WholeProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Input { Outlines100k, Outlines1M, TextLines1M, TextLines10M, DocxLines1M };

struct InputKind {
    const char* file;
    const char* pandocFormat;
};

const InputKind kInputs[] = {
    {"outlines-100k.opml", "opml"}, {"outlines-1m.opml", "opml"},     {"lines-1m.txt", "commonmark"},
    {"lines-10m.txt", "commonmark"}, {"lines-1m.docx", "docx"},
};

bool makeInput(Input input, const QString& path)
{
    switch (input) {
    case Outlines100k: return benchinputs::writeOutlines(path, 100000);
    case Outlines1M: return benchinputs::writeOutlines(path, 1000000);
    case TextLines1M: return benchinputs::writeTextLines(path, 1000000);
    case TextLines10M: return benchinputs::writeTextLines(path, 10000000);
    case DocxLines1M: return benchdocx::writeMillionLinesDocx(path);
    }
    return false;
}

struct Inputs {
    std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    std::map<Input, QString> paths;
    QString path(const QString& name) const { return folder->filePath(name); }
};

Inputs& inputs()
{
    static Inputs made;
    return made;
}

// The input's path, written on first need; empty when it could not be.
QString inputPath(Input input)
{
    Inputs& all = inputs();
    if (auto found = all.paths.find(input); found != all.paths.end())
        return found->second;
    const QString path = all.path(QString::fromLatin1(kInputs[input].file));
    return all.paths[input] = makeInput(input, path) ? path : QString();
}

// Runs the command once per iteration as a measured process and reports
// its wall time, peak and the input's size.
void measure(benchmark::State& state, const QString& input, const std::vector<std::string>& command,
             const char* failure = "the process failed")
{
    const std::string configHome = inputs().path(QStringLiteral("home/config")).toStdString();
    const QString peakFile = inputs().path(QStringLiteral("peak.txt"));
    double peakMiB = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const ProcessPeak peak = runMeasuredProcess(command, peakFile, configHome);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!peak.ok)
            return state.SkipWithError(failure);
        peakMiB = std::max(peakMiB, peak.peakMiB);
    }
    const double inputKiB = double(QFileInfo(input).size()) / 1024;
    state.counters["input_KiB"] = inputKiB;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["peak_per_input_byte"] = inputKiB > 0 ? peakMiB * 1024 / inputKiB : 0;
}

void BM_Ours(benchmark::State& state)
{
    const QString path = inputPath(Input(state.range(0)));
    if (path.isEmpty())
        return state.SkipWithError("the input was not written");
    // The driver makes the application as the window's tests do, on Qt's
    // platform without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string driver = benchBuildFolder().toStdString() + "/bench/bench-import-driver";
    measure(state, path, {driver, path.toStdString()});
}

void BM_Pandoc(benchmark::State& state)
{
    const auto input = Input(state.range(0));
    const QString path = inputPath(input);
    if (path.isEmpty())
        return state.SkipWithError("the input was not written");
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty())
        return state.SkipWithError("pandoc is missing");
    // Its heap is held to 6 GiB, so that a reading that would take more
    // fails its row instead of the machine.
    measure(state, path,
            {"/usr/bin/env", "pandoc", "+RTS", "-M6g", "-RTS", "-f", kInputs[input].pandocFormat, "-t", "native", "-o",
             "/dev/null", path.toStdString()},
            "pandoc failed (beyond 6 GiB of heap, or the file did not read)");
}

void BM_XmllintStream(benchmark::State& state)
{
    const QString path = inputPath(Input(state.range(0)));
    if (path.isEmpty())
        return state.SkipWithError("the input was not written");
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        return state.SkipWithError("xmllint is missing");
    measure(state, path, {"/usr/bin/env", "xmllint", "--stream", "--noout", path.toStdString()});
}

void allInputs(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("input");
    for (int input : {Outlines100k, Outlines1M, TextLines1M, TextLines10M, DocxLines1M})
        bench->Arg(input);
}

void outlineInputs(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("input")->Arg(Outlines100k)->Arg(Outlines1M);
}

} // namespace

BENCHMARK(BM_Ours)->Apply(allInputs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pandoc)->Apply(allInputs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmllintStream)->Apply(outlineInputs)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
