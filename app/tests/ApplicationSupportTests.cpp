// The keyed, versioned resource store in the program's data folder, and the
// launch counters.

#include "app/support/VXApplicationSupportResourceManager.h"
#include "app/support/VXInstallationInfo.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a data home of its own.
class ApplicationSupportTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", saved_); }

    QString stringAt(const QString& key, uint64_t version)
    {
        pf::Ref<pf::Object> object = store().loadResource(key, version, "Fonts", "Table", "plist", false);
        auto* string = dynamic_cast<pf::String*>(object.get());
        return string ? string->value() : QString();
    }
    static VXApplicationSupportResourceManager& store() { return VXApplicationSupportResourceManager::sharedManager(); }

    QTemporaryDir home_;
    QByteArray saved_;
};

TEST_F(ApplicationSupportTest, LegacyVersionIsWrittenOnlyWhenAbsent)
{
    ASSERT_TRUE(store().saveResource(pf::String::make("three").get(), "Table", 3, 2, "Fonts", "Table", "plist"));
    EXPECT_EQ(stringAt("Table", 3), "three");
    EXPECT_EQ(stringAt("Table", 2), "three");
    ASSERT_TRUE(store().saveResource(pf::String::make("newer").get(), "Table", 3, 2, "Fonts", "Table", "plist"));
    EXPECT_EQ(stringAt("Table", 3), "newer");
    EXPECT_EQ(stringAt("Table", 2), "three");
    // Other keys of the file stay.
    ASSERT_TRUE(store().saveResource(pf::String::make("other").get(), "Other", 1, "Fonts", "Table", "plist"));
    EXPECT_EQ(stringAt("Table", 3), "newer");
    EXPECT_EQ(stringAt("Other", 1), "other");
    EXPECT_EQ(stringAt("Other", 0), "");
}

TEST_F(ApplicationSupportTest, LoadingAMissingFileMakesItOnlyWhenAsked)
{
    EXPECT_FALSE(store().loadResource("Table", 1, "Fonts", "Table", "plist", false));
    EXPECT_FALSE(store().resourceFileExists("Fonts", "Table", "plist"));
    EXPECT_FALSE(store().loadResource("Table", 1, "Fonts", "Table", "plist", true));
    EXPECT_TRUE(store().resourceFileExists("Fonts", "Table", "plist"));
}

TEST_F(ApplicationSupportTest, AFileThatIsNoDictionaryIsLeftAlone)
{
    const QString path = store().fullResourceFilePath("Fonts", "Table", "plist");
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();
    EXPECT_FALSE(store().saveResource(pf::String::make("x").get(), "Table", 1, "Fonts", "Table", "plist"));
    EXPECT_EQ(stringAt("Table", 1), "");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "not a property list");
}

TEST_F(ApplicationSupportTest, EnumerationTakesExactExtensionsOfTheFolderItself)
{
    const QString folder = store().resourceFolderPathCreatingFolders("Items/Nested");
    ASSERT_FALSE(folder.isEmpty());
    for (const char* name : {"a.xml", "b.XML", "c.xml.bak", "sub/d.xml"}) {
        QDir().mkpath(QFileInfo(folder + "/" + name).absolutePath());
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir().mkpath(folder + "/e.xml");
    EXPECT_EQ(store().enumerateFilesInFolder("Items/Nested", "xml"), QStringList{"a"});
    EXPECT_TRUE(store().enumerateFilesInFolder("Items/Empty", "xml").isEmpty());
}

TEST_F(ApplicationSupportTest, NoFolderWhereTheDataHomeCannotHoldOne)
{
    // The data home is a file: nothing can be made, and nothing is claimed.
    QFile blocker(home_.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
    EXPECT_TRUE(store().resourceFolderPathCreatingFolders("Fonts").isEmpty());
    EXPECT_FALSE(store().saveResource(pf::String::make("x").get(), "Table", 1, "Fonts", "Table", "plist"));
    EXPECT_FALSE(store().loadResource("Table", 1, "Fonts", "Table", "plist", true));
}

double fakeNow = 0;

TEST(InstallationInfo, LaunchesAndWeeksOfOperation)
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    defaults->removeObjectForKey("at_first_launch_date");
    defaults->removeObjectForKey("at_launch_count");
    VXInstallationInfo::setClockForTesting([] { return fakeNow; });
    fakeNow = 1000;
    VXInstallationInfo::logApplicationLaunch();
    EXPECT_EQ(VXInstallationInfo::firstLaunchDate(), 1000);
    EXPECT_EQ(VXInstallationInfo::launchCount(), 1);
    EXPECT_EQ(VXInstallationInfo::weekOfOperation(), 0u);
    fakeNow = 1000 + 7 * 86400 - 1;
    EXPECT_EQ(VXInstallationInfo::weekOfOperation(), 0u);
    fakeNow = 1000 + 8 * 86400;
    EXPECT_EQ(VXInstallationInfo::weekOfOperation(), 1u);
    EXPECT_EQ(VXInstallationInfo::sessionLength(), 8 * 86400);
    VXInstallationInfo::logApplicationLaunch();
    EXPECT_EQ(VXInstallationInfo::firstLaunchDate(), 1000);
    EXPECT_EQ(VXInstallationInfo::launchCount(), 2);
    EXPECT_EQ(VXInstallationInfo::sessionLength(), 0);
    // A clock set back before the first launch is the first week still.
    fakeNow = 0;
    EXPECT_EQ(VXInstallationInfo::weekOfOperation(), 0u);
    VXInstallationInfo::setClockForTesting(nullptr);
}

} // namespace
