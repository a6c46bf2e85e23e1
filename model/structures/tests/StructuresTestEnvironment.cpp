// What a program does at start-up before it reads or makes a document: the
// character database, the document format, the font and note classes, the
// soup models.

#include "StructuresTestSupport.h"

#include "../../attributes/tests/TestCharacterFont.h"

#include "VXIndex.h"
#include "VXStory.h"
#include "VXTarsinDocumentFormat.h"
#include "VXUDB.h"

namespace {

class StructuresEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXTarsinDocumentFormat::registerShared();
        VXCharacterFont::setConcreteSubclass(TestCharacterFont::fontClass());
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
        VXStory::registerSoupModels();
        VXIndex::registerSoupModels();
    }
};

[[maybe_unused]] auto* const structuresEnvironment = ::testing::AddGlobalTestEnvironment(new StructuresEnvironment);

} // namespace
