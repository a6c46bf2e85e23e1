#pragma once
// The search entry of an expression over one text part: start offsets are
// tried one after another (forward from the offset, or backward from before
// it), each attempt matching forward from its start; the first match accepted
// ends the search with the whole match and the captures of groups 1 to 9.
//
// The search is bounded by its work budget: a search that spends it stops
// and says so, and a fault inside the engine abandons the search with its
// reason; neither is reported as "nothing found".

#include "find/matching/VXBackreferenceContext.h"
#include "find/matching/VXMatchOptions.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <array>

class VXRegex;

// The whole match, then groups 1 to 9; an unset capture is {pf::NotFound, 0}.
using VXRegexMatchResult = std::array<pf::Range, 10>;

inline const QString kVXRegexStoppedMessage =
    QStringLiteral("the search was stopped: the expression is too complex for this text");

struct VXRegexSearchResult {
    enum Status { Found, NotFound, Stopped, Failed };
    VXRegexSearchResult() { ranges.fill(pf::makeRange(pf::NotFound, 0)); }

    Status status = NotFound;
    VXRegexMatchResult ranges;
    QString reason;   // why a stopped or failed search ended
    uint64_t steps = 0;
    uint64_t allowance = 0;

    bool found() const { return status == Found; }
    pf::Range wholeMatch() const { return ranges[0]; }
};

VXRegexSearchResult VXRegexSearchInString(const VXRegex& root, const QString& string,
                                          const pf::AttributedString* attributedString, uint64_t offset,
                                          pf::Range limits, VXMatchOptions options, bool backwards,
                                          VXRegexWorkBudget budget = {});
