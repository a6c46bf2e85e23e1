/*
 * Finds the first match of an expression from an offset, forwards or backwards, inside limits cut
 * to the text. A root that is one plain literal is answered by Qt's substring search; any other
 * root is tried offset by offset, with cheap filters turning offsets away before the matcher runs.
 * One iterator and one context serve the whole search, and each attempt empties the context's
 * captures and store, so an answer has to be copied into the result before another attempt begins.
 * A spent budget and expression errors arrive as exceptions and leave as result statuses.
 */
#include "find/matching/VXRegexSearch.h"

#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/iterator/VXNormalizingStringIterator.h"

#include "pf/Exception.h"

#include <algorithm>

namespace {

// The unit every match must start with, when the text is not normalised and
// the root is a plain sequence that opens with a literal; 0 when unknown.
char16_t requiredFirstUnit(const VXRegex& root, VXMatchOptions options)
{
    // With folding, other units can match too, as `A` does for a literal `a` when case is ignored,
    // so no single unit can be demanded.
    if (options & (VXMatchIgnoreCase | VXMatchIgnoreDiacritics))
        return 0;
    const auto* group = dynamic_cast<const VXRegexGroup*>(&root);
    // A group with a minimum of 0 repeats could match nothing at all, and its literal would then
    // not have to be present.
    if (!group || group->negated() || group->minRepeats() != 1 || group->maxRepeats() != 1 ||
        !group->options().empty() || group->elements().empty() || !group->elements().front()->isLiteral())
        return 0;
    const QString& text = static_cast<const VXRegexLiteral*>(group->elements().front().get())->characters();
    if (text.isEmpty() || text.front().isSurrogate())
        return 0;
    return text.front().unicode();
}

// The literal a root of one literal alone is, when the text is not
// normalised: such a search is a plain substring search.
const VXRegexLiteral* soleLiteral(const VXRegex& root, VXMatchOptions options)
{
    if (options & (VXMatchIgnoreCase | VXMatchIgnoreDiacritics))
        return nullptr;
    const auto* group = dynamic_cast<const VXRegexGroup*>(&root);
    if (!group || group->negated() || group->minRepeats() != 1 || group->maxRepeats() != 1 ||
        !group->options().empty() || group->elements().size() != 1 || !group->elements().front()->isLiteral())
        return nullptr;
    const auto* literal = static_cast<const VXRegexLiteral*>(group->elements().front().get());
    const QString& text = literal->characters();
    if (text.isEmpty() || text.back().isHighSurrogate())
        return nullptr;
    return literal;
}

// Whether the text from `s` passes the tests every match begins with.
bool passesStartTests(const VXRegexStartTests& tests, VXNormalizingStringIterator& iterator, const char16_t* units,
                      uint64_t s, uint64_t end, VXMatchOptions options)
{
    // One passing alternative is enough, and the tests held at this level are then not looked at.
    if (!tests.alternatives.empty())
        return std::any_of(tests.alternatives.begin(), tests.alternatives.end(), [&](const VXRegexStartTests& way) {
            return passesStartTests(way, iterator, units, s, end, options);
        });
    uint64_t at = s;
    if (tests.normalizingOptions) {
        // Read as the literals are compared: the normalised code points.
        iterator.startIteratingAtOffset(s);
        for (const VXRegexStartTest& test : tests.tests) {
            // The iterator keeps to the range by itself and answers 0 at its end, which fails the
            // test; `end` is therefore not consulted on this path.
            const uint32_t c = iterator.nextUnilong();
            if (c == 0 || c != test.character)
                return false;
        }
        return true;
    }
    for (const VXRegexStartTest& test : tests.tests) {
        if (at >= end)
            return false;
        uint32_t c = units[at];
        uint64_t length = 1;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (!(c <= 0xDBFF && at + 1 < end && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF))
                return true;   // a lone half: let the matcher judge
            // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and `at` then
            // moves by two.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[at + 1] - 0xDC00);
            length = 2;
        }
        if (test.node ? !test.node->mayStartWith(c, options) : c != test.character)
            return false;
        at += length;
    }
    return true;
}

// The first offset from `s` whose unit the table does not know to be one
// no match begins with (`kStartCannot`), or `end`: a tight loop over the
// text, which the full test then looks at.
uint64_t skipUnitsThatCannotBegin(const uint8_t* starts, const char16_t* units, uint64_t s, uint64_t end)
{
    if (!starts)
        return s;
    // Units still marked unknown also end the loop, so that the caller can have them judged
    // instead of losing a possible start.
    while (s < end && starts[units[s]] == VXRegexGroup::kStartCannot)
        ++s;
    return s;
}

} // namespace

VXRegexSearchResult VXRegexSearchInString(const VXRegex& root, const QString& string,
                                          const pf::AttributedString* attributedString, uint64_t offset,
                                          pf::Range limits, VXMatchOptions options, bool backwards,
                                          VXRegexWorkBudget budget)
{
    VXRegexSearchResult result;
    const uint64_t length = uint64_t(string.size());
    // The location is cut first so that the subtraction below cannot wrap. In a text of 15 units,
    // limits at 12 with length 10 become 12 with length 3.
    limits.location = std::min(limits.location, length);
    limits.length = std::min(limits.length, length - limits.location);
    VXNormalizingStringIterator iterator(string, attributedString, limits, (options & VXMatchIgnoreCase) != 0,
                                         (options & VXMatchIgnoreDiacritics) != 0);
    VXBackreferenceContext context(string, budget);
    int64_t counter = 0;
    root.computeGroupIndexs(context, &counter, true);

    const uint64_t end = pf::maxRange(limits);
    const char16_t firstUnit = requiredFirstUnit(root, options);
    const char16_t* units = reinterpret_cast<const char16_t*>(string.constData());
    const QStringView view(string);
    if (const VXRegexLiteral* literal = soleLiteral(root, options)) {
        // Each occurrence inside the limits, in the scan's order; the same
        // acceptance as the matcher's (whole words, no split pair).
        const QString& needle = literal->characters();
        const uint64_t n = uint64_t(needle.size());
        // Backwards the offset is exclusive: a search from 8 looks first at a match starting at 7.
        // Forwards it is the first start looked at.
        qsizetype at = backwards ? qsizetype(std::min(offset, end)) - 1 : qsizetype(offset);
        while (true) {
            // This has to come before the Qt call: backwards from 0 gives -1, which lastIndexOf
            // would take as the last position of the text.
            if (backwards ? at < qsizetype(limits.location) : uint64_t(at) >= end)
                break;
            at = backwards ? view.lastIndexOf(needle, at) : view.indexOf(needle, at);
            if (at < 0 || (backwards ? uint64_t(at) < limits.location : uint64_t(at) >= end))
                break;
            const uint64_t s = uint64_t(at);
            // An occurrence may not run past the limits, nor end between the halves of a surrogate
            // pair.
            const bool inside = s + n <= end && !(s + n < end && iterator.offsetBetweenSurrogates(s + n));
            const bool words = !(options & VXMatchWholeWords) ||
                               (iterator.offsetIsOnWordBoundary(s) && iterator.offsetIsOnWordBoundary(s + n));
            if (inside && words) {
                result.status = VXRegexSearchResult::Found;
                result.ranges.fill(pf::makeRange(pf::NotFound, 0));
                result.ranges[0] = pf::makeRange(s, n);
                return result;
            }
            // Moving by one unit, not by the needle's length, keeps overlapping occurrences in
            // play. For whole word `cat` in `concat cat`, the hit at 3 is refused, the scan goes
            // on from 4 and the hit at 7 is accepted.
            at = backwards ? at - 1 : at + 1;
        }
        // Neither this return nor the one above spends any of the budget, so steps and allowance
        // keep the values the result was created with.
        return result;
    }
    // Start offsets where the root cannot begin a match are passed over
    // untried: most of a long text, for most expressions.
    const auto* rootGroup = dynamic_cast<const VXRegexGroup*>(&root);
    const VXRegexStartTests* startTests =
        rootGroup && !rootGroup->startTests(options).empty() ? &rootGroup->startTests(options) : nullptr;
    const uint8_t* starts = rootGroup ? rootGroup->startsFor(options) : nullptr;
    auto mayBegin = [&](uint64_t s) -> bool {
        const char16_t unit = units[s];
        if (!starts || (unit >= 0xD800 && unit <= 0xDFFF))
            return true;
        // The table is indexed by single units and cannot judge a pair, hence the exit above for
        // surrogates. An unknown entry is settled by the group when it is first needed.
        uint8_t known = starts[unit];
        if (known == VXRegexGroup::kStartUnknown)
            known = rootGroup->learnStart(unit, options);
        return known == VXRegexGroup::kStartMay;
    };
    auto attempt = [&](uint64_t s) -> bool {
        if (firstUnit && units[s] != firstUnit)
            return false;
        if (startTests && !passesStartTests(*startTests, iterator, units, s, end, options))
            return false;
        // Only offsets that pass the filters reach this and earn allowance. With the default
        // budget the first attempt raises it to 2,010,000 steps and the third to 2,030,000; if
        // that third one begins at step 500, it must still end by 2,010,500.
        context.beginAttempt();
        const VXRegexMatch* m = root.match(iterator, s, limits, context, options, nullptr);
        if (!m)
            return false;
        if ((options & VXMatchWholeWords) &&
            !(iterator.offsetIsOnWordBoundary(s) && iterator.offsetIsOnWordBoundary(s + m->charactersConsumed)))
            return false;
        result.status = VXRegexSearchResult::Found;
        // Range 0 is the whole match and ranges 1 to 9 are the groups, so a match at 4 that
        // consumes 3 units gives {4, 3} first. Groups that took no part stay NotFound, because the
        // attempt began with cleared captures.
        result.ranges[0] = pf::makeRange(s, m->charactersConsumed);
        for (size_t i = 0; i < 9; ++i)
            result.ranges[i + 1] = context.backreferences()[i];
        return true;
    };
    try {
        if (!backwards) {
            // A start equal to `end` is not tried, which also keeps the reads of `units[s]` inside
            // the text; empty limits thus lead to no attempt.
            for (uint64_t s = offset; s < end; ++s) {
                if (firstUnit) {
                    const qsizetype next = view.indexOf(QChar(firstUnit), qsizetype(s));
                    if (next < 0 || uint64_t(next) >= end)
                        break;
                    s = uint64_t(next);
                } else {
                    s = skipUnitsThatCannotBegin(starts, units, s, end);
                    // The two checks alternate: the skip passes units known to be impossible, and
                    // `mayBegin` decides the one it stopped at.
                    while (s < end && !mayBegin(s))
                        s = skipUnitsThatCannotBegin(starts, units, s + 1, end);
                    if (s >= end)
                        break;
                }
                if (attempt(s))
                    break;
            }
        } else if (offset > limits.location) {
            // Start offsets lie inside the limits, as forward.
            for (uint64_t s = std::min(offset, end); s-- > limits.location;)
                if (mayBegin(s) && attempt(s))
                    break;
        }
    } catch (const VXRegexStopped&) {
        result.status = VXRegexSearchResult::Stopped;
        result.reason = kVXRegexStoppedMessage;
    } catch (const pf::Exception& e) {
        // Only the expression's own errors become a failed search; any other exception goes on to
        // the caller unchanged.
        if (e.name() != kVXRegexErrorName)
            throw;
        result.status = VXRegexSearchResult::Failed;
        result.reason = e.reason();
    }
    if (result.status != VXRegexSearchResult::Found)
        result.ranges.fill(pf::makeRange(pf::NotFound, 0));
    // Set after a stop or failure as well. A step is counted before it is tested, so a search that
    // overran its total allowance reports one step more than that allowance.
    result.steps = context.steps();
    result.allowance = context.allowance();
    return result;
}
