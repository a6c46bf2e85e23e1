// The soup: its registry of live soups, entries and their undo, handles, ID
// arrays, record containers and its XML form, including entries of types
// this program does not know.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/indexes/VXIndex.h"
#include "structures/soup/VXSoup.h"
#include "structures/soup/VXSoupRegistry.h"
#include "structures/story/VXStory.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Error.h"
#include "pf/String.h"

#include <stdexcept>

using namespace structurestest;

namespace {

// Gives each test a soup of its own with an undo manager attached before the first entry is made,
// so that creating entries can be undone as well. undo_ is declared first and is therefore
// destroyed after soup_.
class SoupTest : public ::testing::Test {
protected:
    void SetUp() override { soup_->setUndoManager(undo_.get()); }
    // The open group is closed first, so that undo takes back what was registered since the last
    // close as one step.
    void undoStep()
    {
        undo_->closeAllOpenGroups();
        undo_->undo();
    }

    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    pf::Ref<VXSoup> soup_ = VXSoup::create();
};

TEST_F(SoupTest, RegistryIssuesNewIdentifiersAndReusesFreedSlots)
{
    // The temporary soup is destroyed at the end of this statement, which leaves its number
    // without a soup. The next soup gets first + 1, not the freed number, and a lookup of the old
    // one finds nothing.
    const uint64_t first = VXSoup::create()->soupID();   // made and dropped at once
    auto second = VXSoup::create();
    EXPECT_EQ(second->soupID(), first + 1);
    EXPECT_EQ(sm_soup_with_soup_id(first), nullptr);
    EXPECT_EQ(sm_soup_with_soup_id(second->soupID()), second.get());

    // The table grows by four when every slot is taken, and never shrinks.
    std::vector<pf::Ref<VXSoup>> live;
    const uint64_t capacity = sm_soup_table_capacity();
    // How many soups are needed depends on the slots already taken, so the loop runs until the
    // capacity changes instead of counting.
    while (sm_soup_table_capacity() == capacity)
        live.push_back(VXSoup::create());
    EXPECT_EQ(sm_soup_table_capacity(), capacity + 4);
    live.clear();
    EXPECT_EQ(sm_soup_table_capacity(), capacity + 4);

    LogCapture log;
    VXSoup* stranger = second.get();
    // The first call removes the soup without a message, and the second finds nothing to remove.
    // One log line from two calls shows that just the second is reported.
    sm_unregister_soup(stranger);
    sm_unregister_soup(stranger);
    EXPECT_EQ(log.lines(), QStringList{"(E) tried to unregister an unregistred soup"});
}

TEST_F(SoupTest, HandlesOfADestroyedSoupOrEntryRaise)
{
    // Declared outside the block so that the handle outlives its soup. Afterwards it can still be
    // asked for its key, which the message below contains, while access to its data raises.
    pf::Ref<VXStory> story;
    {
        auto other = VXSoup::create();
        story = VXStory::storyWithSoup(other.get());
        EXPECT_TRUE(story->expandStoryPointsInline());
    }
    EXPECT_EQ(story->soup(), nullptr);
    try {
        story->storageValueForKey(QStringLiteral("characters"));
        FAIL() << "no exception";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        EXPECT_EQ(e.reason(), "tried to access missing/deleted storage. Class = VXStory, id = " + story->soupKey());
    }
    EXPECT_EQ(soup_->modelObjectForKey(QStringLiteral("nothing")), nullptr);
    auto keys = pf::Array::withObjects({pf::str("nothing")});
    // A single lookup answers an unknown key with null, but the lookup of a list of keys raises,
    // so its callers must not pass keys that may be missing.
    EXPECT_THROW(soup_->soupModelObjectsArrayForSoupKeysArray(keys.get()), std::invalid_argument);
}

TEST_F(SoupTest, RequiredClassOperationsRaiseWithTheirNames)
{
    const VXSoupModelClass* base = VXSoupModelObject::soupModelClass();
    try {
        base->changeTypeForKey(QStringLiteral("x"));
        FAIL() << "no exception";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), "+[VXSoupModelObject changeTypeForKey:] must be defined by subclass");
    }
    // No entry was made for the key k. The message expected below is still the one about the
    // subclass, so recordsKey raises before a missing entry could matter.
    auto container = pf::make<VXIndexRecordContainer>(soup_->soupID(), QStringLiteral("k"));
    try {
        container->recordsKey();
        FAIL() << "no exception";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), "+[VXIndexRecordContainer recordsKey] must be defined by subclass");
    }
}

TEST_F(SoupTest, DeletionAndDataChangesUndoAndNotify)
{
    auto character = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
    // Kept as a raw pointer through the undo, the redo and a later deletion, so the comparison
    // below can be by address; equal data would not be enough.
    VXSoupStorageObject* storage = character->storageObject();
    undoStep();   // the entry goes again
    EXPECT_EQ(soup_->storageObjectForKey(character->soupKey()), nullptr);
    undo_->redo();
    character->setName(QStringLiteral("Ada"));
    // Closes the step that holds the name, so the undo further down takes back the deletion alone
    // and the name Ada survives.
    undo_->closeAllOpenGroups();

    soup_->deleteStorageForKey(character->soupKey());
    EXPECT_THROW(character->name(), pf::Exception);
    undoStep();
    EXPECT_EQ(soup_->storageObjectForKey(character->soupKey()), storage);   // the very same entry
    EXPECT_EQ(character->name(), "Ada");

    // A key kept out of undo still announces its change; undo leaves it.
    NotificationCounter changes(VXStoryCharacterChangedNotification);
    character->setName(QStringLiteral("Bea"));
    character->setGeometryChangeCount(7);
    // The name and the count post one notification apiece, although undo treats them differently.
    // The undo below posts once more, which makes three.
    ASSERT_EQ(changes.count, 2);
    auto* description = pf::as<VXSoupModelObjectChangeDescription>(changes.lastObject);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->soupKey(), character->soupKey());
    EXPECT_EQ(description->type(), 0);
    undoStep();
    EXPECT_EQ(character->name(), "Ada");
    EXPECT_EQ(character->geometryChangeCount(), 7u);
    EXPECT_EQ(changes.count, 3);   // the undo posts too
}

TEST_F(SoupTest, IDArraysAreReplacedAsAWhole)
{
    auto story = VXStory::storyWithSoup(soup_.get());
    auto ada = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
    auto bea = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
    story->addCharacter(ada.get());   // onto no array: a one-element array
    story->addCharacter(bea.get());
    // Adding does not look for duplicates: ada, bea, ada gives three members. Removing ada then
    // takes out both of hers and leaves bea.
    story->addCharacter(ada.get());
    EXPECT_EQ(story->characters()->count(), 3u);
    story->removeCharacters(pf::Array::withObjects({ada}).get());
    ASSERT_EQ(story->characters()->count(), 1u);
    EXPECT_TRUE(story->characters()->objectAtIndex(0)->isEqual(bea.get()));

    // Relations tolerate deleted targets.
    soup_->deleteStorageForKey(bea->soupKey());
    EXPECT_EQ(story->characters()->count(), 0u);
    // The relation skips a key whose entry is gone, while the stored array still holds that key.
    // The removal below goes by the stored array, where index 1 is just past the single element.
    EXPECT_EQ(pf::as<pf::Array>(story->storageValueForKey(QStringLiteral("characters")))->count(), 1u);
    EXPECT_THROW(story->removeModelObjectAtIndexForIDArrayWithKey(1, QStringLiteral("characters")), std::out_of_range);

    // A duplicate is a new entry under a new key with the same data, so it is deeply equal to ada
    // but not equal as a handle.
    auto copy = pf::dynamicCast<VXStoryCharacter>(ada->duplicate());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->soupKey(), ada->soupKey());
    EXPECT_TRUE(copy->isDeeplyEqualIgnoreStyleIDs(ada.get(), false));
    EXPECT_FALSE(copy->isEqual(ada.get()));
}

TEST_F(SoupTest, HandleEqualityAndDeepEquality)
{
    auto other = VXSoup::create();
    auto mine = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
    // A handle can be made for a key whose entry is of another type, and making it does not raise.
    // This gives two handles that differ in class alone.
    auto location = pf::make<VXStoryLocation>(soup_->soupID(), mine->soupKey());
    EXPECT_FALSE(mine->isEqual(location.get()));   // the class counts
    EXPECT_TRUE(mine->isEqual(pf::make<VXStoryCharacter>(soup_->soupID(), mine->soupKey()).get()));
    // The same key in another soup is deeply equal without looking at data.
    auto elsewhere = pf::make<VXStoryCharacter>(other->soupID(), mine->soupKey());
    // No entry was made in the other soup, so a comparison of the data would have nothing to go
    // by.
    EXPECT_TRUE(mine->isDeeplyEqualIgnoreStyleIDs(elsewhere.get(), false));
}

TEST_F(SoupTest, RecordContainersSetAndPruneTheirRecords)
{
    auto index = VXIndex::indexWithSoupNameIndexDisplayAttributes(soup_.get(), styledText(QStringLiteral("I") + eotString()).get(),
                                                                  nullptr);
    auto a = VXIndexRecord::indexRecordWithSoup(soup_.get());
    auto b = VXIndexRecord::indexRecordWithSoup(soup_.get());
    auto c = VXIndexRecord::indexRecordWithSoup(soup_.get());
    index->setRecords(pf::Array::withObjects({a, b}).get());
    a->addRecord(c.get());
    // c hangs below a and not directly in the index, so the search has to go down more than one
    // level.
    EXPECT_TRUE(index->hasSubrecord(c.get()));

    // The same records again: no undo step, no notification.
    undo_->closeAllOpenGroups();
    NotificationCounter changes(VXIndexChangedNotification);
    index->setRecords(pf::Array::withObjects({a, b}).get());
    EXPECT_EQ(changes.count, 0);
    // The earlier steps may still be undoable, so an empty undo stack cannot be asked for. What is
    // checked is that no group was left open, after the groups were closed just before the call.
    EXPECT_FALSE(undo_->undoManager()->canUndo() && undo_->undoManager()->groupingLevel() > 0);

    // Called on the index, the removal reaches c below a and answers true because something was
    // taken out. The later call on a answers false, since a is not among its own records.
    EXPECT_TRUE(index->removeRecords(pf::Array::withObjects({c}).get()));
    EXPECT_FALSE(index->hasSubrecord(c.get()));
    // A list that becomes empty is stored as no value rather than as an empty array. Setting an
    // empty array at the end has the same effect.
    EXPECT_EQ(a->storageValueForKey(QStringLiteral("records")), nullptr);
    EXPECT_FALSE(a->removeRecords(pf::Array::withObjects({a}).get()));

    index->setRecords(pf::Array::create().get());
    EXPECT_EQ(index->storageValueForKey(QStringLiteral("records")), nullptr);
}

TEST_F(SoupTest, XMLRoundTripKeepsEveryEntry)
{
    auto story = VXStory::storyWithSoup(soup_.get());
    auto ada = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
    ada->setName(QStringLiteral("Ada"));
    ada->setImportance(3);
    ada->setComment(VXMetadataComment::initWithContent(QStringLiteral("lead")).get());
    story->addCharacter(ada.get());
    story->setPointsSortingType(VXStorySortingType::storySortingTypeWithValue(3));
    // An entry that nothing refers to and that is given no values here must come through the
    // archive too.
    VXIndexRecord::indexRecordWithSoup(soup_.get());

    auto read = pf::dynamicCast<VXSoup>(roundTrip(soup_, VXSoup::xmlBuilder()));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->allStorage()->count(), soup_->allStorage()->count());
    // The Ref is held in a variable because, before C++23, a temporary one dereferenced in the
    // loop header would be gone before the first pass.
    const pf::Ref<pf::Array> entries = soup_->allStorage();
    for (const auto& member : *entries) {
        auto* storage = pf::as<VXSoupStorageObject>(member);
        // Looked up by key, so the order in which the entries were written does not matter.
        VXSoupStorageObject* back = read->storageObjectForKey(storage->soupKey());
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isDeeplyEqualIgnoreStyleIDs(storage, false)) << storage->description().toStdString() << back->description().toStdString();
    }
    auto readStory = pf::dynamicCast<VXStory>(read->modelObjectForKey(story->soupKey()));
    ASSERT_TRUE(readStory);
    EXPECT_EQ(readStory->pointsSortingType()->value(), 3);
    ASSERT_EQ(readStory->characters()->count(), 1u);
    EXPECT_EQ(pf::as<VXStoryCharacter>(readStory->characters()->objectAtIndex(0))->comment()->content(), "lead");

    // An empty soup is an empty element and reads back empty.
    const QString empty = archivedXML(VXSoup::create());
    EXPECT_TRUE(empty.contains(QStringLiteral("<v/>"))) << empty.toStdString();
    auto readEmpty = pf::dynamicCast<VXSoup>(unarchivedValue(empty, VXSoup::xmlBuilder()));
    ASSERT_TRUE(readEmpty);
    EXPECT_EQ(readEmpty->allStorage()->count(), 0u);
}

TEST_F(SoupTest, HandWrittenStorageElementsReadLeniently)
{
    const QString xml = archiveWithRoot(QStringLiteral(
        "<v><objects>"
        "<element id='a' type='story-character'><name>First</name><unknown-child><name>Deep</name></unknown-child></element>"
        "<element id='a' type='story-character'><name>Second</name><importance value='2'/></element>"
        "<element id='b' type='scene-board'><frame x='1' y='2'>text<note>n</note>tail</frame><order><element>k</element></order></element>"
        "</objects></v>"));
    auto read = pf::dynamicCast<VXSoup>(unarchivedValue(xml, VXSoup::xmlBuilder()));
    ASSERT_TRUE(read);
    auto character = pf::dynamicCast<VXStoryCharacter>(read->modelObjectForKey(QStringLiteral("a")));
    ASSERT_TRUE(character);
    EXPECT_EQ(character->name(), "Second");   // the later element wins
    EXPECT_EQ(character->importance(), 2u);
    // The second element replaces the first as a whole: name and importance are its two values,
    // and nothing of the first is merged in.
    EXPECT_EQ(character->storageObject()->data()->count(), 2u);   // no unknown child

    // An entry of an unknown type has no handle, and is written back unchanged.
    EXPECT_EQ(read->modelObjectForKey(QStringLiteral("b")), nullptr);
    const QString written = archivedXML(read);
    // The kept XML must match to the letter: both attributes, the text before and after the nested
    // note, and the order of the children.
    EXPECT_TRUE(written.contains(QStringLiteral("<element id='b' type='scene-board'><frame x='1' y='2'>text<note>n</note>tail</frame>"
                                                "<order><element>k</element></order></element>")))
        << written.toStdString();
    auto again = pf::dynamicCast<VXSoup>(unarchivedValue(written, VXSoup::xmlBuilder()));
    ASSERT_TRUE(again);
    // modelObjectForKey gave null for this entry, but its storage can still be fetched, and it
    // stays deeply equal after a second writing and reading.
    EXPECT_TRUE(again->storageObjectForKey(QStringLiteral("b"))
                    ->isDeeplyEqualIgnoreStyleIDs(read->storageObjectForKey(QStringLiteral("b")), false));
}

} // namespace
