// A keystroke through the text editor in the 1,000-page book of
// make_book.py made into a document by tarsin-make-book: the character typed
// at a caret on page 500 goes through the edit frame and the triggers, the
// document flows again from the damage, and the caret's page is made into
// its rendered page and drawn into an image, as a view would show it.
// Measured: one keystroke end to end, and without the drawing; 1,000 keystrokes in a row (each its
// own event, so they make one undo step); and the rise of the peak memory
// over those 1,000, which holds the undo stack they leave.
//
// The office suite's typing latency would be the peer; it has no way to
// type into a document without a window, so its row reports that it could
// not be measured (users report 274–702 ms a keystroke on 300-page
// documents, for scale).
//
// Needs /work/shared/tools/make_book.py (TARSIN_MAKE_BOOK names another).

#include "bench/BookKeystroke.h"
#include "bench/PeakMemory.h"

#include <benchmark/benchmark.h>

namespace {

using benchkeystroke::EditedBook;
using benchkeystroke::editedBook;
using benchkeystroke::keystroke;

void BM_KeystrokeOnPage500(benchmark::State& state)
{
    EditedBook& book = editedBook();
    if (!book.error.empty()) {
        state.SkipWithError(book.error.c_str());
        return;
    }
    for (auto _ : state)
        keystroke(book);
    state.counters["pages"] = double(book.model->plannedPages()->count());
}
BENCHMARK(BM_KeystrokeOnPage500)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_KeystrokeOnPage500WithoutDrawing(benchmark::State& state)
{
    EditedBook& book = editedBook();
    if (!book.error.empty()) {
        state.SkipWithError(book.error.c_str());
        return;
    }
    for (auto _ : state)
        keystroke(book, false);
}
BENCHMARK(BM_KeystrokeOnPage500WithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_ThousandKeystrokesInARow(benchmark::State& state)
{
    EditedBook& book = editedBook();
    if (!book.error.empty()) {
        state.SkipWithError(book.error.c_str());
        return;
    }
    long peakKB = 0;
    for (auto _ : state) {
        const long start = benchStartPeakMeasurement();
        for (int i = 0; i < 1000; ++i)
            keystroke(book);
        peakKB = benchPeakAboveKB(start);
    }
    state.counters["peak_MiB"] = double(peakKB) / 1024.0;
    state.counters["keystrokes_per_s"] = benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandKeystrokesInARow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OfficeSuiteTypingPeer(benchmark::State& state)
{
    state.SkipWithError("the office suite types only into a window: its latency cannot be measured here");
    for (auto _ : state) {
    }
}
BENCHMARK(BM_OfficeSuiteTypingPeer);

} // namespace
