/*
 * Maps between a view, the common space and the document view of the scroll view around it. Both
 * scroll methods take a rectangle in the view's own coordinates, carry it through the common space
 * into the document's, and compare it there with the visible part. Calls about extra drawing go
 * straight to the view if it can take them.
 */
#include "window/pages/VXPageEditorView.h"

#include "text-editing/accessors/VXTransformFunctions.h"

#include "pf/ui/ScrollView.h"

#include <cmath>

namespace {

// The screen's point with y turned upwards.
pf::Point pageEditorViewCommonPoint(const pf::ui::View* view, pf::Point point)
{
    const pf::Point onScreen = view->convertPointToScreen(point);
    return {onScreen.x, -onScreen.y};
}

// The search starts at the superview, so a scroll view passed in does not find itself. A null view
// gives null.
pf::ui::ScrollView* pageEditorViewEnclosingScrollView(pf::ui::View* view)
{
    for (pf::ui::View* up = view ? view->superview() : nullptr; up; up = up->superview())
        if (auto* scroll = dynamic_cast<pf::ui::ScrollView*>(up))
            return scroll;
    return nullptr;
}

} // namespace

VXAffineTransform VXPageEditorView::transformToWindow() const
{
    if (!view_)
        return VXAffineTransform{};
    // Three points fix the affine map; views neither rotate nor scale, but
    // a flipped one turns y over.
    const pf::Point origin = pageEditorViewCommonPoint(view_, {0, 0});
    // Each unit step minus the origin gives one column of the matrix. In an unflipped view a step
    // along y gives d = 1, in a flipped one d = -1.
    const pf::Point alongX = pageEditorViewCommonPoint(view_, {1, 0});
    const pf::Point alongY = pageEditorViewCommonPoint(view_, {0, 1});
    VXAffineTransform t;
    t.a = alongX.x - origin.x;
    t.b = alongX.y - origin.y;
    t.c = alongY.x - origin.x;
    t.d = alongY.y - origin.y;
    t.tx = origin.x;
    t.ty = origin.y;
    return t;
}

void VXPageEditorView::setNeedsDisplayInRect(pf::Rect rect)
{
    if (!view_)
        return;
    // Whole pixels around what changed, so that edges drawn by antialiasing
    // go too.
    view_->setNeedsDisplayInRect(pf::insetRect(rect, -2, -2));
}

void VXPageEditorView::scrollToShowRectForceCenter(pf::Rect rect, bool force, bool center)
{
    pf::ui::ScrollView* scroll = pageEditorViewEnclosingScrollView(view_);
    pf::ui::View* document = scroll ? scroll->documentView() : nullptr;
    if (!document)
        return;
    // Into the document view's space through the common one.
    const VXAffineTransform fromView = transformToWindow();
    // A temporary adapter, used only to ask for the document view's own transform, which is
    // inverted to lead out of the common space.
    VXPageEditorView documentSide(document);
    const VXAffineTransform toDocument = VXAffineTransformInvert(documentSide.transformToWindow());
    const pf::Rect inDocument =
        VXAffineTransformApplyToRect(VXAffineTransformConcat(fromView, toDocument), rect);
    const pf::Rect visible = scroll->documentVisibleRect();
    // Partly visible does not count as shown; the whole rectangle must lie inside.
    const bool shown = pf::rectContainsRect(visible, inDocument);
    if (shown && !force)
        return;
    if (center) {
        // The scroll point is the visible part's origin, so half its size is taken off the middle:
        // middle 500 and width 300 give 350.
        scroll->scrollPoint({std::floor(pf::midX(inDocument) - visible.size.width / 2),
                             std::floor(pf::midY(inDocument) - visible.size.height / 2)});
        return;
    }
    scroll->scrollRectToVisible(inDocument);
}

void VXPageEditorView::scrollToShowRectAtTop(pf::Rect rect)
{
    pf::ui::ScrollView* scroll = pageEditorViewEnclosingScrollView(view_);
    pf::ui::View* document = scroll ? scroll->documentView() : nullptr;
    if (!document)
        return;
    const VXAffineTransform fromView = transformToWindow();
    VXPageEditorView documentSide(document);
    const VXAffineTransform toDocument = VXAffineTransformInvert(documentSide.transformToWindow());
    const pf::Rect inDocument =
        VXAffineTransformApplyToRect(VXAffineTransformConcat(fromView, toDocument), rect);
    const pf::Rect visible = scroll->documentVisibleRect();
    // Across, the least scroll that shows it.
    const bool across = pf::minX(inDocument) >= pf::minX(visible) && pf::maxX(inDocument) <= pf::maxX(visible);
    const double x = across ? visible.origin.x : inDocument.origin.x;
    // An unflipped document scrolls by its lower edge, so the visible height is taken off the
    // rectangle's top: top 900 and height 600 give 300.
    const double y = document->isFlipped() ? pf::minY(inDocument) : pf::maxY(inDocument) - visible.size.height;
    scroll->scrollPoint({x, std::floor(y)});
}

void VXPageEditorView::setExtraDrawingHandler(VXExtraDrawingHandler* handler)
{
    // The cast gives null both for a detached view and for one that draws no previews, and the
    // call then does nothing.
    if (auto* drawing = dynamic_cast<VXExtraDrawingView*>(view_))
        drawing->setExtraDrawingHandler(handler);
}

void VXPageEditorView::removeExtraDrwingHandler(VXExtraDrawingHandler* handler)
{
    if (auto* drawing = dynamic_cast<VXExtraDrawingView*>(view_))
        drawing->removeExtraDrwingHandler(handler);
}

void VXPageEditorView::refreshExtraDrawingInRect(pf::Rect rect)
{
    if (auto* drawing = dynamic_cast<VXExtraDrawingView*>(view_))
        drawing->refreshExtraDrawingInRect(rect);
}
