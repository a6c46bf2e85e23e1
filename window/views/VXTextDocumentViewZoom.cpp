/*
 * Keeps one spot of a page at the same place in the visible area while the scale changes. The
 * anchor has to be taken before the change and scrolled to once map_ has the new scale, because
 * the ratio of the two scales finds the spot again. Wheel events with Control go to the owner
 * first.
 */
#include "window/views/VXTextDocumentView.h"

#include "pf/ui/ScrollView.h"

VXDocumentViewZoomAnchor VXTextDocumentView::zoomAnchorAtPoint(pf::Point point) const
{
    VXDocumentViewZoomAnchor anchor;
    if (pageCount() == 0)
        return anchor;
    const uint64_t slot = map_.slotIndexAtPoint(point);
    if (slot == pf::NotFound)
        return anchor;
    // The page of the slot whose frame holds the point, else the slot's first.
    const bool rtl = owner_ && owner_->documentBindingRTL();
    const uint64_t first = map_.pageIndexForSlotIndex(slot);
    // The end is exclusive, and the clamp to pageCount() keeps the loop off pages that don't exist
    // when the last slot is only partly filled.
    const uint64_t end = std::min<uint64_t>(map_.pageIndexForSlotIndex(slot + 1), pageCount());
    anchor.pageIndex = first < pageCount() ? first : pf::NotFound;
    for (uint64_t i = first; i < end; ++i)
        if (pf::rectContainsPoint(map_.frameForPageWithIndex(i, rtl), point))
            anchor.pageIndex = i;
    if (anchor.pageIndex == pf::NotFound)
        return anchor;
    const pf::Rect frame = map_.frameForPageWithIndex(anchor.pageIndex, rtl);
    anchor.inPage = {point.x - frame.origin.x, point.y - frame.origin.y};
    const pf::Rect visible = visibleRect();
    anchor.inVisible = {point.x - visible.origin.x, point.y - visible.origin.y};
    anchor.scale = map_.effectiveScale();
    return anchor;
}

void VXTextDocumentView::scrollToZoomAnchor(const VXDocumentViewZoomAnchor& anchor)
{
    // A scale of zero or less would spoil the division below; the page may also have gone since
    // the anchor was taken.
    if (anchor.pageIndex == pf::NotFound || anchor.pageIndex >= pageCount() || anchor.scale <= 0 || !scrollView_)
        return;
    const bool rtl = owner_ && owner_->documentBindingRTL();
    const pf::Rect frame = map_.frameForPageWithIndex(anchor.pageIndex, rtl);
    const double ratio = map_.effectiveScale() / anchor.scale;
    // From scale 1 to 1.5, inPage.x 100 becomes 150; with the frame at 20 the point is 170, and
    // inVisible.x 40 scrolls to 130.
    const pf::Point point{frame.origin.x + anchor.inPage.x * ratio, frame.origin.y + anchor.inPage.y * ratio};
    scrollView_->scrollPoint({point.x - anchor.inVisible.x, point.y - anchor.inVisible.y});
    tilePages();
}

void VXTextDocumentView::scrollWheel(const pf::ui::WheelEvent& event)
{
    // If the owner returns false, the event still scrolls as usual.
    if ((event.modifiers & pf::ui::ModifierControl) && event.deltaY != 0 && owner_
        && owner_->documentViewZoomByWheelAtPoint(*this, event.deltaY, event.location))
        return;
    View::scrollWheel(event);
}
