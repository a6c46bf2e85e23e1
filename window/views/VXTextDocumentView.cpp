#include "window/views/VXTextDocumentView.h"

#include "window/controls/VXValuePopupBox.h"

#include "document/flow/VXPlannedPage.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "model/attributes/colors/VXFColorGraphics.h"
#include "strikes/colours/VXRenderingColors.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

const QString kReveresePageUpAndDownMethodKey = QStringLiteral("ReveresePageUpAndDownMethod");

// Behind and between the pages outside compact view in the light
// appearance, and in the dark one.
VXFColor documentBackgroundColor() { return VXFColorMakeGray(0.5, 1); }
VXFColor darkDocumentBackgroundColor() { return VXFColorMakeGray(0.157, 1); }
VXFColor darkTextBackgroundColor() { return VXFColorMakeGray(0.12, 1); }

} // namespace

VXTextDocumentView::VXTextDocumentView()
    : screenBackgroundColor_(VXFColorWhite()), backgroundColor_(documentBackgroundColor())
{
    adjustScrollBackgroundColorForIsCompact(true);
    // drawRect fills the whole view.
    setOpaque(true);
    // The pointer follows the zones of the page under the mouse.
    setTracksMouseMoves(true);
    registerForDraggedTypes(draggedTypes());
}

VXTextDocumentView::~VXTextDocumentView()
{
    // The page views are still there: the drop indicator leaves them.
    if (dropSpotView_)
        dropSpotView_->removeExtraDrwingHandler(this);
    if (scrollView_)
        scrollView_->boundsDidChange = nullptr;
}

void VXTextDocumentView::setOwner(VXDocumentViewOwner* owner)
{
    owner_ = owner;
    for (VXPageView* page : pageViews_)
        page->setOwner(nullptr);
}

void VXTextDocumentView::stop()
{
    setOwner(nullptr);
    for (VXPageView* page : pageViews_)
        page->setOwner(nullptr);
}

void VXTextDocumentView::setEnclosingScrollView(pf::ui::ScrollView* scrollView)
{
    if (scrollView_)
        scrollView_->boundsDidChange = nullptr;
    scrollView_ = scrollView;
    if (scrollView_)
        scrollView_->boundsDidChange = [this] { boundsChanged(); };
    adjustScrollBackgroundColorForIsCompact(true);
}

void VXTextDocumentView::boundsChanged()
{
    // The pointer zones are cut to the visible part.
    invalidateCursorMap();
    // A box waiting for a typed size would no longer stand by its line; a
    // tracker's box follows the pointer and stays.
    if (valueBox_ && valueBox_->inputEnabled() && valueBox_->isShown())
        valueBox_->close();
    if (documentViewScrolled)
        documentViewScrolled();
}

// ---- Pages ----

const pf::Array* VXTextDocumentView::documentPlannedPages() const
{
    return owner_ ? owner_->plannedPagesForTextDocumentView(const_cast<VXTextDocumentView&>(*this)) : nullptr;
}

VXDocumentPage* VXTextDocumentView::documentPageForIndex(uint64_t index) const
{
    const pf::Array* planned = documentPlannedPages();
    if (index >= pageViews_.size() || !planned || index >= planned->count())
        return nullptr;
    // A page view still showing the page of an earlier flow does not show
    // the text of this one.
    VXPageView* page = pageViews_[index];
    return page->pagePlan() == planned->objectAtIndex(index) ? page : nullptr;
}

void VXTextDocumentView::reloadPages()
{
    const pf::Array* planned = documentPlannedPages();
    const size_t count = planned ? planned->count() : 0;
    std::vector<VXPageView*> pages;
    pages.reserve(count);
    std::vector<VXPagePositioningMapPage> geometry;
    geometry.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        auto* plan = static_cast<VXPlannedPage*>(planned->objectAtIndex(i));
        VXPageView* page = nullptr;
        if (i < pageViews_.size()) {
            page = pageViews_[i];
            // Only the pages in sight are redrawn (below): asking every page
            // view of a long document to redraw costs the window system time
            // for each of them, and those out of sight are drawn when they
            // come into it. A page the flow kept as it was keeps its
            // rendering where that is still exact.
            if (page->pageIndex() == i)
                page->takePagePlanOfNewFlow(pf::Ref<VXPlannedPage>(plan));
            else
                page->setPagePlanWithoutRedraw(pf::Ref<VXPlannedPage>(plan));
        } else {
            page = static_cast<VXPageView*>(addSubview(std::make_unique<VXPageView>(pf::Ref<VXPlannedPage>(plan), owner_)));
            // Presses on a page are this view's: it follows them across pages.
            page->setIgnoresMouseEvents(true);
        }
        page->setPageIndex(i);
        if (trackingGuidesPageIndexPlusOne_ == i + 1)
            page->setTrackingGuides(trackingGuides_);
        pages.push_back(page);
        geometry.push_back({plan->pageBounds().size, plan->contentBounds().size, plan->isOddPage()});
    }
    // The surplus views from the end.
    const bool sameViews = count == pageViews_.size();
    for (size_t i = pageViews_.size(); i > count; --i)
        pageViews_[i - 1]->removeFromSuperview();
    pageViews_ = std::move(pages);
    // After an edit the pages mostly keep their sizes and so their places:
    // the map and the views' frames stay. The pointer zones come from the
    // renderings, which may be new.
    const bool mapChanged = map_.setPagesOfNewFlow(std::move(geometry));
    const bool rtl = owner_ && owner_->documentBindingRTL();
    if (mapChanged || !sameViews || rtl != positionedRTL_)
        positionPages();
    else
        invalidateCursorMap();
    if (!inhibitPageRefresh_)
        refreshAllPages();
}

void VXTextDocumentView::positionPages()
{
    invalidateCursorMap();
    const pf::Size total = map_.totalSize();
    setFrame(pf::makeRect(frame().origin.x, frame().origin.y, total.width, total.height));
    const bool rtl = owner_ && owner_->documentBindingRTL();
    positionedRTL_ = rtl;
    for (size_t i = 0; i < pageViews_.size(); ++i) {
        VXPageView* page = pageViews_[i];
        page->setAnnotationsPaneVisible(map_.annotationsPaneVisible());
        page->setRevisionMarksVisible(map_.revisionMarksVisible());
        page->setSideMarksVisible(map_.sideMarksVisible());
        page->setCompactViewMode(map_.compactViewMode());
        // After an edit most pages stand where they stood: their widgets
        // already have that geometry (a change of this view's own size
        // places its subviews again), and setting it anyway costs the
        // window system a call for every page of the book.
        const pf::Rect frame = map_.frameForPageWithIndex(i, rtl);
        if (!(page->frame() == frame))
            page->setFrame(frame);
    }
    if (scrollView_)
        scrollView_->documentSizeDidChange();
}

void VXTextDocumentView::setSpreadMode(int32_t spreadMode, double nominalZoomPercent, bool compactViewMode,
                                       bool annotationsPaneVisible, bool revisionMarksVisible, bool sideMarksVisible,
                                       pf::Size fittingSize)
{
    const bool hadPages = !pageViews_.empty();
    const pf::Rect v = visibleRect();
    uint64_t slot = 0;
    double fraction = 0;
    if (hadPages) {
        slot = map_.slotIndexAtPoint(v.origin);
        const pf::Rect r = map_.rectForSlotAtIndex(slot);
        fraction = r.size.height > 0 ? (v.origin.y - r.origin.y) / r.size.height : 0;
    }
    if (!map_.setSpreadMode(spreadMode, nominalZoomPercent, compactViewMode, annotationsPaneVisible,
                            revisionMarksVisible, sideMarksVisible, fittingSize))
        return;
    adjustScrollBackgroundColorForIsCompact(false);
    positionPages();
    refreshAllPages();
    if (hadPages && scrollView_) {
        const pf::Rect r = map_.rectForSlotAtIndex(slot);
        scrollView_->scrollRectToVisible(
            pf::makeRect(v.origin.x, fraction * r.size.height + r.origin.y, v.size.width, v.size.height));
    }
}

VXPageView* VXTextDocumentView::getPageViewWithIndex(uint64_t pageIndex) const
{
    if (pageIndex >= pageViews_.size()) {
        qInfo("getPageViewWithIndex: pageIndex %lu beyond array size %lu", static_cast<unsigned long>(pageIndex),
              static_cast<unsigned long>(pageViews_.size()));
        return nullptr;
    }
    VXPageView* page = pageViews_[pageIndex];
    if (page->pageIndex() != pageIndex)
        qInfo("getPageViewWithIndex: mismatch of array position and page index: %lu!=%lu",
              static_cast<unsigned long>(pageIndex), static_cast<unsigned long>(page->pageIndex()));
    return page;
}

VXPageView* VXTextDocumentView::pageViewAtLocalPoint(pf::Point point, bool roundToNearest) const
{
    for (VXPageView* page : pageViews_)
        if (pf::rectContainsPoint(page->frame(), point))
            return page;
    if (!roundToNearest || pageViews_.empty())
        return nullptr;
    const uint64_t slot = map_.slotIndexAtPoint(point);
    const uint64_t first = map_.pageIndexForSlotIndex(slot);
    const uint64_t end = std::min<uint64_t>(map_.pageIndexForSlotIndex(slot + 1), pageViews_.size());
    VXPageView* nearest = nullptr;
    double best = 0;
    for (uint64_t i = first; i < end; ++i) {
        const double distance = NSDeltaPointToRect(point, pageViews_[i]->frame());
        if (!nearest || distance < best) {
            nearest = pageViews_[i];
            best = distance;
        }
    }
    return nearest;
}

pf::Range VXTextDocumentView::slotRangeForRect(const pf::Rect& rect) const
{
    const double midX = rect.origin.x + rect.size.width / 2;
    const uint64_t first = map_.slotIndexAtPoint({midX, rect.origin.y});
    const uint64_t last = map_.slotIndexAtPoint({midX, rect.origin.y + rect.size.height});
    return pf::makeRange(first, last >= first ? last - first : 0);
}

pf::Range VXTextDocumentView::pageIndexRangeInRect(const pf::Rect& rect) const
{
    const pf::Range slotRange = slotRangeForRect(rect);
    const uint64_t start = map_.pageIndexForSlotIndex(slotRange.location);
    const uint64_t end = map_.pageIndexForSlotIndex(slotRange.location + slotRange.length + 1);
    return pf::makeRange(start, end >= start ? end - start : 0);
}

pf::Range VXTextDocumentView::visiblePageIndexesRange() const { return pageIndexRangeInRect(visibleRect()); }

std::vector<VXPageView*> VXTextDocumentView::visibleSubviews() const
{
    const pf::Range range = visiblePageIndexesRange();
    std::vector<VXPageView*> pages;
    for (uint64_t i = range.location; i < range.location + range.length && i < pageViews_.size(); ++i)
        pages.push_back(pageViews_[i]);
    return pages;
}

uint64_t VXTextDocumentView::visibleSlotIndex() const
{
    const pf::Rect v = visibleRect();
    return map_.slotIndexAtPoint({v.origin.x, v.origin.y + 0.25 * v.size.height});
}

uint64_t VXTextDocumentView::getVisiblePageIndex() const { return map_.pageIndexForSlotIndex(visibleSlotIndex()); }

pf::Rect VXTextDocumentView::visibleRect() const
{
    return scrollView_ ? scrollView_->documentVisibleRect() : bounds();
}

VXRenderedPage* VXTextDocumentView::renderedPageWithIndex(uint64_t pageIndex) const
{
    VXPageView* page = getPageViewWithIndex(pageIndex);
    return page ? page->documentPageRendering() : nullptr;
}

pf::Range VXTextDocumentView::textRangeOfPageAtIndex(uint64_t pageIndex) const
{
    const pf::Array* planned = documentPlannedPages();
    if (!planned || pageIndex >= planned->count())
        return pf::makeRange(0, 0);
    auto* plan = static_cast<VXPlannedPage*>(planned->objectAtIndex(pageIndex));
    return pf::makeRange(plan->logicalOffset(), plan->logicalLength());
}

// ---- Colours and drawing ----

void VXTextDocumentView::adjustScrollBackgroundColorForIsCompact(bool force)
{
    const bool compact = map_.compactViewMode();
    if (!force && compact == cacheLastIsCompact_)
        return;
    cacheLastIsCompact_ = compact;
    if (pf::ui::Appearance::isDark())
        backgroundColor_ = compact ? darkTextBackgroundColor() : darkDocumentBackgroundColor();
    else
        backgroundColor_ = compact ? screenBackgroundColor_ : documentBackgroundColor();
    refreshAllPages();
    if (scrollView_) {
        double rgba[4] = {0, 0, 0, 1};
        VXFColorGetRGBA(backgroundColor_, rgba);
        scrollView_->setBackgroundColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
}

void VXTextDocumentView::setScreenBackgroundColor(VXFColor color)
{
    if (VXFColorsEqual(color, screenBackgroundColor_))
        return;
    screenBackgroundColor_ = color;
    adjustScrollBackgroundColorForIsCompact(true);
    refreshAllPages();
}

void VXTextDocumentView::refreshAllPages()
{
    // Pages out of sight are drawn afresh when they come into it.
    for (VXPageView* page : visibleSubviews())
        page->setNeedsDisplay();
    setNeedsDisplay();
}

void VXTextDocumentView::renderPagesAgainFromPlans()
{
    for (VXPageView* page : pageViews_)
        page->renderAgainFromPlan();
}

void VXTextDocumentView::clearSpellingMarksRendering()
{
    for (VXPageView* page : pageViews_)
        page->clearSpellingMarksRendering();
}

void VXTextDocumentView::refreshAnnotationPane()
{
    for (VXPageView* page : pageViews_)
        page->clearAnnotationPane();
    refreshAllPages();
}

void VXTextDocumentView::refreshAnnotationPaneSelection()
{
    for (VXPageView* page : visibleSubviews())
        if (VXAnnotationsPane* pane = page->annotationsPaneIfMade())
            pane->refreshSelection();
}

void VXTextDocumentView::setValuePopupBox(std::unique_ptr<VXValuePopupBox> box)
{
    if (valueBox_)
        valueBox_->close();
    valueBox_ = std::move(box);
}

void VXTextDocumentView::setTrackingGuides(uint64_t pageIndex, std::vector<pf::Ref<VXTrackingGuideLocation>> guides)
{
    if (trackingGuidesPageIndexPlusOne_ > 0 && trackingGuidesPageIndexPlusOne_ <= pageViews_.size())
        pageViews_[trackingGuidesPageIndexPlusOne_ - 1]->setTrackingGuides({});
    trackingGuidesPageIndexPlusOne_ = guides.empty() ? 0 : pageIndex + 1;
    trackingGuides_ = std::move(guides);
    if (trackingGuidesPageIndexPlusOne_ > 0 && pageIndex < pageViews_.size())
        pageViews_[pageIndex]->setTrackingGuides(trackingGuides_);
}

void VXTextDocumentView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    VXFColorSetFillIn(&context, backgroundColor_);
    context.fillRect(bounds());
    if (pageViews_.empty())
        return;
    const pf::Rect visible = visibleRect();
    if (map_.compactViewMode())
        drawCompactDividers(context, visible);
    else
        drawPageShadows(context, visible);
}

void VXTextDocumentView::drawCompactDividers(pf::GraphicsContext& context, const pf::Rect& visible) const
{
    const pf::Range slotRange = slotRangeForRect(visible);
    uint64_t end = slotRange.location + slotRange.length + 1;
    if (end == map_.slotCount())
        end = slotRange.location + slotRange.length;
    const bool rtl = owner_ && owner_->documentBindingRTL();
    // The dark bit of the render options.
    const uint32_t options = pf::ui::Appearance::isDark() ? 0x400 : 0;
    VXFColorSetFillIn(&context, VXFColor_CompactModePageDividerColor(options));
    for (uint64_t slot = slotRange.location; slot < end; ++slot) {
        const pf::Rect page = map_.frameForPageWithIndex(map_.pageIndexForSlotIndex(slot), rtl);
        context.fillRect(pf::makeRect(0, page.origin.y + page.size.height, bounds().size.width, 1));
    }
}

void VXTextDocumentView::drawPageShadows(pf::GraphicsContext& context, const pf::Rect& visible) const
{
    // The shadow of offset (3, -3) and blur 10 each page casts on the
    // background: layers of falling alpha spread over the blur's reach,
    // offset to the right and downwards (the view is flipped).
    const bool dark = pf::ui::Appearance::isDark();
    const bool main = window() && window()->isMainWindow();
    const double blue = dark ? 0 : 0.1;
    const double alpha = main ? 0.7 : 0.35;
    const bool rtl = owner_ && owner_->documentBindingRTL();
    const pf::Range pages = pageIndexRangeInRect(visible);
    constexpr int kLayers = 5;
    constexpr double kBlur = 10;
    for (uint64_t i = pages.location; i < pages.location + pages.length && i < pageViews_.size(); ++i) {
        const pf::Rect frame = map_.frameForPageWithIndex(i, rtl);
        const pf::Rect shadow = pf::offsetRect(frame, 3, 3);
        for (int layer = kLayers; layer >= 1; --layer) {
            const double spread = kBlur / 2 * layer / kLayers;
            context.setFillColor(0, 0, blue, alpha / (kLayers + 1));
            context.fillRect(pf::insetRect(shadow, -spread, -spread));
        }
    }
}

// ---- Scrolling ----

void VXTextDocumentView::scrollToPage(uint64_t pageIndex)
{
    if (pageViews_.empty() || !scrollView_)
        return;
    pageIndex = std::min<uint64_t>(pageIndex, pageViews_.size() - 1);
    const pf::Rect f = pageViews_[pageIndex]->frame();
    const pf::Rect v = visibleRect();
    scrollView_->scrollRectToVisible(
        pf::makeRect(f.origin.x + f.size.width / 2 - v.size.width / 2, f.origin.y, v.size.width, v.size.height));
}

void VXTextDocumentView::scrollToSlot(uint64_t slotIndex)
{
    if (map_.slotCount() == 0 || !scrollView_)
        return;
    slotIndex = std::min<uint64_t>(slotIndex, map_.slotCount() - 1);
    const pf::Rect v = visibleRect();
    scrollView_->scrollRectToVisible(
        pf::makeRect(v.origin.x, map_.rectForSlotAtIndex(slotIndex).origin.y, v.size.width, v.size.height));
}

void VXTextDocumentView::actualPageUp()
{
    const uint64_t slot = visibleSlotIndex();
    if (slot > 0)
        scrollToSlot(slot - 1);
}

void VXTextDocumentView::actualPageDown() { scrollToSlot(visibleSlotIndex() + 1); }

void VXTextDocumentView::screenUp()
{
    if (scrollView_)
        scrollView_->pageUp();
}

void VXTextDocumentView::screenDown()
{
    if (scrollView_)
        scrollView_->pageDown();
}

bool VXTextDocumentView::reveresePageUpAndDownMethod()
{
    return pf::UserDefaults::standard()->boolForKey(kReveresePageUpAndDownMethodKey);
}

void VXTextDocumentView::setReveresePageUpAndDownMethod(bool flag)
{
    pf::UserDefaults::standard()->setBoolForKey(flag, kReveresePageUpAndDownMethodKey);
}

void VXTextDocumentView::pageUp() { reveresePageUpAndDownMethod() ? actualPageUp() : screenUp(); }
void VXTextDocumentView::pageDown() { reveresePageUpAndDownMethod() ? actualPageDown() : screenDown(); }
void VXTextDocumentView::scrollPageUp() { reveresePageUpAndDownMethod() ? screenUp() : actualPageUp(); }
void VXTextDocumentView::scrollPageDown() { reveresePageUpAndDownMethod() ? screenDown() : actualPageDown(); }

void VXTextDocumentView::scrollToBeginningOfDocument()
{
    if (scrollView_)
        scrollView_->scrollPoint(bounds().origin);
}

void VXTextDocumentView::scrollToEndOfDocument()
{
    if (scrollView_)
        scrollView_->scrollPoint({bounds().origin.x, bounds().origin.y + bounds().size.height});
}

