#include "pf/FileError.h"
#include "pf/Paths.h"
#include "pf/String.h"

#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace pf;
using pftest::ScopedEnvironment;

TEST(Paths, BundleIdentifierDefaultsAndCanBeSetAtStart)
{
    EXPECT_EQ(bundleIdentifier(), "com.vindar.tarsin");
    QTemporaryDir home;
    ScopedEnvironment data("XDG_DATA_HOME", home.path());
    setBundleIdentifier(QStringLiteral("com.vindar.tarsin.preview"));
    EXPECT_EQ(applicationSupportDirectory(), home.path() + "/com.vindar.tarsin.preview");
    setBundleIdentifier(QStringLiteral("com.vindar.tarsin"));
}

TEST(Paths, ApplicationSupportFollowsXdgDataHomeAndIsCreated)
{
    QTemporaryDir home;
    ScopedEnvironment homeVariable("HOME", home.path());
    struct Case {
        std::optional<QString> xdgDataHome;
        QString expected;
    } cases[] = {
        {home.path() + "/xdg", home.path() + "/xdg/com.vindar.tarsin"},
        {std::nullopt, home.path() + "/.local/share/com.vindar.tarsin"},
        {QString(), home.path() + "/.local/share/com.vindar.tarsin"},
        {QStringLiteral("relative/dir"), home.path() + "/.local/share/com.vindar.tarsin"},   // ignored, as XDG says
    };
    for (const Case& c : cases) {
        ScopedEnvironment data("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(applicationSupportDirectory(), c.expected);
        EXPECT_TRUE(QFileInfo(c.expected).isDir()) << c.expected.toStdString();
    }
    ScopedEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(userConfigurationDirectory(), home.path() + "/.config");
}

TEST(Paths, TemporaryDirectoriesAreFreshAndPrivate)
{
    QTemporaryDir tmp;
    ScopedEnvironment tmpdir("TMPDIR", tmp.path());
    Ref<Error> error;
    QString a = makeTemporaryDirectory(QStringLiteral("save-"), &error);
    QString b = makeTemporaryDirectory(QStringLiteral("save-"), &error);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_FALSE(error);
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).dir().path(), tmp.path());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("save-"));
    EXPECT_GT(QFileInfo(a).fileName().size(), 6);
    struct stat st;
    ASSERT_EQ(stat(a.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A slash in the prefix cannot place the folder elsewhere.
    QString c = makeTemporaryDirectory(QStringLiteral("../x"), &error);
    EXPECT_EQ(QFileInfo(c).dir().path(), tmp.path());
}

TEST(Paths, TemporaryDirectoryFailureNamesThePath)
{
    QTemporaryDir tmp;
    QString missing = tmp.path() + "/missing";
    ScopedEnvironment tmpdir("TMPDIR", missing);
    Ref<Error> error;
    EXPECT_TRUE(makeTemporaryDirectory(QStringLiteral("x"), &error).isEmpty());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), FileErrorDomain);
    EXPECT_EQ(error->code(), ENOENT);
    EXPECT_EQ(stringValue(error->userInfo()->objectForKey(FilePathErrorKey)), QDir::cleanPath(missing));
    EXPECT_TRUE(error->localizedDescription().contains(QDir::cleanPath(missing)));
}
