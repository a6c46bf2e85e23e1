/*
 * Collects the guides of a page and snaps frames to them. A guide is a position on one axis with a
 * range along the other, and it acts on a frame only where the two overlap in that range. Guides
 * come from the page, its content area, its columns and its floating elements, and pass through
 * one function that replaces a listed guide by a wider one at the same position. A move gets a
 * signed shift from the guide and applies it itself; a resize asks about the dragged edge and then
 * lets the guide compute the new frame.
 */
#include "object-editing/guides/VXTrackingGuideLocation.h"

#include "rendering/page/VXTextShowingPage.h"

#include "strikes/placed/VXFloatingElementRendering.h"

#include <cmath>
#include <functional>

// A vertical guide has a fixed x and can meet the left or right edge, a horizontal one the top or
// bottom. Part 2 therefore gives the minimum X for a vertical guide and the maximum Y for a
// horizontal one, while part 3 gives none for a vertical guide.
int32_t VXRectPartEdgeForGuide(VXGraphicObjectRectPart part, bool vertical)
{
    if (vertical) {
        if (part == 2 || part == 8 || part == 9)
            return VXRectEdgeMinX;
        if (part == 4 || part == 5 || part == 6)
            return VXRectEdgeMaxX;
        return VXRectEdgeNone;
    }
    if (part == 2 || part == 3 || part == 4)
        return VXRectEdgeMaxY;
    if (part == 6 || part == 7 || part == 8)
        return VXRectEdgeMinY;
    return VXRectEdgeNone;
}

// The result is the edge's coordinate, then its start and length along the other axis. The maximum
// X edge of a 100 x 50 rectangle at (10, 20) is 110, 20, 50.
VXRectEdge VXRectEdgeOfRect(int32_t edge, pf::Rect r)
{
    switch (edge) {
    case VXRectEdgeMaxY: return {pf::maxY(r), pf::minX(r), pf::width(r)};
    case VXRectEdgeMinY: return {pf::minY(r), pf::minX(r), pf::width(r)};
    case VXRectEdgeMinX: return {pf::minX(r), pf::minY(r), pf::height(r)};
    case VXRectEdgeMaxX: return {pf::maxX(r), pf::minY(r), pf::height(r)};
    default: return {0, 0, 0};
    }
}

pf::Rect VXRectSnapEdgeToPosition(VXGraphicObjectRectPart part, bool vertical, bool constrain, double position,
                                  pf::Rect rect)
{
    const pf::Rect old = pf::standardizeRect(rect);
    pf::Rect r = old;
    switch (VXRectPartEdgeForGuide(part, vertical)) {
    case VXRectEdgeMaxY: r.size.height = position - old.origin.y; break;
    case VXRectEdgeMinY:
        r.origin.y = position;
        r.size.height = pf::maxY(old) - position;
        break;
    // Moving a minimum edge changes origin and size together so that the far edge stays: x = 10
    // and width 90 snapped to 6 become x = 6 and width 94, still ending at 100.
    case VXRectEdgeMinX:
        r.origin.x = position;
        r.size.width = pf::maxX(old) - position;
        break;
    case VXRectEdgeMaxX: r.size.width = position - old.origin.x; break;
    default: return rect;
    }
    // A frame without height has no proportion to keep, and the division below would fail.
    if (!constrain || old.size.height == 0)
        return r;
    const double a = old.size.width / old.size.height;
    if (vertical) {
        // The vertical guide has fixed the width, so the height follows from the old proportion:
        // 200 x 100 widened to 210 becomes 105 high. A zero width gives no ratio to divide by, so
        // the height is then left alone.
        const double h = a != 0 ? r.size.width / a : r.size.height;
        // The height change is taken up on the dragged side: top corners keep the bottom edge,
        // bottom corners keep the top edge, and side handles keep the middle.
        if (part == 2 || part == 4)
            r.origin.y = pf::minY(old);
        else if (part == 6 || part == 8)
            r.origin.y = pf::maxY(old) - h;
        else if (part == 5 || part == 9)
            r.origin.y = pf::midY(old) - h / 2;
        else
            return r;
        r.size.height = h;
    } else {
        // The same in the other direction: the height is fixed by the guide, the width follows,
        // and the side opposite the handle, or the middle for top and bottom handles, stays.
        const double w = a * r.size.height;
        if (part == 4 || part == 6)
            r.origin.x = pf::minX(old);
        else if (part == 3 || part == 7)
            r.origin.x = pf::midX(old) - w / 2;
        else if (part == 2 || part == 8)
            r.origin.x = pf::maxX(old) - w;
        else
            return r;
        r.size.width = w;
    }
    return r;
}

bool VXTrackingGuideLocation::shouldSnapToRectDelta(pf::Rect rect, double* delta) const
{
    const double limitEnd = VXFloatRangeMax(limit_);
    // The comparisons are strict, so a frame that merely touches the end of the guide's range does
    // not snap.
    const bool overlaps = vertical_ ? (pf::minY(rect) < limitEnd && pf::maxY(rect) > limit_.location)
                                    : (pf::minX(rect) < limitEnd && pf::maxX(rect) > limit_.location);
    if (!overlaps)
        return false;
    const double edges[3] = {vertical_ ? pf::minX(rect) : pf::minY(rect), vertical_ ? pf::midX(rect) : pf::midY(rect),
                             vertical_ ? pf::maxX(rect) : pf::maxY(rect)};
    // The first edge within reach wins, in the order minimum, middle, maximum, even if a later one
    // is closer.
    for (double edge : edges) {
        if (std::fabs(position_ - edge) < MoveSnapDistance) {
            if (delta)
                *delta = position_ - edge;
            return true;
        }
    }
    return false;
}

bool VXTrackingGuideLocation::shouldSnapRectPartOfRectToleranceDelta(VXGraphicObjectRectPart part, pf::Rect rect,
                                                                     double tolerance, double* delta) const
{
    // The delta is cleared first, so it reads 0 whenever the answer is false.
    if (delta)
        *delta = 0;
    const int32_t code = VXRectPartEdgeForGuide(part, vertical_);
    if (code == VXRectEdgeNone)
        return false;
    const VXRectEdge edge = VXRectEdgeOfRect(code, rect);
    const double d = std::fabs(edge.coordinate - position_);
    // Written as a negated comparison, this also turns away a distance that is not a number.
    if (!(d < tolerance))
        return false;
    const bool overlaps = edge.start < VXFloatRangeMax(limit_) && limit_.location < edge.start + edge.length;
    if (overlaps && delta)
        *delta = d;
    return overlaps;
}

pf::Rect VXTrackingGuideLocation::snapRectPartOfRectConstrain(VXGraphicObjectRectPart part, pf::Rect rect,
                                                              bool constrain) const
{
    return VXRectSnapEdgeToPosition(part, vertical_, constrain, position_, rect);
}

bool VXTrackingGuideLocation::isEqualToTrackingGuideLocation(const VXTrackingGuideLocation* other) const
{
    return other && other->position_ == position_ && VXFloatRangesEqual(other->limit_, limit_) &&
           other->vertical_ == vertical_;
}

bool VXTrackingGuideLocation::isEqual(const pf::Object* other) const
{
    return isEqualToTrackingGuideLocation(dynamic_cast<const VXTrackingGuideLocation*>(other));
}

size_t VXTrackingGuideLocation::hash() const
{
    // The range is left out of the hash. Equal guides still hash alike, and guides differing in
    // range alone merely collide.
    return std::hash<double>()(position_) ^ (vertical_ ? 1 : 0);
}

bool VXTrackingGuideLocation::isBetterThenGuide(const VXTrackingGuideLocation* listed) const
{
    if (!listed || listed->vertical_ != vertical_ || listed->position_ != position_)
        return false;
    // Better means covering the whole range of the listed guide, and an equal range counts too. At
    // the same position, 0 to 800 beats 100 to 300.
    return limit_.location <= listed->limit_.location && VXFloatRangeMax(listed->limit_) <= VXFloatRangeMax(limit_);
}

QString VXTrackingGuideLocation::description() const
{
    return QStringLiteral("<%1 guide at %2, %3 + %4>")
        .arg(vertical_ ? QStringLiteral("vertical") : QStringLiteral("horizontal"))
        .arg(position_)
        .arg(limit_.location)
        .arg(limit_.length);
}

void VXAddTrackingGuide(pf::Ref<VXTrackingGuideLocation> guide, pf::MutableArray* guides)
{
    for (uint64_t i = 0; i < guides->count(); ++i) {
        auto* listed = dynamic_cast<VXTrackingGuideLocation*>(guides->objectAtIndex(i));
        if (guide->isBetterThenGuide(listed)) {
            // Replacing in place keeps the list order, which decides ties between equally near
            // guides. The search ends at the first guide replaced; a guide that covers none is
            // appended.
            guides->replaceObjectAtIndexWithObject(i, guide);
            return;
        }
    }
    guides->addObject(guide);
}

namespace {

void addSixGuides(pf::Rect r, pf::MutableArray* guides)
{
    // A rectangle of 600 x 800 at the origin gives vertical guides at x 0, 300 and 600 that run
    // from y 0 to 800, and horizontal ones at y 0, 400 and 800 that run from x 0 to 600.
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    for (double position : {x, x + 0.5 * w, x + w})
        VXAddTrackingGuide(pf::make<VXTrackingGuideLocation>(position, VXFloatRangeMake(y, h), true), guides);
    for (double position : {y, y + 0.5 * h, y + h})
        VXAddTrackingGuide(pf::make<VXTrackingGuideLocation>(position, VXFloatRangeMake(x, w), false), guides);
}

} // namespace

pf::Ref<pf::Array> VXPossibleTrackingGuideLocations(const VXTextShowingPage* page, const QString* excludedID)
{
    auto guides = pf::MutableArray::create();
    // Without a page the result is an empty array, not null.
    if (!page)
        return guides;
    const pf::Rect pageBounds = page->textPageBounds();
    addSixGuides(pf::makeRect(0, 0, pageBounds.size.width, pageBounds.size.height), guides.get());
    addSixGuides(page->textPageContentBounds(), guides.get());
    for (const pf::Rect& column : page->textPageColumnRects())
        addSixGuides(column, guides.get());
    if (const pf::Array* elements = page->textPageFloatingElements()) {
        // Guides of floating elements run across the whole page, not just along the element, so
        // that a frame far away from it can still line up.
        const VXFloatRange across = VXFloatRangeMake(pageBounds.origin.x, pageBounds.size.width);
        const VXFloatRange down = VXFloatRangeMake(pageBounds.origin.y, pageBounds.size.height);
        for (uint64_t i = 0; i < elements->count(); ++i) {
            auto* element = dynamic_cast<VXFloatingElementRendering*>(elements->objectAtIndex(i));
            // A null excluded identifier leaves no element out.
            if (!element || (excludedID && element->identification() == *excludedID))
                continue;
            const pf::Rect f = element->frame();
            for (double position : {pf::minY(f), pf::midY(f), pf::maxY(f)})
                VXAddTrackingGuide(pf::make<VXTrackingGuideLocation>(position, across, false), guides.get());
            for (double position : {pf::minX(f), pf::midX(f), pf::maxX(f)})
                VXAddTrackingGuide(pf::make<VXTrackingGuideLocation>(position, down, true), guides.get());
        }
    }
    return guides;
}

VXFloatingElementRendering* VXFloatingElementRenderingOnPage(const VXTextShowingPage* page, const QString& identification)
{
    // A null page or a page without floating elements ends in null, like an identifier that is not
    // found. The pointer returned carries no reference for the caller.
    const pf::Array* elements = page ? page->textPageFloatingElements() : nullptr;
    for (uint64_t i = 0; elements && i < elements->count(); ++i) {
        auto* element = dynamic_cast<VXFloatingElementRendering*>(elements->objectAtIndex(i));
        if (element && element->identification() == identification)
            return element;
    }
    return nullptr;
}
