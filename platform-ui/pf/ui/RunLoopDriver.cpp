#include "pf/ui/RunLoopDriver.h"

#include "pf/RunLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <exception>

namespace pf::ui {

RunLoopDriver::RunLoopDriver() : timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] { runPass(); });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { runPass(); });
    QPointer<RunLoopDriver> self(this);
    RunLoop::main().setWakeHandler([self] {
        // From any thread: a queued call reaches the window loop's thread
        // and wakes it; the pass runs there.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [self] {
                if (self)
                    self->runPass();
            }, Qt::QueuedConnection);
    });
}

RunLoopDriver::~RunLoopDriver() { RunLoop::main().setWakeHandler(nullptr); }

void RunLoopDriver::runPass()
{
    if (running_)
        return;
    running_ = true;
    try {
        RunLoop::main().runOnePass(0);
    } catch (const std::exception& failure) {
        // What the pass had not reached stays queued for the next one.
        std::fprintf(stderr, "tarsin: a queued task failed: %s\n", failure.what());
    }
    running_ = false;
    armTimer();
}

void RunLoopDriver::armTimer()
{
    const double seconds = RunLoop::main().secondsUntilNextTimer();
    if (seconds < 0) {
        timer_->stop();
        return;
    }
    timer_->start(int(std::ceil(seconds * 1000)));
}

} // namespace pf::ui
