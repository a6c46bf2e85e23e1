#pragma once
// Moves a cropped picture inside its frame with the mouse: the point of the
// picture under the press stays under the pointer, one to one in the
// coordinates of the view that shows the element, while the frame stays
// where it is. The whole drag is one direct manipulation of the element
// (one undo step). An inline picture and a wrapped one move alike.

#include "object-editing/editors/VXInlineElementEditor.h"
#include "object-editing/trackers/VXTracker.h"

class VXInlineCropTracker : public VXTracker {
public:
    // The editor is not held; it must outlive the drag.
    explicit VXInlineCropTracker(VXInlineElementEditor* editor);

    void startTrackingWithViewPoint(pf::Point point) override;
    void trackToViewPoint(pf::Point point) override;
    void stopTracking() override;
    VXEditorView* view() const override { return view_; }
    bool hasVerticalTrackingComponent() const override { return false; }

    const char* className() const override { return "VXInlineCropTracker"; }

private:
    VXInlineElementEditor* editor_;
    VXEditorView* view_ = nullptr;
    pf::Rect frame_{};
    // From the pointer to the picture's origin.
    pf::Point delta_{};
    bool started_ = false;
};
