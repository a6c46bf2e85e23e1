// The store of global style sets over the library folder (sets kept across a
// restart, renamed, duplicated, deleted, migrated from the older folder,
// hostile files refused or mended), the editing session's Save and Cancel
// over two open documents, and the registry of the session's style editors.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/stylesets/VXEditableStyleSet.h"
#include "libraries/stylesets/VXStyleSetEditor.h"
#include "libraries/stylesets/VXStyleSetFileBounds.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "extensions/sample/SampleDocument.h"
#include "foundation/logging/VXLog.h"
#include "foundation/testing/LogCapture.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/values/VXOptional.h"
#include "platform/testing/TestSupport.h"

#include "pf/NotificationCenter.h"
#include "pf/Paths.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

#include <sys/time.h>

using namespace librarytest;

namespace {

// A valid set: "Lead" (character), "Body" (paragraph, associated with Lead),
// "Quote" (paragraph), and one default style of every other kind.
pf::Ref<VXStyleSet> storeTestSet(const QString& name)
{
    auto lead = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Lead"));
    auto body = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Body"));
    // The association holds the Lead object itself, wrapped in an optional, so the same object has
    // to go into the character list below.
    body->setAttributeForKey(VXOptional::optionalWithObjectOrNil(lead).get(), xml_x_associated_character_style);
    auto quote = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote"));
    VXStyleLists lists;
    lists[size_t(VXStyleKind::Character)] = pf::Array::withObjects({pf::Ref<pf::Object>(lead)});
    lists[size_t(VXStyleKind::Paragraph)] = pf::Array::withObjects({pf::Ref<pf::Object>(body), pf::Ref<pf::Object>(quote)});
    // Each call makes a new identifier, so two sets from this helper are different sets even under
    // one name.
    return VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(name, VXStyleSet::generateUniqueStyleSetID(),
                                                                       VXStyleSetLockingState::lockingStateWithValue(0), lists);
}

// Names come in list order, so a comparison with the result checks the order of the styles as well
// as which are there.
QStringList styleNames(const VXStyleSetStyleArray* list)
{
    QStringList names;
    for (size_t i = 0; i < list->count(); ++i)
        names << list->styleAtIndex(i)->styleName();
    return names;
}

// Keeps the order of the sets as given, which lets the tests check how the store sorts them.
QStringList setNames(const std::vector<pf::Ref<VXStyleSet>>& sets)
{
    QStringList names;
    for (const auto& set : sets)
        names << set->name();
    return names;
}

// An open document: its set, and every time it was told to take another
// (each one undo step of a real document).
class StoreTestDocument : public VXStyleSetDocument {
public:
    explicit StoreTestDocument(pf::Ref<VXStyleSet> set) : set_(std::move(set)) {}
    VXStyleSet* styleSet() const override { return set_.get(); }
    void setStyleSetMatchingMethod(VXStyleSet* set, int32_t method) override
    {
        // Both the new set and the method number are kept. A change made inside the shared set
        // does not pass through here, so the record stays empty for it.
        set_ = pf::Ref<VXStyleSet>(set);
        switches.push_back(method);
    }
    std::vector<int32_t> switches;

private:
    pf::Ref<VXStyleSet> set_;
};

// Counts the notifications of one name while it lives.
class StoreNotificationCount {
public:
    explicit StoreNotificationCount(const QString& name)
    {
        // The callback holds this, so the destructor has to remove it before the counter is gone.
        // Counting starts here; what was posted earlier is not seen.
        token_ = pf::NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const pf::Notification&) { ++count; });
    }
    ~StoreNotificationCount() { pf::NotificationCenter::defaultCenter().removeObserver(token_); }
    int count = 0;

private:
    pf::NotificationCenter::Token token_;
};

class StyleSetStoreTest : public ::testing::Test {
protected:
    // The program's registrations (the concrete font class among them: a
    // set's fonts read back through it), whatever a test before left, and
    // a data folder of the test's own (the scratch tree is compared whole).
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        sampleDocumentPrepareProgram();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
    }

    // The store's folder for one version, by default the current one; the migration test asks for
    // version 7.
    static QString folder(unsigned version = VXStyleSetManager::kCurrentVersion)
    {
        return VXAssetAccessor::libraryFolder() + QLatin1Char('/') + VXStyleSetManager::folderNameWithVersion(version);
    }
    // Everything under the data folder but the log.
    static QStringList scratchTree()
    {
        // The match is on any part of an entry, so a test file with "Logs" in its path would be
        // left out of the comparison too.
        QStringList tree = listTree(pf::userDataDirectory());
        tree.removeIf([](const QString& entry) { return entry.contains(QLatin1String("Logs")); });
        return tree;
    }
    // A start of the program: a new store over the same folder.
    VXStyleSetManager* start()
    {
        // The editor was made with a pointer to the store, so it goes first. The old store goes
        // before the new one is made, so two are never open on the folder through this fixture.
        // Pointers got from an earlier start or editor call are dead after this.
        editor_.reset();
        store_.reset();
        store_ = std::make_unique<VXStyleSetManager>();
        return store_.get();
    }
    // Made at the first request over the current store. A restart drops it, so the pointer is to
    // be fetched again afterwards.
    VXStyleSetEditor* editor()
    {
        if (!editor_)
            editor_ = std::make_unique<VXStyleSetEditor>(store_.get());
        return editor_.get();
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // editor goes before the store it points to, and the sandboxed home goes last.
    pftest::SandboxedHome home_;
    LogCapture log_;
    std::unique_ptr<VXStyleSetManager> store_;
    std::unique_ptr<VXStyleSetEditor> editor_;
};

TEST_F(StyleSetStoreTest, SetsAreAddedRenamedDuplicatedAndDeletedAcrossARestart)
{
    auto* store = start();
    EXPECT_TRUE(store->styleSets().empty());
    EXPECT_FALSE(store->firstValidSet());
    // Asked to return something for a name that no set has, the store gives its default set. That
    // set is valid but does not count as a member of the store.
    VXStyleSet* fallback = store->styleSetWithNameMustReturn(QStringLiteral("none"), true);
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->isValidStyleSet());
    EXPECT_EQ(store->getDefaultStyleSet(), fallback);
    EXPECT_FALSE(store->containsStyleSet(fallback));

    auto report = storeTestSet(QStringLiteral("Report"));
    auto letter = storeTestSet(QStringLiteral("letter"));
    auto memo = storeTestSet(QStringLiteral("Memo"));
    // Counting begins before the first add, so three sets give three notifications.
    StoreNotificationCount listChanges(VXStyleSetManagerStyleSetListChanged);
    for (auto* set : {report.get(), letter.get(), memo.get()})
        EXPECT_TRUE(store->addStyleSet(set));
    EXPECT_EQ(listChanges.count, 3);
    // The same set a second time is refused.
    EXPECT_FALSE(store->addStyleSet(report.get()));
    // The order ignores case: by character codes "letter" would come after "Memo" and "Report".
    EXPECT_EQ(setNames(store->styleSets()), (QStringList{"letter", "Memo", "Report"}));

    // The name is changed on the set object behind the store's back, so it takes a store pass to
    // bring it to the disk.
    report->setName(QStringLiteral("Annual report"));
    store->storeStyleSets();
    // A duplicate gets a new identifier for the set and for its styles. The checks after the
    // restart look at both, and compare the contents with identifiers left out.
    auto copy = VXEditableStyleSet::initByDuplicatingSet(letter.get());
    copy->editableSet()->setName(QStringLiteral("letter copy"));
    EXPECT_TRUE(store->addStyleSet(copy->editableSet()));
    // The first deletion takes the package off the disk as well; the second finds no such set and
    // answers false.
    EXPECT_TRUE(store->deleteStyleSet(memo.get()));
    EXPECT_FALSE(store->deleteStyleSet(memo.get()));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/" + memo->filename()));

    store = start();
    EXPECT_EQ(setNames(store->styleSets()), (QStringList{"Annual report", "letter", "letter copy"}));
    // The test still holds report after its store is gone, so what was read can be compared with
    // what was written.
    VXStyleSet* read = store->styleSetWithID(report->stylesetID());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(report.get(), false));
    VXStyleSet* readCopy = store->styleSetWithID(copy->editableSet()->stylesetID());
    ASSERT_TRUE(readCopy);
    EXPECT_NE(readCopy->stylesetID(), letter->stylesetID());
    EXPECT_NE(readCopy->paragraphStylesArray()->styleAtIndex(0)->styleID(), letter->paragraphStylesArray()->styleAtIndex(0)->styleID());
    EXPECT_TRUE(readCopy->paragraphStylesArray()->isDeeplyEqualIgnoreStyleIDs(letter->paragraphStylesArray(), true));

    // Nothing changed on disk: a reload keeps the very objects, and a store
    // pass writes nothing.
    const QStringList before = scratchTree();
    // The timestamp and the tree listing are both taken before the reload; a needless write would
    // change the first even where the list of files stayed the same.
    const double stamp = store->globalStyleSets().at(report->stylesetID())->storageModificationTimestamp();
    StoreNotificationCount loaded(VXStyleSetManager::styleSetLoadedNotificationName());
    store->forceReload();
    EXPECT_EQ(store->styleSetWithID(report->stylesetID()), read);
    EXPECT_EQ(loaded.count, 0);
    store->storeStyleSets();
    EXPECT_EQ(store->globalStyleSets().at(report->stylesetID())->storageModificationTimestamp(), stamp);
    EXPECT_EQ(scratchTree(), before);
}

// What another computer does to the folder shows at the next reload: a
// touched but equal file keeps the loaded object and tells nothing, a
// changed file gives a new object, a removed file takes its set away.
TEST_F(StyleSetStoreTest, AReloadFollowsTheFolder)
{
    auto* store = start();
    auto kept = storeTestSet(QStringLiteral("Kept"));
    auto changed = storeTestSet(QStringLiteral("Changed"));
    auto gone = storeTestSet(QStringLiteral("Gone"));
    for (auto* set : {kept.get(), changed.get(), gone.get()})
        ASSERT_TRUE(store->addStyleSet(set));

    const QString keptPath = folder() + "/" + kept->filename();
    // utimes takes the access time and then the modification time. A minute ahead makes the files
    // newer than anything the store has seen, even when the whole test runs within one second.
    const struct timeval later[2] = {{time(nullptr) + 60, 0}, {time(nullptr) + 60, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(keptPath).constData(), later), 0);
    auto edited = storeTestSet(QStringLiteral("Changed elsewhere"));
    // With the identifier of the loaded set, the edited one is written over that set's package, as
    // if it had been changed elsewhere.
    edited->setStylesetID(changed->stylesetID());
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(edited->writeToFolder(folder(), &error));
    ASSERT_EQ(::utimes(QFile::encodeName(folder() + "/" + changed->filename()).constData(), later), 0);
    // A set is a package folder and not a single file, hence the recursive removal.
    ASSERT_TRUE(QDir(folder() + "/" + gone->filename()).removeRecursively());

    StoreNotificationCount loaded(VXStyleSetManager::styleSetLoadedNotificationName());
    StoreNotificationCount listChanges(VXStyleSetManagerStyleSetListChanged);
    store->forceReload();
    // Compared by address: Kept has a new time but equal contents, so the loaded object must
    // survive.
    EXPECT_EQ(store->styleSetWithID(kept->stylesetID()), kept.get());
    ASSERT_TRUE(store->styleSetWithID(changed->stylesetID()));
    EXPECT_NE(store->styleSetWithID(changed->stylesetID()), changed.get());
    EXPECT_EQ(store->styleSetWithID(changed->stylesetID())->name(), QStringLiteral("Changed elsewhere"));
    EXPECT_FALSE(store->styleSetWithID(gone->stylesetID()));
    // Only the changed set counts as loaded. Kept was merely touched, and Gone was removed.
    EXPECT_EQ(loaded.count, 1);
    // One reload tells of the list once, though one set was replaced and another went away.
    EXPECT_EQ(listChanges.count, 1);
}

TEST_F(StyleSetStoreTest, TheOlderFolderIsCopiedOnceAndLeftAsItWas)
{
    auto set = storeTestSet(QStringLiteral("Old"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(QDir().mkpath(folder(7)));
    ASSERT_TRUE(set->writeToFolder(folder(7), &error));
    // A package that cannot be read lies beside the valid one, and must not stop the valid one
    // from being brought over.
    ASSERT_TRUE(writeFile(folder(7) + "/VXSS-broken.styleset/main.xml", "not xml"));
    // Compared again after the start, which shows that the sets were copied and not moved.
    const QStringList old = listTree(folder(7));

    auto* store = start();
    ASSERT_TRUE(store->styleSetWithID(set->stylesetID()));
    EXPECT_TRUE(store->styleSetWithID(set->stylesetID())->isDeeplyEqualIgnoreStyleIDs(set.get(), false));
    EXPECT_EQ(store->styleSets().size(), 1u);
    EXPECT_EQ(listTree(folder(7)), old);

    // Once this version's folder exists, the older one is not looked at again.
    QDir(folder() + "/" + set->filename()).removeRecursively();
    // If the older folder were read again, the set would come back from there and the list would
    // not be empty.
    EXPECT_TRUE(start()->styleSets().empty());
}

// Files others made: each is refused or mended, nothing is written outside
// the library's folder, and the store goes on with the other sets.
TEST_F(StyleSetStoreTest, HostileSetFilesAreRefusedOrMended)
{
    // This set is never added to the store; it supplies valid XML that the cases below bend in one
    // place each.
    auto good = storeTestSet(QStringLiteral("Good"));
    const QString goodXML = QString::fromUtf8(good->styleSetFileWrapper()->fileWrappers().at("main.xml")->regularFileContents());
    const QString goodID = good->stylesetID();
    const QString bodyRef = QStringLiteral("<associated-character-style>");

    // Repeats the first character style element 100,000 times in front of the original, giving
    // each copy a reference of its own so that the copies do not clash.
    auto manyStyles = [&] {
        QString xml = goodXML;
        const qsizetype from = xml.indexOf(QLatin1String("<character-style "));
        const qsizetype to = xml.indexOf(QLatin1String("</character-style>"), from) + int(strlen("</character-style>"));
        QString many;
        // A reference grows from the 4 characters of "cs-0" to at most the 9 of "cs-x99999", so 8
        // spare characters for each style are enough and the string need not grow.
        many.reserve((to - from + 8) * 100000);
        for (int i = 0; i < 100000; ++i)
            many += xml.mid(from, to - from).replace(QLatin1String("ref='cs-0'"), QStringLiteral("ref='cs-x%1'").arg(i));
        return xml.insert(from, many);
    };
    struct Case {
        const char* what;
        QString id;        // the file's base name
        QString xml;
        // Whether a set with this identifier is found after the start.
        bool loads;
    };
    QString selfReference = goodXML;
    // Body's associated character style names Body itself.
    {
        const qsizetype at = selfReference.indexOf(bodyRef);
        ASSERT_GE(at, 0);
        const qsizetype end = selfReference.indexOf(QLatin1Char('<'), at + bodyRef.size());
        // 22 is the length of "<paragraph-style ref='", so the next four characters are the
        // reference of the first paragraph style, Body.
        const QString paragraphRef = selfReference.mid(selfReference.indexOf(QLatin1String("<paragraph-style ref='")) + 22, 4);
        // The text between the opening tag and the next "<" is the reference; Body's own takes the
        // place of Lead's.
        selfReference.replace(at + bodyRef.size(), end - at - bodyRef.size(), paragraphRef);
    }
    QString slashName = goodXML;
    slashName.replace(QStringLiteral("<name>Good</name>"), QStringLiteral("<name>../../outside/x</name>"));
    QString slashID = goodXML;
    // Changed inside the XML only. The package keeps its plain name, so the identifier read no
    // longer agrees with the file name.
    slashID.replace(goodID, QStringLiteral("../../outside"));
    // The first three cases also get the identifier of their package name, or they would be
    // refused for the mismatch and not for the reason under test.
    const Case cases[] = {
        {"100,000 styles", "VXSS-many", manyStyles().replace(goodID, "VXSS-many"), false},
        // A reference reaches only styles written before it: a cycle cannot be read.
        {"a style naming itself", "VXSS-self", QString(selfReference).replace(goodID, "VXSS-self"), false},
        {"a set named with / and ..", "VXSS-slash", QString(slashName).replace(goodID, "VXSS-slash"), true},
        {"an identifier with / and ..", "VXSS-mismatch", slashID, false},
        {"not XML", "VXSS-text", QStringLiteral("just some words, <no archive"), false},
    };
    // The folder exists, so a path leading out of the library would have somewhere to land and the
    // listing would show it.
    ASSERT_TRUE(QDir().mkpath(pf::userDataDirectory() + "/outside"));
    for (const Case& c : cases)
        ASSERT_TRUE(writeFile(folder() + "/" + c.id + ".styleset/main.xml", c.xml.toUtf8())) << c.what;
    // Taken once the bad files are in place and before the store starts, so whatever differs at
    // the end was done by the store.
    const QStringList before = scratchTree();

    auto* store = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VXStyleSet* set = store->styleSetWithID(c.id);
        EXPECT_EQ(set != nullptr, c.loads);
    }
    ASSERT_TRUE(store->styleSetWithID("VXSS-slash"));
    // A name with slashes is kept as it is, because the package is named after the identifier and
    // not after the name.
    EXPECT_EQ(store->styleSetWithID("VXSS-slash")->name(), QStringLiteral("../../outside/x"));
    // Each of these refusals is recognised by its own message, and a count of one shows that the
    // file was refused once and for the expected reason.
    EXPECT_EQ(log_.lines().filter("at most 5000 are read").size(), 1);
    EXPECT_EQ(log_.lines().filter("Pooled object not found").size(), 1);
    EXPECT_EQ(log_.lines().filter("mismatch with filename: VXSS-mismatch").size(), 1);
    // Even an explicit store pass over the sets that loaded must leave the tree as it was; the
    // last line of the test checks it.
    store->storeStyleSets();

    // A set whose identifier cannot name a file is never written.
    auto unsafe = storeTestSet(QStringLiteral("Unsafe"));
    unsafe->setStylesetID(QStringLiteral("../../outside/evil"));
    // Both calls answer false, and the listing after them shows that nothing was written or
    // removed under the data folder.
    EXPECT_FALSE(store->addStyleSet(unsafe.get()));
    EXPECT_FALSE(store->deleteStyleSet(unsafe.get()));
    EXPECT_EQ(scratchTree(), before);
}

TEST_F(StyleSetStoreTest, AStyleCountPastTheBoundIsRefusedBeforeAnyStyleIsMade)
{
    QByteArray xml = "<archive><pooled-objects>";
    // The loop runs up to and including the maximum, so it makes one element too many. The two
    // spellings take turns: a name followed by a line break and a name followed by an attribute
    // must both be counted.
    for (int i = 0; i <= VXStyleSetMaximumStyles; ++i)
        xml += (i % 2 ? "<paragraph-style\n/>" : "<character-style ref='x'/>");
    // Two elements whose names only begin like a style's. Counting by prefix would give the
    // maximum plus 3 instead of plus 1.
    xml += "<character-styles/><character-stylesheet/></pooled-objects></archive>";
    EXPECT_EQ(VXStyleSetCountStyleElements(xml), VXStyleSetMaximumStyles + 1);
    auto package = pf::FileWrapper::directoryWithFileWrappers({{"main.xml", pf::FileWrapper::regularFileWithContents(xml)}});
    pf::Ref<pf::Error> error;
    // The bounds check takes the package and reports a code; the line at the end hands the same
    // XML to the unarchiver directly, which must refuse it too.
    EXPECT_FALSE(VXStyleSetFileIsWithinBounds(package.get(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), VXStyleSetFileTooManyStyles);
    EXPECT_FALSE(VXStyleSetManager::unarchiveStyleSetWithFileWrapper(pf::FileWrapper::regularFileWithContents(xml).get()));
}

// ---- the editing session ----

class StyleSetSessionTest : public StyleSetStoreTest {
protected:
    // Builds on the base set-up with a running store that holds Shared. Two documents use that
    // very object, so an edit in place reaches both, and a third has a set the store does not
    // know.
    void SetUp() override
    {
        StyleSetStoreTest::SetUp();
        start();
        shared_ = storeTestSet(QStringLiteral("Shared"));
        ASSERT_TRUE(store_->addStyleSet(shared_.get()));
        first_ = std::make_unique<StoreTestDocument>(shared_);
        second_ = std::make_unique<StoreTestDocument>(shared_);
        own_ = std::make_unique<StoreTestDocument>(storeTestSet(QStringLiteral("Own")));
        for (auto* document : {first_.get(), second_.get(), own_.get()})
            store_->registerDocument(document);
    }
    // The store was given plain pointers, so the documents leave it before they are destroyed. A
    // test that restarted has a newer store by now, which never had them, so unregistering must
    // put up with a document it does not know.
    void TearDown() override
    {
        for (auto* document : {first_.get(), second_.get(), own_.get()})
            store_->unregisterDocument(document);
    }
    // The bytes of Shared's main file as they are on the disk now, not as the loaded set would
    // write them.
    QByteArray savedPackage() const { return readFile(folder() + "/" + shared_->filename() + "/main.xml"); }

    pf::Ref<VXStyleSet> shared_;
    std::unique_ptr<StoreTestDocument> first_, second_, own_;
};

TEST_F(StyleSetSessionTest, SaveAppliesEveryChangeToTheSharedSetInPlace)
{
    // The original object, fetched before the session so that its address can be compared after
    // Save.
    VXCharacterStyle* lead = static_cast<VXCharacterStyle*>(shared_->characterStylesArray()->styleAtIndex(0));
    VXStyleSetEditor* session = editor();
    session->startSession(first_.get());
    ASSERT_EQ(session->globalSets().size(), 1u);
    // Own is the only set listed by document; the set of the other two is in the store and so
    // appears among the global ones.
    ASSERT_EQ(session->documentSets().size(), 1u);
    ASSERT_EQ(session->currentEditableSet(), session->globalSets()[0].get());

    // The session hands out a working copy. The edits below go to that copy, and the shared set
    // keeps its old contents until Save.
    VXEditableStyleSet* working = session->currentEditableSet();
    VXStyleSet* copy = working->editableSet();
    static_cast<VXCharacterStyle*>(copy->characterStylesArray()->styleAtIndex(0))->setMainFontSizeInVariation(21, 0);
    auto added = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Added"));
    // With false the style itself goes into the set and not a duplicate, which is why this same
    // object is looked for after Save.
    working->addCharacterStyleDuplicate(added.get(), false);
    // Quote moves in front of Body and the answer is its new index, 0. Body is then at 1, so the
    // next line deletes Body and leaves Quote alone.
    EXPECT_EQ(working->moveParagraphStyleFromTo(1, 0), 0u);
    working->deleteParagraphStyleAtIndex(1);
    copy->setName(QStringLiteral("Shared, edited"));
    // Nothing reaches the documents before Save.
    EXPECT_EQ(styleNames(shared_->paragraphStylesArray()), (QStringList{"Body", "Quote"}));

    // Counting starts after the edits: one Save posts once, however many changes it carries and
    // however many documents share the set.
    StoreNotificationCount modified(VXStylesHasBeenModifiedNotification);
    StoreNotificationCount characters(VXStyleSetManager::changedStyleContainmentNotificationName(VXStyleKind::Character));
    session->stopSession(true);
    EXPECT_FALSE(session->inSession());
    EXPECT_EQ(modified.count, 1);
    EXPECT_EQ(characters.count, 1);

    for (auto* document : {first_.get(), second_.get()}) {
        VXStyleSet* set = document->styleSet();
        EXPECT_EQ(set, shared_.get());
        EXPECT_EQ(set->name(), QStringLiteral("Shared, edited"));
        EXPECT_EQ(styleNames(set->characterStylesArray()), (QStringList{"Lead", "Added"}));
        // The list still holds the original Lead object; its new size was written into it. Whoever
        // points at the style sees the change without being told of another object.
        EXPECT_EQ(set->characterStylesArray()->styleAtIndex(0), lead);
        EXPECT_EQ(set->characterStylesArray()->styleAtIndex(1), added.get());
        EXPECT_EQ(styleNames(set->paragraphStylesArray()), QStringList{"Quote"});
        // The documents were never asked to take another set, so this Save adds no undo step to
        // them.
        EXPECT_TRUE(document->switches.empty());
    }
    ASSERT_TRUE(lead->mainFontSizeInVariation(0));
    EXPECT_EQ(lead->mainFontSizeInVariation(0)->doubleValue(), 21);

    // What was saved is what a new start reads.
    auto* store = start();
    // The restart destroyed the session's editor and the old store, so session and working must
    // not be used from here on.
    VXStyleSet* read = store->styleSetWithID(shared_->stylesetID());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDeeplyEqualIgnoreStyleIDs(shared_.get(), false));
}

TEST_F(StyleSetSessionTest, MakingADocumentSetGlobalSwitchesThatDocumentOnceOnSave)
{
    VXStyleSetEditor* session = editor();
    session->startSession(own_.get());
    // The session opens on the set of the document it was started from, here one that belongs to
    // the document alone and therefore cannot be deleted in the session.
    ASSERT_EQ(session->currentEditableSet(), session->documentSets()[0].get());
    EXPECT_FALSE(session->canDeleteCurrentSet());
    // The entry moves from one list to the other: the global sets go from 1 to 2 and the document
    // sets from 1 to none.
    session->makeGlobal();
    ASSERT_EQ(session->globalSets().size(), 2u);
    EXPECT_TRUE(session->documentSets().empty());
    // Kept for after the session, when the document must be on the set with this identifier.
    const QString newID = session->currentEditableSet()->editableSet()->stylesetID();
    session->stopSession(true);

    // The braces make a vector with one element of value 0, not an empty one: a single switch,
    // with method 0.
    ASSERT_EQ(own_->switches, std::vector<int32_t>{0});
    EXPECT_EQ(own_->styleSet()->stylesetID(), newID);
    // The document now uses a set that the store holds, so later changes to it can be shared.
    EXPECT_TRUE(store_->containsStyleSet(own_->styleSet()));
    EXPECT_TRUE(first_->switches.empty());
    EXPECT_TRUE(second_->switches.empty());
}

TEST_F(StyleSetSessionTest, CancelChangesNothingAndWritesNothing)
{
    // Three things are recorded before the session: the saved bytes, the list of files and, for
    // Own, an archive made in memory, since that set has no package in the library.
    const QByteArray package = savedPackage();
    ASSERT_FALSE(package.isEmpty());
    const QStringList tree = scratchTree();
    auto archive = [](const VXStyleSet* set) { return set->styleSetFileWrapper()->fileWrappers().at("main.xml")->regularFileContents(); };
    const QByteArray ownBefore = archive(own_->styleSet());
    StoreNotificationCount modified(VXStylesHasBeenModifiedNotification);
    StoreNotificationCount listChanges(VXStyleSetManagerStyleSetListChanged);

    VXStyleSetEditor* session = editor();
    // Started without a document, the session has no current set until one is added or a row is
    // selected.
    session->startSession(nullptr);
    EXPECT_FALSE(session->currentEditableSet());
    // Shared is row 0, so the new sets are 1 and 2. The second finds the plain name taken and gets
    // a number.
    session->addStyleSet();
    session->addStyleSet();
    EXPECT_EQ(session->globalSets()[1]->editableSet()->name(), QStringLiteral("untitled style set"));
    EXPECT_EQ(session->globalSets()[2]->editableSet()->name(), QStringLiteral("untitled style set 2"));
    session->selectRow(0);
    // Duplicating also selects the copy, so the second call copies the first copy and its name
    // ends in "copy copy".
    session->duplicateStyleSet();
    session->duplicateStyleSet();
    EXPECT_EQ(session->globalSets()[3]->editableSet()->name(), QStringLiteral("Shared copy"));
    EXPECT_EQ(session->globalSets()[4]->editableSet()->name(), QStringLiteral("Shared copy copy"));
    session->selectRow(0);
    session->currentEditableSet()->editableSet()->setName(QStringLiteral("Renamed"));
    session->currentEditableSet()->deleteCharacterStyleAtIndex(0);
    // The set that was just renamed and changed is deleted as well, so Cancel has to take back
    // edits and a deletion of the same set.
    session->deleteStyleSet();
    // Rows run through the global sets and on into the document sets, so the row equal to the
    // number of global sets is the first document set, Own.
    session->selectRow(int64_t(session->globalSets().size()));
    session->currentEditableSet()->editableSet()->setName(QStringLiteral("Own renamed"));
    // false is Cancel: everything done to the working copies since the start is dropped.
    session->stopSession(false);

    EXPECT_EQ(savedPackage(), package);
    EXPECT_EQ(scratchTree(), tree);
    EXPECT_EQ(modified.count, 0);
    EXPECT_EQ(listChanges.count, 0);
    EXPECT_EQ(setNames(store_->styleSets()), QStringList{"Shared"});
    EXPECT_EQ(first_->styleSet(), shared_.get());
    EXPECT_EQ(styleNames(shared_->characterStylesArray()), QStringList{"Lead"});
    EXPECT_EQ(archive(own_->styleSet()), ownBefore);
}

TEST_F(StyleSetSessionTest, SaveAfterDeletingAndAddingSetsChangesTheStoreSoAndADocumentOpenedJoinsTheList)
{
    VXStyleSetEditor* session = editor();
    session->startSession(first_.get());
    // Deletes the current set, which is Shared because the session was started from first_.
    // Nothing is selected after that.
    session->deleteStyleSet();
    EXPECT_FALSE(session->currentEditableSet());
    session->addStyleSet();
    // Save must leave exactly the set with this identifier in the store.
    const QString addedID = session->currentEditableSet()->editableSet()->stylesetID();

    // This document lives on the stack, so it has to be unregistered before the test returns.
    StoreTestDocument late(storeTestSet(QStringLiteral("Late")));
    // Registering while a session is open adds the document's set behind Own, at index 1.
    store_->registerDocument(&late);
    ASSERT_EQ(session->documentSets().size(), 2u);
    EXPECT_EQ(session->documentSets()[1]->containerDocument(), &late);
    // One row past the first document set, which is Late. When the document goes away, its entry
    // goes too and the selection with it.
    session->selectRow(int64_t(session->globalSets().size()) + 1);
    store_->unregisterDocument(&late);
    EXPECT_EQ(session->documentSets().size(), 1u);
    EXPECT_FALSE(session->currentEditableSet());

    session->stopSession(true);
    // Saving carries out the deletion as well as the addition: one set is left, and Shared's
    // package is gone from the disk.
    ASSERT_EQ(store_->styleSets().size(), 1u);
    EXPECT_EQ(store_->styleSets()[0]->stylesetID(), addedID);
    EXPECT_FALSE(QFileInfo::exists(folder() + "/" + shared_->filename()));
}

TEST_F(StyleSetSessionTest, ImportingAStyleReusesEqualStylesAndCopiesTheRest)
{
    VXStyleSetEditor* session = editor();
    session->startSession(nullptr);
    session->addStyleSet();
    VXEditableStyleSet* target = session->currentEditableSet();
    // Index 0 is the working copy of Shared, and the set added above comes behind it.
    VXStyleSet* source = session->globalSets()[0]->editableSet();
    auto* body = source->paragraphStylesArray()->styleAtIndex(0);

    // With true a duplicate is taken in. Body refers to Lead, so Lead comes along into a set that
    // had no such style, and both get identifiers of their own.
    target->addParagraphStyleDuplicate(body, true);
    ASSERT_EQ(styleNames(target->editableSet()->paragraphStylesArray()), QStringList{"Body"});
    ASSERT_EQ(styleNames(target->editableSet()->characterStylesArray()), QStringList{"Lead"});
    VXStyle* imported = target->editableSet()->paragraphStylesArray()->styleAtIndex(0);
    EXPECT_NE(imported->styleID(), body->styleID());
    EXPECT_NE(target->editableSet()->characterStylesArray()->styleAtIndex(0)->styleID(),
              source->characterStylesArray()->styleAtIndex(0)->styleID());

    // Lead again, and a paragraph style that refers to it: nothing new.
    target->addCharacterStyleDuplicate(source->characterStylesArray()->styleAtIndex(0), true);
    target->addParagraphStyleDuplicate(body, true);
    // Both counts stay at 1 although the imported styles have other identifiers than the source,
    // so equal styles are found by what they contain.
    EXPECT_EQ(target->editableSet()->characterStylesArray()->count(), 1u);
    EXPECT_EQ(target->editableSet()->paragraphStylesArray()->count(), 1u);

    // A key equivalent already taken in the target is dropped.
    auto keyed = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Keyed"));
    keyed->setShortcut(QStringLiteral("k"));
    auto other = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Other"));
    other->setShortcut(QStringLiteral("k"));
    target->addCharacterStyleDuplicate(keyed.get(), false);
    target->addCharacterStyleDuplicate(other.get(), true);
    // Lead is at 0, Keyed at 1 and Other at 2. Keyed came first and holds "k", so Other arrives
    // without a shortcut.
    EXPECT_EQ(static_cast<VXCharacterStyle*>(target->editableSet()->characterStylesArray()->styleAtIndex(2))->shortcut(), QString());
    session->stopSession(false);
}

// Applying a copy keeps the original's objects: an untouched copy changes
// nothing, a reorder moves the same objects, a change is reported once.
TEST_F(StyleSetStoreTest, ApplyingAWorkingCopyKeepsTheOriginalsObjects)
{
    auto set = storeTestSet(QStringLiteral("Kept"));
    // The locked state has to reach the working copy and still be on the original after the copy
    // is applied.
    set->setLockingState(VXStyleSetLockingState::lockingStateWithValue(1));
    VXStyle* body = set->paragraphStylesArray()->styleAtIndex(0);
    VXStyle* quote = set->paragraphStylesArray()->styleAtIndex(1);
    const QString id = set->stylesetID();

    auto untouched = VXEditableStyleSet::initWithExistingStyleSetFromDocument(set.get(), nullptr);
    EXPECT_TRUE(untouched->isLocked());
    // Collects the styles that applying really changed. The same array is passed to the later
    // calls, so it adds up over the whole test.
    auto changed = pf::MutableArray::create();
    untouched->applyChangesOnOriginal(changed.get());
    EXPECT_EQ(changed->count(), 0u);
    EXPECT_EQ(set->paragraphStylesArray()->styleAtIndex(0), body);
    EXPECT_EQ(set->stylesetID(), id);
    EXPECT_TRUE(set->isLocked());

    auto working = VXEditableStyleSet::initWithExistingStyleSetFromDocument(set.get(), nullptr);
    // The target is a position in the list before the move: taking Body from 0 and putting it in
    // front of position 2 leaves it at index 1, which is the answer.
    EXPECT_EQ(working->moveParagraphStyleFromTo(0, 2), 1u);
    // This Lead belongs to the working copy; the original gets the size when the copy is applied.
    auto* lead = static_cast<VXCharacterStyle*>(working->editableSet()->characterStylesArray()->styleAtIndex(0));
    lead->setMainFontSizeInVariation(30, 0);
    working->applyChangesOnOriginal(changed.get());
    // Applied a second time, the copy no longer differs from the original, so Lead is not reported
    // again and the count stays at 1.
    working->applyChangesOnOriginal(changed.get());
    ASSERT_EQ(set->paragraphStylesArray()->count(), 2u);
    EXPECT_EQ(set->paragraphStylesArray()->styleAtIndex(0), quote);
    EXPECT_EQ(set->paragraphStylesArray()->styleAtIndex(1), body);
    ASSERT_EQ(changed->count(), 1u);
    // What is reported is the original's style object, not the one from the working copy.
    EXPECT_EQ(changed->objectAtIndex(0), set->characterStylesArray()->styleAtIndex(0));
    // Body still names the original Lead, not the working copy's.
    auto* associated = pf::as<VXOptional>(static_cast<VXParagraphStyle*>(body)->attributeForKey(xml_x_associated_character_style));
    ASSERT_TRUE(associated);
    EXPECT_EQ(associated->object(), set->characterStylesArray()->styleAtIndex(0));

    // A set made in the session has no original to apply to.
    auto fresh = VXEditableStyleSet::initWithNewStyleSet(VXStyleSet::initWithName(QStringLiteral("New")).get());
    // Must do nothing and leave the missing original missing.
    fresh->applyChangesOnOriginal(changed.get());
    EXPECT_FALSE(fresh->originalSet());
}

// ---- the registry of style editors ----

class StoreTestEditor : public VXStyleEditor {
public:
    // The style is not owned; the session's working set keeps it alive while the editor is in use.
    explicit StoreTestEditor(VXStyle* style) : style_(style) {}
    VXStyle* originalStyle() const override { return style_; }
    void editStyle(VXStyle* style) override
    {
        // Moving to another style throws pending changes away without counting a save, so saves
        // tells "save" from "don't save" in the stepping test.
        style_ = style;
        pending = false;
    }
    void saveChanges() override
    {
        // A save counts only when something was pending, so asking twice gives one.
        if (pending)
            ++saves;
        pending = false;
    }
    bool didMakeChanges() const override { return pending; }
    const char* className() const override { return "StoreTestEditor"; }
    bool pending = false;
    int saves = 0;

private:
    VXStyle* style_;
};

TEST_F(StyleSetSessionTest, TheRegistryKeepsOneEditorPerStyleUntilItClosesOrItsSetGoes)
{
    // The maker is registered for the class and not for one session, so the end of the test takes
    // it out again before other tests run.
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Paragraph, [](VXStyle* style, VXStyleSet*, VXStyleSetEditor*) {
        return pf::Ref<VXStyleEditor>(pf::make<StoreTestEditor>(style));
    });
    VXStyleSetEditor* session = editor();
    session->startSession(first_.get());
    VXStyleSet* copy = session->currentEditableSet()->editableSet();
    VXStyle* body = copy->paragraphStylesArray()->styleAtIndex(0);
    VXStyle* quote = copy->paragraphStylesArray()->styleAtIndex(1);

    // With create off, a style nobody is editing gives null. With create on but no set the request
    // is refused too, and one line is logged.
    EXPECT_FALSE(session->styleEditorForStyleStyleSetCreate(VXStyleKind::Paragraph, body, copy, false));
    EXPECT_FALSE(session->styleEditorForStyleStyleSetCreate(VXStyleKind::Paragraph, body, nullptr, true));
    EXPECT_EQ(log_.lines().filter("styleEditorForParagraphStyle called with create==YES and styleSet==nil").size(), 1);
    // The cast holds because the maker registered above makes nothing else for paragraph styles.
    auto* editor = static_cast<StoreTestEditor*>(session->styleEditorForStyleStyleSetCreate(VXStyleKind::Paragraph, body, copy, true));
    ASSERT_TRUE(editor);
    EXPECT_EQ(session->styleEditorForStyleStyleSetCreate(VXStyleKind::Paragraph, body, copy, true), editor);

    // Stepping: not before the first, and with pending changes the answer decides.
    EXPECT_FALSE(session->styleEditorCanJumpToAdjacentStyle(editor, false));
    // Body is the first of two styles, so there is a step forward to Quote and none backward.
    EXPECT_TRUE(session->styleEditorCanJumpToAdjacentStyle(editor, true));
    // Cancel stays on Body. The other two go on to Quote, and of these only the last saves on the
    // way.
    const struct {
        VXStyleSetEditor::UnsavedChangesChoice choice;
        VXStyle* landsOn;
        int saves;
    } steps[] = {{VXStyleSetEditor::kCancel, body, 0}, {VXStyleSetEditor::kDontSave, quote, 0}, {VXStyleSetEditor::kSaveChanges, quote, 1}};
    for (const auto& step : steps) {
        // Each round starts from Body with a pending change and a save count of 0, whatever the
        // round before left.
        editor->editStyle(body);
        editor->pending = true;
        editor->saves = 0;
        session->setUnsavedChangesQuestion([&](VXStyleEditor*) { return step.choice; });
        session->styleEditorJumpToAdjacentStyle(editor, true);
        EXPECT_EQ(editor->originalStyle(), step.landsOn);
        EXPECT_EQ(editor->saves, step.saves);
    }
    // The registry follows the editor: after stepping it is found under Quote, although it was
    // made for Body.
    EXPECT_EQ(session->styleEditorForStyleStyleSetCreate(VXStyleKind::Paragraph, quote, copy, false), editor);

    // Closing removes it; the next request makes a fresh one.
    pf::Ref<VXStyleEditor> keep(editor);
    session->styleEditorDidModifyStyle(editor, false);
    EXPECT_TRUE(session->styleEditors(VXStyleKind::Paragraph).empty());
    VXStyleEditor* fresh = session->styleEditorForStyleStyleSetCreate(VXStyleKind::Paragraph, quote, copy, true);
    // The old editor is still held by keep, so the new one cannot have been given the same address
    // and the comparison means something.
    EXPECT_NE(fresh, editor);
    // Deleting the set in the session also takes away the editors open on its styles.
    session->deleteStyleSet();
    EXPECT_TRUE(session->styleEditors(VXStyleKind::Paragraph).empty());
    session->stopSession(false);
    VXStyleSetEditor::registerEditorMaker(VXStyleKind::Paragraph, nullptr);
}

} // namespace
