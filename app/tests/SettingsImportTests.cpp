// The settings of an earlier identifier, taken over once.

#include "app/startup/VXTarsinSettingsImport.h"

#include "pf/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A configuration folder of the test's own, so that the standard defaults
// are new ones.
class SettingsImport : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }
    // Asks for the path on each call, since it has to lie in the folder SetUp chose. Truncate
    // makes a second call replace the first text. A failed ASSERT in here leaves only this helper,
    // not the calling test.
    void writeEarlier(const QByteArray& text)
    {
        const QString path = VXPreviousSettingsFilePath();
        // The temporary folder starts out empty, so the parents of the settings file have to be
        // made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QTemporaryDir home_;
    QByteArray saved_;
};

TEST_F(SettingsImport, EarlierSettingsAreTakenOverOnce)
{
    writeEarlier("[General]\nVXZoom=125\nname=\"Anna\"\nruler=true\n");
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // A value set beforehand shows that the import overwrites: 100 becomes 125.
    defaults->setIntegerForKey(100, "VXZoom");
    EXPECT_TRUE(VXImportSettingsFromOldBundleIdIfNeeded());
    EXPECT_EQ(defaults->integerForKey("VXZoom"), 125);
    EXPECT_EQ(defaults->stringForKey("name"), "Anna");
    EXPECT_TRUE(defaults->boolForKey("ruler"));
    // Later starts keep the person's newer settings.
    defaults->setIntegerForKey(150, "VXZoom");
    // The file now says 75, but the first import has been noted, so it is not taken and 150 stays.
    writeEarlier("[General]\nVXZoom=75\n");
    EXPECT_FALSE(VXImportSettingsFromOldBundleIdIfNeeded());
    EXPECT_EQ(defaults->integerForKey("VXZoom"), 150);
}

TEST_F(SettingsImport, MissingOrUnreadableEarlierSettingsAreTriedOnce)
{
    // The first round finds nothing at the path; the second finds a folder there, which cannot be
    // read as a settings file.
    for (bool unreadable : {false, true}) {
        pf::UserDefaults* defaults = pf::UserDefaults::standard();
        // Without this the flag left by the first round would end the second before it looked at
        // the folder.
        defaults->removeObjectForKey(VXDidImportFromOldBundleIdKey);
        if (unreadable)
            QDir().mkpath(VXPreviousSettingsFilePath());
        EXPECT_FALSE(VXImportSettingsFromOldBundleIdIfNeeded()) << unreadable;
        // A failed try sets the flag too, so later starts do not try again.
        EXPECT_TRUE(defaults->boolForKey(VXDidImportFromOldBundleIdKey)) << unreadable;
    }
}

} // namespace
