/*
 * Converts points and rectangles between views by going through window space: out with one view's
 * transform, back with the inverse of the other's.
 */
#include "text-editing/accessors/VXEditorView.h"

#include "text-editing/accessors/VXTransformFunctions.h"

namespace {

VXAffineTransform viewToWindow(const VXEditorView* view)
{
    // No view stands for the window itself, so it maps by identity.
    return view ? view->transformToWindow() : VXAffineTransform{};
}

// From one view's space into another's, through the window.
VXAffineTransform betweenViews(const VXEditorView* from, const VXEditorView* to)
{
    // The first transform applies first. From a view shifted by 100 to one shifted by 30, x 5
    // becomes 105, then 75.
    return VXAffineTransformConcat(viewToWindow(from), VXAffineTransformInvert(viewToWindow(to)));
}

} // namespace

pf::Point VXEditorView::convertPointFromView(pf::Point point, const VXEditorView* view) const
{
    return view == this ? point : VXAffineTransformApplyToPoint(betweenViews(view, this), point);
}

pf::Point VXEditorView::convertPointToView(pf::Point point, const VXEditorView* view) const
{
    return view == this ? point : VXAffineTransformApplyToPoint(betweenViews(this, view), point);
}

pf::Rect VXEditorView::convertRectFromView(pf::Rect rect, const VXEditorView* view) const
{
    return view == this ? rect : VXAffineTransformApplyToRect(betweenViews(view, this), rect);
}

pf::Rect VXEditorView::convertRectToView(pf::Rect rect, const VXEditorView* view) const
{
    return view == this ? rect : VXAffineTransformApplyToRect(betweenViews(this, view), rect);
}
