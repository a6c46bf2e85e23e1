#include "window/views/VXTextDocumentView.h"

#include "object-editing/guides/VXTrackingGuideLocation.h"
#include "rendering/annotations/VXAnnotationsPane.h"
#include "window/controls/VXValuePopupBox.h"
#include "window/pages/VXPageView.h"
#include "window/views/VXTextDocumentViewAccessibility.h"

#include "document/flow/VXPlannedPage.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "text/locations/VXDocumentTextRange.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "controls/colors/VXTarsinUIColorManager.h"

#include "pf/NotificationCenter.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/Window.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// Page views kept before the first page in sight and after the last.
constexpr uint64_t kPagesKeptBesideSight = 8;

const QString kReveresePageUpAndDownMethodKey = QStringLiteral("ReveresePageUpAndDownMethod");

// Behind and between the pages outside compact view in the light
// appearance, and in the dark one.
VXFColor documentBackgroundColor() { return VXFColorMakeGray(0.5, 1); }
VXFColor darkDocumentBackgroundColor() { return VXFColorMakeGray(0.157, 1); }
VXFColor darkTextBackgroundColor() { return VXFColorMakeGray(0.12, 1); }

// The user's background of the type, or none while the default is kept.
std::optional<VXFColor> chosenBackgroundColor(const QString& type)
{
    const VXTarsinUIColorManager* manager = VXTarsinUIColorManager::sharedManager();
    if (manager->defaultColorIdentifierForType(type) == QLatin1String("default"))
        return std::nullopt;
    const VXTarsinUIColor chosen = manager->defaultColorForType(type);
    if (!chosen.color)
        return std::nullopt;
    return chosen.color->fColor();
}

} // namespace

VXTextDocumentView::VXTextDocumentView()
    : accessibility_(std::make_unique<VXTextDocumentViewAccessibility>(*this)),
      screenBackgroundColor_(VXFColorWhite()), backgroundColor_(documentBackgroundColor())
{
    adjustScrollBackgroundColorForIsCompact(true);
    // drawRect fills the whole view.
    setOpaque(true);
    // The pointer follows the zones of the page under the mouse.
    setTracksMouseMoves(true);
    registerForDraggedTypes(draggedTypes());
    colorChangedToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXTarsinUIColorManagerColorChanged, nullptr, [this](const pf::Notification&) {
            adjustScrollBackgroundColorForIsCompact(true);
            setNeedsDisplay();
        });
}

VXTextDocumentView::~VXTextDocumentView()
{
    pf::NotificationCenter::defaultCenter().removeObserver(colorChangedToken_);
    // The page views are still there: the drop indicator leaves them.
    if (dropSpotView_)
        dropSpotView_->removeExtraDrwingHandler(this);
    if (scrollView_)
        scrollView_->boundsDidChange = nullptr;
}

void VXTextDocumentView::setOwner(VXDocumentViewOwner* owner)
{
    owner_ = owner;
    shownFlow_ = 0;   // another owner's flows are counted apart
    for (const auto& [index, page] : madePages_)
        page->setOwner(nullptr);
}

void VXTextDocumentView::stop()
{
    setOwner(nullptr);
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
    tilePages();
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
    if (index >= pageCount() || !planned || index >= planned->count())
        return nullptr;
    // A page view still showing the page of an earlier flow does not show
    // the text of this one.
    VXPageView* page = getPageViewWithIndex(index);
    return page && page->pagePlan() == planned->objectAtIndex(index) ? page : nullptr;
}

void VXTextDocumentView::reloadPages()
{
    const pf::Array* planned = documentPlannedPages();
    const uint64_t newCount = planned ? planned->count() : 0;
    const uint64_t oldCount = map_.pageCount();
    // A flow keeps the page objects it did not change, before and after
    // the stretch it laid out again: only that stretch is asked for its
    // geometry, and only the views made follow.
    const uint64_t flow = owner_ ? owner_->plannedPagesFlowForTextDocumentView(*this) : 0;
    const VXPagesChange ends = keptEndsOfFlow(planned, flow);
    const uint64_t first = ends.sameAtStart;
    const uint64_t kept = ends.sameAtEnd;
    std::vector<VXPagePositioningMapPage> geometry;
    geometry.reserve(newCount - kept - first);
    for (uint64_t i = first; i < newCount - kept; ++i) {
        const auto* plan = static_cast<const VXPlannedPage*>(planned->objectAtIndex(i));
        geometry.push_back({plan->pageBounds().size, plan->contentBounds().size, plan->isOddPage()});
    }
    std::vector<std::pair<VXPageView*, pf::Rect>> framesInSight;
    for (VXPageView* page : madePageViews())
        framesInSight.emplace_back(page, page->frame());
    shownFlow_ = flow;
    shownPlans_ = flow ? nullptr : pf::Ref<pf::Array>(const_cast<pf::Array*>(planned));
    const std::vector<VXPageView*> changed = takePlansOfNewFlow(planned, first, oldCount - kept, newCount - kept);
    // After an edit the pages mostly keep their sizes and so their places:
    // the map and the views' frames stay. The pointer zones come from the
    // renderings, which may be new.
    const bool mapChanged = map_.replacePages(first, oldCount - kept - first, std::move(geometry));
    const bool rtl = owner_ && owner_->documentBindingRTL();
    if (mapChanged || oldCount != newCount || rtl != positionedRTL_)
        positionPages();
    else
        invalidateCursorMap();
    tilePages();
    if (!inhibitPageRefresh_)
        refreshPagesAfterFlow(changed, framesInSight);
    accessibility_->accessibility().textFlowed();
}

VXPagesChange VXTextDocumentView::keptEndsOfFlow(const pf::Array* planned, uint64_t flow) const
{
    const uint64_t newCount = planned ? planned->count() : 0;
    const uint64_t oldCount = map_.pageCount();
    VXPagesChange ends{oldCount, newCount, 0, 0};
    // An owner that counts its flows tells the ends: the pages shown last
    // are not held to compare with. Told nothing, every page is read again.
    if (flow && shownFlow_ && owner_) {
        const std::optional<VXPagesChange> told =
            owner_->plannedPagesChangeForTextDocumentView(const_cast<VXTextDocumentView&>(*this), shownFlow_);
        return told && told->oldCount == oldCount && told->newCount == newCount ? told->limited() : ends;
    }
    const pf::Array* old = shownPlans_.get();
    if (!old || old->count() != oldCount || !planned)
        return ends;
    return VXPagesChange::betweenArrays(old, planned);
}

const pf::Array* VXTextDocumentView::shownPages() const
{
    if (shownPlans_)
        return shownPlans_.get();
    // Between a flow and the reload after it the map still places the
    // pages of the flow before: no view is made for a page of the new ones.
    if (!owner_ || !shownFlow_ || owner_->plannedPagesFlowForTextDocumentView(const_cast<VXTextDocumentView&>(*this)) != shownFlow_)
        return nullptr;
    return documentPlannedPages();
}

VXEditorAccessibility& VXTextDocumentView::accessibility() const { return accessibility_->accessibility(); }

void VXTextDocumentView::refreshPagesAfterFlow(const std::vector<VXPageView*>& changed,
                                               const std::vector<std::pair<VXPageView*, pf::Rect>>& framesBefore)
{
    const std::vector<VXPageView*> visible = visibleSubviews();
    bool moved = map_.annotationsPaneVisible();
    for (const auto& [page, frame] : framesBefore)
        if (std::find(visible.begin(), visible.end(), page) != visible.end() && !(page->frame() == frame))
            moved = true;
    if (moved) {
        refreshAllPages();
        return;
    }
    // A view made by this reload draws when it first shows; a kept page
    // whose rendering still shows its plan shows what it showed.
    for (VXPageView* page : visible)
        if (std::find(changed.begin(), changed.end(), page) != changed.end() || !page->settleKeptRendering())
            page->setNeedsDisplay();
}

std::vector<VXPageView*> VXTextDocumentView::takePlansOfNewFlow(const pf::Array* planned, uint64_t first,
                                                                uint64_t oldEnd, uint64_t newEnd)
{
    std::map<uint64_t, VXPageView*> pages;
    std::vector<VXPageView*> gone;
    std::vector<VXPageView*> changed;
    for (const auto& [index, page] : madePages_) {
        uint64_t now = index;
        if (index >= oldEnd)
            now = index - oldEnd + newEnd;
        else if (index >= newEnd && index >= first) {
            gone.push_back(page);
            continue;
        }
        auto* plan = static_cast<VXPlannedPage*>(planned->objectAtIndex(now));
        // Only the pages in sight are redrawn (by the caller): those out of
        // it are drawn when they come into it. A page the flow kept as it
        // was keeps its rendering where that is still exact.
        const bool samePlan = page->pagePlan() == plan;
        if (!page->takePagePlanOfNewFlow(pf::Ref<VXPlannedPage>(plan)) || !samePlan)
            changed.push_back(page);
        page->setPageIndex(now);
        pages.emplace(now, page);
    }
    madePages_ = std::move(pages);
    for (VXPageView* page : gone)
        dropPageView(page);
    return changed;
}

VXPageView* VXTextDocumentView::pageViewIfMade(uint64_t pageIndex) const
{
    const auto found = madePages_.find(pageIndex);
    return found == madePages_.end() ? nullptr : found->second;
}

std::vector<VXPageView*> VXTextDocumentView::madePageViews() const
{
    std::vector<VXPageView*> pages;
    pages.reserve(madePages_.size());
    for (const auto& [index, page] : madePages_)
        pages.push_back(page);
    return pages;
}

VXPageView* VXTextDocumentView::makePageView(uint64_t pageIndex) const
{
    const pf::Array* plans = shownPages();
    if (!plans || pageIndex >= plans->count())
        return nullptr;
    auto* plan = static_cast<VXPlannedPage*>(plans->objectAtIndex(pageIndex));
    auto* self = const_cast<VXTextDocumentView*>(this);
    auto* page = static_cast<VXPageView*>(
        self->addSubview(std::make_unique<VXPageView>(pf::Ref<VXPlannedPage>(plan), owner_)));
    // Presses on a page are this view's: it follows them across pages.
    page->setIgnoresMouseEvents(true);
    page->setPageIndex(pageIndex);
    if (trackingGuidesPageIndexPlusOne_ == pageIndex + 1)
        page->setTrackingGuides(trackingGuides_);
    placePageView(*page, owner_ && owner_->documentBindingRTL());
    madePages_.emplace(pageIndex, page);
    return page;
}

void VXTextDocumentView::dropPageView(VXPageView* page)
{
    if (cursorMapPage_ == page)
        invalidateCursorMap();
    if (dropSpotView_ == page) {
        dropSpotView_->removeExtraDrwingHandler(this);
        dropSpotView_ = nullptr;
    }
    page->removeFromSuperview();
}

void VXTextDocumentView::tilePages()
{
    if (madePages_.empty() && pageCount() == 0)
        return;
    // A few pages either side of those in sight: scrolling by a line or a
    // screen finds its pages made, a page the person just looked at keeps
    // its rendering, and the views stay few in a long book.
    const pf::Range visible = visiblePageIndexesRange();
    const uint64_t start = visible.location > kPagesKeptBesideSight ? visible.location - kPagesKeptBesideSight : 0;
    const uint64_t end = std::min<uint64_t>(pf::maxRange(visible) + kPagesKeptBesideSight, pageCount());
    const pf::Range wanted = pf::makeRange(start, end - std::min(start, end));
    std::vector<VXPageView*> far;
    for (const auto& [index, page] : madePages_)
        if (index < wanted.location || index >= end)
            far.push_back(page);
    for (VXPageView* page : far) {
        madePages_.erase(page->pageIndex());
        dropPageView(page);
    }
    for (uint64_t i = wanted.location; i < end; ++i)
        if (!pageViewIfMade(i))
            makePageView(i);
}

void VXTextDocumentView::placePageView(VXPageView& page, bool rtl) const
{
    page.setAnnotationsPaneVisible(map_.annotationsPaneVisible());
    page.setRevisionMarksVisible(map_.revisionMarksVisible());
    page.setSideMarksVisible(map_.sideMarksVisible());
    page.setCompactViewMode(map_.compactViewMode());
    // After an edit most pages stand where they stood: their widgets
    // already have that geometry, and setting it anyway costs the window
    // system a call.
    const pf::Rect frame = map_.frameForPageWithIndex(page.pageIndex(), rtl);
    if (!(page.frame() == frame))
        page.setFrame(frame);
}

void VXTextDocumentView::positionPages()
{
    invalidateCursorMap();
    const pf::Size total = map_.totalSize();
    setFrame(pf::makeRect(frame().origin.x, frame().origin.y, total.width, total.height));
    const bool rtl = owner_ && owner_->documentBindingRTL();
    positionedRTL_ = rtl;
    for (const auto& [index, page] : madePages_)
        placePageView(*page, rtl);
    if (scrollView_)
        scrollView_->documentSizeDidChange();
}

void VXTextDocumentView::setSpreadMode(int32_t spreadMode, double nominalZoomPercent, bool compactViewMode,
                                       bool annotationsPaneVisible, bool revisionMarksVisible, bool sideMarksVisible,
                                       pf::Size fittingSize)
{
    const bool hadPages = pageCount() > 0;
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
    adjustObjectOverlay();
    if (hadPages && scrollView_) {
        const pf::Rect r = map_.rectForSlotAtIndex(slot);
        scrollView_->scrollRectToVisible(
            pf::makeRect(v.origin.x, fraction * r.size.height + r.origin.y, v.size.width, v.size.height));
    }
    tilePages();
}

VXPageView* VXTextDocumentView::getPageViewWithIndex(uint64_t pageIndex) const
{
    if (pageIndex >= pageCount()) {
        qInfo("getPageViewWithIndex: pageIndex %lu beyond the page count %lu", static_cast<unsigned long>(pageIndex),
              static_cast<unsigned long>(pageCount()));
        return nullptr;
    }
    if (VXPageView* page = pageViewIfMade(pageIndex))
        return page;
    return makePageView(pageIndex);
}

VXPageView* VXTextDocumentView::pageViewAtLocalPoint(pf::Point point, bool roundToNearest) const
{
    if (pageCount() == 0)
        return nullptr;
    // The pages of the slot under the point: the only ones it can lie on.
    const uint64_t slot = map_.slotIndexAtPoint(point);
    if (slot == pf::NotFound)
        return nullptr;
    const uint64_t first = map_.pageIndexForSlotIndex(slot);
    const uint64_t end = std::min<uint64_t>(map_.pageIndexForSlotIndex(slot + 1), pageCount());
    const bool rtl = owner_ && owner_->documentBindingRTL();
    uint64_t nearest = pf::NotFound;
    double best = 0;
    for (uint64_t i = first; i < end; ++i) {
        const pf::Rect frame = map_.frameForPageWithIndex(i, rtl);
        if (pf::rectContainsPoint(frame, point))
            return getPageViewWithIndex(i);
        const double distance = NSDeltaPointToRect(point, frame);
        if (nearest == pf::NotFound || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return roundToNearest && nearest != pf::NotFound ? getPageViewWithIndex(nearest) : nullptr;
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
    for (uint64_t i = range.location; i < range.location + range.length && i < pageCount(); ++i)
        if (VXPageView* page = getPageViewWithIndex(i))
            pages.push_back(page);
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
    const std::optional<VXFColor> chosen =
        chosenBackgroundColor(fullScreen_ ? VXTarsinUIColorManager::colorTypeFullscreenBackground()
                                          : VXTarsinUIColorManager::colorTypeDocumentBackground());
    if (compact)
        backgroundColor_ = pf::ui::Appearance::isDark() ? darkTextBackgroundColor() : screenBackgroundColor_;
    else if (chosen)
        backgroundColor_ = *chosen;
    else
        backgroundColor_ = pf::ui::Appearance::isDark() ? darkDocumentBackgroundColor() : documentBackgroundColor();
    refreshAllPages();
    if (scrollView_) {
        double rgba[4] = {0, 0, 0, 1};
        VXFColorGetRGBA(backgroundColor_, rgba);
        scrollView_->setBackgroundColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
}

void VXTextDocumentView::setFullScreen(bool fullScreen)
{
    if (fullScreen == fullScreen_)
        return;
    fullScreen_ = fullScreen;
    adjustScrollBackgroundColorForIsCompact(true);
    setNeedsDisplay();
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
    for (const auto& [index, page] : madePages_)
        page->renderAgainFromPlan();
}

void VXTextDocumentView::clearSpellingMarksRendering()
{
    for (const auto& [index, page] : madePages_)
        page->clearSpellingMarksRendering();
}

void VXTextDocumentView::refreshAnnotationPane()
{
    for (const auto& [index, page] : madePages_)
        page->clearAnnotationPane();
    refreshAllPages();
    // A comment's text may be the one edited now.
    accessibility_->accessibility().textFlowed();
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
    if (trackingGuidesPageIndexPlusOne_ > 0)
        if (VXPageView* page = pageViewIfMade(trackingGuidesPageIndexPlusOne_ - 1))
            page->setTrackingGuides({});
    trackingGuidesPageIndexPlusOne_ = guides.empty() ? 0 : pageIndex + 1;
    trackingGuides_ = std::move(guides);
    // A view made later takes them when it is made.
    if (trackingGuidesPageIndexPlusOne_ > 0)
        if (VXPageView* page = pageViewIfMade(pageIndex))
            page->setTrackingGuides(trackingGuides_);
}

void VXTextDocumentView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    VXFColorSetFillIn(&context, backgroundColor_);
    context.fillRect(bounds());
    if (pageCount() == 0)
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
    for (uint64_t i = pages.location; i < pages.location + pages.length && i < pageCount(); ++i) {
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
    if (pageCount() == 0 || !scrollView_)
        return;
    pageIndex = std::min<uint64_t>(pageIndex, pageCount() - 1);
    const pf::Rect f = map_.frameForPageWithIndex(pageIndex, owner_ && owner_->documentBindingRTL());
    const pf::Rect v = visibleRect();
    scrollView_->scrollRectToVisible(
        pf::makeRect(f.origin.x + f.size.width / 2 - v.size.width / 2, f.origin.y, v.size.width, v.size.height));
}

void VXTextDocumentView::scrollToPagePutCursor(uint64_t pageIndex, bool putCursor)
{
    if (pageCount() == 0)
        return;
    pageIndex = std::min<uint64_t>(pageIndex, pageCount() - 1);
    scrollToPage(pageIndex);
    if (!putCursor)
        return;
    VXMultipartEditor* editor = keyboardEditor();
    if (!editor)
        return;
    // Limited to the main text, so that a header or a text box at the
    // corner does not take the caret.
    const pf::Rect frame = map_.frameForPageWithIndex(pageIndex, owner_ && owner_->documentBindingRTL());
    const pf::Ref<VXDocumentTextRange> limit = VXDocumentTextRange::plainRange(pf::makeRange(0, 0));
    if (pf::Ref<VXDocumentTextRange> location = documentLocationAtPointLimitingLocation(frame.origin, limit.get()))
        editor->selectDocumentTextRangeScroll(location.get(), 1);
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
    // A pane lower than a page (split, or beside the side pane) may show a
    // page without its top: the top comes first, or Page Up would never
    // reach it from the first page.
    const double pageTop =
        slot < map_.slotCount()
            ? map_.frameForPageWithIndex(map_.pageIndexForSlotIndex(slot), owner_ && owner_->documentBindingRTL()).origin.y
            : 0;
    if (slot < map_.slotCount() && pageTop < visibleRect().origin.y - 0.5) {
        scrollToSlot(slot);
        return;
    }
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

