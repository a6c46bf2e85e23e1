// What a program does at start-up before it reads a document: the character
// database, the font and note classes and the document format.

#include "model/attributes/testing/TestCharacterFont.h"
#include "model/structures/testing/StructuresTestSupport.h"

#include "model/structures/indexes/VXIndex.h"
#include "model/structures/navigation/VXMainTextNoteFinder.h"
#include "model/structures/story/VXStory.h"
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
