// This test program starts as the programs that read documents do, with the
// RTF reader and writer behind the text model's seams and a note class that keeps a
// note's text as it is; each test starts from what this registered.

#include "rtf/rtfexport/VXRTFExport.h"
#include "rtf/rtfimport/VXRTFImport.h"

#include "preview/startup/VXPreviewStartUp.h"
#include "structures/notes/VXNote.h"
#include "structures/testing/StructuresTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ExchangeTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXPreviewStartUp();
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
        VXRTFImportRegister();
        VXRTFExportRegister();
    }
};

[[maybe_unused]] auto* const exchangeTestEnvironment = ::testing::AddGlobalTestEnvironment(new ExchangeTestEnvironment);

} // namespace
