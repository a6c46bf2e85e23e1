#pragma once
// The view that shows a document's pages, as the editors see it: the page
// facet asks which page type (0 first, 1 odd, 2 even) it shows, the object
// editors which drawn page shows a place and where a page stands in the
// view. A view answers what it can; the defaults know no pages.

#include "text-editing/accessors/VXTransformAndView.h"

#include <cstdint>

class VXDocumentTextRange;
class VXTextShowingPage;

class VXRenderedPageContainer {
public:
    virtual ~VXRenderedPageContainer() = default;
    // The type of the range's page nearest to the visible one.
    virtual int32_t displayedPageTypeForPageRangeStartingAt(uint64_t) { return 1; }
    // Scrolls to the first page of that type among the range's first three.
    virtual void displayPageOfTypeForPageRangeStartingAt(int32_t, uint64_t) {}

    virtual VXTextShowingPage* renderedPageWithIndex(uint64_t) { return nullptr; }
    virtual uint64_t pageCount() { return 0; }
    virtual VXTextShowingPage* renderedPageAtDocumentLocation(const VXDocumentTextRange*) { return nullptr; }
    // From the page's coordinates to the view.
    virtual VXTransformAndView transformAndViewForPageAtIndex(uint64_t) { return VXTransformAndView{}; }
};
