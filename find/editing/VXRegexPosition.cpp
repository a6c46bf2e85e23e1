/*
 * Derives new tree paths from existing ones. An edit copies the entries, changes the copy and
 * wraps it through regexPositionWithPositions, so holders of the old path see no change. Where
 * there is nothing to shorten or advance, the same object is handed back. Operations that cannot
 * do without an entry raise on an empty path.
 */
#include "find/editing/VXRegexPosition.h"

#include "find/expressions/VXRegex.h"

#include <QStringList>

uint64_t VXRegexPosition::positionAtIndex(uint64_t index) const
{
    if (index >= positions_.size())
        VXRegexRaise(QStringLiteral("VXRegexPosition positionAtIndex index out of bounds"));
    return positions_[index];
}

uint64_t VXRegexPosition::enclosingPosition() const
{
    if (positions_.empty())
        VXRegexRaise(QStringLiteral("VXRegexPosition enclosingPosition position empty"));
    return positions_.front();
}

// Enclosing [1, 2] in 4 gives [4, 1, 2]; regexPositionByRemovingEnclosing undoes it.
pf::Ref<VXRegexPosition> VXRegexPosition::regexPositionByEnclosingIn(uint64_t position) const
{
    std::vector<uint64_t> path{position};
    path.insert(path.end(), positions_.begin(), positions_.end());
    return regexPositionWithPositions(std::move(path));
}

pf::Ref<VXRegexPosition> VXRegexPosition::regexPositionByAddingPosition(uint64_t position) const
{
    std::vector<uint64_t> path = positions_;
    path.push_back(position);
    return regexPositionWithPositions(std::move(path));
}

pf::Ref<VXRegexPosition> VXRegexPosition::regexPositionByAdvancingLastPositionBy(int64_t delta) const
{
    if (positions_.empty())
        return pf::Ref<VXRegexPosition>(const_cast<VXRegexPosition*>(this));
    std::vector<uint64_t> path = positions_;
    // The sum is formed signed so that a negative delta works: 5 moved by -2 gives 3. The caller
    // has to keep the sum at or above zero, since entries are unsigned.
    path.back() = uint64_t(int64_t(path.back()) + delta);
    return regexPositionWithPositions(std::move(path));
}

pf::Ref<VXRegexPosition> VXRegexPosition::regexPositionByRemovingEnclosing() const
{
    if (positions_.empty())
        VXRegexRaise(QStringLiteral("VXRegexPosition regexPositionByRemovingEnclosing nothing to remove"));
    return regexPositionWithPositions(std::vector<uint64_t>(positions_.begin() + 1, positions_.end()));
}

pf::Ref<VXRegexPosition> VXRegexPosition::regexPositionByShorteningToLength(uint64_t length) const
{
    // Also keeps the iterator arithmetic below within the vector. Shortening [3, 1, 4] to 2 gives
    // [3, 1].
    if (length >= positions_.size())
        return pf::Ref<VXRegexPosition>(const_cast<VXRegexPosition*>(this));
    return regexPositionWithPositions(std::vector<uint64_t>(positions_.begin(), positions_.begin() + int64_t(length)));
}

pf::Ref<VXRegexPosition> VXRegexPosition::commonPositionWithHigherPositionRange(const VXRegexPosition* other,
                                                                                 pf::Range* range) const
{
    if (positions_.empty() || !other || other->positions_.empty())
        VXRegexRaise(QStringLiteral("VXRegexPosition commonPositionWithHigherPosition empty position"));
    const uint64_t shorter = std::min(positions_.size(), other->positions_.size());
    uint64_t i = 0;
    while (i < shorter && positions_[i] == other->positions_[i])
        ++i;
    // One path a prefix of the other: the range is taken one level up.
    if (i == shorter)
        i = shorter - 1;
    if (range) {
        // [2, 5] against [2, 8] gives start 5, length 3 and the common path [2]; against [2, 8, 1]
        // the length is 4. For [2] against [2, 3] the level has stepped back to 0, so the range is
        // start 2, length 1 and the common path is empty.
        const uint64_t from = positions_[i];
        uint64_t to = other->positions_[i];
        if (other->positions_.size() > i + 1)
            ++to;
        *range = to >= from ? pf::makeRange(from, to - from) : pf::makeRange(to, from - to);
    }
    return regexPositionByShorteningToLength(i);
}

bool VXRegexPosition::isEqual(const pf::Object* other) const
{
    const auto* position = dynamic_cast<const VXRegexPosition*>(other);
    return position && position->positions_ == positions_;
}

QString VXRegexPosition::description() const
{
    QStringList entries;
    for (const uint64_t p : positions_)
        entries << QString::number(p);
    return entries.join(QStringLiteral(", "));
}
