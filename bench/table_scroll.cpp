// Scrolling a list of 100,000 rows, frame by frame: our new table view in a
// scroll view beside a QListView of the same rows, both driven through the
// same scripted scroll (wheel steps, pages, leaps across the list) in one
// process under one X server of its own (scripts/run-under-xvfb.sh). Every
// frame sets the scroll position and paints the window at once; counters
// are the median and the 99th percentile of the frame times in
// milliseconds (goal: p99 under 16 ms and within 1.5 times the peer's).

#include <QProcess>
#include <QString>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

#ifndef TARSIN_BENCH_SOURCE_DIR
#define TARSIN_BENCH_SOURCE_DIR "."
#endif

namespace {

struct Side {
    double median = 0;
    double p99 = 0;
    double frames = 0;
};

struct Run {
    std::map<std::string, Side> sides;
    std::string error;
};

// One run of the driver measures both sides.
Run runDriver()
{
    Run run;
    const QString driver = QString::fromStdString(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench-table-scroll-driver").string());
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(TARSIN_BENCH_SOURCE_DIR "/../scripts/run-under-xvfb.sh"), {driver});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        run.error = "the scroll driver did not finish: " + QString::fromUtf8(process.readAllStandardError()).toStdString();
        return run;
    }
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (!line.startsWith("side="))
            continue;
        Side side;
        std::string name;
        for (const QString& pair : line.split(' ')) {
            const QString key = pair.section('=', 0, 0), value = pair.section('=', 1);
            if (key == "side")
                name = value.toStdString();
            else if (key == "median_ms")
                side.median = value.toDouble();
            else if (key == "p99_ms")
                side.p99 = value.toDouble();
            else if (key == "frames")
                side.frames = value.toDouble();
        }
        run.sides[name] = side;
    }
    if (run.sides.size() != 2)
        run.error = "the scroll driver did not report both sides";
    return run;
}

const Run& sharedRun()
{
    static const Run run = runDriver();
    return run;
}

void report(benchmark::State& state, const char* side)
{
    for (auto _ : state) {
        const Run& run = sharedRun();
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        const Side& s = run.sides.at(side);
        state.SetIterationTime(s.median / 1000);
        state.counters["median_ms"] = s.median;
        state.counters["p99_ms"] = s.p99;
        state.counters["frames"] = s.frames;
    }
}

void BM_NewTableViewScroll100000Rows(benchmark::State& state) { report(state, "ours"); }
void BM_QListViewScroll100000Rows(benchmark::State& state) { report(state, "peer"); }

BENCHMARK(BM_NewTableViewScroll100000Rows)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListViewScroll100000Rows)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
