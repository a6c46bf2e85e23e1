// The committed sample read by the loader and laid out on the real layout
// the loader installs: its main text flows whole, in order, into pages.

#include "extensions/preview/tests/PreviewTestSupport.h"

#include "extensions/preview/loader/VXDocumentTypeIdentifiers.h"
#include "extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.h"

#include "document/flow/VXPlannedPage.h"
#include "layout/engine/VXTarsinFlowLayout.h"
#include "model/structures/textmodel/VXEditableTextModel.h"

#include <gtest/gtest.h>

namespace {

TEST(LoaderWithRealLayout, FlowsTheSampleIntoPagesHoldingItsWholeText)
{
    VXTarsinDocumentLoaderAndRenderer::initialize();
    ASSERT_EQ(VXFlowLayout::shared(), VXTarsinFlowLayout::sharedInstance());
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(sampleDocumentPath(),
                                                                         VXTarsinZippedDocumentDocumentType);
    ASSERT_TRUE(loader->hasDocument());
    pf::Array* pages = loader->plannedPages();
    ASSERT_GT(pages->count(), 0u);
    EXPECT_EQ(loader->lastFlowPageCount(), pages->count());
    uint64_t offset = 0;
    for (uint64_t i = 0; i < pages->count(); ++i) {
        auto* page = static_cast<VXPlannedPage*>(pages->objectAtIndex(i));
        EXPECT_EQ(page->logicalOffset(), offset) << "page " << i;
        offset += page->logicalLength();
    }
    EXPECT_EQ(offset, loader->textModel()->text()->length());
}

} // namespace
