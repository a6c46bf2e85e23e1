// The 1,000-page book of make_book.py written as RTF, as whole processes:
// ours reads the book's package and writes RTF (tarsin-rtf-export); the peer
// in the same run is the office suite converting pandoc's DOCX of the same
// book to RTF. The package is made once beforehand, by tarsin-docx-convert
// from that DOCX, untimed. Counters: bytes of each RTF, and peak memory in
// MiB (the process's largest resident size).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc and soffice; a missing one skips its row with an error.

#include "bench/BenchBook.h"

#include <QFileInfo>

namespace {

constexpr int kRTFBookPages = 1000;

void reportRTF(benchmark::State& state, const QString& rtf, double peakMiB)
{
    state.counters["rtf_bytes"] = double(QFileInfo(rtf).size());
    state.counters["peak_MiB"] = peakMiB;
}

void BM_PackageToRTF(benchmark::State& state)
{
    const BenchBook& book = benchBook(kRTFBookPages, true);
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    const QString rtf = book.path("ours.rtf");
    double peakMiB = 0;
    if (benchTimeProcesses(state,
                           {{{(benchBuildFolder() + QStringLiteral("/exchange-programs/tarsin-rtf-export")).toStdString(),
                              book.package.toStdString(), rtf.toStdString()},
                             "tarsin-rtf-export did not write the book"}},
                           {}, &peakMiB))
        reportRTF(state, rtf, peakMiB);
}

void BM_OfficeSuiteDocxToRTF(benchmark::State& state)
{
    const BenchBook& book = benchBook(kRTFBookPages, true);
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    double peakMiB = 0;
    const QString rtf = benchTimeOfficeConversion(state, book, "rtf", &peakMiB);
    if (!rtf.isEmpty())
        reportRTF(state, rtf, peakMiB);
}

} // namespace

BENCHMARK(BM_PackageToRTF)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteDocxToRTF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
