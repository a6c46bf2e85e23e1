// The 1,000-page book of make_book.py written as DOCX, as whole processes:
// ours reads the book's package and writes DOCX (tarsin-docx-convert
// --export); the peer in the same run is the office suite converting
// pandoc's DOCX of the same book to DOCX. The package is made once
// beforehand, by tarsin-docx-convert from that DOCX, untimed. Counters:
// bytes of each DOCX, and peak memory in MiB (the process's largest
// resident size).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc and soffice; a missing one skips its row with an error.

#include "bench/BenchBook.h"

#include <QFileInfo>

namespace {

constexpr int kDocxBookPages = 1000;

void reportDocx(benchmark::State& state, const QString& docx, double peakMiB)
{
    state.counters["docx_bytes"] = double(QFileInfo(docx).size());
    state.counters["peak_MiB"] = peakMiB;
}

void BM_PackageToDocx(benchmark::State& state)
{
    const BenchBook& book = benchBook(kDocxBookPages, true);
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    const QString docx = book.path("ours.docx");
    double peakMiB = 0;
    if (benchTimeProcesses(state,
                           {{{(benchBuildFolder() + QStringLiteral("/docx/tarsin-docx-convert")).toStdString(), "--export",
                              book.package.toStdString(), docx.toStdString()},
                             "tarsin-docx-convert did not write the book"}},
                           {}, &peakMiB))
        reportDocx(state, docx, peakMiB);
}

void BM_OfficeSuiteDocxToDocx(benchmark::State& state)
{
    const BenchBook& book = benchBook(kDocxBookPages, true);
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    double peakMiB = 0;
    const QString docx = benchTimeOfficeConversion(state, book, "docx", &peakMiB);
    if (!docx.isEmpty())
        reportDocx(state, docx, peakMiB);
}

} // namespace

BENCHMARK(BM_PackageToDocx)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteDocxToDocx)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
