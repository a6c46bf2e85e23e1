#pragma once
// Follows a drag of a floating element: the element's frame follows the
// mouse over the page under it (onto another page as well), stays touching
// the page, and its edges and centre lines snap to the page's guides. The
// editor gets each page index and origin; the whole drag is one direct
// manipulation session, so one undo step.

#include "object-editing/graphics/VXGraphicObjectEditor.h"
#include "object-editing/trackers/VXTracker.h"

class VXGraphicObjectDragTracker : public VXTracker {
public:
    static constexpr double PageTouchInset = 1;

    VXGraphicObjectDragTracker(VXGraphicObjectTrackerOwner* owner, pf::Ref<pf::Object> editorObject,
                               VXGraphicObjectEditor* editor, pf::Point delta);
    // `delta` is the object frame's origin minus the mouse-down point, in
    // the object's view.
    template <class Editor>
    static pf::Ref<VXGraphicObjectDragTracker> initWithOwnerEditorDelta(VXGraphicObjectTrackerOwner* owner,
                                                                        Editor* editor, pf::Point delta)
    {
        return pf::make<VXGraphicObjectDragTracker>(owner, pf::Ref<pf::Object>(editor), editor, delta);
    }

    void startTrackingWithViewPoint(pf::Point point) override;
    void trackToViewPoint(pf::Point point) override;
    void stopTracking() override;
    VXEditorView* view() const override { return owner_ ? owner_->graphicObjectTrackerView() : nullptr; }
    bool hasVerticalTrackingComponent() const override { return true; }

    const char* className() const override { return "VXGraphicObjectDragTracker"; }

private:
    VXGraphicObjectTrackerOwner* owner_;
    pf::Ref<pf::Object> editorObject_;
    VXGraphicObjectEditor* editor_;
    pf::Point delta_;
};
