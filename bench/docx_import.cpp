// The road from a DOCX to a PDF, on the 1,000-page book of make_book.py made
// into a DOCX by pandoc: tarsin-docx-convert imports it and writes a
// package, tarsin-preview flows it and draws every page into a PDF, both as
// whole processes, timed together. The peer in the same run is the office
// suite converting the same DOCX into a PDF, also a whole process. Beside
// them the import alone, in this process. Counters: pages of each PDF, pages
// per second, and peak memory in MiB (the largest of the processes; for
// the import in this process, the rise of its high-water mark).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc, soffice and pdfinfo; a missing one skips its row with an error.

#include "bench/BenchBook.h"
#include "bench/PeakMemory.h"

#include "docx/document/VXDXIDocumentMaking.h"
#include "docx/import/VXDXIImporter.h"
#include "preview/programs/VXPreviewPrograms.h"
#include "preview/startup/VXPreviewStartUp.h"

#include "attributes/styles/set/VXStyleSet.h"

#include "pf/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace {

constexpr int kDocxBookPages = 1000;

// The preview draws every page: its preference says no limit.
const BenchBook& docxBook()
{
    return benchBook(kDocxBookPages, false, [](const BenchBook& book) {
        QDir().mkpath(book.path("home/config"));
        pf::UserDefaults::withPath(book.path("home/config") + QStringLiteral("/%1/%1.ini").arg(VXTarsinApplicationIdentifier))
            ->setIntegerForKey(-1, VXQuickViewPreviewLimitKey);
    });
}

void reportDocxPages(benchmark::State& state, uint64_t pages, double peakMiB)
{
    state.counters["pages"] = double(pages);
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peakMiB;
}

// Ours: import and package, then flow and draw, two processes.
void BM_DocxToPDF(benchmark::State& state)
{
    const BenchBook& book = docxBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    const QString folder = benchBuildFolder();
    const std::string package = book.path("book.tarsin").toStdString();
    const std::string pdf = book.path("book.pdf").toStdString();
    const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + book.path("home/config").toStdString(),
                                                  "XDG_DATA_HOME=" + book.path("home/data").toStdString()};
    double peakMiB = 0;
    if (!benchTimeProcesses(state,
                            {{{(folder + QStringLiteral("/docx/tarsin-docx-convert")).toStdString(), book.docx.toStdString(),
                               package},
                              "tarsin-docx-convert did not import the book"},
                             {{(folder + QStringLiteral("/preview/tarsin-preview")).toStdString(), package, pdf},
                              "tarsin-preview did not draw the book"}},
                            environment, &peakMiB))
        return;
    reportDocxPages(state, benchPdfPageCount(QString::fromStdString(pdf)), peakMiB);
}

// The import alone, in this process: the DOCX into the main text.
void BM_DocxImportOnly(benchmark::State& state)
{
    const BenchBook& book = docxBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    VXPreviewStartUp();
    VXDXIPrepareProgram();
    pf::Ref<VXStyleSet> styleSet = VXDXIImportStyleSet();
    long peakKB = 0;
    uint64_t characters = 0;
    for (auto _ : state) {
        const long start = benchStartPeakMeasurement();
        pf::Ref<VXDXIImporter> importer = VXDXIMakeImporter(book.docx, styleSet.get());
        if (!importer->runImport())
            return state.SkipWithError("the book was not imported");
        characters = importer->documentString()->length();
        peakKB = std::max(peakKB, benchPeakAboveKB(start));
    }
    state.counters["characters"] = double(characters);
    state.counters["peak_MiB"] = double(peakKB) / 1024;
}

// The office suite's whole road: its process opens the DOCX, lays it out
// and writes the PDF.
void BM_OfficeSuiteDocxToPDF(benchmark::State& state)
{
    const BenchBook& book = docxBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    double peakMiB = 0;
    const QString pdf = benchTimeOfficeConversion(state, book, "pdf", &peakMiB);
    if (pdf.isEmpty())
        return;
    reportDocxPages(state, benchPdfPageCount(pdf), peakMiB);
}

} // namespace

BENCHMARK(BM_DocxImportOnly)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocxToPDF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteDocxToPDF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
