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


#include "bench/WholeProcess.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kDocxBookPages = 1000;

struct DocxBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString docx;
    QString package;
    std::string error;
    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }
};

const DocxBook& docxBook()
{
    static const DocxBook made = [] {
        DocxBook book;
        book.folder = std::make_unique<QTemporaryDir>();
        book.docx = book.path("book.docx");
        book.package = book.path("book.tarsin");
        book.error = benchMakeBookDocx(kDocxBookPages, book.path("book.md"), book.docx);
        if (book.error.empty()
            && !benchRunTool(benchBuildFolder() + QStringLiteral("/exchange/docx/tarsin-docx-convert"), {book.docx, book.package}))
            book.error = "tarsin-docx-convert did not make the package";
        return book;
    }();
    return made;
}

void reportDocx(benchmark::State& state, const QString& docx, double peakMiB)
{
    state.counters["docx_bytes"] = double(QFileInfo(docx).size());
    state.counters["peak_MiB"] = peakMiB;
}

void BM_PackageToDocx(benchmark::State& state)
{
    const DocxBook& book = docxBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    const QString docx = book.path("ours.docx");
    double peakMiB = 0;
    for (auto _ : state)
        if (!benchSpawnAndWait({(benchBuildFolder() + QStringLiteral("/exchange/docx/tarsin-docx-convert")).toStdString(), "--export",
                                book.package.toStdString(), docx.toStdString()},
                               {}, &peakMiB))
            return state.SkipWithError("tarsin-docx-convert did not write the book");
    reportDocx(state, docx, peakMiB);
}

void BM_OfficeSuiteDocxToDocx(benchmark::State& state)
{
    const DocxBook& book = docxBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        return state.SkipWithError("soffice is missing");
    const std::string profile = "-env:UserInstallation=file://" + book.path("office-profile").toStdString();
    const std::string outdir = book.path("office").toStdString();
    if (!benchWarmUpOffice(book.folder->path(), profile, "docx", outdir))
        return state.SkipWithError("the office suite did not convert a page");
    double peakMiB = 0;
    for (auto _ : state)
        if (!benchSpawnAndWait({"soffice", profile, "--headless", "--convert-to", "docx", "--outdir", outdir, book.docx.toStdString()},
                               {}, &peakMiB))
            return state.SkipWithError("soffice did not convert the book");
    reportDocx(state, book.path("office/book.docx"), peakMiB);
}

} // namespace

BENCHMARK(BM_PackageToDocx)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteDocxToDocx)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
