/*
 * Looks pages up in the document view on each call and keeps nothing in between, so a page the
 * view does not have comes back as null, or as a default transform and view.
 */
#include "window/views/VXDocumentViewPageContainer.h"

#include "window/pages/VXPageView.h"
#include "window/views/VXTextDocumentView.h"

#include "object-editing/guides/VXTrackingGuideLocation.h"

#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "rendering/page/VXTextShowingPage.h"

VXTextShowingPage* VXDocumentViewPageContainer::renderedPageWithIndex(uint64_t pageIndex)
{
    const VXPageView* page = pageIndex < view_.pageCount() ? view_.getPageViewWithIndex(pageIndex) : nullptr;
    return page ? page->documentPageRendering() : nullptr;
}

uint64_t VXDocumentViewPageContainer::pageCount()
{
    return view_.pageCount();
}

VXTextShowingPage* VXDocumentViewPageContainer::renderedPageAtDocumentLocation(const VXDocumentTextRange* location)
{
    const VXDocumentPart* part = location ? location->documentPart() : nullptr;
    // Only a location in a floating element's part is searched for; no location, or one in another
    // part, gives null before any page is asked for its rendering.
    if (!part || part->type() != kDP_FloatingElement)
        return nullptr;
    // The page must start the same page range as the part and also hold a rendering of its ID, so
    // the ID alone is not enough for a match.
    auto shows = [&](uint64_t index) -> VXTextShowingPage* {
        VXTextShowingPage* page = renderedPageWithIndex(index);
        return page && page->textPageRangeStart() == part->pageRangeStart()
                       && VXFloatingElementRenderingOnPage(page, part->uniqueID())
                   ? page
                   : nullptr;
    };
    // Rendering every page to find one element is costly: the shown ones
    // usually hold it.
    const pf::Range visible = view_.visiblePageIndexesRange();
    // An index past the last page does no harm here, since renderedPageWithIndex answers null for
    // it.
    for (uint64_t i = visible.location; i < visible.location + visible.length; ++i)
        if (VXTextShowingPage* page = shows(i))
            return page;
    for (uint64_t i = 0; i < view_.pageCount(); ++i)
        if (VXTextShowingPage* page = shows(i))
            return page;
    return nullptr;
}

VXTransformAndView VXDocumentViewPageContainer::transformAndViewForPageAtIndex(uint64_t pageIndex)
{
    const VXPageView* page = pageIndex < view_.pageCount() ? view_.getPageViewWithIndex(pageIndex) : nullptr;
    if (!page)
        return VXTransformAndView{};
    return VXTransformAndView{page->documentPageRenderingTransform(), page->editorView()};
}
