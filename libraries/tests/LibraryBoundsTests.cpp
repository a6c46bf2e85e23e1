// Libraries whose folders or files someone else arranged: a library folder
// that is a link out of the library, items that are links to system files,
// and what reaches the disk (every file under the scratch root is listed
// before and after).

#include "libraries/tests/LibraryTestSupport.h"

#include "libraries/colors/VXColorListManager.h"
#include "libraries/hyphenation/VXHyphenationDictionaryLibrary.h"
#include "libraries/markers/VXMarkersManager.h"
#include "libraries/snippets/VXExpansionSnippetLibrary.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "foundation/testing/LogCapture.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "platform/testing/TestSupport.h"

#include "pf/Array.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace librarytest;

namespace {

class LibraryBoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VXTarsinDocumentFormat::registerShared();
        pf::UserDefaults::standard()->removeObjectForKey("cloud-sync-on");
        library_ = pf::userDataDirectory() + "/tarsin/Library";
        outside_ = home_.path() + "/outside";
        ASSERT_TRUE(QDir().mkpath(library_));
        ASSERT_TRUE(writeFile(outside_ + "/keep.txt", "keep me"));
    }
    // Every file of the scratch root but the log's folder.
    QStringList tree() const
    {
        return listTree(home_.path()).filter(QRegularExpression("^(?!.*com\\.vindar\\.tarsin)"));
    }

    pftest::SandboxedHome home_;
    LogCapture log_;
    QString library_;
    QString outside_;
};

TEST_F(LibraryBoundsTest, ALibraryFolderThatLeadsOutOfTheLibraryIsNeitherReadNorWritten)
{
    for (const char* folder : {"Markers", "Colors", "Hyphenation Dictionaries", "Auto Expansion Snippet Sets"})
        ASSERT_TRUE(QFile::link(outside_, library_ + "/" + folder)) << folder;
    // What the outside folder holds looks like a library's files.
    auto info = VXMarkerInfo::initWithNameColor("Planted", VXColor::colorWithWhite(0).get());
    ASSERT_TRUE(writeFile(outside_ + "/2.marker", info->archivedData()));
    const QStringList before = tree();

    auto markers = std::unique_ptr<VXMarkersManager>(VXMarkersManagerConcrete::make());
    EXPECT_EQ(pf::stringValue(VXMarkerType::defaultMarkerNames()->objectAtIndex(1)), "Vermilion");
    markers->setNameForMarkerType("Escaped", 3);
    auto colors = pf::make<VXColorListManager>();
    EXPECT_FALSE(colors->saveDefaultColorPalette(VXColorListManager::factoryPalette().get()));
    VXHyphenationManager hyphenation;
    auto dictionaries = pf::make<VXHyphenationDictionaryLibrary>(&hyphenation);
    hyphenation.setStore(dictionaries.get());
    dictionaries->installFactoryAssetsIfNeeded();
    hyphenation.userDictionary()->addEntry("es-caped");
    EXPECT_FALSE(hyphenation.saveUserDictionary());
    auto snippets = pf::make<VXExpansionSnippetLibrary>();
    snippets->storeSnippet(VXExpansionSnippet::snippetWithAbbreviationLabelText("x", "", "escaped").get());

    EXPECT_EQ(tree(), before);
    EXPECT_GE(log_.lines().filter("leads out of the library").size(), 4) << log_.lines().join("\n").toStdString();
    hyphenation.setStore(nullptr);
}

TEST_F(LibraryBoundsTest, ItemsThatLinkOutOfTheLibraryAreSkippedAndNeverWrittenThrough)
{
    ASSERT_TRUE(QDir().mkpath(library_ + "/Markers"));
    ASSERT_TRUE(QDir().mkpath(library_ + "/Hyphenation Dictionaries"));
    ASSERT_TRUE(QFile::link("/etc/passwd", library_ + "/Markers/1.marker"));
    ASSERT_TRUE(QFile::link("/etc", library_ + "/Hyphenation Dictionaries/etc.mhyphen"));
    // Written through, this link would change a file outside: it is the
    // file that must stay.
    ASSERT_TRUE(QFile::link(outside_ + "/keep.txt", library_ + "/Hyphenation Dictionaries/User Dictionary.plist"));
    const QStringList before = tree();

    auto markers = std::unique_ptr<VXMarkersManager>(VXMarkersManagerConcrete::make());
    EXPECT_EQ(pf::stringValue(VXMarkerType::defaultMarkerNames()->objectAtIndex(0)), "Banana");
    VXHyphenationManager hyphenation;
    auto dictionaries = pf::make<VXHyphenationDictionaryLibrary>(&hyphenation);
    hyphenation.setStore(dictionaries.get());
    EXPECT_TRUE(hyphenation.hyphenatationDictionaries().empty());
    EXPECT_EQ(hyphenation.userDictionary()->numberOfEntries(), 0u);
    EXPECT_EQ(tree(), before);

    // Saving over the link is refused: the file it points at stays.
    hyphenation.userDictionary()->addEntry("ta-ble");
    EXPECT_FALSE(hyphenation.saveUserDictionary());
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(readFile(outside_ + "/keep.txt"), "keep me");
    hyphenation.setStore(nullptr);
}

} // namespace
