// What the find tests need at start-up: the character database, the note
// and font classes, and the document format the documents are saved in.

#include "model/attributes/testing/TestCharacterFont.h"
#include "model/structures/testing/StructuresTestSupport.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "model/structures/indexes/VXIndex.h"
#include "model/structures/navigation/VXMainTextNoteFinder.h"
#include "model/structures/story/VXStory.h"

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
