/*
 * Answers the trackers' requests during a press by passing them to the document view, its value
 * box and the margin ruler of its pane. Points arrive in window space or in a tracker's own view,
 * and are taken through window space into the coordinates of whatever shows them. The guide owner
 * remembers whether it last showed any guides, so that its destructor knows if some are left to
 * clear. The value box has to be opened before a value or position has any effect, while the ruler
 * line starts on its first use.
 */
#include "window/trackers/VXDocumentViewTrackerOwners.h"

#include "window/controls/VXMarginRulerView.h"
#include "window/controls/VXValuePopupBox.h"
#include "window/pages/VXPageView.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXTextDocumentView.h"

#include "object-editing/guides/VXTrackingGuideLocation.h"
#include "text-editing/accessors/VXEditorView.h"

#include "rendering/page/VXTextShowingPage.h"

VXDocumentViewGraphicTrackerOwner::~VXDocumentViewGraphicTrackerOwner()
{
    // An empty list is what clears the guides; the page index beside it is just a filler. When the
    // last call showed none, the view is left alone.
    if (showing_)
        view_.setTrackingGuides(0, {});
}

VXTextShowingPage* VXDocumentViewGraphicTrackerOwner::pageRenderingAtPointForGraphicObjectTracker(pf::Point point,
                                                                                                  uint64_t* pageIndex)
{
    VXPageView* page = view_.pageViewAtLocalPoint(VXWindowTrackingEvents::viewPointOfWindowPoint(view_, point), true);
    if (!page)
        return nullptr;
    // Written only when a page was found, so a caller must not read the index after a null answer.
    if (pageIndex)
        *pageIndex = page->pageIndex();
    return static_cast<const VXPageView*>(page)->documentPageRendering();
}

pf::Ref<pf::Array> VXDocumentViewGraphicTrackerOwner::possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
    uint64_t pageIndex, const std::optional<QString>& excludedID)
{
    VXPageView* page = pageIndex < view_.pageCount() ? view_.getPageViewWithIndex(pageIndex) : nullptr;
    VXTextShowingPage* rendering = page ? static_cast<const VXPageView*>(page)->documentPageRendering() : nullptr;
    return rendering ? VXPossibleTrackingGuideLocations(rendering, excludedID ? &*excludedID : nullptr)
                     : pf::Ref<pf::Array>();
}

void VXDocumentViewGraphicTrackerOwner::setTrackingGuideLocationsForPageIndexPlusOne(pf::Ref<pf::Array> guides,
                                                                                   uint64_t pageIndexPlusOne)
{
    std::vector<pf::Ref<VXTrackingGuideLocation>> shown;
    // Null guides or a page number of 0 skip the loop, and entries of another type are passed
    // over. The list then stays empty, and the call below takes away the guides shown before.
    for (uint64_t i = 0; guides && pageIndexPlusOne > 0 && i < guides->count(); ++i)
        if (auto* guide = dynamic_cast<VXTrackingGuideLocation*>(guides->objectAtIndex(i)))
            shown.emplace_back(guide);
    showing_ = !shown.empty();
    // The page number counts from 1 here and from 0 in the view: 3 goes on as page index 2, while
    // 0 stands for no page and goes on as index 0 with an empty list.
    view_.setTrackingGuides(pageIndexPlusOne > 0 ? pageIndexPlusOne - 1 : 0, std::move(shown));
}

void VXDocumentViewTrackingValueBox::openInViewTypingEnabled(VXEditorView* view, bool typingEnabled)
{
    auto box = std::make_unique<VXValuePopupBox>(&view_);
    box->setInputEnabled(typingEnabled);
    // The view owns the box from here on. The other methods ask the view for it each time and
    // check for null, so no pointer to a box the view has since dropped is kept.
    view_.setValuePopupBox(std::move(box));
    openedIn_ = view;
    open_ = true;
}

void VXDocumentViewTrackingValueBox::setValue(double value)
{
    if (VXValuePopupBox* box = open_ ? view_.valueBox() : nullptr)
        box->setValue(value);
}

void VXDocumentViewTrackingValueBox::setPosition(pf::Point point)
{
    VXValuePopupBox* box = open_ ? view_.valueBox() : nullptr;
    if (!box)
        return;
    // The tracker's view is a page's, whose y runs upwards: the point goes
    // through the window into the document view, whose y runs down the
    // screen, and the box stands below it there.
    const pf::Point inWindow = openedIn_ ? openedIn_->convertPointToView(point, nullptr)
                                         : VXWindowTrackingEvents::windowPointOfViewPoint(view_, point);
    const pf::Point inView = VXWindowTrackingEvents::viewPointOfWindowPoint(view_, inWindow);
    box->setPopupPosition(pf::makePoint(inView.x, inView.y + VXTrackingValueBox::BoxOffsetBelowPoint));
    // Opening does not show the box; the first position does, so it never appears before it has a
    // place.
    if (!box->isShown())
        box->show();
}

void VXDocumentViewTrackingValueBox::close()
{
    if (VXValuePopupBox* box = open_ ? view_.valueBox() : nullptr)
        box->close();
    // From here values and positions are ignored until the next opening, even if the view still
    // has a box. The view pointer is dropped too, as it is not retained.
    open_ = false;
    openedIn_ = nullptr;
}

void VXDocumentViewTrackingRuler::showTrackingLineAtXInView(double x, VXEditorView* view)
{
    VXMarginRulerView* ruler = view_.owner() ? view_.owner()->marginRulerForDocumentView(view_) : nullptr;
    if (!ruler)
        return;
    // Through the window, as the box goes, into the ruler.
    const pf::Point inWindow = view ? view->convertPointToView(pf::makePoint(x, 0), nullptr)
                                    : VXWindowTrackingEvents::windowPointOfViewPoint(view_, pf::makePoint(x, 0));
    const double inRuler = VXWindowTrackingEvents::viewPointOfWindowPoint(*ruler, inWindow).x;
    // The ruler itself is asked whether a line is up, so no flag here can fall out of step with
    // it: the first call starts the line and later ones move it.
    if (ruler->trackingGuide())
        ruler->moveTrackingGuideTo(inRuler);
    else
        ruler->startTrackingGuide(inRuler);
}

void VXDocumentViewTrackingRuler::hideTrackingLine()
{
    if (VXMarginRulerView* ruler = view_.owner() ? view_.owner()->marginRulerForDocumentView(view_) : nullptr)
        ruler->stopTrackingGuide();
}
