/*
 * Edits an expression tree by a path of positions and hands back a new group, leaving the given
 * one alone. The edits take a path to the node to change: editInside copies one level's elements,
 * lets a callback remake the element the path enters, and builds a new group, so recursion
 * rebuilds just the groups along the path. At the level where the path ends, deleting, inserting
 * and grouping share one scheme: splitByRange sorts elements into before, inside and after, and
 * joined puts the wanted lists back together without null entries. All of them rest on
 * positionsOf, so lookups, splits and counts must keep measuring width through it.
 */
#include "find/editing/VXRegexEditing.h"

#include <functional>

namespace {

using Elements = VXRegexGroup::Elements;

// Width of an element in positions. A literal of "abc" is 3 wide, a group is 1 however much it
// holds, and an empty literal is 0, so no position ever falls in an empty literal. A null element
// counts as 1.
uint64_t positionsOf(const VXRegex* element)
{
    if (element && element->isLiteral())
        return uint64_t(static_cast<const VXRegexLiteral*>(element)->characters().size());
    return 1;
}

// Answers null for a null element or another kind, so callers can test and cast in one step. The
// cast is static and relies on isLiteral() being true just for VXRegexLiteral objects; asGroup
// relies on isGroup() in the same way.
const VXRegexLiteral* asLiteral(const pf::Ref<VXRegex>& element)
{
    return element && element->isLiteral() ? static_cast<const VXRegexLiteral*>(element.get()) : nullptr;
}

const VXRegexGroup* asGroup(const pf::Ref<VXRegex>& element)
{
    return element && element->isGroup() ? static_cast<const VXRegexGroup*>(element.get()) : nullptr;
}

// The characters from `from` up to but not including `to`. An empty stretch gives null instead of
// an empty literal, and joined later drops it, so cutting at a literal's edge leaves no zero-width
// element behind.
pf::Ref<VXRegex> literalPart(const VXRegexLiteral* literal, uint64_t from, uint64_t to)
{
    if (to <= from)
        return nullptr;
    return VXRegexLiteral::literalWithString(literal->characters().mid(qsizetype(from), qsizetype(to - from)));
}

// For paths that must land on an existing element: a null or empty path raises, and so does a
// first entry equal to the total. After this check regexElementIndexForPositionIndex is sure to
// answer a valid index, which editInside and regexAtPosition use without testing it again.
void requireBelowTotal(const VXRegexGroup& group, const VXRegexPosition* position, const char* reason)
{
    if (!position || position->count() == 0 || position->enclosingPosition() >= regexPositionTotal(group))
        VXRegexRaise(QString::fromLatin1(reason));
}

// The elements split by the range into those before it, inside it and
// after it; literals cut by its ends are split.
struct Split {
    // The lists can hold null entries where a cut fell on a literal's edge, so pass them through
    // joined before building a group.
    Elements before, inside, after;
};

// Worked example: literal "abcd" followed by a digit class, range at 2 with length 3. The literal
// spans 0 to 4, so cutStart is 2 and cutEnd is 4, giving "ab" before, "cd" inside and null after;
// the digit class spans 4 to 5 and goes inside whole.
Split splitByRange(const VXRegexGroup& group, pf::Range range, const char* reason)
{
    if (pf::maxRange(range) > regexPositionTotal(group))
        VXRegexRaise(QString::fromLatin1(reason));
    Split split;
    uint64_t start = 0;
    for (const pf::Ref<VXRegex>& element : group.elements()) {
        const uint64_t end = start + positionsOf(element.get());
        // This test comes first so that an empty range sorts cleanly: an element ending at the
        // location goes before, one starting there goes after. Only a literal with the location
        // strictly between its ends gets past both tests, and its inside part is then null.
        if (end <= range.location) {
            split.before.push_back(element);
        } else if (start >= pf::maxRange(range)) {
            split.after.push_back(element);
        } else if (const VXRegexLiteral* literal = asLiteral(element)) {
            // Both cuts are clamped to the element and then made relative to its start, because
            // the range may begin before the literal or run on past its end.
            const uint64_t cutStart = std::max(range.location, start) - start;
            const uint64_t cutEnd = std::min(pf::maxRange(range), end) - start;
            split.before.push_back(literalPart(literal, 0, cutStart));
            split.inside.push_back(literalPart(literal, cutStart, cutEnd));
            split.after.push_back(literalPart(literal, cutEnd, end - start));
        } else {
            // A non-literal is one position wide, so once it overlaps the range it is wholly
            // covered and never needs cutting.
            split.inside.push_back(element);
        }
        start = end;
    }
    return split;
}

// Concatenates the lists in the order given and skips null entries. That skip is also how an
// element disappears: an edit that answers null, as when a literal loses all its text, leaves no
// gap in the rebuilt group.
Elements joined(std::initializer_list<const Elements*> lists)
{
    Elements all;
    for (const Elements* list : lists)
        for (const pf::Ref<VXRegex>& element : *list)
            if (element)
                all.push_back(element);
    return all;
}

// The group with the element at the path's first entry replaced by what the
// edit makes of it for the rest of the path.
pf::Ref<VXRegexGroup> editInside(const VXRegexGroup& group, const VXRegexPosition* position, const char* reason,
                                 const std::function<pf::Ref<VXRegex>(const pf::Ref<VXRegex>&, uint64_t elementStart,
                                                                      const VXRegexPosition* rest)>& edit)
{
    requireBelowTotal(group, position, reason);
    const uint64_t p = position->enclosingPosition();
    const uint64_t index = regexElementIndexForPositionIndex(group, p);
    // A copy of the list, so the assignment below does not touch the given group's own elements.
    Elements elements = group.elements();
    // The callback gets the element, its first position in this group and the path without its
    // first entry. The shortened path is a temporary that lives until this statement ends, so the
    // callback must not keep the pointer.
    elements[index] = edit(elements[index], regexPositionIndexForElementIndex(group, index),
                           position->regexPositionByRemovingEnclosing().get());
    return group.regexGroupWithNewElements(joined({&elements}));
}

// Counts the element itself as well as groups at any depth below it. A non-capturing group adds
// nothing of its own, but the capturing groups inside it still count.
int64_t capturingGroupsIn(const VXRegex* element)
{
    const auto* group = element && element->isGroup() ? static_cast<const VXRegexGroup*>(element) : nullptr;
    if (!group)
        return 0;
    int64_t count = group->capturing() ? 1 : 0;
    for (const pf::Ref<VXRegex>& inner : group->elements())
        count += capturingGroupsIn(inner.get());
    return count;
}

} // namespace

uint64_t regexPositionTotal(const VXRegexGroup& group)
{
    uint64_t total = 0;
    for (const pf::Ref<VXRegex>& element : group.elements())
        total += positionsOf(element.get());
    return total;
}

// Picks the first element whose end lies past the position, so a position on the border of two
// elements belongs to the later one. With "abc" and then a digit class, positions 0 to 2 give 0, 3
// gives 1, and 4 gives 2, the element count.
uint64_t regexElementIndexForPositionIndex(const VXRegexGroup& group, uint64_t position)
{
    uint64_t start = 0;
    for (uint64_t i = 0; i < group.elements().size(); ++i) {
        const uint64_t end = start + positionsOf(group.elements()[i].get());
        if (position < end)
            return i;
        start = end;
    }
    return group.elements().size();
}

uint64_t regexPositionIndexForElementIndex(const VXRegexGroup& group, uint64_t elementIndex)
{
    // An index equal to the element count is allowed and answers the group's total, the position
    // just past the last element.
    if (elementIndex > group.elements().size())
        VXRegexRaise(QStringLiteral("VXRegexGroup positionIndexForElementIndex elementIndex out of bounds"));
    uint64_t start = 0;
    for (uint64_t i = 0; i < elementIndex; ++i)
        start += positionsOf(group.elements()[i].get());
    return start;
}

// Follows the path one group per entry. A last entry in the middle of a literal answers the whole
// literal, and a path that goes on below anything but a group raises.
pf::Ref<VXRegex> regexAtPosition(const VXRegexGroup& group, const VXRegexPosition* position)
{
    const char* reason = "VXRegexGroup regexAtPosition position out of bounds";
    requireBelowTotal(group, position, reason);
    const pf::Ref<VXRegex>& element = group.elements()[regexElementIndexForPositionIndex(group, position->enclosingPosition())];
    if (position->count() > 1) {
        const VXRegexGroup* inner = asGroup(element);
        if (!inner)
            VXRegexRaise(QString::fromLatin1(reason));
        return regexAtPosition(*inner, position->regexPositionByRemovingEnclosing().get());
    }
    return element;
}

// An empty or null path means the range is in this group's own positions; otherwise the range
// belongs to the node the path ends in. For a group whose first element is "abc", an empty path
// with range 1, length 1 and the path [0] with the same range both take out the "b".
pf::Ref<VXRegexGroup> regexByDeletingInPositionRange(const VXRegexGroup& group, const VXRegexPosition* position,
                                                     pf::Range range)
{
    const char* reason = "VXRegexGroup regexByDeletingInPosition position out of bounds";
    if (position && position->count() > 0)
        return editInside(group, position, reason, [&](const pf::Ref<VXRegex>& element, uint64_t, const VXRegexPosition* rest) {
            // Both answers are converted to pf::Ref<VXRegex> because a lambda's return statements
            // must agree on one type. Elements that are neither group nor literal have no
            // positions inside them, so a path into one raises.
            if (const VXRegexGroup* inner = asGroup(element))
                return pf::Ref<VXRegex>(regexByDeletingInPositionRange(*inner, rest, range));
            if (const VXRegexLiteral* literal = asLiteral(element))
                return pf::Ref<VXRegex>(literalByDeletingInPositionRange(*literal, rest, range));
            VXRegexRaise(QString::fromLatin1(reason));
        });
    const Split split = splitByRange(group, range, reason);
    return group.regexGroupWithNewElements(joined({&split.before, &split.after}));
}

pf::Ref<VXRegexGroup> regexByInsertingRegexElementsInPosition(const VXRegexGroup& group, const Elements& elements,
                                                              const VXRegexPosition* position)
{
    const char* reason = "VXRegexGroup regexByInsertingRegexElements position out of bounds";
    if (!position || position->count() == 0)
        VXRegexRaise(QString::fromLatin1(reason));
    // The outer entries must name existing groups, which editInside checks; only the last entry
    // may equal the total of its group.
    if (position->count() > 1)
        return editInside(group, position, reason, [&](const pf::Ref<VXRegex>& element, uint64_t, const VXRegexPosition* rest) {
            const VXRegexGroup* inner = asGroup(element);
            if (!inner)
                VXRegexRaise(QString::fromLatin1(reason));
            return pf::Ref<VXRegex>(regexByInsertingRegexElementsInPosition(*inner, elements, rest));
        });
    // Inserting at the total appends: the editor types at the end.
    if (position->enclosingPosition() > regexPositionTotal(group))
        VXRegexRaise(QString::fromLatin1(reason));
    // The empty range serves as a cut point: inserting at 2 in "abc" gives "ab" before and "c"
    // after. The inside list can be left out since it holds nothing but null here.
    const Split split = splitByRange(group, pf::makeRange(position->enclosingPosition(), 0), reason);
    return group.regexGroupWithNewElements(joined({&split.before, &elements, &split.after}));
}

pf::Ref<VXRegexGroup> regexByInsertingRegexInPosition(const VXRegexGroup& group, const pf::Ref<VXRegex>& regex,
                                                      const VXRegexPosition* position)
{
    return regexByInsertingRegexElementsInPosition(group, Elements{regex}, position);
}

pf::Ref<VXRegexGroup> regexByReplacingRegexInPositionWithRegex(const VXRegexGroup& group,
                                                               const VXRegexPosition* position,
                                                               const pf::Ref<VXRegex>& regex)
{
    const char* reason = "VXRegexGroup regexByReplacingRegexInPosition position out of bounds";
    // A null or empty path raises in editInside before the callback runs, so the callback may use
    // position and rest freely. A null regex takes the element out, as joined drops it.
    return editInside(group, position, reason, [&](const pf::Ref<VXRegex>& element, uint64_t start, const VXRegexPosition* rest) {
        if (rest->count() > 0) {
            const VXRegexGroup* inner = asGroup(element);
            if (!inner)
                VXRegexRaise(QString::fromLatin1(reason));
            return pf::Ref<VXRegex>(regexByReplacingRegexInPositionWithRegex(*inner, rest, regex));
        }
        // Replacement takes whole elements. In "abc" followed by a digit class, position 0
        // replaces the entire literal and 3 the class, while 1 and 2 fall inside the literal and
        // raise.
        if (start != position->enclosingPosition())
            VXRegexRaise(QStringLiteral("VXRegexGroup regexByReplacingRegexInPosition position not on element boundery"));
        return regex;
    });
}

pf::Ref<VXRegexGroup> regexByGroupingInPositionRange(const VXRegexGroup& group, const VXRegexPosition* position,
                                                     pf::Range range)
{
    const char* reason = "VXRegexGroup regexByGroupingInPosition position out of bounds";
    if (position && position->count() > 0)
        return editInside(group, position, reason, [&](const pf::Ref<VXRegex>& element, uint64_t, const VXRegexPosition* rest) {
            const VXRegexGroup* inner = asGroup(element);
            if (!inner)
                VXRegexRaise(QString::fromLatin1(reason));
            return pf::Ref<VXRegex>(regexByGroupingInPositionRange(*inner, rest, range));
        });
    const Split split = splitByRange(group, range, reason);
    // Grouping 1 to 3 of "abcd" gives "a", a group of "bc", and "d". The inside list goes through
    // joined first so that the new group gets no null elements.
    const Elements grouped{pf::Ref<VXRegex>(VXRegexGroup::groupWithElements(joined({&split.inside})))};
    return group.regexGroupWithNewElements(joined({&split.before, &grouped, &split.after}));
}

pf::Ref<VXRegexGroup> regexByUngroupingInPositionRange(const VXRegexGroup& group, const VXRegexPosition* position,
                                                       pf::Range range)
{
    const char* reason = "VXRegexGroup regexByUngroupingInPosition position out of bounds";
    if (position && position->count() > 0)
        return editInside(group, position, reason, [&](const pf::Ref<VXRegex>& element, uint64_t, const VXRegexPosition* rest) {
            const VXRegexGroup* inner = asGroup(element);
            if (!inner)
                VXRegexRaise(QString::fromLatin1(reason));
            return pf::Ref<VXRegex>(regexByUngroupingInPositionRange(*inner, rest, range));
        });
    if (pf::maxRange(range) > regexPositionTotal(group))
        VXRegexRaise(QString::fromLatin1(reason));
    Elements elements;
    uint64_t start = 0;
    for (const pf::Ref<VXRegex>& element : group.elements()) {
        const uint64_t end = start + positionsOf(element.get());
        // True for an element that overlaps the range by at least one position. An empty range
        // covers no group, so nothing is ungrouped then.
        const bool covered = end > range.location && start < pf::maxRange(range);
        // Only one level is opened: groups among the inner elements stay groups. The opened
        // group's own settings, such as its repeats and name, go with it.
        if (const VXRegexGroup* inner = covered ? asGroup(element) : nullptr)
            elements.insert(elements.end(), inner->elements().begin(), inner->elements().end());
        else
            elements.push_back(element);
        // Positions advance by the old element's width, not by the number of elements put in its
        // place, because the range refers to the group as it was given.
        start = end;
    }
    return group.regexGroupWithNewElements(std::move(elements));
}

pf::Ref<VXRegex> regexByExtractingInPositionRange(const VXRegexGroup& group, const VXRegexPosition* position,
                                                  pf::Range range)
{
    const pf::Ref<VXRegexGroup> grouped = regexByGroupingInPositionRange(group, position, range);
    // The parts before the range keep their total width of range.location, so the new group sits
    // at exactly that position. The earlier path entries stay valid too, since each group along
    // the path is replaced by another that is one position wide. The empty path made for a null
    // position lives to the end of this statement, long enough for the call on it.
    const pf::Ref<VXRegexPosition> path = (position ? position : VXRegexPosition::regexPosition().get())
                                              ->regexPositionByAddingPosition(range.location);
    return regexAtPosition(*grouped, path.get());
}

pf::Ref<VXRegexGroup> regexGroupBySettingNameDisplayAsName(const VXRegexGroup& group, const QString& name,
                                                           bool displayAsName)
{
    return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        group.elements(), name, displayAsName, group.capturing(), group.negated(), group.minRepeats(),
        group.maxRepeats(), group.greedy());
}

// Walks down one group per path entry. With the top-level elements (a(b)), a digit class and (c),
// all groups capturing, the path [2] gives 2 and [2, 0] gives 3, as the second path enters the
// third element. It does not raise: a null path gives 0, and a path that leaves the tree simply
// ends the walk.
int64_t countGroupIndexUpToPosition(const VXRegexGroup& root, const VXRegexPosition* position)
{
    int64_t count = 0;
    const VXRegexGroup* group = &root;
    for (uint64_t level = 0; group && position && level < position->count(); ++level) {
        const uint64_t p = position->positionAtIndex(level);
        uint64_t start = 0;
        const VXRegexGroup* entered = nullptr;
        for (const pf::Ref<VXRegex>& element : group->elements()) {
            const uint64_t end = start + positionsOf(element.get());
            if (end <= p)
                count += capturingGroupsIn(element.get());
            else if (start <= p && p < end)
                entered = asGroup(element);
            start = end;
            if (start > p)
                break;
        }
        // A group is counted as entered only when the path continues inside it; one that the last
        // entry merely points at is not counted.
        if (level + 1 < position->count() && entered) {
            count += entered->capturing() ? 1 : 0;
            group = entered;
        } else {
            group = nullptr;
        }
    }
    return count;
}

pf::Ref<VXRegexLiteral> literalBySplittingAtPosition(const VXRegexLiteral& literal, const VXRegexPosition* position,
                                                     pf::Ref<VXRegexLiteral>* otherHalf)
{
    // At either end the literal itself is answered instead of a copy. The const_cast is there just
    // to wrap it in a Ref; nothing here changes it.
    const pf::Ref<VXRegexLiteral> self(const_cast<VXRegexLiteral*>(&literal));
    if (otherHalf)
        *otherHalf = nullptr;
    if (!position || position->count() != 1)
        VXRegexRaise(QStringLiteral("VXRegexLiteral literalBySplittingAtPosition empty or too big position"));
    const uint64_t n = position->enclosingPosition();
    const uint64_t length = uint64_t(literal.characters().size());
    if (n > length)
        VXRegexRaise(QStringLiteral("VXRegexLiteral literalBySplittingAtPosition position out of bounds"));
    // Tested before the end case, so an empty literal split at 0 gives no first half and itself as
    // the second. Splitting "abcd" at 1 gives "a" and "bcd".
    if (n == 0) {
        if (otherHalf)
            *otherHalf = self;
        return nullptr;
    }
    if (n == length)
        return self;
    if (otherHalf)
        *otherHalf = VXRegexLiteral::literalWithString(literal.characters().mid(qsizetype(n)));
    return VXRegexLiteral::literalWithString(literal.characters().left(qsizetype(n)));
}

pf::Ref<VXRegexLiteral> literalByDeletingInPositionRange(const VXRegexLiteral& literal, const VXRegexPosition* position,
                                                         pf::Range range)
{
    const uint64_t length = uint64_t(literal.characters().size());
    // The path must be used up by the time it reaches a literal, since characters have nothing
    // below them.
    if ((position && position->count() > 0) || pf::maxRange(range) > length)
        VXRegexRaise(QStringLiteral("VXRegexLiteral regexByDeletingInPosition position out of bounds (tried to nest)"));
    // Null tells the caller to drop the element; editInside does so through joined. An empty
    // literal with an empty range also ends here.
    if (range.location == 0 && range.length == length)
        return nullptr;
    QString characters = literal.characters();
    characters.remove(qsizetype(range.location), qsizetype(range.length));
    return VXRegexLiteral::literalWithString(characters);
}
