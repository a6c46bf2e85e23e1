// The loader read, laid out through the tests' layout and drawn.

#include "extensions/preview/tests/PreviewTestSupport.h"

#include "extensions/preview/loader/VXDocumentTypeIdentifiers.h"
#include "extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "extensions/preview/testing/PreviewTestLayout.h"

#include "document/flow/VXPlannedPage.h"

#include <gtest/gtest.h>

namespace {

using previewtest::PreviewTestLayout;
using previewtest::PreviewTestLayoutRegistration;

class LoaderTest : public ::testing::Test {
protected:
    PreviewTestLayout layout;
    // Declared after layout, so it is destroyed first and does not outlive the layout it points
    // to.
    PreviewTestLayoutRegistration registration{&layout};
    PreviewTestFolder folder;
};

TEST_F(LoaderTest, ReadsTheSampleAndLaysOutOnePagePerPageBreak)
{
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(sampleDocumentPath(),
                                                                          VXTarsinZippedDocumentDocumentType);
    // The message is evaluated only when the check fails, so loadingError() is not null there.
    ASSERT_FALSE(loader->loadingError()) << text(loader->loadingError()->localizedDescription());
    ASSERT_TRUE(loader->hasDocument());
    EXPECT_EQ(loader->plannedPages()->count(), 4u);
    // Counted after plannedPages() was asked for, so neither loading nor asking for the pages may
    // flow the text a second time.
    EXPECT_EQ(layout.flowCount, 1);
}

} // namespace
