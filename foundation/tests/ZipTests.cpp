/*
 * Exercises the zip writer, the zip accessor and the free functions that pack and unpack folders,
 * single entries and in-memory packages, with Google Test. Archives pass in both directions
 * between this code and outside programs (zip, unzip and Python's zipfile), so an error shared by
 * the project's own reader and writer would still show. Damaged, hostile or oversized archives are
 * made by patching bytes or by building zip records by hand, and the tests then check the error
 * text and that no output was left. The fixture gives each test its own temporary folder and the
 * helpers that reduce folders and archives to maps, so that a whole tree is compared in one step.
 * The commands python3, zip and unzip have to be installed for the tests to pass.
 */
#include "foundation/tests/ProcessRunner.h"
#include "foundation/containers/VXExceptionNames.h"
#include "foundation/codec/VXCRCAndGzip.h"
#include "foundation/zip/VXZipAccessor.h"
#include "foundation/zip/VXZipEntryAsGzip.h"
#include "foundation/zip/VXZipException.h"
#include "foundation/zip/VXZipFunctions.h"
#include "foundation/zip/VXZipWriter.h"
#include "foundation/zip/VXZippedFileWrappers.h"

#include "platform/testing/TestSupport.h"

#include "pf/Error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <map>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using pf::Ref;

namespace {

// Four letters of two UTF-8 bytes each, then ".txt": 8 characters but 12 bytes. A name length
// counted in characters where bytes are needed, or a name written in a one-byte encoding,
// therefore shows up in the tests that use it.
const QString Hebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt");

} // namespace

struct ZipTest : ::testing::Test {
    // Made anew for each test and deleted with its contents when the fixture goes, so tests can
    // reuse file names such as "source" or "expanded" without meeting each other's files.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // Creates missing parent folders first, so a test can lay out a nested tree by naming just its
    // files. It returns void because the ASSERT macros need that.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // On failure this leaves the helper, not the calling test, which runs on and fails again
        // where it misses the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that can't be opened reads as empty, so an expected empty result does not prove that
    // the file exists; tests that care check existence separately.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs python3 with the script; argv[1…] are the arguments.
    static ProcessResult python(const QString& script, const QStringList& args = {})
    {
        // With "-c" Python puts that option itself in argv[0], which is why the first argument of
        // a script is argv[1].
        return runProcess(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + args);
    }

    // Entries of an archive as python's zipfile reads them: name → {compress type, contents}; also
    // checks every CRC with testzip().
    static std::map<QString, std::pair<int, QByteArray>> readWithPython(const QString& archive)
    {
        // Contents travel as base64 because JSON text can't carry arbitrary bytes. The compress
        // type is zip's method number: 0 for stored, 8 for deflated.
        ProcessResult r = python(QStringLiteral(
                                     "import sys, zipfile, json, base64\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "assert z.testzip() is None\n"
                                     "print(json.dumps([[i.filename, i.compress_type, base64.b64encode(z.read(i)).decode()]"
                                     " for i in z.infolist()]))\n"),
                                 {archive});
        // EXPECT is used since ASSERT can't return from a function with a result. If the script
        // fails, its output does not parse and the map comes back empty, beside the failure
        // recorded here.
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        std::map<QString, std::pair<int, QByteArray>> out;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.out).array()) {
            QJsonArray e = v.toArray();
            // Assignment by name means that the last of several entries with one name wins, so the
            // size of the map counts distinct names rather than entries.
            out[e[0].toString()] = {e[1].toInt(), QByteArray::fromBase64(e[2].toString().toLatin1())};
        }
        return out;
    }

    // Makes an archive with python's zipfile from (name, contents) pairs; stored unless deflate.
    void makeWithPython(const QString& archive, const std::vector<std::pair<QString, QByteArray>>& entries,
                        bool deflate = false)
    {
        // The whole list goes to Python as one command line argument, which limits its size: Linux
        // commonly allows 128 KiB for one argument. Contents of 70,000 bytes grow to about 93,000
        // characters of base64 and still fit; much larger ones need a script that generates them.
        QJsonArray list;
        for (const auto& [name, bytes] : entries)
            list.append(QJsonArray{name, QString::fromLatin1(bytes.toBase64())});
        // Mode 'w' replaces an archive already at that path, so loops can build under the same
        // name again. Entries are written in list order, which the tests on duplicates and on
        // earlier entries rely on.
        ProcessResult r = python(QStringLiteral("import sys, zipfile, json, base64\n"
                                                "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED if sys.argv[3] == '1' else zipfile.ZIP_STORED) as z:\n"
                                                "    for name, data in json.loads(sys.argv[2]):\n"
                                                "        z.writestr(name, base64.b64decode(data))\n"),
                                 {archive, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)),
                                  deflate ? QStringLiteral("1") : QStringLiteral("0")});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }

    // Every file and folder below root, relative, folders with a trailing "/", with contents.
    static std::map<QString, QByteArray> tree(const QString& root)
    {
        std::map<QString, QByteArray> out;
        // Hidden has to be asked for, or names with a leading dot would be missing from both sides
        // of a comparison and a lost file would go unnoticed.
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString p = it.next();
            // Paths are made relative so that trees below different roots compare equal when their
            // contents do.
            QString rel = QDir(root).relativeFilePath(p);
            if (QFileInfo(p).isDir())
                out[rel + QLatin1Char('/')] = QByteArray();
            else
                out[rel] = readFile(p);
        }
        return out;
    }

    // Runs f and turns its outcome into text, so that one comparison covers both whether it threw
    // and why. An exception of a type other than pf::Exception passes through and fails the test.
    static QString exceptionText(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const pf::Exception& e) {
            EXPECT_EQ(e.name(), VXGenericExceptionName);
            return e.reason();
        }
        // Stands for success; tests that expect f to work compare against this text, and a failure
        // then prints the reason instead.
        return QStringLiteral("no exception");
    }
};

namespace {

// Overwrites four bytes, lowest first, without changing the length: 0xFFFFFFF0 becomes F0 FF FF
// FF. The caller must make sure that at + 3 lies inside the array.
void patchLittleEndian32(QByteArray& bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Sets the uncompressed size that both the local header and the central
// directory record of the (only) entry declare.
void declareUncompressedSize(QByteArray& archive, uint32_t size)
{
    // Finds the first signature of each kind, so the archive should hold a single entry whose name
    // and contents don't contain these bytes.
    qsizetype local = archive.indexOf(QByteArray("PK\x03\x04", 4));
    qsizetype central = archive.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(local, 0);
    ASSERT_GE(central, 0);
    // The field sits at 22 in the local header and at 24 in the central record, which has an
    // additional two-byte version field near its start. Both copies are changed so that they still
    // agree with each other.
    patchLittleEndian32(archive, local + 22, size);
    patchLittleEndian32(archive, central + 24, size);
}

} // namespace

// Writes entries through both interfaces of the writer, whole and piecewise, then has unzip,
// Python and the accessor read the result.
TEST_F(ZipTest, WrittenArchivesPassInfoZipAndPython)
{
    const QString archive = path("out.zip");
    auto writer = VXZipWriter::zipWriterWithDestFilePath(archive);
    const QByteArray text = QByteArray("main text of the document\n").repeated(200);
    // The last argument chooses deflate; false stores the bytes as they are, which the comparison
    // with method 0 below confirms.
    EXPECT_TRUE(writer->addFileDataCompress(QStringLiteral("mimetype"), "application/epub+zip", false));
    EXPECT_TRUE(writer->addFileDataCompress(QStringLiteral("OEBPS/main.xml"), text, true));
    EXPECT_TRUE(writer->addFileDataCompress(QStringLiteral("empty.txt"), QByteArray(), true));
    EXPECT_TRUE(writer->addFileDataCompress(Hebrew, "shalom", true));
    // An entry written piece by piece, the pieces crossing the writer's own
    // chunks, is the same entry.
    const QByteArray large = QByteArray("<w:p>streamed</w:p>").repeated(150000);
    EXPECT_TRUE(writer->beginEntry(QStringLiteral("word/document.xml"), true));
    // The 19 bytes repeated 150,000 times make 2,850,000, so this writes three pieces of 777,777
    // bytes and a last one of 516,669. Without the min the last call would read past the end of
    // the buffer.
    for (qsizetype at = 0; at < large.size(); at += 777777)
        EXPECT_TRUE(writer->writeEntryData(large.constData() + at, std::min<qsizetype>(777777, large.size() - at)));
    EXPECT_TRUE(writer->finishEntry());
    // Closing has to come before the outside readers run, since they find entries through the
    // central directory, which stands at the end of an archive.
    writer->close();
    EXPECT_EQ(writer->status(), VXZipWriter::Closed);
    EXPECT_FALSE(writer->error());

    ProcessResult test = runProcess(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    EXPECT_EQ(test.exitCode, 0) << test.out.constData() << test.err.constData();

    auto entries = readWithPython(archive);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[QStringLiteral("word/document.xml")], std::make_pair(8, large));
    EXPECT_EQ(entries[QStringLiteral("mimetype")], std::make_pair(0, QByteArray("application/epub+zip")));
    EXPECT_EQ(entries[QStringLiteral("OEBPS/main.xml")], std::make_pair(8, text));
    // Only the contents are compared here, leaving open which method the writer uses for an entry
    // without bytes.
    EXPECT_EQ(entries[QStringLiteral("empty.txt")].second, QByteArray());
    EXPECT_EQ(entries[Hebrew].second, QByteArray("shalom"));   // the name read back as written

    // And our own reader agrees.
    auto accessor = VXZipAccessor::initWithZipArchivePath(archive);
    EXPECT_EQ(accessor->fileWithPathError(Hebrew, nullptr), QByteArray("shalom"));
    EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("empty.txt"), nullptr), QByteArray());
}

// Pins down the life of a writer: a failure stays, a closed writer takes nothing more, and codes
// turn into fixed texts.
TEST_F(ZipTest, WriterStatesAndErrors)
{
    // A writer closed before it got an entry must leave no file behind, not even an empty archive.
    auto unused = VXZipWriter::zipWriterWithDestFilePath(path("never.zip"));
    unused->close();
    EXPECT_FALSE(QFileInfo::exists(path("never.zip")));

    auto failing = VXZipWriter::zipWriterWithDestFilePath(path("no/such/folder/x.zip"));
    // The missing parent folder is reported by the first attempt to add an entry, not through the
    // factory method.
    EXPECT_FALSE(failing->addFileDataCompress(QStringLiteral("a"), "a", true));
    EXPECT_EQ(failing->status(), VXZipWriter::Failed);
    ASSERT_TRUE(failing->error());
    EXPECT_EQ(failing->error()->domain(), VXZipWriterErrorDomain);
    EXPECT_EQ(failing->error()->code(), 1);
    EXPECT_EQ(failing->error()->localizedDescription(), QStringLiteral("Failed to open destination file (No such file or directory)"));
    // A second add after the failure is refused as well, and close leaves the status at Failed
    // instead of turning it into Closed, so a caller can still see the failure at the end.
    EXPECT_FALSE(failing->addFileDataCompress(QStringLiteral("b"), "b", true));
    failing->close();
    EXPECT_EQ(failing->status(), VXZipWriter::Failed);

    auto closed = VXZipWriter::zipWriterWithDestFilePath(path("closed.zip"));
    EXPECT_TRUE(closed->addFileDataCompress(QStringLiteral("a"), "a", true));
    closed->close();
    // All four ways of adding data report false once the writer is closed, including writing to or
    // finishing an entry that was never begun.
    EXPECT_FALSE(closed->addFileDataCompress(QStringLiteral("b"), "b", true));
    EXPECT_FALSE(closed->beginEntry(QStringLiteral("c"), true));
    EXPECT_FALSE(closed->writeEntryData("c", 1));
    EXPECT_FALSE(closed->finishEntry());

    // Code 7 has no text of its own here and falls back to the number; the trailing "l" is part of
    // the expected string.
    const std::pair<int, const char*> texts[] = {
        {0, "No Error"}, {3, "Failed to write zip item"}, {5, "Failed to close zip file"}, {7, "error: 7l"},
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ(VXZipWriter::errorCodeToString(code), QString::fromLatin1(text));
    EXPECT_EQ(VXZipAccessor::errorStringFromErrorCode(7), QStringLiteral("Cant close current zip item"));
    // The accessor, unlike the writer, answers a code it does not know with an empty string.
    EXPECT_EQ(VXZipAccessor::errorStringFromErrorCode(9), QString());
}

// Reads archives made by other tools, one through full extraction and one through the accessor,
// and checks what the accessor keeps, forgets and reports.
TEST_F(ZipTest, ArchivesFromInfoZipAndPythonAreReadAndExpanded)
{
    const QString source = path("source");
    writeFile(source + "/main.xml", "<archive/>");
    writeFile(source + "/.hidden", "h");
    writeFile(source + "/images/pic-0.png", QByteArray(3000, 'p'));
    writeFile(source + "/empty", QByteArray());
    // An empty folder survives only through a folder entry of its own, so this one shows that such
    // entries are honoured.
    ASSERT_TRUE(QDir().mkpath(source + "/void"));

    // Zipping "." from inside source gives names relative to it. The archive lies outside that
    // folder, so it can't become one of its own entries.
    ProcessResult zipped = runProcess(QStringLiteral("zip"), {QStringLiteral("-qr"), path("infozip.zip"), QStringLiteral(".")},
                                      {}, source);
    ASSERT_EQ(zipped.exitCode, 0) << zipped.err.constData();
    extractZipFromTo(path("infozip.zip"), path("expanded"));
    EXPECT_EQ(tree(path("expanded")), tree(source));

    makeWithPython(path("python.zip"), {{QStringLiteral("a/"), {}}, {QStringLiteral("a/b.txt"), "bee"},
                                        {QStringLiteral("c.txt"), QByteArray(5000, 'c')}, {Hebrew, "x"}},
                   true);
    auto accessor = VXZipAccessor::initWithZipArchivePath(path("python.zip"));
    std::optional<QStringList> names = accessor->fileList(nullptr);
    ASSERT_TRUE(names);
    // Compared as sets, because the order in which names are listed is not part of what this test
    // fixes.
    EXPECT_EQ(QSet<QString>(names->begin(), names->end()),
              (QSet<QString>{QStringLiteral("a/"), QStringLiteral("a/b.txt"), QStringLiteral("c.txt"), Hebrew}));
    pf::Ref<pf::Error> error;
    EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("c.txt"), &error), QByteArray(5000, 'c'));
    EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("c.txt"), &error), QByteArray(5000, 'c'));   // cached
    // Let go, an entry is no longer held and is read again whole; letting
    // go of one never read, or of no entry, changes nothing.
    accessor->forgetEntry(QStringLiteral("c.txt"));
    accessor->forgetEntry(QStringLiteral("a/b.txt"));
    accessor->forgetEntry(QStringLiteral("missing"));
    // The directory keeps a record for a forgotten entry, but its value is empty until the entry
    // is read again.
    ASSERT_TRUE(accessor->directory());
    EXPECT_FALSE(accessor->directory()->at(QStringLiteral("c.txt")));
    EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("c.txt"), &error), QByteArray(5000, 'c'));
    EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("a/b.txt"), &error), QByteArray("bee"));
    // An entry that isn't there gives no value and sets no error, so callers tell absence from
    // damage by looking at the error. It also leaves the accessor usable, unlike a real failure.
    EXPECT_FALSE(accessor->fileWithPathError(QStringLiteral("missing"), &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(extractFileFromZip(QStringLiteral("a/b.txt"), path("python.zip")), QByteArray("bee"));
    EXPECT_FALSE(extractFileFromZip(QStringLiteral("nothing"), path("python.zip")));
}

// Packs a folder, lets unzip and Python judge the archive, then unpacks it with both unzip and
// extractZipFromTo and compares the trees.
TEST_F(ZipTest, ZippedFoldersRoundTripAndPassTheOracles)
{
    const QString source = path("package");
    writeFile(source + "/main.xml", QByteArray("<archive version=\"24\"/>\n").repeated(50));
    writeFile(source + "/.vindar", QByteArray());
    writeFile(source + "/images/img-0.png", QByteArray(4096, '\x89'));
    writeFile(source + "/images/deeper/" + Hebrew, "deep");
    zipFolderFromTo(source, path("package.zip"));

    ProcessResult test = runProcess(QStringLiteral("unzip"), {QStringLiteral("-t"), path("package.zip")});
    EXPECT_EQ(test.exitCode, 0) << test.out.constData();
    auto entries = readWithPython(path("package.zip"));
    // Folders get entries of their own even when they hold files, and their names end in a slash.
    EXPECT_EQ(entries.count(QStringLiteral("images/")), 1u);
    EXPECT_EQ(entries.count(QStringLiteral("images/deeper/")), 1u);
    EXPECT_EQ(entries[QStringLiteral("images/deeper/") + Hebrew].second, QByteArray("deep"));

    ProcessResult unzipped = runProcess(QStringLiteral("unzip"), {QStringLiteral("-q"), path("package.zip"),
                                                                  QStringLiteral("-d"), path("by-unzip")});
    EXPECT_EQ(unzipped.exitCode, 0);
    EXPECT_EQ(tree(path("by-unzip")), tree(source));

    writeFile(path("stale/old.txt"), "stale");   // whatever is at the destination goes
    extractZipFromTo(path("package.zip"), path("stale"));
    EXPECT_EQ(tree(path("stale")), tree(source));

    // An empty folder gives a valid archive without entries. Its list is an empty one rather than
    // no value, which would mean that reading failed.
    ASSERT_TRUE(QDir().mkpath(path("nothing")));
    zipFolderFromTo(path("nothing"), path("nothing.zip"));
    EXPECT_TRUE(readWithPython(path("nothing.zip")).empty());
    EXPECT_EQ(VXZipAccessor::initWithZipArchivePath(path("nothing.zip"))->fileList(nullptr), QStringList());
}

// Each case puts a harmless entry ahead of one whose path is refused, and checks both the reported
// name and the absence of files.
TEST_F(ZipTest, EntriesThatLeaveTheFolderAreRefused)
{
    struct Case { const char* name; const char* failure; };
    // In "ok/../../evil.txt" the first ".." only undoes "ok" and the second leaves the
    // destination, so looking at the start of a name is not enough. A refused file reports error
    // 12, a refused folder error 9.
    const Case cases[] = {
        {"../evil.txt", "error = 12"},
        {"ok/../../evil.txt", "error = 12"},
        {"/tmp/evil-absolute.txt", "error = 12"},
        {"../evil-folder/", "error = 9"},
        {"fine.txt/evil.txt", "error = 12"},   // below a file an earlier entry made
    };
    for (const Case& c : cases) {
        const QString archive = path("hostile.zip");
        const QString name = QString::fromLatin1(c.name);
        // The good entry comes first, so a refusal has to cover the whole archive: finding the
        // destination absent below means that "fine.txt" did not remain either.
        makeWithPython(archive, {{QStringLiteral("fine.txt"), "fine"}, {name, "evil"}});
        // The destination lies one level deeper than the test's folder, so "../evil.txt" would
        // land at inside/evil.txt, still within the temporary folder where the checks below can
        // find it.
        ASSERT_TRUE(QDir().mkpath(path("inside")));
        const QString destination = path("inside/dest");
        QString text = exceptionText([&] { extractZipFromTo(archive, destination); });
        EXPECT_TRUE(text.startsWith(QStringLiteral("extractZipFromTo failed ") + c.failure)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("more = ") + name)) << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(destination)) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path("inside/evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(path("evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(path("inside/evil-folder")));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil-absolute.txt")));
    }
}

// Damages a good archive in three ways and expects the accessor and both extracting functions to
// fail on each, with the matching message.
TEST_F(ZipTest, DamagedEntriesFailInsteadOfSucceeding)
{
    const QByteArray contents("hello world, stored as it is");
    // Stored, not deflated, so the contents appear literally in the archive and can be located and
    // changed there.
    makeWithPython(path("good.zip"), {{QStringLiteral("a.txt"), contents}});
    const QByteArray good = readFile(path("good.zip"));

    // The accessor's error names the entry, and the bound or the damage.
    struct Case { const char* what; std::function<void(QByteArray&)> damage; int32_t accessorCode; const char* extractCode; const char* told; };
    // The changed byte turns "hello" into "jello" under the old checksum, which is compared when
    // the entry is closed, hence accessor code 7 instead of 6. The huge size stays below
    // 0xFFFFFFFF, the marker for Zip64, and so counts as a plain size of almost 4 GiB. The third
    // case declares 38 bytes where 28 are stored, so the data ends early.
    const Case cases[] = {
        {"a changed byte (CRC mismatch)", [&](QByteArray& z) { z[z.indexOf(contents)] = 'j'; }, 7, "error = 11",
         "“a.txt”: its data does not match its checksum"},
        {"a size far beyond the limit", [](QByteArray& z) { declareUncompressedSize(z, 0xFFFFFFF0u); }, 6, "error = 11",
         "“a.txt”: it expands beyond the 1024 MB one entry may hold"},
        {"more bytes declared than stored", [&](QByteArray& z) { declareUncompressedSize(z, uint32_t(contents.size() + 10)); },
         6, "error = 11", "“a.txt”: its data is damaged or cut short"},
    };
    for (const Case& c : cases) {
        // Each case starts from an untouched copy, so the kinds of damage do not add up.
        QByteArray damaged = good;
        c.damage(damaged);
        writeFile(path("bad.zip"), damaged);

        auto accessor = VXZipAccessor::initWithZipArchivePath(path("bad.zip"));
        pf::Ref<pf::Error> error;
        EXPECT_FALSE(accessor->fileWithPathError(QStringLiteral("a.txt"), &error)) << c.what;
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->domain(), VXZipAccessorErrorDomain);
        EXPECT_EQ(error->code(), c.accessorCode) << c.what;
        EXPECT_TRUE(error->localizedDescription().endsWith(QString::fromUtf8(c.told))) << error->localizedDescription().toStdString();
        // The failure belongs to the accessor, not just to the one entry: even listing names is
        // refused afterwards. A caller that wants to go on needs a new accessor.
        EXPECT_FALSE(accessor->fileList(nullptr)) << "an accessor that failed keeps failing";

        QString text = exceptionText([&] { extractFileFromZip(QStringLiteral("a.txt"), path("bad.zip")); });
        EXPECT_TRUE(text.startsWith(QStringLiteral("extractFileFromZip failed ") + c.extractCode)) << text.toStdString();
        text = exceptionText([&] { extractZipFromTo(path("bad.zip"), path("dest")); });
        EXPECT_TRUE(text.startsWith(QStringLiteral("extractZipFromTo failed ") + c.extractCode)) << text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("dest")));
    }

    writeFile(path("junk.zip"), "this is not a zip archive at all");
    pf::Ref<pf::Error> error;
    // A file that is no zip at all fails as soon as something is asked of the accessor, with code
    // 1, while extraction reports its own number, 2, for the same condition.
    EXPECT_FALSE(VXZipAccessor::initWithZipArchivePath(path("junk.zip"))->fileList(&error));
    EXPECT_EQ(error->code(), 1);
    EXPECT_TRUE(exceptionText([&] { extractZipFromTo(path("junk.zip"), path("dest")); })
                    .startsWith(QStringLiteral("extractZipFromTo failed error = 2")));
    EXPECT_EQ(exceptionText([&] { logFilesInZip(path("junk.zip")); }), QStringLiteral("could not open zip file"));
    // Has no result to compare; an exception thrown for this sound archive would fail the test.
    logFilesInZip(path("good.zip"));
}

TEST_F(ZipTest, NamesThatAreNotUTF8AreReadAsLatin1)
{
    // Created with a plain ASCII name, so Python doesn't set the flag that declares names to be
    // UTF-8; the byte is changed afterwards.
    makeWithPython(path("names.zip"), {{QStringLiteral("cafX.txt"), "latte"}});
    QByteArray z = readFile(path("names.zip"));
    // The name occurs in the local header and in the central directory, and both must be changed
    // alike. One byte replaces one byte, so no offset moves, and the checksum covers only the
    // contents.
    for (qsizetype at = z.indexOf("cafX"); at >= 0; at = z.indexOf("cafX", at + 1))
        z[at + 3] = '\xE9';
    writeFile(path("names.zip"), z);

    // A lone 0xE9 followed by "." is not valid UTF-8, which is what triggers the fallback to
    // Latin-1, where that byte is "é".
    const QString name = QString::fromLatin1("caf\xE9.txt");
    auto accessor = VXZipAccessor::initWithZipArchivePath(path("names.zip"));
    EXPECT_EQ(accessor->fileList(nullptr), QStringList{name});
    EXPECT_EQ(accessor->fileWithPathError(name, nullptr), QByteArray("latte"));
    extractZipFromTo(path("names.zip"), path("expanded"));
    EXPECT_EQ(readFile(path("expanded/") + name), QByteArray("latte"));
}

// A link to a file outside the folder makes zipping fail as a whole, so that file's contents can't
// slip into the archive. The reason names the link relative to the folder, and no partial archive
// remains.
TEST_F(ZipTest, FoldersWithLinksAreNotZipped)
{
    const QString source = path("linked");
    writeFile(source + "/main.xml", "x");
    writeFile(path("outside-secret.txt"), "secret");
    ASSERT_TRUE(QFile::link(path("outside-secret.txt"), source + "/link.txt"));
    QString text = exceptionText([&] { zipFolderFromTo(source, path("linked.zip")); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("zipFolderFromTo failed error = 6"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("more = link.txt"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("linked.zip")));
}

namespace {
// Flattens a wrapper hierarchy into the same form that tree() gives for a folder on disk: folders
// end in "/" and map to empty contents. Recursion passes the path so far as the prefix.
std::map<QString, QByteArray> wrapperTree(const pf::FileWrapper* w, const QString& prefix = {})
{
    std::map<QString, QByteArray> out;
    for (const auto& [name, child] : w->fileWrappers()) {
        if (child->isDirectory()) {
            out[prefix + name + QLatin1Char('/')] = QByteArray();
            // Merging never drops anything here, because the keys from below a child all begin
            // with that child's name and a slash.
            out.merge(wrapperTree(child.get(), prefix + name + QLatin1Char('/')));
        } else {
            out[prefix + name] = child->regularFileContents();
        }
    }
    return out;
}
}

// Takes packages through zipping and unzipping in memory, and checks that the temporary folder
// they use is left empty.
TEST_F(ZipTest, PackagesZipAndUnzipThroughPrivateFoldersThatDoNotStay)
{
    // Points temporary files to a folder that belongs to this test alone, so that anything left
    // behind is seen and files of other programs don't disturb the check.
    pftest::ScopedEnvironment tmp("TMPDIR", path("tmp"));
    ASSERT_TRUE(QDir().mkpath(path("tmp")));

    auto onlyMain = pf::FileWrapper::directoryWithFileWrappers({});
    onlyMain->addRegularFileWithContents("<archive/>", QStringLiteral("main.xml"));
    Ref<pf::FileWrapper> zipped = fileWrapperByZipping(onlyMain.get());
    ASSERT_TRUE(zipped->isRegularFile());
    writeFile(path("only-main.zip"), zipped->regularFileContents());
    auto entries = readWithPython(path("only-main.zip"));
    // A package holding just main.xml comes out with a second entry, ".vindar". The package
    // further down also has images, and its round trip must give back exactly the tree put in.
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[QStringLiteral("main.xml")].second, QByteArray("<archive/>"));
    EXPECT_EQ(entries.count(QStringLiteral(".vindar")), 1u);

    auto package = pf::FileWrapper::directoryWithFileWrappers({});
    package->addRegularFileWithContents("<archive/>", QStringLiteral("main.xml"));
    auto images = pf::FileWrapper::directoryWithFileWrappers({});
    images->addRegularFileWithContents(QByteArray(70000, '\x01'), QStringLiteral("img-0.png"));
    // addFileWrapper takes no name, so the folder has to carry its own before it is added.
    images->setPreferredFilename(QStringLiteral("images"));
    package->addFileWrapper(images);
    Ref<pf::FileWrapper> back = fileWrapperByUnzipping(fileWrapperByZipping(package.get()).get());
    EXPECT_EQ(wrapperTree(back.get()), wrapperTree(package.get()));

    auto garbage = pf::FileWrapper::regularFileWithContents("not a zip");
    QString text = exceptionText([&] { fileWrapperByUnzipping(garbage.get()); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("extractZipFromTo failed error = 2"))) << text.toStdString();
    // Covers the successful round trip and the failed unzip together, so cleaning up must work on
    // the exception path too.
    EXPECT_TRUE(QDir(path("tmp")).isEmpty()) << "temporary folders were left behind";

    const QString first = generateUniqueTempFileNameWithExtension(QStringLiteral("zip"));
    const QString second = generateUniqueTempFileNameWithExtension(QStringLiteral("zip"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(path("tmp") + QStringLiteral("/tarsin_temp_")));
    EXPECT_TRUE(first.endsWith(QStringLiteral("/tarsin_temp.zip")));
    // What comes back is just a name: the caller creates the file. The folder part differs between
    // calls while the last part is constant, and the enclosing folder must not be readable by
    // group or others.
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(QFileInfo(QFileInfo(first).path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(generateUniqueTempFileNameWithExtension().endsWith(QStringLiteral("/tarsin_temp.extension")));
}

// Zipping a package goes straight from its wrappers; the archive must be
// the one zipping the same tree on disk makes, byte for byte: entry order
// (case, hidden names, non-ASCII names), folder entries, empty files and
// folders, and a file longer than the pieces it is deflated in.
TEST_F(ZipTest, PackageWrappersZipToTheBytesOfTheirFolderOnDisk)
{
    // Builds at least 2,621,440 bytes of varied text. The product wraps at 32 bits, so i = 1 gives
    // 2654435761 and i = 2 gives 1013904226, and consecutive numbers look unrelated while the text
    // is the same in each run.
    QByteArray large;
    for (int i = 0; large.size() < (5 << 19); ++i)
        large += QByteArray::number(uint32_t(i) * 2654435761u, 36) + (i % 7 ? " " : "\n");
    auto folder = [](std::map<QString, Ref<pf::FileWrapper>> children) {
        return pf::FileWrapper::directoryWithFileWrappers(children);
    };
    auto file = [](const QByteArray& bytes) { return pf::FileWrapper::regularFileWithContents(bytes); };
    // The names separate possible sort orders. By byte value "Z" (0x5A) precedes "_" (0x5F) and
    // "i" (0x69), whereas ignoring case would move "Zeta.txt" to the end of the ASCII names.
    // "images2" follows what is inside "images/", because "/" (0x2F) is lower than "2" (0x32).
    auto package = folder({
        {QStringLiteral("main.xml"), file(large)},
        {QStringLiteral(".vindar"), file({})},
        {QStringLiteral("Zeta.txt"), file("upper case sorts first")},
        {QStringLiteral("_under"), file("between")},
        {Hebrew, file("\xD7\xA9")},
        {QStringLiteral("images"), folder({{QStringLiteral("img-0.png"), file(QByteArray(70000, '\x89'))},
                                           {QStringLiteral("empty"), folder({})},
                                           {QStringLiteral("deeper"), folder({{QStringLiteral("a"), file("a")}})}})},
        {QStringLiteral("images2"), file("after the folder's contents")},
    });
    // Both archives must carry the same time or their bytes would differ. The fields run from
    // seconds to year with months counted from 0, so this is 3:04:06 on 2 January 2026; the
    // seconds are even because zip's time format has steps of two seconds.
    zip_fileinfo info{};
    info.tmz_date = {6, 4, 3, 2, 0, 2026};
    ASSERT_TRUE(package->writeToPath(path("on-disk"), nullptr));
    zipFolderFromTo(path("on-disk"), path("on-disk.zip"), info);
    const QByteArray inMemory = zipArchiveOfFolderWrapper(*package, info);
    EXPECT_EQ(inMemory, readFile(path("on-disk.zip")));
    writeFile(path("in-memory.zip"), inMemory);
    ProcessResult test = runProcess(QStringLiteral("unzip"), {QStringLiteral("-t"), path("in-memory.zip")});
    EXPECT_EQ(test.exitCode, 0) << test.out.constData();

    // A wrapper that is not a folder yields an archive without entries: only the end record, a
    // signature of 4 bytes and 18 zero bytes.
    EXPECT_EQ(zipArchiveOfFolderWrapper(*file("not a folder"), info), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    // A wrapper's child can bear a name that no file on disk could have. Going up, containing a
    // slash or being empty must each be refused, or the archive would hold a path that differs
    // from the tree.
    for (const QString& name : {QStringLiteral(".."), QStringLiteral("a/b"), QString()}) {
        try {
            zipArchiveOfFolderWrapper(*folder({{QStringLiteral("main.xml"), file("x")}, {name, file("escapes")}}), info);
            ADD_FAILURE() << "accepted the name " << name.toStdString();
        } catch (const VXZipException& failure) {
            EXPECT_EQ(failure.cause(), VXZipException::Cause::Writing);
        }
    }
}

namespace {

// Replaces every occurrence of the placeholder byte sequence (in the local
// header and the central directory) by the bytes given.
void patchEverywhere(QByteArray& archive, const QByteArray& placeholder, const QByteArray& replacement)
{
    // The replacement should be as long as the placeholder, since the lengths and offsets recorded
    // in the archive are not adjusted. Searching resumes one byte further on, past the start of
    // the spot just changed.
    for (qsizetype at = archive.indexOf(placeholder); at >= 0; at = archive.indexOf(placeholder, at + 1))
        archive.replace(at, placeholder.size(), replacement);
}

} // namespace

// Covers the two uses of Zip64 found in ordinary tools: sizes moved to extra fields, and an entry
// count too large for 16 bits.
TEST_F(ZipTest, Zip64ArchivesOfInfoZipAndPythonAreRead)
{
    // Info-ZIP's "-fz" keeps even small sizes in Zip64 extra fields.
    const QString source = path("source");
    writeFile(source + "/main.xml", QByteArray("<archive/>\n").repeated(400));   // deflated
    writeFile(source + "/tiny", "TINY-CONTENT");                                 // stored
    writeFile(source + "/images/pic-0.png", QByteArray(3000, 'p'));
    ProcessResult zipped = runProcess(QStringLiteral("zip"), {QStringLiteral("-qr"), QStringLiteral("-fz"), path("fz.zip"),
                                                              QStringLiteral(".")}, {}, source);
    ASSERT_EQ(zipped.exitCode, 0) << zipped.err.constData();
    extractZipFromTo(path("fz.zip"), path("fz"));
    EXPECT_EQ(tree(path("fz")), tree(source));
    auto accessor = VXZipAccessor::initWithZipArchivePath(path("fz.zip"));
    pf::Ref<pf::Error> error;
    EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("main.xml"), &error), readFile(source + "/main.xml")) << (error ? error->localizedDescription().toStdString() : "");
    EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("tiny"), &error), QByteArray("TINY-CONTENT"));
    EXPECT_EQ(extractFileFromZip(QStringLiteral("images/pic-0.png"), path("fz.zip")), QByteArray(3000, 'p'));

    // A damaged byte is still caught, although minizip skips its own check
    // for such entries.
    QByteArray damaged = readFile(path("fz.zip"));
    ASSERT_GE(damaged.indexOf("TINY-CONTENT"), 0);
    // "tiny" is stored, so its text stands in the archive and one changed letter leaves the
    // structure whole. The mismatch must come out as a failure to close the entry, as it does for
    // an archive without Zip64.
    damaged[damaged.indexOf("TINY-CONTENT")] = 'D';
    writeFile(path("fz-damaged.zip"), damaged);
    EXPECT_FALSE(VXZipAccessor::initWithZipArchivePath(path("fz-damaged.zip"))->fileWithPathError(QStringLiteral("tiny"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), VXZipAccessor::CantCloseCurrentItem);

    // Python writes a Zip64 end record for more than 65,535 entries; every
    // entry is listed and read through one accessor.
    ProcessResult made = python(QStringLiteral("import sys, zipfile\n"
                                               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                               "    for i in range(70000): z.writestr('%05d' % i, 'entry %d' % i)\n"),
                                {path("many.zip")});
    ASSERT_EQ(made.exitCode, 0) << made.err.constData();
    auto many = VXZipAccessor::initWithZipArchivePath(path("many.zip"));
    // The plain end record counts entries in 16 bits and can't express 70,000; a reader that
    // relied on it would list too few.
    std::optional<QStringList> names = many->fileList(&error);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 70000);
    int wrong = 0;
    // Counts mismatches instead of checking each entry, so a general fault gives one failure and
    // not 70,000. An entry without a value counts as wrong too, because it compares unequal to any
    // contents.
    for (int i = 0; i < 70000; ++i) {
        const QString name = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        wrong += many->fileWithPathError(name, nullptr) != QByteArray("entry ") + QByteArray::number(i);
    }
    EXPECT_EQ(wrong, 0);
    // Opens the archive anew and looks for its last entry, which lies beyond the 16-bit range.
    EXPECT_EQ(extractFileFromZip(QStringLiteral("69999"), path("many.zip")), QByteArray("entry 69999"));
}

namespace {

// Moves every central record's sizes and local-header offset into its Zip64
// extra field, each 32-bit field holding the marker, as writers that force
// Zip64 on every field do; the entries' data stays where it is.
const char* const MoveEverythingIntoZip64 = R"(
import struct, sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
b = open(src, 'rb').read()
infos = zipfile.ZipFile(src).infolist()
locator = b.rfind(b'PK\x06\x07')
start = struct.unpack('<Q', b[locator + 8:locator + 16])[0] if locator >= 0 else None
start = struct.unpack('<Q', b[start + 48:start + 56])[0] if start is not None else struct.unpack('<I', b[b.rfind(b'PK\x05\x06') + 16:][:4])[0]
out, p, directory = bytearray(b[:start]), start, bytearray()
for info in infos:
    h = list(struct.unpack('<IHHHHHHIIIHHHHHII', b[p:p + 46]))
    name, extra, comment = b[p + 46:p + 46 + h[10]], b[p + 46 + h[10]:p + 46 + h[10] + h[11]], b[p + 46 + h[10] + h[11]:p + 46 + h[10] + h[11] + h[12]]
    kept, q = bytearray(), 0
    while q + 4 <= len(extra):
        tag, length = struct.unpack('<HH', extra[q:q + 4])
        if tag != 1: kept += extra[q:q + 4 + length]
        q += 4 + length
    kept += struct.pack('<HHQQQ', 1, 24, info.file_size, info.compress_size, info.header_offset)
    p += 46 + h[10] + h[11] + h[12]
    h[8] = h[9] = h[16] = 0xFFFFFFFF
    h[11] = len(kept)
    directory += struct.pack('<IHHHHHHIIIHHHHHII', *h) + name + kept + comment
n, record = len(infos), len(out) + len(directory)
out += directory + struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, n, n, len(directory), start)
out += struct.pack('<IIQI', 0x07064b50, 0, record, 1) + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, n, n, len(directory), 0xFFFFFFFF, 0)
open(dst, 'wb').write(out)
)";

} // namespace

// Archives that zip tools write and "unzip -t" accepts: without folder
// entries ("zip -D"), with every Zip64 field in use, and behind a stub.
TEST_F(ZipTest, ArchivesOfEveryFormUnzipAcceptsAreExpanded)
{
    const QString source = path("source");
    writeFile(source + "/main.xml", QByteArray("<archive/>\n").repeated(4000));
    writeFile(source + "/images/deeper/pic-0.png", QByteArray(70000, 'p'));
    writeFile(source + "/tiny", "TINY-CONTENT");
    const QString tiny = QStringLiteral("tiny");
    // Each form is a set of options for zip, and the flag says whether the result is then
    // rewritten by the script above.
    struct Form { const char* name; QStringList zipOptions; bool everythingInZip64; };
    const Form forms[] = {
        {"no folder entries", {QStringLiteral("-D")}, false},
        {"forced Zip64, no folder entries", {QStringLiteral("-fz"), QStringLiteral("-D")}, false},
        {"Zip64 offsets and sizes", {QStringLiteral("-fz")}, true},
        {"stored, Zip64 offsets and sizes", {QStringLiteral("-fz"), QStringLiteral("-0")}, true},
    };
    for (const Form& form : forms) {
        const QString made = path("made.zip"), archive = path("form.zip"), destination = path("form");
        // The zip command adds to an archive that already exists, so the one from the previous
        // form has to go first.
        QFile::remove(made);
        ProcessResult zipped = runProcess(QStringLiteral("zip"), QStringList{QStringLiteral("-qr")} + form.zipOptions
                                                                     + QStringList{made, QStringLiteral(".")}, {}, source);
        ASSERT_EQ(zipped.exitCode, 0) << zipped.err.constData();
        if (form.everythingInZip64) {
            // The script copies the entries' data unchanged and rebuilds only the directory. In
            // each record it drops an old extra field with tag 1, appends a new one of 24 bytes
            // (size, compressed size and offset at 8 bytes each), and sets the three 32-bit fields
            // to 0xFFFFFFFF. The directory's own start is likewise given only in the Zip64 end
            // record.
            ProcessResult moved = python(QString::fromLatin1(MoveEverythingIntoZip64), {made, archive});
            ASSERT_EQ(moved.exitCode, 0) << moved.err.constData();
        } else {
            // QFile::copy refuses to overwrite, so the archive of the previous form is removed
            // before copying.
            QFile::remove(archive);
            ASSERT_TRUE(QFile::copy(made, archive));
        }
        // Establishes first that the archive is acceptable to unzip; a failure further down then
        // lies in the code under test.
        ProcessResult tested = runProcess(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
        ASSERT_EQ(tested.exitCode, 0) << form.name << tested.out.constData();

        EXPECT_EQ(exceptionText([&] { extractZipFromTo(archive, destination); }), QStringLiteral("no exception")) << form.name;
        // Without folder entries "images/deeper" exists only as part of a file's path, so
        // extraction has to create both levels itself, and the tree must still be the same.
        EXPECT_EQ(tree(destination), tree(source)) << form.name;
        pf::Ref<pf::Error> error;
        auto accessor = VXZipAccessor::initWithZipArchivePath(archive);
        EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("images/deeper/pic-0.png"), &error), QByteArray(70000, 'p'))
            << form.name;
        EXPECT_EQ(extractFileFromZip(tiny, archive), QByteArray("TINY-CONTENT")) << form.name;
    }

    // Bytes before the archive (a self-extracting stub) move every offset.
    ASSERT_EQ(runProcess(QStringLiteral("zip"), {QStringLiteral("-qr"), path("plain.zip"), QStringLiteral(".")}, {}, source).exitCode, 0);
    // The offsets inside still count from the archive's old start: the first local header,
    // recorded at 0, now lies at byte 1000. A reader has to work out that shift and add it to each
    // offset.
    writeFile(path("stub.zip"), QByteArray(1000, 's') + readFile(path("plain.zip")));
    extractZipFromTo(path("stub.zip"), path("stub"));
    EXPECT_EQ(tree(path("stub")), tree(source));
}

// Deals with names on which two readers could disagree about what an archive contains: one cut
// short by a NUL, and one that occurs twice.
TEST_F(ZipTest, NamesWithNULAreRefusedAndDuplicatesReadTheFirstEverywhere)
{
    // Python cuts names at NUL, so the NUL is put in afterwards.
    makeWithPython(path("nul.zip"), {{QStringLiteral("main.xml#.txt"), "hidden"}});
    QByteArray bytes = readFile(path("nul.zip"));
    // The length 13 must be given, since a plain C string would end at the NUL after 8 characters.
    // Both names are 13 bytes long, so the archive stays well formed.
    patchEverywhere(bytes, "main.xml#.txt", QByteArray("main.xml\0.txt", 13));
    writeFile(path("nul.zip"), bytes);
    const QString withNul = QStringLiteral("main.xml") + QChar(0) + QStringLiteral(".txt");
    QString text = exceptionText([&] { extractZipFromTo(path("nul.zip"), path("nul")); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("extractZipFromTo failed error = 12"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("nul")));
    auto accessor = VXZipAccessor::initWithZipArchivePath(path("nul.zip"));
    // The accessor shows the name in full, NUL included, and does not find the entry under the
    // part before it. The entry therefore can't pass for "main.xml", although extraction to disk
    // refuses it.
    EXPECT_EQ(accessor->fileList(nullptr), QStringList{withNul});
    EXPECT_FALSE(accessor->fileWithPathError(QStringLiteral("main.xml"), nullptr));
    EXPECT_EQ(accessor->fileWithPathError(withNul, nullptr), QByteArray("hidden"));

    auto writer = VXZipWriter::zipWriterWithDestFilePath(path("written.zip"));
    // The writer refuses such a name too, and with an error, so this code does not produce
    // archives that its own extraction rejects.
    EXPECT_FALSE(writer->addFileDataCompress(withNul, "x", true));
    ASSERT_TRUE(writer->error());
    EXPECT_EQ(writer->error()->code(), 2);

    makeWithPython(path("dup.zip"), {{QStringLiteral("dup.txt"), "first"}, {QStringLiteral("other.txt"), "other"},
                                     {QStringLiteral("dup.txt"), "second"}});
    auto dup = VXZipAccessor::initWithZipArchivePath(path("dup.zip"));
    // A repeated name is listed once, and reading, single extraction and full extraction agree on
    // the first entry. readWithPython keeps the last one, so it can't serve as the reference here.
    EXPECT_EQ(dup->fileList(nullptr)->size(), 2);
    EXPECT_EQ(dup->fileWithPathError(QStringLiteral("dup.txt"), nullptr), QByteArray("first"));
    EXPECT_EQ(extractFileFromZip(QStringLiteral("dup.txt"), path("dup.zip")), QByteArray("first"));
    extractZipFromTo(path("dup.zip"), path("dup"));
    EXPECT_EQ(tree(path("dup")), (std::map<QString, QByteArray>{{"dup.txt", "first"}, {"other.txt", "other"}}));
}

// Special files are skipped and zipping succeeds, whereas a link makes it fail.
TEST_F(ZipTest, FoldersWithPipesSocketsAndDevicesAreZippedWithoutThem)
{
    const QString source = path("special");
    writeFile(source + "/main.xml", "<archive/>");
    ASSERT_EQ(::mkfifo(QFile::encodeName(source + "/pipe").constData(), 0644), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(source + "/socket");
    // The path must be shorter than the field, not equal to it, so that a terminating zero from
    // the cleared structure remains. A very long temporary path fails here instead of overrunning
    // the field.
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // Binding is what creates the socket's entry in the folder; it stays there after the
    // descriptor is closed.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A device reads without end; only a privileged user can make one.
    const bool haveDevice = ::mknod(QFile::encodeName(source + "/zero").constData(), S_IFCHR | 0644, makedev(1, 5)) == 0;

    // Done on another thread: reading the pipe would wait for a writer.
    auto withoutWaitingOnThePipe = [&](const std::function<void()>& work) {
        // The work needs a thread of its own, because a future made this way waits in its
        // destructor: leaving without releasing a blocked reader would hang the test. Opening the
        // pipe for writing and closing it again gives that reader an end of file.
        auto done = std::async(std::launch::async, work);
        if (done.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
            ::close(::open(QFile::encodeName(source + "/pipe").constData(), O_WRONLY));   // lets it go on
            ADD_FAILURE() << "waited on the pipe";
        }
        // Waits for the end of the work and rethrows what it threw. It also makes values set by
        // the work, such as text and code, readable here without a race.
        done.get();
    };
    QString text;
    withoutWaitingOnThePipe([&] { text = exceptionText([&] { zipFolderFromTo(source, path("special.zip")); }); });
    EXPECT_EQ(text, QStringLiteral("no exception"));
    ::close(sock);
    auto entries = readWithPython(path("special.zip"));
    // Just main.xml may remain: neither pipe, socket nor device gets so much as an empty entry.
    // The message tells whether the device could be made in this run.
    EXPECT_EQ(entries.size(), 1u) << (haveDevice ? "with a device" : "without a device");
    EXPECT_EQ(entries[QStringLiteral("main.xml")].second, QByteArray("<archive/>"));

    // Asked directly, the pipe is no file to read.
    zipFile handle = zipOpen64(QFile::encodeName(path("direct.zip")).constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(handle);
    zip_fileinfo info = defaultZipFileInfo();
    // writeFileToZip adds data to the entry currently open in the handle, so one is opened by hand
    // before the call.
    ASSERT_EQ(zipOpenNewFileInZip(handle, "pipe", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION), ZIP_OK);
    int code = -1;
    withoutWaitingOnThePipe([&] { code = writeFileToZip(source + "/pipe", handle); });
    // The pipe is reported as a source that can't be read, through the return value and not by an
    // exception.
    EXPECT_EQ(code, VXZipFailureReadSource);
    zipCloseFileInZip(handle);
    zipClose(handle, nullptr);
}

// Two entries within the bound of one entry that together exceed the bound
// of an archive: 2 × 520 MiB of zeros, deflated once by Python and stored
// twice in an archive it builds record by record.
TEST_F(ZipTest, ArchivesExpandingBeyondTheirTotalAreRefusedBeforeAnythingIsWritten)
{
    // The compressor is set to raw deflate (-15), the form zip entries hold, without zlib's own
    // header. The local and central records are written side by side, the central ones being
    // gathered until the data is out, because each needs the offset of its local header.
    const QString script = QStringLiteral(R"(
import sys, struct, zlib
size = 520 << 20
zero = bytes(1 << 20)
squeeze = zlib.compressobj(1, zlib.DEFLATED, -15)
packed = b''.join(squeeze.compress(zero) for _ in range(size >> 20)) + squeeze.flush()
crc = 0
for _ in range(size >> 20): crc = zlib.crc32(zero, crc)
with open(sys.argv[1], 'wb') as out:
    central = b''
    for name in (b'first.bin', b'second.bin', b'third.txt'):
        data, length, check = (packed, size, crc) if name != b'third.txt' else (b'x', 1, zlib.crc32(b'x'))
        method = 8 if name != b'third.txt' else 0
        offset = out.tell()
        out.write(struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, method, 0, 0x21, check, len(data), length, len(name), 0) + name + data)
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, method, 0, 0x21, check, len(data), length,
                               len(name), 0, 0, 0, 0, 0, offset) + name
    start = out.tell()
    out.write(central + struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 3, 3, len(central), start, 0))
)");
    ProcessResult made = python(script, {path("large.zip")});
    ASSERT_EQ(made.exitCode, 0) << made.err.constData();

    QString text = exceptionText([&] { extractZipFromTo(path("large.zip"), path("large")); });
    // Each large entry is under 1024 MiB, but two come to 1040, so the entry named is the second,
    // where the sum passes the bound.
    EXPECT_EQ(text, QStringLiteral("extractZipFromTo failed error = 11, dest = %1, more = second.bin").arg(path("large")));
    EXPECT_FALSE(QFileInfo::exists(path("large")));

    // One accessor holds the first and reads small entries, but not both large ones.
    auto accessor = VXZipAccessor::initWithZipArchivePath(path("large.zip"));
    pf::Ref<pf::Error> error;
    std::optional<QByteArray> first = accessor->fileWithPathError(QStringLiteral("first.bin"), &error);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 520 << 20);
    // Gives up this test's hold on 520 MiB before more is read.
    first.reset();
    // One more byte on top of the first entry still fits. This has to be read before "second.bin",
    // whose failure leaves the accessor unusable.
    EXPECT_EQ(accessor->fileWithPathError(QStringLiteral("third.txt"), &error), QByteArray("x"));
    EXPECT_FALSE(accessor->fileWithPathError(QStringLiteral("second.bin"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), VXZipAccessor::CantReadCurrentItem);
    // The message speaks of one archive, which sets it apart from the bound on one entry that has
    // otherwise the same wording and code.
    EXPECT_TRUE(error->localizedDescription().endsWith(QStringLiteral("“second.bin”: it expands beyond the 1024 MB one archive may hold")))
        << error->localizedDescription().toStdString();
    // Each alone is within bounds.
    EXPECT_EQ(extractFileFromZip(QStringLiteral("second.bin"), path("large.zip"))->size(), 520 << 20);
}

// A large deflated entry asked for is not expanded: an empty file stands in
// its place (so later entries of its name and paths through it fare as
// before) and its deflated bytes come back, as a gzip member that inflates
// to the entry and checks its CRC-32 and size; any other entry of that name
// is expanded as before.
TEST_F(ZipTest, ALargeDeflatedEntryAskedForIsLeftDeflatedWithAnEmptyFileInItsPlace)
{
    QByteArray large;
    // Goes past 70,000 bytes so that the entry exceeds the smallest size asked for below, 64 ×
    // 1024 = 65,536.
    for (int i = 0; large.size() < 70000; ++i)
        large += "<p>paragraph " + QByteArray::number(i) + "</p>";
    const QString main = QStringLiteral("main.xml");
    // An entry is left deflated only when its full name matches, it is deflated and it is large
    // enough; the cases break one condition at a time. With "named twice" the first entry is
    // taken, and the second must not replace the empty file standing there.
    const struct {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> entries;
        bool deflate;
        bool leftDeflated;
        QByteArray expanded;   // what stands at main.xml afterwards
    } cases[] = {
        {"large and deflated", {{main, large}, {QStringLiteral("images/a.png"), "png"}}, true, true, QByteArray()},
        {"stored", {{main, large}}, false, false, large},
        {"small", {{main, "<archive/>"}}, true, false, "<archive/>"},
        {"named twice", {{main, large}, {main, "second"}}, true, true, QByteArray()},
        {"in a folder", {{QStringLiteral("text/main.xml"), large}}, true, false, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = path(QStringLiteral("left.zip"));
        const QString destination = path(QStringLiteral("left"));
        makeWithPython(archive, c.entries, c.deflate);
        // A new request for each case, because extraction records its result in it.
        VXZipEntryLeftDeflated left{.name = main, .smallestSize = 64 * 1024};
        extractZipFromTo(archive, destination, &left);
        EXPECT_EQ(left.taken, c.leftDeflated);
        auto files = tree(destination);
        if (c.entries.front().first == main) {
            ASSERT_EQ(files.count(main), 1u);
            // Compares inside EXPECT_TRUE so that a failure does not print tens of thousands of
            // bytes.
            EXPECT_TRUE(files[main] == c.expanded);
        }
        for (const auto& [name, bytes] : c.entries)
            if (name != main)
                EXPECT_TRUE(files[name] == bytes) << name.toStdString();
        if (!left.taken)
            continue;
        // The member is built from what extraction put into left, so this only makes sense when
        // taken is set.
        const QByteArray member = VXGzipMemberOfZipEntry(left);
        EXPECT_TRUE(VXIsGzipMemberOfZipEntry(member));
        EXPECT_TRUE(gzip_expand(member) == large);
        QByteArray damaged = member;
        // Flips one bit in the middle of the member, which falls into the deflated data and away
        // from the header and the trailer.
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x40);
        EXPECT_FALSE(gzip_expand(damaged)) << "the member checks the entry's CRC-32";
        // Here the data is intact and only the recorded checksum is off by its lowest bit;
        // expansion must fail all the same, which shows that the value from the archive is carried
        // into the member.
        left.crc ^= 1;
        EXPECT_FALSE(gzip_expand(VXGzipMemberOfZipEntry(left)));
    }

    // A path through the entry left deflated fails as one through the file.
    makeWithPython(path(QStringLiteral("through.zip")), {{main, large}, {QStringLiteral("main.xml/inner"), "x"}}, true);
    VXZipEntryLeftDeflated left{.name = main, .smallestSize = 64 * 1024};
    const QString text = exceptionText([&] { extractZipFromTo(path(QStringLiteral("through.zip")), path(QStringLiteral("through")), &left); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("extractZipFromTo failed error = 12"))) << text.toStdString();
    // Although main.xml comes first in this archive, a failed extraction does not report it as
    // taken, so a caller can't go on to use half a result.
    EXPECT_FALSE(left.taken);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("through"))));
}

// An entry past the first room reserved for it (16 MB) comes back whole and
// holds no room beyond its declared size: the buffer grows in place to that
// size rather than doubling past it.
TEST_F(ZipTest, AnEntryLargerThanTheFirstRoomComesBackWholeAtItsSize)
{
    // At 40,000,017 bytes the entry is over twice the first room, so a buffer that doubled would
    // go from 16 to 32 and then to 64 MB, and its capacity would give it away. The bytes can start
    // uninitialized because the loop below sets them all.
    QByteArray bytes(40 * 1000 * 1000 + 17, Qt::Uninitialized);
    uint32_t state = 1;
    for (char& byte : bytes) {
        // A simple generator with a fixed start, relying on unsigned wraparound, so each run has
        // the same data. The first step gives 1103527590, whose upper half is 16838; modulo 16
        // that is 6, the letter "g".
        state = state * 1103515245u + 12345u;
        byte = char('a' + (state >> 16) % 16);
    }
    auto writer = VXZipWriter::zipWriterWithDestFilePath(path("large.zip"));
    ASSERT_TRUE(writer->addFileDataCompress(QStringLiteral("part.xml"), bytes, true));
    writer->close();

    auto accessor = VXZipAccessor::initWithZipArchivePath(path("large.zip"));
    pf::Ref<pf::Error> error;
    std::optional<QByteArray> read = accessor->fileWithPathError(QStringLiteral("part.xml"), &error);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == bytes);
    // Checks the room held as well as the contents, since a caller keeps the spare capacity for as
    // long as it keeps the bytes.
    EXPECT_LE(read->capacity(), bytes.size());
}
