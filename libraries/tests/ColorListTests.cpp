// The pickers' palette in the colour library: the factory palette installed
// once, palettes read back as written, summaries, and damaged files refused.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/access/VXCloudManager.h"
#include "controls/pickers/VXColorList.h"
#include "window/controls/VXControlLibraryStores.h"
#include "libraries/colors/VXColorListManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "platform/testing/TestSupport.h"
#include "pf/Array.h"
#include "pf/FileWrapper.h"
#include "pf/Null.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace librarytest;

namespace {

// The fixture gives each test its own sandboxed home and a new manager. The user defaults are not
// part of the sandbox's members, so the keys that steer installation and sync are removed by hand
// before and after each test.
class ColorListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        // An installed flag left over from another test would make installFactoryAssetsIfNeeded
        // write nothing, so the keys are cleared here too and not only in TearDown.
        for (const QString& key : {VXCloudSyncOnKey, VXCloudSyncFolderKey, VXColorListManager::installedFactoryColorsKey()})
            pf::UserDefaults::standard()->removeObjectForKey(key);
        // This only works out the path. The folder is not created here, because its mere existence
        // changes what installFactoryAssetsIfNeeded does.
        folder_ = home_.dataHome() + "/tarsin/Library/Colors";
        manager_ = pf::make<VXColorListManager>();
    }
    void TearDown() override
    {
        for (const QString& key : {VXCloudSyncOnKey, VXCloudSyncFolderKey, VXColorListManager::installedFactoryColorsKey()})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    bool installed() { return pf::UserDefaults::standard()->boolForKey(VXColorListManager::installedFactoryColorsKey()); }

    // Declared first, so it is constructed before manager_ and destroyed after it: the manager
    // goes while its sandbox still stands.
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
    // Fatal on a mismatch, because the fixed indexes and the loop below need all 30 entries.
    ASSERT_EQ(palette->count(), 30u);
    EXPECT_TRUE(palette->objectAtIndex(19)->isEqual(VXColor::colorWithHexColorString("00615b").get()));
    // Entries 19 and 20 are equal, so the palette has to keep repeated colours. Dropping them
    // would shift the later indexes and break the count of 30.
    EXPECT_TRUE(palette->objectAtIndex(20)->isEqual(palette->objectAtIndex(19)));
    EXPECT_TRUE(palette->objectAtIndex(29)->isEqual(VXColor::colorWithWhite(0).get()));
    for (size_t i = 0; i < 30; ++i)
        EXPECT_TRUE(palette->objectAtIndex(i)->isEqual(VXColorListManager::factoryPalette()->objectAtIndex(i))) << i;

    // Emptied by the user, it is not installed again.
    ASSERT_TRUE(manager_->saveDefaultColorPalette(pf::MutableArray::create().get()));
    // The flag set by the first call decides here, not the content of the palette, so the count
    // stays 0 instead of going back to 30.
    manager_->installFactoryAssetsIfNeeded();
    // An empty palette is still a readable one: the result is an array of count 0, whereas a
    // damaged file gives null.
    EXPECT_EQ(manager_->loadDefaultColorPalette()->count(), 0u);
}

TEST_F(ColorListTest, ExistingColoursOrSyncLeaveTheLibraryAsItIsButSetTheFlag)
{
    // The Colors folder alone, with nothing in it, counts as an existing library: no palette is
    // written, yet the flag is set.
    ASSERT_TRUE(QDir().mkpath(folder_));
    manager_->installFactoryAssetsIfNeeded();
    EXPECT_TRUE(installed());
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/Default.colors"));

    // Both the flag and the folder have to go before the second half. If either stayed, it would
    // prevent the installation by itself and the sync setting would not be what is tested.
    pf::UserDefaults::standard()->removeObjectForKey(VXColorListManager::installedFactoryColorsKey());
    QDir(folder_).removeRecursively();
    VXCloudManager::sharedManager()->setCloudSyncOn(true);
    manager_->installFactoryAssetsIfNeeded();
    EXPECT_TRUE(installed());
    EXPECT_FALSE(QFileInfo::exists(folder_ + "/Default.colors"));
}

TEST_F(ColorListTest, SummaryCountsEveryPaletteOfTheLibrary)
{
    // A library without palettes is summed up as an empty string, not as zero colours in zero
    // palettes.
    EXPECT_EQ(manager_->cloudSyncClientLocalSummary(), "");
    manager_->installFactoryColors();
    auto ten = pf::MutableArray::create();
    // The divisor is a double, so the greys run from 0.0 to 0.9 in steps of 0.1. An integer
    // division would make all ten black.
    for (int i = 0; i < 10; ++i)
        ten->addObject(VXColor::colorWithWhite(i / 10.0));
    // The second palette is written through the repository under a name of its own, because
    // saveDefaultColorPalette writes Default.colors.
    auto second = manager_->assetAccessor()->currentAssetRepo()->rootFolder()->makeItemNamed("Greys.colors");
    ASSERT_TRUE(second->writeFileWrapper(*VXDocumentFormat::shared().archivedFileWrapperWithRootObject(ten.get(), true), nullptr));
    // 30 factory colours and 10 greys make 40, from two files.
    EXPECT_EQ(manager_->cloudSyncClientLocalSummary(), "40 colors in 2 palette(s)");
    // isNull asks for more than a comparison with "", which an empty but non-null QString would
    // also pass.
    EXPECT_TRUE(manager_->cloudSyncClientCloudSummary().isNull());
}

TEST_F(ColorListTest, DamagedPaletteFilesAreRefusedAndCanBeSavedOver)
{
    manager_->installFactoryColors();
    const QByteArray good = readFile(folder_ + "/Default.colors");
    ASSERT_FALSE(good.isEmpty());
    // An archive of strings, or of elements that carry no colour, is no palette.
    auto strings = pf::MutableArray::create();
    // Plain strings archive without trouble, so this file has to be refused for the type of its
    // elements.
    strings->addObject(pf::str("one"));
    strings->addObject(pf::str("two"));
    const QByteArray ofStrings = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(strings.get(), true)->regularFileContents();
    // The first element is cut from its opening tag through the next "/>", with 2 added to step
    // over those two characters, and an empty element takes its place. The rest of the palette
    // keeps its bytes.
    const qsizetype firstColor = good.indexOf("<element");
    const QByteArray bareElement = good.left(firstColor) + "<element/>" + good.mid(good.indexOf("/>", firstColor) + 2);
    // The length of 10 covers the two escaped bytes, the space and the seven letters. The other
    // inputs are half a file, no bytes at all, and a long run of opening brackets.
    const QByteArray damaged[] = {good.left(good.size() / 2), QByteArray("\x1f\x8b garbage", 10), QByteArray(), QByteArray(100000, '<'),
                                  ofStrings, bareElement};
    for (const QByteArray& bytes : damaged) {
        // Only the last 60 bytes go into the trace, since one of the inputs is 100000 bytes long.
        SCOPED_TRACE(bytes.right(60).toStdString());
        ASSERT_TRUE(writeFile(folder_ + "/Default.colors", bytes));
        // A new capture for each input, so the count of 1 below belongs to this file alone.
        LogCapture log;
        EXPECT_FALSE(manager_->loadDefaultColorPalette());
        EXPECT_EQ(log.lines().filter("unable to read colors").size(), 1);
        EXPECT_EQ(readFile(folder_ + "/Default.colors"), bytes);   // left as it is
    }
    // At this point the file still holds the last damaged input. Saving must not depend on being
    // able to read what is there.
    ASSERT_TRUE(manager_->saveDefaultColorPalette(VXColorListManager::factoryPalette().get()));
    EXPECT_EQ(manager_->loadDefaultColorPalette()->count(), 30u);
}

} // namespace

// The pickers' list over the palette: its slots come first, every edit is
// written at once, and a list made afterwards (or a manager of its own)
// reads what the last edit left.
namespace {

// Each channel is scaled to 0 to 255, rounded and written as two lower-case digits, so 0.2 becomes
// 51 and then "33". The result has the same form as the literals in the tests.
QString paletteHexOf(const VXColor* color)
{
    double rgba[4] = {0, 0, 0, 0};
    VXFColorGetRGBA(color->fColor(), rgba);
    QString hex;
    // The loop stops before the fourth value, so colours that differ only in alpha give the same
    // text.
    for (int i = 0; i < 3; ++i)
        hex += QStringLiteral("%1").arg(int(std::lround(rgba[i] * 255)), 2, 16, QLatin1Char('0'));
    return hex;
}

class ColorListEditTest : public ColorListTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the defaults are already cleared when the control stores are
        // installed.
        ColorListTest::SetUp();
        // The shared manager outlives a single test. Its accessor is dropped so that it does not
        // go on using the library of an earlier sandbox.
        VXColorListManager::sharedManager()->setAssetAccessor(nullptr);
        // The pickers' list reaches the library as the window installs it.
        VXInstallControlLibraryStores();
    }
    void TearDown() override
    {
        VXColorListManager::sharedManager()->setAssetAccessor(nullptr);
        ColorListTest::TearDown();
    }
    // What a manager of its own reads, once the library's watch has told
    // it of the last write.
    static QStringList freshlyRead(const QStringList& expected)
    {
        // Kept outside the lambda so that the last reading is returned even if it never matched,
        // and the caller's comparison can show what was found.
        QStringList read;
        runMainLoopUntil([&] {
            // Every attempt makes a new manager, so no palette held by an earlier one can answer.
            read = hexes(pf::make<VXColorListManager>()->loadDefaultColorPalette().get());
            return read == expected;
        }, 5);
        return read;
    }
    static QStringList hexes(const pf::Array* colors)
    {
        QStringList out;
        // A null array gives an empty list, so an unreadable palette and an empty one look alike
        // here.
        for (size_t i = 0; colors && i < colors->count(); ++i)
            out << paletteHexOf(pf::as<VXColor>(colors->objectAtIndex(i)));
        return out;
    }
};

} // namespace

TEST_F(ColorListEditTest, EditsReachTheLibraryAndAFreshReaderSeesThem)
{
    auto red = VXColor::colorWithHexColorString("ff0000");
    auto green = VXColor::colorWithHexColorString("00ff00");
    auto blue = VXColor::colorWithHexColorString("0000ff");
    // The two options take up indexes 0 and 1, so a palette entry sits at its own index plus 2.
    auto list = VXColorList::colorListWithOptions(VXColorList::AllowAny | VXColorList::AllowNone);
    EXPECT_EQ(list->colorCount(), 2u) << "a library without a palette starts empty";
    list->addColor(red.get());
    list->addColor(green.get());
    // List index 2 is palette index 0, and true inserts instead of replacing: red, green becomes
    // blue, red, green. Index 4 in the next call is then palette index 2, which is green.
    list->setColorInsertForColorIndex(blue.get(), true, 2);    // before red
    list->setColorInsertForColorIndex(red.get(), false, 4);    // green becomes red
    EXPECT_EQ(freshlyRead(QStringList{"0000ff", "ff0000", "ff0000"}), (QStringList{"0000ff", "ff0000", "ff0000"}));
    // A null colour without the insert flag deletes the entry, here blue at palette index 0, and
    // leaves the two reds.
    list->setColorInsertForColorIndex(nullptr, false, 2);     // blue goes
    EXPECT_TRUE(QFileInfo::exists(folder_ + "/Default.colors"));
    EXPECT_EQ(freshlyRead(QStringList{"ff0000", "ff0000"}), (QStringList{"ff0000", "ff0000"}));

    // A list without slots counts the palette from 0.
    auto plain = VXColorList::colorListWithOptions(0);
    EXPECT_EQ(plain->colorCount(), 2u);
    EXPECT_TRUE(plain->colorAtIndex(0)->isEqual(red.get()));
    // Without slots neither null nor pf::Null stands for a position, so both give -1.
    EXPECT_EQ(plain->colorIndexForColor(nullptr), -1);
    EXPECT_EQ(plain->colorIndexForColor(pf::Null::null()), -1);
    EXPECT_EQ(plain->colorIndexForColor(red.get()), 0) << "the first equal entry";
    // With both slots present, pf::Null is index 0 and a null pointer is index 1. A null from
    // colorAtIndex can therefore be a slot's proper value.
    EXPECT_EQ(list->colorIndexForColor(pf::Null::null()), 0);
    EXPECT_EQ(list->colorIndexForColor(nullptr), 1);
    EXPECT_EQ(list->colorIndexForColor(blue.get()), -1);
    EXPECT_EQ(list->colorAtIndex(0), pf::Null::null());
    EXPECT_EQ(list->colorAtIndex(1), nullptr);
}

TEST_F(ColorListEditTest, SlotsAndDeletionsPastTheEndAreRefusedAndLogged)
{
    auto list = VXColorList::colorListWithOptions(VXColorList::AllowAny | VXColorList::AllowNone);
    // The list now has indexes 0 to 2: two slots and this colour. Index 3 is the first past the
    // end.
    list->addColor(VXColor::colorWithHexColorString("123456").get());
    LogCapture log;
    list->setColorInsertForColorIndex(VXColor::colorWithHexColorString("ffffff").get(), false, 1);
    list->setColorInsertForColorIndex(nullptr, false, 3);
    EXPECT_EQ(log.lines().filter("trying to set color for virtual slot (1)").size(), 1);
    EXPECT_EQ(log.lines().filter("unexpected nil color for color index: 3").size(), 1);
    // The file is parsed directly, so this check needs no manager and no waiting for the library's
    // watch.
    EXPECT_EQ(hexes(VXColorListManager::colorPaletteFromData(readFile(folder_ + "/Default.colors"), nullptr).get()),
              (QStringList{"123456"}));
}

TEST_F(ColorListEditTest, AColourOnThePasteboardReadsBackAndOtherBytesReadAsNone)
{
    // An alpha of 0.5 makes the round trip fail if alpha is lost. The comparison is on the colour
    // itself, since paletteHexOf leaves alpha out.
    auto translucent = VXColor::colorWithRedGreenBlueAlpha(0.2, 0.4, 0.6, 0.5);
    const QByteArray data = VXColorListManager::pasteboardDataForColor(translucent.get());
    pf::Ref<VXColor> back = VXColorListManager::colorFromPasteboardData(data);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqualToColor(translucent.get()));
    EXPECT_FALSE(VXColorListManager::colorFromPasteboardData(QByteArray("not a colour")));
    EXPECT_FALSE(VXColorListManager::colorFromPasteboardData(QByteArray()));
}
