/*
 * Drives run loops by hand, mostly one pass at a time, and checks what runs, in which order and on
 * which thread. Callbacks append to a list or set a flag in the test's own locals, which they
 * capture by reference, so helper threads are joined before those locals go away. The loop tests
 * each build their own RunLoop; the dispatch test that hops between threads has to run the main
 * loop, because work sent to the main queue is carried out there. Timeouts of many seconds are
 * ceilings for a failing run, not expected waits.
 */
#include "pf/Dispatch.h"
#include "pf/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace pf;

TEST(RunLoop, NextPassEntriesRunByOrderAndLaterAdditionsWait)
{
    RunLoop loop;
    std::vector<std::string> calls;
    // The lowest order runs first, whatever the sequence of the calls: 350000, 10, 10 and -5 are
    // added here and run as -5, 10, 10, 350000.
    loop.performOnNextPass(350000, [&] { calls.push_back("idle"); });
    loop.performOnNextPass(10, [&] {
        calls.push_back("early");
        // Order 0 would sort ahead of the pending "idle" entry, yet it must wait, because a pass
        // takes only the entries that were there before it.
        loop.performOnNextPass(0, [&] { calls.push_back("added-during-pass"); });
    });
    loop.performOnNextPass(10, [&] { calls.push_back("early-second"); });   // equal orders keep their sequence
    loop.performOnNextPass(-5, [&] { calls.push_back("first"); });

    EXPECT_TRUE(loop.runOnePass());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "early", "early-second", "idle"}));
    calls.clear();
    EXPECT_TRUE(loop.runOnePass());
    EXPECT_EQ(calls, (std::vector<std::string>{"added-during-pass"}));
    // False means that the pass found nothing to run.
    EXPECT_FALSE(loop.runOnePass());
}

TEST(RunLoop, APassRunsTimersThenBlocksThenEntries)
{
    RunLoop loop;
    std::vector<std::string> calls;
    // Added in the reverse of the expected sequence, so the result shows that the kind of work
    // decides and not the time it was added.
    loop.performOnNextPass(0, [&] { calls.push_back("entry"); });
    loop.enqueueBlock([&] {
        calls.push_back("block");
        loop.enqueueBlock([&] { calls.push_back("block-from-block"); });
    });
    loop.addTimer(0, false, [&] { calls.push_back("timer"); });
    loop.runOnePass();
    EXPECT_EQ(calls, (std::vector<std::string>{"timer", "block", "entry"}));
    calls.clear();
    loop.runOnePass();
    EXPECT_EQ(calls, (std::vector<std::string>{"block-from-block"}));
}

TEST(RunLoop, TimersFireWhenDueRepeatAndCanBeInvalidated)
{
    RunLoop loop;
    int once = 0, repeating = 0, never = 0;
    loop.addTimer(0, false, [&] { ++once; });
    RunLoop::TimerId notDue = loop.addTimer(3600, false, [&] { ++never; });
    loop.invalidateTimer(notDue);

    // Both are due in the same pass; the earlier one invalidates the later.
    RunLoop::TimerId victim = 0;
    loop.addTimer(0, false, [&] { loop.invalidateTimer(victim); });
    victim = loop.addTimer(0, false, [&] { ++never; });

    RunLoop::TimerId tick = 0;
    tick = loop.addTimer(0.005, true, [&] {
        if (++repeating == 3)
            loop.invalidateTimer(tick);   // from its own callback
    });
    loop.runUntil([&] { return repeating >= 3; }, 10);
    // A 0.005 s timer that was still alive would fire again within these passes and push the count
    // past 3.
    for (int i = 0; i < 5; ++i)
        loop.runOnePass(0.01);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeating, 3);
    EXPECT_EQ(never, 0);
}

TEST(RunLoop, AWaitingPassWakesForATimerOrABlockFromAnotherThread)
{
    RunLoop loop;
    bool fired = false;
    loop.addTimer(0.02, false, [&] { fired = true; });
    EXPECT_FALSE(loop.runOnePass());   // not due yet, and not allowed to wait
    EXPECT_TRUE(loop.runOnePass(30));
    EXPECT_TRUE(fired);

    std::atomic<bool> ran{false};
    std::thread other([&] {
        // The delay lets the pass below begin waiting first, so that the block has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.enqueueBlock([&] { ran = true; });
    });
    EXPECT_TRUE(loop.runOnePass(30));
    EXPECT_TRUE(ran);
    other.join();
}

TEST(RunLoop, ASelfRenewingEntryDoesNotKeepTheLoopAwake)
{
    RunLoop loop;
    int beats = 0;
    // A named std::function captured by reference can add itself again. It must exist for as long
    // as passes run.
    std::function<void()> beat = [&] {
        ++beats;
        loop.performOnNextPass(350000, beat);
    };
    loop.performOnNextPass(350000, beat);
    auto start = std::chrono::steady_clock::now();
    // The condition never holds, so only the 0.2 s timeout ends the run.
    loop.runUntil([] { return false; }, 0.2);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_GE(beats, 1);
    EXPECT_LT(beats, 1000);   // one beat per slice, not a busy loop
}

TEST(RunLoop, StopEndsRunUntilFromAnotherThread)
{
    RunLoop loop;
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.stop();
    });
    auto start = std::chrono::steady_clock::now();
    loop.runUntil([] { return false; }, 30);
    // The limit lies below the 30 s timeout, so a run that ended by timing out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    other.join();
}

TEST(RunLoop, AThrowingCallbackEndsThePassButLosesNoWork)
{
    RunLoop loop;
    std::vector<std::string> calls;
    // Makes a callback that logs a label. The pointer is copied into it, which works because the
    // labels are string literals.
    auto log = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
    loop.enqueueBlock(log("block 1"));
    loop.enqueueBlock([&] {
        calls.push_back("block 2");
        throw std::runtime_error("block failed");
    });
    loop.enqueueBlock(log("block 3"));
    loop.performOnNextPass(1, log("entry 1"));
    loop.performOnNextPass(1, log("entry 2"));
    EXPECT_THROW(loop.runOnePass(), std::runtime_error);
    // Blocks come before entries in a pass, so the throw in the second block keeps both entries
    // from running as well.
    EXPECT_EQ(calls, (std::vector<std::string>{"block 1", "block 2"}));

    // What the pass did not reach runs next, before what came later.
    calls.clear();
    loop.enqueueBlock(log("block 4"));
    // It has the same order as the two entries left over, so only its later arrival places it
    // behind them.
    loop.performOnNextPass(1, log("entry 3"));
    EXPECT_TRUE(loop.runOnePass());
    EXPECT_EQ(calls, (std::vector<std::string>{"block 3", "block 4", "entry 1", "entry 2", "entry 3"}));

    calls.clear();
    loop.performOnNextPass(0, [] { throw std::runtime_error("entry failed"); });
    loop.performOnNextPass(5, log("after the failure"));
    EXPECT_THROW(loop.runOnePass(), std::runtime_error);
    EXPECT_TRUE(loop.runOnePass(10));   // the kept entry does not wait
    EXPECT_EQ(calls, (std::vector<std::string>{"after the failure"}));

    // The loop is out of the pass, so an entry from another thread wakes it.
    std::atomic<bool> woke{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.performOnNextPass(0, [&] { woke = true; });
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(loop.runOnePass(10));
    EXPECT_TRUE(woke);
    // Well below the 10 s the pass may wait, so an entry that was noticed only at the timeout
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    other.join();
}

TEST(RunLoop, EndlessTimeoutsAndIntervalsMeanWaitingForever)
{
    // Infinity and 1e300 fit no integer tick count, and 1e12 seconds is 1e21 nanoseconds, beyond
    // the roughly 9.2e18 that a signed 64-bit count holds.
    for (double endless : {double(INFINITY), 1e300, 1e12}) {
        RunLoop loop;
        std::atomic<bool> done{false};
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            loop.enqueueBlock([&] { done = true; });
        });
        EXPECT_TRUE(loop.runOnePass(endless)) << endless;
        loop.runUntil([&] { return done.load(); }, endless);
        EXPECT_TRUE(done) << endless;
        other.join();

        bool fired = false;
        loop.addTimer(endless, false, [&] { fired = true; });
        loop.addTimer(endless, true, [&] { fired = true; });
        // A short wait is enough: an interval that wrapped round to a time in the past would be
        // due at once.
        loop.runOnePass(0.01);
        EXPECT_FALSE(fired) << endless;
    }
}

TEST(Dispatch, HopsFromThePoolToTheMainQueueAndBack)
{
    ASSERT_TRUE(isMainThread());
    // Each flag starts as the opposite of what is expected, so a step that never ran cannot pass.
    std::atomic<bool> poolWasMain{true}, syncRanOnMain{false}, afterSyncOnPool{false}, finished{false};
    std::atomic<bool> exceptionCame{false};
    dispatchAsyncGlobal([&] {
        poolWasMain = isMainThread();
        // Holds the pool thread until the main thread has run the block, which happens only while
        // the main loop is being run below.
        dispatchSyncMain([&] { syncRanOnMain = isMainThread(); });
        afterSyncOnPool = !isMainThread();
        try {
            // The exception is thrown on the main thread but must come out of this call on the
            // pool thread, not out of the main loop.
            dispatchSyncMain([] { throw std::runtime_error("main failed"); });
        } catch (const std::runtime_error&) {
            exceptionCame = true;
        }
        // Sent last, so when it has run, the flags above have all been written and the pool's work
        // needs the locals no more.
        dispatchAsyncMain([&] { finished = isMainThread(); });
    });
    RunLoop::main().runUntil([&] { return finished.load(); }, 30);
    EXPECT_FALSE(poolWasMain);
    EXPECT_TRUE(syncRanOnMain);
    EXPECT_TRUE(afterSyncOnPool);
    EXPECT_TRUE(exceptionCame);
    EXPECT_TRUE(finished);
}

TEST(Dispatch, SyncOnTheMainThreadRunsAtOnce)
{
    bool ran = false;
    // No loop runs here. Queuing the block and waiting for it would leave the main thread waiting
    // for itself.
    dispatchSyncMain([&] { ran = true; });
    EXPECT_TRUE(ran);
}
