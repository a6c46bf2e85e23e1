/*
 * Moves a batch of views to new frames together. addFrame() records each view's current frame as
 * its start, start() sets the clock and a repeating timer, and step() places the views by elapsed
 * time until finish() sets the exact targets. The views are held as plain pointers and must
 * outlive the run.
 */
#include "controls/tables/VXViewFrameAnimation.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr double FrameAnimationStep = 1.0 / 60;

pf::Rect interpolatedRect(const pf::Rect& a, const pf::Rect& b, double t)
{
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return pf::makeRect(mix(a.origin.x, b.origin.x), mix(a.origin.y, b.origin.y), mix(a.size.width, b.size.width),
                        mix(a.size.height, b.size.height));
}

} // namespace

void VXViewFrameAnimation::addFrame(pf::ui::View* view, const pf::Rect& target)
{
    moves_.push_back({view, view->frame(), target});
}

void VXViewFrameAnimation::start(double duration, std::function<void()> completion)
{
    completion_ = std::move(completion);
    duration_ = duration;
    started_ = std::chrono::steady_clock::now();
    timer_ = pf::ui::Timer::scheduled(FrameAnimationStep, true, [this] { step(); });
}

void VXViewFrameAnimation::step()
{
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    // Tested before the division below, so a duration of 0 ends at the first tick.
    if (elapsed >= duration_) {
        finish();
        return;
    }
    // Ease in and out, as the desktop's own animations move.
    const double x = elapsed / duration_;
    // At a quarter of the time t is about 0.16, at half time 0.5.
    const double t = x * x * (3 - 2 * x);
    for (const Move& move : moves_)
        move.view->setFrame(interpolatedRect(move.from, move.to, t));
}

void VXViewFrameAnimation::finish()
{
    auto done = std::move(timer_);
    // Moves and completion are taken out of the object before the callback runs, so it can queue
    // and start another animation here.
    std::vector<Move> moves = std::move(moves_);
    moves_.clear();
    for (const Move& move : moves)
        move.view->setFrame(move.to);
    if (auto completion = std::move(completion_)) {
        completion_ = nullptr;
        completion();
    }
}
