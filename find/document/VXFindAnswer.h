#pragma once
// What a find answers its caller: a match (the caller selects and shows
// it), no match in all that was searched, or a search the matcher's budget
// stopped before it got through (a fault inside the engine stops it too).
// Stopped is not "not found": the text may still hold a match, and the
// same search with a larger budget may find it.

#include "find/matching/VXRegexSearch.h"

#include <cstdint>

enum class [[nodiscard]] VXFindAnswer : uint8_t { Found, NotFound, Stopped };

inline VXFindAnswer VXFindAnswerFromStatus(VXRegexSearchResult::Status status)
{
    switch (status) {
    case VXRegexSearchResult::Found:
        return VXFindAnswer::Found;
    case VXRegexSearchResult::Stopped:
    case VXRegexSearchResult::Failed:
        return VXFindAnswer::Stopped;
    case VXRegexSearchResult::NotFound:
        break;
    }
    return VXFindAnswer::NotFound;
}

// The budget a search is given again after it stopped: `factor` times the
// one it had.
inline VXRegexWorkBudget VXRegexWorkBudgetScaled(VXRegexWorkBudget budget, uint64_t factor)
{
    return {budget.baseSteps * factor, budget.stepsPerStartOffset * factor};
}
