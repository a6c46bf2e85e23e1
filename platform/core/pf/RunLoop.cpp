#include "pf/RunLoop.h"

#include <algorithm>

namespace pf {

namespace {

// A wait or interval longer than this (about 31 years) is as good as
// forever; clamping keeps `now + duration` inside the clock's range, which an
// infinite or huge timeout would overflow.
constexpr double LongestDurationSeconds = 1e9;

template <class Duration> Duration durationOfSeconds(double seconds)
{
    if (!(seconds > 0))   // negative, zero or NaN
        return Duration::zero();
    return std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(std::min(seconds, LongestDurationSeconds)));
}

} // namespace

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::wakeLocked(std::unique_lock<std::mutex>& lock)
{
    wake_.notify_all();
    // The handler may take the lock again (to run a pass at once).
    std::function<void()> handler = wakeHandler_;
    lock.unlock();
    if (handler)
        handler();
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> guard(lock_);
    wakeHandler_ = std::move(handler);
}

double RunLoop::secondsUntilNextTimer() const
{
    std::lock_guard<std::mutex> guard(lock_);
    if (timers_.empty())
        return -1;
    Clock::time_point earliest = Clock::time_point::max();
    for (const auto& [id, timer] : timers_)
        earliest = std::min(earliest, timer.fireTime);
    return std::max(0.0, std::chrono::duration<double>(earliest - Clock::now()).count());
}

void RunLoop::performOnNextPass(int64_t order, std::function<void()> fn)
{
    std::unique_lock<std::mutex> lock(lock_);
    nextPass_.push_back(Entry{order, std::move(fn)});
    if (!inPass_) {
        nextPassWakes_ = true;
        wakeLocked(lock);
    }
}

RunLoop::TimerId RunLoop::addTimer(double intervalSeconds, bool repeats, std::function<void()> fn)
{
    if (repeats)
        intervalSeconds = std::max(intervalSeconds, 0.0001);
    auto interval = durationOfSeconds<Clock::duration>(intervalSeconds);
    std::unique_lock<std::mutex> lock(lock_);
    TimerId id = nextTimerId_++;
    timers_[id] = Timer{Clock::now() + interval, interval, repeats, std::make_shared<std::function<void()>>(std::move(fn))};
    wakeLocked(lock);
    return id;
}

void RunLoop::invalidateTimer(TimerId id)
{
    std::lock_guard<std::mutex> guard(lock_);
    timers_.erase(id);
}

void RunLoop::enqueueBlock(std::function<void()> fn)
{
    std::unique_lock<std::mutex> lock(lock_);
    blocks_.push_back(std::move(fn));
    wakeLocked(lock);
}

void RunLoop::stop()
{
    std::unique_lock<std::mutex> lock(lock_);
    stopRequested_ = true;
    wakeLocked(lock);
}

bool RunLoop::hasReadyWorkLocked(Clock::time_point now) const
{
    if (!blocks_.empty() || nextPassWakes_ || stopRequested_)
        return true;
    return std::any_of(timers_.begin(), timers_.end(), [now](const auto& t) { return t.second.fireTime <= now; });
}

void RunLoop::waitLocked(std::unique_lock<std::mutex>& lock, double maxWaitSeconds)
{
    auto deadline = Clock::now() + durationOfSeconds<Clock::duration>(maxWaitSeconds);
    while (!hasReadyWorkLocked(Clock::now())) {
        auto until = deadline;
        for (const auto& [id, timer] : timers_)
            until = std::min(until, timer.fireTime);
        if (Clock::now() >= deadline)
            return;
        wake_.wait_until(lock, until);
    }
}

bool RunLoop::runDueTimers()
{
    std::vector<std::pair<Clock::time_point, TimerId>> due;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto now = Clock::now();
        for (const auto& [id, timer] : timers_)
            if (timer.fireTime <= now)
                due.emplace_back(timer.fireTime, id);
    }
    std::sort(due.begin(), due.end());
    bool ran = false;
    for (const auto& [fireTime, id] : due) {
        std::shared_ptr<std::function<void()>> fn;
        {
            std::lock_guard<std::mutex> guard(lock_);
            auto it = timers_.find(id);
            if (it == timers_.end())
                continue;   // invalidated by an earlier callback of this pass
            fn = it->second.fn;
            if (!it->second.repeats) {
                timers_.erase(it);
            } else {
                Timer& t = it->second;
                t.fireTime += t.interval;
                auto now = Clock::now();
                if (t.fireTime <= now)
                    t.fireTime = now + t.interval;   // missed fires are skipped, not caught up
            }
        }
        (*fn)();
        ran = true;
    }
    return ran;
}

bool RunLoop::runOnePass(double maxWaitSeconds)
{
    // Everything this pass will run is taken now; whatever its callbacks add
    // belongs to the next pass.
    std::deque<std::function<void()>> blocks;
    std::vector<Entry> entries;
    {
        std::unique_lock<std::mutex> lock(lock_);
        if (maxWaitSeconds > 0)
            waitLocked(lock, maxWaitSeconds);
        inPass_ = true;
        nextPassWakes_ = false;
        blocks.swap(blocks_);
        entries.swap(nextPass_);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    size_t blocksRun = 0;
    size_t entriesRun = 0;
    bool ran = false;
    try {
        ran = runDueTimers();
        while (blocksRun < blocks.size()) {
            ran = true;
            blocks[blocksRun++]();
        }
        while (entriesRun < entries.size()) {
            ran = true;
            entries[entriesRun++].fn();
        }
    } catch (...) {
        // The callback that threw has had its turn; what the pass had not
        // reached yet goes first in the next one. Due timers that did not
        // fire are still due.
        endPass(blocks, blocksRun, entries, entriesRun);
        throw;
    }
    endPass(blocks, blocksRun, entries, entriesRun);
    return ran;
}

void RunLoop::endPass(std::deque<std::function<void()>>& blocks, size_t blocksRun, std::vector<Entry>& entries,
                      size_t entriesRun)
{
    std::lock_guard<std::mutex> guard(lock_);
    inPass_ = false;
    blocks_.insert(blocks_.begin(), std::make_move_iterator(blocks.begin() + std::ptrdiff_t(blocksRun)),
                   std::make_move_iterator(blocks.end()));
    if (entriesRun < entries.size()) {
        nextPass_.insert(nextPass_.begin(), std::make_move_iterator(entries.begin() + std::ptrdiff_t(entriesRun)),
                         std::make_move_iterator(entries.end()));
        nextPassWakes_ = true;
    }
}

void RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    auto deadline = Clock::now() + durationOfSeconds<Clock::duration>(timeoutSeconds);
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (stopRequested_) {
                stopRequested_ = false;
                return;
            }
        }
        if (done && done())
            return;
        double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0)
            return;
        // Short slices, so a condition that another thread changes without
        // queuing anything is still seen promptly.
        runOnePass(std::min(left, 0.01));
    }
}

} // namespace pf
