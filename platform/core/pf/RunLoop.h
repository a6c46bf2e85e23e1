#pragma once
// The run loop of command-line programs and tests (the application's window
// loop drives the same passes from its own event loop).
//
// One pass runs, in this order: the timers that are due (earliest first), the
// blocks queued on the loop (in the order they were queued, from any thread),
// then the next-pass entries (lower order first, equal orders in the order
// they were added). Work added while a pass runs waits for the next pass, so
// an entry that re-schedules itself runs once per pass and never starves the
// loop.
//
// A pass that is allowed to wait sleeps until a timer is due, a block is
// queued, stop() is called or the wait ends. Next-pass entries added outside a
// pass wake it; entries that re-schedule themselves during a pass do not, so a
// loop with a self-renewing entry still sleeps while nothing happens.

#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace pf {

class RunLoop {
public:
    RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The loop of the process's main thread, behind the main queue.
    static RunLoop& main();

    void performOnNextPass(int64_t order, std::function<void()> fn);

    using TimerId = uint64_t;
    // A repeating timer fires every interval (at least 0.1 ms) and skips the
    // fires it missed; a one-shot timer fires once and is gone.
    TimerId addTimer(double intervalSeconds, bool repeats, std::function<void()> fn);
    // Also safe from a timer's own callback; unknown ids are ignored.
    void invalidateTimer(TimerId id);

    // Queues a block for the next pass; safe from any thread.
    void enqueueBlock(std::function<void()> fn);

    // Runs one pass, first waiting up to maxWaitSeconds when nothing is ready.
    // Answers whether anything ran. An exception from a callback ends the
    // pass and reaches the caller; the blocks and entries the pass had not
    // run yet stay queued, first in line for the next pass.
    bool runOnePass(double maxWaitSeconds = 0);
    // Runs passes until done() answers true, stop() is called, or the time is
    // up. Waits and timeouts longer than about 31 years (infinity included)
    // are cut to that.
    void runUntil(const std::function<bool()>& done, double timeoutSeconds);
    // Ends the current (or next) runUntil; safe from any thread.
    void stop();

    // For an event loop of another kind that runs the passes (the window
    // loop): told, on the thread that added the work, whenever a sleeping
    // pass would have been woken. Set once, before other threads use the loop.
    void setWakeHandler(std::function<void()> handler);
    // Seconds until the earliest timer is due (0 when one is due now);
    // negative without timers.
    double secondsUntilNextTimer() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Timer {
        Clock::time_point fireTime;
        Clock::duration interval;
        bool repeats;
        std::shared_ptr<std::function<void()>> fn;
    };
    struct Entry {
        int64_t order;
        std::function<void()> fn;
    };

    bool hasReadyWorkLocked(Clock::time_point now) const;
    void waitLocked(std::unique_lock<std::mutex>& lock, double maxWaitSeconds);
    bool runDueTimers();
    void endPass(std::deque<std::function<void()>>& blocks, size_t blocksRun, std::vector<Entry>& entries,
                 size_t entriesRun);
    void wakeLocked(std::unique_lock<std::mutex>& lock);

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::map<TimerId, Timer> timers_;
    TimerId nextTimerId_ = 1;
    std::deque<std::function<void()>> blocks_;
    std::vector<Entry> nextPass_;
    bool nextPassWakes_ = false;
    bool inPass_ = false;
    bool stopRequested_ = false;
    std::function<void()> wakeHandler_;
};

} // namespace pf
