// The table tests store cells, formulas and templates in the document
// format, which every program registers at start-up; so does this test
// program, and it makes the character database ready as the products do.

#include "VXTarsinDocumentFormat.h"
#include "VXUDB.h"

#include <gtest/gtest.h>

namespace {

class TableTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXTarsinDocumentFormat::registerShared();
    }
};

[[maybe_unused]] auto* const tableTestEnvironment = ::testing::AddGlobalTestEnvironment(new TableTestEnvironment);

} // namespace
