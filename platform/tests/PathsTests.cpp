/*
 * Checks how the path functions turn environment variables and a program's location into folders.
 * Most tests point variables such as HOME or TMPDIR at a fresh temporary folder, call the function
 * and compare the path it returns. The temporary folder is declared before the ScopedEnvironment
 * that names it, so the variable is put back before the folder is deleted. The resource test
 * instead hands its inputs over in a struct, together with its own test for which folders exist,
 * so its cases need nothing on disk.
 */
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
    // The identifier outlives this test, unlike the scoped variable, and later tests expect
    // folders named with the default, so it is put back by hand.
    setBundleIdentifier(QStringLiteral("com.vindar.tarsin"));
}

TEST(Paths, ApplicationSupportFollowsXdgDataHomeAndIsCreated)
{
    QTemporaryDir home;
    // With HOME redirected too, the cases that fall back to .local/share create their folder
    // inside the temporary one.
    ScopedEnvironment homeVariable("HOME", home.path());
    struct Case {
        // No value unsets the variable, while an empty string sets it to nothing. These are
        // different states of the environment, and both must lead to the fallback.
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
        // The call itself must have created the folder. The last three cases share one path, so
        // only the first of them shows that it is created; the others find it there.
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
    // The prefix has 5 characters, so a size above 6 means that at least two more were added to
    // tell the folders apart.
    EXPECT_GT(QFileInfo(a).fileName().size(), 6);
    struct stat st;
    // An ASSERT, because st holds nothing readable when stat fails.
    ASSERT_EQ(stat(a.toLocal8Bit().constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions: all rights for the owner, none
    // for group or others.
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
    // The lines below dereference the error, so the test must stop here without one.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), FileErrorDomain);
    EXPECT_EQ(error->code(), ENOENT);
    // The path reported is the parent folder that TMPDIR names, in its cleaned form, not the name
    // of the folder that was to be made.
    EXPECT_EQ(stringValue(error->userInfo()->objectForKey(FilePathErrorKey)), QDir::cleanPath(missing));
    EXPECT_TRUE(error->localizedDescription().contains(QDir::cleanPath(missing)));
}

// Where a program finds its read-only resources: the variable, the share
// folder beside an installed program, the build tree only for a program in
// it, then the desktop's data folders; an installed program never falls back
// to the tree it was built in.
TEST(Paths, ResourcesComeFromBesideTheProgramAndTheBuildTreeOnlyForItsOwnPrograms)
{
    // Static, so that the lambda can read it without a capture while the loop swaps in each case's
    // folders.
    static QStringList existing;
    const auto exists = [](const QString& path) { return existing.contains(path); };
    struct Case {
        const char* name;
        QString program;
        QString configured;
        QString xdg;
        QStringList folders;
        QString expected;
    };
    const QString build = QStringLiteral("/src/tarsin/build/test");
    // In the case with "/x:/usr/share", /x/tarsin is not among the existing folders, so the search
    // goes on to /usr/share/tarsin, even though the build tree's resources exist as well. In the
    // last case "/src/tarsin/build/test-old" begins with the same text as the build folder, so
    // comparing bare string prefixes would take it for part of the tree.
    const Case cases[] = {
        {"the variable first", "/opt/t/bin/tarsin", "/res", "", {"/opt/t/share/tarsin"}, "/res"},
        {"a relative variable is ignored", "/opt/t/bin/tarsin", "res", "", {"/opt/t/share/tarsin"},
         "/opt/t/share/tarsin"},
        {"installed beside the program", "/opt/t/bin/tarsin-thumbnail", "", "", {"/opt/t/share/tarsin"},
         "/opt/t/share/tarsin"},
        {"a program of the build tree", build + "/preview/tarsin-preview", "", "", {},
         build + "/resources"},
        {"installed, share missing: the data folders", "/opt/t/bin/tarsin", "", "/x:/usr/share",
         {"/usr/share/tarsin", build + "/resources"}, "/usr/share/tarsin"},
        {"the data folders' defaults", "/opt/t/bin/tarsin", "", "", {"/usr/share/tarsin"}, "/usr/share/tarsin"},
        {"relative data folders are ignored", "/opt/t/bin/tarsin", "", "share:/usr/share",
         {"share/tarsin", "/usr/share/tarsin"}, "/usr/share/tarsin"},
        {"installed, nothing found: never the build tree", "/opt/t/bin/tarsin", "", "",
         {build + "/resources"}, "/opt/t/share/tarsin"},
        {"a folder beside the build tree is not in it", build + "-old/tarsin", "", "", {build + "/resources"},
         "/src/tarsin/build/share/tarsin"},
    };
    for (const Case& c : cases) {
        existing = c.folders;
        ResourceDirectoryInputs inputs;
        inputs.programPath = c.program;
        inputs.buildDirectory = build;
        inputs.configured = c.configured;
        inputs.xdgDataDirs = c.xdg;
        inputs.isDirectory = exists;
        EXPECT_EQ(resourceDirectoryFor(inputs), c.expected) << c.name;
    }
    // This test program lies in the build tree: its resources are the tree's.
    ScopedEnvironment unset("TARSIN_RESOURCE_DIR", std::nullopt);
    // Only the ending is compared, since the place of the build tree differs between machines.
    EXPECT_TRUE(resourceDirectory().endsWith("/resources")) << resourceDirectory().toStdString();
}
