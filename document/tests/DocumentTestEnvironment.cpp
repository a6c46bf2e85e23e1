// What a program does at start-up before it reads a document: the character
// database, the font and note classes and the document format.

#include "attributes/testing/TestCharacterFont.h"
#include "structures/testing/StructuresTestSupport.h"

#include "structures/indexes/VXIndex.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structures/story/VXStory.h"
#include "document/format/VXTarsinDocumentFormat.h"
#include "unicode/database/VXUDB.h"

#include <gtest/gtest.h>

namespace {

class DocumentTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VXUDB_Initialize();
        VXCharacterFont::setConcreteSubclass(TestCharacterFont::fontClass());
        VXNote::setConcreteSubclass(&structurestest::TestNote::make);
        VXTarsinDocumentFormat::registerShared();
        VXStory::registerSoupModels();
        VXIndex::registerSoupModels();
        VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    }
};

[[maybe_unused]] auto* const documentTestEnvironment = ::testing::AddGlobalTestEnvironment(new DocumentTestEnvironment);

} // namespace
