// Find sets in the find-set library: listed by name across a restart,
// renamed, changed and deleted with or without their actions, damaged files
// left out, and the factory sets installed once from packed sets.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSetArchives.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "libraries/findsets/VXPackedFindSet.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

using namespace librarytest;

namespace {

// The replacement is the search text in capitals, "one" becoming "ONE", so an action built again
// from the same text equals the first and can serve as the expected value.
pf::Ref<VXFindAction> setStoreAction(const QString& find)
{
    VXFindAction::Fields fields;
    fields.findExpression = VXRegexGroup::groupWithLiteralString(find);
    fields.replaceExpression = VXRegexGroup::groupWithLiteralString(find.toUpper());
    return VXFindAction::initWithFields(std::move(fields));
}

class FindSetStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        // The mark of an earlier installation would keep the factory sets from being installed, so
        // it is cleared before a test and again in TearDown.
        pf::UserDefaults::standard()->removeObjectForKey(VXFindSetManager::factoryInstalledKey());
        token_ = pf::NotificationCenter::defaultCenter().addObserver(VXFindSetManagerFindSetChanged, nullptr,
                                                                    [this](const pf::Notification& note) {
                                                                        // Records whom a notification is about: the
                                                                        // identifier of the set it carries, or "all" when it
                                                                        // has no object. Tests compare the list in order.
                                                                        told_ << (note.object ? pf::stringValue(note.object) : QStringLiteral("all"));
                                                                    });
    }
    void TearDown() override
    {
        pf::NotificationCenter::defaultCenter().removeObserver(token_);
        pf::UserDefaults::standard()->removeObjectForKey(VXFindSetManager::factoryInstalledKey());
    }

    QString folder() const { return pf::userDataDirectory() + "/tarsin/Library/New Find Sets/version.2"; }
    // A start of the program: new stores over the same folders.
    VXFindSetManager* start()
    {
        actions_ = std::make_unique<VXFindActionManager>();
        // The set manager gets a plain pointer to the action manager, which therefore has to exist
        // first and stay alive as long as sets are used.
        sets_ = std::make_unique<VXFindSetManager>(actions_.get());
        sets_->setFactoryFolderPath(home_.path() + "/factory");
        // The fixture keeps ownership. The pointer is good until the next start(), which replaces
        // the manager, so tests take the new one or go through sets_.
        return sets_.get();
    }

    pftest::SandboxedHome home_;
    LogCapture log_;
    QStringList told_;
    pf::NotificationCenter::Token token_ = 0;
    // Declared before sets_ and so destroyed after it, since the set manager points to this one.
    std::unique_ptr<VXFindActionManager> actions_;
    std::unique_ptr<VXFindSetManager> sets_;
};

TEST_F(FindSetStoreTest, SetsAreListedByNameAndKeptAcrossARestart)
{
    auto* sets = start();
    EXPECT_TRUE(sets->allFindSets().isEmpty());
    // An unknown identifier gives a null name and no error.
    EXPECT_TRUE(sets->findSetNameForIdentifier("FS-x").isNull());
    sets->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-1", "FA-2"}).get(), "FS-b", "tidy");
    sets->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-3"}).get(), "FS-a", "Quotes");
    // Has the same name as FS-b and lists no actions: names need not be unique, and an empty set
    // is kept like the others.
    sets->addFindSetForIDName(VXFindSet::initWithFindActions({}).get(), "FS-c", "tidy");
    ASSERT_TRUE(writeFile(folder() + "/damaged.nfs", "<archive><root>"));
    // A copied file is a set of its own, with its file name without the extension as identifier
    // and the actions of FS-a.
    ASSERT_TRUE(writeFile(folder() + "/hand-copied.nfs", readFile(folder() + "/FS-a.nfs")));

    sets = start();
    const QStringList all = sets->allFindSets();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all.mid(0, 2), (QStringList{"FS-a", "hand-copied"}));
    // FS-b and FS-c are both called tidy, and listing by name settles no order between them, so
    // these two are compared as a set.
    EXPECT_EQ(QSet<QString>(all.begin() + 2, all.end()), (QSet<QString>{"FS-b", "FS-c"}));
    EXPECT_EQ(sets->findSetWithID("FS-b")->findActions(), (QStringList{"FA-1", "FA-2"}));
    EXPECT_EQ(sets->findSetWithID("hand-copied")->findActions(), (QStringList{"FA-3"}));
    EXPECT_FALSE(sets->findSetWithID("damaged"));
    // A file that can't be read is left out of the list but stays on disk.
    EXPECT_TRUE(QFileInfo(folder() + "/damaged.nfs").isFile());
    // The summary counts files, the damaged one included: 5, where the list above has 4.
    EXPECT_EQ(sets->summaryForAssetRepo(sets->assetAccessor()->localAssetRepo().get()), "5 find sets");
    EXPECT_TRUE(told_.isEmpty());   // adding tells nothing
}

TEST_F(FindSetStoreTest, RenamingAndChangingTellTheSetAndTheSameNameWritesNothing)
{
    auto* sets = start();
    sets->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-1"}).get(), "FS-a", "Quotes");
    // The bytes are kept to show that giving the set the name it already has leaves its file as it
    // was.
    const QByteArray file = readFile(folder() + "/FS-a.nfs");
    sets->setNameForFindSetID("Quotes", "FS-a");
    EXPECT_EQ(readFile(folder() + "/FS-a.nfs"), file);
    EXPECT_TRUE(told_.isEmpty());

    sets->setNameForFindSetID("Typography", "FS-a");
    sets->setFindSetForFindSetID(VXFindSet::initWithFindActions({"FA-2", "FA-1"}).get(), "FS-a");
    // Changing a set that isn't there still posts a notification with its identifier, as the third
    // entry below shows, but creates no file.
    sets->setFindSetForFindSetID(VXFindSet::initWithFindActions({"FA-9"}).get(), "FS-missing");
    EXPECT_EQ(told_, (QStringList{"FS-a", "FS-a", "FS-missing"}));
    EXPECT_FALSE(QFileInfo(folder() + "/FS-missing.nfs").exists());

    sets = start();
    EXPECT_EQ(sets->findSetNameForIdentifier("FS-a"), "Typography");
    // The new order of the actions comes back from disk as given, FA-2 before FA-1; a set is an
    // ordered list.
    EXPECT_EQ(sets->findSetWithID("FS-a")->findActions(), (QStringList{"FA-2", "FA-1"}));
}

TEST_F(FindSetStoreTest, DeletingASetTakesItsActionsOnlyWhenAsked)
{
    auto* sets = start();
    // The same text serves as search text, identifier and name, so the actions can be told apart
    // by any of them.
    for (const char* id : {"FA-1", "FA-2", "FA-3"})
        actions_->addFindActionForIDName(setStoreAction(id).get(), id, id);
    sets->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-1"}).get(), "FS-keep", "keep");
    sets->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-1", "FA-2"}).get(), "FS-drop", "drop");
    sets->addFindSetForIDName(VXFindSet::initWithFindActions({"FA-3"}).get(), "FS-plain", "plain");

    // With false the set goes and its action FA-3 stays in the action library; it is the one left
    // after the next deletion.
    sets->deleteSetWithIDDeleteActions("FS-plain", false);
    EXPECT_TRUE(actions_->hasFindActionWithID("FA-3"));
    sets->deleteSetWithIDDeleteActions("FS-drop", true);
    EXPECT_EQ(actions_->allActions(), (QStringList{"FA-3"}));   // FA-1 too, though FS-keep lists it
    EXPECT_EQ(sets->allFindSets(), (QStringList{"FS-keep"}));
}

TEST_F(FindSetStoreTest, FactorySetsAreInstalledOnceWithTheirActionsAndABadOneIsSkipped)
{
    {
        auto* maker = start();
        (void)maker;
        actions_->addFindActionForIDName(setStoreAction("one").get(), "FA-1", "First");
        actions_->addFindActionForIDName(setStoreAction("two").get(), "FA-2", "Second");
        // Packing looks the listed actions up in the action manager and stores them with the set,
        // so the file can be installed where these actions don't exist. The set lists FA-2 first,
        // and that order is checked after the installation.
        auto packed = VXPackedFindSet::initWithFindSetManager(VXFindSet::initWithFindActions({"FA-2", "FA-1"}).get(),
                                                             actions_.get());
        QDir().mkpath(home_.path() + "/factory");
        ASSERT_TRUE(packed->writeToFile(home_.path() + "/factory/Cleanup.pfs"));
        // Puts a path in place of an action identifier throughout the archive. Identifiers become
        // file names in the library, so one that climbs out of the folder must make the installer
        // pass over the set.
        QByteArray hostile = readFile(home_.path() + "/factory/Cleanup.pfs").replace("FA-1", "../../x");
        ASSERT_TRUE(writeFile(home_.path() + "/factory/Hostile.pfs", hostile));
    }
    // A second sandbox gives the stores empty folders, while start() still takes the factory
    // folder from home_, where the packed files were written.
    pftest::SandboxedHome fresh;
    auto* sets = start();
    sets->installFactoryAssetsIfNeeded();
    // Two packed files, one set: Hostile is left out as a whole, and it does not keep Cleanup from
    // being installed.
    ASSERT_EQ(sets->allFindSets().size(), 1);
    const QString id = sets->allFindSets().front();
    EXPECT_TRUE(id.startsWith("FS-"));
    // No name was given when the set was packed; it comes from the file name Cleanup.pfs.
    EXPECT_EQ(sets->findSetNameForIdentifier(id), "Cleanup");
    const QStringList actionIDs = sets->findSetWithID(id)->findActions();
    ASSERT_EQ(actionIDs.size(), 2);
    EXPECT_NE(actionIDs[0], "FA-2");   // new identifiers
    // The identifiers are new but the order holds: the first is the action packed as FA-2, with
    // the text "two", and the second is the one named First.
    EXPECT_TRUE(actions_->findActionWithID(actionIDs[0])->isEqualToFindAction(setStoreAction("two").get()));
    EXPECT_EQ(actions_->findActionNameWithID(actionIDs[1]), "First");

    // Once only, even after the sets are gone.
    sets->deleteSetWithIDDeleteActions(id, true);
    start()->installFactoryAssetsIfNeeded();
    // Asked through sets_, because start() has just destroyed the manager that the local pointer
    // refers to. The library is empty, yet the mark in the defaults prevents a second
    // installation.
    EXPECT_TRUE(sets_->allFindSets().isEmpty());
}

} // namespace

namespace {

// The older layout of a library in the support folder: the index and one
// archive per entry that `objects` holds.
void writeLegacyLibrary(const QString& folderName, const QString& extension,
                        const std::vector<std::pair<QString, pf::Ref<pf::Object>>>& objects, const QStringList& indexOnly)
{
    const QString folder = pf::applicationSupportDirectory() + "/" + folderName;
    auto index = pf::MutableArray::create();
    // Adds one index entry, a dictionary with the identifier and a name made from it: "FA-old" is
    // listed as "Old FA-old".
    auto entry = [&](const QString& identifier) {
        auto dictionary = pf::MutableDictionary::create();
        dictionary->setObjectForKey(pf::str(identifier), "id");
        dictionary->setObjectForKey(pf::str("Old " + identifier), "name");
        index->addObject(dictionary);
    };
    for (const auto& [identifier, object] : objects) {
        entry(identifier);
        // A failed assertion returns from this helper only, not from the test that called it; such
        // assertions also require a function that returns void.
        ASSERT_TRUE(writeFile(folder + "/" + identifier + "." + extension, VXFindSetArchivedData(object.get())));
    }
    // These identifiers stand in the index without an archive, as when a file was lost or the
    // index names something that is no plain file name.
    for (const QString& identifier : indexOnly)
        entry(identifier);
    // Written last, when the entries of both kinds have been gathered.
    ASSERT_TRUE(writeFile(folder + "/data.data", VXFindSetArchivedData(index.get())));
}

TEST_F(FindSetStoreTest, TheOlderLibrariesAreBroughtOverOnceWithTheirIdentifiersAndNames)
{
    writeLegacyLibrary("New Find Actions", "findact", {{"FA-old", setStoreAction("old")}}, {"FA-missing", "../../escaped"});
    writeLegacyLibrary("New Find Sets", "findset", {{"FS-old", VXFindSet::initWithFindActions({"FA-old"})}}, {"/tmp/escaped"});
    // Taken after the older files are written and before the upgrade, so that the later comparison
    // shows files changed in number or name by the upgrade.
    const QStringList outside = listTree(pf::applicationSupportDirectory());
    auto* sets = start();
    actions_->upgradeAssetsIfNeeded();
    sets->upgradeAssetsIfNeeded();
    sets->installFactoryAssetsIfNeeded();   // the migrated library is not empty: no factory sets

    // Of the three entries in the index, FA-missing and the path have no archive and are passed
    // over without stopping the upgrade; the one that has a file keeps its identifier.
    EXPECT_EQ(actions_->allActions(), (QStringList{"FA-old"}));
    EXPECT_EQ(actions_->findActionNameWithID("FA-old"), "Old FA-old");
    EXPECT_TRUE(actions_->findActionWithID("FA-old")->isEqualToFindAction(setStoreAction("old").get()));
    EXPECT_EQ(sets->allFindSets(), (QStringList{"FS-old"}));
    EXPECT_EQ(sets->findSetNameForIdentifier("FS-old"), "Old FS-old");
    EXPECT_EQ(sets->findSetWithID("FS-old")->findActions(), (QStringList{"FA-old"}));
    // The older files stay as they were, and nothing was written beside them.
    EXPECT_EQ(listTree(pf::applicationSupportDirectory()), outside);

    // Once: a deleted action is not brought back.
    actions_->deleteFindActionWithID("FA-old");
    // New stores over the same folders. The older files are still there, so an upgrade that ran
    // again would bring FA-old back.
    start();
    actions_->upgradeAssetsIfNeeded();
    EXPECT_TRUE(actions_->allActions().isEmpty());
}

} // namespace
