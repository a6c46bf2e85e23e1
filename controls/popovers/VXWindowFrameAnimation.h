#pragma once
// Moves and resizes a window from one frame to another over a time, in
// steps of the main loop, or fades it out; then runs the completion.

#include "pf/ui/Timer.h"
#include "pf/ui/Window.h"

#include <functional>
#include <memory>

class VXWindowFrameAnimation {
public:
    // Starts from the window's frame now; a new animation replaces a running one.
    void animateFrame(pf::ui::Window& window, const pf::Rect& target, double duration,
                      std::function<void()> completion = {});
    void fadeOut(pf::ui::Window& window, double duration, std::function<void()> completion = {});
    bool isRunning() const { return timer_ != nullptr; }
    // Stops where it is, without the completion.
    void stop() { timer_.reset(); }

private:
    void run(double duration, std::function<void(double)> step, std::function<void()> completion);

    std::unique_ptr<pf::ui::Timer> timer_;
};
