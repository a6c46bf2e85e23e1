// PDF export through the export program, read back by other programs: the
// text pdftotext finds is the preview's; mutool's outline is the heading
// tree, each entry on the page pdftotext finds its heading on; qpdf finds
// the file sound, pdffonts every font embedded; only links a reader may
// follow are links. (A target that cannot take the file, and a killed
// export: ExportProgramFailureTests.)

#include "exchange-programs/tests/ExportProgramSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <optional>

namespace pdfexporttest {

using namespace exportprogramtest;

ProgramRun exportDocument(const QString& document, const QString& output, qint64 limitFileSize = -1)
{
    return runTool(builtProgram(QStringLiteral("tarsin-export")), {document, output}, {}, limitFileSize);
}

QString pdfText(const QString& pdf, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return runTool(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-")).out;
}

class PDFExportOfTheSample : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        const QString pdf = folder_->filePath(QStringLiteral("Sample.pdf"));
        const ProgramRun exported = exportDocument(samplePath(), pdf);
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        if (exported.exitCode == 0)
            pdf_ = pdf;
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(pdf_.isEmpty()) << "the sample was not exported"; }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString pdf_;
};

TEST_F(PDFExportOfTheSample, HasThePreviewsTextAndIsASoundFileWithEveryFontEmbedded)
{
    const QString preview = folder_->filePath(QStringLiteral("Preview.pdf"));
    // The preview's own settings would limit its pages; none are read here.
    // The folder of this program's own settings is given back after: with
    // none, every later test here would read and write the user's.
    QTemporaryDir settings;
    const QByteArray ownSettings = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    const ProgramRun previewed = runTool(builtProgram(QStringLiteral("../preview/tarsin-preview")), {samplePath(), preview});
    if (ownSettings.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", ownSettings);
    ASSERT_EQ(previewed.exitCode, 0) << previewed.err.toStdString();
    const QString text = pdfText(pdf_);
    EXPECT_GT(text.size(), 500);
    EXPECT_EQ(text, pdfText(preview));

    const ProgramRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf_});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();

    const QStringList fonts = runTool(QStringLiteral("pdffonts"), {pdf_}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& line : fonts) {
        // name, type (one or two words), encoding, then emb sub uni.
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << "embedded: " << line.toStdString();
    }
}

TEST_F(PDFExportOfTheSample, TheOutlineIsTheHeadingTreeEachEntryOnItsHeadingsPage)
{
    // mutool lists one entry a line: "+" or "-" for an entry with children
    // (closed or open), "|" for one without, a tab for each level from the
    // top, then the quoted title and its page.
    const QStringList lines = runTool(QStringLiteral("mutool"), {QStringLiteral("show"), pdf_, QStringLiteral("outline")})
                                  .out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression entry(QStringLiteral("^[-+|](\\t+)\"(.*)\"\\t#page=(\\d+)"));
    struct Entry {
        int depth;
        QString title;
        int page;
    };
    std::vector<Entry> entries;
    for (const QString& line : lines) {
        const QRegularExpressionMatch m = entry.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        entries.push_back({int(m.captured(1).size()) - 1, m.captured(2), m.captured(3).toInt()});
    }
    // The sample's chapters in English, Hebrew and Arabic, with their
    // sections under them.
    const std::vector<std::pair<int, QString>> expected = {
        {0, QStringLiteral("1 English")},   {1, QStringLiteral("1.1 A table")}, {1, QStringLiteral("1.2 A picture")},
        {0, QStringLiteral("2 עברית")},     {1, QStringLiteral("2.1 טבלה")},    {0, QStringLiteral("3 العربية")},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].title.toStdString());
        EXPECT_EQ(entries[i].depth, expected[i].first);
        EXPECT_EQ(entries[i].title, expected[i].second);
        // The heading's words stand on the page the entry opens.
        const QString words = entries[i].title.section(QLatin1Char(' '), 1);
        EXPECT_TRUE(pdfText(pdf_, entries[i].page).contains(words)) << "page " << entries[i].page;
    }
}

// Every internal link opens a destination the file has, on a page of it.
TEST_F(PDFExportOfTheSample, EveryInternalLinkLandsOnADestinationOfTheFile)
{
    const QString json = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf_}).out;
    static const QRegularExpression dest(QStringLiteral("\"/Dest\":\\s*\"u:([^\"]+)\""));
    int links = 0;
    for (auto it = dest.globalMatch(json); it.hasNext(); ++links) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(json.contains(QStringLiteral("\"u:%1\",").arg(name))) << "no destination " << name.toStdString();
    }
    EXPECT_GT(links, 0) << "the sample's contents and references link to their targets";
}

// An RTF document whose links came from elsewhere: only the web and mail
// addresses and the place in the document become links.
TEST(PDFExport, OnlyLinksAReaderMayFollowAreWrittenAsLinks)
{
    QTemporaryDir folder;
    const QString rtf = folder.filePath(QStringLiteral("links.rtf"));
    const char* const addresses[] = {
        "https://example.org/a?b=1", "mailto:someone@example.org", "javascript:alert(1)", "file:///etc/passwd",
        "data:text/html,<script>alert(1)</script>", "x-example-app://run", "#nowhere-in-this-document",
    };
    QByteArray source = "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\n";
    int n = 0;
    for (const char* address : addresses)
        source += QByteArray("{\\field{\\*\\fldinst HYPERLINK \"") + address +
                  "\"}{\\fldrslt link" + QByteArray::number(++n) + "}}\\par\n";
    source += "}";
    writeFile(rtf, source);
    const QString package = folder.filePath(QStringLiteral("links.tarsin"));
    const ProgramRun imported = runTool(builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, package});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const QString pdf = folder.filePath(QStringLiteral("links.pdf"));
    const ProgramRun exported = exportDocument(package, pdf);
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();

    const ProgramRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    const QString json = runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf}).out;
    QStringList uris;
    static const QRegularExpression uri(QStringLiteral("\"/URI\":\\s*\"u:([^\"]+)\""));
    for (auto it = uri.globalMatch(json); it.hasNext();)
        uris << it.next().captured(1);
    EXPECT_EQ(uris, (QStringList{QStringLiteral("https://example.org/a?b=1"), QStringLiteral("mailto:someone@example.org")}));
    EXPECT_TRUE(json.contains(QStringLiteral("\"/Dest\": \"u:nowhere-in-this-document\"")));
    // The text of every link is there all the same.
    const QString text = pdfText(pdf);
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("link%1").arg(i))) << i;
}

// The pages' text notes (PDF text annotations) as pdfminer reads them, one
// line each: page (from 1), text, author, date, and the icon's rectangle.
QStringList textNotes(const QString& pdf)
{
    static const QString script = QStringLiteral(
        "import sys\n"
        "from pdfminer.pdfparser import PDFParser\n"
        "from pdfminer.pdfdocument import PDFDocument\n"
        "from pdfminer.pdfpage import PDFPage\n"
        "from pdfminer.pdftypes import resolve1\n"
        "from pdfminer.utils import decode_text\n"
        "doc = PDFDocument(PDFParser(open(sys.argv[1], 'rb')))\n"
        "for number, page in enumerate(PDFPage.create_pages(doc), 1):\n"
        "    for a in resolve1(page.annots) or []:\n"
        "        a = resolve1(a)\n"
        "        if resolve1(a.get('Subtype')).name != 'Text':\n"
        "            continue\n"
        "        text = lambda key: decode_text(resolve1(a.get(key, b'')))\n"
        "        rect = ' '.join('%.0f' % v for v in resolve1(a['Rect']))\n"
        "        print('%d|%s|%s|%s|%s' % (number, text('Contents'), text('T'), text('M'), rect))\n");
    const ProgramRun read = runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, pdf});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    return read.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Where pdftotext finds the words (one after the other) on the page: the
// first one's left edge and its line's top and bottom, from the page's
// bottom; none when they are not there.
std::optional<std::array<double, 3>> wordsPlace(const QString& pdf, int page, const QStringList& words)
{
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")})
                              .out;
    static const QRegularExpression pageBox(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    static const QRegularExpression wordBox(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const double height = pageBox.match(boxes).captured(2).toDouble();
    std::vector<QRegularExpressionMatch> found;
    for (auto it = wordBox.globalMatch(boxes); it.hasNext();)
        found.push_back(it.next());
    for (size_t i = 0; i + size_t(words.size()) <= found.size(); ++i) {
        bool all = true;
        for (qsizetype k = 0; k < words.size() && all; ++k)
            all = found[i + size_t(k)].captured(4) == words[k];
        if (all)
            return std::array<double, 3>{found[i].captured(1).toDouble(), height - found[i].captured(2).toDouble(),
                                         height - found[i].captured(3).toDouble()};
    }
    return std::nullopt;
}

// With --comments, each comment is a text note of its page with its text,
// author and date, its icon where the commented words begin; without it
// the pages have no note. The file stays sound for qpdf.
TEST(PDFExport, CommentsBecomeTextNotesOnTheirPagesWhenAskedFor)
{
    QTemporaryDir folder;
    const QString rtf = qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/exchange-programs/tests/fixtures/structures.rtf");
    const QString structures = folder.filePath(QStringLiteral("structures.tarsin"));
    const ProgramRun imported = runTool(builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, structures});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    struct Case {
        const char* what;
        QString document;
        QStringList commentedWords;
        QString note;   // text|author|date, as read
    };
    const Case cases[] = {
        {"the sample", samplePath(), {QStringLiteral("these"), QStringLiteral("words")},
         QStringLiteral("A comment on these words.|%1|D:20260101000000Z")},
        {"the office suite's RTF", structures, {QStringLiteral("commented"), QStringLiteral("words")},
         QStringLiteral("A comment on this.|Omar Reviewer|D:2026030211")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString plain = folder.filePath(QStringLiteral("plain.pdf")), noted = folder.filePath(QStringLiteral("noted.pdf"));
        ASSERT_EQ(exportDocument(c.document, plain).exitCode, 0);
        const ProgramRun exported =
            runTool(builtProgram(QStringLiteral("tarsin-export")), {c.document, noted, QStringLiteral("--comments")});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        const ProgramRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), noted});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
        EXPECT_EQ(textNotes(plain), QStringList());
        EXPECT_EQ(pdfText(noted), pdfText(plain));

        const QStringList notes = textNotes(noted);
        ASSERT_EQ(notes.size(), 1) << notes.join(QLatin1Char('\n')).toStdString();
        const QStringList fields = notes.front().split(QLatin1Char('|'));
        ASSERT_EQ(fields.size(), 5);
        const QStringList expected = c.note.split(QLatin1Char('|'));
        EXPECT_EQ(fields[1], expected[0]);
        if (expected[1] != QLatin1String("%1"))
            EXPECT_EQ(fields[2], expected[1]);
        else
            EXPECT_FALSE(fields[2].isEmpty());
        EXPECT_TRUE(fields[3].startsWith(expected[2])) << fields[3].toStdString();
        const int page = fields[0].toInt();
        const auto words = wordsPlace(noted, page, c.commentedWords);
        ASSERT_TRUE(words) << "the commented words are on the note's page " << page;
        const QStringList rect = fields[4].split(QLatin1Char(' '));
        ASSERT_EQ(rect.size(), 4);
        EXPECT_NEAR(rect[0].toDouble(), (*words)[0], 3) << fields[4].toStdString();
        // The icon stands on the words' line.
        EXPECT_LE(rect[1].toDouble(), (*words)[1]);
        EXPECT_GE(rect[3].toDouble(), (*words)[2]);
    }
}

TEST(PDFExport, AnUnreadableDocumentIsRefusedAndNothingIsWritten)
{
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("broken.tarsin"));
    writeFile(document, QByteArray("PK\x03\x04 not a whole zip"));
    const QString target = folder.filePath(QStringLiteral("out.pdf"));
    const ProgramRun exported = exportDocument(document, target);
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_TRUE(exported.err.contains(QStringLiteral("broken.tarsin"))) << exported.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(runTool(builtProgram(QStringLiteral("tarsin-export")), {samplePath(), target, QStringLiteral("--format"),
                                                                  QStringLiteral("nonesuch")})
                  .exitCode,
              2);
}

} // namespace pdfexporttest
