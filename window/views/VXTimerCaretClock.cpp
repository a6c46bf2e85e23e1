#include "window/views/VXTimerCaretClock.h"

uint64_t VXTimerCaretClock::startRepeatingTimer(double interval, std::function<void()> action)
{
    const uint64_t timer = nextTimer_++;
    timers_[timer] = pf::ui::Timer::scheduled(interval, true, std::move(action));
    return timer;
}

void VXTimerCaretClock::stopTimer(uint64_t timer) { timers_.erase(timer); }

void VXTimerCaretClock::installShared()
{
    // Lives as long as the process: selections stop their timers through it
    // until the very end.
    static VXTimerCaretClock* clock = new VXTimerCaretClock;
    VXCaretClock::setShared(clock);
}
