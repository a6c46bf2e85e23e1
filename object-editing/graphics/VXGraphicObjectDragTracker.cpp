/*
 * Turns each mouse position into a page index and an origin for the dragged element. A step places
 * the frame at the mouse plus the offset taken at the press, keeps it touching the page under the
 * mouse, moves it into page coordinates and shifts it onto the nearest guide in each direction.
 * Since the offset stays fixed, earlier snaps do not add up. Start and stop must be paired, as
 * they open and close the editor's session around the steps.
 */
#include "object-editing/graphics/VXGraphicObjectDragTracker.h"

#include "object-editing/guides/VXTrackingGuideLocation.h"
#include "text-editing/accessors/VXTransformFunctions.h"

#include "rendering/page/VXTextShowingPage.h"

#include <cmath>

VXGraphicObjectDragTracker::VXGraphicObjectDragTracker(VXGraphicObjectTrackerOwner* owner,
                                                       pf::Ref<pf::Object> editorObject,
                                                       VXGraphicObjectEditor* editor, pf::Point delta)
    : owner_(owner), editorObject_(std::move(editorObject)), editor_(editor), delta_(delta)
{
}

void VXGraphicObjectDragTracker::startTrackingWithViewPoint(pf::Point)
{
    editor_->beginDirectManipulationSession();
}

void VXGraphicObjectDragTracker::trackToViewPoint(pf::Point point)
{
    if (!owner_)
        return;
    uint64_t pageIndex = 0;
    VXTextShowingPage* page = owner_->pageRenderingAtPointForGraphicObjectTracker(point, &pageIndex);
    pf::Rect current{};
    if (!page || !editor_->getObjectFrameAndView(&current))
        return;
    const VXTransformAndView tv = editor_->elementRootContainerTransformAndView();
    pf::Point origin = point;
    // The offset is measured in the object's view, so the point has to be in that view before the
    // offset is added.
    if (tv.view)
        origin = tv.view->convertPointFromView(point, view());
    origin = pf::makePoint(origin.x + delta_.x, origin.y + delta_.y);
    pf::Rect frame{origin, current.size};
    const pf::Rect pageInView = VXAffineTransformApplyToRect(tv.transform, page->textPageBounds());
    frame = VXRectConstrainedToTouchRect(frame, pageInView, PageTouchInset);
    frame = VXAffineTransformApplyToRect(VXAffineTransformInvert(tv.transform), frame);
    // Page coordinates count from the page's own corner: with page bounds starting at (0, 800), a
    // frame at (100, 850) lands at (100, 50).
    pf::Point onPage = pf::makePoint(frame.origin.x - page->textPageBounds().origin.x, frame.origin.y - page->textPageBounds().origin.y);
    const pf::Rect pageFrame{onPage, frame.size};

    // The element's own guides are left out, or it would snap back to where it stands.
    pf::Ref<pf::Array> guides =
        owner_->possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(pageIndex, editor_->floatingObjectID());
    VXTrackingGuideLocation* bestVertical = nullptr;
    VXTrackingGuideLocation* bestHorizontal = nullptr;
    double verticalDelta = 0, horizontalDelta = 0;
    for (uint64_t i = 0; guides && i < guides->count(); ++i) {
        auto* guide = dynamic_cast<VXTrackingGuideLocation*>(guides->objectAtIndex(i));
        double delta = 0;
        if (!guide || !guide->shouldSnapToRectDelta(pageFrame, &delta))
            continue;
        VXTrackingGuideLocation*& best = guide->vertical() ? bestVertical : bestHorizontal;
        double& bestDelta = guide->vertical() ? verticalDelta : horizontalDelta;
        // These deltas are signed, so magnitudes are compared: -3 beats 4. On a tie the earlier
        // guide stays.
        if (!best || std::fabs(delta) < std::fabs(bestDelta)) {
            best = guide;
            bestDelta = delta;
        }
    }
    pf::Ref<pf::MutableArray> shown;
    if (bestHorizontal || bestVertical)
        shown = pf::MutableArray::create();
    if (bestHorizontal) {
        onPage.y += horizontalDelta;
        shown->addObject(pf::Ref<pf::Object>(bestHorizontal));
    }
    if (bestVertical) {
        onPage.x += verticalDelta;
        shown->addObject(pf::Ref<pf::Object>(bestVertical));
    }
    owner_->setTrackingGuideLocationsForPageIndexPlusOne(shown, pageIndex + 1);
    editor_->dragElementToPageIndexOrigin(pageIndex, onPage);
}

void VXGraphicObjectDragTracker::stopTracking()
{
    if (owner_)
        owner_->setTrackingGuideLocationsForPageIndexPlusOne({}, 0);
    editor_->endDirectManipulationSession();
}
