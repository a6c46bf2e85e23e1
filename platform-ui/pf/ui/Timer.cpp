/*
 * Wraps a QTimer that starts as soon as it is scheduled and lives as long as the Timer its caller
 * owns.
 */
#include "pf/ui/Timer.h"

#include <QTimer>

#include <cmath>

namespace pf::ui {

Timer::Timer() : timer_(std::make_unique<QTimer>()) {}

Timer::~Timer() = default;

std::unique_ptr<Timer> Timer::scheduled(double seconds, bool repeats, std::function<void()> work)
{
    std::unique_ptr<Timer> timer(new Timer);
    timer->timer_->setSingleShot(!repeats);
    timer->timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer->timer_.get(), &QTimer::timeout, std::move(work));
    // Negative seconds count as zero, and the rest is rounded to whole milliseconds: 0.0126 gives
    // 13.
    timer->timer_->start(static_cast<int>(std::lround(std::max(0.0, seconds) * 1000)));
    return timer;
}

void Timer::invalidate() { timer_->stop(); }

bool Timer::isValid() const { return timer_->isActive(); }

} // namespace pf::ui
