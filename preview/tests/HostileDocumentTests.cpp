// Hostile and huge documents through the programs as the desktop runs them:
// each either gives its picture or one line naming the file and what is
// wrong, never a crash or a hang, and leaves nothing beside the output.

#include "platform/testing/TestSupport.h"
#include "preview/testing/HostileDocuments.h"
#include "preview/tests/PreviewTestSupport.h"

#include "document/format/VXTarsinXMLUnarchiver.h"
#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "pf/GraphicsContext.h"
#include "pf/Array.h"
#include "preview/loader/VXDocumentTypeIdentifiers.h"
#include "foundation/codec/VXCRCAndGzip.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/values/VXDeepEquality.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "preview/programs/VXOutputFile.h"

#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <tuple>
#include <utility>
#include <unistd.h>

namespace {

struct HostileRun {
    bool finished = false;
    int exitCode = -1;
    QStringList errorLines;
};

QString hostileProgramPath(const QString& name)
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + name;
}

class HostileDocumentTest : public ::testing::Test {
protected:
    PreviewTestFolder folder;

    // The program with the folder as the user's home; a run past 60 s
    // counts as a hang.
    HostileRun run(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(extra);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path(QStringLiteral("home/config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path(QStringLiteral("home/data")));
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("print_suppressions=0"));
        process.setProcessEnvironment(environment);
        process.start(hostileProgramPath(program), arguments);
        HostileRun result;
        result.finished = process.waitForFinished(60000);
        if (!result.finished)
            process.kill();
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n')))
            if (!line.isEmpty())
                result.errorLines.append(line);
        return result;
    }

    HostileRun thumbnail(const QString& document)
    {
        return run(QStringLiteral("tarsin-thumbnail"),
                   {QStringLiteral("-s"), QStringLiteral("128"), document, folder.path(QStringLiteral("out.png"))});
    }

    // A picture made, and nothing said.
    void expectPicture(const QString& document)
    {
        const HostileRun result = thumbnail(document);
        EXPECT_TRUE(result.finished) << "a hang";
        EXPECT_EQ(result.exitCode, 0) << text(result.errorLines.join(QLatin1Char('\n')));
        EXPECT_TRUE(fileContents(folder.path(QStringLiteral("out.png"))).startsWith("\x89PNG"));
        QFile::remove(folder.path(QStringLiteral("out.png")));
    }

    // One line naming the document and saying what is wrong, nothing written.
    void expectRefusal(const QString& document, const QString& reason)
    {
        const HostileRun result = thumbnail(document);
        EXPECT_TRUE(result.finished) << "a hang";
        EXPECT_EQ(result.exitCode, 1);
        ASSERT_EQ(result.errorLines.size(), 1) << text(result.errorLines.join(QLatin1Char('\n')));
        EXPECT_TRUE(result.errorLines[0].startsWith(QStringLiteral("tarsin-thumbnail: ") + document))
            << text(result.errorLines[0]);
        EXPECT_TRUE(result.errorLines[0].contains(reason)) << text(result.errorLines[0]);
        EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("out.png"))));
    }
};

// Laying out and freeing a nested text recurses once a level: the reader
// takes objects as deep as its limit, which lay out and draw, and refuses
// one more, and thousands more, with the reason.
TEST_F(HostileDocumentTest, ObjectsNestedBeyondTheLimitAreRefusedAndAtTheLimitDrawn)
{
    const int limit = VXTarsinXMLUnarchiver::maximumObjectNesting;
    const QString tooDeep = QStringLiteral("more than %1 deep").arg(limit);
    const struct {
        const char* what;
        QByteArray (*make)(int);
    } kinds[] = {
        {"tables in cells", [](int depth) { return hostile::nestedTables(depth); }},
        {"text boxes in text boxes", &hostile::nestedTextBoxes},
    };
    int made = 0;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const auto package = [&](int depth) {
            return hostile::packageFolder(folder.path(QStringLiteral("Nested%1.tarsin").arg(++made)),
                                          hostile::mainXMLWithText(sampleDocumentPath(), kind.make(depth)));
        };
        expectPicture(package(limit));
        expectRefusal(package(limit + 1), tooDeep);
        expectRefusal(package(10000), tooDeep);
    }
}

// A pipe named as the document would be read for as long as its writer
// stays: both programs refuse it without opening it.
TEST_F(HostileDocumentTest, APipeGivenAsTheDocumentIsRefusedWithoutWaiting)
{
    const QString pipe = folder.path(QStringLiteral("pipe.tarsin"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    expectRefusal(pipe, QStringLiteral("not a file or folder"));
    const HostileRun preview = run(QStringLiteral("tarsin-preview"), {pipe, folder.path(QStringLiteral("out.pdf"))});
    EXPECT_TRUE(preview.finished) << "a hang";
    EXPECT_EQ(preview.exitCode, 1);
    EXPECT_EQ(preview.errorLines, QStringList{QStringLiteral("tarsin-preview: %1: not a file or folder").arg(pipe)});
}

// The reader takes a main text stored packed as main.xml.gz; so do the
// programs, in a folder and zipped.
TEST_F(HostileDocumentTest, AMainTextStoredPackedIsShown)
{
    const std::optional<QByteArray> packed = gzip_compress(hostile::mainXMLWithText(sampleDocumentPath(), hostile::paragraph("packed")));
    ASSERT_TRUE(packed);
    const QString inFolder =
        hostile::packageFolder(folder.path(QStringLiteral("Packed.tarsin")), *packed, QStringLiteral("main.xml.gz"));
    expectPicture(inFolder);
    const QString zipped = folder.path(QStringLiteral("PackedZipped.tarsin"));
    zipFolderFromTo(inFolder, zipped);
    expectPicture(zipped);
    const HostileRun preview = run(QStringLiteral("tarsin-preview"), {zipped, folder.path(QStringLiteral("out.pdf"))});
    EXPECT_EQ(preview.exitCode, 0) << text(preview.errorLines.join(QLatin1Char('\n')));
}

// Killed at any moment while it reads, lays out or writes, the preview
// leaves at its output the old file or the whole new one, and nothing
// beside it: the answer has no name until it is complete.
TEST_F(HostileDocumentTest, APreviewKilledAtAnyMomentLeavesNothingBesideItsOutput)
{
    const QString output = folder.path(QStringLiteral("out.pdf"));
    const QStringList arguments{sampleDocumentPath(), output};
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), arguments).exitCode, 0);
    const qint64 whole = clock.elapsed();
    const QByteArray finished = fileContents(output);
    writeFile(output, "the previous preview");
    for (int kill = 0; kill < 15; ++kill) {
        const int signal = kill % 3 == 2 ? SIGKILL : (kill % 3 == 1 ? SIGINT : SIGTERM);
        const qint64 delay = qint64(QRandomGenerator::global()->bounded(double(whole)));
        SCOPED_TRACE(::testing::Message() << "signal " << signal << " after " << delay << " ms of " << whole);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path(QStringLiteral("home/config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path(QStringLiteral("home/data")));
        process.setProcessEnvironment(environment);
        process.start(hostileProgramPath(QStringLiteral("tarsin-preview")), arguments);
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(uint64_t(delay));
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(text(folder.entries().join(QLatin1Char(' '))), "home out.pdf");
        const QByteArray left = fileContents(output);
        EXPECT_TRUE(left == "the previous preview" || left.size() == finished.size()) << left.size();
        writeFile(output, "the previous preview");
    }
}

// Where no unnamed file can be had, the hidden file beside the output is
// removed when the program is ended by SIGTERM or SIGINT.
TEST_F(HostileDocumentTest, TheNamedTemporaryFileGoesWhenTheProgramIsEnded)
{
    for (int signal : {SIGTERM, SIGINT}) {
        const QString output = folder.path(QStringLiteral("named.pdf"));
        const pid_t child = pftest::forkTestChild();
        ASSERT_GE(child, 0);
        if (child == 0) {
            VXOutputFile file(output, false);
            QString reason;
            if (!file.prepare(&reason) || file.isUnnamed() || !QFileInfo::exists(file.temporaryPath()))
                _exit(3);
            writeFile(file.temporaryPath(), "half a preview");
            raise(signal);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(text(folder.entries().join(QLatin1Char(' '))), "");
    }
}

QString pdfPageSizeOf(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.section(QLatin1Char(':'), 1).section(QStringLiteral(" pts"), 0, 0).trimmed();
    return QString();
}

// A number out of range where it is read is brought within range, so the
// rest still draws: characters of any size, papers of any size (a PDF page
// is at most 14,400 units a side; a paper of no size is the default one).
TEST_F(HostileDocumentTest, NumbersOutOfRangeAreBroughtWithinItAndThePagesDrawn)
{
    const QByteArray text = hostile::paragraph("Hostile numbers");
    const struct {
        const char* what;
        QByteArray fontSize;
        QByteArray paper;
        const char* pageSize;
    } cases[] = {
        {"characters of 100,000 points", "100000", "", "595 x 842"},
        {"characters of a 64-bit size", "99999999999999999999", "", "595 x 842"},
        {"characters of 1e308 points", "1e308", "", "595 x 842"},
        {"characters of no number", "nan", "", "595 x 842"},
        {"characters of infinite size", "inf", "", "595 x 842"},
        {"a paper of ten million points", "13", "width='10000000' height='10000000'", "14400 x 14400"},
        {"a paper of no size", "13", "width='0' height='0'", "595 x 842"},
        {"a paper of one point", "13", "width='1' height='1'", "595 x 842"},
        {"a paper of negative size", "13", "width='-5' height='-5'", "595 x 842"},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray xml = hostile::mainXMLWithText(sampleDocumentPath(), text, c.paper.isEmpty() ? QByteArray() : "<paper-size " + c.paper + "/>");
        xml.replace("<main-font-size value='13'/>", "<main-font-size value='" + c.fontSize + "'/>");
        const QString document = hostile::packageFolder(folder.path(QStringLiteral("Numbers%1.tarsin").arg(++made)), xml);
        const QString pdf = folder.path(QStringLiteral("numbers.pdf"));
        const HostileRun result = run(QStringLiteral("tarsin-preview"), {document, pdf});
        ASSERT_EQ(result.exitCode, 0) << ::text(result.errorLines.join(QLatin1Char('\n')));
        EXPECT_EQ(::text(pdfPageSizeOf(pdf)), c.pageSize);
        expectPicture(document);
    }
}

// Each unreadable document is told by what is wrong with it, naming what
// the user could look for, not by the reader's state.
TEST_F(HostileDocumentTest, ReadingFailuresSayWhatIsWrongInTheUsersWords)
{
    const QByteArray xml = hostile::mainXMLWithText(sampleDocumentPath(), hostile::paragraph("words"));
    QByteArray wrongKind = xml;
    wrongKind.replace("<c style='cs-0' lang='tl-0'>words", "<c style='ps-0' lang='tl-0'>words");
    QByteArray missing = xml;
    missing.replace("<c style='cs-0' lang='tl-0'>words", "<c style='cs-9' lang='tl-0'>words");
    QByteArray entities = xml;
    entities.replace("<archive ", "<!DOCTYPE archive [<!ENTITY word \"words\">]><archive ");
    const struct {
        const char* what;
        QByteArray mainXML;
        const char* reason;
    } cases[] = {
        {"an empty main.xml", QByteArray(), "its main.xml is empty"},
        {"a run's style naming a paragraph style", wrongKind, "its \"style\" reference \"ps-0\" names an object of another kind"},
        {"a style the document does not hold", missing, "it refers to a style or object \"cs-9\" that it does not hold"},
        {"entity definitions", entities, "declares a document type or entities"},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefusal(hostile::packageFolder(folder.path(QStringLiteral("Unreadable%1.tarsin").arg(++made)), c.mainXML),
                      QString::fromUtf8(c.reason));
    }
    QByteArray noise(3000, 0);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char(QRandomGenerator::global()->bounded(256));
    noise[0] = 'x';   // not the start of a zip archive
    writeFile(folder.path(QStringLiteral("Noise.tarsin")), noise);
    expectRefusal(folder.path(QStringLiteral("Noise.tarsin")),
                  QStringLiteral("neither a package (a zip archive or a folder) nor a document of an older version"));
}

// One paragraph of millions of characters (a few kilobytes zipped) would
// take gigabytes to lay out: past the budget the document is refused.
TEST_F(HostileDocumentTest, AParagraphBeyondTheBudgetIsTooLargeToShow)
{
    const qsizetype words = qsizetype(VXPreviewMaximumParagraphLength / 10 + 1);
    const QString package = hostile::packageFolder(
        folder.path(QStringLiteral("Long.tarsin")),
        hostile::mainXMLWithText(sampleDocumentPath(), hostile::paragraph(QByteArray("abcd efgh ").repeated(words))));
    const QString zipped = folder.path(QStringLiteral("LongZipped.tarsin"));
    zipFolderFromTo(package, zipped);
    QDir(package).removeRecursively();
    expectRefusal(zipped, QStringLiteral("it is too large to show (a paragraph of 20000"));
}

#if defined(__SANITIZE_ADDRESS__)
// An allocation that fails on the way (here the address sanitizer's
// allocator refuses anything over 32 MiB, which the glyphs of a long
// paragraph held whole take: an explicit embedding at its start leaves no
// place to cut it into stretches) ends either program with the reason, not
// an uncaught exception, and what was made on the way is freed.
TEST_F(HostileDocumentTest, AnAllocationThatFailsEndsTheProgramWithTheReason)
{
    const QString package = hostile::packageFolder(
        folder.path(QStringLiteral("Long.tarsin")),
        hostile::mainXMLWithText(sampleDocumentPath(),
                                 hostile::paragraph("\u202B" + QByteArray("abcd efgh ").repeated(60000))));
    QProcessEnvironment limited;
    limited.insert(QStringLiteral("ASAN_OPTIONS"),
                   qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":allocator_may_return_null=1:max_allocation_size_mb=32"));
    const QString reason = QStringLiteral(": it is too large to show (memory ran out)");
    const HostileRun thumbnail = run(QStringLiteral("tarsin-thumbnail"),
                                     {QStringLiteral("-s"), QStringLiteral("128"), package, folder.path(QStringLiteral("out.png"))},
                                     limited);
    const HostileRun preview = run(QStringLiteral("tarsin-preview"), {package, folder.path(QStringLiteral("out.pdf"))}, limited);
    for (auto [name, result] : {std::pair{"tarsin-thumbnail", thumbnail}, std::pair{"tarsin-preview", preview}}) {
        SCOPED_TRACE(name);
        // The sanitizer says so itself when it refuses ("==pid==WARNING: …").
        result.errorLines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("==")); });
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        ASSERT_EQ(result.errorLines.size(), 1) << text(result.errorLines.join(QLatin1Char('\n')));
        EXPECT_EQ(result.errorLines[0], QString::fromLatin1(name) + QStringLiteral(": ") + package + reason);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("out.png"))));
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("out.pdf"))));
    // Without the limit the same document draws.
    expectPicture(package);
}
#endif

// The first page of a document, drawn into a picture of its own size, and
// how many pages the flow planned.
struct FirstPage {
    QByteArray pixels;
    uint64_t plannedPages = 0;
    uint64_t characters = 0;   // of the main text, as read
};

// The main.xml with a comment in front that makes it too large to be read
// at once: it is then read in pieces.
QByteArray withLargeComment(const QByteArray& xml)
{
    const qsizetype at = xml.indexOf("?>") + 2;
    return xml.left(at) + "<!--" + QByteArray(1200 * 1024, 'c') + "-->" + xml.mid(at);
}

FirstPage firstPageOf(const QString& document, uint64_t pagesShown)
{
    auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUtiPagesShown(
        document, VXDocumentTypeIdentifierForPath(document), pagesShown);
    FirstPage first;
    first.plannedPages = loader->plannedPages()->count();
    first.characters = loader->documentAttributedString() ? loader->documentAttributedString()->length() : 0;
    const pf::Size size = loader->firstPageSize();
    auto context = pf::GraphicsContext::createImage(int(size.width), int(size.height));
    loader->renderToThumbnailContext(context.get());
    const QString png = QDir::temp().filePath(QStringLiteral("first-page-%1.png").arg(QRandomGenerator::global()->generate()));
    EXPECT_TRUE(context->writePNG(png));
    first.pixels = fileContents(png);
    QFile::remove(png);
    return first;
}

// The thumbnail's flow stops once its page is settled: its first page is the
// first page of the whole flow, pixel for pixel, on the sample and on long
// generated documents (paragraphs that cross pages, notes, a table across
// pages); a document that may show its number of pages is flowed whole.
TEST_F(HostileDocumentTest, TheThumbnailsShortFlowDrawsTheFirstPageOfTheWholeFlow)
{
    QByteArray paragraphs;
    for (int i = 0; i < 120; ++i)
        paragraphs += hostile::paragraph(QByteArray("Paragraph ") + QByteArray::number(i) +
                                         QByteArray(" of words that run on over the line and more.").repeated(6) +
                                         (i % 7 == 0 ? "<note stream='nsm-0'>" + hostile::paragraph("A note.") + "</note>" : ""));
    const QByteArray table = hostile::tableOfRows(300);
    QByteArray pageCount = hostile::paragraph("Page <page-number/> of <total-number-of-pages/>") + paragraphs;
    // A main text read in pieces whose markup passes what the first page
    // may need after some paragraphs (a long comment between them): read in
    // part when those paragraphs settle the page, else whole.
    const auto withCommentAfter = [&](int paragraphCount) {
        qsizetype at = 0;
        for (int i = 0; i < paragraphCount; ++i)
            at = paragraphs.indexOf(hostile::kParagraphEnd, at) + hostile::kParagraphEnd.size();
        return paragraphs.left(at) + "<!--" + QByteArray(1200 * 1024, 'c') + "-->" + paragraphs.mid(at);
    };
    const QByteArray book = withCommentAfter(60);
    const QByteArray tooLittle = withCommentAfter(3);
    const struct {
        const char* what;
        QString document;
        bool stopsEarly;
        bool readInPart = false;
    } cases[] = {
        {"the sample", sampleDocumentPath(), false},
        {"long paragraphs and notes",
         hostile::packageFolder(folder.path(QStringLiteral("Long.tarsin")), hostile::mainXMLWithText(sampleDocumentPath(), paragraphs)),
         true},
        {"a table across pages",
         hostile::packageFolder(folder.path(QStringLiteral("Table.tarsin")), hostile::mainXMLWithText(sampleDocumentPath(), table)),
         true},
        {"a count of pages",
         hostile::packageFolder(folder.path(QStringLiteral("Count.tarsin")), hostile::mainXMLWithText(sampleDocumentPath(), pageCount)),
         false},
        {"a count of pages in a main text read in pieces",
         hostile::packageFolder(folder.path(QStringLiteral("Large count.tarsin")), withLargeComment(hostile::mainXMLWithText(sampleDocumentPath(), pageCount))),
         false},
        {"a long text read in part",
         hostile::packageFolder(folder.path(QStringLiteral("Book.tarsin")), hostile::mainXMLWithText(sampleDocumentPath(), book)),
         true, true},
        {"a text whose part read holds too little",
         hostile::packageFolder(folder.path(QStringLiteral("Little.tarsin")), hostile::mainXMLWithText(sampleDocumentPath(), tooLittle)),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FirstPage whole = firstPageOf(c.document, 0);
        const FirstPage shown = firstPageOf(c.document, 1);
        ASSERT_FALSE(whole.pixels.isEmpty());
        EXPECT_TRUE(shown.pixels == whole.pixels) << "the first page differs";
        EXPECT_EQ(shown.characters < whole.characters, c.readInPart);
        if (c.stopsEarly) {
            EXPECT_GT(whole.plannedPages, 8u);
            EXPECT_LT(shown.plannedPages, whole.plannedPages);
        } else {
            EXPECT_EQ(shown.plannedPages, whole.plannedPages);
        }
    }
}

// The text bound holds for a flow of the whole text: the first pages of a
// longer text are laid out alone and drawn as the whole flow draws them,
// while every page, or pages that need the whole flow (a count of pages),
// are refused with the reason and keep the text.
TEST_F(HostileDocumentTest, TheFirstPagesOfATextBeyondTheBoundAreLaidOutAlone)
{
    QByteArray paragraphs;
    for (int i = 0; i < 120; ++i)
        paragraphs += hostile::paragraph(QByteArray("Paragraph ") + QByteArray::number(i) +
                                         QByteArray(" of words that run on over the line and more.").repeated(6));
    const QString plain = hostile::packageFolder(folder.path(QStringLiteral("Long.tarsin")),
                                                 hostile::mainXMLWithText(sampleDocumentPath(), paragraphs));
    const QString counted = hostile::packageFolder(
        folder.path(QStringLiteral("Count.tarsin")),
        hostile::mainXMLWithText(sampleDocumentPath(),
                                 hostile::paragraph("Page <page-number/> of <total-number-of-pages/>") + paragraphs));
    const FirstPage whole = firstPageOf(plain, 0);
    ASSERT_FALSE(whole.pixels.isEmpty());
    const auto bounded = [](const QString& document, uint64_t pagesShown) {
        auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(document, VXDocumentTypeIdentifierForPath(document));
        loader->setPagesShown(pagesShown);
        loader->setWholeFlowTextBound(loader->documentAttributedString()->length() / 2);
        loader->plannedPages();
        return loader;
    };

    auto shown = bounded(plain, 1);
    EXPECT_EQ(shown->loadingError(), nullptr);
    EXPECT_GT(shown->plannedPages()->count(), 0u);
    EXPECT_LT(shown->plannedPages()->count(), whole.plannedPages);
    const pf::Size size = shown->firstPageSize();
    auto context = pf::GraphicsContext::createImage(int(size.width), int(size.height));
    ASSERT_TRUE(shown->renderToThumbnailContext(context.get()));
    const QString png = folder.path(QStringLiteral("bounded.png"));
    ASSERT_TRUE(context->writePNG(png));
    EXPECT_TRUE(fileContents(png) == whole.pixels) << "the first page differs";

    for (const auto& [what, document, pagesShown] :
         {std::tuple{"every page", plain, uint64_t(0)}, std::tuple{"a count of pages", counted, uint64_t(1)}}) {
        SCOPED_TRACE(what);
        auto refused = bounded(document, pagesShown);
        ASSERT_NE(refused->loadingError(), nullptr);
        const uint64_t length = refused->documentAttributedString()->length();
        EXPECT_EQ(refused->loadingError()->localizedDescription(),
                  document + QStringLiteral(": it is too large to show (%1 characters; at most %2 are shown)")
                                 .arg(length)
                                 .arg(length / 2));
        EXPECT_EQ(refused->plannedPages()->count(), 0u);
    }
}

// Whether the document reads in a child process whose files may not grow
// past 64 KiB: a zipped document whose main text is larger must then read
// it without writing it anywhere first.
bool readsWithLittleRoomForFiles(const QString& document)
{
    const pid_t child = pftest::forkTestChild();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(document, VXDocumentTypeIdentifierForPath(document));
        ::_exit(loader->hasDocument() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A zipped document reads as the folder it was zipped from, the sample and
// a long generated book (notes, a table across pages) alike: the same text,
// the same pages drawn the same. The reads of the package itself are
// compared deeply in the package's tests. Its main text is read straight
// from the archive: opening it needs no room in the temporary folder.
TEST_F(HostileDocumentTest, AZippedDocumentReadsAsItsFolderWithoutExpandingItsMainText)
{
    QByteArray book;
    for (int i = 0; i < 4000; ++i)
        book += hostile::paragraph(QByteArray("Paragraph ") + QByteArray::number(i) +
                                   QByteArray(" of words that run on over the line and more.").repeated(4) +
                                   (i % 9 == 0 ? "<note stream='nsm-0'>" + hostile::paragraph("A note.") + "</note>" : ""));
    book += hostile::tableOfRows(200);
    const QByteArray bookXML = hostile::mainXMLWithText(sampleDocumentPath(), book);
    ASSERT_GT(bookXML.size(), 1 << 20);
    const QString sampleFolder = folder.path(QStringLiteral("Sample folder.tarsin"));
    extractZipFromTo(sampleDocumentPath(), sampleFolder);
    const QString bookFolder = hostile::packageFolder(folder.path(QStringLiteral("Book folder.tarsin")), bookXML);
    const QString zippedBook = folder.path(QStringLiteral("Book.tarsin"));
    zipFolderFromTo(bookFolder, zippedBook);

    for (const auto& [what, zipped, unzipped] : {std::tuple{"the sample", sampleDocumentPath(), sampleFolder},
                                                 std::tuple{"a long book", zippedBook, bookFolder}}) {
        SCOPED_TRACE(what);
        auto fast = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(zipped, VXDocumentTypeIdentifierForPath(zipped));
        auto full = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(unzipped, VXDocumentTypeIdentifierForPath(unzipped));
        ASSERT_TRUE(fast->hasDocument() && full->hasDocument());
        EXPECT_EQ(fast->documentAttributedString()->string(), full->documentAttributedString()->string());
        const FirstPage fastPage = firstPageOf(zipped, 1);
        const FirstPage fullPage = firstPageOf(unzipped, 1);
        EXPECT_EQ(fastPage.plannedPages, fullPage.plannedPages);
        EXPECT_TRUE(fastPage.pixels == fullPage.pixels) << "the first page differs";
    }
    EXPECT_TRUE(readsWithLittleRoomForFiles(zippedBook));
}

} // namespace
