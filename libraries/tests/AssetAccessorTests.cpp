// Which folder a library uses: the local one, or the shared folder the user
// named when the switch is on and the folder is there; the change block at
// each switch; the sync manager's one reconnect after a burst of changes.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"

#include "platform/testing/TestSupport.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// The sync settings live in the process-wide standard defaults and the cloud manager is a shared
// instance, so both keys are removed before and after each test; otherwise one test's switch or
// folder would decide which library the next one opens. The change block does nothing but count,
// and the tests read changes_ to see how often the accessor called it.
class AssetAccessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shared_ = home_.path() + "/Shared";
        pf::UserDefaults::standard()->removeObjectForKey(VXCloudSyncOnKey);
        pf::UserDefaults::standard()->removeObjectForKey(VXCloudSyncFolderKey);
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            "Colors", {"colors"}, [this](VXAssetAccessor*) { ++changes_; });
    }
    void TearDown() override
    {
        // The block captures the fixture, so the fixture's reference is given up first, before the
        // settings the accessor depends on are taken away.
        accessor_ = nullptr;
        pf::UserDefaults::standard()->removeObjectForKey(VXCloudSyncOnKey);
        pf::UserDefaults::standard()->removeObjectForKey(VXCloudSyncFolderKey);
    }
    VXCloudManager* cloud() { return VXCloudManager::sharedManager(); }

    // Declared first and therefore destroyed last, after the accessor whose folders lie inside
    // this home.
    pftest::SandboxedHome home_;
    QString shared_;
    pf::Ref<VXAssetAccessor> accessor_;
    int changes_ = 0;
};

// The availability status follows the folder alone, while the library chosen needs the switch as
// well: a folder that is present with the switch off gives VXCloudAvailable and still the local
// library.
TEST_F(AssetAccessorTest, SharedFolderOnlyWhenSwitchedOnAndThere)
{
    const QString local = home_.dataHome() + "/tarsin/Library/Colors";
    struct Case {
        bool syncOn;
        const char* folder;   // "", "missing", "present"
        int status;
        bool cloud;
    } cases[] = {
        {false, "", VXCloudNoFolder, false},          {false, "present", VXCloudAvailable, false},
        {true, "", VXCloudNoFolder, false},           {true, "missing", VXCloudUnreachable, false},
        {true, "present", VXCloudAvailable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + (c.syncOn ? " on" : " off"));
        // Each row starts without the shared folder, since the "present" row before it may have
        // left one behind.
        QDir(shared_).removeRecursively();
        if (QString(c.folder) == "present")
            QDir().mkpath(shared_);
        pf::UserDefaults::standard()->setStringForKey(QString(c.folder).isEmpty() ? QString() : shared_, VXCloudSyncFolderKey);
        pf::UserDefaults::standard()->setBoolForKey(c.syncOn, VXCloudSyncOnKey);
        // The accessor keeps the repository it settled on, as the repeated currentAssetRepo() call
        // below shows, so it is cleared here to make the accessor choose again from this row's
        // settings.
        accessor_->setEffectiveAssetRepo(nullptr);
        EXPECT_EQ(cloud()->availabilityStatus(), c.status);
        auto repo = accessor_->currentAssetRepo();
        EXPECT_EQ(repo->isCloud(), c.cloud);
        EXPECT_EQ(repo->folderURL(), c.cloud ? shared_ + "/Colors" : local);
        EXPECT_TRUE(repo->isWatching());
        EXPECT_EQ(accessor_->currentAssetRepo(), repo);
    }
    // The last row ended on the shared folder, and the local one must still be reported beside it.
    EXPECT_TRUE(accessor_->hasLocalFolder());
}

TEST_F(AssetAccessorTest, SwitchingAndTheFolderComingOrGoingCallTheBlockOnce)
{
    cloud()->setCloudFolder(shared_);   // named, not there yet
    cloud()->setCloudSyncOn(true);
    // Naming the folder and turning the switch on add up to one call, although the library stays
    // local because the folder does not exist yet.
    EXPECT_EQ(changes_, 1);
    EXPECT_FALSE(accessor_->currentAssetRepo()->isCloud());

    QDir().mkpath(shared_);
    // Stands for the word that the folder may have come or gone; the accessor compares and calls
    // the block only when its own library is affected, so the second such call leaves the count at
    // 2.
    cloud()->iCloudIdentityDidChange();
    EXPECT_EQ(changes_, 2);
    EXPECT_TRUE(accessor_->currentAssetRepo()->isCloud());
    cloud()->iCloudIdentityDidChange();   // nothing changed for the library
    EXPECT_EQ(changes_, 2);

    cloud()->setCloudSyncOn(true);        // the same value: nothing told
    EXPECT_EQ(changes_, 2);
    cloud()->setCloudSyncOn(false);
    EXPECT_EQ(changes_, 3);
    EXPECT_FALSE(accessor_->currentAssetRepo()->isCloud());

    // With the switch off the folder may come and go unheeded.
    QDir(shared_).removeRecursively();
    cloud()->iCloudIdentityDidChange();
    EXPECT_EQ(changes_, 3);
}

TEST_F(AssetAccessorTest, OnlyItsOwnRepositoryChangingCallsTheBlock)
{
    auto repo = accessor_->currentAssetRepo();
    // A second repository object on the very same folder: the accessor has to tell them apart by
    // object, not by path.
    auto other = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(repo->folderURL(), false, "colors");
    other->sendChangeNotification();
    EXPECT_EQ(changes_, 0);
    repo->sendChangeNotification();
    EXPECT_EQ(changes_, 1);

    // A file another program drops into the library's folder is seen.
    writeFile(repo->folderURL() + "/Dropped.colors", "x");
    // The count stands at 1, so the watch must add exactly one; a jump past 2 between two checks
    // would let the wait run out and fail.
    EXPECT_TRUE(runMainLoopUntil([&] { return changes_ == 2; }, 10));
}

TEST_F(AssetAccessorTest, LocalLibraryCopiesIntoTheSharedFolderAndBack)
{
    writeFile(accessor_->localFolderURL() + "/Mine.colors", "mine");
    EXPECT_TRUE(accessor_->cloudFolderURL().isEmpty());   // none named
    QDir().mkpath(shared_);
    cloud()->setCloudFolder(shared_);
    auto up = VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(accessor_->localAssetRepo(),
                                                                                   accessor_->cloudAssetRepo());
    ASSERT_TRUE(up->runSynchronouslyWithAbortBlockError(nullptr, nullptr));
    EXPECT_EQ(readFile(shared_ + "/Colors/Mine.colors"), "mine");
    // Added on the shared side after the first copy, so only the copy back can bring it into the
    // local library. Mine.colors, by then on both sides, must stay a single item.
    writeFile(shared_ + "/Colors/Theirs.colors", "theirs");
    auto down = VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(accessor_->cloudAssetRepo(),
                                                                                     accessor_->localAssetRepo());
    ASSERT_TRUE(down->runSynchronouslyWithAbortBlockError(nullptr, nullptr));
    EXPECT_EQ(itemNames(*accessor_->localAssetRepo()->rootFolder()), (QStringList{"Mine.colors", "Theirs.colors"}));
}

// Notes its name in a list shared by the clients, so the list holds both the order and the number
// of reconnects. The list is borrowed and must outlive the client. The cloud summary is given only
// while the shared folder is available.
class FakeClient : public VXCloudSyncClientProtocol {
public:
    FakeClient(std::vector<QString>* calls, QString name) : calls_(calls), name_(std::move(name)) {}
    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override { return nullptr; }
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override { return nullptr; }
    void reconnectToRepo() override { calls_->push_back(name_); }
    QString cloudSyncClientName() override { return name_; }
    QString cloudSyncClientLocalSummary() override { return QString(); }
    QString cloudSyncClientCloudSummary() override
    {
        return VXCloudManager::sharedManager()->availabilityStatus() == VXCloudAvailable ? cloudSummary : QString();
    }
    QString cloudSummary;

private:
    std::vector<QString>* calls_;
    QString name_;
};

TEST_F(AssetAccessorTest, SyncManagerReconnectsEveryClientOnceInOrder)
{
    std::vector<QString> calls;
    FakeClient languages(&calls, "Languages"), templates(&calls, "Templates"), colors(&calls, "Colors");
    // Made after the clients, which are registered by plain address, so the manager's reference is
    // released before they are destroyed.
    auto manager = pf::make<VXCloudSyncManager>();
    manager->setReconnectDelay(0.4);
    manager->registerClient(VXCloudSyncManager::TextLanguages, &languages);
    manager->registerClient(VXCloudSyncManager::Templates, &templates);
    manager->registerClient(VXCloudSyncManager::ColorLists, &colors);

    colors.cloudSummary = "3 colour lists";
    EXPECT_TRUE(manager->cloudEmpty());   // the shared folder is not there
    QDir().mkpath(shared_);
    cloud()->setCloudFolder(shared_);
    EXPECT_FALSE(manager->reconnectPending());   // switch still off
    // One client with something to report is enough: only the colors client has a summary, "3
    // colour lists", and the other two stay empty.
    EXPECT_FALSE(manager->cloudEmpty());

    cloud()->setCloudSyncOn(true);
    // Half the reconnect delay of 0.4 passes before the second change, which thus falls into the
    // same burst.
    runMainLoopUntil([] { return false; }, 0.2);
    cloud()->iCloudIdentityDidChange();
    EXPECT_TRUE(manager->reconnectPending());
    EXPECT_TRUE(runMainLoopUntil([&] { return !manager->reconnectPending(); }, 3));
    // Waits longer than the delay once more, so that a second round of reconnects would show up as
    // extra names.
    runMainLoopUntil([] { return false; }, 0.5);
    // The clients were registered as Languages, Templates, Colors; the different order here shows
    // that the reconnect does not follow registration.
    EXPECT_EQ(calls, (std::vector<QString>{"Templates", "Colors", "Languages"}));
}

} // namespace
