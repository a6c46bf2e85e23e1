#include "strikes/lines/VXContainerStrike.h"

#include "strikes/lines/VXLineStrike.h"

#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"

VXContainerStrike::VXContainerStrike(std::vector<pf::Ref<VXStrike>> strikes, pf::Range logicalRange)
    : VXStrike(logicalRange), strikes_(std::move(strikes))
{
    calculateMeasures();
}

void VXContainerStrike::layout()
{
    for (const pf::Ref<VXStrike>& child : strikes_)
        child->layout();
}

// No culling here: a child may draw beyond its bounds (decoration lines,
// marks), and the line above decides whether the container is drawn at all.
void VXContainerStrike::drawChildren(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                                     VXRenderingDelegate* delegate, bool background)
{
    if (!context)
        return;
    context->saveGState();
    context->translate(origin().x, origin().y);
    const pf::Rect local = pf::offsetRect(rect, -origin().x, -origin().y);
    for (const pf::Ref<VXStrike>& child : strikes_) {
        if (background)
            child->drawStrikeBackground(context, local, renderOptions, delegate);
        else
            child->drawStrike(context, local, renderOptions, delegate);
    }
    context->restoreGState();
}

void VXContainerStrike::drawStrike(pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions,
                                   VXRenderingDelegate* delegate)
{
    drawChildren(context, rect, renderOptions, delegate, false);
}

void VXContainerStrike::drawStrikeBackground(pf::GraphicsContext* context, const pf::Rect& rect,
                                             uint32_t renderOptions, VXRenderingDelegate* delegate)
{
    drawChildren(context, rect, renderOptions, delegate, true);
}

std::optional<size_t> VXContainerStrike::childIndexHoldingLocalOffset(uint64_t local) const
{
    for (size_t i = 0; i < strikes_.size(); ++i) {
        if (strikes_[i]->offsetInStrike(local))
            return i;
    }
    return std::nullopt;
}

pf::Point VXContainerStrike::getCharacterEdgePosition(VXCharacterEdge edge) const
{
    const uint64_t local = localOffset(edge.offset);
    // A trailing edge belongs to the character before it, so the caret at the
    // end of a child stays with that child.
    const uint64_t probe = !edge.leadingEdge && edge.offset != logicalOffset() && local > 0 ? local - 1 : local;
    if (const auto index = childIndexHoldingLocalOffset(probe)) {
        const pf::Point p = strikes_[*index]->getCharacterEdgePosition(VXCharacterEdgeMake(local, edge.leadingEdge));
        return {p.x + origin().x, p.y + origin().y};
    }
    VXLog_imp(1, "getCharacterEdgePosition:should nevert ger here");
    return origin();
}

std::optional<std::vector<pf::Rect>> VXContainerStrike::getSelectionRegion(pf::Range range, bool leadingEdge,
                                                                          bool unifyHeight) const
{
    if (strikes_.empty() || !rangeRelevantToStrike(range, leadingEdge))
        return std::nullopt;
    const pf::Range local = FitCharacterRange(range, logicalRange());
    std::vector<pf::Rect> rects;
    for (const pf::Ref<VXStrike>& child : strikes_) {
        const auto childRects = child->getSelectionRegion(local, leadingEdge, unifyHeight);
        if (!childRects || childRects->empty()) {
            if (!rects.empty())
                break;
            continue;
        }
        for (const pf::Rect& r : *childRects)
            rects.push_back(pf::offsetRect(r, origin().x, origin().y));
    }
    if (rects.empty())
        return std::nullopt;
    return rects;
}

pf::Rect VXContainerStrike::refreshRectForRange(pf::Range range) const
{
    if (strikes_.empty() || !rangeRelevantToStrike(range, true))
        return pf::ZeroRect;
    const pf::Range local = FitCharacterRange(range, logicalRange());
    pf::Rect result = pf::ZeroRect;
    for (const pf::Ref<VXStrike>& child : strikes_) {
        const pf::Rect r = child->refreshRectForRange(local);
        if (!pf::rectIsEmpty(r))
            result = result == pf::ZeroRect ? pf::offsetRect(r, origin().x, origin().y)
                                             : pf::rectUnion(result, pf::offsetRect(r, origin().x, origin().y));
    }
    return result;
}

VXStrike* VXContainerStrike::strikeAtOffset(uint64_t offset)
{
    const uint64_t local = localOffset(offset);
    if (const auto index = childIndexHoldingLocalOffset(local))
        return strikes_[*index]->strikeAtOffset(local);
    VXLog_imp(1, "strikeAtOffset:should nevert ger here");
    return nullptr;
}

VXLineStrike* VXContainerStrike::lineStrikeAtOffset(uint64_t offset)
{
    const uint64_t local = localOffset(offset);
    if (const auto index = childIndexHoldingLocalOffset(local))
        return strikes_[*index]->lineStrikeAtOffset(local);
    VXLog_imp(1, "lineStrikeAtOffset: should nevert ger here");
    return nullptr;
}

uint64_t VXContainerStrike::lineIndexForOffset(uint64_t offset) const
{
    if (const auto index = childIndexHoldingLocalOffset(localOffset(offset)))
        return *index;
    return VXStrikeNotFound;
}

VXLineStrike* VXContainerStrike::lineStrikeForLineIndex(uint64_t index)
{
    if (index >= strikes_.size())
        return nullptr;
    return dynamic_cast<VXLineStrike*>(strikes_[index].get());
}

void VXContainerStrike::clearSpellingMarksRendering()
{
    for (const pf::Ref<VXStrike>& child : strikes_)
        child->clearSpellingMarksRendering();
}

void VXContainerStrike::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation,
                                                VXRenderingDelegate* delegate)
{
    const pf::Point moved{translation.x + origin().x, translation.y + origin().y};
    for (const pf::Ref<VXStrike>& child : strikes_)
        child->setupPDFAnchorsAndLinks(context, moved, delegate);
}

QString VXContainerStrike::firstPDFDestination() const
{
    for (const pf::Ref<VXStrike>& child : strikes_) {
        const QString name = child->firstPDFDestination();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

void VXContainerStrike::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation,
                                            VXRenderingDelegate* delegate)
{
    const pf::Point moved{viewTranslation.x + origin().x, viewTranslation.y + origin().y};
    for (const pf::Ref<VXStrike>& child : strikes_)
        child->addViewFeatureZones(zones, moved, delegate);
}

void VXContainerStrike::renderLineNumbersWithAttributes(const VXLineNumberingAttributes* attributes,
                                                        pf::MutableArray* renderings, pf::Point translation)
{
    const pf::Point moved{translation.x + origin().x, translation.y + origin().y};
    for (const pf::Ref<VXStrike>& child : strikes_)
        child->renderLineNumbersWithAttributes(attributes, renderings, moved);
}

void VXContainerStrike::renderGhostInlineIndicators(pf::Point translation, const pf::Ref<VXDocumentPart>& basePart,
                                                    uint64_t offset, int64_t offsetCorrection,
                                                    pf::Ref<pf::MutableArray>& indicators)
{
    const pf::Point moved{translation.x, translation.y + origin().y};
    for (const pf::Ref<VXStrike>& child : strikes_)
        child->renderGhostInlineIndicators(moved, basePart, offset + logicalOffset(), offsetCorrection, indicators);
}
