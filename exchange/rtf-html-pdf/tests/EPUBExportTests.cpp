// EPUB export through the export program and in the process, read back by
// other programs: epubcheck finds the book sound (no error, no warning);
// the navigation document lists the headings with their levels; every
// link inside the book lands on an anchor, each note reference on its note
// and each note back on its reference; right-to-left text and books say so.

#include "exchange/rtf-html-pdf/epub/VXEPUBExporter.h"

#include "model/attributes/enums/VXParagraphEnums.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace epubexporttest {

// The path starts from the folder of the running test program, found through /proc/self/exe with
// links resolved, so the working directory plays no part. With the tests in /b, "tarsin-export"
// gives /b/tarsin-export.
QString builtProgram(const QString& relative)
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + relative;
}

QString samplePath() { return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/Sample.tarsin"); }

// An exit code of -1 stands for no normal end: a program that did not start, ran out of time or
// crashed. Of these, only a crash still leaves what was printed in out and err.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This replaces an ASAN_OPTIONS value inherited from the tests' own environment. Leaks
    // reported at exit would otherwise turn the successful run of a sanitized program into a
    // failing exit code.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.write(input);
    // Closing the channel after the input gives the program an end of file; one that reads
    // standard input to its end would otherwise wait until the time limit.
    process.closeWriteChannel();
    ProgramRun result;
    // The limit is ten minutes, in milliseconds. The wait also fails when the program cannot
    // start; either way the untouched result, -1 and two empty strings, is returned.
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// epubcheck's verdict line, or its complaints.
QString epubcheck(const QString& book)
{
    // Both streams are searched, so it does not matter which one the verdict is printed on. If
    // java cannot run, the answer is an empty string, which differs from kSound and so still fails
    // the test.
    const ProgramRun run = runTool(QStringLiteral("java"), {QStringLiteral("-jar"), QStringLiteral("/usr/share/java/epubcheck.jar"), book});
    QStringList found;
    for (const QString& line : (run.out + run.err).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Messages:")) || line.startsWith(QLatin1String("ERROR")) ||
            line.startsWith(QLatin1String("WARNING")) || line.startsWith(QLatin1String("FATAL")))
            found << line.left(300);
    return found.join(QLatin1Char('\n'));
}

// Compared with the whole answer of epubcheck(): a single ERROR or WARNING line beside the verdict
// already makes the two differ.
const QString kSound = QStringLiteral("Messages: 0 fatals / 0 errors / 0 warnings / 0 infos");

// Python reads the book: "nav" prints the contents as "depth:text" items;
// "links" prints every link inside the book that lands on no anchor, and
// every note reference whose note does not link back to it.
QString readBook(const QString& book, const QString& what)
{
    // Pages are keyed by their path below OEBPS/, so OEBPS/toc.xhtml becomes toc.xhtml. A link
    // "#n1" has no file part and is looked up in its own page; "b.xhtml#n1" needs the pair
    // (b.xhtml, n1) among the collected ids. Depth is 1 for the outer list of the contents and
    // grows by one with each nested list.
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
    // After -c the script sees the book as argv[1] and the question as argv[2]. Trimming takes off
    // the line end that print adds, so a list without items comes back empty.
    return runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, book, what}).out.trimmed();
}

// The sample is exported once for the whole suite and its tests read the same file, so a test must
// not change the book.
class EPUBExportOfTheSample : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        const QString book = folder_->filePath(QStringLiteral("Sample.epub"));
        const ProgramRun exported = runTool(builtProgram(QStringLiteral("tarsin-export")), {samplePath(), book});
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        // The path is kept only after a successful export; an empty one makes SetUp fail, and
        // googletest then skips the body of that test.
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
    // In "2:1.1 A table" the 2 is the nesting depth and "1.1 A table" the label, heading number
    // included.
    EXPECT_EQ(readBook(book_, QStringLiteral("nav")),
              QStringLiteral("1:1 English\n2:1.1 A table\n2:1.2 A picture\n1:2 עברית\n2:2.1 טבלה\n1:3 العربية"));
    EXPECT_EQ(readBook(book_, QStringLiteral("links")), QString());
}

// A book written in the process from a text of one page range.
QString exportedBook(const QString& folder, const pf::AttributedString* text, bool rightToLeft)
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
    // The input takes bare pointers, so the setup and the text must outlive the export; the local
    // reference sees to that for the setup.
    input.setup = setup.get();
    input.documentText = text;
    input.referencePaperSize = pf::Size{595, 842};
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
    // The empty text expects a spine whose one entry is the contents, though exportedBook also
    // lists a cover and a page range. The Hebrew text expects the reading direction on the spine
    // itself.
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
        // Checked both ways: the right-to-left package must hold dir='rtl' and the other must not.
        EXPECT_EQ(package.contains(QStringLiteral("dir='rtl'")), c.rightToLeft);
    }
}

} // namespace epubexporttest
