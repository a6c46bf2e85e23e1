// This test program starts as the application does before it opens a
// document: the programs' shared start-up, then what making documents from
// imports, reading RTF and copying for other programs need, the user's
// libraries behind the controls, and the interface's application.

#include "exchange/docx/document/VXDXIDocumentMaking.h"
#include "exchange/rtf-html-pdf/rtfexport/VXRTFExport.h"
#include "exchange/rtf-html-pdf/rtfimport/VXRTFImport.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"
#include "platform/ui/testing/UiTestApplication.h"
#include "window/controls/VXControlLibraryStores.h"

#include <gtest/gtest.h>

namespace {

class DocumentTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        uitest::application();
        VXPreviewStartUp();
        VXDXIPrepareProgram();
        VXRTFImportRegister();
        VXRTFExportRegister();
        VXPlainTextExportRegister();
        VXInstallControlLibraryStores();
    }
};

[[maybe_unused]] auto* const documentTestEnvironment = ::testing::AddGlobalTestEnvironment(new DocumentTestEnvironment);

} // namespace
