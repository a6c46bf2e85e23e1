#pragma once
// The state of one search that every node sees: the captures of groups 1 to
// 9 and the groups that own those numbers, the store of the attempt's
// answers, and the search's work budget.
//
// The budget counts steps (one per node asked for an answer). A search may
// spend a fixed allowance plus an allowance for every start offset it tries,
// and no one attempt more than the first attempt's allowance; a search that
// exceeds either stops (VXRegexStopped), so a hostile expression or one that
// backtracks exponentially over a long text cannot freeze the program, and a
// runaway late in a long text stops within the steps and memory it would
// have had at the text's start (what earlier attempts left unspent is no
// credit for a later one).

#include "find/matching/VXRegexMatch.h"

#include "pf/Geometry.h"

#include <QString>

#include <array>
#include <cstdint>

class VXRegexGroup;
class VXRegexLiteral;
namespace pf { template <class T> class Ref; }

// Thrown inside the matcher when the budget runs out; the search entry
// catches it and answers a stopped search.
struct VXRegexStopped {};

struct VXRegexWorkBudget {
    uint64_t baseSteps = 2'000'000;
    uint64_t stepsPerStartOffset = 10'000;
};

class VXBackreferenceContext {
public:
    explicit VXBackreferenceContext(const QString& string, VXRegexWorkBudget budget = {});

    const QString& string() const { return string_; }
    // All captures unset; the group slots stay.
    void reset();
    // Index 1 to 9; other indexes are ignored.
    void setGroupForIndex(const VXRegexGroup* group, int64_t index);
    void setBackReferenceForGroup(pf::Range range, const VXRegexGroup* group);
    // The group's number, or -1 (all bits set) when it has none.
    int64_t getIndexForGroup(const VXRegexGroup* group) const;
    // The captured range of group `index` (1 to 9), or none.
    bool backreferenceRangeForIndex(int64_t index, pf::Range* range) const;
    pf::Ref<VXRegexLiteral> backreferenceForIndex(int64_t index) const;
    const std::array<pf::Range, 9>& backreferences() const { return captures_; }

    VXRegexMatchStore& store() { return store_; }

    // One node asked for an answer.
    void step()
    {
        if (++steps_ > allowance_ || steps_ > attemptLimit_ || ((steps_ & 0xFFF) == 0 && store_.exhausted()))
            throw VXRegexStopped{};
    }
    // A new start offset is tried: its allowance is added.
    void beginAttempt()
    {
        allowance_ += budget_.stepsPerStartOffset;
        attemptLimit_ = steps_ + budget_.baseSteps + budget_.stepsPerStartOffset;
        store_.release();
        reset();
    }
    uint64_t steps() const { return steps_; }
    uint64_t allowance() const { return allowance_; }

private:
    QString string_;
    std::array<pf::Range, 9> captures_;
    std::array<const VXRegexGroup*, 9> groups_{};
    VXRegexMatchStore store_;
    VXRegexWorkBudget budget_;
    uint64_t steps_ = 0;
    uint64_t allowance_;
    uint64_t attemptLimit_ = UINT64_MAX;
};
