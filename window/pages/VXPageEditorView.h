#pragma once
// A window view as the editing engine sees it (VXEditorView): its
// transform into the common space, redrawing part of it and scrolling a
// part of it into sight. The common space is the screen's with y growing
// upwards, so a view that is not flipped maps into it by a translation.
// The adapter does not own its view; the view detaches it when it goes.
// Over a view that draws trackers' previews (a page view) it hands them on,
// so that a tracker working in this view's coordinates is seen there.

#include "object-editing/trackers/VXTracker.h"
#include "text-editing/accessors/VXEditorView.h"

namespace pf::ui {
class View;
}

class VXPageEditorView : public VXEditorView, public VXExtraDrawingView {
public:
    explicit VXPageEditorView(pf::ui::View* view) : view_(view) {}

    pf::ui::View* view() const { return view_; }
    // The view is going away: every question answers as for no view.
    void detach() { view_ = nullptr; }

    VXAffineTransform transformToWindow() const override;
    void setNeedsDisplayInRect(pf::Rect rect) override;
    // Scrolls the nearest enclosing scroll view.
    void scrollToShowRectForceCenter(pf::Rect rect, bool force, bool center) override;
    void scrollToShowRectAtTop(pf::Rect rect) override;
    void setExtraDrawingHandler(VXExtraDrawingHandler* handler) override;
    void removeExtraDrwingHandler(VXExtraDrawingHandler* handler) override;
    void refreshExtraDrawingInRect(pf::Rect rect) override;

    const char* className() const override { return "VXPageEditorView"; }

private:
    pf::ui::View* view_;
};
