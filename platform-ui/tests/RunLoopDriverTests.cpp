// The window loop runs the passes of the process's run loop: what is left
// for the next pass runs after the event that left it, blocks from other
// threads reach the main thread, run-loop timers fire, and an entry that
// re-schedules itself does not keep an idle window awake.

#include "pf/RunLoop.h"
#include "pf/ui/Application.h"
#include "platform-ui/testing/UiTestApplication.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The window loop as the program runs it: waiting for events, not polling.
void runWindowLoop(double seconds)
{
    QEventLoop windowLoop;
    QTimer::singleShot(int(seconds * 1000), &windowLoop, &QEventLoop::quit);
    windowLoop.exec();
}

TEST(RunLoopDriver, TheWindowLoopRunsWhatIsLeftForTheNextPass)
{
    uitest::application();
    pf::RunLoop& loop = pf::RunLoop::main();

    // Left by an event of the window loop (a zero timer stands for a key).
    bool ranAfterEvent = false;
    QTimer::singleShot(0, [&] { loop.performOnNextPass(0, [&] { ranAfterEvent = true; }); });
    runWindowLoop(0.05);
    EXPECT_TRUE(ranAfterEvent);

    // From another thread: runs on the main thread.
    std::atomic<bool> onMainThread{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread worker([&] { loop.enqueueBlock([&] { onMainThread = std::this_thread::get_id() == mainThread; }); });
    worker.join();
    runWindowLoop(0.05);
    EXPECT_TRUE(onMainThread);

    // A run-loop timer.
    int fired = 0;
    loop.addTimer(0.01, false, [&] { ++fired; });
    runWindowLoop(0.1);
    EXPECT_EQ(fired, 1);
}

TEST(RunLoopDriver, AnEntryThatReschedulesItselfWaitsForTheNextEvent)
{
    uitest::application();
    pf::RunLoop& loop = pf::RunLoop::main();
    int beats = 0;
    bool stop = false;
    std::function<void()> beat = [&] {
        ++beats;
        if (!stop)
            loop.performOnNextPass(0, beat);
    };
    QTimer::singleShot(0, [&] { loop.performOnNextPass(0, beat); });
    runWindowLoop(0.05);
    EXPECT_GE(beats, 1);
    // Idle for a while: a spinning loop would beat thousands of times; this
    // one beats only when something wakes it (the settling's own timer).
    const int idleStart = beats;
    runWindowLoop(0.2);
    EXPECT_LT(beats - idleStart, 100) << beats - idleStart;
    // Each event gives one more beat.
    const int before = beats;
    for (int i = 0; i < 3; ++i) {
        QTimer::singleShot(0, [] {});
        runWindowLoop(0.02);
    }
    EXPECT_GE(beats - before, 3);
    stop = true;
    QTimer::singleShot(0, [] {});
    runWindowLoop(0.02);
}

} // namespace
