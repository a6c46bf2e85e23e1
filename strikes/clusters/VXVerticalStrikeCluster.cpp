#include "strikes/clusters/VXVerticalStrikeCluster.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

namespace {

pf::Rect unitedRect(const pf::Rect& a, const pf::Rect& b)
{
    const double minX = std::min(a.origin.x, b.origin.x), minY = std::min(a.origin.y, b.origin.y);
    const double maxX = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double maxY = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

} // namespace

pf::Ref<VXVerticalStrikeCluster> VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(
    std::vector<pf::Ref<VXStrike>> strikes, pf::Range logicalRange)
{
    return pf::make<VXVerticalStrikeCluster>(std::move(strikes), logicalRange);
}

VXVerticalStrikeCluster::VXVerticalStrikeCluster(std::vector<pf::Ref<VXStrike>> strikes, pf::Range logicalRange)
    : VXContainerStrike(std::move(strikes), logicalRange)
{
    // The base measured as a plain container; measure as a stack.
    calculateMeasures();
}

void VXVerticalStrikeCluster::calculateMeasures()
{
    double width = 0, height = 0;
    for (const pf::Ref<VXStrike>& child : strikes()) {
        width = std::max(width, child->advance().width);
        height += child->advance().height;
    }
    mutableBounds().size = {width, height};
}

void VXVerticalStrikeCluster::layout()
{
    double below = 0;
    for (auto child = strikes().rbegin(); child != strikes().rend(); ++child) {
        (*child)->layout();
        below += (*child)->translateTo(0, below).height;
    }
}

VXCharacterEdge VXVerticalStrikeCluster::hitTestStrike(pf::Point point, bool adjustForClick) const
{
    const pf::Point local = pointToLocalPoint(point);
    // Beyond the lines: the start of the first or the end of the last. A
    // page's cluster may span from the start of the text while its lines
    // begin further on, so its own range does not tell.
    if (local.y < 0)
        return VXCharacterEdgeMake(strikes().empty() ? logicalEnd() : logicalOffset() + strikes().back()->logicalEnd(),
                                   false);
    if (local.y >= advance().height)
        return VXCharacterEdgeMake(
            strikes().empty() ? logicalOffset() : logicalOffset() + strikes().front()->logicalOffset(), true);
    double bandBottom = 0;
    for (auto child = strikes().rbegin(); child != strikes().rend(); ++child) {
        const double bandTop = bandBottom + (*child)->advance().height;
        if (local.y >= bandBottom && local.y < bandTop) {
            const VXCharacterEdge hit = (*child)->hitTestStrike(local, adjustForClick);
            return VXCharacterEdgeMake(hit.offset + logicalOffset(), hit.leadingEdge);
        }
        bandBottom = bandTop;
    }
    VXLog_imp(1, "VXVerticalStrikeCluster:pixelToChar:Should never get here");
    // All bits set: no character (the sentinel of this answer).
    return VXCharacterEdgeMake(~uint64_t(0), false);
}

// The lines in between lie inside the first and the last, which alone can
// reach beyond the cluster (the first upwards, the last downwards).
pf::Rect VXVerticalStrikeCluster::refreshingBounds() const
{
    pf::Rect result = bounds();
    if (strikes().empty())
        return result;
    auto moved = [this](const pf::Rect& r) {
        return pf::Rect{{r.origin.x + origin().x, r.origin.y + origin().y}, r.size};
    };
    result = unitedRect(result, moved(strikes().front()->refreshingBounds()));
    if (strikes().size() > 1)
        result = unitedRect(result, moved(strikes().back()->refreshingBounds()));
    return result;
}
