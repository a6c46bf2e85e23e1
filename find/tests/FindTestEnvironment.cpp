// What the find tests need at start-up: the character database, the note
// and font classes, and the document format the documents are saved in.

#include "attributes/testing/TestCharacterFont.h"
#include "structures/testing/StructuresTestSupport.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "structures/indexes/VXIndex.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structures/story/VXStory.h"

#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace {

class FindTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
        VXCharacterFont::setConcreteSubclass(TestCharacterFont::fontClass());
        VXTarsinDocumentFormat::registerShared();
        VXStory::registerSoupModels();
        VXIndex::registerSoupModels();
        VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    }
};

[[maybe_unused]] auto* const findTestEnvironment = ::testing::AddGlobalTestEnvironment(new FindTestEnvironment);

} // namespace
