#pragma once
// Runs the passes of the process's main run loop from the window loop, so
// that what the document and editing code leave for "the next pass" (the
// idle beat that closes undo groups after each event, blocks other threads
// queue for the main thread, run-loop timers) happens in the window program
// as it does in command-line programs.
//
// A pass runs each time the window loop is about to sleep, that is after the
// events that woke it; work added outside a pass wakes the window loop for
// one. An entry that re-schedules itself from its own pass waits for the
// next event, so an idle window stays asleep.

#include <QObject>

class QTimer;

namespace pf::ui {

class RunLoopDriver : public QObject {
public:
    RunLoopDriver();
    ~RunLoopDriver() override;

    // Runs one pass now unless one of ours is running (a nested event loop
    // inside a pass waits for the outer one).
    void runPass();

private:
    void armTimer();

    QTimer* timer_;
    bool running_ = false;
};

} // namespace pf::ui
