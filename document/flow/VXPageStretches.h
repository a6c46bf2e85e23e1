#pragma once
// Pages of a page array told as rising stretches of their indices, for
// what most pages share (the pass after the flow found nothing on them): a
// walk that steps over a stretch of pages records it at once, and a later
// one asks how far a stretch goes, rather than a flag a page each way.

#include <cstdint>
#include <vector>

class VXPageStretches {
public:
    VXPageStretches() = default;
    // Told for an array of pageCount pages, none of them in a stretch yet.
    explicit VXPageStretches(uint64_t pageCount) : pageCount_(pageCount) {}

    // The pages [start, start + count): at or after the last pages added,
    // and within the array; joins the last stretch where it goes on.
    void add(uint64_t start, uint64_t count);
    // How many pages from index on, at most `most`, are in a stretch one
    // after another (none where index is in none).
    uint64_t countFrom(uint64_t index, uint64_t most) const;
    uint64_t pageCount() const { return pageCount_; }
    void clear() { *this = VXPageStretches(); }

private:
    struct Stretch {
        uint64_t start = 0;
        uint64_t count = 0;
    };
    std::vector<Stretch> stretches_;
    uint64_t pageCount_ = 0;
};
