// This test program starts as the application does before it opens a
// document: the programs' shared start-up, then what making documents from
// imports, reading RTF and copying for other programs need, the user's
// libraries behind the controls, and the interface's application.
// Spelling while typing, on for a new user, starts off: the tests compare
// the window's pages with pages drawn without marks, and the spelling tests
// turn it on themselves.

#include "docx/document/VXDXIDocumentMaking.h"
#include "rtf/rtfexport/VXRTFExport.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "text-editing/typing/VXTextEditor.h"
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
        VXTextEditor::setDefaultSpellAsYouTypeMode(0);
    }
};

[[maybe_unused]] auto* const documentTestEnvironment = ::testing::AddGlobalTestEnvironment(new DocumentTestEnvironment);

} // namespace
