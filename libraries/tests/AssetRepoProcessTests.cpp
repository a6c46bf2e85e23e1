// Library files written by processes that die or run side by side: a writer
// killed (kill -9) at a random moment leaves the old item or the new one,
// never a torn one; two processes changing one library lose nothing.

#include "platform/testing/TestSupport.h"
#include "libraries/tests/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace librarytest;

namespace {

// A version's contents: its number, then a body whose every byte and length
// follow from the number, so a torn or mixed file is seen.
QByteArray versionContents(int version)
{
    const int length = 20000 + (version % 7) * 9000;
    return "v" + QByteArray::number(version) + "\n" + QByteArray(length, char('a' + version % 26));
}

// The version the contents are, or -1 when they are no whole version.
int versionOf(const QByteArray& contents)
{
    const qsizetype newline = contents.indexOf('\n');
    if (!contents.startsWith('v') || newline < 0)
        return -1;
    bool ok = false;
    const int version = contents.mid(1, newline - 1).toInt(&ok);
    return ok && contents == versionContents(version) ? version : -1;
}

pf::Ref<pf::FileWrapper> versionPackage(int version)
{
    return pf::FileWrapper::directoryWithFileWrappers({{"main.xml", pf::FileWrapper::regularFileWithContents(versionContents(version))},
                                                       {"preview", pf::FileWrapper::regularFileWithContents(versionContents(version))}});
}

// Forks a child that runs the work and ends without any cleanup.
pid_t runInChild(const std::function<void()>& work)
{
    ::fflush(nullptr);
    const pid_t child = pftest::forkTestChild();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    return child;
}

class AssetRepoProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.isValid());
        root_ = scratch_.path() + "/Library";
        ASSERT_TRUE(QDir().mkpath(root_));
        repo_ = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(root_, false, "snippet");
    }

    QTemporaryDir scratch_;
    QString root_;
    pf::Ref<VXAssetRepo> repo_;
};

TEST_F(AssetRepoProcessTest, WriterKilledAtRandomMomentsLeavesOldOrNewItem)
{
    auto file = repo_->rootFolder()->makeItemNamed("Set.snippet");
    auto package = repo_->rootFolder()->makeItemNamed("Letter.snippet");
    ASSERT_TRUE(file->writeData(versionContents(0), nullptr));
    ASSERT_TRUE(package->writeFileWrapper(*versionPackage(0), nullptr));
    std::mt19937 random(20261230);
    int lastVersion = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = lastVersion + 1;
        const pid_t child = runInChild([&] {
            // Killed at a random moment: a write cut short is the point.
            for (int version = first;; ++version) {
                static_cast<void>(file->writeData(versionContents(version), nullptr));
                static_cast<void>(package->writeFileWrapper(*versionPackage(version), nullptr));
            }
        });
        ASSERT_GT(child, 0);
        ::usleep(std::uniform_int_distribution<int>(2000, 40000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        // What the next process finds: each item whole, the package's two
        // files of one version, no leftover listed.
        EXPECT_EQ(itemNames(*repo_->rootFolder()), (QStringList{"Letter.snippet", "Set.snippet"}));
        QByteArray contents;
        ASSERT_TRUE(file->readData(&contents, nullptr));
        const int version = versionOf(contents);
        EXPECT_GE(version, lastVersion);
        const int mainVersion = versionOf(readFile(root_ + "/Letter.snippet/main.xml"));
        EXPECT_GE(mainVersion, 0);
        EXPECT_EQ(versionOf(readFile(root_ + "/Letter.snippet/preview")), mainVersion);
        EXPECT_EQ(QDir(root_ + "/Letter.snippet").entryList(QDir::Files).size(), 2);
        lastVersion = std::max(version, mainVersion);
    }
    // A later write clears up after the killed writers.
    ASSERT_TRUE(file->writeData(versionContents(lastVersion + 1), nullptr));
    ASSERT_TRUE(package->writeFileWrapper(*versionPackage(lastVersion + 1), nullptr));
    EXPECT_EQ(QDir(root_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"Letter.snippet", "Set.snippet"}));
}

TEST_F(AssetRepoProcessTest, TwoProcessesChangingOneLibraryLoseNoItem)
{
    constexpr int kItems = 40;
    auto work = [&](char who) {
        return [&, who] {
            auto repo = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(root_, false, "snippet");
            for (int i = 0; i < kItems; ++i) {
                const QString name = QString("%1-%2.snippet").arg(who).arg(i);
                auto folder = i % 2 ? repo->makeSubfolderNamedError("Shared Sets", nullptr) : repo->rootFolder();
                if (!folder || !folder->makeItemNamed(name)->writeData(versionContents(i), nullptr))
                    ::_exit(1);
                // Both keep replacing one item too.
                if (!repo->rootFolder()->makeItemNamed("both.snippet")->writeData(versionContents(who == 'a' ? i : 1000 + i), nullptr))
                    ::_exit(1);
            }
        };
    };
    const pid_t a = runInChild(work('a'));
    const pid_t b = runInChild(work('b'));
    for (pid_t child : {a, b}) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    int found = 0;
    for (const auto& folder : repo_->allSubfolders()) {
        for (const auto& item : folder->items()) {
            QByteArray contents;
            ASSERT_TRUE(item->readData(&contents, nullptr));
            const int version = versionOf(contents);
            EXPECT_GE(version, 0) << item->name().toStdString();
            if (item->name() != "both.snippet") {
                EXPECT_EQ(version, item->name().section('-', 1).section('.', 0, 0).toInt());
                ++found;
            }
        }
    }
    EXPECT_EQ(found, 2 * kItems);
    const int last = versionOf(readFile(root_ + "/both.snippet"));
    EXPECT_TRUE(last == kItems - 1 || last == 1000 + kItems - 1) << last;
}

} // namespace
