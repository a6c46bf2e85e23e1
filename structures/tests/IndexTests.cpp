// Indexes and index records: record data, paths and names, references, the
// display attributes an index takes from its style, and their XML forms.

#include "structures/testing/StructuresTestSupport.h"

#include "structures/indexes/VXIndex.h"

#include "attributes/styles/index/VXIndexStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"

#include "pf/String.h"

using namespace structurestest;

namespace {

// Gives each test an index named "Names" in a fresh soup with an undo manager. Records are made in
// the soup, given a name and added to the index or to another record. The tests then read them
// directly, through the index or after an XML round trip of the whole soup. Several tests close
// the open undo groups and start a counter first, so that what they see afterwards comes only from
// the calls being tested.
class IndexTest : public ::testing::Test {
protected:
    void SetUp() override { soup_->setUndoManager(undo_.get()); }

    // The name ends in the end-of-text mark, as stored names do. The record is returned so that
    // tests can nest others in it and use its key.
    pf::Ref<VXIndexRecord> record(const QString& name, VXIndexRecordContainer* parent)
    {
        auto made = VXIndexRecord::indexRecordWithSoup(soup_.get());
        made->setName(styledText(name + eotString()).get());
        parent->addRecord(made.get());
        return made;
    }

    // Order matters in these three members. The index is built from the soup, so it must come
    // after it; and as members are destroyed in reverse, the undo manager outlives the soup that
    // holds a plain pointer to it. The index is made before SetUp runs, and so before the soup has
    // its undo manager.
    pf::Ref<VXUndoManager> undo_ = VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(nullptr, false);
    pf::Ref<VXSoup> soup_ = VXSoup::create();
    pf::Ref<VXIndex> index_ =
        VXIndex::indexWithSoupNameIndexDisplayAttributes(soup_.get(), styledText(QStringLiteral("Names") + eotString()).get(),
                                                         nullptr);
};

TEST_F(IndexTest, NewRecordReadsItsDefaultsAndStoresOnlyItsName)
{
    auto record = VXIndexRecord::indexRecordWithSoup(soup_.get());
    // A new record already has a name, made of the end-of-text mark alone; the other getters
    // answer with defaults, such as an empty array for the locators, and not with stored values.
    EXPECT_EQ(record->name()->string(), eotString());
    EXPECT_EQ(record->sortString(), "");
    EXPECT_EQ(record->comment()->content(), "");
    EXPECT_EQ(record->marker()->value(), 0);
    EXPECT_FALSE(record->excludeFromIndex());
    EXPECT_EQ(record->manualLocators()->count(), 0u);
    EXPECT_FALSE(record->aliasTarget());

    // The soup is written and read back so that the check sees what was really stored. A count of
    // 1 shows that reading the defaults above did not write them.
    auto read = pf::dynamicCast<VXSoup>(roundTrip(soup_, VXSoup::xmlBuilder()));
    ASSERT_TRUE(read);
    VXSoupStorageObject* storage = read->storageObjectForKey(record->soupKey());
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(storage->data()->count(), 1u);
    EXPECT_EQ(pf::as<pf::AttributedString>(storage->data()->objectForKey("name"))->string(), eotString());
}

TEST_F(IndexTest, SettersWriteOnlyChanges)
{
    auto record = VXIndexRecord::indexRecordWithSoup(soup_.get());
    // Making the record may have left an undo group open. Closing it brings the grouping level to
    // 0, so a level still at 0 after the setters shows that none of them recorded anything.
    undo_->closeAllOpenGroups();
    NotificationCounter changes(VXIndexRecordChangedNotification);
    // These three values equal what the record already reads as, so each setter must return
    // without writing or posting.
    record->setSortString(QString());
    record->setName(pf::AttributedString::create(eotString()).get());
    record->setManualLocators(pf::Array::create().get());
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(undo_->undoManager()->groupingLevel(), 0);

    auto locator = VXIndexManualLocator::initWithTypeContent(VXIndexMarkType::indexMarkTypeWithValue(5), QStringLiteral("12"));
    // Going from empty to one locator and back makes two changes. Setting an empty array removes
    // the key instead of storing the array, so the record is again stored as if never touched.
    record->setManualLocators(pf::Array::withObjects({locator}).get());
    EXPECT_NE(record->storageValueForKey(QStringLiteral("manual-locators")), nullptr);
    record->setManualLocators(pf::Array::create().get());
    EXPECT_EQ(record->storageValueForKey(QStringLiteral("manual-locators")), nullptr);
    EXPECT_EQ(changes.count, 2);
    ASSERT_TRUE(changes.lastObject);

    // Auxiliary information posts but is not recorded for undo.
    undo_->closeAllOpenGroups();
    // The count goes up to 3 while the grouping level stays at 0, in contrast to an ordinary
    // value.
    record->setStorageValueForKey(pf::Dictionary::withStringKeys({{"k", pf::str("v")}}), QStringLiteral("aux-info"));
    EXPECT_EQ(changes.count, 3);
    EXPECT_EQ(undo_->undoManager()->groupingLevel(), 0);
}

TEST_F(IndexTest, PathsAndNamesFollowTheTree)
{
    // Europe is added before Asia on purpose: the checks on the tree below rely on stored order,
    // not alphabetical order.
    auto europe = record(QStringLiteral("Europe"), index_.get());
    auto france = record(QStringLiteral("France"), europe.get());
    auto paris = record(QStringLiteral("Paris"), france.get());
    record(QStringLiteral("Asia"), index_.get());
    // The path runs from the top record down, joined by colons, and leaves out the index's own
    // name. An unknown key gives a null string.
    EXPECT_EQ(index_->recordPathForRecordWithID(paris->soupKey()), "Europe:France:Paris");
    EXPECT_EQ(index_->recordPathForRecordWithID(europe->soupKey()), "Europe");
    EXPECT_TRUE(index_->recordPathForRecordWithID(QStringLiteral("nowhere")).isNull());

    auto tree = index_->treeRepresentation();
    ASSERT_EQ(tree->childCount(), 2u);
    EXPECT_TRUE(tree->childAtIndex(0)->childAtIndex(0)->childAtIndex(0)->content()->isEqual(paris.get()));

    // The search goes to any depth and ignores case but needs the whole name, so "pARIS" finds
    // Paris and "Par" finds nothing.
    auto found = index_->recordWithName(QStringLiteral("pARIS"));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isEqual(paris.get()));
    EXPECT_FALSE(index_->recordWithName(QStringLiteral("Par")));
    EXPECT_FALSE(index_->recordWithName(QStringLiteral("Names")));   // never the index itself

    auto collected = pf::MutableSet::create();
    index_->collectReferredRecordIDs(collected.get());
    // Europe, France, Paris and Asia: records at every depth are collected, and the index's own
    // key is not.
    EXPECT_EQ(collected->count(), 4u);
}

TEST_F(IndexTest, ClearingReferencesKeepsGenericAndSurvivingOnes)
{
    auto kept = record(QStringLiteral("Kept"), index_.get());
    auto gone = record(QStringLiteral("Gone"), index_.get());
    auto owner = record(QStringLiteral("Owner"), index_.get());
    // Index texts are written without style references: their look comes
    // from the index's display attributes.
    auto places = pf::AttributedString::create(
        QStringLiteral("places") + eotString(),
        pf::Dictionary::withStringKeys({{kCharacterStyleVariationKey,
                                         pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(2))}}));
    auto generic = VXIndexRecordCrossReference::genericReferenceWithText(places.get());
    // The order matters for the check after clearing: with the reference to Gone removed, Kept
    // moves to place 0 and the generic one to place 1.
    owner->setReferences(pf::Array::withObjects({VXIndexRecordCrossReference::directReferenceWithRecordID(gone->soupKey()),
                                                 VXIndexRecordCrossReference::directReferenceWithRecordID(kept->soupKey()),
                                                 generic})
                             .get());
    owner->setAliasTarget(gone.get());
    EXPECT_TRUE(owner->aliasTarget()->isEqual(gone.get()));

    auto removed = pf::Set::withObjects({pf::str(gone->soupKey())});
    // One call clears both kinds of link to the given records, the alias and the direct
    // references. A generic reference names no record, so it stays.
    owner->clearNonStructureReferencesToRecordIDs(removed.get());
    EXPECT_FALSE(owner->aliasTarget());
    ASSERT_EQ(owner->references()->count(), 2u);
    EXPECT_TRUE(owner->references()->objectAtIndex(1)->isEqual(generic.get()));

    undo_->closeAllOpenGroups();
    NotificationCounter changes(VXIndexRecordChangedNotification);
    // The same call again finds nothing to clear and must not post a change.
    owner->clearNonStructureReferencesToRecordIDs(removed.get());
    EXPECT_EQ(changes.count, 0);

    // The references and locators survive the archive.
    owner->setManualLocators(pf::Array::withObjects({VXIndexManualLocator::initWithTypeContent(
                                                        VXIndexMarkType::indexMarkTypeWithValue(8), QStringLiteral("xii"))})
                                 .get());
    auto read = pf::dynamicCast<VXSoup>(roundTrip(soup_, VXSoup::xmlBuilder()));
    ASSERT_TRUE(read);
    auto readOwner = pf::dynamicCast<VXIndexRecord>(read->modelObjectForKey(owner->soupKey()));
    ASSERT_TRUE(readOwner);
    EXPECT_TRUE(readOwner->references()->isEqual(owner->references().get()));
    EXPECT_TRUE(readOwner->manualLocators()->isEqual(owner->manualLocators().get()));
    // The mark type is written by name in XML, here "custom-2" for value 8, so reading it back
    // depends on that name.
    EXPECT_EQ(pf::as<VXIndexManualLocator>(readOwner->manualLocators()->objectAtIndex(0))->type()->vxxmlValue(), "custom-2");
}

TEST_F(IndexTest, DisplayAttributesFallBackToTheStyleAndLogWhatIsMissing)
{
    // The style holds only the separator, and the index's own attributes only the prefix, so the
    // two lookups below show both sources: own attributes first, then the style.
    auto style = VXIndexStyle::initWithNameStyleIDAttributes(
        QStringLiteral("Plain"), VXIndexStyle::generateUniqueStyleID(),
        pf::Dictionary::withStringKeys({{"index-locator-separator", pf::str(", ")}}).get());
    index_->setDisplayAttributes(pf::Dictionary::withStringKeys({{"index-style", style}, {"index-locator-prefix", pf::str(" ")}}).get());
    EXPECT_EQ(pf::stringValue(index_->indexDisplayAttributeForKey(QStringLiteral("index-locator-prefix"))), " ");
    EXPECT_EQ(pf::stringValue(index_->indexDisplayAttributeForKey(QStringLiteral("index-locator-separator"))), ", ");

    LogCapture log;
    // Neither source has this key. The answer is null with one logged error, so callers must be
    // ready for null.
    EXPECT_EQ(index_->indexDisplayAttributeForKey(QStringLiteral("index-heading-on")), nullptr);
    ASSERT_EQ(log.lines().size(), 1);
    // Only the start is compared, as the message goes on after these words.
    EXPECT_TRUE(log.lines()[0].startsWith("(E) -[VXIndex indexDisplayAttributeForKey:] missing index-heading-on attribute in index style"));
    // Without display attributes there is no style to ask, which gives the same null but a
    // different message.
    index_->setDisplayAttributes(nullptr);
    EXPECT_EQ(index_->indexDisplayAttributeForKey(QStringLiteral("index-heading-on")), nullptr);
    EXPECT_EQ(log.lines().last(), "(E) -[VXIndex indexDisplayAttributeForKey:] missing style in index display attributes");
}

TEST_F(IndexTest, OneDanglingDocumentIndexKeyIsDroppedNotFatal)
{
    auto second = VXIndex::indexWithSoupNameIndexDisplayAttributes(soup_.get(), styledText(eotString()).get(), nullptr);
    auto record = VXIndexRecord::indexRecordWithSoup(soup_.get());
    // Four keys, of which two are usable: the second names nothing in the soup and the third names
    // a record that is not an index.
    auto keys = pf::Array::withObjects({pf::str(index_->soupKey()), pf::str("deleted-long-ago"),
                                        pf::str(record->soupKey()), pf::str(second->soupKey())});
    LogCapture log;
    pf::Ref<pf::Array> indexes = VXIndex::documentIndexesWithSoupKeys(soup_.get(), keys.get());
    // The good keys keep their order and the bad ones are left out, so positions in the result do
    // not match positions in the key list. Each key left out logs one line.
    ASSERT_EQ(indexes->count(), 2u);
    EXPECT_TRUE(indexes->objectAtIndex(0)->isEqual(index_.get()));
    EXPECT_TRUE(indexes->objectAtIndex(1)->isEqual(second.get()));
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].contains("deleted-long-ago"));
}

TEST(IndexRecordValues, HandWrittenElementsRead)
{
    // An unknown type name must not spoil the list: the second element is still read, with empty
    // content, and the count stays 2.
    const QString xml = archiveWithRoot(QStringLiteral(
        "<v><element type='main'>7</element><element type='nonsense'/></v>"));
    auto locators = pf::dynamicCast<pf::Array>(
        unarchivedValue(xml, VXXMLNSArrayBuilder::builderWithElementBuilder(VXIndexManualLocator::xmlBuilder())));
    ASSERT_TRUE(locators);
    ASSERT_EQ(locators->count(), 2u);
    auto* first = pf::as<VXIndexManualLocator>(locators->objectAtIndex(0));
    EXPECT_EQ(first->type()->value(), 1);
    EXPECT_EQ(first->content(), "7");
    EXPECT_EQ(pf::as<VXIndexManualLocator>(locators->objectAtIndex(1))->content(), "");

    const QString reference = archiveWithRoot(QStringLiteral("<v><type value='direct'/><direct-reference-id>r-1</direct-reference-id></v>"));
    auto read = pf::dynamicCast<VXIndexRecordCrossReference>(unarchivedValue(reference, VXIndexRecordCrossReference::xmlBuilder()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(VXIndexRecordCrossReference::directReferenceWithRecordID(QStringLiteral("r-1")).get()));
    // A direct reference has no text of its own, so callers have to allow for null here.
    EXPECT_EQ(read->genericText(), nullptr);
}

} // namespace

// The record editor asks these before it links two records: a link that
// closes a loop is refused, whatever loop the stored records already hold.
TEST_F(IndexTest, AliasAndReferenceLinksThatCloseALoopAreRefused)
{
    auto a = record(QStringLiteral("A"), index_.get());
    auto b = record(QStringLiteral("B"), index_.get());
    auto c = record(QStringLiteral("C"), index_.get());
    auto d = record(QStringLiteral("D"), index_.get());

    // A record is its own shortest loop. A null target means no alias and is always allowed.
    EXPECT_FALSE(a->canTakeAliasTarget(a.get()));
    EXPECT_TRUE(a->canTakeAliasTarget(nullptr));
    b->setAliasTarget(c.get());
    c->setAliasTarget(a.get());
    // The walk starts at the proposed target and follows stored aliases: B leads to C and C to A,
    // the record asking, so the link is refused.
    EXPECT_FALSE(a->canTakeAliasTarget(b.get())) << "A -> B -> C -> A";
    EXPECT_TRUE(a->canTakeAliasTarget(d.get()));
    EXPECT_TRUE(d->canTakeAliasTarget(b.get())) << "a chain into a record is no loop";
    // A loop already stored (from an older file) ends the walk.
    c->setAliasTarget(b.get());
    // B and C now point at each other. The walk from B never meets D and has to notice that it is
    // going round, or it would not end.
    EXPECT_TRUE(d->canTakeAliasTarget(b.get()));
    // B already aliases C, yet the question is asked afresh: C leads back to B, so the answer is
    // no.
    EXPECT_FALSE(b->canTakeAliasTarget(c.get()));

    // Returns the base type so that references and other objects fit in one list.
    auto direct = [](const VXIndexRecord* to) {
        return pf::Ref<pf::Object>(VXIndexRecordCrossReference::directReferenceWithRecordID(to->soupKey()));
    };
    EXPECT_FALSE(a->canTakeDirectReferenceToRecordID(a->soupKey()));
    // The generic reference beside the direct one has no record to follow, and the walk must pass
    // over it.
    b->setReferences(pf::Array::withObjects({direct(c.get()),
                                             pf::Ref<pf::Object>(VXIndexRecordCrossReference::genericReferenceWithText(
                                                 styledText(QStringLiteral("x") + eotString()).get()))}).get());
    // A record has one alias but may have many references, so the walk branches. The way back to A
    // is C's second reference; stopping after the first, D, would miss it.
    c->setReferences(pf::Array::withObjects({direct(d.get()), direct(a.get())}).get());
    EXPECT_FALSE(a->canTakeDirectReferenceToRecordID(b->soupKey())) << "A -> B -> C -> A";
    EXPECT_TRUE(d->canTakeDirectReferenceToRecordID(a->soupKey())) << "D -> A reaches no D";
    d->setReferences(pf::Array::withObjects({direct(b.get())}).get());
    // D leads to B, B to C, and C both back to D and on to A. The loop through D must not end the
    // search before A is found.
    EXPECT_FALSE(a->canTakeDirectReferenceToRecordID(d->soupKey()));
    // An identifier without a record leads nowhere and so cannot close a loop.
    EXPECT_TRUE(a->canTakeDirectReferenceToRecordID(QStringLiteral("no-such-record")));
    // By references B reaches A through C, but by aliases B and C only circle each other. Each
    // kind of link is checked on its own.
    EXPECT_TRUE(a->canTakeAliasTarget(b.get())) << "references are not aliases";
}

TEST(IndexRecordSortString, EditedStringsGiveTheStoredSortString)
{
    const QString name = QStringLiteral("Apple");
    const QString longest(VXIndexRecordMaximumSortStringLength, QChar('a'));
    // One unit short of the maximum, then a character that takes two UTF-16 units, then a "z". A
    // cut at exactly the maximum would keep half of the pair, so the result has to end one unit
    // earlier.
    QString cutPair(VXIndexRecordMaximumSortStringLength - 1, QChar('a'));
    cutPair += QString::fromUcs4(U"\U0001D400z");
    const struct {
        // Two kinds of nothing are kept apart: no value means the edit was dismissed and nothing
        // is to be stored, while an empty string means the record sorts by its name.
        std::optional<QString> edited;
        std::optional<QString> stored;
    } cases[] = {
        {std::nullopt, std::nullopt},                                 // dismissed: unchanged
        {QString(), QString()},                                       // empty: by the name
        {QStringLiteral("   "), QString()},                           // blanks: by the name
        {name, QString()},                                            // the name itself
        {QStringLiteral("apple"), QStringLiteral("apple")},           // case counts
        {QStringLiteral("Apple "), QStringLiteral("Apple ")},
        {longest, longest},                                           // at the bound
        {longest + QStringLiteral("b"), longest},                     // past it: cut
        {QString(10000, QChar('x')), QString(VXIndexRecordMaximumSortStringLength, QChar('x'))},
        {cutPair, QString(VXIndexRecordMaximumSortStringLength - 1, QChar('a'))}, // not inside a pair
    };
    for (const auto& c : cases) {
        // Shortened because one case is 10000 characters long; the trace only has to show which
        // case failed.
        SCOPED_TRACE((c.edited ? c.edited->left(20) : QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(VXIndexRecordSortStringForEdit(name, c.edited), c.stored);
    }
}
