// What the table editing tests need at start-up: the character database,
// the note and font classes, and the document format documents are saved in.

#include "attributes/testing/TestCharacterFont.h"
#include "structures/testing/StructuresTestSupport.h"

#include "document/format/VXTarsinDocumentFormat.h"

#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace {

class TableEditingTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
        VXCharacterFont::setConcreteSubclass(TestCharacterFont::fontClass());
        VXTarsinDocumentFormat::registerShared();
    }
};

[[maybe_unused]] auto* const tableEditingTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new TableEditingTestEnvironment);

} // namespace
