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
#include <memory_resource>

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

// Where the answers of one attempt are made; its size is bounded so that a
// runaway attempt ends as one that used up its steps.
class VXRegexMatchStore {
public:
    static constexpr uint64_t kByteLimit = 256ull << 20;

    VXRegexMatch* makeMatch()
    {
        return new (allocate(sizeof(VXRegexMatch), alignof(VXRegexMatch))) VXRegexMatch{};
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
        return static_cast<const VXRegexMatch**>(allocate(sizeof(void*) * (count ? count : 1), alignof(void*)));
    }
    const VXRegexRepetition* makeRepetition(const VXRegexMatch* match, const VXRegexRepetition* previous)
    {
        return new (allocate(sizeof(VXRegexRepetition), alignof(VXRegexRepetition))) VXRegexRepetition{match, previous};
    }
    // Forgets every answer of the attempt.
    void release()
    {
        resource_.release();
        used_ = 0;
    }
    bool exhausted() const { return used_ > kByteLimit; }

private:
    void* allocate(size_t bytes, size_t alignment)
    {
        used_ += bytes;
        return resource_.allocate(bytes, alignment);
    }

    std::pmr::monotonic_buffer_resource resource_{64 * 1024};
    uint64_t used_ = 0;
};
