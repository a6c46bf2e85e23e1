// The whole road from a document to its pages, on the 1,000-page book of
// make_book.py made into a document by tarsin-make-book: open the package,
// flow it, draw every page into one PDF (with the outline of its chapters),
// and draw every page into a PNG at 150 dpi. Each stage is measured alone
// (the stages before it run untimed), and open + flow + PDF once as one run
// of the document loader, in this process. The peer in the same run is the
// office suite converting the same book (make_book.py's Markdown made into
// a DOCX by pandoc beforehand) into a PDF, as a whole process. Making the
// pages drawable without drawing them is measured beside the PDF, to tell
// our drawing from the context's, and the pages drawn at 150 dpi without
// being written, to tell the drawing from the PNG encoding. Counters:
// pages per second, and peak memory in MiB (for our stages the rise of
// this process's high-water mark). The whole road is also measured as a
// process on both sides, each started by a small launcher that reports its
// peak: tarsin-preview writing the PDF, tarsin-export writing it with its
// outline, and the office suite; and tarsin-export writing the book as EPUB
// beside the office suite converting the DOCX to EPUB (counters there: the
// file's size and the peak).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc and soffice (scripts/bench-packages.txt); a missing peer skips its
// row with an error.

#include "bench/PeakMemory.h"
#include "bench/WholeProcess.h"

#include "document/flow/VXPlannedPage.h"
#include "document/flow/VXRenderedPage.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/programs/VXPreviewPrograms.h"
#include "preview/startup/VXPreviewStartUp.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"
#include "pf/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRoadBookPages = 1000;
constexpr double kImageDPI = 150;

struct RoadBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString document;
    QString docx;
    std::string error;
    std::string peerError;

    QString path(const char* name) const { return folder->filePath(QLatin1String(name)); }
};

bool runTool(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString roadProgramFolder()
{
    return QString::fromStdString(
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

const RoadBook& roadBook()
{
    static const RoadBook made = [] {
        RoadBook book;
        book.folder = std::make_unique<QTemporaryDir>();
        const QString tool =
            qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const QString json = book.path("book.json");
        const QString markdown = book.path("book.md");
        const QString pages = QString::number(kRoadBookPages);
        if (!runTool(QStringLiteral("python3"), {tool, pages, QStringLiteral("--json")}, json) ||
            !runTool(QStringLiteral("python3"), {tool, pages}, markdown)) {
            book.error = "make_book.py did not run";
            return book;
        }
        book.document = book.path("Book.tarsin");
        if (!runTool(roadProgramFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, book.document}))
            book.error = "tarsin-make-book did not make the book";
        book.docx = book.path("book.docx");
        if (!runTool(QStringLiteral("pandoc"), {markdown, QStringLiteral("-o"), book.docx}))
            book.peerError = "pandoc did not make the DOCX";
        else if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            book.peerError = "soffice is missing";
        return book;
    }();
    return made;
}

pf::Ref<VXTarsinDocumentLoaderAndRenderer> openBook(const RoadBook& book)
{
    return VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(book.document, VXTarsinZippedDocumentDocumentType);
}

// Every page made drawable and dropped, as drawing makes them: the share
// of drawing that is not spent in the context.
uint64_t makeRenderedPages(VXTarsinDocumentLoaderAndRenderer* loader)
{
    pf::Array* pages = loader->plannedPages();
    uint64_t made = 0;
    for (uint64_t i = 0; i < pages->count(); ++i)
        if (static_cast<VXPlannedPage*>(pages->objectAtIndex(i))->makeRenderedPageForLayoutOwner(loader, loader))
            ++made;
    return made;
}

// Every page into one PDF; answers the pages drawn, 0 when the file failed.
uint64_t writeBookPDF(VXTarsinDocumentLoaderAndRenderer* loader, const QString& path)
{
    const pf::Size first = loader->firstPageSize();
    auto pdf = pf::GraphicsContext::createPDF(path, first.width, first.height);
    if (!pdf)
        return 0;
    const uint64_t drawn = loader->renderDocumentToPDFContext(pdf.get(), false);
    return pdf->finish() ? drawn : 0;
}

// Every page into a PNG of its own (none written without a folder, to
// tell the drawing from the encoding); answers the pages drawn.
uint64_t writeBookPNGs(VXTarsinDocumentLoaderAndRenderer* loader, const QString& folder)
{
    pf::Array* pages = loader->plannedPages();
    const double scale = kImageDPI / 72;
    uint64_t written = 0;
    for (uint64_t i = 0; i < pages->count(); ++i) {
        pf::Ref<VXRenderedPage> page =
            static_cast<VXPlannedPage*>(pages->objectAtIndex(i))->makeRenderedPageForLayoutOwner(loader, loader);
        if (!page)
            continue;
        const pf::Size size = page->bounds().size;
        auto image = pf::GraphicsContext::createImage(int(std::ceil(size.width * scale)),
                                                      int(std::ceil(size.height * scale)));
        image->scale(scale, scale);
        image->setFillColor(1, 1, 1, 1);
        image->fillRect({{0, 0}, size});
        page->renderInRectContextRenderOptionsRenderingDelegate({{0, 0}, size}, image.get(),
                                                                VXTarsinDocumentLoaderAndRenderer::kRenderOptions,
                                                                nullptr);
        if (folder.isEmpty() ? image->ok() : image->writePNG(folder + QStringLiteral("/page-%1.png").arg(i + 1)))
            ++written;
    }
    return written;
}

void reportPages(benchmark::State& state, uint64_t pages, long peakKB)
{
    state.counters["peak_MiB"] = double(peakKB) / 1024;
    if (pages == 0)
        return;
    state.counters["pages"] = double(pages);
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

enum class Stage { Open, Flow, MakePages, PDF, Image, PNG, OpenFlowPDF };

void BM_Road(benchmark::State& state, Stage stage)
{
    const RoadBook& book = roadBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    VXPreviewStartUp();
    uint64_t pages = 0;
    long peakKB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pf::Ref<VXTarsinDocumentLoaderAndRenderer> loader;
        if (stage != Stage::Open && stage != Stage::OpenFlowPDF) {
            loader = openBook(book);
            if (stage != Stage::Flow)
                loader->plannedPages();
        }
        QTemporaryDir output;
        const long start = benchStartPeakMeasurement();
        state.ResumeTiming();
        switch (stage) {
        case Stage::Open: loader = openBook(book); break;
        case Stage::Flow: pages = loader->plannedPages()->count(); break;
        case Stage::MakePages: pages = makeRenderedPages(loader.get()); break;
        case Stage::PDF: pages = writeBookPDF(loader.get(), output.filePath(QStringLiteral("book.pdf"))); break;
        case Stage::Image: pages = writeBookPNGs(loader.get(), QString()); break;
        case Stage::PNG: pages = writeBookPNGs(loader.get(), output.path()); break;
        case Stage::OpenFlowPDF:
            loader = openBook(book);
            pages = writeBookPDF(loader.get(), output.filePath(QStringLiteral("book.pdf")));
            break;
        }
        state.PauseTiming();
        peakKB = std::max(peakKB, benchPeakAboveKB(start));
        const bool failed = !loader->hasDocument() || (stage != Stage::Open && pages == 0);
        loader = nullptr;
        state.ResumeTiming();
        if (failed)
            return state.SkipWithError("the book was not opened, flowed or drawn");
    }
    reportPages(state, pages, peakKB);   // opening plans no page: a time alone
}

uint64_t pagesOfPDF(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = text.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? 0 : text.mid(at + 6).trimmed().section(QLatin1Char('\n'), 0, 0).toULongLong();
}

void reportProcessRoad(benchmark::State& state, const QString& pdf, double peakMiB)
{
    const uint64_t pages = pagesOfPDF(pdf);
    state.counters["pages"] = double(pages);
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = peakMiB;
    state.counters["file_MiB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
}

// Our whole road as the user's program runs it: tarsin-preview opens the
// package, flows it and writes the PDF, as a process of its own.
void BM_PreviewProgramPDF(benchmark::State& state)
{
    const RoadBook& book = roadBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    if (!QFile::exists(QStringLiteral("/usr/bin/time")))
        return state.SkipWithError("/usr/bin/time is missing");
    // The preview shows the first pages unless the application's
    // preference asks for all (-1), in a configuration folder of its own.
    const QString configHome = book.path("preview-config");
    pf::UserDefaults::withPath(configHome + QStringLiteral("/%1/%1.ini").arg(VXTarsinApplicationIdentifier))
        ->setIntegerForKey(-1, VXQuickViewPreviewLimitKey);
    const QString pdf = book.path("preview.pdf");
    const std::vector<std::string> command{
        (roadProgramFolder() + QStringLiteral("/preview/tarsin-preview")).toStdString(),
        book.document.toStdString(), pdf.toStdString()};
    double peakMiB = 0;
    for (auto _ : state) {
        const ProcessPeak peak = runMeasuredProcess(command, book.path("preview-peak.txt"), configHome.toStdString());
        if (!peak.ok)
            return state.SkipWithError("tarsin-preview did not write the PDF");
        peakMiB = std::max(peakMiB, peak.peakMiB);
    }
    reportProcessRoad(state, pdf, peakMiB);
}

// A book written by a process: its size and the process's peak memory.
void reportProcessFile(benchmark::State& state, const QString& file, double peakMiB)
{
    state.counters["peak_MiB"] = peakMiB;
    state.counters["file_MiB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
}

// An export as a process of its own: tarsin-export opens the package, flows
// it and writes the file (PDF with every page and the outline, or EPUB),
// measured as the preview.
void exportProgram(benchmark::State& state, const char* extension)
{
    const RoadBook& book = roadBook();
    if (!book.error.empty())
        return state.SkipWithError(book.error.c_str());
    if (!QFile::exists(QStringLiteral("/usr/bin/time")))
        return state.SkipWithError("/usr/bin/time is missing");
    const QString output = book.path("export.") + QLatin1String(extension);
    const std::vector<std::string> command{
        (roadProgramFolder() + QStringLiteral("/exchange-programs/tarsin-export")).toStdString(),
        book.document.toStdString(), output.toStdString()};
    double peakMiB = 0;
    for (auto _ : state) {
        const ProcessPeak peak = runMeasuredProcess(command, book.path("export-peak.txt"), book.path("export-config").toStdString());
        if (!peak.ok)
            return state.SkipWithError("tarsin-export did not write the file");
        peakMiB = std::max(peakMiB, peak.peakMiB);
    }
    if (QLatin1String(extension) == QLatin1String("pdf"))
        reportProcessRoad(state, output, peakMiB);
    else
        reportProcessFile(state, output, peakMiB);
}

void BM_ExportProgramPDF(benchmark::State& state) { exportProgram(state, "pdf"); }
void BM_ExportProgramEPUB(benchmark::State& state) { exportProgram(state, "epub"); }

// The office suite's whole road: its process opens the DOCX, lays it out
// and writes the file, measured the same way.
void officeSuite(benchmark::State& state, const char* format)
{
    const RoadBook& book = roadBook();
    if (!book.peerError.empty())
        return state.SkipWithError(book.peerError.c_str());
    if (!QFile::exists(QStringLiteral("/usr/bin/time")))
        return state.SkipWithError("/usr/bin/time is missing");
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + book.path("office-profile");
    const QString outdir = book.path("office");
    // Its profile is made by a first conversion of a page of its own, so
    // that the measured ones find it as a user's installation would.
    const QString warmUp = book.path("warm-up.md");
    {
        QFile page(warmUp);
        if (!page.open(QIODevice::WriteOnly) || page.write("One page.\n") < 0)
            return state.SkipWithError("the warm-up page was not written");
    }
    if (!runTool(QStringLiteral("pandoc"), {warmUp, QStringLiteral("-o"), book.path("warm-up.docx")}) ||
        !runTool(QStringLiteral("soffice"), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                             QLatin1String(format), QStringLiteral("--outdir"), outdir,
                                             book.path("warm-up.docx")}))
        return state.SkipWithError("the office suite did not convert a page");
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const std::vector<std::string> command{soffice.toStdString(), profile.toStdString(), "--headless", "--convert-to",
                                           format, "--outdir", outdir.toStdString(), book.docx.toStdString()};
    double peakMiB = 0;
    for (auto _ : state) {
        const ProcessPeak peak = runMeasuredProcess(command, book.path("office-peak.txt"));
        if (!peak.ok)
            return state.SkipWithError("soffice did not convert the book");
        peakMiB = std::max(peakMiB, peak.peakMiB);
    }
    const QString output = outdir + QStringLiteral("/book.") + QLatin1String(format);
    if (QLatin1String(format) == QLatin1String("pdf"))
        reportProcessRoad(state, output, peakMiB);
    else
        reportProcessFile(state, output, peakMiB);
}

void BM_OfficeSuitePDF(benchmark::State& state) { officeSuite(state, "pdf"); }
void BM_OfficeSuiteEPUB(benchmark::State& state) { officeSuite(state, "epub"); }

} // namespace

BENCHMARK_CAPTURE(BM_Road, open, Stage::Open)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Road, flow, Stage::Flow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Road, make_pages, Stage::MakePages)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Road, pdf, Stage::PDF)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Road, image_150dpi, Stage::Image)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Road, png_150dpi, Stage::PNG)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Road, open_flow_pdf, Stage::OpenFlowPDF)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PreviewProgramPDF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportProgramPDF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuitePDF)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportProgramEPUB)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OfficeSuiteEPUB)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
