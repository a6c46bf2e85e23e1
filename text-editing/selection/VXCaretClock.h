#pragma once
// The repeating timers the caret blinks by. The interface layer installs
// one over the main run loop's timers (firing in every mode, modal panels
// and mouse tracking included); until then, and in tests, a clock is given
// to the selection directly. Without a clock the caret does not blink and
// is always shown.

#include <cstdint>
#include <functional>

class VXCaretClock {
public:
    virtual ~VXCaretClock() = default;
    // Fires every interval seconds until stopped; the answer names it.
    virtual uint64_t startRepeatingTimer(double interval, std::function<void()> action) = 0;
    virtual void stopTimer(uint64_t timer) = 0;

    // The clock the selections of this process use; none until installed.
    static VXCaretClock* shared();
    static void setShared(VXCaretClock* clock);
};
