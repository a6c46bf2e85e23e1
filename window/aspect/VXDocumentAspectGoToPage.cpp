// The page the pane's go to page offers and goes to, and the page steps of
// the bottom bar.
#include "window/aspect/VXDocumentAspect.h"

#include "window/views/VXTextDocumentView.h"

#include <algorithm>

uint64_t VXDocumentAspect::lastGotoPage()
{
    const uint64_t count = documentView_ ? documentView_->pageCount() : 0;
    if (lastGoToPage_ == kNoGoToPage)
        lastGoToPage_ = documentView_ ? documentView_->getVisiblePageIndex() : 0;
    else if (lastGoToPage_ >= count)
        // The document has shrunk since: its last page stands in.
        lastGoToPage_ = count > 0 ? count - 1 : 0;
    return lastGoToPage_;
}

void VXDocumentAspect::gotoPageIndex(uint64_t pageIndex)
{
    if (!documentView_ || documentView_->pageCount() == 0)
        return;
    lastGoToPage_ = std::min<uint64_t>(pageIndex, documentView_->pageCount() - 1);
    documentView_->scrollToPagePutCursor(lastGoToPage_, true);
}

void VXDocumentAspect::scrollPageUp()
{
    if (documentView_)
        documentView_->scrollPageUp();
}

void VXDocumentAspect::scrollPageDown()
{
    if (documentView_)
        documentView_->scrollPageDown();
}

void VXDocumentAspect::scrollToBeginningOfDocument()
{
    if (documentView_)
        documentView_->scrollToBeginningOfDocument();
}

void VXDocumentAspect::scrollToEndOfDocument()
{
    if (documentView_)
        documentView_->scrollToEndOfDocument();
}
