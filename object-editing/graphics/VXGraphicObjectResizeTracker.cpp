/*
 * Drives a handle drag from press to release. The start stores the object's place, frame, view and
 * snap size, and each later step computes the new frame from that stored frame, not from the
 * previous result, so snaps do not pile up. A step tries the offered size first and turns to the
 * page's guides if no dimension snapped. The stop clears the guides and closes the session that
 * the start opened. The static functions draw the handles and mark their cursor zones from the
 * same part points the hit test uses.
 */
#include "object-editing/graphics/VXGraphicObjectResizeTracker.h"

#include "object-editing/guides/VXTrackingGuideLocation.h"
#include "text-editing/accessors/VXTransformFunctions.h"

#include "strikes/features/VXViewFeatureZone.h"

#include <cmath>

VXGraphicObjectResizeTracker::VXGraphicObjectResizeTracker(VXGraphicObjectTrackerOwner* owner,
                                                           pf::Ref<pf::Object> editorObject,
                                                           VXGraphicObjectEditor* editor,
                                                           VXGraphicObjectRectPart partHit, pf::Point delta,
                                                           bool constrain, bool snapToGuides)
    : owner_(owner), editorObject_(std::move(editorObject)), editor_(editor), partHit_(partHit), delta_(delta),
      constrain_(constrain), snapToGuides_(snapToGuides)
{
}

void VXGraphicObjectResizeTracker::drawHandlesForRectContextCtmRenderOptions(pf::Rect rect,
                                                                             pf::GraphicsContext* context,
                                                                             const VXAffineTransform& ctm,
                                                                             uint32_t renderOptions)
{
    for (int32_t part = 2; part <= 9; ++part) {
        const pf::Point p = VXRectPartPoint(part, rect);
        VXDrawObjectHandle(context, renderOptions, p.x, p.y, ctm);
    }
    // The centre gets a square as well, but the hit test covers parts 2 to 9, so pressing it does
    // not start a resize by itself.
    const pf::Point centre = VXRectPartPoint(VXGraphicObjectRectPartCenter, rect);
    VXDrawObjectHandle(context, renderOptions, centre.x, centre.y, ctm);
}

void VXGraphicObjectResizeTracker::addViewFeatureZonesForHandlesWithRect(pf::MutableArray* zones, pf::Rect rect)
{
    // Here the tolerance is the full side of the zone, while the hit test takes it as a radius. A
    // handle at (100, 50) gets the zone from (90, 40) to (110, 60).
    const double t = handleTolerance();
    for (int32_t part = 2; part <= 9; ++part) {
        const pf::Point p = VXRectPartPoint(part, rect);
        zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(VXRectPartCursorType(part),
                                                                    pf::makeRect(p.x - t / 2, p.y - t / 2, t, t)));
    }
}

void VXGraphicObjectResizeTracker::startTrackingWithViewPoint(pf::Point)
{
    snapToSize_ = editor_->snapToSizeForRectPart(partHit_);
    // The drag works on the object as it was laid out at the press: the
    // pages are laid out again only after the release, so that during the
    // drag the object's text frame may no longer be found.
    startPlace_ = editor_->elementRootContainerTransformAndView();
    startFrame_ = editor_->elementFrameInRootContainer();
    startView_ = editor_->getObjectFrameAndView(nullptr);
    // From here on view() and the steps read the stored values, so all of them must be filled in
    // before this is set.
    started_ = true;
    editor_->beginDirectManipulationSession();
}

void VXGraphicObjectResizeTracker::trackToViewPoint(pf::Point point)
{
    const VXTransformAndView tv = started_ ? startPlace_ : editor_->elementRootContainerTransformAndView();
    const pf::Rect frame = started_ ? startFrame_ : editor_->elementFrameInRootContainer();
    // Adding the press offset turns the mouse position into the handle position. It is added in
    // the coordinates of view(), before the point passes to the container's view and through the
    // inverse transform.
    pf::Point p = pf::makePoint(point.x + delta_.x, point.y + delta_.y);
    if (VXEditorView* from = view(); from && tv.view)
        p = tv.view->convertPointFromView(p, from);
    p = VXAffineTransformApplyToPoint(VXAffineTransformInvert(tv.transform), p);
    bool snapped = false;
    pf::Rect resized = VXResizeRectByRectPart(partHit_, constrain_, &snapped, p, MinimumSize, snapToSize_,
                                              SnapTolerance, frame);
    // A guide would pull the edge away from a size just snapped to, so the size snap takes
    // precedence.
    if (snapToGuides_ && !snapped)
        resized = snapToGuidesRectPartOfRect(partHit_, resized);
    editor_->setElementFrameInRootContainer(resized);
}

pf::Rect VXGraphicObjectResizeTracker::snapToGuidesRectPartOfRect(VXGraphicObjectRectPart part, pf::Rect rect)
{
    if (!owner_)
        return rect;
    const uint64_t pageIndex = editor_->elementPageIndex();
    pf::Ref<pf::Array> guides =
        owner_->possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(pageIndex, editor_->floatingObjectID());
    VXTrackingGuideLocation* bestVertical = nullptr;
    VXTrackingGuideLocation* bestHorizontal = nullptr;
    double verticalDelta = 0, horizontalDelta = 0;
    for (uint64_t i = 0; guides && i < guides->count(); ++i) {
        auto* guide = dynamic_cast<VXTrackingGuideLocation*>(guides->objectAtIndex(i));
        double delta = 0;
        if (!guide || !guide->shouldSnapRectPartOfRectToleranceDelta(part, rect, SnapTolerance, &delta))
            continue;
        VXTrackingGuideLocation*& best = guide->vertical() ? bestVertical : bestHorizontal;
        double& bestDelta = guide->vertical() ? verticalDelta : horizontalDelta;
        // These deltas are plain distances, not signed shifts as in a whole-frame move, so they
        // compare directly.
        if (!best || delta < bestDelta) {
            best = guide;
            bestDelta = delta;
        }
    }
    if (!bestVertical && !bestHorizontal) {
        owner_->setTrackingGuideLocationsForPageIndexPlusOne({}, 0);
        return rect;
    }
    std::vector<VXTrackingGuideLocation*> used;
    if (bestVertical && bestHorizontal) {
        // With proportions kept, snapping one edge rescales the other dimension too, so a second
        // snap would undo the first. The nearer guide is used alone: distances of 2 horizontal and
        // 3 vertical leave the horizontal one, and a tie goes to the vertical.
        if (constrain_)
            used.push_back(horizontalDelta < verticalDelta ? bestHorizontal : bestVertical);
        else
            used = {bestHorizontal, bestVertical};
    } else {
        used.push_back(bestVertical ? bestVertical : bestHorizontal);
    }
    auto shown = pf::MutableArray::create();
    for (VXTrackingGuideLocation* guide : used) {
        // The rectangle is carried from guide to guide; without proportions each one changes its
        // own dimension, so both snaps survive.
        rect = guide->snapRectPartOfRectConstrain(part, rect, constrain_);
        shown->addObject(pf::Ref<pf::Object>(guide));
    }
    owner_->setTrackingGuideLocationsForPageIndexPlusOne(shown, pageIndex + 1);
    return rect;
}

void VXGraphicObjectResizeTracker::stopTracking()
{
    if (owner_)
        owner_->setTrackingGuideLocationsForPageIndexPlusOne({}, 0);
    editor_->endDirectManipulationSession();
}

VXEditorView* VXGraphicObjectResizeTracker::view() const
{
    // The stored view is used because the editor may no longer find the object once the drag has
    // changed it.
    if (started_)
        return startView_;
    return editor_->getObjectFrameAndView(nullptr);
}

bool VXGraphicObjectResizeTracker::wantsToPinMouse() const
{
    return editor_->wantsToPinMouseWhenTrackingCorner();
}

pf::Point VXGraphicObjectResizeTracker::mousePinningPoint() const
{
    pf::Rect frame{};
    if (!editor_->getObjectFrameAndView(&frame))
        return pf::ZeroPoint;
    const pf::Point handle = VXRectPartPoint(partHit_, frame);
    // This reverses the offset added in each step and gives the mouse position that holds the
    // handle where it now is. A handle at (100, 50) with offset (-3, 2) gives (103, 48).
    return pf::makePoint(handle.x - delta_.x, handle.y - delta_.y);
}
