/*
 * Follows a press on the selected floating element to its release, either moving the whole element
 * or shifting the picture within its frame. Both entry points take the editor from the multipart
 * editor and do nothing when no floating element is being edited. A move first waits for the
 * mouse, then gives the loop an existing drag tracker. A crop goes straight to the tracker defined
 * here, which opens an editing session when it starts, writes a new offset on each move and closes
 * the session when it stops.
 */
#include "window/trackers/VXDocumentViewFloaterDrag.h"

#include "window/trackers/VXDocumentViewTrackerOwners.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXMouseWaiting.h"
#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/graphics/VXGraphicObjectDragTracker.h"
#include "object-editing/guides/VXTrackingGuideLocation.h"

#include "structures/objects/VXGraphicObject.h"
#include "rendering/page/VXTextShowingPage.h"

namespace {

// Moves the picture of a floating element inside its frame: the point of
// the picture under the press stays under the pointer, scaled from the
// page's display into the element's own units.
class FloaterCropTracker : public VXTracker {
public:
    explicit FloaterCropTracker(VXFloatingElementEditor* editor) : editor_(editor)
    {
        // The frame is read once, in the coordinates of the view returned with it, so the whole
        // drag is measured against its place at the press.
        view_ = editor_->getObjectFrameAndView(&frame_);
    }

    void startTrackingWithViewPoint(pf::Point point) override
    {
        pf::Ref<VXFloatingElement> element = editor_->element();
        const double width = element && element->graphicObject() ? element->graphicObject()->frameSize().width : 0;
        // Leaves started_ false, so later moves and the stop do nothing and no session is opened.
        // It also keeps scale_ from becoming zero, which the moves divide by.
        if (!view_ || width <= 0 || frame_.size.width <= 0)
            return;
        scale_ = frame_.size.width / width;
        const pf::Point offset = element->offsetFromOrigin();
        // With the frame at x 100, scale 2, offset 10 and a press at 150, delta is 100 + 20 - 150
        // = -30. A move to 170 then gives (170 - 30 - 100) / 2 = 20: 20 points on the display
        // shift the picture by 10 units.
        delta_ = pf::makePoint(frame_.origin.x + scale_ * offset.x - point.x,
                               frame_.origin.y + scale_ * offset.y - point.y);
        editor_->beginDirectManipulationSession();
        started_ = true;
    }
    void trackToViewPoint(pf::Point point) override
    {
        if (!started_)
            return;
        // Worked out from the press each time, not added to the last offset, so rounding does not
        // build up over a long drag.
        editor_->setElementOffsetFromOrigin(pf::makePoint((point.x + delta_.x - frame_.origin.x) / scale_,
                                                          (point.y + delta_.y - frame_.origin.y) / scale_));
    }
    void stopTracking() override
    {
        // Ends only a session this tracker began; clearing the flag keeps a second stop from
        // ending it twice.
        if (started_)
            editor_->endDirectManipulationSession();
        started_ = false;
    }
    VXEditorView* view() const override { return view_; }
    bool hasVerticalTrackingComponent() const override { return true; }

    const char* className() const override { return "FloaterCropTracker"; }

private:
    VXFloatingElementEditor* editor_;
    VXEditorView* view_ = nullptr;
    pf::Rect frame_{};
    double scale_ = 1;
    pf::Point delta_{};
    bool started_ = false;
};

VXFloatingElementEditor* selectedFloaterEditor(VXMultipartEditor& editor)
{
    return editor.isEditingFloatingElement() ? editor.floatingElementEditor() : nullptr;
}

} // namespace

bool VXHandleFloaterDrag(VXTextDocumentView& view, const pf::ui::MouseEvent& press, VXMultipartEditor& editor)
{
    // Waiting comes before any tracker is built, so a plain click leaves the element untouched.
    if (VXWaitForMouseWithEventTimeout(view, press, -1) == VXMouseWaitReleased)
        return false;
    VXFloatingElementEditor* floater = selectedFloaterEditor(editor);
    pf::Rect frame{};
    VXEditorView* shownIn = floater ? floater->getObjectFrameAndView(&frame) : nullptr;
    if (!shownIn)
        return false;
    const pf::Point inWindow = VXWindowTrackingEvents::windowPointOfViewPoint(view, press.location);
    // The frame is in the coordinates of the view that shows the element, so the press goes there
    // by way of the window before the two are subtracted.
    const pf::Point pressed = shownIn->convertPointFromView(inWindow, nullptr);
    // Declared before the tracker, which holds a pointer to it, so that it is destroyed after the
    // tracker's local reference.
    VXDocumentViewGraphicTrackerOwner owner(view);
    auto tracker = VXGraphicObjectDragTracker::initWithOwnerEditorDelta(
        &owner, floater, pf::makePoint(frame.origin.x - pressed.x, frame.origin.y - pressed.y));
    VXObjectOverlayBlock hidden(view);
    VXWindowTrackingEvents events(view);
    VXTrackingLoop(&events, &events)
        .runTrackerWithMouseDown(tracker.get(), VXWindowTrackingEvents::trackingEventForMouseEvent(view, press));
    return true;
}

void VXHandleFloaterCropDrag(VXTextDocumentView& view, const pf::ui::MouseEvent& press, VXMultipartEditor& editor)
{
    VXFloatingElementEditor* floater = selectedFloaterEditor(editor);
    if (!floater)
        return;
    FloaterCropTracker tracker(floater);
    VXObjectOverlayBlock hidden(view);
    VXWindowTrackingEvents events(view);
    // No host: the picture moves inside its frame, the view does not scroll.
    VXTrackingLoop(&events, nullptr)
        .runTrackerWithMouseDown(&tracker, VXWindowTrackingEvents::trackingEventForMouseEvent(view, press));
}
