// The pickers' palette in the colour library: the factory palette installed
// once, palettes read back as written, summaries, and damaged files refused.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/colors/VXColorListManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"
#include "pf/Array.h"
#include "pf/FileWrapper.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

using namespace librarytest;

namespace {

class ColorListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        for (const QString& key : {VXCloudSyncOnKey, VXCloudSyncFolderKey, VXColorListManager::installedFactoryColorsKey()})
            pf::UserDefaults::standard()->removeObjectForKey(key);
        folder_ = home_.dataHome() + "/tarsin/Library/Colors";
        manager_ = pf::make<VXColorListManager>();
    }
    void TearDown() override
    {
        for (const QString& key : {VXCloudSyncOnKey, VXCloudSyncFolderKey, VXColorListManager::installedFactoryColorsKey()})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    bool installed() { return pf::UserDefaults::standard()->boolForKey(VXColorListManager::installedFactoryColorsKey()); }

    pftest::SandboxedHome home_;
    QString folder_;
    pf::Ref<VXColorListManager> manager_;
};

TEST_F(ColorListTest, FreshInstallationGetsTheFactoryPaletteOnce)
{
    manager_->installFactoryAssetsIfNeeded();
    EXPECT_TRUE(installed());
    auto palette = manager_->loadDefaultColorPalette();
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->count(), 30u);
    EXPECT_TRUE(palette->objectAtIndex(19)->isEqual(VXColor::colorWithHexColorString("00615b").get()));
    EXPECT_TRUE(palette->objectAtIndex(20)->isEqual(palette->objectAtIndex(19)));
    EXPECT_TRUE(palette->objectAtIndex(29)->isEqual(VXColor::colorWithWhite(0).get()));
    for (size_t i = 0; i < 30; ++i)
        EXPECT_TRUE(palette->objectAtIndex(i)->isEqual(VXColorListManager::factoryPalette()->objectAtIndex(i))) << i;

    // Emptied by the user, it is not installed again.
    ASSERT_TRUE(manager_->saveDefaultColorPalette(pf::MutableArray::create().get()));
    manager_->installFactoryAssetsIfNeeded();
    EXPECT_EQ(manager_->loadDefaultColorPalette()->count(), 0u);
}

TEST_F(ColorListTest, ExistingColoursOrSyncLeaveTheLibraryAsItIsButSetTheFlag)
{
    ASSERT_TRUE(QDir().mkpath(folder_));
    manager_->installFactoryAssetsIfNeeded();
    EXPECT_TRUE(installed());
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/Default.colors"));

    pf::UserDefaults::standard()->removeObjectForKey(VXColorListManager::installedFactoryColorsKey());
    QDir(folder_).removeRecursively();
    VXCloudManager::sharedManager()->setCloudSyncOn(true);
    manager_->installFactoryAssetsIfNeeded();
    EXPECT_TRUE(installed());
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/Default.colors"));
}

TEST_F(ColorListTest, SummaryCountsEveryPaletteOfTheLibrary)
{
    EXPECT_EQ(manager_->cloudSyncClientLocalSummary(), "");
    manager_->installFactoryColors();
    auto ten = pf::MutableArray::create();
    for (int i = 0; i < 10; ++i)
        ten->addObject(VXColor::colorWithWhite(i / 10.0));
    auto second = manager_->assetAccessor()->currentAssetRepo()->rootFolder()->makeItemNamed("Greys.colors");
    ASSERT_TRUE(second->writeFileWrapper(*VXDocumentFormat::shared().archivedFileWrapperWithRootObject(ten.get(), true), nullptr));
    EXPECT_EQ(manager_->cloudSyncClientLocalSummary(), "40 colors in 2 palette(s)");
    EXPECT_TRUE(manager_->cloudSyncClientCloudSummary().isNull());
}

TEST_F(ColorListTest, DamagedPaletteFilesAreRefusedAndCanBeSavedOver)
{
    manager_->installFactoryColors();
    const QByteArray good = readFile(folder_ + "/Default.colors");
    ASSERT_FALSE(good.isEmpty());
    // An archive of strings, or of elements that carry no colour, is no palette.
    auto strings = pf::MutableArray::create();
    strings->addObject(pf::str("one"));
    strings->addObject(pf::str("two"));
    const QByteArray ofStrings = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(strings.get(), true)->regularFileContents();
    const qsizetype firstColor = good.indexOf("<element");
    const QByteArray bareElement = good.left(firstColor) + "<element/>" + good.mid(good.indexOf("/>", firstColor) + 2);
    const QByteArray damaged[] = {good.left(good.size() / 2), QByteArray("\x1f\x8b garbage", 10), QByteArray(), QByteArray(100000, '<'),
                                  ofStrings, bareElement};
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.right(60).toStdString());
        ASSERT_TRUE(writeFile(folder_ + "/Default.colors", bytes));
        LogCapture log;
        EXPECT_FALSE(manager_->loadDefaultColorPalette());
        EXPECT_EQ(log.lines().filter("unable to read colors").size(), 1);
        EXPECT_EQ(readFile(folder_ + "/Default.colors"), bytes);   // left as it is
    }
    ASSERT_TRUE(manager_->saveDefaultColorPalette(VXColorListManager::factoryPalette().get()));
    EXPECT_EQ(manager_->loadDefaultColorPalette()->count(), 30u);
}

} // namespace
