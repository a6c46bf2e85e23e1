#include "window/trackers/VXDocumentViewFloaterDrag.h"

#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXMouseWaiting.h"
#include "window/views/VXTextDocumentView.h"

#include "editing/multipart/editor/VXMultipartEditor.h"
#include "editing/objects/editors/VXFloatingElementEditor.h"
#include "editing/objects/graphics/VXGraphicObjectDragTracker.h"
#include "editing/objects/guides/VXTrackingGuideLocation.h"

#include "model/structures/objects/VXGraphicObject.h"
#include "rendering/pages/page/VXTextShowingPage.h"

namespace {

// The document view as the drag tracker's owner: the tracker works in
// window space, the pages and their guides are the view's.
class FloaterDragViewOwner : public VXGraphicObjectTrackerOwner {
public:
    explicit FloaterDragViewOwner(VXTextDocumentView& view) : view_(view) {}

    VXEditorView* graphicObjectTrackerView() override { return nullptr; }
    VXTextShowingPage* pageRenderingAtPointForGraphicObjectTracker(pf::Point point, uint64_t* pageIndex) override
    {
        VXPageView* page =
            view_.pageViewAtLocalPoint(VXWindowTrackingEvents::viewPointOfWindowPoint(view_, point), true);
        if (!page)
            return nullptr;
        if (pageIndex)
            *pageIndex = page->pageIndex();
        return static_cast<const VXPageView*>(page)->documentPageRendering();
    }
    pf::Ref<pf::Array> possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
        uint64_t pageIndex, const std::optional<QString>& excludedID) override
    {
        VXPageView* page = pageIndex < view_.pageCount() ? view_.pageViews()[pageIndex] : nullptr;
        VXTextShowingPage* rendering = page ? static_cast<const VXPageView*>(page)->documentPageRendering() : nullptr;
        return rendering ? VXPossibleTrackingGuideLocations(rendering, excludedID ? &*excludedID : nullptr)
                         : pf::Ref<pf::Array>();
    }
    void setTrackingGuideLocationsForPageIndexPlusOne(pf::Ref<pf::Array> guides, uint64_t pageIndexPlusOne) override
    {
        std::vector<pf::Ref<VXTrackingGuideLocation>> shown;
        for (uint64_t i = 0; guides && i < guides->count(); ++i)
            if (auto* guide = dynamic_cast<VXTrackingGuideLocation*>(guides->objectAtIndex(i)))
                shown.emplace_back(guide);
        view_.setTrackingGuides(pageIndexPlusOne > 0 ? pageIndexPlusOne - 1 : 0, std::move(shown));
    }

private:
    VXTextDocumentView& view_;
};

// Moves the picture of a floating element inside its frame: the point of
// the picture under the press stays under the pointer, scaled from the
// page's display into the element's own units.
class FloaterCropTracker : public VXTracker {
public:
    explicit FloaterCropTracker(VXFloatingElementEditor* editor) : editor_(editor)
    {
        view_ = editor_->getObjectFrameAndView(&frame_);
    }

    void startTrackingWithViewPoint(pf::Point point) override
    {
        pf::Ref<VXFloatingElement> element = editor_->element();
        const double width = element && element->graphicObject() ? element->graphicObject()->frameSize().width : 0;
        if (!view_ || width <= 0 || frame_.size.width <= 0)
            return;
        scale_ = frame_.size.width / width;
        const pf::Point offset = element->offsetFromOrigin();
        delta_ = pf::makePoint(frame_.origin.x + scale_ * offset.x - point.x,
                               frame_.origin.y + scale_ * offset.y - point.y);
        editor_->beginDirectManipulationSession();
        started_ = true;
    }
    void trackToViewPoint(pf::Point point) override
    {
        if (!started_)
            return;
        editor_->setElementOffsetFromOrigin(pf::makePoint((point.x + delta_.x - frame_.origin.x) / scale_,
                                                          (point.y + delta_.y - frame_.origin.y) / scale_));
    }
    void stopTracking() override
    {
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
    if (VXWaitForMouseWithEventTimeout(view, press, -1) == VXMouseWaitReleased)
        return false;
    VXFloatingElementEditor* floater = selectedFloaterEditor(editor);
    pf::Rect frame{};
    VXEditorView* shownIn = floater ? floater->getObjectFrameAndView(&frame) : nullptr;
    if (!shownIn)
        return false;
    const pf::Point inWindow = VXWindowTrackingEvents::windowPointOfViewPoint(view, press.location);
    const pf::Point pressed = shownIn->convertPointFromView(inWindow, nullptr);
    FloaterDragViewOwner owner(view);
    auto tracker = VXGraphicObjectDragTracker::initWithOwnerEditorDelta(
        &owner, floater, pf::makePoint(frame.origin.x - pressed.x, frame.origin.y - pressed.y));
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
    VXWindowTrackingEvents events(view);
    // No host: the picture moves inside its frame, the view does not scroll.
    VXTrackingLoop(&events, nullptr)
        .runTrackerWithMouseDown(&tracker, VXWindowTrackingEvents::trackingEventForMouseEvent(view, press));
}
