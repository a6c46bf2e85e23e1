#pragma once
// The handles of a table selected as an object, one set per laid-out
// section: on the trailing side at mid-height on every section, and on the
// last section also in the middle of the bottom edge and at the trailing
// bottom corner. Dragging one resizes the whole table; the tracker draws
// the new outline while it runs and hands the size to the table editor when
// the mouse goes up, which makes it one undoable change.

#include "object-editing/tables/VXTableSectionInfo.h"
#include "object-editing/trackers/VXTracker.h"

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Array.h"

enum : int32_t {
    VXTableObjectHandleNone = 0,
    VXTableObjectHandleSide = 1,
    VXTableObjectHandleBottom = 2,
    VXTableObjectHandleCorner = 3,
};

struct VXTableObjectHitTestResult {
    int32_t handleType = VXTableObjectHandleNone;
    // The handle point minus the click point.
    pf::Point delta{};
};

class VXTableObjectTracker : public VXTracker, public VXExtraDrawingHandler {
public:
    static constexpr double HitDistance = 5;
    static constexpr double RefreshOutset = 10;

    VXTableObjectTracker(pf::Ref<VXTableSectionInfo> info, VXTableObjectHitTestResult hit,
                         VXTableObjectEditor* editor);
    static pf::Ref<VXTableObjectTracker> initWithTableSectionInfoHitTestResultEditor(
        pf::Ref<VXTableSectionInfo> info, VXTableObjectHitTestResult hit, VXTableObjectEditor* editor)
    {
        return pf::make<VXTableObjectTracker>(std::move(info), hit, editor);
    }

    // The point of a handle type on a section rect.
    static pf::Point handlePointForType(int32_t type, pf::Rect rect, bool isRTL);
    static void drawTableObjectHandlesInContextRectIsRTLIsFirstSectionIsLastSectionCtmRenderOptions(
        pf::GraphicsContext* context, pf::Rect rect, bool isRTL, bool isFirstSection, bool isLastSection,
        const VXAffineTransform& ctm, uint32_t renderOptions);
    static void addViewFeatureZonesForTableSectionInRectIsRTLIsLastSection(pf::MutableArray* zones, pf::Rect rect,
                                                                           bool isRTL, bool isLastSection);
    static VXTableObjectHitTestResult hitTestTableObjectHandleWithPointTableSectionInfo(pf::Point point,
                                                                                       const VXTableSectionInfo* info);

    pf::Point pointToHandlePoint(pf::Point point) const;
    pf::Rect trackingRect() const;

    void startTrackingWithViewPoint(pf::Point point) override;
    void trackToViewPoint(pf::Point point) override;
    void stopTracking() override;
    VXEditorView* view() const override { return info_->view(); }
    bool hasVerticalTrackingComponent() const override
    {
        return hit_.handleType == VXTableObjectHandleSide || hit_.handleType == VXTableObjectHandleCorner;
    }
    void extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool darkMode) override;

    const char* className() const override { return "VXTableObjectTracker"; }

private:
    void refresh(pf::Rect rect);

    VXTableObjectEditor* editor_;
    pf::Ref<VXTableSectionInfo> info_;
    VXTableObjectHitTestResult hit_;
    VXExtraDrawingView* extraDrawingHandler_;
    pf::Point handlePoint_{};
};
