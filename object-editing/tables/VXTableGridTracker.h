#pragma once
// Dragging a line of a table's grid on a page: the edge tracker is what the
// view makes from a table hit on a cell edge. When the drag starts it builds
// the grid of the table as laid out in that text frame (the grids of the
// frame's row groups stacked) and hands the drag on: a row or column line to
// a grid tracker, the leading edge to a leading space tracker. The inner
// trackers change only their own copy of the grid and draw it as a preview;
// the creator's completion changes the document once, after the mouse goes
// up, with the tracker's value, direction, line index and resize mode.
//
// Positions are in the text frame's container coordinates (growing
// upwards); the accessor converts them to and from its view.

#include "object-editing/trackers/VXTracker.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include "structures/tables/VXTableGrid.h"
#include "text/locations/VXDocumentTextRange.h"

#include <functional>

class VXStrikeContainer;

// The preview line colour of table trackers: RGB (99, 134, 139) at half
// opacity, 2 points wide.
void VXStrokeTableTrackingPreview(pf::GraphicsContext* context);

class VXTableGridTracker : public VXTracker, public VXExtraDrawingHandler {
public:
    VXTableGridTracker(pf::Ref<VXTextFrameAccessor> accessor, VXTrackerOwner* owner, pf::Ref<VXTableGrid> grid,
                       pf::Point gridOriginInContainer, bool horizontal, int32_t resizeMode, int64_t rowOrColumnIndex,
                       double maxTableWidth);
    static pf::Ref<VXTableGridTracker> initWithTextFrameAccessorOwnerGridGridOriginInContainerHorizontalResizeModeRowOrColumnIndexMaxTableWidth(
        pf::Ref<VXTextFrameAccessor> accessor, VXTrackerOwner* owner, pf::Ref<VXTableGrid> grid, pf::Point origin,
        bool horizontal, int32_t resizeMode, int64_t index, double maxTableWidth)
    {
        return pf::make<VXTableGridTracker>(std::move(accessor), owner, std::move(grid), origin, horizontal,
                                            resizeMode, index, maxTableWidth);
    }

    pf::Point trackingPointWithViewPoint(pf::Point point) const;
    pf::Rect gridRectInContainer() const;
    VXTableGrid* grid() const { return grid_.get(); }
    pf::Point gridOriginInContainer() const { return origin_; }

    void startTrackingWithViewPoint(pf::Point point) override;
    void trackToViewPoint(pf::Point point) override;
    void stopTracking() override;
    VXEditorView* view() const override { return accessor_ ? accessor_->view() : nullptr; }
    double value() const override;
    bool hasVerticalTrackingComponent() const override { return !horizontal_; }
    void extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool darkMode) override;

    const char* className() const override { return "VXTableGridTracker"; }

private:
    pf::Point linePositionInContainer() const;
    void refreshContainerRect(pf::Rect rect, double outset);

    VXTrackerOwner* owner_;
    pf::Ref<VXTableGrid> grid_;
    pf::Point origin_;
    double maxTableWidth_;
    int32_t resizeMode_;
    bool horizontal_;
    int64_t index_;
    pf::Point deltaInView_{};
    VXExtraDrawingView* extraDrawingHandler_;
    pf::Ref<VXTextFrameAccessor> accessor_;
};

class VXTableLeadingSpaceTracker : public VXTracker, public VXExtraDrawingHandler {
public:
    // Within this distance of the leading space that centres the table in
    // its frame, the table snaps to the centre.
    static constexpr double CentringSnap = 4;

    VXTableLeadingSpaceTracker(pf::Ref<VXTextFrameAccessor> accessor, VXTrackerOwner* owner,
                               pf::Ref<VXTableGrid> grid, pf::Point gridOriginInContainer, double maxTableWidth);
    static pf::Ref<VXTableLeadingSpaceTracker> initWithTextFrameAccessorOwnerGridGridOriginInContainerMaxTableWidth(
        pf::Ref<VXTextFrameAccessor> accessor, VXTrackerOwner* owner, pf::Ref<VXTableGrid> grid, pf::Point origin,
        double maxTableWidth)
    {
        return pf::make<VXTableLeadingSpaceTracker>(std::move(accessor), owner, std::move(grid), origin,
                                                    maxTableWidth);
    }

    pf::Point trackingPointWithViewPoint(pf::Point point) const;
    pf::Rect gridRectInContainer() const;
    VXTableGrid* grid() const { return grid_.get(); }
    pf::Point gridOriginInContainer() const { return origin_; }

    void startTrackingWithViewPoint(pf::Point point) override;
    void trackToViewPoint(pf::Point point) override;
    void stopTracking() override;
    VXEditorView* view() const override { return accessor_ ? accessor_->view() : nullptr; }
    double value() const override { return grid_->leadingSpace(); }
    bool hasVerticalTrackingComponent() const override { return true; }
    void extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool darkMode) override;

    const char* className() const override { return "VXTableLeadingSpaceTracker"; }

private:
    void refreshContainerRect(pf::Rect rect, double outset);

    VXTrackerOwner* owner_;
    pf::Ref<VXTableGrid> grid_;
    pf::Point origin_;
    double maxTableWidth_;
    pf::Point deltaInView_{};
    double edgePosition_ = 0;
    VXExtraDrawingView* extraDrawingHandler_;
    pf::Ref<VXTextFrameAccessor> accessor_;
};

class VXTableEdgeTracker : public VXTracker {
public:
    using Completion = std::function<void(VXTableEdgeTracker*)>;

    VXTableEdgeTracker(pf::Ref<VXDocumentTextRange> tableRange, pf::Ref<VXTextFrameAccessorProvider> provider,
                       VXTableHitTestResult hit, uint64_t tableOffset, VXTrackerOwner* owner, int32_t resizeMode,
                       Completion completion);
    static pf::Ref<VXTableEdgeTracker> initWithTableRangeMasterTextFrameAccessorProviderTableHitTestResultTableOffsetOwnerResizeModeCompletion(
        pf::Ref<VXDocumentTextRange> tableRange, pf::Ref<VXTextFrameAccessorProvider> provider,
        VXTableHitTestResult hit, uint64_t tableOffset, VXTrackerOwner* owner, int32_t resizeMode,
        Completion completion)
    {
        return pf::make<VXTableEdgeTracker>(std::move(tableRange), std::move(provider), hit, tableOffset, owner,
                                            resizeMode, std::move(completion));
    }

    // The grids of the table's row groups in the container, stacked from
    // the top, with the stack's bottom-left corner and the last group's
    // leading plus trailing bleed (either may be null).
    static pf::Ref<VXTableGrid> combinedTableGridFromContainerTableRangeGridOriginTotalBleed(
        const VXStrikeContainer* container, pf::Range tableRange, pf::Point* gridOrigin, double* totalBleed);
    static void drawTrackingGridGridOriginInContext(const VXTableGrid* grid, pf::Point origin,
                                                    pf::GraphicsContext* context);

    int32_t resizeMode() const { return resizeMode_; }
    bool horizontal() const { return horizontal_; }
    // The tracked line counted from the table's first row (or column).
    int64_t index() const;
    VXTracker* innerTracker() const { return trackerIMP_.get(); }
    // The width the table may take in its frame, known once started.
    double maxTableWidth() const { return maxTableWidth_; }

    void startTrackingWithViewPoint(pf::Point point) override;
    void trackToViewPoint(pf::Point point) override;
    void stopTracking() override;
    VXEditorView* view() const override { return view_; }
    double value() const override { return trackerIMP_ ? trackerIMP_->value() : 0; }
    bool hasVerticalTrackingComponent() const override { return true; }

    const char* className() const override { return "VXTableEdgeTracker"; }

private:
    VXTrackerOwner* owner_;
    pf::Ref<VXDocumentTextRange> tableRange_;
    uint64_t tableOffset_;
    VXTableHitTestResult hit_;
    pf::Ref<VXTracker> trackerIMP_;
    int64_t trackedRowOrColumnIndex_ = 0;
    uint64_t gridSizeBeforeTableInContainer_ = 0;
    VXEditorView* view_ = nullptr; // not retained
    Completion completionBlock_;
    int32_t resizeMode_;
    bool horizontal_ = false;
    double maxTableWidth_ = 0;
    pf::Ref<VXTextFrameAccessorProvider> masterTextFrameAccessorProvider_;
};
