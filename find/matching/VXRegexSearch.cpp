#include "find/matching/VXRegexSearch.h"

#include "find/expressions/VXRegexGroup.h"
#include "find/expressions/VXRegexLiteral.h"
#include "find/iterator/VXNormalizingStringIterator.h"

namespace {

// The unit every match must start with, when the text is not normalised and
// the root is a plain sequence that opens with a literal; 0 when unknown.
char16_t requiredFirstUnit(const VXRegex& root, VXMatchOptions options)
{
    if (options & (VXMatchIgnoreCase | VXMatchIgnoreDiacritics))
        return 0;
    const auto* group = dynamic_cast<const VXRegexGroup*>(&root);
    if (!group || group->negated() || group->minRepeats() != 1 || group->maxRepeats() != 1 ||
        !group->options().empty() || group->elements().empty() || !group->elements().front()->isLiteral())
        return 0;
    const QString& text = static_cast<const VXRegexLiteral*>(group->elements().front().get())->characters();
    if (text.isEmpty() || text.front().isSurrogate())
        return 0;
    return text.front().unicode();
}

} // namespace

VXRegexSearchResult VXRegexSearchInString(const VXRegex& root, const QString& string,
                                          const pf::AttributedString* attributedString, uint64_t offset,
                                          pf::Range limits, VXMatchOptions options, bool backwards,
                                          VXRegexWorkBudget budget)
{
    VXRegexSearchResult result;
    const uint64_t length = uint64_t(string.size());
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
    auto attempt = [&](uint64_t s) -> bool {
        if (firstUnit && units[s] != firstUnit)
            return false;
        context.beginAttempt();
        const VXRegexMatch* m = root.match(iterator, s, limits, context, options, nullptr);
        if (!m)
            return false;
        if ((options & VXMatchWholeWords) &&
            !(iterator.offsetIsOnWordBoundary(s) && iterator.offsetIsOnWordBoundary(s + m->charactersConsumed)))
            return false;
        result.status = VXRegexSearchResult::Found;
        result.ranges[0] = pf::makeRange(s, m->charactersConsumed);
        for (size_t i = 0; i < 9; ++i)
            result.ranges[i + 1] = context.backreferences()[i];
        return true;
    };
    try {
        if (!backwards) {
            for (uint64_t s = offset; s < end; ++s)
                if (attempt(s))
                    break;
        } else if (offset > limits.location) {
            // Start offsets lie inside the limits, as forward.
            for (uint64_t s = std::min(offset, end); s-- > limits.location;)
                if (attempt(s))
                    break;
        }
    } catch (const VXRegexStopped&) {
        result.status = VXRegexSearchResult::Stopped;
        result.reason = kVXRegexStoppedMessage;
    } catch (const pf::Exception& e) {
        if (e.name() != kVXRegexErrorName)
            throw;
        result.status = VXRegexSearchResult::Failed;
        result.reason = e.reason();
    }
    if (result.status != VXRegexSearchResult::Found)
        result.ranges.fill(pf::makeRange(pf::NotFound, 0));
    result.steps = context.steps();
    result.allowance = context.allowance();
    return result;
}
