#pragma once
// Moves views from their frames to new ones over a time, in steps of the
// main loop, together with the size of one view that holds them; then runs
// the completion.

#include "pf/ui/Timer.h"
#include "pf/ui/View.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class VXViewFrameAnimation {
public:
    // The views must live until the animation ends or is stopped.
    void addFrame(pf::ui::View* view, const pf::Rect& target);
    void start(double duration, std::function<void()> completion);
    bool isRunning() const { return timer_ != nullptr; }
    // Puts every view at its target at once and runs the completion.
    void finish();

private:
    struct Move {
        pf::ui::View* view;
        pf::Rect from;
        pf::Rect to;
    };
    void step();

    std::vector<Move> moves_;
    std::unique_ptr<pf::ui::Timer> timer_;
    std::function<void()> completion_;
    double duration_ = 0;
    std::chrono::steady_clock::time_point started_;
};
