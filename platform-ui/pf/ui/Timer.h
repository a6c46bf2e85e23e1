#pragma once
// A timer on the main loop: the work runs after the interval, once or again
// and again, until the timer is invalidated or destroyed.

#include <functional>
#include <memory>

class QTimer;

namespace pf::ui {

class Timer {
public:
    static std::unique_ptr<Timer> scheduled(double seconds, bool repeats, std::function<void()> work);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void invalidate();
    bool isValid() const;

private:
    Timer();
    std::unique_ptr<QTimer> timer_;
};

} // namespace pf::ui
