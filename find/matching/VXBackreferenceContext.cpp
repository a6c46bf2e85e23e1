/*
 * Keeps group numbers and captures in two parallel arrays, slot i standing for number i + 1.
 * Groups are given slots first, ranges are then stored by group, and back references read them by
 * number. Emptying the captures leaves the slots alone, so numbering done once also serves later
 * attempts.
 */
#include "find/matching/VXBackreferenceContext.h"

#include "find/expressions/VXRegexLiteral.h"

VXBackreferenceContext::VXBackreferenceContext(const QString& string, VXRegexWorkBudget budget)
    : string_(string), budget_(budget), allowance_(budget.baseSteps)
{
    reset();
}

void VXBackreferenceContext::reset() { captures_.fill(pf::makeRange(pf::NotFound, 0)); }

void VXBackreferenceContext::setGroupForIndex(const VXRegexGroup* group, int64_t index)
{
    if (index >= 1 && index <= 9)
        groups_[size_t(index - 1)] = group;
}

void VXBackreferenceContext::setBackReferenceForGroup(pf::Range range, const VXRegexGroup* group)
{
    // A group that has no slot is not found here and its range is dropped.
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i] == group) {
            captures_[i] = range;
            return;
        }
}

int64_t VXBackreferenceContext::getIndexForGroup(const VXRegexGroup* group) const
{
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i] == group)
            return int64_t(i) + 1;
    return -1;
}

bool VXBackreferenceContext::backreferenceRangeForIndex(int64_t index, pf::Range* range) const
{
    if (index < 1 || index > 9)
        return false;
    const pf::Range r = captures_[size_t(index - 1)];
    // An unset capture has no meaningful end, so NotFound is tested first; `*range` stays
    // untouched on failure.
    if (r.location == pf::NotFound || pf::maxRange(r) > uint64_t(string_.size()))
        return false;
    *range = r;
    return true;
}

pf::Ref<VXRegexLiteral> VXBackreferenceContext::backreferenceForIndex(int64_t index) const
{
    pf::Range r;
    if (!backreferenceRangeForIndex(index, &r))
        return nullptr;
    return VXRegexLiteral::literalWithString(string_.mid(qsizetype(r.location), qsizetype(r.length)));
}
