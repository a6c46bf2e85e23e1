/*
 * Keeps a cursor made of a page index and an index within that page, with the annotation list of
 * one page loaded at a time. nextAnnotation moves the cursor, and while it falls outside the
 * current list it calls advancePage, which drops the cached list and wraps the page number. The
 * walk ends when both indexes match those given to the constructor. The static lookup finds a
 * location on its page and takes one step from there with a temporary enumerator.
 */
#include "multipart-editing/navigation/VXAnnotationLocationEnumerator.h"

#include "rendering/page/VXTextShowingPage.h"

VXAnnotationLocationEnumerator::VXAnnotationLocationEnumerator(VXAnnotationLocationEnumeratorOwner* owner,
                                                               uint64_t pageIndex, int64_t indexInPage, bool forward,
                                                               bool supplyFirstItem)
    : owner_(owner), pageIndex_(pageIndex), indexInPage_(indexInPage), forward_(forward),
      supplyFirstItem_(supplyFirstItem), originalPageIndex_(pageIndex), originalIndexInPage_(indexInPage)
{
}

pf::Ref<pf::Array> VXAnnotationLocationEnumerator::annotationLocationsForPageIndexOwner(
    uint64_t pageIndex, VXAnnotationLocationEnumeratorOwner* owner)
{
    VXTextShowingPage* page = owner ? owner->renderedPageWithIndex(pageIndex) : nullptr;
    // A missing owner or page gives an empty list instead of null, so callers can ask for its
    // count straight away.
    if (!page)
        return pf::MutableArray::create();
    pf::Ref<pf::MutableArray> collected = pf::MutableArray::create();
    pf::Ref<pf::Array> ranges = page->collectTextRanges();
    for (uint64_t i = 0; ranges && i < ranges->count(); ++i)
        if (auto* range = pf::as<VXDocumentTextRange>(ranges->objectAtIndex(i)))
            for (const pf::Ref<VXAnnotationLocation>& location : owner->collectAnnotationLocationsForDocumentTextRange(range))
                collected->addObject(location);
    return page->positionAndFilterAnnotationLocationsExtraLocation(collected.get(), nullptr);
}

const pf::Array* VXAnnotationLocationEnumerator::pageAnnotationLocations()
{
    if (!pageAnnotationLocations_)
        pageAnnotationLocations_ = annotationLocationsForPageIndexOwner(pageIndex_, owner_);
    return pageAnnotationLocations_.get();
}

void VXAnnotationLocationEnumerator::advancePage()
{
    // The list belongs to the page being left. It must go first, or the backward branch below
    // would count the old page's items.
    pageAnnotationLocations_ = nullptr;
    const uint64_t count = owner_ ? owner_->renderedPageCount() : 0;
    if (count == 0) {
        pageIndex_ = 0;
        indexInPage_ = 0;
        return;
    }
    if (forward_) {
        pageIndex_ = pageIndex_ + 1 < count ? pageIndex_ + 1 : 0;
        indexInPage_ = 0;
    } else {
        pageIndex_ = pageIndex_ > 0 ? pageIndex_ - 1 : count - 1;
        // Loads the new page, since pageIndex_ has already changed. With 4 locations there the
        // walk enters at index 3; an empty page gives 0, which nextAnnotation finds out of range
        // and passes over.
        const uint64_t onPage = pageAnnotationLocations()->count();
        indexInPage_ = onPage > 0 ? int64_t(onPage) - 1 : 0;
    }
}

VXAnnotationLocation* VXAnnotationLocationEnumerator::nextAnnotation()
{
    if (!owner_ || owner_->renderedPageCount() == 0)
        return nullptr;
    if (!supplyFirstItem_) {
        // The index may now be -1 or equal to the page's count; the loop below turns that into a
        // page change.
        indexInPage_ += forward_ ? 1 : -1;
        if (backAtStart())
            return nullptr;
    }
    supplyFirstItem_ = false;
    // A document of empty pages comes back to its start after one round.
    const uint64_t pages = owner_->renderedPageCount();
    for (uint64_t stepped = 0;; ++stepped) {
        const int64_t count = int64_t(pageAnnotationLocations()->count());
        if (indexInPage_ >= 0 && indexInPage_ < count)
            break;
        // Ends the walk when the starting index is one that advancePage does not produce, such as
        // 2 on an empty page, because backAtStart then stays false. With 3 pages, four advances
        // are made before giving up.
        if (stepped > pages)
            return nullptr;
        advancePage();
        if (backAtStart())
            return nullptr;
    }
    return pf::as<VXAnnotationLocation>(pageAnnotationLocations()->objectAtIndex(uint64_t(indexInPage_)));
}

pf::Ref<VXAnnotationLocation> VXAnnotationLocationEnumerator::nextAnnotationLocationForAnnotationInPageIndexForwardOwner(
    const VXAnnotationLocation* location, uint64_t pageIndex, bool forward, VXAnnotationLocationEnumeratorOwner* owner)
{
    if (!location)
        return nullptr;
    pf::Ref<pf::Array> onPage = annotationLocationsForPageIndexOwner(pageIndex, owner);
    for (uint64_t i = 0; i < onPage->count(); ++i) {
        auto* candidate = pf::as<VXAnnotationLocation>(onPage->objectAtIndex(i));
        if (candidate && candidate->isEqualToAnnotaionLocationIgnorePageLocation(location, true)) {
            pf::Ref<VXAnnotationLocationEnumerator> walk =
                annotationEnumeratorWithOwnerPageIndexIndexInPageForwardSupplyFirstItem(owner, pageIndex, int64_t(i), forward, false);
            // The reference is taken while walk still holds the page list the item came from.
            return pf::Ref<VXAnnotationLocation>(walk->nextAnnotation());
        }
    }
    return nullptr;
}
