// This test program starts as the converter does: the preview's start-up,
// then what making documents from imports needs. Each test starts from
// what was registered here.

#include "docx/document/VXDXIDocumentMaking.h"
#include "preview/startup/VXPreviewStartUp.h"

#include <gtest/gtest.h>

namespace {

class DocxTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXPreviewStartUp();
        VXDXIPrepareProgram();
    }
};

[[maybe_unused]] auto* const docxTestEnvironment = ::testing::AddGlobalTestEnvironment(new DocxTestEnvironment);

} // namespace
