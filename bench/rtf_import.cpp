// RTF opened, laid out and written as PDF, whole processes: pandoc's RTF of
// the 1,000-page book of make_book.py read by `tarsin-rtf-import` into a
// document package and drawn whole by `tarsin-preview` (its page limit off),
// beside the office suite's `--convert-to pdf` of the same RTF, in the same
// run. Counters: each side's peak resident memory (the largest of the
// processes it ran, in MiB) and the pages of the PDF it wrote.
//
// Beside them, in-process: hostile inputs of about a megabyte each (a
// million nested groups, a 2 GB declared binary run, binary garbage, a
// truncated file, huge and negative parameters, tiny tab spacings in every
// paragraph) read to their error or their end, with the time and the peak
// memory each takes.
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc, soffice and pdfinfo; a missing peer skips its row with an error.

#include "bench/PeakMemory.h"
#include "rtf/rtfimport/VXRTFIDocumentBuilder.h"
#include "rtf/rtfimport/VXRTFParser.h"
#include "preview/startup/VXPreviewStartUp.h"

#include "pf/Error.h"

#include "bench/WholeProcess.h"
#include "pf/Exception.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBookPages = 1000;

// The book's RTF, made once for the whole run, and a settings folder in
// which the preview draws every page.
struct RTFBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString rtf;
    std::string error;
    QString path(const char* name) const { return folder->path() + QLatin1Char('/') + QLatin1String(name); }
};

const RTFBook& rtfBook()
{
    static const RTFBook made = [] {
        RTFBook book;
        book.folder = std::make_unique<QTemporaryDir>();
        book.error = benchMakeBookMarkdown(kBookPages, book.path("book.md"));
        if (!book.error.empty())
            return book;
        book.rtf = book.path("book.rtf");
        if (!benchRunTool(QStringLiteral("pandoc"), {QStringLiteral("-s"), book.path("book.md"), QStringLiteral("-o"), book.rtf})) {
            book.error = "pandoc did not make the RTF";
            return book;
        }
        const QString settings = book.path("config/com.vindar.tarsin");
        QDir().mkpath(settings);
        QFile ini(settings + QStringLiteral("/com.vindar.tarsin.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[General]\nVXQuickViewPreviewLimit=-1\n");
        return book;
    }();
    return made;
}

void BM_TarsinRTFToPDF(benchmark::State& state)
{
    const RTFBook& book = rtfBook();
    if (!book.error.empty()) {
        state.SkipWithError(book.error.c_str());
        return;
    }
    qputenv("XDG_CONFIG_HOME", book.path("config").toUtf8());
    const std::string package = book.path("book.tarsin").toStdString();
    const QString pdf = book.path("tarsin.pdf");
    const std::string folder = benchBuildFolder().toStdString();
    double peak = 0;
    for (auto _ : state) {
        const bool imported =
            benchSpawnAndWait({folder + "/exchange-programs/tarsin-rtf-import", book.rtf.toStdString(), package}, {}, &peak);
        if (!imported || !benchSpawnAndWait({folder + "/preview/tarsin-preview", package, pdf.toStdString()}, {}, &peak)) {
            state.SkipWithError("the RTF was not imported and drawn");
            return;
        }
    }
    state.counters["peak_MiB"] = peak;
    state.counters["pages"] = benchPdfPageCount(pdf);
}
BENCHMARK(BM_TarsinRTFToPDF)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_OfficeRTFToPDF(benchmark::State& state)
{
    const RTFBook& book = rtfBook();
    if (!book.error.empty() || QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        state.SkipWithError(book.error.empty() ? "soffice is missing" : book.error.c_str());
        return;
    }
    const std::string profile = "-env:UserInstallation=file://" + book.path("office-profile").toStdString();
    const std::string out = book.path("office").toStdString();
    if (!benchWarmUpOffice(book.folder->path(), profile, "pdf", out)) {
        state.SkipWithError("the office suite did not convert a page");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        if (!benchSpawnAndWait({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", out, book.rtf.toStdString()}, {},
                               &peak)) {
            state.SkipWithError("soffice did not convert the RTF");
            return;
        }
    }
    state.counters["peak_MiB"] = peak;
    state.counters["pages"] = benchPdfPageCount(book.path("office/book.pdf"));
}
BENCHMARK(BM_OfficeRTFToPDF)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

QByteArray repeatedTo(const QByteArray& head, const QByteArray& piece, qsizetype size)
{
    QByteArray made = head;
    while (made.size() < size)
        made += piece;
    return made;
}

QByteArray hostileInput(int64_t kind)
{
    constexpr qsizetype kSize = 1 << 20;
    switch (kind) {
    case 0: return QByteArray(kSize / 2, '{') + QByteArray(kSize / 2, '}');
    case 1: return "{\\rtf1 {\\pict\\pngblip\\bin2000000000 " + QByteArray(kSize, 'x') + "}}";
    case 2: {
        QByteArray garbage = "{\\rtf1 ";
        uint32_t x = 2463534242u;
        while (garbage.size() < kSize) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            garbage.append(char(x & 0xFF));
        }
        return garbage;
    }
    case 3: return repeatedTo("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}", "{\\b bold} plain {\\i italic}\\par\n", kSize);
    case 4: return repeatedTo("{\\rtf1 ", "\\fs2147483647\\deftab-2147483648\\li99999999999\\fi-99999999999\\sl-2147483648 x\\par ", kSize) + "}";
    default: return repeatedTo("{\\rtf1 ", "\\pard\\deftab1\\li20 x\\par ", kSize) + "}";
    }
}

// Kinds: 0 nested groups, 1 declared 2 GB binary run, 2 garbage, 3 a real
// file cut before its end, 4 huge and negative parameters, 5 tiny tab
// spacings.
void BM_HostileRTF(benchmark::State& state)
{
    VXPreviewStartUp();
    const QByteArray rtf = hostileInput(state.range(0));
    long peak = 0;
    bool failed = false;
    for (auto _ : state) {
        const long start = benchStartPeakMeasurement();
        VXRTFIDocumentBuilder builder(nullptr, nullptr);
        builder.setBlockFontMatchingPanel(true);
        try {
            VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, &builder, nullptr)->parseRTF();
            builder.buildStyles(nullptr);
        } catch (const pf::Exception&) {
            failed = true;
        }
        peak = std::max(peak, benchPeakAboveKB(start));
    }
    state.counters["input_MiB"] = double(rtf.size()) / (1 << 20);
    state.counters["peak_MiB"] = double(peak) / 1024;
    state.counters["failed"] = failed ? 1 : 0;
}
BENCHMARK(BM_HostileRTF)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
