// tarsin-thumbnail with the tests' layout registered over its start-up, for the program tests
// until the real layout engine is in. PREVIEW_TEST_PAGE_COUNT cuts every
// document into that many pages.

#include "preview/programs/VXProgramArguments.h"
#include "preview/programs/VXPreviewPrograms.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "preview/testing/PreviewTestLayout.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    VXPreviewStartUp();
    previewtest::PreviewTestLayout layout;
    if (const char* count = std::getenv("PREVIEW_TEST_PAGE_COUNT"))
        layout.fixedPageCount = std::strtoull(count, nullptr, 10);
    previewtest::PreviewTestLayoutRegistration registration(&layout);
    return VXRunThumbnailProgram(programArguments(argc, argv));
}
