// The peak memory of exports of large documents beside what they hold: an
// RTF table of 300 × 300 cells and a paragraph of 20,000 footnotes, each made
// into our package by tarsin-rtf-import (untimed) and written by
// tarsin-export as DOCX, EPUB, PDF, RTF and plain text, each a whole
// process. The peer in the same run is the office suite converting the same
// RTF file to DOCX. Counters: peak memory in MiB (the process's largest
// resident size), the package's expanded size in MiB (its entries' sizes
// together, as unzip lists them) and the ratio of the two.
//
// Needs unzip; the peer needs soffice and pandoc (for its warm-up page).

#include "bench/BenchBook.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

struct MadeInput {
    std::unique_ptr<QTemporaryDir> folder;
    QString rtf;
    QString package;
    double expandedMiB = 0;
    std::string error;
};

QByteArray tableRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\n";
    for (int row = 0; row < 300; ++row) {
        rtf += "\\trowd";
        for (int column = 0; column < 300; ++column)
            rtf += "\\cellx" + QByteArray::number((column + 1) * 100);
        for (int column = 0; column < 300; ++column)
            rtf += "\\pard\\intbl r" + QByteArray::number(row) + "c" + QByteArray::number(column) + "\\cell";
        rtf += "\\row\n";
    }
    return rtf + "}";
}

QByteArray notesRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi\\pard ";
    for (int i = 0; i < 20000; ++i)
        rtf += "word{\\chftn{\\footnote\\pard {\\chftn} note " + QByteArray::number(i) + "}} ";
    return rtf + "\\par}";
}

// The entries' sizes together, from unzip's summary line.
double expandedMiB(const QString& package)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z"), QStringLiteral("-t"), package});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("([0-9]+) bytes uncompressed")).match(QString::fromLatin1(unzip.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toDouble() / (1024 * 1024) : 0;
}

const MadeInput& madeInput(int which)
{
    static std::array<MadeInput, 2> made;
    MadeInput& input = made[size_t(which)];
    if (input.folder)
        return input;
    input.folder = std::make_unique<QTemporaryDir>();
    input.rtf = input.folder->filePath(which == 0 ? QStringLiteral("table.rtf") : QStringLiteral("notes.rtf"));
    input.package = input.folder->filePath(QStringLiteral("input.tarsin"));
    QFile file(input.rtf);
    const QByteArray bytes = which == 0 ? tableRtf() : notesRtf();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        input.error = "the RTF file could not be written";
    file.close();
    if (input.error.empty()
        && !benchRunTool(benchBuildFolder() + QStringLiteral("/exchange-programs/tarsin-rtf-import"), {input.rtf, input.package}))
        input.error = "tarsin-rtf-import did not make the package";
    if (input.error.empty() && (input.expandedMiB = expandedMiB(input.package)) <= 0)
        input.error = "unzip did not list the package";
    return input;
}

const char* const kFormats[] = {"docx", "epub", "pdf", "rtf", "txt"};

void report(benchmark::State& state, const MadeInput& input, double peakMiB)
{
    state.counters["peak_MiB"] = peakMiB;
    state.counters["expanded_MiB"] = input.expandedMiB;
    state.counters["peak_per_expanded"] = peakMiB / input.expandedMiB;
}

// Arguments: the input (0 the table, 1 the notes) and the format's index.
void BM_ExportPeak(benchmark::State& state)
{
    const MadeInput& input = madeInput(int(state.range(0)));
    if (!input.error.empty())
        return state.SkipWithError(input.error.c_str());
    const std::string format = kFormats[state.range(1)];
    state.SetLabel((state.range(0) == 0 ? "table 300x300 to " : "20,000 notes to ") + format);
    const std::string out = input.folder->filePath(QStringLiteral("ours.")).toStdString() + format;
    double peakMiB = 0;
    if (benchTimeProcesses(state,
                           {{{(benchBuildFolder() + QStringLiteral("/exchange-programs/tarsin-export")).toStdString(),
                              input.package.toStdString(), out, "--format", format},
                             "tarsin-export did not write the file"}},
                           {}, &peakMiB))
        report(state, input, peakMiB);
}

void BM_OfficeSuiteRtfToDocx(benchmark::State& state)
{
    const MadeInput& input = madeInput(int(state.range(0)));
    if (!input.error.empty())
        return state.SkipWithError(input.error.c_str());
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return state.SkipWithError("soffice is missing");
    state.SetLabel(state.range(0) == 0 ? "table 300x300" : "20,000 notes");
    const std::string profile = "-env:UserInstallation=file://" + input.folder->filePath(QStringLiteral("office-profile")).toStdString();
    const std::string outdir = input.folder->filePath(QStringLiteral("office")).toStdString();
    if (!benchWarmUpOffice(input.folder->path(), profile, "docx", outdir))
        return state.SkipWithError("the office suite did not convert a page");
    double peakMiB = 0;
    if (benchTimeProcesses(state,
                           {{{"soffice", profile, "--headless", "--convert-to", "docx", "--outdir", outdir, input.rtf.toStdString()},
                             "soffice did not convert the RTF file"}},
                           {}, &peakMiB))
        report(state, input, peakMiB);
}

} // namespace

BENCHMARK(BM_ExportPeak)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteRtfToDocx)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
