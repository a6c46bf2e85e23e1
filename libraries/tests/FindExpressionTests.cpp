// Saved find expressions: one file per expression named by it, kept across
// a restart, listed for the menu with subfolders as submenus, and the
// factory expressions copied only into a library that holds nothing.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/findsets/VXRegexCustomExpressionsManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"

#include "pf/NotificationCenter.h"
#include "pf/Paths.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

using namespace librarytest;

namespace {

// Takes the elements of a literal group and wraps them in a new group that carries the name. The
// arguments follow the order of the long method name: display as name true, capturing and negated
// false, one repeat at least and at most, greedy. Two calls with the same name thus differ in
// their literal alone.
pf::Ref<VXRegexGroup> namedExpression(const QString& name, const QString& literal)
{
    return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        VXRegexGroup::groupWithLiteralString(literal)->elements(), name, true, false, false, 1, 1, true);
}

QStringList menuTitles(const std::vector<VXCustomExpressionsMenuEntry>& entries)
{
    // Flattens the menu tree into strings so that a whole menu compares with one list. An entry
    // without an item is a submenu: its titles come from a recursive call and go in brackets, so
    // Dates holding Day and iso reads "Dates[Day,iso]".
    QStringList titles;
    for (const auto& entry : entries)
        titles << (entry.item ? entry.title : entry.title + "[" + menuTitles(entry.submenu).join(",") + "]");
    return titles;
}

class FindExpressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        // The callback captures this fixture, so TearDown has to remove it before the fixture
        // goes; a later notification would otherwise reach a destroyed object.
        token_ = pf::NotificationCenter::defaultCenter().addObserver(VXregexCustomExpressionsChangedNotification, nullptr,
                                                                    [this](const pf::Notification&) { ++told_; });
    }
    void TearDown() override { pf::NotificationCenter::defaultCenter().removeObserver(token_); }

    QString folder() const { return pf::userDataDirectory() + "/tarsin/Library/Find Expressions"; }
    QString factory() const { return home_.path() + "/factory"; }
    // A start of the program with the factory expressions of `factory()`.
    std::unique_ptr<VXRegexCustomExpressionsManager> start()
    {
        auto manager = std::make_unique<VXRegexCustomExpressionsManager>();
        // The folder has to be known before the next line, which copies from it.
        manager->setFactoryFolderPath(factory());
        manager->installFactoryExpressionsIfNeeded();
        return manager;
    }
    pf::Ref<VXRegexGroup> loadNamed(VXRegexCustomExpressionsManager* manager, const QString& fileName)
    {
        // Looks the item up by file name with its extension and gives null when there is none, so
        // the tests assert the result before they use it.
        auto item = manager->assetAccessor()->currentAssetRepo()->rootFolder()->itemNamed(fileName);
        return item ? manager->loadExpressionWithAssetItem(item.get()) : nullptr;
    }

    pftest::SandboxedHome home_;
    LogCapture log_;
    // Counts the change notifications since SetUp; a test compares it with the number of saves it
    // tried.
    int told_ = 0;
    pf::NotificationCenter::Token token_ = 0;
};

TEST_F(FindExpressionTest, SavedExpressionsAreKeptAcrossARestartUnderTheirFileNames)
{
    auto manager = start();
    EXPECT_TRUE(manager->saveExpression(namedExpression("Year", "1999").get()));
    // The second Year replaces the first one's file. Three saves thus give three notifications but
    // two files.
    EXPECT_TRUE(manager->saveExpression(namedExpression("Year", "2024").get()));
    EXPECT_TRUE(manager->saveExpression(namedExpression("Zip", "12345").get()));
    EXPECT_EQ(told_, 3);
    EXPECT_EQ(itemNames(*manager->assetAccessor()->currentAssetRepo()->rootFolder()), (QStringList{"Year.findex", "Zip.findex"}));

    // A second manager over the same folder has nothing in memory from the first, so what it finds
    // was read from disk.
    auto later = start();
    EXPECT_TRUE(later->expressionWithNameExists("Year"));
    auto year = loadNamed(later.get(), "Year.findex");
    ASSERT_TRUE(year);
    EXPECT_EQ(year->name(), "Year");
    EXPECT_TRUE(year->displayAsName());
    // Compared with a newly built expression of the second literal, which shows that 2024 and not
    // 1999 was kept.
    EXPECT_EQ(year->plainTextRepresentation(true), namedExpression("Year", "2024")->plainTextRepresentation(true));

    // A file renamed in the file system loads under its new name.
    ASSERT_TRUE(QFile::rename(folder() + "/Zip.findex", folder() + "/Postcode.findex"));
    // The archive inside still comes from the save as Zip, so the name Postcode can come from the
    // file name alone.
    auto renamed = loadNamed(later.get(), "Postcode.findex");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name(), "Postcode");
}

TEST_F(FindExpressionTest, AnUnsafeNameIsRefusedWithTheAlertAndWritesNothing)
{
    auto manager = start();
    QStringList alerts;
    // Takes the place of the alert and joins its three texts with bars, so that one string per
    // refusal can be compared.
    manager->setSaveFailureAlert([&](const QString& message, const QString& informative, const QString& button) {
        alerts << message + "|" + informative + "|" + button;
    });
    const QStringList before = listTree(home_.path());
    EXPECT_FALSE(manager->saveExpression(namedExpression("../../escaped", "x").get()));
    EXPECT_FALSE(manager->saveExpression(namedExpression("/tmp/escaped", "x").get()));
    EXPECT_EQ(listTree(home_.path()), before);
    EXPECT_EQ(alerts, (QStringList(2, "Can't save expression|Could not save the expression.|OK")));
    // A refused save posts the change notification as well: two attempts, two notifications, no
    // file.
    EXPECT_EQ(told_, 2);
}

TEST_F(FindExpressionTest, TheMenuListsItemsThenFoldersSortedAndTheSummaryCountsOneLevelDown)
{
    auto manager = start();
    EXPECT_EQ(manager->summaryForAssetRepo(manager->assetAccessor()->localAssetRepo().get()), "");
    for (const char* name : {"beta", "Alpha", "gamma"})
        manager->saveExpression(namedExpression(name, "x").get());
    // One archive serves for all the files copied below; the menu titles follow the file names,
    // not the name beta it was saved under.
    const QByteArray file = readFile(folder() + "/beta.findex");
    ASSERT_TRUE(writeFile(folder() + "/Dates/iso.findex", file));
    ASSERT_TRUE(writeFile(folder() + "/Dates/Day.findex", file));
    ASSERT_TRUE(writeFile(folder() + "/Dates/Deeper/hidden.findex", file));
    // Plain comparison at the top (capitals first), as read in submenus.
    EXPECT_EQ(menuTitles(manager->setupCustomExpressionsMenu()), (QStringList{"Alpha", "Dates[Day,iso]", "beta", "gamma"}));
    // Three expressions at the top and two in Dates make 5. Deeper lies one level further down, so
    // neither it nor its file is counted, and the menu above leaves both out too.
    EXPECT_EQ(manager->summaryForAssetRepo(manager->assetAccessor()->localAssetRepo().get()), "5 expressions, 1 folders");
}

TEST_F(FindExpressionTest, FactoryExpressionsFillOnlyAnEmptyLibrary)
{
    {
        // This manager gets no factory folder and installs nothing. It serves to produce a valid
        // file, which is moved to the factory folder so that the library is empty again at the
        // start below.
        auto maker = std::make_unique<VXRegexCustomExpressionsManager>();
        maker->saveExpression(namedExpression("Digits", "123").get());
        ASSERT_TRUE(writeFile(factory() + "/Digits.findex", readFile(folder() + "/Digits.findex")));
        QFile::remove(folder() + "/Digits.findex");
    }
    auto manager = start();
    EXPECT_TRUE(manager->expressionWithNameExists("Digits"));

    // Deleting some does not bring them back; a library of folders only is not empty.
    QFile::remove(folder() + "/Digits.findex");
    ASSERT_TRUE(QDir().mkpath(folder() + "/Mine"));
    // The returned manager is dropped at once; what matters is whether its installation put files
    // into the folder. The first manager then answers for the folder as it is now.
    start();
    EXPECT_FALSE(manager->expressionWithNameExists("Digits"));
    ASSERT_TRUE(QDir(folder() + "/Mine").removeRecursively());
    // With Mine gone the folder holds nothing, and the factory expression returns. Emptiness
    // decides here, not a mark that an installation once took place.
    start();
    EXPECT_TRUE(manager->expressionWithNameExists("Digits"));
}

} // namespace
