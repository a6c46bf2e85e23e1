// The 1,000-page book of make_book.py written as RTF, as whole processes:
// ours reads the book's package and writes RTF (tarsin-rtf-export); the peer
// in the same run is the office suite converting pandoc's DOCX of the same
// book to RTF. The package is made once beforehand, by tarsin-docx-convert
// from that DOCX, untimed. Counters: bytes of each RTF, and peak memory in
// MiB (the process's largest resident size).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc and soffice; a missing one skips its row with an error.


#include "bench/WholeProcess.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRTFBookPages = 1000;

struct RTFBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString docx;
    QString package;
    std::string error;
    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }
};

const RTFBook& rtfBook()
{
    static const RTFBook made = [] {
        RTFBook book;
        book.folder = std::make_unique<QTemporaryDir>();
        book.docx = book.path("book.docx");
        book.package = book.path("book.tarsin");
        book.error = benchMakeBookDocx(kRTFBookPages, book.path("book.md"), book.docx);
        if (book.error.empty()
            && !benchRunTool(benchBuildFolder() + QStringLiteral("/exchange/docx/tarsin-docx-convert"), {book.docx, book.package}))
            book.error = "tarsin-docx-convert did not make the package";
        return book;
    }();
    return made;
}

void reportRTF(benchmark::State& state, const QString& rtf, double peakMiB)
{
    state.counters["rtf_bytes"] = double(QFileInfo(rtf).size());
    state.counters["peak_MiB"] = peakMiB;
}

void BM_PackageToRTF(benchmark::State& state)
{
    const RTFBook& book = rtfBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    const QString rtf = book.path("ours.rtf");
    double peakMiB = 0;
    for (auto _ : state)
        if (!benchSpawnAndWait({(benchBuildFolder() + QStringLiteral("/exchange/rtf-html-pdf/tarsin-rtf-export")).toStdString(),
                                book.package.toStdString(), rtf.toStdString()},
                               {}, &peakMiB))
            return state.SkipWithError("tarsin-rtf-export did not write the book");
    reportRTF(state, rtf, peakMiB);
}

void BM_OfficeSuiteDocxToRTF(benchmark::State& state)
{
    const RTFBook& book = rtfBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return state.SkipWithError("soffice is missing");
    const std::string profile = "-env:UserInstallation=file://" + book.path("office-profile").toStdString();
    const std::string outdir = book.path("office").toStdString();
    if (!benchWarmUpOffice(book.folder->path(), profile, "rtf", outdir))
        return state.SkipWithError("the office suite did not convert a page");
    double peakMiB = 0;
    for (auto _ : state)
        if (!benchSpawnAndWait({"soffice", profile, "--headless", "--convert-to", "rtf", "--outdir", outdir, book.docx.toStdString()},
                               {}, &peakMiB))
            return state.SkipWithError("soffice did not convert the book");
    reportRTF(state, book.path("office/book.rtf"), peakMiB);
}

} // namespace

BENCHMARK(BM_PackageToRTF)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteDocxToRTF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
