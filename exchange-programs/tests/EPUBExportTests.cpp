// EPUB export through the export program and in the process, read back by
// other programs: epubcheck finds the sample, every script's page and the
// 1,000-page book sound (no error, no warning); the navigation document
// lists the headings with their levels; every link inside the book lands on
// an anchor, each note reference on its note and each note back on its
// reference; pandoc reads our plain text from the book, but for a table of
// what a book cannot say alike; css-tree finds every rule and inline style
// valid; right-to-left text and books say so; Chromium draws the first
// page with the words in our order and direction; a floating picture and
// a text in two columns come through, and floating objects anchored
// nowhere, a text box in a line and columns no page can have still make a
// sound book. In the process: progress rises
// through each phase, and a cancelled export keeps the old book. (A target
// that cannot take the book, and a killed export:
// ExportProgramFailureTests.)

#include "web/epub/VXEPUBExporter.h"

#include "extensions/sample/SampleDocument.h"
#include "extensions/sample/SampleMainText.h"
#include "extensions/sample/SamplePicture.h"
#include "foundation/testing/ScopedRegistrations.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXFloat.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "text/ranges/VXParagraphRanges.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "structures/shared/VXOperationProgressNotifier.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/String.h"

#include "exchange-programs/tests/ExportProgramSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>


#include <algorithm>
#include <functional>

namespace epubexporttest {

using namespace exportprogramtest;

// epubcheck's verdict line, or its complaints.
QString epubcheck(const QString& book)
{
    const ProgramRun run = runTool(QStringLiteral("java"), {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"), book});
    QStringList found;
    for (const QString& line : (run.out + run.err).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Messages:")) || line.startsWith(QLatin1String("ERROR")) ||
            line.startsWith(QLatin1String("WARNING")) || line.startsWith(QLatin1String("FATAL")))
            found << line.left(300);
    return found.join(QLatin1Char('\n'));
}

const QString kSound = QStringLiteral("Messages: 0 fatals / 0 errors / 0 warnings / 0 infos");

// Python reads the book: "nav" prints the contents as "depth:text" items;
// "links" prints every link inside the book that lands on no anchor, and
// every note reference whose note does not link back to it.
QString readBook(const QString& book, const QString& what)
{
    static const QString script = QStringLiteral(R"(
import sys, zipfile, xml.etree.ElementTree as E
X = '{http://www.w3.org/1999/xhtml}'
T = '{http://www.idpf.org/2007/ops}type'
book = zipfile.ZipFile(sys.argv[1])
pages = {n[len('OEBPS/'):]: E.fromstring(book.read(n)) for n in book.namelist() if n.endswith('.xhtml')}
out = []
if sys.argv[2] == 'nav':
    def walk(ol, depth):
        for li in ol.findall(X + 'li'):
            a = li.find(X + 'a')
            out.append('%d:%s' % (depth, ''.join(a.itertext()) if a is not None else ''))
            for sub in li.findall(X + 'ol'): walk(sub, depth + 1)
    walk(pages['toc.xhtml'].find('.//' + X + 'nav').find(X + 'ol'), 1)
elif sys.argv[2] == 'units':
    # The reading order's content files, each with the contents entries that lead into it.
    O = '{http://www.idpf.org/2007/opf}'
    opf = E.fromstring(book.read('OEBPS/package.opf'))
    hrefs = {i.get('id'): i.get('href') for i in opf.iter(O + 'item')}
    entries = [a.get('href').partition('#')[0] for a in pages['toc.xhtml'].find('.//' + X + 'nav').iter(X + 'a')]
    for ref in opf.iter(O + 'itemref'):
        f = hrefs[ref.get('idref')]
        if f.startswith('content-unit-'): out.append('%s:%d' % (f, entries.count(f)))
elif sys.argv[2] == 'largest':
    out.append(str(max(book.getinfo(n).file_size for n in book.namelist() if n.startswith('OEBPS/content-unit-'))))
else:
    ids = {(f, e.get('id')) for f, root in pages.items() for e in root.iter() if e.get('id')}
    for f, root in pages.items():
        for a in root.iter(X + 'a'):
            h = a.get('href')
            if not h or h.startswith(('http:', 'https:', 'mailto:')): continue
            target, _, frag = h.partition('#')
            target = target or f
            if frag and (target, frag) not in ids or target not in pages: out.append('%s: %s' % (f, h))
            if a.get(T) == 'noteref':
                note = [e for e in pages[target].iter() if e.get('id') == frag]
                back = [b for n in note for b in n.iter(X + 'a') if b.get('href', '').endswith('#' + a.get('id'))]
                if not back: out.append('%s: no way back from %s' % (f, h))
print('\n'.join(out))
)");
    return runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, book, what}).out.trimmed();
}

class EPUBExportOfTheSample : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        const QString book = folder_->filePath(QStringLiteral("Sample.epub"));
        const ProgramRun exported = runTool(builtProgram(QStringLiteral("tarsin-export")), {samplePath(), book});
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        if (exported.exitCode == 0)
            book_ = book;
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(book_.isEmpty()) << "the sample was not exported"; }
    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString book_;
};

TEST_F(EPUBExportOfTheSample, IsSoundForEpubcheck)
{
    EXPECT_EQ(epubcheck(book_), kSound);
}

TEST_F(EPUBExportOfTheSample, TheContentsAreTheHeadingTreeAndEveryLinkLands)
{
    EXPECT_EQ(readBook(book_, QStringLiteral("nav")),
              QStringLiteral("1:1 English\n2:1.1 A table\n2:1.2 A picture\n1:2 עברית\n2:2.1 טבלה\n1:3 العربية"));
    EXPECT_EQ(readBook(book_, QStringLiteral("links")), QString());
    // A reader loads one chapter at a time.
    EXPECT_EQ(readBook(book_, QStringLiteral("units")),
              QStringLiteral("content-unit-1.xhtml:3\ncontent-unit-2.xhtml:2\ncontent-unit-3.xhtml:1"));
}

// What an EPUB cannot say as our plain text says it, each rule turning our
// plain text into what a reader of the book finds; anything these rules do
// not explain must be equal. Runs of spaces and tabs count as one space (a
// reader lays out table rows with spaces, pandoc draws rules around them).
struct PlainTextDifference {
    const char* what;
    const char* ours;     // a pattern in our plain text
    const char* becomes;  // its replacement
};
const PlainTextDifference kPlainTextDifferences[] = {
    {"a book has no pages: a contents entry's page number is the placeholder", "\\t\\d+$", " [link]"},
    {"a note's reference is a link, shown in brackets", "\\*(\\d+)\\*", "[\\1]"},
    {"a reader numbers a pop-up note in brackets; the note's text starts with its number linked back",
     "^\\[(\\d+)\\]", "[\\1] \\1 "},
    {"a picture is an image whose description is empty", "^\\x{FFFC}$", "[]"},
};

QStringList paragraphsOf(const QString& text, bool ours)
{
    QStringList paragraphs;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (ours)
            for (const PlainTextDifference& d : kPlainTextDifferences)
                line.replace(QRegularExpression(QString::fromUtf8(d.ours)), QString::fromUtf8(d.becomes));
        line = line.simplified();
        // The rules pandoc draws around a table.
        if (line.isEmpty() || (!ours && QRegularExpression(QStringLiteral("^[- ]+$")).match(line).hasMatch()))
            continue;
        paragraphs << line;
    }
    return paragraphs;
}

TEST_F(EPUBExportOfTheSample, PandocReadsOurPlainTextParagraphByParagraph)
{
    const QString text = folder_->filePath(QStringLiteral("Sample.txt"));
    ASSERT_EQ(runTool(builtProgram(QStringLiteral("tarsin-rtf-export")),
                      {samplePath(), folder_->filePath(QStringLiteral("Sample.rtf")), QStringLiteral("--text"), text})
                  .exitCode,
              0);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList ours = paragraphsOf(QString::fromUtf8(file.readAll()), true);
    const QStringList read = paragraphsOf(
        runTool(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("epub"), QStringLiteral("-t"), QStringLiteral("plain"),
                                          QStringLiteral("--wrap=none"), book_})
            .out,
        false);
    EXPECT_GT(ours.size(), 10);
    EXPECT_EQ(read.join(QLatin1Char('\n')).toStdString(), ours.join(QLatin1Char('\n')).toStdString());
}

// css-tree parses the style sheet and every inline style of the book's
// pages, and matches each declaration against the CSS grammar: the count of
// declarations and the complaints.
QString cssProblems(const QString& book, const QString& folder)
{
    const QString sheet = folder + QStringLiteral("/all.css");
    const QString extract = QStringLiteral(R"(
import sys, zipfile, xml.etree.ElementTree as E
book = zipfile.ZipFile(sys.argv[1])
out = [book.read('OEBPS/main.css').decode()]
for n in book.namelist():
    if n.endswith('.xhtml'):
        out += ['.inline{%s}' % e.get('style') for e in E.fromstring(book.read(n)).iter() if e.get('style')]
open(sys.argv[2], 'w').write('\n'.join(out))
)");
    if (runTool(QStringLiteral("python3"), {QStringLiteral("-c"), extract, book, sheet}).exitCode != 0)
        return QStringLiteral("unreadable book");
    const QString modules = qEnvironmentVariable("TARSIN_NPM_DIR", QDir::homePath() + QStringLiteral("/.cache/tarsin-npm")) +
                            QStringLiteral("/node_modules");
    const QString script = QStringLiteral(
        "const csstree = require(process.argv[2] + '/css-tree');"
        "const text = require('fs').readFileSync(process.argv[1], 'utf8');"
        "const errors = []; let declarations = 0;"
        "const ast = csstree.parse(text, {onParseError: e => errors.push(e.message)});"
        "csstree.walk(ast, node => { if (node.type === 'Declaration') { ++declarations;"
        "  const m = csstree.lexer.matchDeclaration(node); if (m.error) errors.push(node.property + ': ' + m.error.message); } });"
        "console.log(declarations + ' declarations; ' + errors.join('; '));");
    const ProgramRun run = runTool(QStringLiteral("node"), {QStringLiteral("-e"), script, sheet, modules});
    return run.exitCode == 0 ? run.out.trimmed() : run.err;
}

TEST_F(EPUBExportOfTheSample, EveryRuleAndInlineStyleIsValidCSS)
{
    const QString problems = cssProblems(book_, folder_->path());
    EXPECT_TRUE(problems.endsWith(QLatin1String("declarations;"))) << problems.toStdString();
    EXPECT_FALSE(problems.startsWith(QLatin1String("0 "))) << problems.toStdString();
}

// The sample's text with a picture floating on its first page and every
// page in two columns of its width.
pf::Ref<pf::MutableAttributedString> floatingAndColumnsText(const VXStyleSet* styleSet, VXNoteStream* footnotes,
                                                            const VXAutotitleConfiguration* headings)
{
    pf::Ref<pf::MutableAttributedString> text = sampleMainText(styleSet, footnotes, headings);
    const SamplePicture drawn = samplePicture();
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(drawn.png, QStringLiteral("png"), QStringLiteral("floating")).get(),
        {double(drawn.width), double(drawn.height)}, 0);
    image->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(1));
    auto floating = VXFloatingElementsContainer::initWithAllElements({VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        image, VXFloatingElement::generateUniqueElementID(), 0, {330, 560})});
    text->addAttributeValueRange(kFloatingElementsKey, floating, rangeOfParagraphAtOffset(text.get(), 0));
    const pf::Range all = pf::makeRange(0, text->length());
    text->addAttributeValueRange(kColumnCountOverride, pf::numLongLong(2), all);
    text->addAttributeValueRange(kColumnGutterWidthOverride, VXFloat::floatWithNumber(18), all);
    return text;
}

// Chromium's PDF of a page file of the book: its images ("pdfimages
// -list" rows) and its words.
struct ChromiumPage {
    int images = -1;
    QString pdf;
};

ChromiumPage chromiumPage(const QString& book, const QString& folder, const QString& page)
{
    ChromiumPage drawn;
    const QString pages = folder + QStringLiteral("/pages");
    drawn.pdf = folder + QStringLiteral("/chromium.pdf");
    runTool(QStringLiteral("unzip"), {QStringLiteral("-qo"), book, QStringLiteral("-d"), pages});
    runTool(QStringLiteral("chromium"), {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                         QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--print-to-pdf=") + drawn.pdf,
                                         QUrl::fromLocalFile(pages + QStringLiteral("/OEBPS/") + page).toString()});
    if (QFileInfo::exists(drawn.pdf))
        drawn.images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), drawn.pdf}).out.trimmed().split(QLatin1Char('\n')).size() - 2;
    return drawn;
}

QString landmarks(const QString& pdf, const QString& words, bool rightToLeft);

// A document made like the sample, with a floating picture and its pages
// in two columns: the book is sound, the picture stands before the first
// paragraph of its page and reaches the reader, and the text of the
// columns is whole, in its order.
TEST(EPUBExport, AFloatingPictureAndTwoColumnsComeThrough)
{
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("Columns.tarsin"));
    {
        testsupport::ScopedRegistrations registrations;
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(sampleWriteDocument(samplePlainStyling(), floatingAndColumnsText, nullptr, document, &error))
            << (error ? error->localizedDescription().toStdString() : "");
    }
    const QString book = folder.filePath(QStringLiteral("Columns.epub"));
    const ProgramRun exported = runTool(builtProgram(QStringLiteral("tarsin-export")), {document, book});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(epubcheck(book), kSound);
    const QString problems = cssProblems(book, folder.path());
    EXPECT_TRUE(problems.endsWith(QLatin1String("declarations;"))) << problems.toStdString();

    // The picture is the first thing of the page, floating; the inline
    // one stays in its paragraph; the table stands in one column's width.
    const QString look = QStringLiteral(R"(
import sys, zipfile, xml.etree.ElementTree as E
X = '{http://www.w3.org/1999/xhtml}'
body = E.fromstring(zipfile.ZipFile(sys.argv[1]).read('OEBPS/content-unit-1.xhtml')).find(X + 'body')
first = body[0]
print(first.tag[len(X):], first.get('src'), 'float:right' in first.get('style', ''))
print(len([i for p in body.iter(X + 'p') for i in p.iter(X + 'img')]), 'in paragraphs')
print([t.get('style').split(';')[0] for t in body.iter(X + 'table')])
)");
    const QStringList lines = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), look, book}).out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("img images/image_1.png True"));
    EXPECT_EQ(lines[1], QStringLiteral("1 in paragraphs"));
    // Its 2 × 140 points fill a column, (451 − 18) / 2 points wide; on
    // the whole width they would take 62.1%.
    EXPECT_EQ(lines[2], QStringLiteral("['width:100.0%']"));

    // pandoc reads the two pictures and the text in its order.
    const QString read = runTool(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("epub"), QStringLiteral("-t"),
                                                            QStringLiteral("plain"), QStringLiteral("--wrap=none"), book})
                             .out;
    EXPECT_EQ(read.count(QStringLiteral("[]")), 2) << read.toStdString();
    EXPECT_LT(read.indexOf(QStringLiteral("[]")), read.indexOf(QStringLiteral("Tarsin sample document")));
    EXPECT_LT(read.indexOf(sample::kEnglishSentence.left(20)), read.indexOf(QStringLiteral("A picture")));

    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    const ChromiumPage drawn = chromiumPage(book, folder.path(), QStringLiteral("content-unit-1.xhtml"));
    EXPECT_EQ(drawn.images, 2) << "the floating picture and the inline one";
    EXPECT_TRUE(landmarks(drawn.pdf, QStringLiteral("This page written"), false).startsWith(QLatin1String("in order")));
}

// Each language's page, imported from RTF and exported: epubcheck finds the
// book sound, the text comes through as it was and right-to-left
// paragraphs say so.
TEST(EPUBExport, EveryScriptComesThroughInItsDirection)
{
    struct Case {
        const char* language;
        const char* text;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"English", "The quick brown fox jumps over the lazy dog.", false},
        {"pointed Hebrew", "בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם", true},
        {"Arabic", "مرحبا بالعالم، هذه فقرة باللغة العربية.", true},
        {"Urdu", "یہ اردو زبان میں لکھا گیا ایک جملہ ہے۔", true},
        {"Syriac", "ܫܠܡܐ ܥܠܡܐ ܗܢܐ ܟܬܒܐ ܗܘ", true},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const QString text = QString::fromUtf8(c.text);
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Noto Sans;}}\\pard";
        rtf += c.rightToLeft ? "\\rtlpar\\rtlch " : "\\ltrpar ";
        for (const QChar ch : text)
            rtf += ch.unicode() < 0x80 ? QByteArray(1, char(ch.unicode())) : "\\u" + QByteArray::number(int16_t(ch.unicode())) + "?";
        rtf += "\\par}";
        const QString source = folder.filePath(QStringLiteral("page.rtf"));
        const QString package = folder.filePath(QStringLiteral("page.tarsin"));
        const QString book = folder.filePath(QStringLiteral("page.epub"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rtf);
        file.close();
        QDir(package).removeRecursively();
        QFile::remove(package);
        ASSERT_EQ(runTool(builtProgram(QStringLiteral("tarsin-rtf-import")), {source, package}).exitCode, 0);
        const ProgramRun exported = runTool(builtProgram(QStringLiteral("tarsin-export")), {package, book});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        EXPECT_EQ(epubcheck(book), kSound);
        const QString find = QStringLiteral(R"(
import sys, zipfile, xml.etree.ElementTree as E
page = E.fromstring(zipfile.ZipFile(sys.argv[1]).read('OEBPS/content-unit-1.xhtml'))
for p in page.iter('{http://www.w3.org/1999/xhtml}p'):
    if sys.argv[2] in ''.join(p.itertext()): print(p.get('dir') or 'ltr')
)");
        EXPECT_EQ(runTool(QStringLiteral("python3"), {QStringLiteral("-c"), find, book, text}).out.trimmed(),
                  c.rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    }
}

// The shared book tool's 1,000 pages, made into a document and exported.
TEST(EPUBExport, TheThousandPageBookIsSound)
{
    const QString tool = qEnvironmentVariable("TARSIN_MAKE_BOOK", QStringLiteral("/work/shared/tools/make_book.py"));
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "the book tool is not there";
    QTemporaryDir folder;
    const QString json = folder.filePath(QStringLiteral("book.json"));
    const ProgramRun made = runTool(QStringLiteral("python3"), {tool, QStringLiteral("1000"), QStringLiteral("--json")});
    ASSERT_EQ(made.exitCode, 0);
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(made.out.toUtf8());
    file.close();
    const QString document = folder.filePath(QStringLiteral("Book.tarsin"));
    const QString book = folder.filePath(QStringLiteral("Book.epub"));
    ASSERT_EQ(runTool(builtProgram(QStringLiteral("../extensions/sample/tarsin-make-book")), {json, document}).exitCode, 0);
    const ProgramRun exported = runTool(builtProgram(QStringLiteral("tarsin-export")), {document, book});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(epubcheck(book), kSound);
    EXPECT_EQ(readBook(book, QStringLiteral("links")), QString());
    // A file a chapter, none of them the whole book: every file holds the
    // contents entries of one chapter, its first one a top heading.
    const QStringList units = readBook(book, QStringLiteral("units")).split(QLatin1Char('\n'));
    EXPECT_GT(units.size(), 20);
    for (const QString& unit : units)
        EXPECT_FALSE(unit.endsWith(QLatin1String(":0"))) << unit.toStdString();
    EXPECT_LT(readBook(book, QStringLiteral("largest")).toInt(), 600 * 1024);
}

// A book written in the process from a text of one page range.
QString exportedBook(const QString& folder, const pf::AttributedString* text, bool rightToLeft,
                     const VXOffsetMappedArray* floating = nullptr)
{
    VXPXCSSExportOptions::Values values;
    values.documentDirection = pf::Ref<VXParagraphDirection>(VXParagraphDirection::paragraphDirectionWithIsRTL(rightToLeft));
    values.tocHeadingText = QStringLiteral("Contents");
    auto setup = pf::make<VXEPUBSetup>();
    setup->documentTitle = QStringLiteral("Book");
    setup->uniqueID = VXEPUBSetup::generateUniqueID();
    setup->cssExportOptions = VXPXCSSExportOptions::optionsWithValues(values);
    setup->spine = VXPXSpine::spineWithElements({VXPXSpineElement::coverElement(), VXPXSpineElement::tocElement(),
                                                 VXPXSpineElement::pageRangeElement(QStringLiteral("PR-0"), 0, QString())});
    VXEPUBExportInput input;
    input.setup = setup.get();
    input.documentText = text;
    input.referencePaperSize = pf::Size{595, 842};
    input.floatingElementsMap = floating;
    const QString path = folder + (rightToLeft ? QStringLiteral("/rtl.epub") : QStringLiteral("/ltr.epub"));
    pf::Ref<pf::Error> error;
    EXPECT_TRUE(VXEPUBExporter(input).exportToPath(path, &error)) << (error ? error->localizedDescription().toStdString() : "");
    return path;
}

TEST(EPUBExport, ABookReadsInItsDirectionAndAnEmptyOneIsStillWhole)
{
    struct Case {
        const char* text;
        bool rightToLeft;
        const char* packageHas;
    };
    const Case cases[] = {
        {"", false, "<spine><itemref idref='toc' linear='yes'/></spine>"},
        {"שָׁלוֹם עוֹלָם\r", true, "<spine page-progression-direction='rtl'>"},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto attributes = pf::MutableDictionary::create();
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(c.rightToLeft)), xml_direction);
        auto text = pf::MutableAttributedString::create();
        text->appendStringWithAttributes(QString::fromUtf8(c.text), attributes);
        const QString book = exportedBook(folder.path(), text.get(), c.rightToLeft);
        EXPECT_EQ(epubcheck(book), kSound);
        const QString package = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), book, QStringLiteral("OEBPS/package.opf")}).out;
        EXPECT_TRUE(package.contains(QString::fromUtf8(c.packageHas))) << package.toStdString();
        EXPECT_EQ(package.contains(QStringLiteral("dir='rtl'")), c.rightToLeft);
    }
}

// A long stretch without headings is cut into files near the cap, never
// inside a list, and the files hold the text whole and in order.
TEST(EPUBExport, ALongTextWithoutHeadingsTakesFilesOfBoundedSize)
{
    auto body = pf::MutableDictionary::create();
    auto listed = pf::MutableDictionary::create();
    listed->setObjectForKey(pf::Number::withLongLong(1), kListLevel);
    auto text = pf::MutableAttributedString::create();
    const QString line = QString(99, QLatin1Char('x')) + QLatin1Char('\r');
    const uint64_t cap = VXEPUBExporter::kUnitCharacterCap;
    // Plain paragraphs up to just under the cap, then a list across it.
    while (text->length() + line.size() < cap)
        text->appendStringWithAttributes(line, body);
    const uint64_t listStart = text->length();
    for (int i = 0; i < 20; ++i)
        text->appendStringWithAttributes(line, listed);
    const uint64_t listEnd = text->length();
    while (text->length() < 2 * cap + 5000)
        text->appendStringWithAttributes(line, body);
    const std::vector<pf::Range> units =
        VXEPUBExporter::unitRangesOfPageRange(pf::makeRange(0, text->length()), text.get(), nullptr);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].location, 0u);
    EXPECT_EQ(pf::maxRange(units[0]), listEnd) << "the list stays in one file";
    EXPECT_GT(pf::maxRange(units[0]), listStart);
    EXPECT_EQ(pf::maxRange(units[1]), units[2].location);
    EXPECT_EQ(pf::maxRange(units[2]), text->length());
    EXPECT_EQ(units[1].location, pf::maxRange(units[0]));
    EXPECT_GE(units[1].length, cap);
    EXPECT_LT(units[1].length, cap + uint64_t(line.size()) + 1);
}

// What a notifier heard: each phase with how far it had come at each
// report, a slice of the phase counted as the part of the whole it is.
struct RecordedProgress : VXOperationProgressNotifier {
    struct Phase {
        QString title;
        std::vector<double> done;
        bool finished = false;
    };
    std::vector<Phase> phases;
    double sliceStart = 0, sliceLength = 100;
    std::function<void()> onReport;

    void phaseDidStart(const QString& title) override
    {
        phases.push_back({title, {}, false});
        sliceStart = 0;
        sliceLength = 100;
    }
    void startSubphaseAtLength(double start, double length) override
    {
        sliceStart = start;
        sliceLength = length;
    }
    void updatePhaseProgress(double percent) override
    {
        phases.back().done.push_back(sliceStart + percent * sliceLength / 100);
        if (onReport)
            onReport();
    }
    void phaseDidFinish() override { phases.back().finished = true; }
};

// A book of many paragraphs and a few pictures, written in the process
// with a notifier listening.
bool exportWithProgress(const QString& path, RecordedProgress* progress, pf::Ref<pf::Error>* error,
                        const std::function<void(VXEPUBExporter*)>& whileRunning = {})
{
    auto paragraph = pf::MutableDictionary::create();
    paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    auto text = pf::MutableAttributedString::create();
    for (int i = 0; i < 40; ++i) {
        text->appendStringWithAttributes(QStringLiteral("Paragraph %1 ").arg(i), paragraph);
        if (i % 10 == 0) {
            auto picture = paragraph->mutableCopy();
            picture->setObjectForKey(VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
                                         VXImageData::initWithDataExtensionOriginalFileName("not a picture", QStringLiteral("png"),
                                                                                            QStringLiteral("p")),
                                         {20, 20}, 0),
                                     kInlineElementObjectKey);
            text->appendStringWithAttributes(QString(QChar(0xFFFC)), picture);
        }
        text->appendStringWithAttributes(QStringLiteral("\r"), paragraph);
    }
    auto setup = pf::make<VXEPUBSetup>();
    setup->documentTitle = QStringLiteral("Book");
    setup->uniqueID = VXEPUBSetup::generateUniqueID();
    setup->cssExportOptions = VXPXCSSExportOptions::optionsWithValues({});
    setup->spine = VXPXSpine::spineWithElements({VXPXSpineElement::tocElement(),
                                                 VXPXSpineElement::pageRangeElement(QStringLiteral("PR-0"), 0, QString())});
    VXEPUBExportInput input;
    input.setup = setup.get();
    input.documentText = text.get();
    input.referencePaperSize = pf::Size{595, 842};
    VXEPUBExporter exporter(input);
    exporter.setProgressNotifier(progress);
    if (whileRunning)
        progress->onReport = [&] { whileRunning(&exporter); };
    return exporter.exportToPath(path, error);
}

TEST(EPUBExport, ProgressRisesThroughEachPhaseToItsEnd)
{
    QTemporaryDir folder;
    RecordedProgress progress;
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(exportWithProgress(folder.filePath(QStringLiteral("book.epub")), &progress, &error));
    ASSERT_EQ(progress.phases.size(), 2u);
    EXPECT_EQ(progress.phases[0].title, QStringLiteral("Exporting Unites"));
    EXPECT_EQ(progress.phases[1].title, QStringLiteral("Generating Images"));
    for (const RecordedProgress::Phase& phase : progress.phases) {
        SCOPED_TRACE(phase.title.toStdString());
        EXPECT_TRUE(phase.finished);
        ASSERT_GE(phase.done.size(), 4u) << "reports along the way, not only at the end";
        EXPECT_TRUE(std::is_sorted(phase.done.begin(), phase.done.end()));
        EXPECT_GE(phase.done.front(), 0);
        EXPECT_DOUBLE_EQ(phase.done.back(), 100);
    }
}

// Cancelled in the middle of either phase, the export stops, says so, and
// leaves the old book and nothing beside it.
TEST(EPUBExport, ACancelledExportStopsAndKeepsTheOldBook)
{
    for (size_t phase : {0u, 1u}) {
        SCOPED_TRACE(phase);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("book.epub"));
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old book\n");
        old.close();
        RecordedProgress progress;
        bool cancelled = false;
        size_t reportsAfter = 0;
        pf::Ref<pf::Error> error;
        const bool written = exportWithProgress(target, &progress, &error, [&](VXEPUBExporter* exporter) {
            if (cancelled) {
                ++reportsAfter;
            } else if (progress.phases.size() == phase + 1 && progress.phases.back().done.size() == 2) {
                exporter->cancel();
                cancelled = true;
            }
        });
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(written);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), VXEPUBExportCancelled);
        EXPECT_TRUE(error->localizedDescription().contains(QStringLiteral("cancelled"))) << error->localizedDescription().toStdString();
        EXPECT_EQ(reportsAfter, 0u) << "nothing goes on after the cancel";
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "the old book\n");
        old.close();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.epub")});
    }
}

// A document whose links, style and font names came from elsewhere with
// hostile text, and whose pictures are cut short or claim to be huge: the
// book is sound, only links a reader may follow (and places the book
// holds) are links, every rule is valid CSS, and each picture is our
// drawing of its frame.
TEST(EPUBExport, HostileTextAndPicturesMakeASoundBook)
{
    QTemporaryDir folder;
    const QString rtf = folder.filePath(QStringLiteral("hostile.rtf"));
    const QString make = QStringLiteral(R"(
import sys, struct, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n'
bomb = png + chunk(b'IHDR', struct.pack('>IIBBBBB', 60000, 60000, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(b'\0' * 100000)) + chunk(b'IEND', b'')
cut = png + chunk(b'IHDR', struct.pack('>IIBBBBB', 20, 20, 8, 2, 0, 0, 0))[:10]
hostile = '"</style><script>alert(1)</script>*/{}'
out = ['{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}{\\f1 Evil %s;}}' % hostile,
       '{\\stylesheet{\\s0 Normal;}{\\s1 Style %s;}}' % hostile,
       '\\pard\\s1\\f1 Styled text in a hostile font\\par\\pard\\s0\\f0']
for n, a in enumerate(['https://example.org/a?b=1&c=2', 'mailto:someone@example.org', 'javascript:alert(1)', 'file:///etc/passwd',
                       'data:text/html,<script>alert(1)</script>', 'x-example-app://run', '#nowhere']):
    out.append('{\\field{\\*\\fldinst HYPERLINK "%s"}{\\fldrslt link%d}}\\par' % (a, n))
for data in (bomb, cut):
    out.append('{\\pict\\pngblip\\picwgoal1440\\pichgoal1440 %s}\\par' % data.hex())
out.append('}')
open(sys.argv[1], 'w').write('\n'.join(out))
)");
    ASSERT_EQ(runTool(QStringLiteral("python3"), {QStringLiteral("-c"), make, rtf}).exitCode, 0);
    const QString package = folder.filePath(QStringLiteral("hostile.tarsin"));
    const QString book = folder.filePath(QStringLiteral("hostile.epub"));
    ASSERT_EQ(runTool(builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, package}).exitCode, 0);
    const ProgramRun exported = runTool(builtProgram(QStringLiteral("tarsin-export")), {package, book});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(epubcheck(book), kSound);
    const QString problems = cssProblems(book, folder.path());
    EXPECT_TRUE(problems.endsWith(QLatin1String("declarations;"))) << problems.toStdString();
    const QString look = QStringLiteral(R"(
import sys, zipfile, struct, xml.etree.ElementTree as E
book = zipfile.ZipFile(sys.argv[1])
page = E.fromstring(book.read('OEBPS/content-unit-1.xhtml'))
print(' '.join(a.get('href') for a in page.iter('{http://www.w3.org/1999/xhtml}a') if a.get('href')))
for n in sorted(book.namelist()):
    if n.startswith('OEBPS/images/'):
        d = book.read(n)
        w, h = struct.unpack('>II', d[16:24]) if d.startswith(b'\x89PNG') else (-1, -1)
        print(n, w <= 4096 and h <= 4096 and w > 0)
)");
    const QStringList lines = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), look, book}).out.trimmed().split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), QStringLiteral("https://example.org/a?b=1&c=2 mailto:someone@example.org"));
    // Whatever pictures reach the book (the importer refuses data that does
    // not decode) are our drawings, within the largest side.
    for (const QString& picture : lines.mid(1))
        EXPECT_TRUE(picture.endsWith(QLatin1String(" True"))) << picture.toStdString();
}

// Floating objects anchored nowhere a paragraph starts, past the text or
// with no object, a text box in a line, and columns no page can have: the
// book is sound, its styles are valid CSS, and every object stands where a
// reader finds it.
TEST(EPUBExport, HostileFloatingObjectsAndColumnsMakeASoundBook)
{
    auto paragraph = pf::MutableDictionary::create();
    paragraph->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    auto columns = paragraph->mutableCopy();
    columns->setObjectForKey(pf::Number::withLongLong(0), kColumnCountOverride);
    auto narrow = paragraph->mutableCopy();
    narrow->setObjectForKey(pf::Number::withLongLong(int64_t(1) << 60), kColumnCountOverride);
    narrow->setObjectForKey(pf::Number::withDouble(-1e300), kColumnGutterWidthOverride);
    const auto picture = [](int32_t wrap) {
        auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
            VXImageData::initWithDataExtensionOriginalFileName("not a picture", QStringLiteral("png"), QStringLiteral("p")), {20, 20}, 0);
        image->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrap));
        return image;
    };
    const auto box = [&](int32_t wrap) {
        auto made = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(QStringLiteral("boxed\r"), paragraph).get(), {80, 40});
        made->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(wrap));
        return made;
    };
    auto inLine = paragraph->mutableCopy();
    inLine->setObjectForKey(box(0), kInlineElementObjectKey);
    auto text = pf::MutableAttributedString::create();
    text->appendStringWithAttributes(QStringLiteral("No columns\r"), columns);
    text->appendStringWithAttributes(QStringLiteral("A box in the line "), narrow);
    text->appendStringWithAttributes(QString(QChar(0xFFFC)), inLine);
    text->appendStringWithAttributes(QStringLiteral("\rThe end\r"), narrow);
    const auto anchoredAt = [](VXOffsetMappedArray* map, uint64_t offset, const pf::Ref<VXGraphicObject>& object) {
        auto elements = pf::MutableArray::create();
        elements->addObject(VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            object, VXFloatingElement::generateUniqueElementID(), 0, {0, 0}));
        map->setObjectForOffset(elements, offset);
    };
    auto floating = VXOffsetMappedArray::create();
    anchoredAt(floating.get(), 0, nullptr);
    anchoredAt(floating.get(), 3, picture(1));         // inside the first paragraph
    floating->setObjectForOffset(pf::String::make(QStringLiteral("no elements")), 5);
    anchoredAt(floating.get(), 100000, box(5));        // past the end
    QTemporaryDir folder;
    const QString book = exportedBook(folder.path(), text.get(), false, floating.get());
    EXPECT_EQ(epubcheck(book), kSound);
    const QString problems = cssProblems(book, folder.path());
    EXPECT_TRUE(problems.endsWith(QLatin1String("declarations;"))) << problems.toStdString();
    const QString look = QStringLiteral(R"(
import sys, zipfile, xml.etree.ElementTree as E
X = '{http://www.w3.org/1999/xhtml}'
body = E.fromstring(zipfile.ZipFile(sys.argv[1]).read('OEBPS/content-unit-1.xhtml')).find(X + 'body')
print(' '.join(e.tag[len(X):] + ('(' + e.get('style', '').split(';')[0] + ')' if e.get('style') else '') for e in body))
)");
    EXPECT_EQ(runTool(QStringLiteral("python3"), {QStringLiteral("-c"), look, book}).out.trimmed(),
              QStringLiteral("img(float:right) p div div(float:none) p"))
        << runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), book, QStringLiteral("OEBPS/content-unit-1.xhtml")}).out.toStdString();
}

// Where landmark words stand in a PDF, from pdftotext's boxes: "in order"
// with the page and height of the first when all stand on one line in
// their reading direction, else what is wrong. Words compare without marks
// and in either order of their letters (PDF text holds right-to-left words
// in the order they are drawn).
QString landmarks(const QString& pdf, const QString& words, bool rightToLeft)
{
    static const QString script = QStringLiteral(R"py(
import sys, re, html, unicodedata
def norm(w): return ''.join(c for c in unicodedata.normalize('NFD', w) if unicodedata.category(c)[0] in 'LN')
marks = [norm(w) for w in sys.argv[2].split()]
page, found = 0, {}
for line in sys.stdin:
    if '<page ' in line: page += 1
    m = re.search(r'xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>(.*)</word>', line)
    if not m: continue
    w = norm(html.unescape(m.group(3)))
    for k in marks:
        if k not in found and w in (k, k[::-1]): found[k] = (page, float(m.group(2)), float(m.group(1)))
if len(found) < len(marks): print('missing', [k for k in marks if k not in found]); sys.exit()
pos = [found[k] for k in marks]
line = all(p[0] == pos[0][0] and abs(p[1] - pos[0][1]) < 3 for p in pos)
xs = [p[2] for p in pos]
order = all((b < a) if sys.argv[1] == 'rtl' else (b > a) for a, b in zip(xs, xs[1:]))
print('in order %d %09.2f' % (pos[0][0], pos[0][1]) if line and order else 'out of order %s' % pos)
)py");
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).out;
    return runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"), words},
                   boxes.toUtf8())
        .out.trimmed();
}

// Chromium draws one file of the book (a chapter); our preview draws the
// document. In both, landmark words of each paragraph stand on a line in
// their paragraph's direction, and the paragraphs come in the same order.
TEST(EPUBExport, ChromiumReadsTheFirstPageInOurWordsOrderAndDirection)
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    QTemporaryDir folder;
    // The pointed Hebrew page, imported from RTF.
    const QString rtf = folder.filePath(QStringLiteral("hebrew.rtf"));
    QByteArray source = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Noto Sans;}}\\pard\\rtlpar\\rtlch ";
    for (const QChar ch : QStringLiteral("בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם"))
        source += ch.unicode() < 0x80 ? QByteArray(1, char(ch.unicode())) : "\\u" + QByteArray::number(ch.unicode()) + "?";
    writeFile(rtf, source + "\\par}");
    const QString hebrew = folder.filePath(QStringLiteral("hebrew.tarsin"));
    ASSERT_EQ(runTool(builtProgram(QStringLiteral("tarsin-rtf-import")), {rtf, hebrew}).exitCode, 0);

    struct Paragraph {
        const char* words;
        bool rightToLeft;
    };
    struct Case {
        QString document;
        const char* file;                    // the chapter's file in the book
        std::vector<Paragraph> paragraphs;   // in reading order
    };
    const Case cases[] = {
        {samplePath(), "content-unit-1.xhtml", {{"This page written", false}}},
        {samplePath(), "content-unit-2.xhtml", {{"עמוד זה כתוב", true}}},
        {hebrew, "content-unit-1.xhtml", {{"בְּרֵאשִׁית בָּרָא אֱלֹהִים", true}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        const QString book = folder.filePath(QStringLiteral("book%1.epub").arg(++n));
        const QString pages = folder.filePath(QStringLiteral("book%1").arg(n));
        const QString ours = folder.filePath(QStringLiteral("ours%1.pdf").arg(n));
        const QString theirs = folder.filePath(QStringLiteral("chromium%1.pdf").arg(n));
        ASSERT_EQ(runTool(builtProgram(QStringLiteral("tarsin-export")), {c.document, book}).exitCode, 0);
        ASSERT_EQ(runTool(QStringLiteral("unzip"), {QStringLiteral("-q"), book, QStringLiteral("-d"), pages}).exitCode, 0);
        ASSERT_EQ(runTool(builtProgram(QStringLiteral("../preview/tarsin-preview")), {c.document, ours}).exitCode, 0);
        runTool(QStringLiteral("chromium"), {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                                             QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--print-to-pdf=") + theirs,
                                             QUrl::fromLocalFile(pages + QStringLiteral("/OEBPS/") + QLatin1String(c.file)).toString()});
        ASSERT_TRUE(QFileInfo::exists(theirs)) << "chromium drew nothing";
        for (const QString& pdf : {ours, theirs}) {
            SCOPED_TRACE(pdf.toStdString());
            QString previous;
            for (const Paragraph& p : c.paragraphs) {
                const QString found = landmarks(pdf, QString::fromUtf8(p.words), p.rightToLeft);
                EXPECT_TRUE(found.startsWith(QLatin1String("in order"))) << p.words << ": " << found.toStdString();
                EXPECT_LT(previous, found) << "paragraphs in the order of the text";
                previous = found;
            }
        }
    }
}

} // namespace epubexporttest
