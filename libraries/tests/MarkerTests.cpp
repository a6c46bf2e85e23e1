// Markers: their names and colours in the markers library, one file per
// marker the user changed, the program's own for the others; what
// VXMarkerType shows after a start, an edit, a reset and a damaged file.

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/markers/VXMarkersManager.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/services/VXProcessSlot.h"
#include "foundation/testing/LogCapture.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "platform/testing/TestSupport.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

using namespace librarytest;

namespace {

// Index i belongs to marker i + 1: marker 3 is read as shownNames()[2], "Golden Brown". The tests
// compare whole lists, so the order matters.
const QStringList kFactoryNames{"Banana",    "Vermilion",      "Golden Brown", "Meadow Green",
                                "Sky",       "Light Lavender", "Light Grey",   "Day for Night"};

// Reads what VXMarkerType holds, not a manager. A name can therefore outlast the manager that set
// it, and a test of a restart has to clear it first.
QStringList shownNames()
{
    QStringList names;
    auto array = VXMarkerType::defaultMarkerNames();
    for (size_t i = 0; i < array->count(); ++i)
        names << pf::stringValue(array->objectAtIndex(i));
    return names;
}

// The shown colour of a marker in 8-bit sRGB components.
QString shownColor(int32_t marker)
{
    const VXFColor c = VXMarkerType::fColorWithMarkerTypeValue(marker);
    // Components are 16-bit, so 32768 gives 32768 * 255 / 65535 = 127.502, which rounds to 128.
    auto eight = [](uint16_t v) { return QString::number(qRound(v * 255.0 / 0xFFFF)); };
    return eight(c.components[0]) + "," + eight(c.components[1]) + "," + eight(c.components[2]);
}

// Counts the change notices in told_ from before the first manager exists, so the notice of the
// first load is counted too. Tests call start() themselves, once per simulated run.
class MarkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        folder_ = pf::userDataDirectory() + "/tarsin/Library/Markers";
        token_ = pf::NotificationCenter::defaultCenter().addObserver(VXMarkersManager::markersDidChangeNotificationName(), nullptr,
                                                                    [this](const pf::Notification&) { ++told_; });
    }
    // The observer captures this, so it has to go before the fixture does.
    void TearDown() override { pf::NotificationCenter::defaultCenter().removeObserver(token_); }

    // A start of the program: a new manager reads the library.
    std::unique_ptr<VXMarkersManager> start() { return std::unique_ptr<VXMarkersManager>(VXMarkersManagerConcrete::make()); }

    // Declared before log_, so it is set up first and torn down last.
    pftest::SandboxedHome home_;
    LogCapture log_;   // its own data folder: the library lies in it
    QString folder_;
    int told_ = 0;
    pf::NotificationCenter::Token token_ = 0;
};

TEST_F(MarkerTest, AnEmptyLibraryShowsTheProgramsMarkersAndTellsOnce)
{
    auto manager = start();
    // The one notice comes from the load inside start(); nothing has been edited yet.
    EXPECT_EQ(told_, 1);
    EXPECT_EQ(shownNames(), kFactoryNames);
    EXPECT_EQ(shownColor(1), "243,240,123");
    EXPECT_EQ(shownColor(8), "177,195,215");
    EXPECT_TRUE(QDir(folder_).entryList(QDir::Files).isEmpty());
}

TEST_F(MarkerTest, AnObserverOfTheFirstLoadMayAskForTheSharedManager)
{
    VXProcessSlotsSnapshot processSlots;
    VXMarkersManager::setConcreteSubclass(VXMarkersManagerConcrete::make);
    auto* center = &pf::NotificationCenter::defaultCenter();
    VXMarkersManager* seen = nullptr;
    // This runs while the outer sharedManager() call is still loading. The nested call has to
    // return that same manager: a second one would make seen differ from shared, and a second load
    // would raise told_ to 2.
    auto token = center->addObserver(VXMarkersManager::markersDidChangeNotificationName(), nullptr,
                                     [&](const pf::Notification&) { seen = VXMarkersManager::sharedManager(); });
    VXMarkersManager* shared = VXMarkersManager::sharedManager();
    center->removeObserver(token);
    EXPECT_EQ(seen, shared);
    EXPECT_EQ(told_, 1);
    EXPECT_EQ(shownNames(), kFactoryNames);
    delete shared;
}

TEST_F(MarkerTest, EditsWriteOneFilePerMarkerAndSurviveARestart)
{
    auto manager = start();
    manager->setNameForMarkerType("Urgent", 3);
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList{"3.marker"});
    EXPECT_EQ(shownNames()[2], "Urgent");
    EXPECT_EQ(shownColor(3), "248,209,146");   // the colour stays the program's
    manager->setColorForMarkerType(VXColor::colorWithRedGreenBlueAlpha(0, 0.5, 1, 1).get(), 5);
    // One notice for the load, one for the name and one for the colour.
    EXPECT_EQ(told_, 3);

    // Another run shows what was stored, and only that.
    VXMarkerType::setMarkerNameForMarkerType(nullptr, 3);
    // Assigning start() directly would build the new manager while the old one still lived. The
    // reset ends the first run before the second begins.
    manager.reset();
    manager = start();
    QStringList expected = kFactoryNames;
    expected[2] = "Urgent";
    EXPECT_EQ(shownNames(), expected);
    EXPECT_EQ(shownColor(5), "0,128,255");
    EXPECT_EQ(shownColor(3), "248,209,146");

    // The reset has to undo both kinds of edit, the name in 3.marker and the colour in 5.marker,
    // on disk as well as in what is shown.
    manager->resetToDefaults();
    EXPECT_TRUE(QDir(folder_).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(shownNames(), kFactoryNames);
    EXPECT_EQ(shownColor(5), "134,212,247");
}

TEST_F(MarkerTest, OtherValuesAreRefusedAndADamagedFileShowsTheProgramsMarker)
{
    auto manager = start();
    // Taken after the load, whose own notice would otherwise count as a change.
    const int before = told_;
    // Markers run from 1 to 8, so 9 and 0 are the nearest values outside. Each refused call logs
    // one line, tells nobody and writes no file.
    manager->setColorForMarkerType(VXColor::colorWithWhite(0).get(), 9);
    manager->setNameForMarkerType("Nine", 0);
    EXPECT_EQ(told_, before);
    EXPECT_TRUE(QDir(folder_).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(log_.lines().filter("non marker type value").size(), 2);

    // Cut short, of another kind of archive, with a colour that is none, not
    // an archive at all, or past the size of any library file.
    manager->setNameForMarkerType("Kept", 4);
    const QByteArray good = readFile(folder_ + "/4.marker");
    const qsizetype color = good.indexOf("<color");
    // indexOf gives -1 when the text is missing, and the splice below would then be cut at a
    // meaningless place.
    ASSERT_GT(color, 0);
    // Replaces the whole colour element with an empty one: the text before it, the bare tag, then
    // whatever follows the element's own "/>", whose two characters the + 2 skips.
    const QByteArray bareColor = good.left(color) + "<color/>" + good.mid(good.indexOf("/>", color) + 2);
    // The archive at the front is still whole, so just its size sets this case apart. It is over
    // the limit by the length of good, whatever the limit is.
    const QByteArray oversized = good + QByteArray(VXAssetItemSizeLimit, ' ');
    // The three bytes need their length given: the first is zero, and without a length the array
    // would be empty.
    for (const QByteArray& damaged : {good.left(good.size() / 2), QByteArray(good).replace("<name>", "<label>"), bareColor,
                                      QByteArray("\0\1\2", 3), oversized}) {
        ASSERT_TRUE(writeFile(folder_ + "/4.marker", damaged));
        // A capture for this case alone, so that the count of one below does not include the
        // earlier cases.
        LogCapture log;
        manager->loadMarkers();
        EXPECT_EQ(shownNames()[3], "Meadow Green");
        EXPECT_EQ(log.lines().filter("failed to read marker info file for marker 4").size(), 1);
        EXPECT_EQ(readFile(folder_ + "/4.marker"), damaged);   // left until the marker changes
    }
}

TEST_F(MarkerTest, AFileCopiedInByAnotherProgramIsShownWithoutARestart)
{
    auto manager = start();
    auto* concrete = static_cast<VXMarkersManagerConcrete*>(manager.get());
    // The change is reported after a delay; a small one keeps the wait below far from its bound of
    // 10 seconds.
    concrete->currentAssetRepo()->setChangeNotificationDelay(0.05);
    auto info = VXMarkerInfo::initWithNameColor("From elsewhere", VXColor::colorWithWhite(0.5).get());
    // Written straight into the folder, past the manager, which has to notice the file by itself
    // while the main loop runs.
    ASSERT_TRUE(writeFile(folder_ + "/6.marker", info->archivedData()));
    EXPECT_TRUE(runMainLoopUntil([] { return shownNames()[5] == "From elsewhere"; }, 10));
    EXPECT_EQ(concrete->cloudSyncClientLocalSummary(), "1 markers");
}

} // namespace

namespace {

// The older settings kept a colour as whole numbers from 0 to 255: (255, 128, 10) shows as
// "255,128,10" after the move.
pf::Ref<pf::Dictionary> oldColorEntry(int red, int green, int blue)
{
    auto entry = pf::MutableDictionary::create();
    entry->setObjectForKey(pf::num(red), "red");
    entry->setObjectForKey(pf::num(green), "green");
    entry->setObjectForKey(pf::num(blue), "blue");
    return entry;
}

class MarkerMigrationTest : public MarkerTest {
protected:
    void SetUp() override
    {
        MarkerTest::SetUp();
        auto* defaults = pf::UserDefaults::standard();
        // With the flag still set the upgrade would move nothing.
        defaults->removeObjectForKey(VXDidMigrateMarkersFromDefaultsKey);
        auto names = pf::MutableArray::create();
        auto colors = pf::MutableArray::create();
        // Marker i gets the name "Old i" and the blue value i * 10, so marker 1 has 10 and marker
        // 8 has 80. An entry moved to the wrong marker would show.
        for (int i = 1; i <= 8; ++i) {
            names->addObject(pf::str(QStringLiteral("Old %1").arg(i)));
            colors->addObject(oldColorEntry(255, 128, i * 10));
        }
        defaults->setObjectForKey(names, VXDefaultMarkerNames);
        defaults->setObjectForKey(colors, VXMarkerTypeDefaultColorsKey);
    }
    void TearDown() override
    {
        auto* defaults = pf::UserDefaults::standard();
        for (const QString& key : {VXDidMigrateMarkersFromDefaultsKey, VXDefaultMarkerNames, VXMarkerTypeDefaultColorsKey})
            defaults->removeObjectForKey(key);
        MarkerTest::TearDown();
    }
};

TEST_F(MarkerMigrationTest, OlderSettingsMoveIntoTheLibraryOnceAndTheFlagHoldsAfterwards)
{
    auto manager = start();
    auto* concrete = static_cast<VXMarkersManagerConcrete*>(manager.get());
    concrete->upgradeAssetsIfNeeded();
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files).size(), 8);
    EXPECT_EQ(shownNames()[0], "Old 1");
    EXPECT_EQ(shownNames()[7], "Old 8");
    EXPECT_EQ(shownColor(1), "255,128,10");
    EXPECT_TRUE(pf::UserDefaults::standard()->boolForKey(VXDidMigrateMarkersFromDefaultsKey));

    // A later start with the user's own edit: the old settings stay where they are.
    manager->setNameForMarkerType("Mine", 1);
    manager.reset();
    manager = start();
    // The flag is set by now, so this second call must not bring "Old 1" back over the user's
    // "Mine".
    static_cast<VXMarkersManagerConcrete*>(manager.get())->upgradeAssetsIfNeeded();
    EXPECT_EQ(shownNames()[0], "Mine");
}

TEST_F(MarkerMigrationTest, AnArrayOfAnotherLengthIsLeftAloneAndTheSharedFolderMovesNothing)
{
    auto colors = pf::MutableArray::create();
    // Seven colours for eight markers. The names still number eight and do move, so each array is
    // judged by itself. Black would show as "0,0,0" if it were moved.
    for (int i = 0; i < 7; ++i)
        colors->addObject(oldColorEntry(0, 0, 0));
    pf::UserDefaults::standard()->setObjectForKey(colors, VXMarkerTypeDefaultColorsKey);
    auto manager = start();
    static_cast<VXMarkersManagerConcrete*>(manager.get())->upgradeAssetsIfNeeded();
    EXPECT_EQ(shownNames()[2], "Old 3");
    EXPECT_EQ(shownColor(3), "248,209,146");   // the program's own colour

    // Clears the names moved above; otherwise they would hide whether the next upgrade moved
    // anything.
    manager->resetToDefaults();
    // The old names are still in the settings and the flag is gone, so cloud sync is what keeps
    // the next upgrade from moving them. The flag is set all the same.
    pf::UserDefaults::standard()->removeObjectForKey(VXDidMigrateMarkersFromDefaultsKey);
    pf::UserDefaults::standard()->setBoolForKey(true, VXCloudSyncOnKey);
    static_cast<VXMarkersManagerConcrete*>(manager.get())->upgradeAssetsIfNeeded();
    pf::UserDefaults::standard()->removeObjectForKey(VXCloudSyncOnKey);
    EXPECT_EQ(shownNames(), kFactoryNames);
    EXPECT_TRUE(pf::UserDefaults::standard()->boolForKey(VXDidMigrateMarkersFromDefaultsKey));
}

} // namespace
