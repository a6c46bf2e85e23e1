// Other programs read our DOCX files as they read the files we made them
// from: fixtures of other programs, read by us and written again, are
// read by the office suite (plain text, one batch), by python-docx
// (paragraphs with styles, tables, sections) and by pandoc (plain text)
// the same as the originals.

#include "docx/tests/DocxExportSupport.h"

#include "plain-formats/plaintext/VXPlainTextExporter.h"

#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/ranges/VXQuantizing.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace docxtest;

namespace {

const char* const kFixtures[] = {"python-docx-default", "pandoc-reference", "python-docx-features", "pandoc-multilingual",
                                 "office-template-modern-business-letter-serif", "office-template-cv", "office-template-resume1page",
                                 "office-template-businesscard-with-logo", "office-endnotes"};

QString runProgram(const QString& program, const QStringList& arguments, const QString& home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return {};
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(program) << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pandoc's plain text without what tells its reading of lists and table
// headers apart (labels, table rules, blank lines): those the office
// suite's reading checks.
QStringList pandocLines(const QString& docx, const QString& home)
{
    static const QRegularExpression rule(QStringLiteral("^\\s*-[- ]*$"));
    static const QRegularExpression label(QStringLiteral("^\\s*((\\d+\\.|-)\\s+)+"));
    QStringList lines;
    for (QString line : runProgram(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"),
                                                             QStringLiteral("plain"), QStringLiteral("--wrap=none"), docx},
                                   home)
                            .split(u'\n')) {
        if (rule.match(line).hasMatch())
            continue;
        line.remove(label);
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

class DocxExportOutsideReaders : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        for (const char* name : kFixtures) {
            const QString base = folder_->filePath(QString::fromUtf8(name));
            pf::Ref<pf::Error> error;
            ASSERT_TRUE(VXDXIWriteDocumentPackageFromDOCX(fixturePath(QString::fromUtf8(name) + QStringLiteral(".docx")),
                                                          base + QStringLiteral(".tarsin"), &error));
            QString failure;
            ASSERT_TRUE(exportPackage(base + QStringLiteral(".tarsin"), base + QStringLiteral(".docx"), &failure)) << qPrintable(failure);
        }
        QString failure;
        ASSERT_TRUE(exportPackage(samplePath(), folder_->filePath(QStringLiteral("Sample.docx")), &failure)) << qPrintable(failure);
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    static QString ours(const char* name) { return folder_->filePath(QString::fromUtf8(name) + QStringLiteral(".docx")); }
    static QString home() { return folder_->filePath(QStringLiteral("home")); }
    static QString samplePath()
    {
        return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin");
    }
    static QTemporaryDir* folder_;
};

QTemporaryDir* DocxExportOutsideReaders::folder_ = nullptr;

TEST_F(DocxExportOutsideReaders, TheOfficeSuiteReadsOurTextParagraphByParagraphWithListLabels)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) << "the test setup installs it";
    QStringList files{folder_->filePath(QStringLiteral("Sample.docx"))};
    for (const char* name : kFixtures)
        files << ours(name);
    const QString textFolder = folder_->filePath(QStringLiteral("text"));
    runProgram(QStringLiteral("soffice"),
               QStringList{QStringLiteral("-env:UserInstallation=file://") + folder_->filePath(QStringLiteral("office")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"),
                           QStringLiteral("--outdir"), textFolder} + files,
               home());
    // The sample, against our plain-text export of it: cells there are
    // a row's line, split by tabs, and here a line each, so both are taken
    // apart at tabs.
    {
        auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(samplePath(), VXDocumentTypeIdentifierForPath(samplePath()));
        const QByteArray plain = VXPlainTextExporter::initWithDocumentString(loader->documentAttributedString(),
                                                                             loader->autotitleConfiguration(), nullptr,
                                                                             loader->noteStreamContainer(),
                                                                             true, false, false)
                                     ->producePlainText(loader.get(), nullptr, 20, 0, true);
        QFile office(textFolder + QStringLiteral("/Sample.txt"));
        ASSERT_TRUE(office.open(QIODevice::ReadOnly));
        QString theirs = QString::fromUtf8(office.readAll());
        theirs.remove(QChar(0xFEFF));
        const auto lines = [](const QString& text) {
            QStringList kept;
            for (const QString& line : text.split(u'\n'))
                for (const QString& piece : line.split(u'\t'))
                    if (!piece.trimmed().isEmpty())
                        kept << piece.trimmed();
            return kept.join(u'\n').toStdString();
        };
        // Our plain text marks a note "*1*" and lists the notes after the
        // text, and keeps a picture's place (U+FFFC): the office suite's
        // text shows the number alone, no notes, and no picture. The
        // sample's footnotes restart on every page, which neither plain
        // text has, so only the places of the numbers are compared here
        // (the numbers themselves are the PDF's to show).
        QString ours = QString::fromUtf8(plain);
        const qsizetype notes = ours.indexOf(QRegularExpression(QStringLiteral("\n\\*1\\*")));
        ASSERT_GT(notes, 0);
        ours.truncate(notes);
        EXPECT_GT(ours.count(QChar(0xFFFC)), 0);
        ours.remove(QChar(0xFFFC));
        const QString kNumber = QStringLiteral("\u0001");
        ours.replace(QRegularExpression(QStringLiteral("\\*(\\d+)\\*")), kNumber);
        const QString pattern =
            QRegularExpression::escape(QString::fromStdString(lines(ours))).replace(QRegularExpression::escape(kNumber), QStringLiteral("\\d+"));
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(QString::fromStdString(lines(theirs))).hasMatch())
            << lines(theirs) << "\n---\n" << lines(ours);
    }
    for (const char* name : kFixtures) {
        const Lines theirs = officeReading(textFolder + u'/' + QString::fromUtf8(name) + QStringLiteral(".txt"));
        Imported original = importDocx(fixturePath(QString::fromUtf8(name) + QStringLiteral(".docx")));
        ASSERT_TRUE(original.ok);
        // Our sections name the note number formats of our streams, which
        // the office suite follows.
        const Lines expected = readingOf(original.text(), NoteNumbers::OfTheirStreams);
        for (size_t i = 0; i < std::max(theirs.size(), expected.size()); ++i) {
            ASSERT_LT(i, theirs.size()) << name << ": the office suite misses " << expected[i];
            ASSERT_LT(i, expected.size()) << name << ": the office suite adds " << theirs[i];
            EXPECT_EQ(theirs[i], expected[i]) << name << ": paragraph " << i;
        }
    }
}

// The body paragraphs of a text as python-docx gives a paragraph's text:
// tabs and breaks as characters, objects as nothing, tables left out.
QStringList bodyParagraphs(const pf::AttributedString* text, int* sections)
{
    QStringList paragraphs;
    QString paragraph;
    *sections = 1;
    const QString characters = text->string();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char16_t c = characters[i].unicode();
        if (c == 0xF401) {
            // The table, and its paragraph mark.
            while (i + 1 < characters.size() && characters[i + 1] == QChar(0xF401))
                ++i;
            if (i + 1 < characters.size() && characters[i + 1] == QChar(0x000D))
                ++i;
            continue;
        }
        if (c == 0x2028 || c == 0x000C || c == 0xF503)
            paragraph += u'\n';
        else if (c == 0x0009)
            paragraph += u'\t';
        else if (c >= 0x20 && c != 0xFFFC && !(c >= 0xF300 && c <= 0xF8FF))
            paragraph += QChar(c);
        if (c == 0x000D || c == 0x000C || c == 0xF501 || c == 0xF502 || c == 0xF503 || c == 0x0003) {
            paragraphs << paragraph;
            paragraph.clear();
        }
        if (c == 0xF501 || c == 0xF502)
            ++*sections;
    }
    return paragraphs;
}

// python-docx reads our body paragraphs with their styles, our tables cell
// by cell and our sections, the first with the paper python-docx reads in
// the original.
TEST_F(DocxExportOutsideReaders, PythonDocxReadsOurParagraphsStylesTablesAndSections)
{
    QStringList files;
    for (const char* name : kFixtures)
        files << fixturePath(QString::fromUtf8(name) + QStringLiteral(".docx")) << ours(name);
    const QString source = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/docx/tests/tools/read_with_python_docx.py");
    const QStringList readings = runProgram(QStringLiteral("/usr/bin/python3"), QStringList{source} + files, home())
                                     .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(readings.size(), files.size());
    qsizetype comments = 0;
    for (qsizetype i = 0; i + 1 < readings.size(); i += 2) {
        const char* name = kFixtures[i / 2];
        const QJsonObject theirs = QJsonDocument::fromJson(readings[i].toUtf8()).object();
        const QJsonObject read = QJsonDocument::fromJson(readings[i + 1].toUtf8()).object();
        Imported original = importDocx(fixturePath(QString::fromUtf8(name) + QStringLiteral(".docx")));
        ASSERT_TRUE(original.ok);
        int sections = 0;
        const QStringList expected = bodyParagraphs(original.text(), &sections);
        const QJsonArray paragraphs = read.value(QStringLiteral("paragraphs")).toArray();
        QStringList texts;
        for (const QJsonValue& value : paragraphs)
            texts << value.toArray()[0].toString();
        EXPECT_EQ(texts.join(QStringLiteral("|\n")).toStdString(), expected.join(QStringLiteral("|\n")).toStdString()) << name;

        // Styles as the paragraphs of the original text name them.
        qsizetype p = 0;
        const QString characters = original.text()->string();
        for (uint64_t offset = 0; offset < original.text()->length() && p < paragraphs.size(); ++p) {
            while (offset < original.text()->length() && characters[qsizetype(offset)] == QChar(0xF401)) {
                offset = maxRange(getTableRangeAtOffset(original.text(), offset));
                if (offset < original.text()->length() && characters[qsizetype(offset)] == QChar(0x000D))
                    ++offset;
            }
            if (offset >= original.text()->length())
                break;
            auto* style = pf::as<VXParagraphStyle>(original.text()->attributeAtIndex(xml_paragraph_style, offset, nullptr));
            EXPECT_EQ(paragraphs[p].toArray()[1].toString().toLower().toStdString(),
                      (style ? style->styleName() : QString()).toLower().toStdString())
                << name << " paragraph " << p;
            offset = std::max(maxRange(rangeOfParagraphAtOffset(original.text(), offset)), offset + 1);
        }

        // The paper of the document we wrote (the package made from the
        // file keeps its own, not the file's).
        const QJsonArray ourSections = read.value(QStringLiteral("sections")).toArray();
        EXPECT_EQ(ourSections.size(), sections) << name;
        ASSERT_FALSE(ourSections.isEmpty()) << name;
        const QString package = folder_->filePath(QString::fromUtf8(name) + QStringLiteral(".tarsin"));
        auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(package, VXDocumentTypeIdentifierForPath(package));
        const pf::Size paper = loader->documentSetup()->paperSize();
        const double landscape = ourSections[0].toArray()[0].toDouble() > ourSections[0].toArray()[1].toDouble();
        EXPECT_NEAR(ourSections[0].toArray()[landscape ? 1 : 0].toDouble(), std::min(paper.width, paper.height) * 20, 1) << name;
        EXPECT_NEAR(ourSections[0].toArray()[landscape ? 0 : 1].toDouble(), std::max(paper.width, paper.height) * 20, 1) << name;
        EXPECT_EQ(read.value(QStringLiteral("tables")).toArray().size(), theirs.value(QStringLiteral("tables")).toArray().size()) << name;
        EXPECT_EQ(read.value(QStringLiteral("comments")), theirs.value(QStringLiteral("comments"))) << name;
        comments += theirs.value(QStringLiteral("comments")).toArray().size();
    }
    EXPECT_GT(comments, 0) << "the fixtures hold comments";
}

// A file whose fonts are its theme's is written with the theme's families
// by name: python-docx finds, paragraph by paragraph, the family the
// original's theme font stands for, never a face ("Calibri Bold").
TEST_F(DocxExportOutsideReaders, PythonDocxFindsTheThemesFamiliesInOurFile)
{
    const QString reader =
        qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/docx/tests/tools/read_fonts_with_python_docx.py");
    auto fontsOf = [&](const QString& docx) {
        return QJsonDocument::fromJson(runProgram(QStringLiteral("/usr/bin/python3"), {reader, docx}, home()).toUtf8()).object();
    };
    const QJsonObject theirs = fontsOf(fixturePath(QStringLiteral("python-docx-features.docx")));
    const QJsonObject read = fontsOf(ours("python-docx-features"));
    // The fixture's theme: major (headings) Calibri, minor (body) Cambria.
    const std::map<QString, QString> theme = {{QStringLiteral("theme:majorHAnsi"), QStringLiteral("Calibri")},
                                              {QStringLiteral("theme:minorHAnsi"), QStringLiteral("Cambria")}};
    int compared = 0;
    for (auto it = theirs.begin(); it != theirs.end(); ++it) {
        if (!read.contains(it.key()))
            continue;
        const auto family = theme.find(it.value().toString());
        ASSERT_NE(family, theme.end()) << qPrintable(it.key()) << ": " << qPrintable(it.value().toString());
        EXPECT_EQ(read.value(it.key()).toString().toStdString(), family->second.toStdString()) << qPrintable(it.key());
        ++compared;
    }
    EXPECT_GT(compared, 10) << "the paragraphs of both files are found";
}

TEST_F(DocxExportOutsideReaders, PandocReadsTheSameTextAsFromTheOriginal)
{
    for (const char* name : kFixtures) {
        // pandoc's own reference file it reads by its own styles
        // (captions, code), which only it writes.
        if (QByteArray(name) == "pandoc-reference")
            continue;
        EXPECT_EQ(pandocLines(ours(name), home()).join(u'\n').toStdString(),
                  pandocLines(fixturePath(QString::fromUtf8(name) + QStringLiteral(".docx")), home()).join(u'\n').toStdString())
            << name;
    }
}

// The office suite lays our files out on as many pages as we do, within
// 15 %.
TEST_F(DocxExportOutsideReaders, TheOfficeSuiteLaysOurFilesOutOnAsManyPages)
{
    QStringList packages{samplePath()}, files{folder_->filePath(QStringLiteral("Sample.docx"))};
    for (const char* name : kFixtures) {
        packages << folder_->filePath(QString::fromUtf8(name) + QStringLiteral(".tarsin"));
        files << ours(name);
    }
    const QString pdfFolder = folder_->filePath(QStringLiteral("pdf"));
    runProgram(QStringLiteral("soffice"),
               QStringList{QStringLiteral("-env:UserInstallation=file://") + folder_->filePath(QStringLiteral("office")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                           QStringLiteral("--outdir"), pdfFolder} + files,
               home());
    int endnotePages = 0;
    for (qsizetype i = 0; i < packages.size(); ++i) {
        auto loader = VXTarsinDocumentLoaderAndRenderer::initWithFilePathUti(packages[i], VXDocumentTypeIdentifierForPath(packages[i]));
        const int64_t ourPages = int64_t(loader->plannedPages()->count());
        const QString info = runProgram(QStringLiteral("pdfinfo"), {pdfFolder + u'/' + QFileInfo(files[i]).completeBaseName() + QStringLiteral(".pdf")}, home());
        int64_t theirPages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toLongLong();
        // The office suite starts the endnotes at the end of the document
        // on a page of their own; ours follow the text on its last page.
        if (runProgram(QStringLiteral("unzip"), {QStringLiteral("-Z1"), files[i]}, home()).contains(QStringLiteral("word/endnotes.xml"))
            && runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), files[i], QStringLiteral("word/settings.xml")}, home())
                   .contains(QStringLiteral("w:pos w:val='docEnd'"))) {
            --theirPages;
            ++endnotePages;
        }
        EXPECT_GT(theirPages, 0) << qPrintable(files[i]);
        EXPECT_LE(std::abs(ourPages - theirPages), int64_t(std::floor(double(ourPages) * 0.15)))
            << qPrintable(files[i]) << ": ours " << ourPages << ", theirs " << theirPages;
    }
    EXPECT_GT(endnotePages, 0) << "no file needs the endnotes' page";

    // Our headings are the office suite's: the outline of its PDF of our
    // file is the one of its PDF of the original (fixtures/outlines.txt).
    QFile outlines(fixturePath(QStringLiteral("outlines.txt")));
    ASSERT_TRUE(outlines.open(QIODevice::ReadOnly));
    std::map<QString, QStringList> expected;
    for (const QString& line : QString::fromUtf8(outlines.readAll()).split(u'\n'))
        if (!line.startsWith(u'#') && !line.trimmed().isEmpty())
            expected[line.section(u'\t', 0, 0)] << line.section(u'\t', 1, 1) + u' ' + line.section(u'\t', 2);
    int compared = 0;
    for (const char* name : kFixtures) {
        const auto found = expected.find(QString::fromUtf8(name));
        if (found == expected.end())
            continue;
        QStringList theirs;
        for (const QString& line : runProgram(QStringLiteral("mutool"),
                                              {QStringLiteral("show"), pdfFolder + u'/' + QString::fromUtf8(name) + QStringLiteral(".pdf"),
                                               QStringLiteral("outline")},
                                              home())
                                       .split(u'\n'))
            if (const qsizetype quote = line.indexOf(u'"'); quote >= 0)
                theirs << QString::number(line.left(quote).count(u'\t') - 1) + u' '
                              + line.mid(quote + 1, line.lastIndexOf(u'"') - quote - 1);
        EXPECT_EQ(theirs, found->second) << name;
        ++compared;
    }
    EXPECT_GE(compared, 3);
}

// The sample's table of contents goes out as a contents field around its
// entries: opened before the first entry's text, closed after the last's,
// listing the sample's two heading levels. The office suite takes it for
// its own table of contents with those entries (and still reads them as
// text: see the plain-text test above).
TEST_F(DocxExportOutsideReaders, TheOfficeSuiteTakesTheSamplesContentsForATableOfContents)
{
    const QString docx = folder_->filePath(QStringLiteral("Sample.docx"));
    const QString odtFolder = folder_->filePath(QStringLiteral("odt"));
    runProgram(QStringLiteral("soffice"),
               QStringList{QStringLiteral("-env:UserInstallation=file://") + folder_->filePath(QStringLiteral("office")),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("odt"),
                           QStringLiteral("--outdir"), odtFolder, docx},
               home());
    const QString reader = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/docx/tests/tools/read_contents_fields.py");
    const QJsonObject read = QJsonDocument::fromJson(
        runProgram(QStringLiteral("/usr/bin/python3"), {reader, docx, odtFolder + QStringLiteral("/Sample.odt")}, home()).toUtf8()).object();
    const QJsonArray fields = read.value(QStringLiteral("fields")).toArray();
    ASSERT_EQ(fields.size(), 1) << QJsonDocument(read).toJson().toStdString();
    const QJsonObject field = fields[0].toObject();
    EXPECT_EQ(field.value(QStringLiteral("instruction")).toString(), QStringLiteral(" TOC \\o \"1-2\" \\h \\z \\u "));
    EXPECT_TRUE(field.value(QStringLiteral("opensBeforeText")).toBool());
    EXPECT_TRUE(field.value(QStringLiteral("closesAfterText")).toBool());
    const QJsonArray paragraphs = field.value(QStringLiteral("paragraphs")).toArray();
    QStringList titles;
    for (const QJsonValue& paragraph : paragraphs)
        titles << paragraph.toString().section(u'\t', 0, 0);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("1 English"), QStringLiteral("1.1 A table"), QStringLiteral("1.2 A picture"),
                                   QStringLiteral("2 עברית"), QStringLiteral("2.1 טבלה"), QStringLiteral("3 العربية")}));
    const QJsonArray theirs = read.value(QStringLiteral("odt")).toArray();
    ASSERT_EQ(theirs.size(), 1) << "the office suite sees no table of contents";
    EXPECT_EQ(theirs[0].toArray(), paragraphs);
}

// What readers take for the styles and lists of our files: no two styles
// share a name (a heading's character style beside its paragraph style), a
// heading style carries its outline level, and a list paragraph's numbering
// places it, with no indent of nothing beside it.
TEST_F(DocxExportOutsideReaders, StylesHaveNamesOfTheirOwnAndListItemsTheirLevelsIndents)
{
    QStringList files{folder_->filePath(QStringLiteral("Sample.docx"))};
    for (const char* name : kFixtures)
        files << ours(name);
    bool headingStyles = false, listParagraphs = false;
    for (const QString& file : files) {
        const QString styles = runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/styles.xml")}, home());
        QStringList names;
        for (const QRegularExpressionMatch& match : QRegularExpression(QStringLiteral("<w:name w:val='([^']*)'/>")).globalMatch(styles))
            names << match.captured(1).toLower();
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << qPrintable(file) << ": " << qPrintable(names.join(u','));
        const QRegularExpression heading(QStringLiteral("<w:name w:val='[Hh]eading ?(\\d)'/>.*?</w:style>"));
        for (const QRegularExpressionMatch& match : heading.globalMatch(styles)) {
            headingStyles = true;
            EXPECT_TRUE(match.captured(0).contains(QStringLiteral("<w:outlineLvl w:val='%1'/>").arg(match.captured(1).toInt() - 1)))
                << qPrintable(match.captured(0));
        }
        const QString document = runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/document.xml")}, home());
        for (const QRegularExpressionMatch& match : QRegularExpression(QStringLiteral("<w:pPr>((?:(?!</w:pPr>).)*<w:numPr>.*?)</w:pPr>")).globalMatch(document)) {
            listParagraphs = true;
            EXPECT_FALSE(match.captured(1).contains(QStringLiteral("<w:ind w:left='0' w:right='0' w:firstLine='0'/>"))) << qPrintable(match.captured(0));
        }
    }
    EXPECT_TRUE(headingStyles);
    EXPECT_TRUE(listParagraphs);
}

} // namespace
