#pragma once
// How a flow's pages stand against the pages before it, as far as a reader
// of both needs to know: how many at the start and how many at the end
// (counted from either end) are the very objects of the pages before, at
// the same places. What lies between counts as changed. A view that shows
// the pages asks only that stretch again, without holding the old pages to
// compare with (held, they could not hand their kept pages over).

#include <algorithm>
#include <cstdint>

namespace pf {
class Array;
}

struct VXPagesChange {
    uint64_t oldCount = 0;
    uint64_t newCount = 0;
    uint64_t sameAtStart = 0;
    uint64_t sameAtEnd = 0;

    // The ends read in both arrays, member by member in place (a book's
    // pages are many); none when either is missing.
    static VXPagesChange betweenArrays(const pf::Array* old, const pf::Array* now);

    // No flow: every page the same, counted from either end.
    static VXPagesChange none(uint64_t count) { return {count, count, count, count}; }

    // This change, then `then` on the pages it left, as one change: a page
    // is the same at an end only where both left it so.
    VXPagesChange followedBy(const VXPagesChange& then) const
    {
        return {oldCount, then.newCount, std::min(sameAtStart, then.sameAtStart), std::min(sameAtEnd, then.sameAtEnd)};
    }

    // The stretch between the ends as a reader walks it: the ends never
    // overlap, nor reach past either count.
    VXPagesChange limited() const
    {
        const uint64_t shorter = std::min(oldCount, newCount);
        const uint64_t start = std::min(sameAtStart, shorter);
        return {oldCount, newCount, start, std::min(sameAtEnd, shorter - start)};
    }
};
