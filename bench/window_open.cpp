// From starting the program on a document to its first page on the screen,
// as a person waits for it: tarsin on the 1,000-page book of make_book.py as
// a package (made by tarsin-make-book) and as pandoc's DOCX of the same book;
// the peer in the same run is the office suite opening that DOCX. Each run is
// a whole process under an X server of its own (scripts/run-under-xvfb.sh),
// watched by window_open_screen.py, which takes screenshots until a page with
// text shows and reads the resident size of the process and its children.
// Counters: seconds to the first page and peak memory in MiB.
//
// BM_TarsinPackageWithStoredStateToFirstPage opens the book's package with a
// window state stored in it by window_state_book.py (side pane on the index,
// the window split, a pane at 150 %, the caret on the middle page), beside
// the plain package in the same run.
//
// BM_TarsinMillionLinesToFirstPage opens a DOCX of a million one-line
// paragraphs (the file bench_hostile_imports converts, beside the office
// suite's conversion of it): to its first page on the screen, and on until
// the window's flow of the whole document is done (settled_s, and
// settled_peak_MiB, the peak up to then); BM_TarsinMillionOutlinesToFirstPage
// and BM_TarsinTenMillionTextLinesToFirstPage do the same with an OPML file
// of a million outlines and a plain text of ten million lines, written by
// the benchmark. The same run's rows of the book stand beside them; the
// office suite's window is measured on the book only.
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// pandoc, Xvfb, Python with Pillow and NumPy, and an office suite that can
// show windows (libreoffice-writer with its X11 or GTK plug-in, not the
// -nogui build the conversion tests use; the two cannot be installed
// together, so the peer's row says when it cannot run).

#include "bench/DocxInput.h"
#include "bench/GeneratedInputs.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#ifndef TARSIN_BENCH_SOURCE_DIR
#define TARSIN_BENCH_SOURCE_DIR "."
#endif

namespace {

// TARSIN_BENCH_BOOK_PAGES measures another length of the book (16000 for
// the longest the issue names).
const int kBookPages = qEnvironmentVariableIsSet("TARSIN_BENCH_BOOK_PAGES")
                           ? qEnvironmentVariableIntValue("TARSIN_BENCH_BOOK_PAGES")
                           : 1000;

struct WindowBook {
    std::unique_ptr<QTemporaryDir> folder;
    QString package;
    QString packageWithState;   // the same with a window state stored
    QString docx;
    std::string error;
};

QString programFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

bool run(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

const WindowBook& windowBook()
{
    static const WindowBook made = [] {
        WindowBook book;
        book.folder = std::make_unique<QTemporaryDir>();
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const QString json = book.folder->filePath(QStringLiteral("book.json"));
        const QString markdown = book.folder->filePath(QStringLiteral("book.md"));
        book.package = book.folder->filePath(QStringLiteral("Book.tarsin"));
        book.packageWithState = book.folder->filePath(QStringLiteral("Book with state.tarsin"));
        book.docx = book.folder->filePath(QStringLiteral("Book.docx"));
        if (!run(QStringLiteral("python3"), {tool, QString::number(kBookPages), QStringLiteral("--json")}, json)
            || !run(QStringLiteral("python3"), {tool, QString::number(kBookPages)}, markdown))
            book.error = "make_book.py did not run";
        else if (!run(programFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, book.package}))
            book.error = "tarsin-make-book did not make the package";
        else if (!run(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/window_state_book.py"),
                                                            book.package, book.packageWithState}))
            book.error = "window_state_book.py did not store a window state";
        else if (!run(QStringLiteral("pandoc"), {markdown, QStringLiteral("-o"), book.docx}))
            book.error = "pandoc did not make the DOCX";
        return book;
    }();
    return made;
}

struct OpenedWindow {
    double seconds = 0;
    double settledSeconds = 0;
    double settledPeakMiB = 0;
};

// One whole process to its first page on the screen (and, when asked, on
// until it has settled).
bool openToFirstPage(const QStringList& command, OpenedWindow* opened, double* peakMiB, std::string* error,
                     bool untilSettled = false)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("/usr/bin/python3"),
                             QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/window_open_screen.py")};
    arguments += command;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARSIN_XVFB_SCREEN"), QStringLiteral("1280x1024x24"));
    if (untilSettled)
        environment.insert(QStringLiteral("TARSIN_WATCH_SETTLED"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/../scripts/run-under-xvfb.sh"), arguments);
    process.waitForFinished(1200000);
    const QString out = QString::fromUtf8(process.readAll());
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("seconds=")))
            continue;
        for (const QString& pair : line.split(QLatin1Char(' '))) {
            const QString value = pair.section(QLatin1Char('='), 1);
            if (pair.startsWith(QLatin1String("seconds=")))
                opened->seconds = value.toDouble();
            else if (pair.startsWith(QLatin1String("peak_mib=")))
                *peakMiB = std::max(*peakMiB, value.toDouble());
            else if (pair.startsWith(QLatin1String("settled_seconds=")))
                opened->settledSeconds = value.toDouble();
            else if (pair.startsWith(QLatin1String("settled_peak_mib=")))
                opened->settledPeakMiB = std::max(opened->settledPeakMiB, value.toDouble());
        }
        return true;
    }
    *error = out.trimmed().toStdString();
    return false;
}

void measure(benchmark::State& state, const QStringList& command)
{
    if (!windowBook().error.empty()) {
        state.SkipWithError(windowBook().error.c_str());
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        OpenedWindow opened;
        std::string error;
        if (!openToFirstPage(command, &opened, &peak, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(opened.seconds);
    }
    state.counters["peak_MiB"] = peak;
}

// A generated input opened to its first page and on until the window's flow
// of the whole document is done, as the million-line DOCX is.
void measureUntilSettled(benchmark::State& state, const QString& path, bool written)
{
    if (!written)
        return state.SkipWithError("the input was not written");
    double peak = 0;
    OpenedWindow opened;
    for (auto _ : state) {
        std::string error;
        if (!openToFirstPage({programFolder() + QStringLiteral("/app/tarsin"), path}, &opened, &peak, &error, true)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(opened.seconds);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["settled_s"] = opened.settledSeconds;
    state.counters["settled_peak_MiB"] = opened.settledPeakMiB;
}

// A DOCX of a million one-word paragraphs.
void BM_TarsinMillionLinesToFirstPage(benchmark::State& state)
{
    static const std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    static const QString docx = folder->filePath(QStringLiteral("lines.docx"));
    static const bool written = benchdocx::writeMillionLinesDocx(docx);
    measureUntilSettled(state, docx, written);
}

// An OPML file of a million outlines, one short title each (about 40 MB).
void BM_TarsinMillionOutlinesToFirstPage(benchmark::State& state)
{
    static const std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    static const QString path = folder->filePath(QStringLiteral("outlines.opml"));
    static const bool written = benchinputs::writeOutlines(path, 1000000);
    measureUntilSettled(state, path, written);
}

// A plain text of ten million one-letter lines (20 MB).
void BM_TarsinTenMillionTextLinesToFirstPage(benchmark::State& state)
{
    static const std::unique_ptr<QTemporaryDir> folder = std::make_unique<QTemporaryDir>();
    static const QString path = folder->filePath(QStringLiteral("lines.txt"));
    static const bool written = benchinputs::writeTextLines(path, 10000000);
    measureUntilSettled(state, path, written);
}

void BM_TarsinPackageToFirstPage(benchmark::State& state)
{
    measure(state, {programFolder() + QStringLiteral("/app/tarsin"), windowBook().package});
}

// The same package saved after a session: the side pane open on the index,
// the window split with a pane at 150 %, the caret on the middle page.
void BM_TarsinPackageWithStoredStateToFirstPage(benchmark::State& state)
{
    measure(state, {programFolder() + QStringLiteral("/app/tarsin"), windowBook().packageWithState});
}

void BM_TarsinDocxToFirstPage(benchmark::State& state)
{
    measure(state, {programFolder() + QStringLiteral("/app/tarsin"), windowBook().docx});
}

// The office suite with a profile of its own, made once before the run so
// that its first start's set-up is not counted.
void BM_OfficeDocxToFirstPage(benchmark::State& state)
{
    // The suite's builds without a display (Debian's "-nogui" ones) bring no
    // window system plug-in: they never show a page.
    const QStringList plugins = QDir(QStringLiteral("/usr/lib/libreoffice/program"))
                                    .entryList({QStringLiteral("libvclplug_*")}, QDir::Files);
    if (plugins.isEmpty()) {
        state.SkipWithError("the office suite installed has no window system plug-in (a -nogui build), so it shows no page");
        return;
    }
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + windowBook().folder->filePath(QStringLiteral("office"));
    static const bool prepared = run(QStringLiteral("soffice"), {profile, QStringLiteral("--headless"),
                                                                  QStringLiteral("--terminate_after_init")});
    (void)prepared;
    measure(state, {QStringLiteral("soffice"), profile, QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                    windowBook().docx});
}

BENCHMARK(BM_TarsinPackageToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TarsinPackageWithStoredStateToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TarsinDocxToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OfficeDocxToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TarsinMillionLinesToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinMillionOutlinesToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinTenMillionTextLinesToFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
