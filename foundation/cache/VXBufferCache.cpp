/*
 * Lends out heap buffers from pools found by key, all behind one mutex and one condition variable.
 * A pool has to be configured before its key can be borrowed from; both borrowing functions go
 * through take(), one giving up at once and the other sleeping until a release or a deadline. The
 * outcome is decided under the lock, while logging and waking waiters happen after it is dropped.
 */
#include "foundation/cache/VXBufferCache.h"

#include "foundation/logging/VXLog.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct Entry {
    void* buffer = nullptr;
    size_t capacity = 0;
    bool inUse = false;
};

// The number of entries is fixed when the pool is made, so it is also the limit on buffers lent at
// one time for the key.
struct Pool {
    uint32_t key;
    std::vector<Entry> entries;
};

struct Cache {
    std::mutex lock;
    std::condition_variable released;
    std::vector<Pool> pools;   // never shrinks; buffers are never freed

    Pool* pool(uint32_t key)
    {
        for (Pool& p : pools)
            if (p.key == key)
                return &p;
        return nullptr;
    }
};

Cache& cache()
{
    static Cache* shared = new Cache;   // lives as long as the process; borrowers may outlive statics
    return *shared;
}

constexpr size_t InitialCapacity = 128;
// bc_get waits as long as 2000 attempts 1 ms apart would.
constexpr auto WaitLimit = std::chrono::milliseconds(2000);

// Busy covers both a pool with every entry lent and a failed allocation; only UnknownKey makes
// waiting pointless.
enum class Outcome { Got, Busy, UnknownKey };

// Takes a buffer under the lock already held.
Outcome take(Cache& c, size_t size, uint32_t key, void** out)
{
    Pool* pool = c.pool(key);
    if (!pool)
        return Outcome::UnknownKey;
    Entry* firstFree = nullptr;
    for (Entry& e : pool->entries) {
        if (e.inUse)
            continue;
        // First fit, and growth only after the whole pool was searched: with free entries of 128
        // and 512 bytes, a request for 300 takes the second as it is, while one for 600 grows the
        // first to 600.
        if (e.capacity >= size) {
            e.inUse = true;
            *out = e.buffer;
            return Outcome::Got;
        }
        if (!firstFree)
            firstFree = &e;
    }
    if (!firstFree)
        return Outcome::Busy;
    // A failed realloc leaves the old block valid, so the entry is changed only after success and
    // stays free at its old size.
    void* grown = std::realloc(firstFree->buffer, size);
    if (!grown)
        return Outcome::Busy;
    firstFree->buffer = grown;
    firstFree->capacity = size;
    firstFree->inUse = true;
    *out = grown;
    return Outcome::Got;
}

} // namespace

void bc_configure(uint32_t key, uint32_t count)
{
    Cache& c = cache();
    {
        std::lock_guard guard(c.lock);
        if (!c.pool(key)) {
            Pool pool{key, std::vector<Entry>(count)};
            for (Entry& e : pool.entries) {
                e.buffer = std::malloc(InitialCapacity);
                // Capacity 0 makes a failed allocation harmless to later requests: the entry is
                // too small for them, and realloc of a null pointer then allocates afresh.
                e.capacity = e.buffer ? InitialCapacity : 0;
            }
            c.pools.push_back(std::move(pool));
            return;
        }
    }
    VXLog_imp(1, "bc_configure, tried to configure key twice: %x", key);
}

void* bc__get(size_t size, uint32_t key)
{
    Cache& c = cache();
    void* buffer = nullptr;
    Outcome outcome;
    {
        std::lock_guard guard(c.lock);
        outcome = take(c, size, key, &buffer);
    }
    if (outcome == Outcome::UnknownKey)
        VXLog_imp(1, "bc__get: unknown key: 0x%x", key);
    return buffer;
}

void* bc_get(size_t size, uint32_t key)
{
    Cache& c = cache();
    void* buffer = nullptr;
    Outcome outcome;
    {
        std::unique_lock guard(c.lock);
        const auto deadline = std::chrono::steady_clock::now() + WaitLimit;
        // The wait gives up the lock, and a pool added meanwhile may move the vector's contents,
        // so each attempt looks the pool up again instead of keeping a pointer. The deadline is
        // fixed beforehand, so wake-ups that bring no buffer don't lengthen the wait.
        while ((outcome = take(c, size, key, &buffer)) == Outcome::Busy) {
            if (c.released.wait_until(guard, deadline) == std::cv_status::timeout) {
                // One last try, for a buffer that came free just as the time ran out.
                outcome = take(c, size, key, &buffer);
                break;
            }
        }
    }
    if (outcome == Outcome::UnknownKey)
        VXLog_imp(1, "bc__get: unknown key: 0x%x", key);
    else if (outcome == Outcome::Busy)
        VXLog_imp(1, "bc_get timed out!");
    return buffer;
}

void bc_release(void* buffer, uint32_t key)
{
    Cache& c = cache();
    enum { Released, UnknownKey, UnknownBuffer } result = UnknownBuffer;
    {
        std::lock_guard guard(c.lock);
        Pool* pool = c.pool(key);
        if (!pool) {
            result = UnknownKey;
        } else {
            for (Entry& e : pool->entries) {
                if (e.buffer == buffer) {
                    e.inUse = false;
                    result = Released;
                    break;
                }
            }
        }
    }
    // All waiters are woken because they share one condition variable across keys and sizes: a
    // single wake-up could go to a thread waiting on another pool.
    if (result == Released)
        c.released.notify_all();
    else if (result == UnknownKey)
        VXLog_imp(1, "bc_release: unknown key: 0x%x", key);
    else
        VXLog_imp(1, "bc_release: unknown buffer (key=0x%x)", key);
}
