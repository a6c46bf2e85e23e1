/*
 * Turns mouse handling into a blocking call: nextEvent sits in a nested QEventLoop while deliver
 * and tick fill queue_, and both quit that loop to wake it. Pointing view_.tracking_ at this
 * object is what makes ViewWidget send moves and releases here rather than to the view's handlers.
 */
#include "pf/ui/TrackingLoop.h"

#include "pf/ui/View.h"
#include "pf/ui/ViewWidget.h"

#include <QCursor>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace pf::ui {

TrackingLoop::TrackingLoop(View& view, bool periodic, double delay, double period)
    : view_(view), periodic_(periodic), period_(period), timer_(std::make_unique<QTimer>())
{
    view_.tracking_ = this;
    last_.type = EventType::MouseDragged;
    // Until the first drag the mouse is where the press was made; the
    // pointer may already stand elsewhere (or belong to another device).
    const QPoint start = ViewWidget::pressBeingHandled().value_or(QCursor::pos());
    QPoint here = view_.nativeWidget()->mapFromGlobal(start);
    last_.location = view_.viewPointFromWidget(here.x(), here.y());
    if (periodic_) {
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
        timer_->start(static_cast<int>(std::lround(delay * 1000)));
    }
}

TrackingLoop::~TrackingLoop()
{
    if (view_.tracking_ == this)
        view_.tracking_ = nullptr;
}

void TrackingLoop::deliver(const MouseEvent& event)
{
    if (finished_)
        return;
    queue_.push_back(event);
    last_ = event;
    if (event.type == EventType::MouseUp) {
        finished_ = true;
        timer_->stop();
        view_.tracking_ = nullptr;
    }
    if (waiting_)
        waiting_->quit();
}

void TrackingLoop::tick()
{
    if (finished_)
        return;
    // After the first delay the ticks come every period.
    timer_->setInterval(static_cast<int>(std::lround(period_ * 1000)));
    // Built from the last real event, so a still mouse repeats its latest location; last_ itself
    // is left alone.
    MouseEvent periodic = last_;
    periodic.type = EventType::Periodic;
    periodic.timestamp = ViewWidget::timestampNow();
    queue_.push_back(periodic);
    if (waiting_)
        waiting_->quit();
}

MouseEvent TrackingLoop::nextEvent()
{
    // The queued release is handed out first. Later calls answer from last_ instead of waiting for
    // an event that will not come.
    if (queue_.empty() && finished_) {
        MouseEvent release = last_;
        release.type = EventType::MouseUp;
        return release;
    }
    // The queue is checked again after each wake, as the nested loop may also end without an
    // event.
    while (queue_.empty()) {
        QEventLoop loop;
        waiting_ = &loop;
        loop.exec();
        waiting_ = nullptr;
    }
    MouseEvent next = queue_.front();
    queue_.pop_front();
    return next;
}

} // namespace pf::ui
