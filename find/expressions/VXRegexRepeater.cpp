/*
 * Repeats a subclass's single match between a least and a greatest count, and on each further call
 * gives the next shorter or longer answer. The state of a run is a chain of repetitions, their
 * count and the sum of characters they consumed. A small state machine adds to or takes from that
 * chain, and the returned match carries all three, so that a later call can resume from it.
 * Subclasses supply the single match and must be able to give its next answer when handed the
 * previous one.
 */
#include "find/expressions/VXRegexRepeater.h"

#include "find/iterator/VXNormalizingStringIterator.h"

#include "foundation/xml/VXXMLCoding.h"

const VXRegexMatch* VXRegexRepeater::doSingleMatchInString(VXNormalizingStringIterator&, uint64_t, pf::Range,
                                                           VXBackreferenceContext&, VXMatchOptions,
                                                           const VXRegexMatch*) const
{
    // Reached only when a subclass leaves out its override.
    VXRegexRaise(QStringLiteral("VXRegexRepeater doSingleMatchInString not implemented by subclass"));
}

// Taking a{2,3} on "aaaa", with one character a repetition: greedy answers 3, then 2, then fails;
// lazy answers 2, then 3, then fails. The match passed back as lastMatch must come from this node
// at the same offset, since its chain and sum are taken over unchanged.
const VXRegexMatch* VXRegexRepeater::matchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                   pf::Range limits, VXBackreferenceContext& context,
                                                   VXMatchOptions options, const VXRegexMatch* lastMatch) const
{
    // Exactly once: the answers are those of the single match, in its order
    // (no repetition starts at the end of the limits).
    if (minRepeats_ == 1 && maxRepeats_ == 1) {
        if (!lastMatch && offset >= pf::maxRange(limits))
            return nullptr;
        return doSingleMatchInString(string, offset, limits, context, options, lastMatch);
    }

    const uint64_t end = pf::maxRange(limits);
    VXRegexMatchStore& store = context.store();
    // The newest repetition, linked to the earlier ones through previous.
    const VXRegexRepetition* last = nullptr;
    uint64_t count = 0;
    uint64_t sum = 0;
    enum class Mode { Extend, Backtrack, OneMore, Finish, Fail } mode = Mode::Extend;
    // Resuming starts by backtracking, because the state as it stands was already given as an
    // answer.
    if (lastMatch) {
        last = lastMatch->lastRepetition;
        count = lastMatch->repetitionCount;
        sum = lastMatch->charactersConsumed;
        mode = Mode::Backtrack;
    }
    auto push = [&](const VXRegexMatch* m) {
        last = store.makeRepetition(m, last);
        ++count;
        sum += m->charactersConsumed;
    };
    // Only steps back along the chain and leaves the node as it is, so an earlier match that
    // points to it stays intact.
    auto pop = [&]() {
        sum -= last->match->charactersConsumed;
        last = last->previous;
        --count;
    };

    while (mode != Mode::Finish && mode != Mode::Fail) {
        context.step();
        const uint64_t cur = offset + sum;
        switch (mode) {
        case Mode::Extend:
            // The order of these tests matters: the count and the end of the limits are checked
            // before the subclass is asked for another match.
            if (!greedy_ && count >= minRepeats_) {
                mode = Mode::Finish;
            } else if (last && last->match->charactersConsumed == 0 && count >= minRepeats_) {
                mode = Mode::Finish;   // a repetition that consumed nothing ends the extension
            } else if (maxRepeats_ != 0 && count == maxRepeats_) {
                mode = Mode::Finish;
            } else if (cur >= end) {
                // Short of the minimum at the end, earlier repetitions may
                // still give way (as when a repetition fails to match).
                mode = count < minRepeats_ ? Mode::Backtrack : Mode::Finish;
            } else if (const VXRegexMatch* m = doSingleMatchInString(string, cur, limits, context, options, nullptr)) {
                push(m);
            } else {
                mode = count < minRepeats_ ? Mode::Backtrack : Mode::Finish;
            }
            break;
        case Mode::Backtrack: {
            if (count == 0) {
                // With no repetitions left, a greedy run has already given its shortest answer. A
                // lazy one with a minimum of 0 has so far answered with none and may now try its
                // first.
                mode = (greedy_ || minRepeats_ != 0) ? Mode::Fail : Mode::OneMore;
                break;
            }
            const VXRegexMatch* previous = last->match;
            // The sum still includes the last repetition, so its start has to be worked out before
            // pop. With offset 10, sum 5 and a last length of 2, it began at 13.
            const uint64_t lastStart = cur - previous->charactersConsumed;
            if (const VXRegexMatch* m =
                    doSingleMatchInString(string, lastStart, limits, context, options, previous)) {
                // The new answer replaces the old one, so the count stays the same; its length may
                // differ, and extension starts afresh behind it.
                pop();
                push(m);
                mode = Mode::Extend;
            } else if (greedy_) {
                pop();
                // Below the minimum the mode stays Backtrack, and the next round asks the
                // repetition before for another answer.
                if (count >= minRepeats_)
                    mode = Mode::Finish;
            } else if (count < minRepeats_) {
                pop();
            } else {
                mode = Mode::OneMore;
            }
            break;
        }
        case Mode::OneMore:
            if ((maxRepeats_ != 0 && count >= maxRepeats_) || cur >= end) {
                mode = Mode::Fail;
            } else if (last && last->match->charactersConsumed == 0) {
                mode = Mode::Fail;   // another empty repetition would answer the same again
            } else if (const VXRegexMatch* m = doSingleMatchInString(string, cur, limits, context, options, nullptr)) {
                push(m);
                // Finishes at once instead of extending, so a lazy run grows by one repetition a
                // call.
                mode = Mode::Finish;
            } else {
                mode = Mode::Fail;
            }
            break;
        default:
            break;
        }
    }
    if (mode == Mode::Fail)
        return nullptr;
    // Catches a maximum below the minimum: with 5 and 2, extension stops at 2 and the run is
    // refused here.
    const bool success = minRepeats_ == 0 || (minRepeats_ == maxRepeats_ ? count == minRepeats_ : count >= minRepeats_);
    if (!success)
        return nullptr;
    VXRegexMatch* result = store.makeMatch();
    result->charactersConsumed = sum;
    result->lastRepetition = last;
    result->repetitionCount = count;
    return result;
}

// Compares the bounds and greediness alone, so a subclass with content of its own has to compare
// that too.
bool VXRegexRepeater::isEqual(const pf::Object* other) const
{
    if (!other || typeid(*other) != typeid(*this))
        return false;
    const auto* o = static_cast<const VXRegexRepeater*>(other);
    return minRepeats_ == o->minRepeats_ && maxRepeats_ == o->maxRepeats_ && greedy_ == o->greedy_;
}

QString VXRegexRepeater::quantifierString() const
{
    const QString lazy = greedy_ ? QString() : QStringLiteral("?");
    if (minRepeats_ == 1 && maxRepeats_ == 1)
        return QString();
    if (minRepeats_ == 0 && maxRepeats_ == 1)
        return QStringLiteral("?") + lazy;
    // Has to come before the test for equal bounds, which would print {0} for an unbounded repeat.
    if (minRepeats_ == 0 && maxRepeats_ == 0)
        return QStringLiteral("*") + lazy;
    if (minRepeats_ == 1 && maxRepeats_ == 0)
        return QStringLiteral("+") + lazy;
    if (minRepeats_ == maxRepeats_)
        return QStringLiteral("{%1}").arg(minRepeats_) + lazy;
    if (maxRepeats_ != 0)
        return QStringLiteral("{%1,%2}").arg(minRepeats_).arg(maxRepeats_) + lazy;
    return QStringLiteral("{%1,}").arg(minRepeats_) + lazy;
}

void VXRegexRepeater::encodeRepeaterAttributes(VXXMLEncoder* coder) const
{
    if (!(minRepeats_ == 1 && maxRepeats_ == 1)) {
        coder->addAttributeIntValue(QStringLiteral("min-repeats"), int64_t(minRepeats_));
        coder->addAttributeIntValue(QStringLiteral("max-repeats"), int64_t(maxRepeats_));
    }
    // Greedy is left unwritten, so a missing attribute stands for it.
    if (!greedy_)
        coder->addAttributeBoolValue(QStringLiteral("greedy"), false);
}
