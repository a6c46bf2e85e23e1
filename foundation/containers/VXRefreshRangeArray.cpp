/*
 * Records which parts of a text need refreshing as a sorted list of boundary points. Neighbouring
 * points bound ranges that alternate between keep and refresh, and firstRangeReferesh_ gives the
 * kind of the first. addRefreshRange merges a new range by moving, inserting and removing points
 * so that this alternation holds. shouldRefreshLineAtOffset then answers queries from a remembered
 * range, currentIndex_, which moves only when an offset falls outside it.
 */
#include "foundation/containers/VXRefreshRangeArray.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>

VXRefreshRangeArray::VXRefreshRangeArray(uint64_t stringLength) : points_{0, stringLength}
{
    points_.reserve(8);
}

pf::Ref<VXRefreshRangeArray> VXRefreshRangeArray::initWithStringLength(uint64_t stringLength)
{
    return pf::make<VXRefreshRangeArray>(stringLength);
}

uint64_t VXRefreshRangeArray::offsetToPointIndex(uint64_t offset) const
{
    if (points_.empty())
        return UINT64_MAX;
    // Gives the last point at or before the offset. For points 0, 10, 20, 30, offset 10 gives 1
    // and offset 30 gives 3, the closing point, which starts no range.
    auto after = std::upper_bound(points_.begin(), points_.end(), offset);
    if (after == points_.begin())
        return 0;
    return static_cast<uint64_t>(after - points_.begin()) - 1;
}

void VXRefreshRangeArray::insertPointAtIndex(uint64_t offset, uint64_t index)
{
    points_.insert(points_.begin() + static_cast<ptrdiff_t>(std::min<uint64_t>(index, points_.size())), offset);
}

void VXRefreshRangeArray::removePointsBetweenAnd(uint64_t i, uint64_t j)
{
    if (j <= i || j - i < 2)
        return;
    points_.erase(points_.begin() + static_cast<ptrdiff_t>(i + 1), points_.begin() + static_cast<ptrdiff_t>(j));
}

void VXRefreshRangeArray::addRefreshRange(pf::Range range)
{
    if (range.length == 0 || points_.empty())
        return;
    const uint64_t L = range.location, E = pf::maxRange(range);
    uint64_t a = offsetToPointIndex(L), b = offsetToPointIndex(E);

    if (a == b) {
        if (refreshes(a))
            return;
        // E goes in first and L then takes the same index, which leaves them in order: 0, 30 with
        // 10 to 20 added becomes 0, 10, 20, 30. Two new points leave the kind of the later ranges
        // unchanged.
        if (points_[a] < L) {
            // keep, refresh, keep inside the one keep range
            insertPointAtIndex(E, a + 1);
            insertPointAtIndex(L, a + 1);
        } else if (a > 0) {
            points_[a] = E;   // the refresh range before it grows
        } else {
            // A single new point would swap the kind of every range, so the flag flips too: 0, 30
            // with 0 to 10 added becomes 0, 10, 30, with the first range now refreshing.
            insertPointAtIndex(E, 1);
            firstRangeReferesh_ = !firstRangeReferesh_;
        }
        return;
    }

    // End side: the union reaches the end of a refresh range, or the keep
    // range now starts at E.
    if (refreshes(b)) {
        // b moves on to the point that ends this refresh range; the closing point is already such
        // an end.
        if (b + 1 < points_.size())
            ++b;
    } else {
        points_[b] = E;
    }
    // Start side.
    uint64_t start;
    if (refreshes(a)) {
        start = a;
    } else if (points_[a] == L) {
        // The refresh range before touches L, so the two are joined by starting from its point.
        if (a > 0) {
            start = a - 1;
        } else {
            start = 0;
            firstRangeReferesh_ = !firstRangeReferesh_;
        }
    } else if (b - a >= 2) {
        // The point after a opens a refresh range that the new one swallows, so it is reused.
        // Adding 5 to 25 to 0, 10, 20, 30 gives 0, 5, 25, 30.
        points_[a + 1] = L;
        start = a + 1;
    } else {
        // Reached only when b is the closing point, which must stay, so L needs a point of its own
        // and b shifts by one.
        insertPointAtIndex(L, a + 1);
        ++b;
        start = a + 1;
    }
    removePointsBetweenAnd(start, b);
    currentIndex_ = 0;
}

void VXRefreshRangeArray::moveToRangeOfOffset(uint64_t offset)
{
    const uint64_t ranges = points_.size() < 2 ? 0 : points_.size() - 1;
    if (ranges == 0 || offset >= points_.back())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("VXRefreshRangeArray: moveToRangeOfOffset - couldn't locate range"));
    // Merging can shorten the list, so the remembered index is brought back within it before it is
    // used.
    if (currentIndex_ >= ranges)
        currentIndex_ = ranges - 1;
    // Walking from the remembered range makes queries in text order cheap. The first point stays
    // 0, which stops this loop.
    while (offset < points_[currentIndex_])
        --currentIndex_;
    while (offset >= points_[currentIndex_ + 1])
        ++currentIndex_;
}

bool VXRefreshRangeArray::shouldRefreshLineAtOffset(uint64_t offset)
{
    if (currentIndex_ + 1 >= points_.size() || offset < points_[currentIndex_] || offset >= points_[currentIndex_ + 1])
        moveToRangeOfOffset(offset);
    return refreshes(currentIndex_);
}

uint64_t VXRefreshRangeArray::count() const
{
    const uint64_t n = points_.size();
    if (n < 2) {
        VXLog_imp(1, "%s invalid refresh range", "-[VXRefreshRangeArray count]");
        return 0;
    }
    // An even number of ranges splits equally; with an odd number, the first range's kind has one
    // more. Points 0, 10, 20, 30 with keep first give 1.
    if (n % 2 == 1)
        return (n - 1) / 2;
    return firstRangeReferesh_ ? n / 2 : n / 2 - 1;
}

QString VXRefreshRangeArray::description() const
{
    QString ranges;
    if (points_.empty()) {
        ranges = QStringLiteral("empty/invalid");
    } else {
        for (uint64_t k = 0; k + 1 < points_.size(); ++k)
            if (refreshes(k))
                ranges += QStringLiteral("\t(%1, %2)\n").arg(points_[k]).arg(points_[k + 1] - points_[k]);
    }
    return QStringLiteral("%1\n{%2}").arg(pf::Object::description(), ranges);
}

QString VXRefreshRangeArray::graphicDescription() const
{
    QString out;
    // One digit per offset: points 0, 2, 5 with keep first give 00111.
    for (uint64_t k = 0; k + 1 < points_.size(); ++k)
        out += QString(static_cast<qsizetype>(points_[k + 1] - points_[k]), refreshes(k) ? QLatin1Char('1') : QLatin1Char('0'));
    return out;
}

bool VXRefreshRangeArray::testImplementationWithStartRangesCountStringLength(const pf::Range* ranges, uint64_t count,
                                                                             uint64_t stringLength)
{
    // Tries every non-empty subrange on top of the given ranges and compares each offset with a
    // plain bool list. The work grows with the cube of the length, so it suits short lengths;
    // length 0 returns true untested.
    for (uint64_t i = 0; i < stringLength; ++i) {
        for (uint64_t j = i + 1; j <= stringLength; ++j) {
            VXRefreshRangeArray array(stringLength);
            std::vector<bool> expected(stringLength, false);
            auto add = [&](pf::Range r) {
                array.addRefreshRange(r);
                for (uint64_t o = r.location; o < pf::maxRange(r) && o < stringLength; ++o)
                    expected[o] = true;
            };
            for (uint64_t k = 0; k < count; ++k)
                add(ranges[k]);
            add(pf::makeRange(i, j - i));
            for (uint64_t o = 0; o < stringLength; ++o)
                if (array.shouldRefreshLineAtOffset(o) != expected[o])
                    return false;
        }
    }
    return true;
}
