// Drawing: each planned page made into its rendered page and drawn on an
// opaque white page of its own size, with its background and content, the
// markers when the document prints them, and no editor marks.

#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "document/model/VXDocumentExportSettings.h"

#include "document/flow/VXPlannedPage.h"
#include "document/flow/VXRenderedPage.h"
#include "document/maps/VXOutlineMap.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "rendering/page/VXPDFOutlineWriter.h"
#include "rendering/page/VXChangeMarks.h"
#include "rendering/page/VXPrintRenderingDelegate.h"

pf::Size VXTarsinDocumentLoaderAndRenderer::pageSizeAtIndex(uint64_t index)
{
    pf::Array* pages = plannedPages();
    if (index < pages->count())
        if (pf::Ref<VXRenderedPage> page = static_cast<VXPlannedPage*>(pages->objectAtIndex(index))
                                               ->makeRenderedPageForLayoutOwner(this, this))
            return page->bounds().size;
    return pf::Size{kNoPageSide, kNoPageSide};
}

uint64_t VXTarsinDocumentLoaderAndRenderer::renderToPDFContext(pf::GraphicsContext* context, uint64_t pageLimit)
{
    return renderPlannedPagesInContext(plannedPages(), context, pageLimit, true);
}

uint64_t VXTarsinDocumentLoaderAndRenderer::renderDocumentToPDFContext(pf::GraphicsContext* context,
                                                                       bool outlineIncludesBookmarks)
{
    const uint64_t drawn = renderToPDFContext(context, 0);
    if (drawn == 0 || !autotitleMap_)
        return drawn;
    // The maps are those of the last flow, which drew the destinations.
    auto outline = VXOutlineMap::create();
    outline->updateWithAutotitleMapBookmarkMapForceUpdate(autotitleMap_.get(),
                                                          xrefMap_ ? xrefMap_->bookmarksMap() : nullptr, true);
    VXPDFOutlineWriter::writeOutlineToContext(outline.get(), autotitleMap_.get(), this, outlineIncludesBookmarks,
                                              context);
    return drawn;
}

bool VXTarsinDocumentLoaderAndRenderer::renderToThumbnailContext(pf::GraphicsContext* context, uint64_t pageIndex)
{
    pf::Array* pages = plannedPages();
    if (!pages || pageIndex >= pages->count())
        return false;
    return renderPlannedPagesInContext(pages->subarrayWithRange(pageIndex, 1).get(), context, 1, false) == 1;
}

uint64_t VXTarsinDocumentLoaderAndRenderer::renderPlannedPagesInContext(const pf::Array* pages,
                                                                        pf::GraphicsContext* context,
                                                                        uint64_t pageLimit, bool isPDFContext)
{
    uint64_t drawn = 0;
    // Markers are drawn as the document prints them, tracked changes as it
    // shows them.
    VXPrintRenderingDelegate delegate(exportSettings().printMarkers);
    VXChangeMarks changeMarks = VXChangeMarks::ofExportSource(*this);
    delegate.setChangeMarks(&changeMarks);
    for (uint64_t i = 0; pages && i < pages->count() && (pageLimit == 0 || drawn < pageLimit); ++i) {
        pf::Ref<VXRenderedPage> page =
            static_cast<VXPlannedPage*>(pages->objectAtIndex(i))->makeRenderedPageForLayoutOwner(this, this);
        if (!page)
            continue;
        changeMarks.markPage(page.get());
        const pf::Rect pageRect{pf::Point{0, 0}, page->bounds().size};
        if (isPDFContext)
            context->setPageSize(pageRect.size.width, pageRect.size.height);
        context->saveGState();
        // Whatever the context held before, the page starts white.
        context->setFillColor(1, 1, 1, 1);
        context->fillRect(pageRect);
        page->renderInRectContextRenderOptionsRenderingDelegate(pageRect, context, kRenderOptions, &delegate);
        context->restoreGState();
        if (isPDFContext)
            context->endPage();
        ++drawn;
    }
    return drawn;
}
