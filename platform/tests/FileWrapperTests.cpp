#include "pf/FileWrapper.h"
#include "pf/String.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

using namespace pf;

namespace {

using Children = std::map<QString, Ref<FileWrapper>>;

Ref<FileWrapper> file(const QByteArray& bytes) { return FileWrapper::regularFileWithContents(bytes); }
Ref<FileWrapper> folder(const Children& children) { return FileWrapper::directoryWithFileWrappers(children); }

// A package with nested folders, an empty folder, an empty file, binary bytes
// and names in several scripts.
Ref<FileWrapper> samplePackage()
{
    return folder({
        {"main.xml", file("<document/>")},
        {"empty", file("")},
        {"binary.bin", file(QByteArray("\0\x01\xff\n\r", 5))},
        {"מסמך.txt", file("שלום")},
        {"images", folder({{"image-0.png", file(QByteArray(70000, 'p'))}, {"nested", folder({{"deep", file("d")}})}})},
        {"no-files", folder({})},
    });
}

// Everything below a folder as relative path → contents ("<dir>" for folders),
// read with Qt, independently of the code under test.
std::map<QString, QByteArray> listing(const QString& root)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        QString relative = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            out[relative] = "<dir>";
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out[relative] = f.readAll();
        }
    }
    return out;
}

// The same for a wrapper tree.
void flatten(const FileWrapper* w, const QString& prefix, std::map<QString, QByteArray>& out)
{
    for (const auto& [name, child] : w->fileWrappers()) {
        QString path = prefix.isEmpty() ? name : prefix + "/" + name;
        if (child->isDirectory()) {
            out[path] = "<dir>";
            flatten(child.get(), path, out);
        } else {
            out[path] = child->regularFileContents();
        }
    }
}

std::map<QString, QByteArray> flattened(const FileWrapper* w)
{
    std::map<QString, QByteArray> out;
    flatten(w, {}, out);
    return out;
}

QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

} // namespace

TEST(FileWrapper, NestedTreeRoundTrips)
{
    QTemporaryDir tmp;
    QString path = tmp.path() + "/Doc.tarsin";
    Ref<FileWrapper> package = samplePackage();
    Ref<Error> error;
    ASSERT_TRUE(package->writeToPath(path, &error)) << error->localizedDescription().toStdString();

    EXPECT_EQ(listing(path), flattened(package.get()));
    EXPECT_EQ(entriesOf(tmp.path()), QStringList{"Doc.tarsin"});   // no temporary left behind

    Ref<FileWrapper> read = FileWrapper::readFromPath(path, &error);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isDirectory());
    EXPECT_EQ(read->filename(), "Doc.tarsin");
    EXPECT_EQ(read->preferredFilename(), "Doc.tarsin");
    EXPECT_EQ(flattened(read.get()), flattened(package.get()));
    EXPECT_EQ(read->fileWrappers().at("images")->filename(), "images");
}

TEST(FileWrapper, ReplacesWhateverIsThereCompletely)
{
    QTemporaryDir tmp;
    QString path = tmp.path() + "/target";
    Ref<Error> error;
    const Ref<FileWrapper> steps[] = {
        folder({{"a", file("1")}, {"b", folder({{"c", file("2")}})}}),
        folder({{"z", file("3")}}),   // folder over folder: no merging with the old
        file("plain"),                // file over folder
        file("plainer"),              // file over file
        folder({{"y", file("4")}}),   // folder over file
    };
    for (const Ref<FileWrapper>& step : steps) {
        ASSERT_TRUE(step->writeToPath(path, &error)) << error->localizedDescription().toStdString();
        Ref<FileWrapper> read = FileWrapper::readFromPath(path, &error);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->isDirectory(), step->isDirectory());
        EXPECT_EQ(read->regularFileContents(), step->regularFileContents());
        EXPECT_EQ(flattened(read.get()), flattened(step.get()));
        EXPECT_EQ(entriesOf(tmp.path()), QStringList{"target"});
    }
}

TEST(FileWrapper, AFailedWriteLeavesTheOldTargetIntact)
{
    QTemporaryDir tmp;
    QString path = tmp.path() + "/Doc.tarsin";
    Ref<Error> error;
    Ref<FileWrapper> old = samplePackage();
    ASSERT_TRUE(old->writeToPath(path, &error));

    // The second child cannot be created (a name longer than the file system
    // allows), after the first one was written into the temporary folder.
    Ref<FileWrapper> broken = folder({{"a-first", file("new")}, {QString(300, 'n'), file("x")}});
    EXPECT_FALSE(broken->writeToPath(path, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), FileErrorDomain);
    EXPECT_EQ(error->code(), ENAMETOOLONG);
    EXPECT_TRUE(stringValue(error->userInfo()->objectForKey(FilePathErrorKey)).startsWith(path));
    EXPECT_EQ(listing(path), flattened(old.get()));
    EXPECT_EQ(entriesOf(tmp.path()), QStringList{"Doc.tarsin"});
}

TEST(FileWrapper, NamesThatWouldLeaveTheFolderAreRefused)
{
    QTemporaryDir tmp;
    QString path = tmp.path() + "/pkg";
    Ref<FileWrapper> old = folder({{"kept", file("old")}});
    ASSERT_TRUE(old->writeToPath(path, nullptr));
    for (QString name : {"..", ".", "", "../outside", "a/b"}) {
        Ref<Error> error;
        EXPECT_FALSE(folder({{"inner", folder({{name, file("escape")}})}})->writeToPath(path, &error)) << name.toStdString();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), EINVAL);
        EXPECT_EQ(listing(path), flattened(old.get()));
        EXPECT_EQ(entriesOf(tmp.path()), QStringList{"pkg"});
    }
}

TEST(FileWrapper, WritingBelowAFileFailsWithThePath)
{
    QTemporaryDir tmp;
    QFile blocker(tmp.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString path = blocker.fileName() + "/Doc.tarsin";
    Ref<Error> error;
    EXPECT_FALSE(samplePackage()->writeToPath(path, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ENOTDIR);
    EXPECT_EQ(stringValue(error->userInfo()->objectForKey(FilePathErrorKey)), path);
    EXPECT_TRUE(error->localizedDescription().contains(path));
}

TEST(FileWrapper, ReadingSkipsSymbolicLinksAndReportsMissingPaths)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("outside/secret-folder");
    QFile secret(tmp.path() + "/outside/secret.txt");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    QString package = tmp.path() + "/pkg";
    ASSERT_TRUE(folder({{"own.txt", file("own")}})->writeToPath(package, nullptr));
    ASSERT_TRUE(QFile::link(secret.fileName(), package + "/link.txt"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/outside/secret-folder", package + "/link-folder"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/nowhere", package + "/dangling"));

    Ref<Error> error;
    Ref<FileWrapper> read = FileWrapper::readFromPath(package, &error);
    ASSERT_TRUE(read);
    std::map<QString, QByteArray> expected{{"own.txt", "own"}};
    EXPECT_EQ(flattened(read.get()), expected);

    // A link given as the path itself is the caller's choice and is followed.
    ASSERT_TRUE(QFile::link(package, tmp.path() + "/pkg-link"));
    Ref<FileWrapper> viaLink = FileWrapper::readFromPath(tmp.path() + "/pkg-link", &error);
    ASSERT_TRUE(viaLink);
    EXPECT_EQ(flattened(viaLink.get()), expected);

    EXPECT_FALSE(FileWrapper::readFromPath(tmp.path() + "/missing", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ENOENT);
    EXPECT_EQ(stringValue(error->userInfo()->objectForKey(FilePathErrorKey)), tmp.path() + "/missing");
}

TEST(FileWrapper, AddedChildrenGetUniqueNames)
{
    Ref<FileWrapper> dir = folder({});
    struct Case {
        QString preferred;
        QString expected;
    } cases[] = {
        {"a.txt", "a.txt"}, {"a.txt", "a 2.txt"}, {"a.txt", "a 3.txt"}, {"README", "README"},
        {"README", "README 2"}, {".hidden", ".hidden"}, {".hidden", ".hidden 2"}, {"x.tar.gz", "x.tar.gz"},
        {"x.tar.gz", "x.tar 2.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dir->addRegularFileWithContents("x", c.preferred), c.expected);
    EXPECT_EQ(dir->fileWrappers().size(), std::size(cases));

    Ref<FileWrapper> second = dir->fileWrappers().at("a 2.txt");
    EXPECT_EQ(second->filename(), "a 2.txt");
    EXPECT_EQ(second->preferredFilename(), "a.txt");
    dir->removeFileWrapper(second.get());
    EXPECT_FALSE(dir->fileWrappers().count("a 2.txt"));
    EXPECT_EQ(dir->addFileWrapper(second), "a 2.txt");   // the freed name is used again

    Ref<FileWrapper> nameless = file("n");
    EXPECT_THROW(dir->addFileWrapper(nameless), std::invalid_argument);
    EXPECT_THROW(dir->addFileWrapper(dir), std::invalid_argument);
    EXPECT_THROW(file("f")->addRegularFileWithContents("x", "x"), std::invalid_argument);
}
