#pragma once
// The answer of one expression node at one offset, kept so that the node can
// resume from it when asked for its next way to match: a sequence keeps one
// answer per element, an alternation the one of the alternative it used, a
// repetition the chain of its repetitions (last first, so that dropping or
// adding one copies nothing).
//
// Answers live in the match store of one search attempt and are never
// changed once made; the store is emptied before the next start offset.

#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

struct VXRegexMatch;

struct VXRegexRepetition {
    const VXRegexMatch* match;
    const VXRegexRepetition* previous;
};

struct VXRegexMatch {
    uint64_t charactersConsumed = 0;
    uint64_t option = 0;   // the alternative used, for an alternation
    const VXRegexMatch* const* submatches = nullptr;
    uint64_t submatchCount = 0;
    const VXRegexRepetition* lastRepetition = nullptr;
    uint64_t repetitionCount = 0;

    // The shared answer of one unit, which costs no allocation.
    static const VXRegexMatch* oneCharacter()
    {
        static const VXRegexMatch shared{1};
        return &shared;
    }
};

// Where the answers of one attempt are made: blocks that are kept from one
// attempt to the next (most attempts fail at once, so emptying the store
// must cost nothing); its size is bounded so that a runaway attempt ends as
// one that used up its steps.
class VXRegexMatchStore {
public:
    static constexpr uint64_t kByteLimit = 256ull << 20;

    VXRegexMatch* makeMatch()
    {
        return new (allocate(sizeof(VXRegexMatch))) VXRegexMatch{};
    }
    const VXRegexMatch* matchWithCharacterCount(uint64_t count)
    {
        if (count == 1)
            return VXRegexMatch::oneCharacter();
        VXRegexMatch* m = makeMatch();
        m->charactersConsumed = count;
        return m;
    }
    const VXRegexMatch** makeSubmatchArray(uint64_t count)
    {
        return static_cast<const VXRegexMatch**>(allocate(sizeof(void*) * (count ? count : 1)));
    }
    const VXRegexRepetition* makeRepetition(const VXRegexMatch* match, const VXRegexRepetition* previous)
    {
        return new (allocate(sizeof(VXRegexRepetition))) VXRegexRepetition{match, previous};
    }
    // Forgets every answer of the attempt; the blocks stay for the next one.
    void release()
    {
        block_ = 0;
        used_ = 0;
        usedTotal_ = 0;
    }
    bool exhausted() const { return usedTotal_ > kByteLimit; }

private:
    static constexpr size_t kBlockSize = 64 * 1024;
    static constexpr size_t kAlignment = alignof(std::max_align_t);

    void* allocate(size_t bytes)
    {
        bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
        usedTotal_ += bytes;
        if (blocks_.empty() || used_ + bytes > blockCapacity(block_)) {
            if (!blocks_.empty())
                ++block_;
            used_ = 0;
            if (block_ == blocks_.size() || bytes > blockCapacity(block_)) {
                const size_t size = std::max(kBlockSize, bytes);
                // Not cleared: every answer is written before it is read.
                blocks_.insert(blocks_.begin() + std::ptrdiff_t(block_),
                               Block{std::make_unique_for_overwrite<std::byte[]>(size), size});
            }
        }
        void* p = blocks_[block_].bytes.get() + used_;
        used_ += bytes;
        return p;
    }
    size_t blockCapacity(size_t index) const { return index < blocks_.size() ? blocks_[index].size : 0; }

    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        size_t size;
    };
    std::vector<Block> blocks_;
    size_t block_ = 0;
    size_t used_ = 0;
    uint64_t usedTotal_ = 0;
};
