#pragma once
// The mouse loop of self-drawn controls and trackers: called from a view's
// mouseDown, it hands out the drags and the release of that press one at a
// time, with periodic events while the mouse is held still (first after the
// delay, then every period), and keeps the main loop running in between so
// that windows repaint during the drag.
//
//     TrackingLoop loop(*this);
//     for (MouseEvent e = loop.nextEvent(); e.type != EventType::MouseUp; e = loop.nextEvent())
//         ...follow e.location...

#include "pf/ui/Events.h"

#include <deque>
#include <memory>

class QEventLoop;
class QTimer;

namespace pf::ui {

class View;

class TrackingLoop {
public:
    static constexpr double DefaultDelay = 0.1;
    static constexpr double DefaultPeriod = 0.01;

    explicit TrackingLoop(View& view, bool periodic = true, double delay = DefaultDelay,
                          double period = DefaultPeriod);
    ~TrackingLoop();
    TrackingLoop(const TrackingLoop&) = delete;
    TrackingLoop& operator=(const TrackingLoop&) = delete;

    // The next drag, release or periodic event. After the release it keeps
    // answering that release.
    MouseEvent nextEvent();
    bool finished() const { return finished_; }

    // From the view's widget: an event of the press being tracked.
    void deliver(const MouseEvent& event);

private:
    void tick();

    View& view_;
    bool periodic_;
    double period_;
    std::deque<MouseEvent> queue_;
    MouseEvent last_;
    bool finished_ = false;
    std::unique_ptr<QTimer> timer_;
    QEventLoop* waiting_ = nullptr;
};

} // namespace pf::ui
