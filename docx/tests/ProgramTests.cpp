// The road from a DOCX to pages, as whole processes: tarsin-docx-convert
// makes a package of each fixture and tarsin-preview draws all its pages;
// the page count must come within 15 % of the office suite's PDF of the
// same file (fixtures/page-counts.txt), and each numbered list item must
// carry its label number. Bad files give a clear line and no package.

#include "docx/tests/DocxTestSupport.h"

#include "preview/programs/VXPreviewPrograms.h"

#include "pf/Geometry.h"
#include "pf/UserDefaults.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using namespace docxtest;

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString errors;
};

class DocxProgramTest : public ::testing::Test {
protected:
    // Beside this test program: build/<tree>/docx and the preview's.
    static QString program(const QString& name)
    {
        const QString here = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        if (name == QLatin1String("tarsin-preview"))
            return here + QStringLiteral("/../preview/tarsin-preview");
        if (name == QLatin1String("tarsin-export"))
            return here + QStringLiteral("/../exchange-programs/tarsin-export");
        if (name == QLatin1String("tarsin-rtf-import"))
            return here + QStringLiteral("/../exchange-programs/tarsin-rtf-import");
        if (name == QLatin1String("tarsin-rtf-export"))
            return here + QStringLiteral("/../exchange-programs/tarsin-rtf-export");
        return here + QStringLiteral("/") + name;
    }
    ProgramRun run(const QString& name, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("home/config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder_.filePath(QStringLiteral("home/data")));
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("print_suppressions=0"));
        process.setProcessEnvironment(environment);
        process.start(program(name), arguments);
        ProgramRun result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    void SetUp() override
    {
        // Every page, not the first ten.
        pf::UserDefaults::withPath(
            folder_.filePath(QStringLiteral("home/config/%1/%1.ini").arg(VXTarsinApplicationIdentifier)))
            ->setIntegerForKey(-1, VXQuickViewPreviewLimitKey);
    }
    QTemporaryDir folder_;
};

int pdfPages(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(30000);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfText(const QString& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// A package of the body's paragraphs over the numbering part given, as the
// office suite opens it (with its content types).
void writeListPackage(const QString& path, const QByteArray& body, const QByteArray& numberingPart)
{
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/numbering.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/></Types>";
    Parts parts = minimalPackage(body, relationship("rId1", "numbering", "numbering.xml"),
                                 {{QStringLiteral("word/numbering.xml"),
                                   "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                       + numberingPart + "</w:numbering>"}});
    parts.insert(parts.begin(), {QStringLiteral("[Content_Types].xml"), types});
    writePackage(path, parts);
}

QByteArray listItem(const char* text, int numID, int level, const QByteArray& properties = {})
{
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + QByteArray::number(level) + "\"/><w:numId w:val=\""
        + QByteArray::number(numID) + "\"/></w:numPr>" + properties + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

QByteArray listLevel(int level, const char* format, const QByteArray& text, int left, int hanging)
{
    return "<w:lvl w:ilvl=\"" + QByteArray::number(level) + "\"><w:start w:val=\"1\"/><w:numFmt w:val=\"" + format
        + "\"/><w:lvlText w:val=\"" + text + "\"/><w:pPr><w:ind w:left=\"" + QByteArray::number(left) + "\" w:hanging=\""
        + QByteArray::number(hanging) + "\"/></w:pPr></w:lvl>";
}

// The label before each item's text in a plain-text reading, by the text.
std::map<QString, QString> labelsOfLines(const QString& text)
{
    static const QRegularExpression labelled(QStringLiteral("^\\s*(\\S+)\\s+(\\S.*)$"));
    std::map<QString, QString> found;
    for (const QString& line : QString(text).remove(QChar(0xFEFF)).split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch match = labelled.match(line); match.hasMatch())
            found[match.captured(2).trimmed()] = match.captured(1);
    return found;
}

struct NumberedItem {
    QString text;
    int theirs = 0;     // the office suite's label number
    int expected = 0;   // ours
};

// The numbered items of the office suite's reading of a fixture, with the
// number each must have in our pages: the same, the file's own numbering
// (a numbered list straight after a bulleted one starts where the file
// says, not where the bullets' count left off).
std::vector<NumberedItem> numberedItemsOf(const QString& txtPath)
{
    QFile file(txtPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QChar(0xFEFF));
    static const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+)[.)]\\s+(.*)$"));
    std::vector<NumberedItem> items;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch match = numbered.match(line); match.hasMatch())
            items.push_back({match.captured(2).trimmed(), match.captured(1).toInt(), match.captured(1).toInt()});
    return items;
}

// Each numbered item of the office suite's reading stands in our pages after
// the label number it must have.
void expectLabelNumbers(const QString& name, const QString& pdf)
{
    static const QRegularExpression labelled(QStringLiteral("^\\s*(\\d+)[.)]\\s+(.*)$"));
    const QStringList ourLines = pdfText(pdf).split(QLatin1Char('\n'));
    for (const NumberedItem& item : numberedItemsOf(fixturePath(name + QStringLiteral(".txt")))) {
        int found = -1;
        for (const QString& line : ourLines)
            if (const QRegularExpressionMatch match = labelled.match(line);
                match.hasMatch() && match.captured(2).trimmed().startsWith(item.text.left(20)))
                found = match.captured(1).toInt();
        EXPECT_EQ(found, item.expected) << qPrintable(name) << ": \"" << qPrintable(item.text)
                                        << "\", the office suite's label " << item.theirs;
    }
}

TEST_F(DocxProgramTest, PagesWithinFifteenPercentAndListNumbersOfTheOfficeSuites)
{
    QFile counts(fixturePath(QStringLiteral("page-counts.txt")));
    ASSERT_TRUE(counts.open(QIODevice::ReadOnly));
    int checked = 0;
    for (const QString& line : QString::fromUtf8(counts.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        const int theirs = line.section(QLatin1Char(' '), 1, 1).toInt();
        const QString package = folder_.filePath(name + QStringLiteral(".tarsin"));
        const QString pdf = folder_.filePath(name + QStringLiteral(".pdf"));
        ProgramRun converted = run(QStringLiteral("tarsin-docx-convert"), {fixturePath(name + QStringLiteral(".docx")), package});
        ASSERT_EQ(converted.exitCode, 0) << qPrintable(name) << ": " << qPrintable(converted.errors);
        ProgramRun drawn = run(QStringLiteral("tarsin-preview"), {package, pdf});
        ASSERT_EQ(drawn.exitCode, 0) << qPrintable(name) << ": " << qPrintable(drawn.errors);
        const int ours = pdfPages(pdf);
        EXPECT_LE(std::abs(ours - theirs), int(std::floor(theirs * 0.15))) << qPrintable(name) << ": " << ours << " pages, the office suite's " << theirs;
        expectLabelNumbers(name, pdf);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Output of a program run to its end, or empty.
QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The fonts pdffonts lists, by name without the subset tag.
QSet<QString> pdfFonts(const QString& pdf)
{
    QSet<QString> fonts;
    for (const QString& line : outputOf(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2))
        fonts << line.section(u' ', 0, 0).section(u'+', -1);
    return fonts;
}

// A file whose styles name their fonts by its theme (headings Calibri,
// the body Cambria) is drawn in the fonts the office suite draws it in:
// for each family, what fontconfig gives this machine for it (the family
// itself, a metric twin or a fallback), in the same faces.
TEST_F(DocxProgramTest, AThemedFileIsDrawnInTheFontsOfTheOfficeSuitesPDF)
{
    const QString name = QStringLiteral("python-docx-features");
    const QString package = folder_.filePath(name + QStringLiteral(".tarsin"));
    const QString ours = folder_.filePath(QStringLiteral("ours.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {fixturePath(name + QStringLiteral(".docx")), package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, ours}).exitCode, 0);
    const QString office = folder_.filePath(QStringLiteral("office"));
    outputOf(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + folder_.filePath(QStringLiteral("profile")),
                                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                         QStringLiteral("--outdir"), office, fixturePath(name + QStringLiteral(".docx"))});
    const QSet<QString> theirFonts = pdfFonts(office + u'/' + name + QStringLiteral(".pdf"));
    ASSERT_FALSE(theirFonts.isEmpty()) << "the office suite made no PDF";
    const QSet<QString> ourFonts = pdfFonts(ours);
    for (const QString family : {QStringLiteral("Calibri"), QStringLiteral("Cambria")}) {
        SCOPED_TRACE(qPrintable(family));
        const QString drawn = outputOf(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), family})
                                  .remove(u' ');
        ASSERT_FALSE(drawn.isEmpty());
        auto faces = [&](const QSet<QString>& fonts) {
            QStringList found;
            for (const QString& font : fonts)
                if (font == drawn || font.startsWith(drawn + u'-'))
                    found << font;
            found.sort();
            return found.join(u' ');
        };
        EXPECT_FALSE(faces(ourFonts).isEmpty()) << qPrintable(QStringList(ourFonts.values()).join(u' '));
        EXPECT_EQ(faces(ourFonts).toStdString(), faces(theirFonts).toStdString());
    }
}

// A PDF's outline as mutool shows it: each entry as its depth and title.
QStringList pdfOutline(const QString& path)
{
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"), {QStringLiteral("show"), path, QStringLiteral("outline")});
    EXPECT_TRUE(mutool.waitForFinished(60000));
    QStringList entries;
    for (const QString& line : QString::fromUtf8(mutool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype quote = line.indexOf(QLatin1Char('"'));
        if (quote < 0)
            continue;
        const qsizetype end = line.lastIndexOf(QLatin1Char('"'));
        entries << QStringLiteral("%1 %2").arg(line.left(quote).count(QLatin1Char('\t')) - 1).arg(line.mid(quote + 1, end - quote - 1));
    }
    return entries;
}

// The headings of a file come in as the document's headings and go out
// with their levels: the outline of our PDF of the imported file, and of
// the office suite's PDF of our RTF of it, is the office suite's PDF outline
// of the file (a DOCX fixture by its name, an RTF one by its file's).
TEST_F(DocxProgramTest, TheOutlineOfOurPDFIsTheOfficeSuitesOutlineOfTheFile)
{
    QFile file(fixturePath(QStringLiteral("outlines.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, QStringList> theirs;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.startsWith(QLatin1Char('#')) && !line.trimmed().isEmpty())
            theirs[line.section(QLatin1Char('\t'), 0, 0)] << line.section(QLatin1Char('\t'), 1, 1) + QLatin1Char(' ')
                                                                     + line.section(QLatin1Char('\t'), 2);
    ASSERT_GE(theirs.size(), 5u);
    QStringList ourRTF;
    for (const auto& [name, outline] : theirs) {
        const bool rtf = name.endsWith(QLatin1String(".rtf"));
        const QString base = QString(name).replace(QLatin1Char('.'), QLatin1Char('-'));
        const QString package = folder_.filePath(base + QStringLiteral(".tarsin"));
        const QString pdf = folder_.filePath(base + QStringLiteral(".pdf"));
        ProgramRun converted = rtf ? run(QStringLiteral("tarsin-rtf-import"), {fixturePath(name), package})
                                   : run(QStringLiteral("tarsin-docx-convert"), {fixturePath(name + QStringLiteral(".docx")), package});
        ASSERT_EQ(converted.exitCode, 0) << qPrintable(name) << ": " << qPrintable(converted.errors);
        ProgramRun exported = run(QStringLiteral("tarsin-export"), {package, pdf});
        ASSERT_EQ(exported.exitCode, 0) << qPrintable(name) << ": " << qPrintable(exported.errors);
        EXPECT_EQ(pdfOutline(pdf), outline) << qPrintable(name);
        // Our EPUB's headings, as pandoc reads them, are the file's, and the
        // book is sound.
        const QString epub = folder_.filePath(base + QStringLiteral(".epub"));
        ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, epub}).exitCode, 0) << qPrintable(name);
        QProcess pandoc;
        pandoc.start(QStringLiteral("pandoc"),
                     {QStringLiteral("-f"), QStringLiteral("epub"), QStringLiteral("--wrap=none"), QStringLiteral("-t"),
                      QStringLiteral("markdown-raw_html-native_spans-bracketed_spans-header_attributes-native_divs-fenced_divs"), epub});
        ASSERT_TRUE(pandoc.waitForFinished(60000));
        QStringList headings, titles;
        for (const QString& line : QString::fromUtf8(pandoc.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1Char('#')))
                headings << line.section(QLatin1Char(' '), 1).trimmed();
        for (const QString& entry : outline)
            titles << entry.section(QLatin1Char(' '), 1);
        // The book adds the heading of its endnotes' page after them.
        if (headings.size() == titles.size() + 1 && headings.back() == QLatin1String("Endnotes"))
            headings.removeLast();
        EXPECT_EQ(headings, titles) << qPrintable(name) << "'s EPUB";
        if (name == QLatin1String("pandoc-reference")) {
            QProcess check;
            check.start(QStringLiteral("java"), {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"), epub});
            ASSERT_TRUE(check.waitForFinished(120000));
            EXPECT_TRUE(QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError())
                            .contains(QStringLiteral("Messages: 0 fatals / 0 errors / 0 warnings / 0 infos")));
        }
        ourRTF << folder_.filePath(QStringLiteral("rtf/") + base + QStringLiteral(".rtf"));
        QDir().mkpath(folder_.filePath(QStringLiteral("rtf")));
        ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, ourRTF.back()}).exitCode, 0) << qPrintable(name);
    }
    QProcess office;
    office.start(QStringLiteral("soffice"), QStringList{QStringLiteral("-env:UserInstallation=file://") + folder_.filePath(QStringLiteral("office")),
                                                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                                        QStringLiteral("--outdir"), folder_.filePath(QStringLiteral("office-rtf"))}
                                                + ourRTF);
    ASSERT_TRUE(office.waitForFinished(300000));
    for (const auto& [name, outline] : theirs) {
        const QString base = QString(name).replace(QLatin1Char('.'), QLatin1Char('-'));
        EXPECT_EQ(pdfOutline(folder_.filePath(QStringLiteral("office-rtf/") + base + QStringLiteral(".pdf"))), outline)
            << "the office suite's reading of our RTF of " << qPrintable(name);
    }
}

// A word processor's contents link to bookmarks in the headings: each link
// of our PDF opens a destination the file defines, on the heading's page.
TEST_F(DocxProgramTest, LinksToBookmarksLandOnTheirHeadingsInThePDF)
{
    const QString package = folder_.filePath(QStringLiteral("links.tarsin"));
    const QString pdf = folder_.filePath(QStringLiteral("links.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {fixturePath(QStringLiteral("bookmark-links.docx")), package}).exitCode, 0);
    ProgramRun exported = run(QStringLiteral("tarsin-export"), {package, pdf});
    ASSERT_EQ(exported.exitCode, 0) << qPrintable(exported.errors);
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf});
    ASSERT_TRUE(qpdf.waitForFinished(60000));
    const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
    static const QRegularExpression dest(QStringLiteral("\"/Dest\":\\s*\"u:([^\"]+)\""));
    QStringList links;
    for (auto it = dest.globalMatch(json); it.hasNext();) {
        const QString name = it.next().captured(1);
        // The outline's entries open destinations of their own too.
        if (name.startsWith(QLatin1String("_Toc")))
            links << name;
        EXPECT_TRUE(json.contains(QStringLiteral("\"u:%1\",").arg(name))) << "no destination " << qPrintable(name);
    }
    EXPECT_EQ(links, (QStringList{QStringLiteral("_Toc1"), QStringLiteral("_Toc2"), QStringLiteral("_Toc3")}));
    // The headings, a page apart after the contents, are the outline's.
    EXPECT_EQ(pdfOutline(pdf), (QStringList{QStringLiteral("0 Introduction"), QStringLiteral("0 Method"), QStringLiteral("0 Results")}));
}

// After a title page, each section shows its own running headers and
// keeps the footers of the one before where it has none; the first-page
// header stays on the first section's first page. The office suite's PDF of
// the python-docx file (and of its RTF saving) shows, page by page:
TEST_F(DocxProgramTest, ASectionAfterATitlePageShowsItsOwnHeadersAndKeepsTheFootersBefore)
{
    const QStringList hooters = {QStringLiteral("FIRST HEADER"), QStringLiteral("RUNNING HEADER"), QStringLiteral("SECOND HEADER"),
                                 QStringLiteral("RUNNING FOOTER")};
    const std::vector<QStringList> theirs = {{QStringLiteral("FIRST HEADER")},
                                             {QStringLiteral("RUNNING HEADER"), QStringLiteral("RUNNING FOOTER")},
                                             {QStringLiteral("SECOND HEADER"), QStringLiteral("RUNNING FOOTER")}};
    for (const char* extension : {"docx", "rtf"}) {
        SCOPED_TRACE(extension);
        const QString source = fixturePath(QStringLiteral("titlepg-then-section.") + QLatin1String(extension));
        const QString package = folder_.filePath(QStringLiteral("titlepg-%1.tarsin").arg(QLatin1String(extension)));
        const QString pdf = folder_.filePath(QStringLiteral("titlepg-%1.pdf").arg(QLatin1String(extension)));
        const QString converter = QLatin1String(extension) == QLatin1String("docx") ? QStringLiteral("tarsin-docx-convert")
                                                                                      : QStringLiteral("tarsin-rtf-import");
        ProgramRun converted = run(converter, {source, package});
        ASSERT_EQ(converted.exitCode, 0) << qPrintable(converted.errors);
        ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
        ASSERT_EQ(pdfPages(pdf), int(theirs.size()));
        for (int page = 1; page <= int(theirs.size()); ++page) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
            ASSERT_TRUE(text.waitForFinished(30000));
            const QString shown = QString::fromUtf8(text.readAllStandardOutput());
            QStringList ours;
            for (const QString& hooter : hooters)
                if (shown.contains(hooter))
                    ours << hooter;
            EXPECT_EQ(ours, theirs[size_t(page - 1)]) << "page " << page;
        }
    }
}

// A paragraph that starts a page by its own properties or its style's
// starts one in our PDF as in the office suite's: three pages, each opening
// with the paragraph the office suite opens it with.
TEST_F(DocxProgramTest, ParagraphsThatStartAPageStartOneAsInTheOfficeSuite)
{
    const QStringList firstLines = {QStringLiteral("First page words."), QStringLiteral("Second page starts here."),
                                    QStringLiteral("Third page heading")};
    const QString package = folder_.filePath(QStringLiteral("breaks.tarsin"));
    const QString pdf = folder_.filePath(QStringLiteral("breaks.pdf"));
    ProgramRun converted = run(QStringLiteral("tarsin-docx-convert"), {fixturePath(QStringLiteral("page-breaks-before.docx")), package});
    ASSERT_EQ(converted.exitCode, 0) << qPrintable(converted.errors);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
    ASSERT_EQ(pdfPages(pdf), int(firstLines.size()));
    for (int page = 1; page <= int(firstLines.size()); ++page) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(shown.startsWith(firstLines[page - 1])) << "page " << page << ": " << qPrintable(shown);
    }
}

TEST_F(DocxProgramTest, ATableInItsGridStyleSetsOnAsManyPagesAsTheOfficeSuites)
{
    // Forty rows in the word processors' grid style, whose single spacing
    // and cell margins fit them on one page, where the document's default
    // spacing would take two.
    const QByteArray styles =
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:docDefaults><w:rPrDefault>"
        "<w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"259\" "
        "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" "
        "w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style><w:style w:type=\"table\" w:default=\"1\" "
        "w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/><w:tblPr><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
        "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
        "</w:tblCellMar></w:tblPr></w:style><w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
        "<w:basedOn w:val=\"TableNormal\"/><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:tblPr>"
        "<w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" "
        "w:sz=\"4\"/><w:right w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV "
        "w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr></w:style></w:styles>";
    QByteArray rows;
    for (int i = 0; i < 40; ++i)
        rows += QStringLiteral("<w:tr><w:tc><w:p><w:r><w:t>Row %1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>Value %1</w:t>"
                               "</w:r></w:p></w:tc></w:tr>")
                    .arg(i)
                    .toUtf8();
    const QByteArray body = "<w:p><w:r><w:t>A table follows.</w:t></w:r></w:p><w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/>"
                            "</w:tblPr><w:tblGrid><w:gridCol w:w=\"4500\"/><w:gridCol w:w=\"4500\"/></w:tblGrid>" + rows +
                            "</w:tbl><w:p/><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" "
                            "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>";
    const QString docx = folder_.filePath(QStringLiteral("grid.docx"));
    writePackage(docx, minimalPackage(body, relationship("rId1", "styles", "styles.xml"),
                                      {{QStringLiteral("word/styles.xml"), styles},
                                       {QStringLiteral("[Content_Types].xml"),
                                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
                                        "Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
                                        "PartName=\"/word/document.xml\" ContentType=\"application/"
                                        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/><Override "
                                        "PartName=\"/word/styles.xml\" ContentType=\"application/"
                                        "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>"}}));
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                  folder_.filePath(QStringLiteral("office-pdf")), docx});
    ASSERT_TRUE(office.waitForFinished(180000));
    const int theirs = pdfPages(folder_.filePath(QStringLiteral("office-pdf/grid.pdf")));
    ASSERT_EQ(theirs, 1) << "the office suite's reading";
    const QString package = folder_.filePath(QStringLiteral("grid.tarsin"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, folder_.filePath(QStringLiteral("grid.pdf"))}).exitCode, 0);
    EXPECT_EQ(pdfPages(folder_.filePath(QStringLiteral("grid.pdf"))), theirs);
}

// The first page's size in a PDF, rounded to points ("612 x 792").
QString firstPageSize(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(30000);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+)"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(info.readAllStandardOutput()));
    return match.hasMatch() ? QStringLiteral("%1 x %2").arg(std::lround(match.captured(1).toDouble())).arg(std::lround(match.captured(2).toDouble()))
                            : QString();
}

// The paper of the file's section (w:pgSz) is the package's: its pages have
// the size of the office suite's pages, turned ones included.
TEST_F(DocxProgramTest, ThePaperOfTheFileIsTheDocumentsPaper)
{
    struct Paper {
        const char* name;
        const char* size;
    };
    const Paper papers[] = {
        {"letter", "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"},
        {"legal", "<w:pgSz w:w=\"12240\" w:h=\"20160\"/>"},
        {"letter-turned", "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.name);
        const QByteArray body = QByteArray("<w:p><w:r><w:t>The paper of this file.</w:t></w:r></w:p><w:sectPr>") + paper.size +
                                "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>";
        const QString docx = folder_.filePath(QLatin1String(paper.name) + QStringLiteral(".docx"));
        writeListPackage(docx, body, QByteArray());
        QProcess office;
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                      folder_.filePath(QStringLiteral("office-pdf")), docx});
        ASSERT_TRUE(office.waitForFinished(180000));
        const QString theirs = firstPageSize(folder_.filePath(QStringLiteral("office-pdf/%1.pdf").arg(QLatin1String(paper.name))));
        ASSERT_FALSE(theirs.isEmpty());
        const QString package = folder_.filePath(QLatin1String(paper.name) + QStringLiteral(".tarsin"));
        const QString pdf = folder_.filePath(QLatin1String(paper.name) + QStringLiteral(".pdf"));
        ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
        ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
        EXPECT_EQ(firstPageSize(pdf).toStdString(), theirs.toStdString());
    }
}

// Each page's size as pdfinfo gives it, rounded ("612 x 792").
QStringList pageSizes(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), path});
    info.waitForFinished(30000);
    QStringList sizes;
    static const QRegularExpression size(QStringLiteral("^Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+)"),
                                         QRegularExpression::MultilineOption);
    for (auto it = size.globalMatch(QString::fromLatin1(info.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        sizes << QStringLiteral("%1 x %2").arg(std::lround(match.captured(1).toDouble())).arg(std::lround(match.captured(2).toDouble()));
    }
    return sizes;
}

// Each section keeps its own orientation: a portrait section after a
// landscape one is upright again, from the DOCX and from the office suite's
// RTF of it (whose sections give their paper, wider than high when turned),
// page by page as the office suite's PDF of each.
TEST_F(DocxProgramTest, EachSectionHasItsOwnOrientation)
{
    for (const char* extension : {"docx", "rtf"}) {
        SCOPED_TRACE(extension);
        const QString source = fixturePath(QStringLiteral("orientations.") + QLatin1String(extension));
        const QString folder = folder_.filePath(QStringLiteral("office-") + QLatin1String(extension));
        QProcess office;
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), folder,
                      source});
        ASSERT_TRUE(office.waitForFinished(180000));
        const QStringList theirs = pageSizes(folder + QStringLiteral("/orientations.pdf"));
        ASSERT_EQ(theirs, (QStringList{QStringLiteral("612 x 792"), QStringLiteral("792 x 612"), QStringLiteral("612 x 792")}));
        const QString package = folder_.filePath(QStringLiteral("orientations-%1.tarsin").arg(QLatin1String(extension)));
        const QString pdf = folder_.filePath(QStringLiteral("orientations-%1.pdf").arg(QLatin1String(extension)));
        const QString converter = QLatin1String(extension) == QLatin1String("docx") ? QStringLiteral("tarsin-docx-convert")
                                                                                      : QStringLiteral("tarsin-rtf-import");
        ASSERT_EQ(run(converter, {source, package}).exitCode, 0);
        ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
        EXPECT_EQ(pageSizes(pdf), theirs);
    }
}

// Each section keeps its own paper: a python-docx file of A4, A4, A4, turned
// Letter, A5 and Legal sections and the office suite's RTF of it draw page by
// page on the office suite's papers, and our DOCX and RTF of the package,
// read by the office suite, keep them.
TEST_F(DocxProgramTest, EachSectionKeepsItsOwnPaperInAndOut)
{
    const QString docx = folder_.filePath(QStringLiteral("papers.docx"));
    QProcess maker;
    maker.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("make/make_papers.py")), docx});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
    const auto office = [&](const char* format, const QString& outdir, const QStringList& files) {
        QProcess process;
        process.start(QStringLiteral("soffice"),
                      QStringList{QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QString::fromLatin1(format),
                                  QStringLiteral("--outdir"), outdir}
                          + files);
        return process.waitForFinished(180000);
    };
    ASSERT_TRUE(office("rtf", folder_.path(), {docx}));
    ASSERT_TRUE(office("pdf", folder_.filePath(QStringLiteral("office")), {docx}));
    const QStringList theirs = pageSizes(folder_.filePath(QStringLiteral("office/papers.pdf")));
    ASSERT_EQ(theirs, (QStringList{QStringLiteral("595 x 842"), QStringLiteral("595 x 842"), QStringLiteral("595 x 842"),
                                   QStringLiteral("792 x 612"), QStringLiteral("420 x 595"), QStringLiteral("612 x 1008")}));
    for (const char* extension : {"docx", "rtf"}) {
        SCOPED_TRACE(extension);
        const QString name = QStringLiteral("papers-") + QLatin1String(extension);
        const QString package = folder_.filePath(name + QStringLiteral(".tarsin"));
        const QString pdf = folder_.filePath(name + QStringLiteral(".pdf"));
        const QString converter = QLatin1String(extension) == QLatin1String("docx") ? QStringLiteral("tarsin-docx-convert")
                                                                                      : QStringLiteral("tarsin-rtf-import");
        ASSERT_EQ(run(converter, {folder_.filePath(QStringLiteral("papers.") + QLatin1String(extension)), package}).exitCode, 0);
        ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
        EXPECT_EQ(pageSizes(pdf), theirs);
        // Out again, in the same kind of file.
        const QString ours = folder_.filePath(QStringLiteral("ours-") + QLatin1String(extension) + QLatin1Char('.') + QLatin1String(extension));
        ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, ours}).exitCode, 0);
        ASSERT_TRUE(office("pdf", folder_.filePath(QStringLiteral("read-back")), {ours}));
        EXPECT_EQ(pageSizes(folder_.filePath(QStringLiteral("read-back/ours-%1.pdf").arg(QLatin1String(extension)))), theirs);
    }
}

TEST_F(DocxProgramTest, ListsShowTheLabelsTheOfficeSuiteReads)
{
    // pandoc's lists: nested levels, lists starting at 5 and at 7 right
    // after another, roman numbers and numbers in parentheses after them, and a
    // numbered list straight after a bulleted one. Each numbered item of the
    // office suite's plain-text reading has the same label in our pages
    // (its bullets it draws from its own set, so bulleted items are left
    // out).
    const QByteArray markdown = "1. One\n    1. One-one\n    2. One-two\n        - deep\n2. Two\n\n- alpha\n- beta\n\n"
                                "1. After bullets\n2. Next\n\n5. five\n6. six\n\n7. seven\n8. eight\n\ni. r1\nii. r2\n\n(7) p7\n(8) p8\n";
    const QString docx = folder_.filePath(QStringLiteral("lists.docx"));
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-o"), docx});
    pandoc.write(markdown);
    pandoc.closeWriteChannel();
    ASSERT_TRUE(pandoc.waitForFinished(60000));
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                  QStringLiteral("--outdir"), folder_.filePath(QStringLiteral("office-txt")), docx});
    ASSERT_TRUE(office.waitForFinished(180000));
    QFile reading(folder_.filePath(QStringLiteral("office-txt/lists.txt")));
    ASSERT_TRUE(reading.open(QIODevice::ReadOnly));
    const QString package = folder_.filePath(QStringLiteral("lists.tarsin"));
    const QString pdf = folder_.filePath(QStringLiteral("lists.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
    static const QRegularExpression labelled(QStringLiteral("^\\s*(\\(?[0-9ivxlc]+[.)])\\s*(\\S.*)$"));
    const auto labels = [](const QString& text) {
        std::map<QString, QString> found;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch match = labelled.match(line); match.hasMatch())
                found[match.captured(2).trimmed()] = match.captured(1);
        return found;
    };
    const std::map<QString, QString> theirs = labels(QString::fromUtf8(reading.readAll()).remove(QChar(0xFEFF)));
    const std::map<QString, QString> ours = labels(pdfText(pdf));
    ASSERT_EQ(theirs.size(), 14u);
    for (const auto& [text, label] : theirs) {
        const auto found = ours.find(text);
        EXPECT_TRUE(found != ours.end() && found->second == label)
            << qPrintable(text) << ": the office suite's " << qPrintable(label) << ", ours "
            << qPrintable(found != ours.end() ? found->second : QStringLiteral("none"));
    }

    // Each item's text starts where it does in the office suite's pages:
    // the levels' indents are the file's.
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                  folder_.filePath(QStringLiteral("office-pdf")), docx});
    ASSERT_TRUE(office.waitForFinished(180000));
    const auto starts = [](const QString& path) {
        QProcess boxes;
        boxes.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        boxes.waitForFinished(30000);
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]+)</word>"));
        std::map<QString, double> first;
        for (auto match = word.globalMatch(QString::fromUtf8(boxes.readAllStandardOutput())); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            first.emplace(found.captured(2), found.captured(1).toDouble());
        }
        return first;
    };
    const std::map<QString, double> theirPlaces = starts(folder_.filePath(QStringLiteral("office-pdf/lists.pdf")));
    const std::map<QString, double> ourPlaces = starts(pdf);
    for (const char* text : {"One", "One-one", "deep", "alpha", "After", "seven", "r1", "p7"}) {
        const QString key = QString::fromUtf8(text);
        ASSERT_TRUE(theirPlaces.count(key) && ourPlaces.count(key)) << text;
        EXPECT_NEAR(ourPlaces.at(key), theirPlaces.at(key), 1.0) << text;
    }
}

// The label before each of the texts in a PDF's lines, its spaces made one
// ("Chapter 1:"); none for a text no line holds.
std::map<QString, QString> labelsBeforeTexts(const QString& pdf, const QStringList& texts)
{
    std::map<QString, QString> labels;
    const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'));
    for (const QString& text : texts)
        for (const QString& line : lines)
            if (const qsizetype at = line.indexOf(text); at >= 0) {
                labels[text] = line.left(at).simplified();
                break;
            }
    return labels;
}

// Level texts with words, instances over one abstract list (the first
// starting at 5), bullets of their own characters and of the symbol fonts,
// and bullets under a number (a python-docx file) show the office suite's
// labels in our pages, and again in the office suite's reading of our DOCX
// and RTF of them. The office suite's PDF draws the symbol fonts' bullets
// in those fonts, so for them the Unicode characters stand.
TEST_F(DocxProgramTest, ListLabelsWithWordsSharedListsAndBulletsAreTheOfficeSuites)
{
    const QString docx = folder_.filePath(QStringLiteral("labels.docx"));
    QProcess maker;
    maker.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("make/make_list_labels.py")), docx});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
    const auto office = [&](const QString& outdir, const QString& file) {
        QProcess process;
        process.start(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                       outdir, file});
        return process.waitForFinished(180000);
    };
    const QStringList texts = {QStringLiteral("The first chapter."), QStringLiteral("The second chapter."),
                               QStringLiteral("The first part."),    QStringLiteral("The second part."),
                               QStringLiteral("Item five."),         QStringLiteral("Item six."),
                               QStringLiteral("Under top."),         QStringLiteral("Round bullet."),
                               QStringLiteral("Square bullet."),     QStringLiteral("Bullet under a number."),
                               QStringLiteral("Another bullet."),    QStringLiteral("Numbered again.")};
    ASSERT_TRUE(office(folder_.filePath(QStringLiteral("theirs")), docx));
    std::map<QString, QString> theirs = labelsBeforeTexts(folder_.filePath(QStringLiteral("theirs/labels.pdf")), texts);
    ASSERT_EQ(theirs[QStringLiteral("The first chapter.")], QStringLiteral("Chapter 1:"));
    ASSERT_EQ(theirs[QStringLiteral("Item six.")], QStringLiteral("6."));
    theirs[QStringLiteral("Symbol bullet.")] = QString(QChar(0x2022));
    theirs[QStringLiteral("Wingdings bullet.")] = QString(QChar(0x25AA));
    const QStringList all = texts + QStringList{QStringLiteral("Symbol bullet."), QStringLiteral("Wingdings bullet.")};

    const QString package = folder_.filePath(QStringLiteral("labels.tarsin"));
    const QString pdf = folder_.filePath(QStringLiteral("labels.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
    const auto expectLabels = [&](const char* road, const QString& path) {
        const std::map<QString, QString> ours = labelsBeforeTexts(path, all);
        for (const QString& text : all) {
            const auto found = ours.find(text);
            EXPECT_TRUE(found != ours.end() && found->second == theirs[text])
                << road << ": \"" << qPrintable(text) << "\", the office suite's \"" << qPrintable(theirs[text]) << "\", ours \""
                << qPrintable(found != ours.end() ? found->second : QStringLiteral("none")) << "\"";
        }
    };
    expectLabels("our pages", pdf);
    // A label wider than its room moves its text to a tab stop after it, as
    // the office suite does ("1.1.1."); one that fits stays ("1.1.").
    const auto boxes = [](const QString& path) {
        QProcess words;
        words.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        words.waitForFinished(30000);
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]+)</word>"));
        std::map<QString, std::pair<double, double>> first;
        for (auto match = word.globalMatch(QString::fromUtf8(words.readAllStandardOutput())); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            first.emplace(found.captured(3), std::make_pair(found.captured(1).toDouble(), found.captured(2).toDouble()));
        }
        return first;
    };
    const auto theirBoxes = boxes(folder_.filePath(QStringLiteral("theirs/labels.pdf")));
    const auto ourBoxes = boxes(pdf);
    for (const auto* places : {&theirBoxes, &ourBoxes}) {
        ASSERT_TRUE(places->count(QStringLiteral("1.1.1.")) && places->count(QStringLiteral("Deep")));
        EXPECT_GT(places->at(QStringLiteral("Deep")).first, places->at(QStringLiteral("1.1.1.")).second + 4);
    }
    EXPECT_NEAR(ourBoxes.at(QStringLiteral("1.1.1.")).first, theirBoxes.at(QStringLiteral("1.1.1.")).first, 1.0);
    ASSERT_TRUE(theirBoxes.count(QStringLiteral("1.1.Under")));
    EXPECT_TRUE(ourBoxes.count(QStringLiteral("1.1.Under")));
    for (const char* extension : {"docx", "rtf"}) {
        const QString ours = folder_.filePath(QStringLiteral("ours-") + QLatin1String(extension) + QLatin1Char('.') + QLatin1String(extension));
        ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, ours}).exitCode, 0);
        ASSERT_TRUE(office(folder_.filePath(QStringLiteral("read-back")), ours));
        expectLabels(extension, folder_.filePath(QStringLiteral("read-back/ours-%1.pdf").arg(QLatin1String(extension))));
    }
    // pandoc's reading of our EPUB gives each item the kind of label the
    // office suite shows, at its depth: a bullet, a number or a roman
    // number. Explained differences: an HTML list has no words around its
    // numbers ("Chapter 1:" is read "1."), and its numbers count from 1.
    const QString epub = folder_.filePath(QStringLiteral("labels.epub"));
    ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, epub}).exitCode, 0);
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("epub"), QStringLiteral("-t"), QStringLiteral("plain"),
                                            QStringLiteral("--wrap=none"), epub});
    ASSERT_TRUE(pandoc.waitForFinished(60000));
    const QString read = QString::fromUtf8(pandoc.readAllStandardOutput());
    const struct {
        const char* text;
        const char* label;
        int depth;
    } items[] = {
        {"The first chapter.", "1.", 0}, {"The second chapter.", "2.", 0}, {"The first part.", "I.", 0},
        {"The second part.", "II.", 0},  {"Item six.", "2.", 0},           {"Top.", "1.", 0},
        {"Under top.", "1.", 1},         {"Deep down.", "1.", 2},          {"Round bullet.", "-", 0},
        {"Square bullet.", "-", 1},      {"Wingdings bullet.", "-", 3},    {"Bullet under a number.", "-", 1},
        {"Numbered again.", "2.", 0},
    };
    for (const auto& item : items) {
        const QRegularExpression line(QStringLiteral("(?m)^( *)(\\S+) +%1$").arg(QRegularExpression::escape(QString::fromUtf8(item.text))));
        const QRegularExpressionMatch found = line.match(read);
        ASSERT_TRUE(found.hasMatch()) << item.text << " in pandoc's reading of our EPUB:\n" << read.toStdString();
        EXPECT_EQ(found.captured(2).toStdString(), item.label) << item.text;
        EXPECT_EQ(found.captured(1).size(), 4 * item.depth) << item.text;
    }
}

// PAGE and NUMPAGES give the laid-out document's numbers in our plain text,
// and a DATE field the day's date in its picture, not the result the file
// stored: line by line as the office suite's PDF of the file (a python-docx
// file of three pages).
TEST_F(DocxProgramTest, PageCountAndDateFieldsGiveTheirTextInPlainText)
{
    const QString docx = folder_.filePath(QStringLiteral("fields.docx"));
    QProcess maker;
    maker.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("make/make_fields.py")), docx});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                  folder_.filePath(QStringLiteral("theirs")), docx});
    ASSERT_TRUE(office.waitForFinished(180000));
    const auto lines = [](const QString& text) {
        QStringList kept;
        for (const QString& line : QString(text).remove(QChar(0xFEFF)).remove(QLatin1Char('\f')).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                kept << line.trimmed();
        return kept;
    };
    const QStringList theirs = lines(pdfText(folder_.filePath(QStringLiteral("theirs/fields.pdf"))));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    ASSERT_EQ(theirs, (QStringList{QStringLiteral("Page 1 of 3 pages."), QStringLiteral("Page 2 of 3 pages."),
                                   QStringLiteral("Page 3 of 3 pages."), QStringLiteral("Today is %1.").arg(today)}));
    const QString package = folder_.filePath(QStringLiteral("fields.tarsin"));
    const QString text = folder_.filePath(QStringLiteral("fields.txt"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, text}).exitCode, 0);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    EXPECT_EQ(lines(decode(bytes)), theirs);
    // The pages show the day's date too.
    const QString pdf = folder_.filePath(QStringLiteral("fields.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
    EXPECT_TRUE(lines(pdfText(pdf)).contains(theirs.last())) << qPrintable(pdfText(pdf));
}

// The fonts' Unicode maps of our PDF give each glyph the characters it was
// drawn for: pdfminer (which reads the maps alone) finds no U+FFFD in
// Arabic letters with a shadda and a vowel or in pointed Syriac, and reads
// the ligatures of "office" and "file" as their letters (a pandoc file).
TEST_F(DocxProgramTest, OurPDFsUnicodeMapsGiveLigaturesAndMarkedLettersTheirCharacters)
{
    const QString docx = folder_.filePath(QStringLiteral("marks.docx"));
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-o"), docx});
    pandoc.write(QStringLiteral("The office file fits.\n\n\u0645\u064F\u062D\u064E\u0645\u0651\u064E\u062F\u064C "
                                "\u064A\u064F\u0639\u064E\u0644\u0651\u0650\u0645\u064F\n\n"
                                "\u0710\u0730\u0720\u0733\u0717\u0733\u0710 \u0721\u072B\u071D\u071A\u0710\n")
                     .toUtf8());
    pandoc.closeWriteChannel();
    ASSERT_TRUE(pandoc.waitForFinished(60000));
    const QString package = folder_.filePath(QStringLiteral("marks.tarsin"));
    const QString pdf = folder_.filePath(QStringLiteral("marks.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, pdf}).exitCode, 0);
    QProcess miner;
    miner.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import sys; from pdfminer.high_level import extract_text; print(extract_text(sys.argv[1]))"),
                 pdf});
    ASSERT_TRUE(miner.waitForFinished(60000));
    const QString read = QString::fromUtf8(miner.readAllStandardOutput());
    EXPECT_FALSE(read.contains(QChar(0xFFFD))) << qPrintable(read);
    EXPECT_TRUE(read.contains(QStringLiteral("The office file fits."))) << qPrintable(read);
    for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature)
        EXPECT_FALSE(read.contains(QChar(ligature))) << int(ligature);
}

// AbiWord writes its RTF lists' labels as blank "listtext" groups beside
// the list tables: the numbers come from the tables, and bullets under a
// number stay bullets, as the office suite's PDF of the same RTF shows them.
TEST_F(DocxProgramTest, AbiWordsRTFListsKeepTheirNumbers)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/abiword")))
        GTEST_SKIP() << "AbiWord is not installed";
    const QString source = folder_.filePath(QStringLiteral("lists.docx"));
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-o"), source});
    pandoc.write("1. One\n2. Two\n    - bullet under two\n    - another\n3. Three\n\n- alpha\n- beta\n");
    pandoc.closeWriteChannel();
    ASSERT_TRUE(pandoc.waitForFinished(60000));
    const QString rtf = folder_.filePath(QStringLiteral("abiword.rtf"));
    QProcess abiword;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
    abiword.setProcessEnvironment(environment);
    abiword.start(QStringLiteral("/usr/bin/abiword"), {QStringLiteral("--to=rtf"), QStringLiteral("-o"), rtf, source});
    ASSERT_TRUE(abiword.waitForFinished(120000));
    ASSERT_TRUE(QFileInfo::exists(rtf)) << abiword.readAllStandardError().constData();
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                  folder_.filePath(QStringLiteral("theirs")), rtf});
    ASSERT_TRUE(office.waitForFinished(180000));
    const QStringList texts = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("bullet under two"),
                               QStringLiteral("another"), QStringLiteral("Three"), QStringLiteral("alpha"), QStringLiteral("beta")};
    const std::map<QString, QString> theirs = labelsBeforeTexts(folder_.filePath(QStringLiteral("theirs/abiword.pdf")), texts);
    ASSERT_EQ(theirs.at(QStringLiteral("Three")), QStringLiteral("3."));
    const QString package = folder_.filePath(QStringLiteral("abiword.tarsin"));
    const QString pdf = folder_.filePath(QStringLiteral("abiword.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-rtf-import"), {rtf, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
    const std::map<QString, QString> ours = labelsBeforeTexts(pdf, texts);
    for (const QString& text : texts)
        EXPECT_EQ(ours.count(text) ? ours.at(text) : QStringLiteral("none"), theirs.at(text)) << qPrintable(text);
}

TEST_F(DocxProgramTest, MultiLevelLabelsShowTheNumbersOfTheLevelsAbove)
{
    // "%1.%2." labels under numbered items, a deeper roman level after two
    // numbers, a second top item restarting the level below, and a list of
    // bullets in between: the office suite's plain-text reading of the file
    // gives each label; our pages, our plain text and the office suite's
    // reading of our RTF give the same.
    const QByteArray numbering =
        "<w:abstractNum w:abstractNumId=\"0\">" + listLevel(0, "decimal", "%1.", 720, 360)
        + listLevel(1, "decimal", "%1.%2.", 1440, 720) + listLevel(2, "lowerRoman", "%1.%2.%3)", 2520, 1080)
        + "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\">" + listLevel(0, "bullet", "\xe2\x80\xa2", 720, 360)
        + listLevel(1, "bullet", "\xe2\x97\xa6", 1440, 360)
        + "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
          "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>";
    const QByteArray body = listItem("Alpha", 1, 0) + listItem("Beta", 1, 1) + listItem("Gamma", 1, 1)
        + listItem("Delta", 1, 2) + listItem("Epsilon", 1, 2) + listItem("Zeta", 1, 0) + listItem("Eta", 1, 1)
        + listItem("Apple", 2, 0) + listItem("Banana", 2, 1) + listItem("Theta", 1, 0) + listItem("Iota", 1, 1);
    const QString docx = folder_.filePath(QStringLiteral("levels.docx"));
    writeListPackage(docx, body, numbering);
    const auto officeText = [&](const QString& input) {
        QProcess office;
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                      QStringLiteral("--outdir"), folder_.filePath(QStringLiteral("office-txt")), input});
        office.waitForFinished(180000);
        QFile reading(folder_.filePath(QStringLiteral("office-txt/%1.txt").arg(QFileInfo(input).completeBaseName())));
        return reading.open(QIODevice::ReadOnly) ? QString::fromUtf8(reading.readAll()) : QString();
    };
    const QString package = folder_.filePath(QStringLiteral("levels.tarsin"));
    const QString pdf = folder_.filePath(QStringLiteral("levels.pdf"));
    const QString rtf = folder_.filePath(QStringLiteral("ours.rtf"));
    const QString text = folder_.filePath(QStringLiteral("ours.txt"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-rtf-export"), {package, rtf, QStringLiteral("--text"), text}).exitCode, 0);
    QFile ourText(text);
    ASSERT_TRUE(ourText.open(QIODevice::ReadOnly));
    const std::map<QString, QString> theirs = labelsOfLines(officeText(docx));
    ASSERT_EQ(theirs.at(QStringLiteral("Epsilon")), QStringLiteral("1.2.ii)")) << "the office suite's reading";
    const std::pair<const char*, std::map<QString, QString>> roads[] = {
        {"pages", labelsOfLines(pdfText(pdf))},
        {"plain text", labelsOfLines(QString::fromUtf8(ourText.readAll()))},
        {"RTF", labelsOfLines(officeText(rtf))},
    };
    for (const auto& [road, ours] : roads)
        for (const auto& [item, label] : theirs) {
            if (item == QLatin1String("Apple") || item == QLatin1String("Banana"))
                continue;   // its plain text gives bullets of its own set
            const auto found = ours.find(item);
            EXPECT_TRUE(found != ours.end() && found->second == label)
                << road << ": " << qPrintable(item) << ", the office suite's " << qPrintable(label) << ", ours "
                << qPrintable(found != ours.end() ? found->second : QStringLiteral("none"));
        }
}

TEST_F(DocxProgramTest, AListItemsOwnIndentsStandInPlaceOfItsLevels)
{
    // Items with indents of their own (the text's start and the number's
    // hanging, the start alone, a deeper level's), plain items of the same
    // levels after each: every number and text starts where the office
    // suite's PDF has it.
    const QByteArray numbering = "<w:abstractNum w:abstractNumId=\"0\">" + listLevel(0, "decimal", "%1.", 720, 360)
        + listLevel(1, "lowerLetter", "%2)", 1440, 360)
        + "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
    const QByteArray body = listItem("Plain", 1, 0) + listItem("Own", 1, 0, "<w:ind w:left=\"2880\" w:hanging=\"720\"/>")
        + listItem("After", 1, 0) + listItem("StartOnly", 1, 0, "<w:ind w:left=\"2160\"/>")
        + listItem("Deeper", 1, 1) + listItem("DeepOwn", 1, 1, "<w:ind w:left=\"4320\" w:hanging=\"1080\"/>")
        + listItem("DeepAfter", 1, 1);
    const QString docx = folder_.filePath(QStringLiteral("indents.docx"));
    writeListPackage(docx, body, numbering);
    const QString package = folder_.filePath(QStringLiteral("indents.tarsin"));
    const QString pdf = folder_.filePath(QStringLiteral("indents.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                  folder_.filePath(QStringLiteral("office-pdf")), docx});
    ASSERT_TRUE(office.waitForFinished(180000));
    // Each line's words by their order: the label, then the text.
    const auto lines = [](const QString& path) {
        QProcess boxes;
        boxes.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        boxes.waitForFinished(30000);
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]+)</word>"));
        std::map<double, std::map<double, QString>> byLine;
        for (auto match = word.globalMatch(QString::fromUtf8(boxes.readAllStandardOutput())); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            byLine[std::round(found.captured(2).toDouble())][found.captured(1).toDouble()] = found.captured(3);
        }
        std::map<QString, std::pair<double, double>> places;   // text → (label x, text x)
        for (const auto& [y, words] : byLine)
            if (words.size() == 2)
                places[words.rbegin()->second] = {words.begin()->first, words.rbegin()->first};
        return places;
    };
    const auto theirs = lines(folder_.filePath(QStringLiteral("office-pdf/indents.pdf")));
    const auto ours = lines(pdf);
    for (const char* text : {"Plain", "Own", "After", "StartOnly", "Deeper", "DeepOwn", "DeepAfter"}) {
        const QString key = QString::fromUtf8(text);
        ASSERT_TRUE(theirs.count(key) && ours.count(key)) << text;
        EXPECT_NEAR(ours.at(key).first, theirs.at(key).first, 1.0) << text << "'s number";
        EXPECT_NEAR(ours.at(key).second, theirs.at(key).second, 1.0) << text;
    }
}

TEST_F(DocxProgramTest, BadFilesGiveOneLineAndNoPackage)
{
    const QString notZip = folder_.filePath(QStringLiteral("not.docx"));
    {
        QFile file(notZip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text, no archive");
    }
    const QString noMain = folder_.filePath(QStringLiteral("nomain.docx"));
    writePackage(noMain, {{QStringLiteral("word/document.xml"), wordDocument("<w:p/>")}});
    for (const QString& input : {notZip, noMain, folder_.filePath(QStringLiteral("absent.docx"))}) {
        const QString output = folder_.filePath(QStringLiteral("out.tarsin"));
        ProgramRun converted = run(QStringLiteral("tarsin-docx-convert"), {input, output});
        EXPECT_EQ(converted.exitCode, 1) << qPrintable(input);
        EXPECT_TRUE(converted.errors.startsWith(input)) << qPrintable(converted.errors);
        EXPECT_FALSE(QFileInfo::exists(output));
    }
    EXPECT_EQ(run(QStringLiteral("tarsin-docx-convert"), {notZip}).exitCode, 2);
}

// A relationships part with a bare "&" in an address (no well-formed XML)
// opens with its text and its link, the address as written; one cut short
// is refused in one line that names the part.
TEST_F(DocxProgramTest, ARelationshipsPartWithABareAmpersandOpensAndABrokenOneIsNamed)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "bare ampersand");
        const QString docx = folder_.filePath(cut ? QStringLiteral("cut.docx") : QStringLiteral("ampersand.docx"));
        QProcess maker;
        QStringList arguments{fixturePath(QStringLiteral("make/make_bare_ampersand.py")), docx};
        if (cut)
            arguments << QStringLiteral("cut");
        maker.start(QStringLiteral("/usr/bin/python3"), arguments);
        ASSERT_TRUE(maker.waitForFinished(60000));
        ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
        const QString package = folder_.filePath(QStringLiteral("out.tarsin"));
        QFile::remove(package);
        const ProgramRun converted = run(QStringLiteral("tarsin-docx-convert"), {docx, package});
        if (cut) {
            EXPECT_EQ(converted.exitCode, 1);
            EXPECT_TRUE(converted.errors.contains(QStringLiteral("word/_rels/document.xml.rels"))) << qPrintable(converted.errors);
            EXPECT_EQ(converted.errors.trimmed().count(QLatin1Char('\n')), 0) << qPrintable(converted.errors);
            EXPECT_FALSE(QFileInfo::exists(package));
            continue;
        }
        const QString sentence = QStringLiteral("Read the search page before the meeting.");
        ASSERT_EQ(converted.exitCode, 0) << qPrintable(converted.errors);
        const QString pdf = folder_.filePath(QStringLiteral("ampersand.pdf"));
        ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
        EXPECT_TRUE(pdfText(pdf).contains(sentence)) << qPrintable(pdfText(pdf));
        QProcess links;
        links.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(links.waitForFinished(60000));
        EXPECT_TRUE(links.readAllStandardOutput().contains("https://example.org/search?a=1&b=2"));
    }
}

// Tables nested 20,000 deep are read to the bound and past it as
// paragraphs of the cell around them: every paragraph's text stays, and the
// converter says so in one line that names the part and the bound.
TEST_F(DocxProgramTest, TablesNestedPastTheBoundKeepTheirTextAndAreNamed)
{
    const QString docx = folder_.filePath(QStringLiteral("nested.docx"));
    QProcess maker;
    maker.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("make/make_nested_tables.py")), docx, QStringLiteral("20000")});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
    const QString package = folder_.filePath(QStringLiteral("nested.tarsin"));
    const ProgramRun converted = run(QStringLiteral("tarsin-docx-convert"), {docx, package});
    ASSERT_EQ(converted.exitCode, 0) << qPrintable(converted.errors);
    EXPECT_EQ(converted.errors.trimmed().count(QLatin1Char('\n')), 0) << qPrintable(converted.errors);
    EXPECT_TRUE(converted.errors.contains(QStringLiteral("word/document.xml"))) << qPrintable(converted.errors);
    EXPECT_TRUE(converted.errors.contains(QStringLiteral("more than 32 deep"))) << qPrintable(converted.errors);
    const QString pdf = folder_.filePath(QStringLiteral("nested.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
    const QString text = pdfText(pdf);
    for (const char* words : {"Before the tables.", "deepest", "After the tables."})
        EXPECT_TRUE(text.contains(QLatin1String(words))) << words;
}

// ---- tracked changes drawn ----

// A word as pdftotext -bbox places it: its page (from 1) and its box in
// points from the page's top left corner.
struct PlacedWord {
    QString text;
    int page = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    double height() const { return bottom - top; }
};

std::vector<PlacedWord> placedWords(const QString& pdf)
{
    QProcess boxes;
    boxes.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    boxes.waitForFinished(30000);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]+)</word>"));
    std::vector<PlacedWord> words;
    const QStringList pages = QString::fromUtf8(boxes.readAllStandardOutput()).split(QStringLiteral("<page "));
    for (qsizetype page = 1; page < pages.size(); ++page)
        for (auto match = word.globalMatch(pages[page]); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            words.push_back({found.captured(5), int(page), found.captured(1).toDouble(), found.captured(2).toDouble(),
                             found.captured(3).toDouble(), found.captured(4).toDouble()});
        }
    return words;
}

std::optional<PlacedWord> firstWord(const std::vector<PlacedWord>& words, const QString& text)
{
    for (const PlacedWord& word : words)
        if (word.text == text)
            return word;
    return std::nullopt;
}

// A page of a PDF as pdftoppm draws it at 144 dots an inch: two pixels a
// point.
class PagePixels {
public:
    static constexpr double kPerPoint = 2;
    PagePixels(const QString& pdf, int page, const QString& base)
    {
        QProcess draw;
        draw.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-f"),
                                                QString::number(page), QStringLiteral("-l"), QString::number(page),
                                                QStringLiteral("-singlefile"), pdf, base});
        draw.waitForFinished(60000);
        QFile file(base + QStringLiteral(".ppm"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        data_ = file.readAll();
        // "P6", width, height, maximum, each after white space, then the pixels.
        const QList<QByteArray> header = data_.left(64).simplified().split(' ');
        if (header.size() < 4 || header[0] != "P6")
            return;
        width_ = header[1].toInt();
        height_ = header[2].toInt();
        start_ = data_.size() - qsizetype(width_) * height_ * 3;
    }
    bool ok() const { return width_ > 0 && start_ >= 0; }
    // The pixel at the point (in points), white outside the page.
    std::array<int, 3> at(double x, double y) const
    {
        const int px = int(x * kPerPoint), py = int(y * kPerPoint);
        if (!ok() || px < 0 || py < 0 || px >= width_ || py >= height_)
            return {255, 255, 255};
        const char* p = data_.constData() + start_ + (qsizetype(py) * width_ + px) * 3;
        return {int(uint8_t(p[0])), int(uint8_t(p[1])), int(uint8_t(p[2]))};
    }

private:
    QByteArray data_;
    int width_ = 0, height_ = 0;
    qsizetype start_ = -1;
};

bool isInk(const std::array<int, 3>& c) { return c[0] < 200 || c[1] < 200 || c[2] < 200; }
// A colour of its own, not black, grey or white.
bool isChromatic(const std::array<int, 3>& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) > 60;
}
bool isNear(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    return std::abs(a[0] - b[0]) < 60 && std::abs(a[1] - b[1]) < 60 && std::abs(a[2] - b[2]) < 60;
}

// What the marks of a word and its line show: the chromatic colour its
// glyphs are drawn in (none when they are not coloured); whether a row of
// that colour runs under the whole word, below its letters; whether a row
// of ink runs through the middle of the whole word; whether a bar of ink
// stands in the margin left of the line, 3 to 12 points before its text.
struct WordMarks {
    std::optional<std::array<int, 3>> colour;
    bool underlined = false;
    bool struckThrough = false;
    bool barBeside = false;
};

WordMarks marksOf(const PagePixels& pixels, const PlacedWord& word, double lineLeft)
{
    constexpr double step = 1 / PagePixels::kPerPoint;
    WordMarks marks;
    std::map<std::array<int, 3>, int> inks;
    for (double y = word.top; y < word.top + word.height() * 0.7; y += step)
        for (double x = word.left; x < word.right; x += step)
            if (const auto c = pixels.at(x, y); isChromatic(c))
                ++inks[c];
    if (!inks.empty())
        marks.colour = std::max_element(inks.begin(), inks.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    // The share of a row across the word (less a point at each end, where
    // a line may start later or end sooner by a pixel).
    const auto rowShare = [&](double y, const std::function<bool(const std::array<int, 3>&)>& counts) {
        int in = 0, all = 0;
        for (double x = word.left + 1; x < word.right - 1; x += step, ++all)
            in += counts(pixels.at(x, y)) ? 1 : 0;
        return all ? double(in) / all : 0.0;
    };
    for (double y = word.top + word.height() * 0.65; y < word.bottom + 3 && marks.colour; y += step)
        marks.underlined = marks.underlined || rowShare(y, [&](const auto& c) { return isNear(c, *marks.colour); }) > 0.9;
    for (double y = word.top + word.height() * 0.3; y < word.top + word.height() * 0.8; y += step)
        marks.struckThrough = marks.struckThrough || rowShare(y, isInk) > 0.9;
    for (double x = lineLeft - 12; x < lineLeft - 3 && !marks.barBeside; x += step) {
        bool solid = true;
        for (double y = word.top + word.height() * 0.3; y < word.bottom - word.height() * 0.3; y += step)
            solid = solid && isInk(pixels.at(x, y));
        marks.barBeside = solid;
    }
    return marks;
}

// The fixtures' tracked deletion ("forty ") and insertion ("twelve "), by
// the preview and by the PDF export: shown as the file shows them, both
// texts are there, the insertion in a colour of its own and underlined in
// it, the deletion struck through, and a bar beside their line, none beside
// the untouched one; with the file's settings asking for the changes
// unmarked, the text is the accepted one with no marks. The office suite
// reads each file to the same line.
TEST_F(DocxProgramTest, TrackedChangesAreDrawnAsTheFileShowsThem)
{
    struct Case {
        const char* fixture;
        bool shown;
        const char* line;   // the changed line, as pdftotext reads it
    };
    const Case cases[] = {
        {"tracked-changes", true, "The orchard has forty twelve apple trees."},
        {"tracked-changes-hidden", false, "The orchard has twelve apple trees."},
    };
    QStringList docxes;
    for (const Case& c : cases)
        docxes << fixturePath(QString::fromLatin1(c.fixture) + QStringLiteral(".docx"));
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 QStringList{QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                             QStringLiteral("--outdir"), folder_.filePath(QStringLiteral("office-pdf"))}
                     + docxes);
    ASSERT_TRUE(office.waitForFinished(180000));
    const auto changedLine = [](const QString& pdf) {
        for (const QString& line : pdfText(pdf).split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("orchard")))
                return line.simplified();
        return QString();
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.fixture);
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(changedLine(folder_.filePath(QStringLiteral("office-pdf/") + name + QStringLiteral(".pdf"))),
                  QString::fromUtf8(c.line))
            << "the office suite's reading";
        const QString package = folder_.filePath(name + QStringLiteral(".tarsin"));
        ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {fixturePath(name + QStringLiteral(".docx")), package}).exitCode, 0);
        for (const char* road : {"tarsin-preview", "tarsin-export"}) {
            SCOPED_TRACE(road);
            const QString pdf = folder_.filePath(name + QLatin1Char('-') + QString::fromLatin1(road) + QStringLiteral(".pdf"));
            ASSERT_EQ(run(QString::fromLatin1(road), {package, pdf}).exitCode, 0);
            EXPECT_EQ(changedLine(pdf), QString::fromUtf8(c.line));
            const std::vector<PlacedWord> words = placedWords(pdf);
            const std::optional<PlacedWord> first = firstWord(words, QStringLiteral("The"));
            const std::optional<PlacedWord> inserted = firstWord(words, QStringLiteral("twelve"));
            const std::optional<PlacedWord> untouched = firstWord(words, QStringLiteral("untouched"));
            const std::optional<PlacedWord> after = firstWord(words, QStringLiteral("apple"));
            ASSERT_TRUE(first && inserted && untouched && after);
            const PagePixels pixels(pdf, 1, pdf + QStringLiteral("-page"));
            ASSERT_TRUE(pixels.ok());
            const WordMarks insertion = marksOf(pixels, *inserted, first->left);
            const WordMarks plain = marksOf(pixels, *after, first->left);
            const WordMarks otherLine = marksOf(pixels, *untouched, first->left);
            EXPECT_FALSE(plain.colour || plain.underlined || plain.struckThrough);
            EXPECT_FALSE(otherLine.barBeside) << "a bar beside the untouched line";
            if (c.shown) {
                const std::optional<PlacedWord> deleted = firstWord(words, QStringLiteral("forty"));
                ASSERT_TRUE(deleted);
                EXPECT_TRUE(insertion.colour) << "the inserted word is not coloured";
                EXPECT_TRUE(insertion.underlined);
                EXPECT_FALSE(insertion.struckThrough);
                EXPECT_TRUE(insertion.barBeside);
                const WordMarks deletion = marksOf(pixels, *deleted, first->left);
                EXPECT_TRUE(deletion.struckThrough);
                EXPECT_FALSE(deletion.underlined);
            } else {
                EXPECT_FALSE(insertion.colour || insertion.underlined || insertion.barBeside);
            }
        }
    }
}

// The sample's own sentence added with changes tracked is marked in the
// preview: coloured, underlined, with a bar beside it.
TEST_F(DocxProgramTest, TheSamplesTrackedSentenceIsMarkedInThePreview)
{
    const QString sample = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin");
    const QString pdf = folder_.filePath(QStringLiteral("sample.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {sample, pdf}).exitCode, 0);
    const std::vector<PlacedWord> words = placedWords(pdf);
    // "This sentence was added with changes tracked.": its word "added".
    std::optional<PlacedWord> added;
    for (size_t i = 0; i + 2 < words.size() && !added; ++i)
        if (words[i].text == QLatin1String("sentence") && words[i + 1].text == QLatin1String("was")
            && words[i + 2].text == QLatin1String("added"))
            added = words[i + 2];
    ASSERT_TRUE(added);
    // The text's left edge on that page: the leftmost word of its lines.
    double left = added->left;
    for (const PlacedWord& word : words)
        if (word.page == added->page && std::abs(word.top - added->top) < 40)
            left = std::min(left, word.left);
    const PagePixels pixels(pdf, added->page, folder_.filePath(QStringLiteral("sample-page")));
    ASSERT_TRUE(pixels.ok());
    const WordMarks marks = marksOf(pixels, *added, left);
    EXPECT_TRUE(marks.colour);
    EXPECT_TRUE(marks.underlined);
    EXPECT_TRUE(marks.barBeside);
}

// ---- cell margins ----

// The edges of the box round a word, found in the pixels: the first ink
// left of the word along its middle, and the first ink above the middle of
// its line just before it; and how many separate lines of ink stand between the word's right
// end and a point further right.
struct CellEdges {
    double left = -1, top = -1;
};

CellEdges edgesAround(const PagePixels& pixels, const PlacedWord& word)
{
    constexpr double step = 1 / PagePixels::kPerPoint;
    CellEdges edges;
    const double middleY = (word.top + word.bottom) / 2;
    for (double x = word.left - step; x > word.left - 40 && edges.left < 0; x -= step)
        if (isInk(pixels.at(x, middleY)))
            edges.left = x;
    // Up from the middle in the padding just before the word, where no
    // letter stands (the word's box may reach above a border it sits under).
    for (double y = middleY; y > word.top - 40 && edges.top < 0; y -= step)
        if (isInk(pixels.at(word.left - 2, y)))
            edges.top = y;
    return edges;
}

int linesBetween(const PagePixels& pixels, const PlacedWord& word, double right)
{
    constexpr double step = 1 / PagePixels::kPerPoint;
    const double middleY = (word.top + word.bottom) / 2;
    int lines = 0;
    bool inLine = false;
    for (double x = word.right + 1; x < right; x += step) {
        const bool ink = isInk(pixels.at(x, middleY));
        lines += ink && !inLine ? 1 : 0;
        inLine = ink;
    }
    return lines;
}

// python-docx's 2 x 2 table in "Table Grid": each cell's margins (108
// twips, 5.4 points, at the sides, none above and below) are padding inside
// its borders, and the cells share their borders with no room between
// them. Measured in the pixels of our preview and of the office suite's PDF
// of the same file: from a cell's left border to its word is the padding
// (within 1.5 points: the border's half width and the first letter's side
// bearing), and from the top border to the word's box agrees with the
// office suite's within 1.5 points (the fonts differ a little in ascent); one line
// stands between a word of the first column and the word beside it. The
// office suite's reading of our DOCX of the import shows the same.
TEST_F(DocxProgramTest, CellMarginsArePaddingInsideTheCellsAsTheOfficeSuiteDrawsThem)
{
    const QString docx = fixturePath(QStringLiteral("grid.docx"));
    const QString package = folder_.filePath(QStringLiteral("grid.tarsin"));
    const QString ours = folder_.filePath(QStringLiteral("grid.pdf"));
    ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, ours}).exitCode, 0);
    // Our DOCX of the import keeps the margins: the office suite draws it so.
    const QString again = folder_.filePath(QStringLiteral("again/grid-again.docx"));
    ASSERT_TRUE(QDir().mkpath(folder_.filePath(QStringLiteral("again"))));
    ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, again}).exitCode, 0);
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                  folder_.filePath(QStringLiteral("office-pdf")), docx, again});
    ASSERT_TRUE(office.waitForFinished(180000));
    struct Reading {
        const char* who;
        QString pdf;
    };
    const Reading readings[] = {{"ours", ours},
                                {"the office suite's", folder_.filePath(QStringLiteral("office-pdf/grid.pdf"))},
                                {"the office suite's of our DOCX", folder_.filePath(QStringLiteral("office-pdf/grid-again.pdf"))}};
    std::map<QString, std::map<std::string, CellEdges>> offsets;   // word → reader → offsets from its cell's edges
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.who);
        const std::vector<PlacedWord> words = placedWords(reading.pdf);
        const PagePixels pixels(reading.pdf, 1, reading.pdf + QStringLiteral("-page"));
        ASSERT_TRUE(pixels.ok());
        for (const char* text : {"North", "East", "South", "West"}) {
            const std::optional<PlacedWord> word = firstWord(words, QString::fromLatin1(text));
            ASSERT_TRUE(word) << text;
            const CellEdges edges = edgesAround(pixels, *word);
            ASSERT_GE(edges.left, 0) << text << ": no border left of it";
            ASSERT_GE(edges.top, 0) << text << ": no border above it";
            offsets[QString::fromLatin1(text)][reading.who] = {word->left - edges.left, word->top - edges.top};
            EXPECT_NEAR(word->left - edges.left, 5.4, 1.5) << text << ": from the left border";
        }
        for (const auto& [first, beside] : {std::pair{"North", "East"}, std::pair{"South", "West"}}) {
            const std::optional<PlacedWord> a = firstWord(words, QString::fromLatin1(first));
            const std::optional<PlacedWord> b = firstWord(words, QString::fromLatin1(beside));
            EXPECT_EQ(linesBetween(pixels, *a, b->left), 1) << first << " and " << beside << ": one border between them";
        }
    }
    for (const auto& [word, by] : offsets)
        for (const char* other : {"the office suite's", "the office suite's of our DOCX"})
            EXPECT_NEAR(by.at("ours").top, by.at(other).top, 1.5) << qPrintable(word) << ": from the top border, " << other;
}

} // namespace

// ---- pictures anchored beside the text ----

// The box of the pixels of a colour on a page (by default the fixtures'
// red), in points from the top left corner; none when it is not drawn.
bool isRed(const std::array<int, 3>& c) { return c[0] > 180 && c[1] < 90 && c[2] < 90; }
bool isBlue(const std::array<int, 3>& c) { return c[2] > 180 && c[0] < 90 && c[1] < 90; }

std::optional<pf::Rect> redBox(const PagePixels& pixels, bool (*colour)(const std::array<int, 3>&) = isRed)
{
    constexpr double step = 1 / PagePixels::kPerPoint;
    double left = 1e9, top = 1e9, right = -1, bottom = -1;
    for (double y = 0; y < 792; y += step)
        for (double x = 0; x < 612; x += step)
            if (colour(pixels.at(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x + step);
                top = std::min(top, y);
                bottom = std::max(bottom, y + step);
            }
    if (right < 0)
        return std::nullopt;
    return pf::makeRect(left, top, right - left, bottom - top);
}

// The words whose middle lies in the band, one entry a line (its top).
std::vector<PlacedWord> wordsInBand(const std::vector<PlacedWord>& words, double top, double bottom, int page = 1)
{
    std::vector<PlacedWord> found;
    for (const PlacedWord& word : words)
        if (word.page == page && (word.top + word.bottom) / 2 > top && (word.top + word.bottom) / 2 < bottom)
            found.push_back(word);
    return found;
}

size_t linesOf(const std::vector<PlacedWord>& words)
{
    std::vector<long> tops;
    for (const PlacedWord& word : words)
        if (std::find(tops.begin(), tops.end(), std::lround(word.top)) == tops.end())
            tops.push_back(std::lround(word.top));
    return tops.size();
}

// A python-docx file whose first paragraph starts with a picture anchored
// at the right (or left) margin with square wrap, or at offsets from the
// column (or from the page) and down from the paragraph with text on both
// sides: our page has the picture where the office suite's PDF has it,
// within 2 points across (and, since the layout keeps one distance on
// every side, at most its 9-point distance lower; at its offsets, within 2
// points), and the paragraph's text beside it rather than split around
// it: the first word where the office suite sets it, as many lines beside
// the picture give or take one, none reaching into it. Our DOCX of the
// import keeps the anchor on its side or at its offsets for python-docx,
// and our DOCX and RTF keep it there for the office suite (at its offsets,
// down the page too); our reading of our RTF and of the office suite's RTF
// of the file keeps the offsets. A picture placed down from the page's top
// edge, its top margin or the margin's area stands there too, below the
// top of its paragraph, on page 2 as on page 1.
TEST_F(DocxProgramTest, AnchoredPicturesStandAtTheirMarginWithTheTextBeside)
{
    const std::pair<const char*, const char*> cases[] = {
        {"right", "column right line 0 wrapSquare"},
        {"left", "column left line 0 wrapSquare"},
        {"offset", "column 914400 paragraph 457200 wrapSquare"},
        {"page", "column 1600200 line 0 wrapSquare"},   // 3 inches less the 1.25-inch margin
        // 1.5 inches down the page, counted from the page, the top margin
        // or its area: our DOCX counts from the page.
        {"pagedown", "column 914400 page 1371600 wrapSquare"},
        {"margin", "column 914400 page 1371600 wrapSquare"},
        {"topmargin", "column 914400 page 1371600 wrapSquare"},
        {"page2", "column 914400 page 1371600 wrapSquare"},   // in a paragraph that starts page 2
    };
    for (const auto& [side, pythonReading] : cases) {
        SCOPED_TRACE(side);
        const bool fromPage = QLatin1String(side) == QLatin1String("page");
        const bool downThePage = QByteArray(pythonReading).contains(" page ");
        const bool atOffsets = fromPage || downThePage || QLatin1String(side) == QLatin1String("offset");
        const int page = QLatin1String(side) == QLatin1String("page2") ? 2 : 1;
        const QString name = QStringLiteral("float-") + QLatin1String(side);
        const QString docx = folder_.filePath(name + QStringLiteral(".docx"));
        QProcess maker;
        maker.start(QStringLiteral("/usr/bin/python3"),
                    {fixturePath(QStringLiteral("make/make_float_right.py")), docx, QLatin1String(side)});
        ASSERT_TRUE(maker.waitForFinished(60000));
        ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
        const auto officePdf = [&](const QString& source, const QString& outdir) {
            QProcess office;
            office.start(QStringLiteral("soffice"),
                         {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                          QStringLiteral("--outdir"), outdir, source});
            return office.waitForFinished(180000);
        };
        ASSERT_TRUE(officePdf(docx, folder_.filePath(QStringLiteral("office-pdf"))));
        const QString theirPdf = folder_.filePath(QStringLiteral("office-pdf/") + name + QStringLiteral(".pdf"));
        const std::optional<pf::Rect> theirs = redBox(PagePixels(theirPdf, page, folder_.filePath(name + QStringLiteral("-theirs"))));
        ASSERT_TRUE(theirs);

        const QString package = folder_.filePath(name + QStringLiteral(".tarsin"));
        const QString pdf = folder_.filePath(name + QStringLiteral(".pdf"));
        ASSERT_EQ(run(QStringLiteral("tarsin-docx-convert"), {docx, package}).exitCode, 0);
        ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
        const std::optional<pf::Rect> ours = redBox(PagePixels(pdf, page, folder_.filePath(name + QStringLiteral("-ours"))));
        ASSERT_TRUE(ours);
        EXPECT_NEAR(pf::minX(*ours), pf::minX(*theirs), 2.0);
        EXPECT_NEAR(pf::maxX(*ours), pf::maxX(*theirs), 2.0);
        EXPECT_GE(pf::minY(*ours), pf::minY(*theirs) - 2.0);
        EXPECT_LE(pf::minY(*ours), pf::minY(*theirs) + (atOffsets ? 2.0 : 11.0));
        EXPECT_NEAR(ours->size.height, theirs->size.height, 2.0);

        const std::vector<PlacedWord> theirWords = placedWords(theirPdf), ourWords = placedWords(pdf);
        const std::optional<PlacedWord> theirFirst = firstWord(theirWords, QStringLiteral("Beside"));
        const std::optional<PlacedWord> ourFirst = firstWord(ourWords, QStringLiteral("Beside"));
        ASSERT_TRUE(theirFirst && ourFirst);
        EXPECT_NEAR(ourFirst->left, theirFirst->left, 2.0);
        EXPECT_NEAR(ourFirst->top, theirFirst->top, 3.0);
        const std::vector<PlacedWord> beside = wordsInBand(ourWords, pf::minY(*ours), pf::maxY(*ours), page);
        const size_t theirLines = linesOf(wordsInBand(theirWords, pf::minY(*theirs), pf::maxY(*theirs), page));
        EXPECT_GE(theirLines, 5u);
        EXPECT_NEAR(double(linesOf(beside)), double(theirLines), 1.0);
        for (const PlacedWord& word : beside)
            EXPECT_TRUE(word.right <= pf::minX(*ours) || word.left >= pf::maxX(*ours))
                << qPrintable(word.text) << " at " << word.left << " reaches into the picture";

        // Out again as DOCX.
        const QString again = folder_.filePath(name + QStringLiteral("-again.docx"));
        ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, again}).exitCode, 0);
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, docx\n"
                                     "from docx.oxml.ns import nsmap\n"
                                     "body = docx.Document(sys.argv[1]).element.body\n"
                                     "def place(found):\n"
                                     "    return ' '.join(e.get('relativeFrom') + ' ' + ' '.join(c.text for c in e) for e in found)\n"
                                     "for a in body.xpath('.//wp:anchor'):\n"
                                     "    print(place(a.xpath('./wp:positionH', namespaces=nsmap)),\n"
                                     "          place(a.xpath('./wp:positionV', namespaces=nsmap)),\n"
                                     "          ' '.join(e.tag.split('}')[1] for e in a if e.tag.split('}')[1].startswith('wrap')))\n"),
                      again});
        ASSERT_TRUE(reader.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed().toStdString(), pythonReading)
            << reader.readAllStandardError().constData();
        // The office suite's reading of our DOCX and RTF draws it where it drew the original.
        const QString rtf = folder_.filePath(name + QStringLiteral("-again.rtf"));
        ASSERT_EQ(run(QStringLiteral("tarsin-export"), {package, rtf}).exitCode, 0);
        for (const QString& written : {again, rtf}) {
            SCOPED_TRACE(written.toStdString());
            ASSERT_TRUE(officePdf(written, folder_.filePath(QStringLiteral("read-back"))));
            const QString base = QFileInfo(written).fileName().replace(QLatin1Char('.'), QLatin1Char('-'));
            const std::optional<pf::Rect> readBack = redBox(
                PagePixels(folder_.filePath(QStringLiteral("read-back/") + QFileInfo(written).completeBaseName() + QStringLiteral(".pdf")),
                           page, folder_.filePath(base)));
            ASSERT_TRUE(readBack);
            EXPECT_NEAR(pf::minX(*readBack), pf::minX(*theirs), 2.0);
            EXPECT_NEAR(pf::maxX(*readBack), pf::maxX(*theirs), 2.0);
            if (atOffsets)
                EXPECT_NEAR(pf::minY(*readBack), pf::minY(*theirs), 2.0);
        }
        // Our reading of our RTF, and of the office suite's RTF of the
        // original, keeps the offsets.
        if (atOffsets) {
            QProcess office;
            office.start(QStringLiteral("soffice"),
                         {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                          QStringLiteral("--outdir"), folder_.filePath(QStringLiteral("office-rtf")), docx});
            ASSERT_TRUE(office.waitForFinished(180000));
            const QString theirRtf = folder_.filePath(QStringLiteral("office-rtf/") + name + QStringLiteral(".rtf"));
            // (The office suite's RTF of an offset from the page leaves out
            // what it counts from, and the office suite reads it back from
            // the margin, as we do; so does its RTF of an offset down the
            // page, "shptop" with no "shpby…" word.)
            for (const QString& source : fromPage || downThePage ? QStringList{rtf} : QStringList{rtf, theirRtf}) {
                SCOPED_TRACE(source.toStdString());
                const QString fromRtf = folder_.filePath(QStringLiteral("from-rtf.tarsin"));
                const QString fromRtfPdf = folder_.filePath(QStringLiteral("from-rtf.pdf"));
                ASSERT_EQ(run(QStringLiteral("tarsin-rtf-import"), {source, fromRtf}).exitCode, 0);
                ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {fromRtf, fromRtfPdf}).exitCode, 0);
                const std::optional<pf::Rect> again = redBox(PagePixels(fromRtfPdf, page, folder_.filePath(QStringLiteral("from-rtf"))));
                ASSERT_TRUE(again);
                EXPECT_NEAR(pf::minX(*again), pf::minX(*theirs), 2.0);
                EXPECT_NEAR(pf::minY(*again), pf::minY(*theirs), 2.0);
            }
        }
    }
}

// A Windows metafile (a red half and a blue half, 2 × 1 inches) in a DOCX
// and in an RTF draws in our pages, no longer as the missing-image box, as
// the office suite draws it: each half of its size within 2 points, the red
// left of the blue; in the RTF at the office suite's place within 3 points.
// (From the DOCX the office suite sets the picture 9 points right of and
// below the place of an inline picture, so there only the sizes are held.)
// An enhanced metafile, which nothing here reads, is named in one log line.
// Our DOCX of the import keeps the metafile's own bytes.
TEST_F(DocxProgramTest, WindowsMetafilesDrawAsTheOfficeSuiteDrawsThem)
{
    const QString base = folder_.filePath(QStringLiteral("metafile"));
    QProcess maker;
    maker.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("make/make_wmf_picture.py")), base});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
    for (const char* extension : {"docx", "rtf"}) {
        SCOPED_TRACE(extension);
        const QString source = base + QLatin1Char('.') + QLatin1String(extension);
        const QString outdir = folder_.filePath(QStringLiteral("office-") + QLatin1String(extension));
        QProcess office;
        office.start(QStringLiteral("soffice"),
                     {QStringLiteral("-env:UserInstallation=file://%1").arg(folder_.filePath(QStringLiteral("office"))),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                      outdir, source});
        ASSERT_TRUE(office.waitForFinished(180000));
        const PagePixels theirs(outdir + QStringLiteral("/metafile.pdf"), 1, outdir + QStringLiteral("/page"));
        const QString package = folder_.filePath(QStringLiteral("metafile-%1.tarsin").arg(QLatin1String(extension)));
        const QString pdf = folder_.filePath(QStringLiteral("metafile-%1.pdf").arg(QLatin1String(extension)));
        const ProgramRun converted = run(QLatin1String(extension) == QLatin1String("docx") ? QStringLiteral("tarsin-docx-convert")
                                                                                            : QStringLiteral("tarsin-rtf-import"),
                                         {source, package});
        ASSERT_EQ(converted.exitCode, 0) << qPrintable(converted.errors);
        ASSERT_EQ(run(QStringLiteral("tarsin-preview"), {package, pdf}).exitCode, 0);
        const PagePixels ours(pdf, 1, folder_.filePath(QStringLiteral("metafile-%1-page").arg(QLatin1String(extension))));
        const std::optional<pf::Rect> theirRed = redBox(theirs), theirBlue = redBox(theirs, isBlue);
        const std::optional<pf::Rect> ourRed = redBox(ours), ourBlue = redBox(ours, isBlue);
        ASSERT_TRUE(theirRed && theirBlue);
        ASSERT_TRUE(ourRed && ourBlue) << "the metafile is not drawn";
        for (const auto& [mine, office] : {std::pair{*ourRed, *theirRed}, std::pair{*ourBlue, *theirBlue}}) {
            EXPECT_NEAR(mine.size.width, office.size.width, 2.0);
            EXPECT_NEAR(mine.size.height, office.size.height, 2.0);
            if (QLatin1String(extension) == QLatin1String("rtf")) {
                EXPECT_NEAR(pf::minX(mine), pf::minX(office), 3.0);
                EXPECT_NEAR(pf::minY(mine), pf::minY(office), 3.0);
            }
        }
        EXPECT_NEAR(pf::minX(*ourBlue), pf::maxX(*ourRed), 2.0);
        EXPECT_NEAR(pf::minY(*ourBlue), pf::minY(*ourRed), 1.0);
    }
    // An enhanced metafile has no reader: one line names its part and why,
    // and the rest of the file comes in.
    const ProgramRun enhanced = run(QStringLiteral("tarsin-docx-convert"),
                                    {base + QStringLiteral("-emf.docx"), folder_.filePath(QStringLiteral("emf.tarsin"))});
    EXPECT_EQ(enhanced.exitCode, 0) << qPrintable(enhanced.errors);
    EXPECT_EQ(enhanced.errors.count(QStringLiteral("word/media/image1.emf")), 1) << qPrintable(enhanced.errors);
    EXPECT_TRUE(enhanced.errors.contains(QStringLiteral("enhanced metafiles"))) << qPrintable(enhanced.errors);
    // Out again: the metafile's bytes as they came, not a picture made of them.
    const QString again = folder_.filePath(QStringLiteral("metafile-again.docx"));
    ASSERT_EQ(run(QStringLiteral("tarsin-export"), {folder_.filePath(QStringLiteral("metafile-docx.tarsin")), again}).exitCode, 0);
    QProcess lister;
    lister.start(QStringLiteral("unzip"), {QStringLiteral("-p"), again, QStringLiteral("word/media/*")});
    ASSERT_TRUE(lister.waitForFinished(30000));
    QFile original(base + QStringLiteral(".wmf"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(lister.readAllStandardOutput(), original.readAll());
}
