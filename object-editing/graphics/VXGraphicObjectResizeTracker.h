#pragma once
// Follows a drag on one of the eight handles of a selected graphic object:
// each step resizes the object's frame through its editor, held at 2 points
// (in proportion when constrained), snapped to the size the editor offers
// for the handle and, for a floating element, to the page's guides. The
// whole drag is one direct manipulation session of the editor, so one undo
// step.

#include "object-editing/graphics/VXGraphicObjectEditor.h"
#include "object-editing/trackers/VXTracker.h"

class VXGraphicObjectResizeTracker : public VXTracker {
public:
    static constexpr double MinimumSize = 2;
    static constexpr double SnapTolerance = 5;
    static double handleTolerance() { return 20; }

    VXGraphicObjectResizeTracker(VXGraphicObjectTrackerOwner* owner, pf::Ref<pf::Object> editorObject,
                                 VXGraphicObjectEditor* editor, VXGraphicObjectRectPart partHit, pf::Point delta,
                                 bool constrain, bool snapToGuides);
    // The editor must be a pf::Object as well; it is retained.
    template <class Editor>
    static pf::Ref<VXGraphicObjectResizeTracker> initWithTrackerOwnerEditorPartHitDeltaConstrainSnapToGuides(
        VXGraphicObjectTrackerOwner* owner, Editor* editor, VXGraphicObjectRectPart partHit, pf::Point delta,
        bool constrain, bool snapToGuides)
    {
        return pf::make<VXGraphicObjectResizeTracker>(owner, pf::Ref<pf::Object>(editor), editor, partHit, delta,
                                                      constrain, snapToGuides);
    }

    static VXGraphicObjectRectPart hitTestImageHandleWithPointRectDelta(pf::Point point, pf::Rect rect,
                                                                        pf::Point* delta)
    {
        return VXHitTestRectHandles(delta, point, handleTolerance(), rect);
    }
    static void drawHandlesForRectContextCtmRenderOptions(pf::Rect rect, pf::GraphicsContext* context,
                                                          const VXAffineTransform& ctm, uint32_t renderOptions);
    // VXCursorRect zones of the eight handles, 20 x 20 around each.
    static void addViewFeatureZonesForHandlesWithRect(pf::MutableArray* zones, pf::Rect rect);

    pf::Rect snapToGuidesRectPartOfRect(VXGraphicObjectRectPart part, pf::Rect rect);

    void startTrackingWithViewPoint(pf::Point point) override;
    void trackToViewPoint(pf::Point point) override;
    void stopTracking() override;
    VXEditorView* view() const override;
    bool wantsToPinMouse() const override;
    pf::Point mousePinningPoint() const override;
    bool hasVerticalTrackingComponent() const override { return VXGraphicObjectRectPartIsHandle(partHit_); }

    const char* className() const override { return "VXGraphicObjectResizeTracker"; }

private:
    VXGraphicObjectTrackerOwner* owner_;
    pf::Ref<pf::Object> editorObject_;
    VXGraphicObjectEditor* editor_;
    VXGraphicObjectRectPart partHit_;
    pf::Point delta_;
    bool constrain_;
    bool snapToGuides_;
    pf::Size snapToSize_{};
    // Where the object stood when the drag started.
    bool started_ = false;
    VXTransformAndView startPlace_{};
    pf::Rect startFrame_{};
    VXEditorView* startView_ = nullptr; // not retained
};
