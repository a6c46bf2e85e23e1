/*
 * Serves an exporter's page requests from the loader's planned pages, fetched anew on each call,
 * and makes a rendered page only when it is asked for.
 */
#include "exchange/rtf-html-pdf/tools/export/VXLoaderRenderedPages.h"

#include "document/flow/VXPlannedPage.h"
#include "extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.h"

uint64_t VXLoaderRenderedPages::pageCount()
{
    pf::Array* pages = loader_->plannedPages();
    return pages ? pages->count() : 0;
}

pf::Ref<VXRenderedPage> VXLoaderRenderedPages::renderedPageWithIndex(uint64_t index)
{
    pf::Array* pages = loader_->plannedPages();
    // Indexes count from 0: with 3 pages, index 3 already gives null.
    if (!pages || index >= pages->count())
        return nullptr;
    return static_cast<VXPlannedPage*>(pages->objectAtIndex(index))->makeRenderedPageForLayoutOwner(loader_, loader_);
}
