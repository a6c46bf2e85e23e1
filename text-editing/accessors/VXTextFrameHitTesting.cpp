/*
 * Finds the text frame under a point, or the nearest one, and asks that frame's strike container
 * which character edge the point names. The other half turns a text range into selection
 * rectangles and draws the text inside them into an image. The point lookup works in the parent
 * view's space and converts to the frame's own only once a frame is chosen; selection rectangles
 * stay in container space until the image is placed in the view.
 */
#include "text-editing/accessors/VXTextFrameHitTesting.h"

#include "text-editing/accessors/VXEditorView.h"

#include "strikes/base/VXStrikeContainer.h"

#include <cmath>

VXTextFrameAccessor* VXTextFrameAccessorHitByPointInTextFramesWithParentView(const pf::Array* accessors,
                                                                             const VXEditorView* parentView,
                                                                             pf::Point point)
{
    VXTextFrameAccessor* nearest = nullptr;
    double nearestDistance = 0;
    for (uint64_t i = 0; accessors && i < accessors->count(); ++i) {
        auto* accessor = dynamic_cast<VXTextFrameAccessor*>(accessors->objectAtIndex(i));
        // Without a view of its own a frame can't be mapped into the named parent, so it is passed
        // over.
        if (!accessor || (parentView && !accessor->view()))
            continue;
        const pf::Rect frame = accessor->transRectToView(pf::Rect{pf::ZeroPoint, accessor->textFrameSize()}, parentView);
        if (pf::rectContainsPoint(frame, point))
            return accessor;
        const double distance = VXClosestEdgeDelta(point, frame);
        // The strict comparison keeps the earlier frame when two are equally far.
        if (!nearest || distance < nearestDistance) {
            nearest = accessor;
            nearestDistance = distance;
        }
    }
    return nearest;
}

VXCharacterEdge VXHitTestPointInTextFramesWithParentView(const pf::Array* accessors, const VXEditorView* parentView,
                                                         pf::Point point)
{
    VXTextFrameAccessor* accessor = VXTextFrameAccessorHitByPointInTextFramesWithParentView(accessors, parentView, point);
    if (!accessor)
        return VXCharacterEdgeMake(pf::NotFound, true);
    return accessor->strikeContainer()->hitTestContainerPoint(accessor->transPointFromView(point, parentView));
}

std::optional<std::vector<pf::Rect>> VXSelectionRegionForRangeInContainer(pf::Range range,
                                                                          const VXStrikeContainer* container,
                                                                          pf::Rect* outBounds)
{
    if (outBounds)
        *outBounds = pf::ZeroRect;
    if (!container || pf::intersectionRange(range, container->logicalRange()).length == 0)
        return std::nullopt;
    std::optional<std::vector<pf::Rect>> rects =
        container->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, true, true);
    pf::Rect bounds = pf::ZeroRect;
    // A zero-width bounds is replaced, not joined, since a union with the zero rectangle would
    // stretch to the origin: a rectangle from x 100 to 150 would count as 0 to 150.
    for (const pf::Rect& r : rects ? *rects : std::vector<pf::Rect>{})
        bounds = bounds.size.width == 0 ? r : pf::rectUnion(bounds, r);
    if (outBounds)
        *outBounds = bounds;
    return rects;
}

VXDragImage VXImageForRangeInTextFrameAccessor(uint64_t location, uint64_t length, VXTextFrameAccessor* accessor,
                                               bool dark)
{
    VXDragImage result;
    if (!accessor)
        return result;
    VXStrikeContainer* container = accessor->strikeContainer();
    pf::Rect bounds;
    std::optional<std::vector<pf::Rect>> rects =
        VXSelectionRegionForRangeInContainer(pf::makeRange(location, length), container, &bounds);
    // A null container also ends here, as its bounds come back zero, so container can be used
    // below.
    if (bounds.size.width <= 0 || bounds.size.height <= 0)
        return result;
    const pf::Rect inView = accessor->transRectToView(pf::Rect{pf::ZeroPoint, bounds.size}, accessor->view());
    // The width alone sets the scale for both axes: 200 units shown 300 wide give 1.5, and a
    // height of 20 becomes 30.
    const double scale = inView.size.width / bounds.size.width;
    result.size = pf::Size{bounds.size.width * scale, bounds.size.height * scale};
    result.image = pf::GraphicsContext::createImage(int(std::ceil(result.size.width)), int(std::ceil(result.size.height)));
    if (!result.image)
        return result;
    pf::GraphicsContext* context = result.image.get();
    context->saveGState();
    if (scale != 1)
        context->scale(scale, scale);
    // Set after the scale, so the shift is in container units and brings the selection's corner to
    // the image's zero.
    context->translate(-bounds.origin.x, -bounds.origin.y);
    if (rects && !rects->empty()) {
        for (const pf::Rect& r : *rects) {
            context->moveTo(r.origin);
            context->lineTo(pf::Point{r.origin.x + r.size.width, r.origin.y});
            context->lineTo(pf::Point{r.origin.x + r.size.width, r.origin.y + r.size.height});
            context->lineTo(pf::Point{r.origin.x, r.origin.y + r.size.height});
            context->closePath();
        }
        context->clipToPath();
    }
    // The clip is already in place, so this shift moves only the text, whose drawing rectangle
    // starts at origin.
    const pf::Point origin = container->getOrigin();
    context->translate(-origin.x, -origin.y);
    context->setAlpha(0.7);
    container->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{origin, container->getBounds()}, context,
                                                                 dark ? 0x4C4u : 0xC4u, nullptr);
    context->restoreGState();
    result.origin = accessor->transPointToView(bounds.origin, accessor->view());
    return result;
}
