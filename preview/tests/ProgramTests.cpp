// The two programs run as the desktop runs them: the preview's page limit
// from the application's preference, checked with pdfinfo, pdftotext and
// qpdf; the thumbnail made by the thumbnailer file's command line; and
// every kind of bad input answered with one line and nothing written.

#include "preview/tests/PreviewTestSupport.h"

#include "preview/programs/VXPreviewPrograms.h"

#include "pf/UserDefaults.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cairo.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

namespace {

// What one run left behind. The defaults describe a run that has not succeeded, and standard
// output is not kept.
struct ProgramRun {
    // A normal exit gives 0 to 255, so -1 is free to mark a crash.
    int exitCode = -1;
    QStringList errorLines;
    // False when the time limit passed and also when the program could not be started, since
    // waitForFinished returns false for both.
    bool finished = false;
};

// The programs are looked up beside the running test binary, whatever the working directory is:
// /proc/self/exe is a link to that binary, and canonicalPath resolves it and drops the file name.
// The build has to put the programs and the tests into one folder.
QString programPath(const QString& name)
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + name;
}

// Runs an outside tool found through PATH and returns its standard output as UTF-8. Callers that
// need the verdict pass exitCode, which receives -1 after a crash; the others leave it null and
// judge the text.
QString runTool(const QString& tool, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(tool, arguments);
    // The wait is bounded so that a stuck tool cannot block the test run; a process still running
    // when this function returns is killed by the QProcess destructor.
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// googletest builds a new fixture for each test, so files and preferences do not carry over from
// one test to the next. Within one test the runs share the folder, and a stored preference stays
// in force for later runs.
class ProgramTest : public ::testing::Test {
protected:
    PreviewTestFolder folder;

    // The program with the folder as the user's home for preferences and
    // logs; a run past 30 s counts as a hang.
    ProgramRun run(const QString& program, const QStringList& arguments, std::optional<uint64_t> pageCount = {})
    {
        QProcess process;
        // Starting from the inherited environment keeps PATH and the library settings; the entries
        // below replace or add single variables.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // storePreviewLimit writes below this same home/config folder; if one path changes, the
        // other has to follow, or the program no longer finds the stored limit.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path(QStringLiteral("home/config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.path(QStringLiteral("home/data")));
        // The leak checker's report of what it was told to pass over is no
        // output of the program.
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("print_suppressions=0"));
        // Without a count this function adds no variable, and the test layout then gives the
        // sample four pages, as PreviewOfTheSampleShowsEachPagesText expects.
        if (pageCount)
            environment.insert(QStringLiteral("PREVIEW_TEST_PAGE_COUNT"), QString::number(*pageCount));
        process.setProcessEnvironment(environment);
        process.start(programPath(program), arguments);
        ProgramRun result;
        result.finished = process.waitForFinished(30000);
        if (!result.finished)
            process.kill();
        // A crash becomes -1, which fails both kinds of check made below: equal to 0 for success
        // and greater than 0 for a refused input.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Splitting "message\n" gives "message" and an empty string. Dropping empty strings makes
        // that one line, which the tests that expect exactly one error line rely on.
        for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n')))
            if (!line.isEmpty())
                result.errorLines.append(line);
        return result;
    }

    // Writes the limit where a program started by run() looks for the application's preferences.
    // It has to be called before that run, and it replaces the value stored earlier in the same
    // test.
    void storePreviewLimit(int64_t value)
    {
        // The one arg() call fills both places marked %1, so the folder and the ini file carry the
        // same name.
        const QString path = folder.path(QStringLiteral("home/config/%1/%1.ini").arg(VXTarsinApplicationIdentifier));
        pf::UserDefaults::withPath(path)->setIntegerForKey(value, VXQuickViewPreviewLimitKey);
    }
};

TEST(PreviewPageLimit, FollowsThePreference)
{
    // Zero means different things on the two sides: as a result it stands for no limit, while as a
    // preference, in the next line, it gives the default of 10 pages.
    EXPECT_EQ(VXPreviewPageLimitForPreference(-1), 0u) << "no limit";
    EXPECT_EQ(VXPreviewPageLimitForPreference(0), 10u);
    EXPECT_EQ(VXPreviewPageLimitForPreference(3), 3u);
    // The check asks for a huge number without fixing which one. Converted to an unsigned 64-bit
    // value, -7 would be 2^64 - 7, well above 2^62, so no real document reaches the limit.
    EXPECT_GT(VXPreviewPageLimitForPreference(-7), uint64_t(1) << 62) << "a huge count";
}

// One scale serves both directions, so the page keeps its shape: the larger side is brought to the
// maximum and the other follows. For 100 × 50 and a maximum of 256 the scale is 256 / 100 = 2.56,
// giving 256 × 128; small pages are enlarged too.
TEST(ThumbnailFit, FillsTheHeightOfATallPageAndTheWidthOfAnyOther)
{
    const struct {
        const char* what;
        double pageWidth, pageHeight, maximum;
        double scale, width, height;
    } cases[] = {
        {"A4 portrait", 595, 842, 256, 256.0 / 842, 595 * 256.0 / 842, 256},
        {"A4 landscape", 842, 595, 256, 256.0 / 842, 256, 595 * 256.0 / 842},
        {"square", 500, 500, 256, 256.0 / 500, 256, 256},
        {"small page, enlarged", 100, 50, 256, 2.56, 256, 128},
    };
    for (const auto& c : cases) {
        const VXThumbnailFit fit = VXThumbnailFitForPage(c.pageWidth, c.pageHeight, c.maximum, c.maximum);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.what;
        EXPECT_DOUBLE_EQ(fit.width, c.width) << c.what;
        EXPECT_DOUBLE_EQ(fit.height, c.height) << c.what;
    }
    // The table above computes its expected values with the same formula; this figure is written
    // out as a number to check the formula itself: 595 × 256 / 842 = 180.902.
    EXPECT_NEAR(VXThumbnailFitForPage(595, 842, 256, 256).width, 180.90, 0.01);
}

// The order of the cases matters. All of them use one folder and a stored limit is not removed
// again, so the two cases with the limit unset have to come before the first one that stores a
// value.
TEST_F(ProgramTest, PreviewShowsAsManyPagesAsThePreferenceSays)
{
    const struct {
        const char* what;
        // The page count handed to the test layout, as opposed to the number of pages expected in
        // the PDF.
        uint64_t pages;
        std::optional<int64_t> preference;
        int shown;
    } cases[] = {
        {"two pages, limit unset", 2, std::nullopt, 2},
        {"25 pages, limit unset", 25, std::nullopt, 10},
        {"25 pages, limit 0", 25, 0, 10},
        {"25 pages, limit 3", 25, 3, 3},
        {"25 pages, no limit", 25, -1, 25},
        {"25 pages, another negative limit", 25, -7, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.preference)
            storePreviewLimit(*c.preference);
        const QString pdf = folder.path(QStringLiteral("preview.pdf"));
        const ProgramRun result = run(QStringLiteral("tarsin-preview-test-layout"), {sampleDocumentPath(), pdf}, c.pages);
        ASSERT_EQ(result.exitCode, 0) << text(result.errorLines.join(QLatin1Char('\n')));
        EXPECT_TRUE(result.errorLines.isEmpty());
        // This can be checked just for the cases without a preference, because storePreviewLimit
        // creates the very folder that must be absent here.
        if (!c.preference) {
            EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("home/config/") + VXTarsinApplicationIdentifier)))
                << "the application's preferences are read, never written";
        }
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        // The pattern allows for pdfinfo's padding and ends at the line break, so that an expected
        // 2 does not match 25.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.shown)))) << text(info);
        EXPECT_TRUE(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)"))) << text(info);
        const QString shown = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // The last page expected must be there and the one after it must not. With 25 pages and a
        // limit of 3, "Page 3 of 25" is found and "Page 4 of" is not; the total stays 25, so the
        // limit cuts the output and not the page count.
        EXPECT_TRUE(shown.contains(QStringLiteral("Page %1 of %2").arg(c.shown).arg(c.pages))) << text(shown);
        EXPECT_FALSE(shown.contains(QStringLiteral("Page %1 of").arg(c.shown + 1))) << text(shown);
        int qpdfStatus = -1;
        runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &qpdfStatus);
        EXPECT_EQ(qpdfStatus, 0);
        // Removed so that the next case cannot pass on this case's PDF, and so that the listing
        // below holds nothing but the programs' home.
        QFile::remove(pdf);
        // The listing includes hidden entries, so a temporary file with a leading dot would show
        // up as well.
        EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("home")}) << "nothing left beside the output";
    }
}

TEST_F(ProgramTest, PreviewOfTheSampleShowsEachPagesText)
{
    const QString pdf = folder.path(QStringLiteral("sample.pdf"));
    const ProgramRun result = run(QStringLiteral("tarsin-preview-test-layout"), {sampleDocumentPath(), pdf});
    ASSERT_EQ(result.exitCode, 0) << text(result.errorLines.join(QLatin1Char('\n')));
    const QString shown = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(shown.contains(QStringLiteral("Page 1 of 4 flow 1: Tarsin sample document"))) << text(shown);
    // A dot does not match a line break here, so the page's label and its sentence must stand on
    // the same line.
    EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("Page 2 of 4 flow 1: .*This page is written in"))))
        << text(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("Page 4 of 4"))) << text(shown);
}

// The installed program itself, on the real layout: the sample's four A4
// pages, each script's sentence where it was written, a PDF qpdf accepts.
TEST_F(ProgramTest, ThePreviewProgramLaysTheSampleOutOnItsPages)
{
    const QString pdf = folder.path(QStringLiteral("sample.pdf"));
    const ProgramRun result = run(QStringLiteral("tarsin-preview"), {sampleDocumentPath(), pdf});
    ASSERT_EQ(result.exitCode, 0) << text(result.errorLines.join(QLatin1Char('\n')));
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << text(info);
    EXPECT_TRUE(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)"))) << text(info);
    const struct {
        int page;
        const char* sentence;
    } sentences[] = {
        {1, "Tarsin sample document"},
        {2, "This page is written in English."},
        {3, "עמוד זה כתוב בעברית, וכותרתו מופיעה בתוכן העניינים."},
        {4, "هذه الصفحة مكتوبة باللغة العربية، ولها حاشية في أسفلها."},
    };
    for (const auto& expected : sentences) {
        const QString page = QString::number(expected.page);
        // The same number for the first and the last page limits the text to one page, so a
        // sentence that landed on a neighbouring page is not accepted.
        QString shown = runTool(QStringLiteral("pdftotext"),
                                {QStringLiteral("-f"), page, QStringLiteral("-l"), page, pdf, QStringLiteral("-")});
        // pdftotext marks right-to-left lines with embeddings of its own and
        // sets a comma between two right-to-left words before the space: the
        // words are compared, in their order, without the punctuation.
        const QRegularExpression marksAndPunctuation(QStringLiteral("[\\x{202A}-\\x{202E}\\x{200E}\\x{200F}.,،]"));
        // The same characters are taken out of the expected sentence below; removing them on one
        // side alone would make the comparison fail.
        shown.remove(marksAndPunctuation);
        const QString words = QString::fromUtf8(expected.sentence).remove(marksAndPunctuation);
        // simplified() turns line breaks and runs of spaces into single spaces, so a sentence
        // still matches when the layout wraps it over several lines.
        EXPECT_TRUE(shown.simplified().contains(words)) << "page " << expected.page << ": " << text(shown);
    }
    int qpdfStatus = -1;
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &qpdfStatus);
    EXPECT_EQ(qpdfStatus, 0);
}

// Through the real layout: each heading shows its number, drawn by the
// number's own glypher, and its whole title, in both directions.
TEST_F(ProgramTest, PreviewOfTheSampleShowsEachHeadingsNumberAndTitle)
{
    const QString pdf = folder.path(QStringLiteral("sample.pdf"));
    const ProgramRun result = run(QStringLiteral("tarsin-preview"), {sampleDocumentPath(), pdf});
    ASSERT_EQ(result.exitCode, 0) << text(result.errorLines.join(QLatin1Char('\n')));
    const auto page = [&](int number) {
        const QString n = QString::number(number);
        return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
    };
    const QString english = page(2);
    // The line break at the end of each string is part of the check: the title must be complete
    // and end its line, with the number directly before it.
    for (const char* heading : {"1 English\n", "1.1 A table\n", "1.2 A picture\n"})
        EXPECT_TRUE(english.contains(QString::fromUtf8(heading))) << heading << "\n" << text(english);
    const QString hebrew = page(3);
    // Titles alone are compared here; the order of number and title in a right-to-left line of
    // pdftotext is left open.
    for (const char* title : {"עברית", "טבלה"})
        EXPECT_TRUE(hebrew.contains(QString::fromUtf8(title))) << title << "\n" << text(hebrew);
    // U+FFFD is the replacement character, which stands in extracted text where a glyph has no
    // known character.
    for (const QString& shown : {english, hebrew})
        EXPECT_FALSE(shown.contains(QChar(0xFFFD))) << "no glyph drawn without its character\n" << text(shown);
}

TEST_F(ProgramTest, ThumbnailerCommandLineWritesAPageShapedPicture)
{
    // The command line of the thumbnailer file, filled in as the desktop's
    // thumbnail factory does, with the program built with the tests' layout.
    const QString entry = QString::fromUtf8(
        fileContents(qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/desktop/tarsin.thumbnailer")));
    // With the multiline option ^ and $ match at each line, so the Exec line is found wherever it
    // stands in the file.
    const QRegularExpressionMatch exec = QRegularExpression(QStringLiteral("^Exec=(.*)$"),
                                                            QRegularExpression::MultilineOption)
                                             .match(entry);
    ASSERT_TRUE(exec.hasMatch());
    // Split before the placeholders are filled in: a path with a space then stays one argument.
    QStringList command = exec.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(command.value(0), QStringLiteral("tarsin-thumbnail"));
    const QString png = folder.path(QStringLiteral("thumbnail.png"));
    for (QString& word : command)
        word.replace(QStringLiteral("%s"), QStringLiteral("256"))
            .replace(QStringLiteral("%i"), sampleDocumentPath())
            .replace(QStringLiteral("%o"), png);
    // The first word, the program's name, was checked above and is dropped; run() supplies the
    // test-layout program in its place.
    const ProgramRun result = run(QStringLiteral("tarsin-thumbnail-test-layout"), command.mid(1));
    ASSERT_EQ(result.exitCode, 0) << text(result.errorLines.join(QLatin1Char('\n')));

    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.toUtf8().constData());
    // cairo returns a surface object even when the PNG cannot be read, so the status has to be
    // checked before size and pixels are used.
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    // A4 fitted into 256 × 256: the full height, 180.9 wide.
    EXPECT_EQ(height, 256);
    EXPECT_EQ(width, 181);
    EXPECT_NEAR(double(width) / height, 595.0 / 842, 0.01);
    // Mostly white page, and the page's drawing on it.
    const unsigned char* data = cairo_image_surface_get_data(picture);
    // Rows are stepped by the stride in bytes, which cairo may make larger than width × 4.
    const int stride = cairo_image_surface_get_stride(picture);
    int white = 0, dark = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // cairo keeps a pixel as one 32-bit number in the machine's byte order, with alpha in
            // the top byte and blue in the lowest. Reading it as a number makes the masks below
            // independent of that order.
            const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            white += argb == 0xFFFFFFFFu;
            // Counts opaque pixels whose blue part is below 0x40; black ink qualifies, while white
            // and transparent pixels do not.
            dark += (argb & 0xFF) < 0x40 && (argb >> 24) == 0xFF;
        }
    // The pixel data belongs to the surface, so it is destroyed after the counting is done.
    cairo_surface_destroy(picture);
    // For 181 × 256 pixels, more than 23168 have to be pure white.
    EXPECT_GT(white, width * height / 2);
    EXPECT_GT(dark, 50) << "a blank picture";
}

// Asked for a page, the thumbnailer draws that page: another picture than
// the first page's, of the same shape; a page past the last is refused.
TEST_F(ProgramTest, ThumbnailerDrawsThePageAskedFor)
{
    const QString first = folder.path(QStringLiteral("first.png"));
    const QString second = folder.path(QStringLiteral("second.png"));
    const QString program = QStringLiteral("tarsin-thumbnail-test-layout");
    // The last argument gives the document three pages; without -p the picture shows the first of
    // them.
    ASSERT_EQ(run(program, {"-s", "128", sampleDocumentPath(), first}, 3).exitCode, 0);
    const ProgramRun result = run(program, {"-s", "128", "-p", "2", sampleDocumentPath(), second}, 3);
    ASSERT_EQ(result.exitCode, 0) << text(result.errorLines.join(QLatin1Char('\n')));
    for (const QString& png : {first, second}) {
        cairo_surface_t* picture = cairo_image_surface_create_from_png(png.toUtf8().constData());
        ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_height(picture), 128);
        // 595 × 128 / 842 = 90.45, which becomes 90, while 180.9 became 181 in the test above: the
        // width is rounded to the nearest pixel.
        EXPECT_EQ(cairo_image_surface_get_width(picture), 90);
        cairo_surface_destroy(picture);
    }
    EXPECT_NE(fileContents(first), fileContents(second)) << "the first page drawn again";
    const ProgramRun explicitFirst =
        run(program, {"-s", "128", "-p", "1", sampleDocumentPath(), folder.path(QStringLiteral("one.png"))}, 3);
    ASSERT_EQ(explicitFirst.exitCode, 0);
    // The files are compared byte for byte, so "-p 1" must equal the default, and drawing the same
    // page twice must give identical files.
    EXPECT_EQ(fileContents(folder.path(QStringLiteral("one.png"))), fileContents(first));

    // Page 4 of 3 is well formed as a number, so it can be refused only once the page count is
    // known.
    const ProgramRun past = run(program, {"-s", "128", "-p", "4", sampleDocumentPath(), second}, 3);
    EXPECT_EQ(past.exitCode, 1);
    ASSERT_EQ(past.errorLines.size(), 1);
    EXPECT_TRUE(past.errorLines[0].contains(QStringLiteral("no page 4"))) << text(past.errorLines[0]);
}

// Each bad input: one line naming the file (or the usage), a failure
// status, and nothing written at the output or beside it.
TEST_F(ProgramTest, BadInputGetsOneLineAndNothingIsWritten)
{
    struct Case {
        QString what;
        QString program;
        QStringList arguments;
        // Text the one error line must contain: the path at fault, the rejected value or the start
        // of the usage.
        QString named;
    };
    std::vector<Case> cases;
    const QString pdf = folder.path(QStringLiteral("out.pdf"));
    const QString png = folder.path(QStringLiteral("out.png"));
    // Each damaged document is given to both programs, with an output path that does not exist
    // yet. The call also writes the documents into the folder, so it has to come before the
    // listing taken further down.
    for (const UnreadableDocument& document : unreadableDocuments(folder)) {
        cases.push_back({QString::fromLatin1(document.what), QStringLiteral("tarsin-preview"), {document.path, pdf},
                         document.path});
        cases.push_back({QString::fromLatin1(document.what), QStringLiteral("tarsin-thumbnail"),
                         {QStringLiteral("-s"), QStringLiteral("128"), document.path, png}, document.path});
    }
    const QString outputFolder = folder.path(QStringLiteral("Previews"));
    QDir().mkpath(outputFolder);
    // The file inside shows whether the folder was replaced or emptied by a run.
    writeFile(outputFolder + QStringLiteral("/kept.txt"), "kept");
    cases.push_back({"an output that is a folder", "tarsin-preview-test-layout", {sampleDocumentPath(), outputFolder},
                     outputFolder});
    cases.push_back({"an output that is a folder", "tarsin-thumbnail-test-layout",
                     {"-s", "128", sampleDocumentPath(), outputFolder}, outputFolder});
    const QString unreachable = folder.path(QStringLiteral("no/such/folder/out.pdf"));
    cases.push_back({"an output in a missing folder", "tarsin-preview-test-layout", {sampleDocumentPath(), unreachable},
                     unreachable});
    // A pipe (as a device would) must stay what it is, not be renamed over.
    const QString pipe = folder.path(QStringLiteral("pipe.pdf"));
    // Opening a pipe for writing normally waits for a reader, and none exists here, so a program
    // that simply opened its output would show up as a hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    cases.push_back({"an output that is a pipe", "tarsin-preview-test-layout", {sampleDocumentPath(), pipe}, pipe});
    cases.push_back({"an output that is a pipe", "tarsin-thumbnail-test-layout",
                     {"-s", "128", sampleDocumentPath(), pipe}, pipe});
    // Here a parent in the output path exists but is a file, a different failure from the missing
    // folder above.
    writeFile(folder.path(QStringLiteral("notes.txt")), "a file, not a folder");
    const QString throughAFile = folder.path(QStringLiteral("notes.txt/out.pdf"));
    cases.push_back({"an output inside a file", "tarsin-preview-test-layout", {sampleDocumentPath(), throughAFile},
                     throughAFile});
    cases.push_back({"no arguments", "tarsin-preview", {}, "usage: tarsin-preview DOCUMENT OUTPUT.pdf"});
    cases.push_back({"one argument too many", "tarsin-preview", {sampleDocumentPath(), pdf, pdf}, "usage:"});
    cases.push_back({"no size option", "tarsin-thumbnail", {sampleDocumentPath(), png}, "usage:"});
    for (const char* page : {"0", "-1", "two"})
        cases.push_back({QStringLiteral("page %1").arg(page), "tarsin-thumbnail-test-layout",
                         {"-s", "128", "-p", page, sampleDocumentPath(), png}, QString::fromLatin1(page)});
    // The word after -p is the document's path here, and the answer expected is the usage, not a
    // message about a bad page number.
    cases.push_back({"a page option without its number", "tarsin-thumbnail",
                     {"-s", "128", "-p", sampleDocumentPath(), png}, "usage:"});
    for (const char* size : {"0", "-5", "big", "100000"})
        cases.push_back({QStringLiteral("size %1").arg(size), "tarsin-thumbnail-test-layout",
                         {"-s", size, sampleDocumentPath(), png}, QString::fromLatin1(size)});

    // Taken after all inputs are in place and before the first run, so it does not contain the
    // programs' home folder; that is why "home" is removed from the later listings before they are
    // compared.
    const QStringList before = folder.entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.program + QStringLiteral(": ") + c.what));
        const ProgramRun result = run(c.program, c.arguments);
        EXPECT_TRUE(result.finished) << "a hang";
        // Greater than 0, and not merely different from 0, because a crash is reported as -1 and
        // must not count as a proper refusal.
        EXPECT_GT(result.exitCode, 0);
        // An assertion, since the next line reads the first element and needs it to exist.
        ASSERT_EQ(result.errorLines.size(), 1) << text(result.errorLines.join(QLatin1Char('\n')));
        EXPECT_TRUE(result.errorLines[0].contains(c.named)) << text(result.errorLines[0]);
        QStringList after = folder.entries();
        after.removeAll(QStringLiteral("home"));
        EXPECT_EQ(after, before);
        // entries() lists the top level alone, so the contents of this folder are checked
        // separately.
        EXPECT_EQ(QDir(outputFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("kept.txt")});
        // lstat looks at the path itself without following a link, so a file or link put in the
        // pipe's place would be noticed.
        struct stat node {};
        EXPECT_TRUE(lstat(QFile::encodeName(pipe).constData(), &node) == 0 && S_ISFIFO(node.st_mode));
    }
}

// Renaming a finished file over the link would turn the link into a plain file and leave the old
// text in real.pdf. The checks rule out both, and the final listing shows no temporary file beside
// them.
TEST_F(ProgramTest, AnOutputThatIsALinkFillsTheFileItNames)
{
    const QString file = folder.path(QStringLiteral("real.pdf"));
    const QString link = folder.path(QStringLiteral("link.pdf"));
    writeFile(file, "the previous preview");
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_EQ(run(QStringLiteral("tarsin-preview-test-layout"), {sampleDocumentPath(), link}).exitCode, 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(fileContents(file).startsWith("%PDF-"));
    EXPECT_EQ(folder.entries(), (QStringList{QStringLiteral("home"), QStringLiteral("link.pdf"), QStringLiteral("real.pdf")}));
}

// The failing run comes first, while the old contents are in place, and must leave them as they
// are; the same path is then given to a run that succeeds and has to hold a PDF afterwards.
TEST_F(ProgramTest, AnOutputInPlaceIsReplacedOnlyBySuccess)
{
    const QString pdf = folder.path(QStringLiteral("out.pdf"));
    writeFile(pdf, "the previous preview");
    ASSERT_NE(run(QStringLiteral("tarsin-preview"), {folder.path(QStringLiteral("Missing.tarsin")), pdf}).exitCode, 0);
    EXPECT_EQ(fileContents(pdf), QByteArray("the previous preview"));
    ASSERT_EQ(run(QStringLiteral("tarsin-preview-test-layout"), {sampleDocumentPath(), pdf}).exitCode, 0);
    EXPECT_TRUE(fileContents(pdf).startsWith("%PDF-"));
}

} // namespace
