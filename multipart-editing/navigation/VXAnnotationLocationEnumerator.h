#pragma once
// Steps through the comments and tracked changes of a document in the order
// their bubbles stand on the pages, forward or backward, page after page,
// round the document's end, until the walk comes back to where it began.

#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <vector>

class VXTextShowingPage;

// The document pane: its drawn pages and what stands beside a text range.
class VXAnnotationLocationEnumeratorOwner {
public:
    virtual ~VXAnnotationLocationEnumeratorOwner() = default;
    virtual VXTextShowingPage* renderedPageWithIndex(uint64_t index) = 0;
    virtual uint64_t renderedPageCount() = 0;
    virtual std::vector<pf::Ref<VXAnnotationLocation>> collectAnnotationLocationsForDocumentTextRange(
        const VXDocumentTextRange* range) = 0;
};

class VXAnnotationLocationEnumerator : public pf::Object {
public:
    // With `supplyFirstItem` the first call answers the starting item itself.
    VXAnnotationLocationEnumerator(VXAnnotationLocationEnumeratorOwner* owner, uint64_t pageIndex, int64_t indexInPage,
                                   bool forward, bool supplyFirstItem);
    static pf::Ref<VXAnnotationLocationEnumerator> annotationEnumeratorWithOwnerPageIndexIndexInPageForwardSupplyFirstItem(
        VXAnnotationLocationEnumeratorOwner* owner, uint64_t pageIndex, int64_t indexInPage, bool forward,
        bool supplyFirstItem)
    {
        return pf::make<VXAnnotationLocationEnumerator>(owner, pageIndex, indexInPage, forward, supplyFirstItem);
    }

    // None once the walk is back at its start.
    VXAnnotationLocation* nextAnnotation();
    const pf::Array* pageAnnotationLocations();
    void advancePage();

    // The locations of one page, placed and filtered as its bubbles stand.
    static pf::Ref<pf::Array> annotationLocationsForPageIndexOwner(uint64_t pageIndex,
                                                                   VXAnnotationLocationEnumeratorOwner* owner);
    // The location after (or before) the given one of the page; none when
    // the page does not show it or it is the only one.
    static pf::Ref<VXAnnotationLocation> nextAnnotationLocationForAnnotationInPageIndexForwardOwner(
        const VXAnnotationLocation* location, uint64_t pageIndex, bool forward, VXAnnotationLocationEnumeratorOwner* owner);

    const char* className() const override { return "VXAnnotationLocationEnumerator"; }

private:
    bool backAtStart() const { return pageIndex_ == originalPageIndex_ && indexInPage_ == originalIndexInPage_; }

    VXAnnotationLocationEnumeratorOwner* owner_;
    uint64_t pageIndex_;
    int64_t indexInPage_;
    bool forward_;
    bool supplyFirstItem_;
    pf::Ref<pf::Array> pageAnnotationLocations_;
    uint64_t originalPageIndex_;
    int64_t originalIndexInPage_;
};
