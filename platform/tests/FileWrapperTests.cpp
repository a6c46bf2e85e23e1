#include "pf/FileContentsReader.h"
#include "pf/FileWrapper.h"
#include "pf/FileWrapperTesting.h"
#include "pf/String.h"
#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>

#include <csignal>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(FileWrapper, AFolderCannotGoBelowItsOwnDescendant)
{
    Ref<FileWrapper> top = folder({});
    Ref<FileWrapper> middle = folder({});
    Ref<FileWrapper> bottom = folder({{"leaf", file("x")}});
    middle->setPreferredFilename("middle");
    bottom->setPreferredFilename("bottom");
    top->setPreferredFilename("top");
    top->addFileWrapper(middle);
    middle->addFileWrapper(bottom);
    EXPECT_THROW(bottom->addFileWrapper(top), std::invalid_argument);
    EXPECT_THROW(bottom->addFileWrapper(middle), std::invalid_argument);
    EXPECT_THROW(middle->addFileWrapper(top), std::invalid_argument);
    EXPECT_TRUE(bottom->fileWrappers().count("leaf") && bottom->fileWrappers().size() == 1);

    // The same folder twice in one tree is no cycle, and writes twice.
    Ref<FileWrapper> other = folder({});
    other->setPreferredFilename("other");
    top->addFileWrapper(other);
    other->addFileWrapper(bottom);
    QTemporaryDir tmp;
    Ref<Error> error;
    ASSERT_TRUE(top->writeToPath(tmp.path() + "/tree", &error)) << error->localizedDescription().toStdString();
    std::map<QString, QByteArray> expected{{"middle", "<dir>"}, {"middle/bottom", "<dir>"}, {"middle/bottom/leaf", "x"},
                                           {"other", "<dir>"}, {"other/bottom", "<dir>"}, {"other/bottom/leaf", "x"}};
    EXPECT_EQ(listing(tmp.path() + "/tree"), expected);
}

TEST(FileWrapper, AFolderThatCannotBeListedToItsEndIsAnError)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/pkg";
    ASSERT_TRUE(samplePackage()->writeToPath(path, nullptr));
    fileWrapperTesting::setListingFailure(EIO);
    Ref<Error> error;
    Ref<FileWrapper> read = FileWrapper::readFromPath(path, &error);
    Ref<FileWrapper> plain = FileWrapper::readFromPath(path + "/main.xml", nullptr);
    fileWrapperTesting::setListingFailure(0);
    EXPECT_FALSE(read) << "a failed listing was taken for the end of the folder";
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), EIO);
    EXPECT_EQ(stringValue(error->userInfo()->objectForKey(FilePathErrorKey)), path);
    ASSERT_TRUE(plain);   // files need no listing
    EXPECT_EQ(plain->regularFileContents(), "<document/>");
}

namespace {

mode_t permissionsOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(FileWrapper, SavingKeepsThePermissionsOfWhatItReplaces)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/doc";
    struct Case {
        const char* what;
        Ref<FileWrapper> old, replacement;
        mode_t oldMode;
        bool kept;
    };
    const Case cases[] = {
        {"private file", file("old"), file("new"), 0600, true},
        {"shared file", file("old"), file("new"), 0664, true},
        {"read-only file", file("old"), file("new"), 0444, true},
        {"private package", samplePackage(), folder({{"main.xml", file("new")}}), 0700, true},
        {"package over a private file", file("old"), folder({{"main.xml", file("new")}}), 0600, false},
    };
    const mode_t umaskNow = ::umask(022);
    ::umask(umaskNow);
    for (const Case& c : cases) {
        QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_TRUE(c.old->writeToPath(path, nullptr)) << c.what;
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.oldMode), 0);
        Ref<Error> error;
        ASSERT_TRUE(c.replacement->writeToPath(path, &error)) << c.what << ": " << error->localizedDescription().toStdString();
        const mode_t fresh = (c.replacement->isDirectory() ? 0777 : 0666) & ~umaskNow;
        EXPECT_EQ(permissionsOf(path), c.kept ? c.oldMode : fresh) << c.what;
        Ref<FileWrapper> read = FileWrapper::readFromPath(path, nullptr);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(flattened(read.get()), flattened(c.replacement.get())) << c.what;
        EXPECT_EQ(read->regularFileContents(), c.replacement->regularFileContents()) << c.what;
    }
}

TEST(FileWrapper, SavingThroughASymbolicLinkReplacesItsTarget)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath("real");
    const QString real = tmp.path() + "/real/Doc.tarsin";
    ASSERT_TRUE(samplePackage()->writeToPath(real, nullptr));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0700), 0);
    // A relative link, reached through an absolute one.
    ASSERT_EQ(::symlink("real/Doc.tarsin", QFile::encodeName(tmp.path() + "/relative").constData()), 0);
    ASSERT_TRUE(QFile::link(tmp.path() + "/relative", tmp.path() + "/absolute"));

    Ref<FileWrapper> replacement = folder({{"main.xml", file("<new/>")}});
    Ref<Error> error;
    ASSERT_TRUE(replacement->writeToPath(tmp.path() + "/absolute", &error)) << error->localizedDescription().toStdString();
    EXPECT_TRUE(QFileInfo(tmp.path() + "/absolute").isSymLink());
    EXPECT_TRUE(QFileInfo(tmp.path() + "/relative").isSymLink());
    EXPECT_EQ(listing(real), flattened(replacement.get()));
    EXPECT_EQ(permissionsOf(real), 0700u);
    EXPECT_EQ(entriesOf(tmp.path() + "/real"), QStringList{"Doc.tarsin"});

    // A file through a dangling link creates the link's target.
    ASSERT_TRUE(QFile::link(tmp.path() + "/real/later.txt", tmp.path() + "/dangling"));
    ASSERT_TRUE(file("later")->writeToPath(tmp.path() + "/dangling", &error));
    EXPECT_TRUE(QFileInfo(tmp.path() + "/dangling").isSymLink());
    EXPECT_EQ(listing(tmp.path() + "/real")["later.txt"], "later");

    // A loop of links is an error, not a hang.
    ASSERT_TRUE(QFile::link(tmp.path() + "/loop-b", tmp.path() + "/loop-a"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/loop-a", tmp.path() + "/loop-b"));
    EXPECT_FALSE(file("x")->writeToPath(tmp.path() + "/loop-a", &error));
    EXPECT_EQ(error->code(), ELOOP);
}

namespace {

const char* stepToStopAt = nullptr;

void stopAtStep(const char* step)
{
    if (std::strcmp(step, stepToStopAt) == 0)
        ::raise(SIGKILL);   // as kill -9 would: no cleanup of any kind
}

// Saves the wrapper in a child process that is killed at the step; answers
// whether it was killed there (false when the save never reached the step).
bool saveKilledAtStep(const FileWrapper* w, const QString& path, const char* step, bool exchangeAllowed)
{
    pid_t child = pftest::forkTestChild(60);
    if (child == 0) {
        stepToStopAt = step;
        fileWrapperTesting::setSaveStepHook(stopAtStep);
        fileWrapperTesting::setAtomicExchangeAllowed(exchangeAllowed);
        // The child is stopped at a step before the write ends: what it
        // answers is never seen, only what it left on disk.
        static_cast<void>(w->writeToPath(path, nullptr));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the saving child hung at " << step;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool fileSystemExchangesNames(const QString& dir)
{
    QDir(dir).mkpath("probe-a");
    QDir(dir).mkpath("probe-b");
    bool exchanged = ::renameat2(AT_FDCWD, QFile::encodeName(dir + "/probe-a").constData(), AT_FDCWD,
                                 QFile::encodeName(dir + "/probe-b").constData(), RENAME_EXCHANGE) == 0;
    QDir(dir + "/probe-a").removeRecursively();
    QDir(dir + "/probe-b").removeRecursively();
    return exchanged;
}

} // namespace

// The writer dies (kill -9) at each named step of a save. The next read finds
// the old item, or the new one once it was in place, and nothing else beside
// it; so does the next write, of a folder or of a file, which then puts its
// own item there. Each run has a folder of its own: a file's write lists a
// folder for leftovers the first time this process writes there.
TEST(FileWrapper, ASaveKilledAtAnyStepLeavesTheOldOrTheNewItem)
{
    QTemporaryDir tmp;
    const bool canExchange = fileSystemExchangesNames(tmp.path());
    struct Case {
        const char* what;
        Ref<FileWrapper> old, replacement;   // no old: a first save
        bool exchangeAllowed;
    };
    const Case cases[] = {
        {"package over package", samplePackage(), folder({{"main.xml", file("<new/>")}, {"n", folder({})}}), true},
        {"package over package, no exchange", samplePackage(), folder({{"main.xml", file("<new/>")}}), false},
        {"file over package, no exchange", samplePackage(), file("zipped"), false},
        {"file over file", file("old"), file("new"), true},
        {"first save", nullptr, folder({{"main.xml", file("<new/>")}}), true},
    };
    const char* steps[] = {"created", "written", "moved-aside", "replaced"};
    const Ref<FileWrapper> thirdFolder = folder({{"main.xml", file("<third/>")}});
    const Ref<FileWrapper> thirdFile = file("third");
    int run = 0;
    for (const Case& c : cases) {
        for (const char* step : steps) {
            const std::string label = std::string(c.what) + ", killed at " + step;
            const bool replaced = std::strcmp(step, "replaced") == 0;
            for (const FileWrapper* third : std::initializer_list<const FileWrapper*>{nullptr, thirdFolder.get(), thirdFile.get()}) {
                const bool recoverByWriting = third != nullptr;
                const QString place = tmp.path() + "/" + QString::number(run++);
                ASSERT_TRUE(QDir().mkpath(place));
                const QString path = place + "/Doc.tarsin";
                if (c.old) {
                    ASSERT_TRUE(c.old->writeToPath(path, nullptr));
                }
                const bool killed = saveKilledAtStep(c.replacement.get(), path, step, c.exchangeAllowed);
                const bool asideOnly = std::strcmp(step, "moved-aside") == 0;
                const bool usesAside = c.old && (c.replacement->isDirectory() || c.old->isDirectory()) &&
                                       !(c.exchangeAllowed && canExchange);
                EXPECT_EQ(killed, !asideOnly || usesAside) << label;
                if (!killed)
                    continue;   // this kind of save has no such step
                Ref<Error> error;
                if (recoverByWriting) {
                    ASSERT_TRUE(third->writeToPath(path, &error)) << label << ": " << error->localizedDescription().toStdString();
                    if (third->isDirectory()) {
                        EXPECT_EQ(listing(path), flattened(third)) << label;
                    } else {
                        QFile written(path);
                        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << label;
                        EXPECT_EQ(written.readAll(), "third") << label;
                    }
                } else {
                    Ref<FileWrapper> read = FileWrapper::readFromPath(path, &error);
                    const FileWrapper* expected = replaced ? c.replacement.get() : c.old.get();
                    if (!expected) {
                        EXPECT_FALSE(read) << label;
                    } else {
                        ASSERT_TRUE(read) << label << ": " << error->localizedDescription().toStdString();
                        EXPECT_EQ(flattened(read.get()), flattened(expected)) << label;
                        EXPECT_EQ(read->regularFileContents(), expected->regularFileContents()) << label;
                    }
                }
                const QStringList left = entriesOf(place);
                EXPECT_EQ(left, (recoverByWriting || replaced || c.old) ? QStringList{"Doc.tarsin"} : QStringList{})
                    << label << ": " << left.join(", ").toStdString();
            }
        }
    }
}

// A save in progress in another process is not taken for a leftover.
TEST(FileWrapper, ASaveInProgressIsNotClearedAway)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/Doc.tarsin";
    ASSERT_TRUE(folder({{"main.xml", file("<old/>")}})->writeToPath(path, nullptr));
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    pid_t child = pftest::forkTestChild(60);
    if (child == 0) {
        // Stops in the middle of its save until the parent has read the package.
        static int ready, resume;
        ready = toParent[1];
        resume = toChild[0];
        fileWrapperTesting::setSaveStepHook([](const char* step) {
            if (std::strcmp(step, "written") != 0)
                return;
            char c = 1;
            (void)!::write(ready, &c, 1);
            (void)!::read(resume, &c, 1);
        });
        bool ok = folder({{"main.xml", file("<new/>")}})->writeToPath(path, nullptr);
        ::_exit(ok ? 0 : 1);
    }
    char c;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    Ref<FileWrapper> during = FileWrapper::readFromPath(path, nullptr);
    ASSERT_TRUE(during);
    EXPECT_EQ(during->fileWrappers().at("main.xml")->regularFileContents(), "<old/>");
    EXPECT_EQ(entriesOf(tmp.path()).size(), 2) << "the save in progress was cleared away";
    ASSERT_EQ(::write(toChild[1], &c, 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(listing(path)["main.xml"], "<new/>");
    EXPECT_EQ(entriesOf(tmp.path()), QStringList{"Doc.tarsin"});
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}

namespace {

// Large files, each a different byte pattern, for the bytes left on disk.
QByteArray largeFileBytes(int k, qint64 size) { return QByteArray(qsizetype(size), char('a' + k)); }

bool writeFileAt(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The bytes a reader gives, a piece of at most `piece` at a time; none when it fails.
std::optional<QByteArray> readInPieces(const FileWrapper* w, qsizetype piece)
{
    FileContentsReader reader(w);
    QByteArray out, buffer(piece, Qt::Uninitialized);
    for (int64_t n = 0; (n = reader.read(buffer.data(), piece)) != 0;) {
        if (n < 0)
            return std::nullopt;
        out.append(buffer.constData(), qsizetype(n));
    }
    return out;
}

} // namespace

TEST(FileWrapper, LargeFilesReadLaterGiveTheBytesTheFolderHadWhenRead)
{
    // Large files are read only when asked for, or in pieces: both give the
    // bytes of the file that was read, even once a save has put another in
    // its place; written out, they are the same bytes.
    QTemporaryDir dir;
    const QString package = dir.filePath("package");
    QDir().mkpath(package);
    const QByteArray large = QByteArray("<document>") + QByteArray(3 << 20, 'x') + "</document>";
    ASSERT_TRUE(writeFileAt(package + "/main.xml", large));
    ASSERT_TRUE(writeFileAt(package + "/small", "s"));
    Ref<Error> error;
    Ref<FileWrapper> read = FileWrapper::readFromPath(package, &error);
    ASSERT_TRUE(read) << (error ? error->localizedDescription().toStdString() : "");
    const FileWrapper* main = read->fileWrappers().at("main.xml").get();
    EXPECT_EQ(main->regularFileSize(), large.size());

    const QString replacement = dir.filePath("replacement");
    ASSERT_TRUE(writeFileAt(replacement, "another document"));
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(package + "/main.xml").constData()), 0);

    EXPECT_EQ(readInPieces(main, 4093), large);
    EXPECT_EQ(readInPieces(main, 1 << 22), large);
    EXPECT_EQ(main->regularFileContents(), large);
    EXPECT_EQ(main->contentsError(), nullptr);
    EXPECT_EQ(readInPieces(main, 4096), large) << "from the bytes held, once read";
    const QString copy = dir.filePath("copy");
    ASSERT_TRUE(read->writeToPath(copy, &error));
    EXPECT_EQ(listing(copy), (std::map<QString, QByteArray>{{"main.xml", large}, {"small", "s"}}));
}

TEST(FileWrapper, LargeFilesChangedInPlaceAreUnreadableAndFailAWrite)
{
    // One more large file than a read leaves on disk: that one is read at
    // once and keeps its bytes; the others, rewritten in place after the
    // read, refuse to give mixed bytes, and writing the tree fails rather
    // than write them empty.
    QTemporaryDir dir;
    const QString package = dir.filePath("package");
    QDir().mkpath(package);
    const int count = FileWrapper::kMostLeftOnDiskPerRead + 1;
    for (int k = 0; k < count; ++k)
        ASSERT_TRUE(writeFileAt(package + QStringLiteral("/f%1").arg(k, 2, 10, QChar('0')), largeFileBytes(k, FileWrapper::kSizeLeftOnDisk)));
    Ref<Error> error;
    Ref<FileWrapper> read = FileWrapper::readFromPath(package, &error);
    ASSERT_TRUE(read);
    for (int k = 0; k < count; ++k)
        ASSERT_TRUE(writeFileAt(package + QStringLiteral("/f%1").arg(k, 2, 10, QChar('0')), largeFileBytes(k, 100)));

    int unreadable = 0;
    for (int k = 0; k < count; ++k) {
        const FileWrapper* f = read->fileWrappers().at(QStringLiteral("f%1").arg(k, 2, 10, QChar('0'))).get();
        if (!readInPieces(f, 65536)) {
            ++unreadable;
            EXPECT_TRUE(f->regularFileContents().isEmpty());
            ASSERT_NE(f->contentsError(), nullptr);
            EXPECT_TRUE(f->contentsError()->localizedDescription().contains("Could not read"));
        } else {
            EXPECT_EQ(f->regularFileContents(), largeFileBytes(k, FileWrapper::kSizeLeftOnDisk));
        }
    }
    EXPECT_EQ(unreadable, FileWrapper::kMostLeftOnDiskPerRead);
    EXPECT_FALSE(read->writeToPath(dir.filePath("copy"), &error));
    ASSERT_TRUE(error);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("copy")));
}

TEST(FileWrapper, ALargeFileLetGoOfIsReadFromItsPathWhileItIsTheSameFile)
{
    // The descriptor closes once the reader under way ends; the bytes are
    // then read from the path, and only while the file there is the one
    // read: not after a save put another in its place, nor once it is gone.
    QTemporaryDir dir;
    const QString package = dir.filePath("package");
    QDir().mkpath(package);
    const QString mainPath = package + "/main.xml";
    const QByteArray large = largeFileBytes(3, FileWrapper::kSizeLeftOnDisk + 5);
    ASSERT_TRUE(writeFileAt(mainPath, large));
    auto readPackage = [&] { return FileWrapper::readFromPath(package, nullptr); };

    Ref<FileWrapper> read = readPackage();
    ASSERT_TRUE(read);
    const FileWrapper* main = read->fileWrappers().at("main.xml").get();
    ASSERT_EQ(pftest::descriptorsOpenOn(mainPath), 1);
    {
        FileContentsReader underWay(main);
        char first[10];
        ASSERT_EQ(underWay.read(first, sizeof first), 10);
        main->letGoOfDescriptor();
        EXPECT_EQ(pftest::descriptorsOpenOn(mainPath), 1) << "the reader under way keeps it";
        char rest[64];
        EXPECT_EQ(underWay.read(rest, sizeof rest), 64);
    }
    EXPECT_EQ(pftest::descriptorsOpenOn(mainPath), 0);
    EXPECT_TRUE(main->regularFileContentsAreOnDisk());
    EXPECT_EQ(readInPieces(main, 65536), large);
    EXPECT_EQ(pftest::descriptorsOpenOn(mainPath), 0) << "a reader's own descriptor ends with it";
    EXPECT_EQ(main->regularFileContents(), large);

    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"replaced by rename, as a save does, with the same bytes and time",
         [&] {
             ASSERT_TRUE(writeFileAt(dir.filePath("new"), large));
             struct stat old {};
             ASSERT_EQ(::stat(QFile::encodeName(mainPath).constData(), &old), 0);
             const timespec times[2] = {old.st_atim, old.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath("new")).constData(), times, 0), 0);
             ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("new")).constData(), QFile::encodeName(mainPath).constData()), 0);
         }},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(mainPath)); }},
        {"rewritten in place", [&] { ASSERT_TRUE(writeFileAt(mainPath, largeFileBytes(4, FileWrapper::kSizeLeftOnDisk + 5))); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFileAt(mainPath, large));
        Ref<FileWrapper> again = readPackage();
        const FileWrapper* file = again->fileWrappers().at("main.xml").get();
        file->letGoOfDescriptor();
        c.change();
        EXPECT_FALSE(readInPieces(file, 65536)) << c.what;
        EXPECT_TRUE(file->regularFileContents().isEmpty()) << c.what;
        ASSERT_NE(file->contentsError(), nullptr) << c.what;
        EXPECT_TRUE(file->contentsError()->localizedDescription().contains("Could not read")) << c.what;
        EXPECT_FALSE(again->writeToPath(dir.filePath("copy"), nullptr)) << c.what;
    }

    // Gone before it is let go of (its temporary folder removed), or replaced:
    // the descriptor is all that leads to the bytes, and stays.
    for (const Case& c : {cases[0], cases[1]}) {
        ASSERT_TRUE(writeFileAt(mainPath, large));
        Ref<FileWrapper> again = readPackage();
        const FileWrapper* file = again->fileWrappers().at("main.xml").get();
        c.change();
        file->letGoOfDescriptor();
        EXPECT_EQ(readInPieces(file, 65536), large) << c.what;
        EXPECT_EQ(readInPieces(file, 65536), large) << c.what << ", read again";
    }
}
