#pragma once
// The caret's blinking timers on the main loop of the window system.

#include "editing/text/selection/VXCaretClock.h"

#include "pf/ui/Timer.h"

#include <map>
#include <memory>

class VXTimerCaretClock : public VXCaretClock {
public:
    uint64_t startRepeatingTimer(double interval, std::function<void()> action) override;
    void stopTimer(uint64_t timer) override;
    // Makes the selections of this process blink by the main loop's timers.
    static void installShared();

private:
    uint64_t nextTimer_ = 1;
    std::map<uint64_t, std::unique_ptr<pf::ui::Timer>> timers_;
};
