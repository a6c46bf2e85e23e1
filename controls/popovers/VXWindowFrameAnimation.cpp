/*
 * Drives window animations with a repeating timer that turns elapsed time into a progress from 0
 * to 1. animateFrame and fadeOut supply what a step does, and run supplies the timing and the end.
 * The window is captured by reference and must outlive the animation.
 */
#include "controls/popovers/VXWindowFrameAnimation.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

constexpr double StepInterval = 1.0 / 60;

pf::Rect between(const pf::Rect& a, const pf::Rect& b, double t)
{
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return pf::makeRect(mix(a.origin.x, b.origin.x), mix(a.origin.y, b.origin.y), mix(a.size.width, b.size.width),
                        mix(a.size.height, b.size.height));
}

} // namespace

void VXWindowFrameAnimation::run(double duration, std::function<void(double)> step, std::function<void()> completion)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer_ = pf::ui::Timer::scheduled(StepInterval, true, [this, clock, duration, step, completion] {
        // Progress follows the clock, not the number of ticks, so late ticks do not lengthen the
        // animation: 50 ms into 0.1 s gives 0.5. A duration of 0 finishes on the first tick.
        const double t = duration > 0 ? std::min(1.0, clock->elapsed() / 1000.0 / duration) : 1.0;
        step(t);
        if (t < 1)
            return;
        // The timer goes first: the completion may start another animation.
        auto done = std::move(timer_);
        // The move has emptied timer_, so isRunning is already false in the completion, while the
        // local keeps the timer until the completion returns.
        done->invalidate();
        if (completion)
            completion();
    });
}

void VXWindowFrameAnimation::animateFrame(pf::ui::Window& window, const pf::Rect& target, double duration,
                                          std::function<void()> completion)
{
    const pf::Rect start = window.contentRect();
    run(duration, [&window, start, target](double t) { window.setContentRect(between(start, target, t)); },
        std::move(completion));
}

void VXWindowFrameAnimation::fadeOut(pf::ui::Window& window, double duration, std::function<void()> completion)
{
    run(duration, [&window](double t) { window.setAlphaValue(1 - t); }, std::move(completion));
}
