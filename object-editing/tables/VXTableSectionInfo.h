#pragma once
// One laid-out section of a table selected as an object (its share in one
// text frame), as the view that shows it sees it: the section's rectangle
// in view coordinates (growing upwards), its direction, the table's
// row-group characters in that frame, whether it holds the last row group,
// and the limits of a resize drag in view units.

#include "text-editing/accessors/VXEditorView.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <mutex>

class VXTableSectionInfo : public pf::Object {
public:
    VXTableSectionInfo(VXEditorView* view, pf::Rect rect, bool isRTL, pf::Range rangeInContainer, bool isLastSection,
                       double minTableWidth, double maxTableWidth, double minTableSectionHeight)
        : view_(view), rect_(rect), isRTL_(isRTL), rangeInContainer_(rangeInContainer), isLastSection_(isLastSection),
          minTableWidth_(minTableWidth), maxTableWidth_(maxTableWidth), minTableSectionHeight_(minTableSectionHeight)
    {
    }
    static pf::Ref<VXTableSectionInfo> initWithViewRectIsRTLRangeInContainerIsLastSectionMinTableWidthMaxTableWidthMinTableSectionHeight(
        VXEditorView* view, pf::Rect rect, bool isRTL, pf::Range rangeInContainer, bool isLastSection,
        double minTableWidth, double maxTableWidth, double minTableSectionHeight)
    {
        return pf::make<VXTableSectionInfo>(view, rect, isRTL, rangeInContainer, isLastSection, minTableWidth,
                                            maxTableWidth, minTableSectionHeight);
    }

    VXEditorView* view() const
    {
        std::lock_guard lock(mutex_);
        return view_.get();
    }
    pf::Rect rect() const
    {
        std::lock_guard lock(mutex_);
        return rect_;
    }
    pf::Range rangeInContainer() const
    {
        std::lock_guard lock(mutex_);
        return rangeInContainer_;
    }
    bool isRTL() const { return isRTL_; }
    bool isLastSection() const { return isLastSection_; }
    double minTableWidth() const { return minTableWidth_; }
    double maxTableWidth() const { return maxTableWidth_; }
    double minTableSectionHeight() const { return minTableSectionHeight_; }

    const char* className() const override { return "VXTableSectionInfo"; }

private:
    mutable std::mutex mutex_;
    pf::Ref<VXEditorView> view_;
    pf::Rect rect_;
    bool isRTL_;
    pf::Range rangeInContainer_;
    bool isLastSection_;
    double minTableWidth_;
    double maxTableWidth_;
    double minTableSectionHeight_;
};

// What a table selected as an object answers the trackers and views.
class VXTableObjectEditor {
public:
    virtual ~VXTableObjectEditor() = default;
    // A size in view units; a dimension that is not above 0 stays.
    virtual void setTableSizeInViewForSectionInfo(pf::Size size, const VXTableSectionInfo* info) = 0;
};
