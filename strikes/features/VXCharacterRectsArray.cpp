/*
 * Keeps character records sorted by the middle of their two sides, and answers edge and position
 * questions by scanning them in that order. Because insertion fixes the order, the scans need no
 * sorting and can stop at the first match, except the nearest-side search, which visits each side.
 * Records go in and come out by value, so changing a returned record leaves the array as it was.
 */
#include "strikes/features/VXCharacterRectsArray.h"

#include <cmath>

namespace {

constexpr uint64_t kCharacterRectsGrowth = 10;
// Where the nearest-side search starts: further than any side of a line.
constexpr double kFarDistance = 10000;

double middleOf(const VXCharacterRect& rect)
{
    return (rect.left.x + rect.right.x) / 2;
}

} // namespace

VXCharacterRectsArray::VXCharacterRectsArray()
    : rects_(VXStructMutableArray::initWithUnitSizeBlockSize(sizeof(VXCharacterRect), kCharacterRectsGrowth))
{
}

void VXCharacterRectsArray::addCharacterRect(const VXCharacterRect& rect)
{
    const double middle = middleOf(rect);
    for (uint64_t i = 0; i < count(); ++i) {
        // The strict comparison puts a newcomer after its equals: with middles 5, 15 and 20, a new
        // 15 goes in at index 2.
        if (middleOf(rectAtIndex(i)) > middle) {
            rects_->insertDataAtIndex(&rect, i);
            return;
        }
    }
    rects_->addData(&rect);
}

VXCharacterRect VXCharacterRectsArray::rectAtIndex(uint64_t index) const
{
    return *static_cast<const VXCharacterRect*>(rects_->dataAtIndex(index));
}

uint64_t VXCharacterRectsArray::indexForEdge(VXCharacterEdge edge) const
{
    for (uint64_t i = 0; i < count(); ++i) {
        const VXCharacterRect rect = rectAtIndex(i);
        if (VXCharacterEdgesEqual(rect.left.edge, edge) || VXCharacterEdgesEqual(rect.right.edge, edge))
            return i;
    }
    return VXCharacterRectsNotFound;
}

double VXCharacterRectsArray::positionForEdge(VXCharacterEdge edge) const
{
    for (uint64_t i = 0; i < count(); ++i) {
        const VXCharacterRect rect = rectAtIndex(i);
        if (VXCharacterEdgesEqual(rect.left.edge, edge))
            return rect.left.x;
        if (VXCharacterEdgesEqual(rect.right.edge, edge))
            return rect.right.x;
    }
    // Zero can also be a real position, so a caller that must tell the two apart asks indexForEdge
    // first.
    return 0;
}

VXCharacterEdge VXCharacterRectsArray::edgeForPosition(double x) const
{
    VXCharacterEdge best = VXCharacterEdgeMake(VXCharacterRectsNotFound, true);
    double bestDistance = kFarDistance;
    bool first = true;
    auto visit = [&](const VXCharacterSide& side) {
        const double distance = std::fabs(side.x - x);
        // The first side is taken whatever its distance, so a filled array yields one of its own
        // edges; only an empty one leaves the not-found offset. With sides at 0, 10, 10 and 20 and
        // x at 15, the first side at 10 wins.
        if (first || distance < bestDistance) {
            best = side.edge;
            bestDistance = distance;
            first = false;
        }
    };
    for (uint64_t i = 0; i < count(); ++i) {
        const VXCharacterRect rect = rectAtIndex(i);
        visit(rect.left);
        visit(rect.right);
    }
    return best;
}

VXCharacterEdge VXCharacterRectsArray::rightEdgeForPosition(double x) const
{
    for (uint64_t i = 0; i < count(); ++i) {
        const VXCharacterRect rect = rectAtIndex(i);
        // A side exactly at x does not count, so repeated steps move on: with characters at 0 to
        // 10 and 10 to 20, x at 10 gives the edge at 20.
        if (rect.right.x > x)
            return rect.right.edge;
    }
    return VXCharacterEdgeMake(VXCharacterRectsNotFound, false);
}

VXCharacterEdge VXCharacterRectsArray::leftEdgeForPosition(double x) const
{
    // The index is unsigned, so the loop counts down to 1 and reads i - 1; testing for i >= 0
    // would never end.
    for (uint64_t i = count(); i > 0; --i) {
        const VXCharacterRect rect = rectAtIndex(i - 1);
        if (rect.left.x < x)
            return rect.left.edge;
    }
    return VXCharacterEdgeMake(VXCharacterRectsNotFound, false);
}
