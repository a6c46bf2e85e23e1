#pragma once
// A view that shows laid-out text, as the editing engine sees it: the
// interface layer's views fill it; tests use a headless one. Views convert
// points and rectangles through the window they stand in, whose space is
// the common one (each view knows its own transform into it).

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

class VXEditorView : public pf::Object {
public:
    // From this view's space into the window's.
    virtual VXAffineTransform transformToWindow() const = 0;
    // Marks the rectangle (this view's space) to be drawn again.
    virtual void setNeedsDisplayInRect(pf::Rect rect) = 0;
    // Scrolls so that the rectangle is shown: without force, only when it is
    // not shown already; with center, the rectangle comes to the middle.
    virtual void scrollToShowRectForceCenter(pf::Rect rect, bool force, bool center) = 0;
    // Scrolls so that the rectangle's top stands at the view's top (a
    // heading chosen in the outline); a view that cannot, shows it.
    virtual void scrollToShowRectAtTop(pf::Rect rect) { scrollToShowRectForceCenter(rect, true, false); }

    // From the other view's space into this one's, and back; none means the
    // window itself.
    pf::Point convertPointFromView(pf::Point point, const VXEditorView* view) const;
    pf::Point convertPointToView(pf::Point point, const VXEditorView* view) const;
    pf::Rect convertRectFromView(pf::Rect rect, const VXEditorView* view) const;
    pf::Rect convertRectToView(pf::Rect rect, const VXEditorView* view) const;

    const char* className() const override { return "VXEditorView"; }
};
