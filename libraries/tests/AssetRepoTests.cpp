// The library's file layer: which files are items, names and links that
// would reach out of the library, bounded reading, copying one library over
// another, read-only folders and the change watch.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/assets/VXAssetNames.h"
#include "libraries/assets/VXAssetRepoCopyOperation.h"

#include "foundation/testing/LogCapture.h"
#include "pf/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace librarytest;

namespace {

// Each test gets an empty library for "colors" files and, beside it, a folder with a file the
// library must never reach. Both lie in one scratch folder, so a listing of that folder taken
// before and after shows a change on either side.
class AssetRepoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.isValid());
        root_ = scratch_.path() + "/Library";
        outside_ = scratch_.path() + "/outside";
        ASSERT_TRUE(QDir().mkpath(root_));
        ASSERT_TRUE(writeFile(outside_ + "/secret.colors", "keep me"));
        repo_ = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(root_, false, "colors");
    }

    // Sets access and modification time to a whole second, so that tests can decide which file is
    // newer without waiting. A failed assertion here ends only this helper, not the test that
    // called it.
    void setTime(const QString& path, time_t seconds)
    {
        struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
    }

    QTemporaryDir scratch_;
    QString root_;
    QString outside_;
    pf::Ref<VXAssetRepo> repo_;
};

// The extension is compared without regard to case, so A.COLORS is an item, but names are matched
// exactly, so "a.colors" and "greens" find nothing. Items are looked for in the root and its
// direct subfolders; C.colors, one level further down, is in neither list.
TEST_F(AssetRepoTest, ItemsAreFilesOfTheLibraryExtensionsTwoLevelsDeep)
{
    writeFile(root_ + "/A.COLORS", "a");
    writeFile(root_ + "/notes.txt", "x");
    writeFile(root_ + "/.hidden.colors", "h");
    writeFile(root_ + "/Greens/B.colors", "b");
    writeFile(root_ + "/Greens/deeper/C.colors", "c");

    EXPECT_EQ(itemNames(*repo_->rootFolder()), (QStringList{".hidden.colors", "A.COLORS"}));
    ASSERT_EQ(repo_->subfolders().size(), 1u);
    const auto greens = repo_->subfolderNamed("Greens");
    ASSERT_TRUE(greens);
    EXPECT_EQ(itemNames(*greens), QStringList{"B.colors"});
    EXPECT_FALSE(repo_->subfolderNamed("greens"));
    EXPECT_TRUE(repo_->rootFolder()->itemNamed("A.COLORS"));
    EXPECT_FALSE(repo_->rootFolder()->itemNamed("a.colors"));

    // A library whose folder is not there yet lists nothing.
    auto missing = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(scratch_.path() + "/none", false, "colors");
    // A repository may be made before its folder exists; it then answers with empty lists.
    EXPECT_TRUE(missing->rootFolder()->items().empty());
    EXPECT_TRUE(missing->subfolders().empty());
}

TEST_F(AssetRepoTest, WrittenItemsReadBackAndReplaceWhole)
{
    // Making an item only names it; the file appears with the first write.
    auto item = repo_->rootFolder()->makeItemNamed("Warm.colors");
    ASSERT_TRUE(item);
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(item->writeData("first", &error)) << pf::describe(error.get()).toStdString();
    ASSERT_TRUE(item->writeData("second, longer", &error));
    QByteArray contents;
    ASSERT_TRUE(item->readData(&contents, &error));
    EXPECT_EQ(contents, "second, longer");
    // No temporary sibling is left or listed.
    EXPECT_EQ(QDir(root_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Warm.colors"});

    // A package is a folder that carries the library's extension and counts as one item, so
    // removing it takes the files inside along with it.
    auto package = repo_->rootFolder()->makeItemNamed("Letter.colors");
    auto wrapper = pf::FileWrapper::directoryWithFileWrappers(
        {{"main.xml", pf::FileWrapper::regularFileWithContents("<m/>")}, {"info", pf::FileWrapper::regularFileWithContents("i")}});
    ASSERT_TRUE(package->writeFileWrapper(*wrapper, &error));
    EXPECT_TRUE(package->isDirectory());
    EXPECT_EQ(readFile(root_ + "/Letter.colors/main.xml"), "<m/>");
    EXPECT_TRUE(package->removeFromStorage());
    EXPECT_FALSE(QFileInfo::exists(root_ + "/Letter.colors"));
}

// Names from someone else's file never become a path out of the library.
TEST_F(AssetRepoTest, NamesThatCouldLeaveTheLibraryAreRefused)
{
    // The listing covers the folder above the library, so a file created through
    // "../escape.colors" would appear in it.
    const QStringList before = listTree(scratch_.path());
    // Some of these fail for less visible reasons: a C path ends at the zero character, so that
    // name would turn into plain "nul", and the last one is 307 characters long, over the 255
    // bytes that common file systems allow for a name.
    const QString hostile[] = {
        "../escape.colors", "../../escape.colors", "/etc/escape.colors", "sub/escape.colors", ".hidden.colors",
        "", ".", "..", QString("nul") + QChar(0) + ".colors", "line\nbreak.colors", QString(300, 'x') + ".colors",
    };
    for (const QString& name : hostile) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(VXAssetNameIsSafe(name));
        EXPECT_FALSE(repo_->rootFolder()->makeItemNamed(name));
        // A fresh error for each name, so that the code checked below can only come from this
        // call.
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(repo_->makeSubfolderNamedError(name, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), VXAssetRepoUnsafeName);
        // Its generated replacement is a plain name of the library, the same
        // each time.
        const QString generated = VXAssetSafeName(name, "colors");
        // The replacement must itself pass the check that refused the original, and it keeps the
        // library's extension so that it would be listed as an item.
        EXPECT_TRUE(VXAssetNameIsSafe(generated)) << generated.toStdString();
        EXPECT_EQ(generated, VXAssetSafeName(name, "colors"));
        EXPECT_TRUE(generated.endsWith(".colors"));
    }
    EXPECT_EQ(listTree(scratch_.path()), before);
    // A name that is already fit for use comes back unchanged.
    EXPECT_EQ(VXAssetSafeName("Summer Greens.colors", "colors"), "Summer Greens.colors");
}

TEST_F(AssetRepoTest, LinksOutOfTheLibraryAreNeitherListedNorFollowed)
{
    // Three links lead out, one to a file and two to folders. The fourth, alias.colors, points to
    // a file within the library, and it alone is listed: what counts is where a link ends, not
    // that it is a link.
    ASSERT_TRUE(QFile::link(outside_ + "/secret.colors", root_ + "/stolen.colors"));
    ASSERT_TRUE(QFile::link("/etc", root_ + "/etc"));
    ASSERT_TRUE(QFile::link(outside_, root_ + "/Outside"));
    writeFile(root_ + "/Inner/Real.colors", "real");
    ASSERT_TRUE(QFile::link(root_ + "/Inner/Real.colors", root_ + "/alias.colors"));
    const QStringList before = listTree(scratch_.path());
    // Captures from before the first listing, as the message looked for at the end may be logged
    // by any of the steps that follow.
    LogCapture log;

    EXPECT_EQ(itemNames(*repo_->rootFolder()), QStringList{"alias.colors"});
    QStringList folders;
    for (const auto& folder : repo_->subfolders())
        folders << folder->name();
    EXPECT_EQ(folders, QStringList{"Inner"});

    // Reached by name all the same, the link is refused for reading and writing.
    auto stolen = VXAssetItem::assetItemWithURLIsCloud(root_ + "/stolen.colors", false, root_);
    QByteArray contents;
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(stolen->readData(&contents, &error));
    EXPECT_TRUE(contents.isEmpty());
    EXPECT_FALSE(stolen->writeData("overwritten", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), VXAssetRepoOutsideLibrary);
    // Asks for "conf" files, a kind /etc usually holds, so the empty list comes from the link
    // being refused rather than from an extension that matches nothing.
    auto intoEtc = VXAssetFolder::assetFolderWithURLNameIsCloudAssetExtensions(root_ + "/etc", "etc", false, {"conf"}, root_);
    EXPECT_TRUE(intoEtc->items().empty());
    // The item can still be named in such a folder; it is the write that is refused.
    EXPECT_FALSE(intoEtc->makeItemNamed("x.conf")->writeData("x", &error));

    EXPECT_EQ(listTree(scratch_.path()), before);
    EXPECT_EQ(readFile(outside_ + "/secret.colors"), "keep me");
    EXPECT_TRUE(log.lines().filter("leads out of its library").size() >= 1);
}

// A name is looked up on its own, not by a listing, and answers as the
// listing does.
TEST_F(AssetRepoTest, LookingUpANameAnswersAsTheListingDoes)
{
    writeFile(root_ + "/Plain.colors", "p");
    writeFile(root_ + "/Package.colors/main.xml", "<m/>");
    writeFile(root_ + "/notes.txt", "n");
    // Left out for its ".tarsin-" beginning, not for the dot: the first test lists .hidden.colors.
    writeFile(root_ + "/.tarsin-half.colors", "t");
    writeFile(root_ + "/Inner/Deep.colors", "d");
    ASSERT_TRUE(QFile::link(outside_ + "/secret.colors", root_ + "/stolen.colors"));
    ASSERT_TRUE(QFile::link(root_ + "/Plain.colors", root_ + "/alias.colors"));
    // The target does not exist, so the link is neither listed nor found by name.
    ASSERT_TRUE(QFile::link(root_ + "/gone.colors", root_ + "/dangling.colors"));
    const QStringList listed = itemNames(*repo_->rootFolder());
    EXPECT_EQ(listed, (QStringList{"Package.colors", "Plain.colors", "alias.colors"}));
    // The expected answer is taken from the listing itself: of these 14 names the three listed
    // must be found, and the rest must give nothing, including paths such as "Inner/Deep.colors"
    // that lead to a real file.
    for (const QString& name : {"Plain.colors", "Package.colors", "alias.colors", "plain.colors", "notes.txt", ".tarsin-half.colors",
                                "stolen.colors", "dangling.colors", "Inner/Deep.colors", "../outside/secret.colors", "Missing.colors",
                                "", ".", ".."}) {
        auto item = repo_->rootFolder()->itemNamed(name);
        EXPECT_EQ(bool(item), listed.contains(name)) << name.toStdString();
        if (item)
            EXPECT_EQ(item->name(), name);
    }
}

TEST_F(AssetRepoTest, ReadingIsBoundedAndNeverWaitsOnAPipe)
{
    const QString huge = root_ + "/huge.colors";
    {
        // The inner block closes the file before it is read. Its size is one byte over the limit.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(VXAssetItemSizeLimit + 1));   // sparse: no disk taken
    }
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so an ordinary open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root_ + "/pipe.colors").constData(), 0600), 0);
    writeFile(root_ + "/empty.colors", "");

    struct Case {
        const char* name;
        bool readable;
    } cases[] = {{"huge.colors", false}, {"pipe.colors", false}, {"empty.colors", true}, {"missing.colors", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = repo_->rootFolder()->makeItemNamed(c.name);
        // Filled beforehand to tell the outcomes apart: reading the empty file must succeed and
        // clear it, while a failed read may leave it or clear it but must not hand over part of a
        // file.
        QByteArray contents = "untouched";
        pf::Ref<pf::Error> error;
        EXPECT_EQ(item->readData(&contents, &error), c.readable);
        EXPECT_EQ(bool(error), !c.readable);
        if (c.readable)
            EXPECT_TRUE(contents.isEmpty());
        else
            EXPECT_TRUE(contents == "untouched" || contents.isEmpty());
    }
}

TEST_F(AssetRepoTest, CopyMergesLibrariesTheNewerFileWinning)
{
    const QString src = scratch_.path() + "/Source";
    writeFile(src + "/newer.colors", "source newer");
    writeFile(src + "/older.colors", "source older");
    writeFile(src + "/same.colors", "source same");
    writeFile(src + "/Sub/only-in-source.colors", "source sub");
    writeFile(src + "/Sub/deeper/never.colors", "deep");
    writeFile(root_ + "/newer.colors", "destination");
    writeFile(root_ + "/older.colors", "destination kept");
    writeFile(root_ + "/same.colors", "destination kept too");
    writeFile(root_ + "/only-in-destination.colors", "stays");
    // The source's newer.colors is later than the destination's (2000000000 against 1900000000)
    // and replaces it; older.colors is earlier (1800000000) and does not. At equal times the
    // destination's file stays.
    setTime(src + "/newer.colors", 2000000000);
    setTime(root_ + "/newer.colors", 1900000000);
    setTime(src + "/older.colors", 1800000000);
    setTime(root_ + "/older.colors", 1900000000);
    setTime(src + "/same.colors", 1900000000);
    setTime(root_ + "/same.colors", 1900000000);
    auto source = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(src, true, "colors");

    pf::Ref<pf::Error> error;
    auto copy = VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(source, repo_);
    ASSERT_TRUE(copy->runSynchronouslyWithAbortBlockError(nullptr, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(readFile(root_ + "/newer.colors"), "source newer");
    EXPECT_EQ(readFile(root_ + "/older.colors"), "destination kept");
    EXPECT_EQ(readFile(root_ + "/same.colors"), "destination kept too");
    EXPECT_EQ(readFile(root_ + "/only-in-destination.colors"), "stays");
    EXPECT_EQ(readFile(root_ + "/Sub/only-in-source.colors"), "source sub");
    // The copy reaches as deep as the library does, the root and its direct subfolders, so
    // never.colors is left behind.
    EXPECT_FALSE(QFileInfo::exists(root_ + "/Sub/deeper"));
    // The copy keeps the source's time, so copying back changes nothing.
    EXPECT_DOUBLE_EQ(repo_->rootFolder()->itemNamed("newer.colors")->modificationTimestamp(),
                     source->rootFolder()->itemNamed("newer.colors")->modificationTimestamp());
}

TEST_F(AssetRepoTest, AbortedCopyEndsWithoutErrorKeepingWhatWasCopied)
{
    const QString src = scratch_.path() + "/Source";
    for (const char* name : {"a.colors", "b.colors", "c.colors"})
        writeFile(src + "/" + name, name);
    auto source = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(src, false, "colors");
    int asked = 0;
    pf::Ref<pf::Error> error;
    // The block answers true at its first call, when asked becomes 1, and one of the three files
    // has been copied by then. The result is false with no error set, which is how a caller tells
    // an abort from a failure.
    EXPECT_FALSE(repo_->overwriteWithRepoAbortBlockError(source.get(), [&] { return ++asked == 1; }, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(itemNames(*repo_->rootFolder()).size(), 1);
}

TEST_F(AssetRepoTest, ReadOnlyFolderGivesAReadOnlyLibraryWithOneMessage)
{
    writeFile(root_ + "/Kept.colors", "kept");
    // Without write permission on the folder no entry can be added or removed, though files in it
    // can still be read. The test relies on running as an ordinary user, since these bits do not
    // hold back root. The mode is put back at the end so that the scratch folder can be deleted.
    ASSERT_EQ(::chmod(QFile::encodeName(root_).constData(), 0555), 0);
    LogCapture log;
    EXPECT_FALSE(repo_->isWritable());
    QByteArray contents;
    EXPECT_TRUE(repo_->rootFolder()->itemNamed("Kept.colors")->readData(&contents, nullptr));
    EXPECT_EQ(contents, "kept");
    // Three rounds of a write, a new subfolder and a removal make nine refusals. Each write
    // reports its own error, but the log must hold a single "read-only" line for all of them.
    for (int attempt = 0; attempt < 3; ++attempt) {
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(repo_->rootFolder()->makeItemNamed("New.colors")->writeData("new", &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), VXAssetRepoReadOnly);
        EXPECT_TRUE(error->localizedDescription().contains("read-only"));
        EXPECT_FALSE(repo_->makeSubfolderNamedError("Sub", &error));
        // Removal fails because it changes the folder, whatever the mode of the file itself.
        EXPECT_FALSE(repo_->rootFolder()->itemNamed("Kept.colors")->removeFromStorage());
    }
    EXPECT_EQ(log.lines().filter("read-only").size(), 1);
    EXPECT_EQ(readFile(root_ + "/Kept.colors"), "kept");
    EXPECT_FALSE(QFileInfo::exists(root_ + "/New.colors"));
    ::chmod(QFile::encodeName(root_).constData(), 0755);
}

// Each trigger starts the quiet time again. The triggers come at about 0, 0.1 and 0.2, so with a
// delay of 0.3 the notification is due near 0.5, and nothing may have been told when the loop ends
// near 0.3.
TEST_F(AssetRepoTest, ChangesAreToldOnceAfterABurstIsQuiet)
{
    repo_->setChangeNotificationDelay(0.3);
    int told = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(VXAssetRepo::repoChangedNotificationName(), repo_.get(),
                                                                     [&](const pf::Notification&) { ++told; });
    for (int i = 0; i < 3; ++i) {
        repo_->triggerChangeNotification();
        runMainLoopUntil([] { return false; }, 0.1);
    }
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(runMainLoopUntil([&] { return told > 0; }, 2));
    // Longer than the delay, so a second notification still waiting would have arrived.
    runMainLoopUntil([] { return false; }, 0.5);
    EXPECT_EQ(told, 1);
    // The observer's block refers to the local counter, so it is removed before the counter goes
    // out of scope.
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

// Another program copies a file into the watched library and deletes one.
TEST_F(AssetRepoTest, WatchSeesFilesOtherProgramsCopyInAndDelete)
{
    writeFile(outside_ + "/New.colors", "new");
    writeFile(root_ + "/Old.colors", "old");
    // Short, so that each step below soon gets its own notification. The test waits for each count
    // before it makes the next change; two changes within the delay would be told as one, and the
    // exact counts would not be reached.
    repo_->setChangeNotificationDelay(0.1);
    int told = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(VXAssetRepo::repoChangedNotificationName(), repo_.get(),
                                                                     [&](const pf::Notification&) { ++told; });
    repo_->stopQuery();   // without a watch: nothing
    repo_->startQuery();
    ASSERT_TRUE(repo_->isWatching());

    // Run as a separate process, so the library can learn of the file only through its watch.
    ASSERT_EQ(QProcess::execute("cp", {outside_ + "/New.colors", root_ + "/"}), 0);
    EXPECT_TRUE(runMainLoopUntil([&] { return told == 1; }, 5));
    EXPECT_TRUE(repo_->rootFolder()->itemNamed("New.colors"));

    ASSERT_EQ(QProcess::execute("mkdir", {root_ + "/Later"}), 0);
    EXPECT_TRUE(runMainLoopUntil([&] { return told == 2; }, 5));
    // The folder was made after the watch began, so a notification for this file shows that the
    // watch takes in new subfolders too.
    ASSERT_EQ(QProcess::execute("cp", {outside_ + "/New.colors", root_ + "/Later/"}), 0);
    EXPECT_TRUE(runMainLoopUntil([&] { return told == 3; }, 5));

    ASSERT_EQ(QProcess::execute("rm", {root_ + "/Old.colors"}), 0);
    EXPECT_TRUE(runMainLoopUntil([&] { return told == 4; }, 5));
    EXPECT_FALSE(repo_->rootFolder()->itemNamed("Old.colors"));
    repo_->stopQuery();
    EXPECT_FALSE(repo_->isWatching());
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

} // namespace
