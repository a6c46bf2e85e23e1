#pragma once
// The paged document view as the editors of floating elements see it: its
// pages' renderings, the page that shows an element, and where a page
// stands (the page's editor view and the transform from page space into it).

#include "text-editing/attributes/VXRenderedPageContainer.h"

class VXTextDocumentView;

class VXDocumentViewPageContainer : public VXRenderedPageContainer {
public:
    explicit VXDocumentViewPageContainer(const VXTextDocumentView& view) : view_(view) {}

    VXTextShowingPage* renderedPageWithIndex(uint64_t pageIndex) override;
    uint64_t pageCount() override;
    // The shown pages are searched first, then the whole document.
    VXTextShowingPage* renderedPageAtDocumentLocation(const VXDocumentTextRange* location) override;
    VXTransformAndView transformAndViewForPageAtIndex(uint64_t pageIndex) override;

private:
    const VXTextDocumentView& view_;
};
