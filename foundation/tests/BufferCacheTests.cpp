/*
 * Checks a process-wide cache that lends buffers from pools, one pool per key. bc__get answers
 * null at once when no buffer is free, bc_get waits for one up to a time limit, and bc_release
 * takes a buffer back under the key it was borrowed with. The pools here hold one buffer each, so
 * a single borrower exhausts them.
 */
#include "foundation/testing/LogCapture.h"
#include "foundation/cache/VXBufferCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

// Every test uses keys of its own: the cache lives as long as the process.

TEST(BufferCache, PoolsAreConfiguredOnce)
{
    LogCapture log;
    bc_configure(0x61626301, 1);
    bc_configure(0x61626301, 3);
    EXPECT_EQ(log.lines(), QStringList{"(E) bc_configure, tried to configure key twice: 61626301"});
    void* first = bc__get(16, 0x61626301);
    ASSERT_TRUE(first);
    EXPECT_FALSE(bc__get(16, 0x61626301));   // still the pool of one
    bc_release(first, 0x61626301);
}

TEST(BufferCache, BuffersGrowAndAreReused)
{
    bc_configure(0x61626302, 1);
    auto* small = static_cast<char*>(bc__get(100, 0x61626302));
    ASSERT_TRUE(small);
    std::memset(small, 'a', 128);   // a fresh buffer holds 128 bytes
    bc_release(small, 0x61626302);

    auto* grown = static_cast<char*>(bc__get(300, 0x61626302));
    ASSERT_TRUE(grown);
    std::memset(grown, 'b', 300);
    bc_release(grown, 0x61626302);

    // 250 bytes fit the 300 already there, so the buffer comes back as it is, contents included; a
    // borrower must not expect zeroed memory.
    auto* reused = static_cast<char*>(bc__get(250, 0x61626302));
    EXPECT_EQ(reused, grown);
    EXPECT_EQ(reused[299], 'b');   // what the last borrower left
    bc_release(reused, 0x61626302);
}

TEST(BufferCache, WaitingBorrowersGetTheBufferWhenItIsReturned)
{
    bc_configure(0x61626303, 1);
    void* held = bc__get(64, 0x61626303);
    ASSERT_TRUE(held);
    EXPECT_FALSE(bc__get(64, 0x61626303));

    auto waiting = std::async(std::launch::async, [] { return bc_get(64, 0x61626303); });
    // Gives the other thread time to start waiting. Were it slower, it would find the buffer
    // already free, so the checks hold either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bc_release(held, 0x61626303);
    void* got = waiting.get();
    EXPECT_EQ(got, held);
    bc_release(got, 0x61626303);
}

TEST(BufferCache, WaitingEndsAndMisuseIsLogged)
{
    LogCapture log;
    bc_configure(0x61626304, 1);
    void* held = bc__get(8, 0x61626304);
    EXPECT_FALSE(bc_get(8, 0x61626304));   // nobody returns it
    EXPECT_FALSE(bc_get(8, 0xDEADBEEF));   // an unknown key does not wait
    int stray = 0;
    bc_release(&stray, 0x61626304);
    bc_release(held, 0xDEADBEEF);
    bc_release(held, 0x61626304);
    EXPECT_EQ(log.lines(), (QStringList{"(E) bc_get timed out!", "(E) bc__get: unknown key: 0xdeadbeef",
                                        "(E) bc_release: unknown buffer (key=0x61626304)",
                                        "(E) bc_release: unknown key: 0xdeadbeef"}));
    // The refused releases above did not disturb the pool: its one buffer is back and can be lent
    // again.
    EXPECT_EQ(bc__get(8, 0x61626304), held);
}
