#pragma once
// The process-wide counters that give notes, autotitles, citations and story
// points their runtime identifiers: 1, 2, 3 …, never 0, starting again at 1
// after the largest value. Identifiers are never stored; they let layout and
// the editors follow an object through the changed copies that replace it.
//
// Documents are read off the main thread by the preview and thumbnail tools
// while the application may be making objects of the same classes, so every
// counter is advanced atomically.

#include <atomic>
#include <cstdint>

class VXRuntimeIdentifierCounter {
public:
    explicit constexpr VXRuntimeIdentifierCounter(uint64_t first = 1) : next_(first == 0 ? 1 : first) {}

    // The next identifier; each call answers a different one until the
    // counter wraps.
    uint64_t take()
    {
        uint64_t taken = next_.load(std::memory_order_relaxed);
        uint64_t following;
        do {
            following = taken == UINT64_MAX ? 1 : taken + 1;
        } while (!next_.compare_exchange_weak(taken, following, std::memory_order_relaxed));
        return taken;
    }

    // What the next call of take() would answer.
    uint64_t peek() const { return next_.load(std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> next_;
};
