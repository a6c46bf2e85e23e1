// What a program does at start-up before it reads or makes a document: the
// character database, the font and note classes, the soup models. (The
// document format is registered by RegisterDocumentFormat.cpp.)

#include "structures/testing/StructuresTestSupport.h"

#include "attributes/testing/TestCharacterFont.h"

#include "structures/indexes/VXIndex.h"
#include "structures/story/VXStory.h"
#include "unicode/database/VXUDB.h"

namespace {

class StructuresEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXCharacterFont::setConcreteSubclass(TestCharacterFont::fontClass());
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
        VXStory::registerSoupModels();
        VXIndex::registerSoupModels();
    }
};

[[maybe_unused]] auto* const structuresEnvironment = ::testing::AddGlobalTestEnvironment(new StructuresEnvironment);

} // namespace
