// Keystroke latency in the window, as a person feels it: from the X key
// event to the changed page on the screen, with the caret in the middle of
// the 1,000-page book of make_book.py (about page 500), as a package made by
// tarsin-make-book. window_keystroke_screen.py, under an X server of its
// own (scripts/run-under-xvfb.sh), sends each key through XTEST and waits
// for the window's first change (a DAMAGE notice): 500 letters in the middle
// of a paragraph, 500 at a paragraph's end and 500 Returns, each kind one
// benchmark row with its median as the time and the 99th percentile and
// the slowest as counters (milliseconds).
//
// The peer is the office suite typing into pandoc's DOCX of the same book
// under the same X server; it needs its windowed build (libreoffice-writer
// with an X11 or GTK plug-in), which cannot be installed beside the -nogui
// build the conversion tests use, so its row says when it cannot run.
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another),
// Xvfb, xdotool and Python with python-xlib and Pillow.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#ifndef TARSIN_BENCH_SOURCE_DIR
#define TARSIN_BENCH_SOURCE_DIR "."
#endif

namespace {

constexpr int kBookPages = 1000;
constexpr int kKeystrokes = 500;

QString keystrokeProgramFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string());
}

bool keystrokeRun(const QString& tool, const QStringList& arguments, const QString& output = QString())
{
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(tool, arguments);
    return process.waitForFinished(1200000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

struct KeystrokeFigures {
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
    int count = 0;
};

// One session of the program under its own X server, measured once for
// every row: kind → figures, or the reason it did not run.
struct KeystrokeSession {
    std::map<std::string, KeystrokeFigures> kinds;
    int paragraph = 0;
    std::string error;
};

const KeystrokeSession& keystrokeSession()
{
    static const KeystrokeSession session = [] {
        KeystrokeSession s;
        QTemporaryDir folder;
        const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
        const QString json = folder.filePath(QStringLiteral("book.json"));
        const QString package = folder.filePath(QStringLiteral("Book.tarsin"));
        if (!keystrokeRun(QStringLiteral("python3"), {tool, QString::number(kBookPages), QStringLiteral("--json")}, json)) {
            s.error = "make_book.py did not run";
            return s;
        }
        if (!keystrokeRun(keystrokeProgramFolder() + QStringLiteral("/extensions/sample/tarsin-make-book"), {json, package})) {
            s.error = "tarsin-make-book did not make the package";
            return s;
        }
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARSIN_XVFB_SCREEN"), QStringLiteral("1280x1024x24"));
        // A home of its own: no stored window state or recent documents.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("home")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/../scripts/run-under-xvfb.sh"),
                      {QStringLiteral("/usr/bin/python3"), QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/window_keystroke_screen.py"),
                       QString::number(kKeystrokes), keystrokeProgramFolder() + QStringLiteral("/app/tarsin"), package});
        process.waitForFinished(3600000);
        const QString out = QString::fromUtf8(process.readAll());
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("paragraph=")))
                s.paragraph = line.section(QLatin1Char('='), 1).toInt();
            if (!line.startsWith(QLatin1String("kind=")) || line.contains(QLatin1String("error=")))
                continue;
            KeystrokeFigures figures;
            std::string kind;
            for (const QString& pair : line.split(QLatin1Char(' '))) {
                const QString key = pair.section(QLatin1Char('='), 0, 0);
                const QString value = pair.section(QLatin1Char('='), 1);
                if (key == QLatin1String("kind"))
                    kind = value.toStdString();
                else if (key == QLatin1String("count"))
                    figures.count = value.toInt();
                else if (key == QLatin1String("median_ms"))
                    figures.medianMs = value.toDouble();
                else if (key == QLatin1String("p99_ms"))
                    figures.p99Ms = value.toDouble();
                else if (key == QLatin1String("max_ms"))
                    figures.maxMs = value.toDouble();
            }
            s.kinds[kind] = figures;
        }
        if (s.kinds.empty())
            s.error = out.trimmed().right(400).toStdString();
        return s;
    }();
    return session;
}

void reportKeystrokes(benchmark::State& state, const char* kind)
{
    const KeystrokeSession& session = keystrokeSession();
    const auto found = session.kinds.find(kind);
    if (found == session.kinds.end()) {
        state.SkipWithError(session.error.empty() ? "no figures for this kind" : session.error.c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(found->second.medianMs / 1000);
    state.counters["median_ms"] = found->second.medianMs;
    state.counters["p99_ms"] = found->second.p99Ms;
    state.counters["max_ms"] = found->second.maxMs;
    state.counters["keystrokes"] = found->second.count;
    state.counters["paragraph"] = session.paragraph;
}

void BM_TarsinKeystrokeMiddleOfParagraph(benchmark::State& state) { reportKeystrokes(state, "paragraph-middle"); }
void BM_TarsinKeystrokeParagraphEnd(benchmark::State& state) { reportKeystrokes(state, "paragraph-end"); }
void BM_TarsinKeystrokeReturn(benchmark::State& state) { reportKeystrokes(state, "return"); }

void BM_OfficeKeystroke(benchmark::State& state)
{
    const QStringList plugins = QDir(QStringLiteral("/usr/lib/libreoffice/program"))
                                    .entryList({QStringLiteral("libvclplug_*")}, QDir::Files);
    if (plugins.isEmpty()) {
        state.SkipWithError("the office suite installed has no window system plug-in (a -nogui build), so it shows no "
                            "window to type into");
        return;
    }
    state.SkipWithError("the office suite's typing is not driven here");
}

BENCHMARK(BM_TarsinKeystrokeMiddleOfParagraph)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokeParagraphEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TarsinKeystrokeReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OfficeKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
