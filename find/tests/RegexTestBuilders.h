/*
 * Builds expression trees from nested calls, so that a test reads much like the pattern it checks,
 * and runs searches over plain text. The builders return counted references that nest in one
 * another's brace lists; root keeps the group type, so a test can call group methods on the
 * result. Repeats default to exactly once, and a maximum of 0 means no upper limit: 0 and 0
 * together are a star.
 */
#pragma once
// Short ways to build expressions in the find tests.

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/expressions/VXRegexPositions.h"
#include "find/matching/VXRegexSearch.h"

#include <initializer_list>

namespace findtest {

using Node = pf::Ref<VXRegex>;
inline Node lit(const QString& s) { return VXRegexLiteral::literalWithString(s); }
inline Node orSep() { return VXRegexOr::regexor(); }
// A group: capturing unless told, once, greedy.
inline Node group(std::initializer_list<Node> elements, uint64_t min = 1, uint64_t max = 1, bool greedy = true,
                  bool capturing = true, bool negated = false)
{
    return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        VXRegexGroup::Elements(elements), QString(), false, capturing, negated, min, max, greedy);
}
inline Node nc(std::initializer_list<Node> elements, uint64_t min = 1, uint64_t max = 1, bool greedy = true)
{
    return group(elements, min, max, greedy, false);
}
inline pf::Ref<VXRegexGroup> root(std::initializer_list<Node> elements)
{
    return VXRegexGroup::groupWithElements(VXRegexGroup::Elements(elements));
}
inline Node set(const QString& members, uint64_t min = 1, uint64_t max = 1, bool greedy = true, bool negated = false)
{
    // Negation is the last parameter here but the second argument of the factory, so the order
    // changes on the way through.
    return VXRegexCharacterSet::characterSetWithString(members, negated, min, max, greedy);
}
inline Node any(uint64_t min = 1, uint64_t max = 1, bool greedy = true)
{
    return VXRegexAnyCharacter::anyCharacter(min, max, greedy);
}
inline Node backref(int64_t i) { return VXRegexBackreference::backreferenceWithIndex(i); }

inline VXRegexSearchResult find(const VXRegex& expression, const QString& text, VXMatchOptions options = 0,
                                uint64_t offset = 0, VXRegexWorkBudget budget = {})
{
    // The range covers the whole text whatever the offset is, and null is passed for the
    // attributed text.
    return VXRegexSearchInString(expression, text, nullptr, offset, pf::makeRange(0, uint64_t(text.size())), options,
                                 false, budget);
}

} // namespace findtest
