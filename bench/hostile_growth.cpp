// How the cost of a hostile document grows with its size, on the
// thumbnail's road (read the package, flow it, draw the first page into a
// 256-pixel picture), in this process: a table of N one-cell rows, one
// letter with N combining marks, a Hebrew letter with N/2 vowel-and-dagesh
// pairs, N footnotes referenced from one line, and N glyphs appended to a
// glyph array one by one. Each row runs its case at four sizes, each size
// doubling the one before, and reports the time of each (t1..t4, seconds) and
// the growth exponent: the slope of log time against log size by least
// squares (1 for linear work, 2 for quadratic). The peer in the same run is
// a plain paragraph of as many characters, whose growth is linear.
//
// BM_ParagraphMemory: the memory of reading and flowing every page of a
// text of 1,000,000 characters, in paragraphs of the given length: one
// paragraph, against paragraphs of 100 characters (the peer, ordinary
// text). The second argument 0 holds even the long paragraph's glyphs
// whole, as the flow did before long paragraphs were held in stretches: the
// same text the old way, in the same run. Counters: peak resident memory
// above the start, in MiB, and per character, in bytes.

#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "preview/testing/HostileDocuments.h"
#include "layout/lines/VXLineProviderImp.h"
#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "bench/PeakMemory.h"

#include "pf/GraphicsContext.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

using Maker = QByteArray (*)(int size);

QByteArray marks(int size) { return hostile::paragraph("a" + QString(size, QChar(0x0301)).toUtf8()); }

QByteArray hebrewMarks(int size)
{
    return hostile::paragraph((QString(QChar(0x05D1)) + QStringLiteral("\u05B8\u05BC").repeated(size / 2)).toUtf8());
}

QByteArray plainParagraph(int size) { return hostile::paragraph(QByteArray("abcd efgh ").repeated(size / 10)); }

// Seconds to read, flow and draw the thumbnail of the document.
double thumbnailSeconds(const QByteArray& paragraphs)
{
    QTemporaryDir folder;
    const QString package = hostile::packageFolder(
        folder.filePath(QStringLiteral("Growth.tarsin")),
        hostile::mainXMLWithText(QStringLiteral(TARSIN_SAMPLE_DOCUMENT), paragraphs));
    QElapsedTimer clock;
    clock.start();
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(package, VXDocumentTypeIdentifierForPath(package));
    if (!loader->loadingError() && loader->plannedPages()->count() > 0) {
        auto context = pf::GraphicsContext::createImage(256, 256);
        const pf::Size page = loader->firstPageSize();
        context->scale(256 / page.height, 256 / page.height);
        loader->renderToThumbnailContext(context.get());
    }
    loader = nullptr;
    return double(clock.nsecsElapsed()) / 1e9;
}

// Seconds to read, flow and draw the first page into a PDF, as the preview
// does: the PDF's glyph-to-text record meets the whole cluster.
double previewSeconds(const QByteArray& paragraphs)
{
    QTemporaryDir folder;
    const QString package = hostile::packageFolder(
        folder.filePath(QStringLiteral("Growth.tarsin")),
        hostile::mainXMLWithText(QStringLiteral(TARSIN_SAMPLE_DOCUMENT), paragraphs));
    QElapsedTimer clock;
    clock.start();
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(package, VXDocumentTypeIdentifierForPath(package));
    if (!loader->loadingError() && loader->plannedPages()->count() > 0) {
        const pf::Size page = loader->firstPageSize();
        auto context = pf::GraphicsContext::createPDF(folder.filePath(QStringLiteral("page.pdf")), page.width, page.height);
        loader->renderToPDFContext(context.get(), 1);
        context->finish();
    }
    loader = nullptr;
    return double(clock.nsecsElapsed()) / 1e9;
}

double appendSeconds(int size)
{
    QElapsedTimer clock;
    clock.start();
    VXGlyphGenerator* gg = GG_Alloc();
    VXGGGlyph glyph{};
    for (int i = 0; i < size; ++i)
        GG_AppendGlyph(gg, glyph);
    GG_Dispose(gg);
    return double(clock.nsecsElapsed()) / 1e9;
}

void reportGrowth(benchmark::State& state, int first, const std::array<double, 4>& seconds)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = std::log(double(first << i)), y = std::log(std::max(seconds[size_t(i)], 1e-9));
        sx += x, sy += y, sxx += x * x, sxy += x * y;
        static const char* const names[] = {"t1", "t2", "t3", "t4"};
        state.counters[names[i]] = seconds[size_t(i)];
    }
    state.counters["exponent"] = (4 * sxy - sx * sy) / (4 * sxx - sx * sx);
    state.counters["N1"] = first;
}

void BM_ThumbnailGrowth(benchmark::State& state, Maker make)
{
    VXPreviewStartUp();
    const int first = int(state.range(0));
    std::array<double, 4> seconds{};
    thumbnailSeconds(make(first));   // what the first read sets up is no part of the growth
    for (auto _ : state)
        for (int i = 0; i < 4; ++i)
            seconds[size_t(i)] = thumbnailSeconds(make(first << i));
    reportGrowth(state, first, seconds);
}

// The same growth on the preview's road: a PDF of the first page.
void BM_PreviewGrowth(benchmark::State& state, Maker make)
{
    VXPreviewStartUp();
    const int first = int(state.range(0));
    std::array<double, 4> seconds{};
    previewSeconds(make(first));
    for (auto _ : state)
        for (int i = 0; i < 4; ++i)
            seconds[size_t(i)] = previewSeconds(make(first << i));
    reportGrowth(state, first, seconds);
}

void BM_AppendGlyphsGrowth(benchmark::State& state)
{
    const int first = int(state.range(0));
    std::array<double, 4> seconds{};
    for (auto _ : state)
        for (int i = 0; i < 4; ++i)
            seconds[size_t(i)] = appendSeconds(first << i);
    reportGrowth(state, first, seconds);
}

void BM_ParagraphMemory(benchmark::State& state)
{
    VXPreviewStartUp();
    constexpr int kCharacters = 1000000;
    const int length = int(state.range(0));
    const QByteArray text = hostile::paragraph(QByteArray("abcd efgh ").repeated(length / 10)).repeated(kCharacters / length);
    QTemporaryDir folder;
    const QString package = hostile::packageFolder(
        folder.filePath(QStringLiteral("Memory.tarsin")),
        hostile::mainXMLWithText(QStringLiteral(TARSIN_SAMPLE_DOCUMENT), text));
    const uint64_t longParagraph = VXLineProviderImp::longParagraphLength();
    if (state.range(1) == 0)
        VXLineProviderImp::setParagraphStretching(0, 16384);
    long peakKB = 0;
    for (auto _ : state) {
        const long startKB = benchStartPeakMeasurement();
        auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(package, VXDocumentTypeIdentifierForPath(package));
        if (loader->loadingError() || loader->plannedPages()->count() == 0) {
            state.SkipWithError("the text was not flowed");
            break;
        }
        peakKB = std::max(peakKB, benchPeakAboveKB(startKB));
    }
    VXLineProviderImp::setParagraphStretching(longParagraph, 16384);
    state.counters["peak_MiB"] = double(peakKB) / 1024;
    state.counters["bytes_per_char"] = double(peakKB) * 1024 / kCharacters;
}
BENCHMARK(BM_ParagraphMemory)->Args({100, 1})->Args({1000000, 1})->Args({1000000, 0})->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_ThumbnailGrowth, table_rows, &hostile::tableOfRows)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ThumbnailGrowth, combining_marks, &marks)->Arg(8000)->Iterations(1)->Unit(benchmark::kSecond);
// 25,000 to 200,000 marks in one cluster.
BENCHMARK_CAPTURE(BM_PreviewGrowth, combining_marks, &marks)->Arg(25000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ThumbnailGrowth, hebrew_marks, &hebrewMarks)->Arg(8000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ThumbnailGrowth, footnotes, &hostile::footnotes)->Arg(2500)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ThumbnailGrowth, plain_paragraph_peer, &plainParagraph)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AppendGlyphsGrowth)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
