// From starting tarsin to what a person waits for: the welcome window drawn
// (no document given) and the sample document's first page on the screen.
// Cold: the first start of a new user, with empty settings, data and cache
// folders (the libraries' factory items are installed, nothing is cached);
// warm: a later start with the folders an earlier run of the same kind
// left. The floor in the same run is a bare Qt widget window (the keystroke
// benchmark's), started and watched the same way. Each run is a whole
// process under an X server of its own (scripts/run-under-xvfb.sh), watched
// by startup_screen.py. The system's file cache is warm in every row: the
// bench does not empty it, as that would slow every other process.
//
// Needs Xvfb, xdotool, and Python with Pillow and NumPy.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#ifndef TARSIN_BENCH_SOURCE_DIR
#define TARSIN_BENCH_SOURCE_DIR "."
#endif

namespace {

QString programFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

QString tarsin() { return programFolder() + QStringLiteral("/app/tarsin"); }

// The sample, copied once so no run writes into the source tree.
const QString& sampleDocument()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString copy = folder.filePath(QStringLiteral("Sample.tarsin"));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"),
                                                 QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/../extensions/sample/Sample.tarsin"),
                                                 copy});
        return copy;
    }();
    return path;
}

// One whole process to its first window or page; false with the reason.
bool startToScreen(const QString& mode, const QString& home, const QStringList& command, double* seconds,
                   std::string* error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("/usr/bin/python3"), QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/startup_screen.py"),
                             mode, home};
    arguments += command;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TARSIN_XVFB_SCREEN"), QStringLiteral("1280x1024x24"));
    environment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(TARSIN_BENCH_SOURCE_DIR));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/../scripts/run-under-xvfb.sh"), arguments);
    process.waitForFinished(300000);
    const QString out = QString::fromUtf8(process.readAll());
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("seconds="))) {
            *seconds = line.section(QLatin1Char('='), 1).toDouble();
            return true;
        }
    *error = out.trimmed().toStdString();
    return false;
}

// Cold runs each get new folders; warm ones share folders that a first,
// untimed run of the same command made.
void measure(benchmark::State& state, const QString& mode, const QStringList& command, bool warm)
{
    QTemporaryDir shared;
    std::string error;
    double seconds = 0;
    if (warm && !startToScreen(mode, shared.path(), command, &seconds, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        QTemporaryDir fresh;
        if (!startToScreen(mode, warm ? shared.path() : fresh.path(), command, &seconds, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ColdStartToWelcomeWindow(benchmark::State& state) { measure(state, "window", {tarsin()}, false); }
void BM_WarmStartToWelcomeWindow(benchmark::State& state) { measure(state, "window", {tarsin()}, true); }
void BM_ColdStartToSampleFirstPage(benchmark::State& state)
{
    measure(state, "page", {tarsin(), sampleDocument()}, false);
}
void BM_WarmStartToSampleFirstPage(benchmark::State& state)
{
    measure(state, "page", {tarsin(), sampleDocument()}, true);
}
// The floor: a Qt widget window of the document window's usual size.
void BM_QtWidgetFloorToWindow(benchmark::State& state)
{
    measure(state, "window", {programFolder() + QStringLiteral("/bench/bench-keystroke-floor-qt"), QStringLiteral("900x700")},
            true);
}

BENCHMARK(BM_QtWidgetFloorToWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColdStartToWelcomeWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WarmStartToWelcomeWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColdStartToSampleFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WarmStartToSampleFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
