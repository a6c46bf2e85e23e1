/*
 * Runs archived documents and hand-written XML through the archive reader and checks the document,
 * the error and the version difference that come back. Reads of a Document go through read, which
 * gathers these three results in an Outcome, whose errorText turns the error into one string that
 * can be compared. Good input comes from archiving sampleDocument, and broken or unusual input is
 * mostly spelled out as XML and wrapped by packageWithMainXML. The later tests call the unarchiver
 * and the class registry directly, to check the order of environment callbacks, the rule for
 * replacing errors and the lookup of classes by name.
 */
#include "foundation/testing/XmlArchiveFixtures.h"

#include "foundation/codec/VXCRCAndGzip.h"
#include "foundation/codec/VXPackageExpansionBudget.h"
#include "foundation/xml/VXXMLDummyTagBuilder.h"
#include "foundation/xml/VXXMLUnarchiverEnvironment.h"

#include "pf/Error.h"
#include "pf/FileWrapper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace xmlfixtures;

namespace {

// The map is taken by value, so adding the main document leaves the caller's map alone. An entry
// already named main.xml is replaced.
pf::Ref<pf::FileWrapper> packageWithMainXML(const QByteArray& xml, std::map<QString, pf::Ref<pf::FileWrapper>> extra = {})
{
    extra["main.xml"] = pf::FileWrapper::regularFileWithContents(xml);
    return pf::FileWrapper::directoryWithFileWrappers(extra);
}

// What one read produced. The defaults stand for a read that reported nothing: no document, no
// error and a delta of 0.
struct Outcome {
    pf::Ref<Document> document;
    pf::Ref<pf::Error> error;
    int64_t delta = 0;
    // Joins domain, code and failure reason with single spaces, as in "VXXMLUnarchiverErrorDomain
    // 3 Pooled object not found". Without an error it gives "no error", so tests can compare
    // success and failure in the same way.
    std::string errorText() const
    {
        return error ? (error->domain() + " " + QString::number(error->code()) + " "
                        + pf::stringValue(error->userInfo()->objectForKey(VXLocalizedFailureReasonErrorKey))).toStdString()
                     : "no error";
    }
};

Outcome read(const pf::FileWrapper* wrapper)
{
    Outcome o;
    o.document = readDocument(wrapper, &o.error, &o.delta);
    return o;
}

// The temporary package lives until the whole expression is evaluated, so the bare pointer stays
// valid during the read.
Outcome readXML(const QByteArray& xml) { return read(packageWithMainXML(xml).get()); }

// The archive element is left open, so text appended here has to close it with </archive> unless a
// case wants it broken. Writer version 24 is the one the deltas in VersionChecks are counted from.
const QByteArray kHead = "<?xml version='1.0'?>\n<archive writer-version='24' compatibility-version='18'>";

} // namespace

TEST(XmlUnarchiver, ObjectGraphsReadBackEqualFromPackagesFilesAndDisk)
{
    auto document = sampleDocument();
    auto package = VXXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(document.get());
    Outcome fromPackage = read(package.get());
    // Stops the test here on failure, because the checks below dereference the document.
    ASSERT_TRUE(fromPackage.document) << fromPackage.errorText();
    EXPECT_TRUE(documentsEqual(document.get(), fromPackage.document.get()));
    EXPECT_EQ(fromPackage.error, nullptr);
    // Pooled objects are shared, not copied, between their uses.
    EXPECT_EQ(fromPackage.document->runs[0]->style.get(), fromPackage.document->runs[2]->style.get());
    // Identity also has to hold across different owners: a run and the default paragraph style
    // reach the same character style object. Comparing pointers matters, since documentsEqual
    // alone need not notice equal copies.
    EXPECT_EQ(fromPackage.document->runs[0]->style.get(), fromPackage.document->defaultParagraphStyle->characterStyle.get());
    EXPECT_EQ(fromPackage.document->runs[0]->style->color.get(), fromPackage.document->runs[1]->style->color.get());

    // Written to disk and read again.
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.tarsin");
    ASSERT_TRUE(package->writeToPath(path, nullptr));
    pf::Ref<pf::Error> diskError;
    auto fromDisk = pf::FileWrapper::readFromPath(path, &diskError);
    ASSERT_TRUE(fromDisk);
    Outcome reread = read(fromDisk.get());
    EXPECT_TRUE(documentsEqual(document.get(), reread.document.get())) << reread.errorText();

    // The single-file form, of a document without side files.
    auto plain = sampleDocument(false);
    // The document is built without side files here, because this form has nowhere to put them.
    Outcome fromFile = read(VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<Archiver>(plain.get()).get());
    EXPECT_TRUE(documentsEqual(plain.get(), fromFile.document.get())) << fromFile.errorText();
    // With side files the single file cannot hold them; reading finds none
    // (which this vocabulary's image list refuses).
    Outcome lost = read(VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<Archiver>(document.get()).get());
    EXPECT_FALSE(lost.document);
    EXPECT_EQ(lost.errorText(), "VXXMLParserErrorDomain 22 Delegate aborted");
}

TEST(XmlUnarchiver, ReadsTheGzipFormOfTheMainDocument)
{
    auto document = sampleDocument();
    auto package = VXXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(document.get());
    // A local copy of the package's entries, so they can be exchanged without touching the package
    // itself.
    std::map<QString, pf::Ref<pf::FileWrapper>> children = package->fileWrappers();
    const QByteArray xml = children.at("main.xml")->regularFileContents();
    // With the plain entry gone, the reader can get the document only from main.xml.gz. The XML
    // has to be fetched before this.
    children.erase("main.xml");

    children["main.xml.gz"] = pf::FileWrapper::regularFileWithContents(*gzip_compress(xml));
    EXPECT_TRUE(documentsEqual(document.get(), read(pf::FileWrapper::directoryWithFileWrappers(children).get()).document.get()));

    // As the standard tool writes it, with the file name stored.
    QTemporaryDir dir;
    QFile file(dir.filePath("main.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    // Closing flushes the buffered bytes to disk, so the gzip process sees the whole file.
    file.close();
    QProcess gzip;
    gzip.start("gzip", {dir.filePath("main.xml")});
    // False if gzip could not be started or ran longer than 30 seconds. By default the tool
    // replaces main.xml with main.xml.gz beside it, which is the file opened next.
    ASSERT_TRUE(gzip.waitForFinished(30000));
    QFile packed(dir.filePath("main.xml.gz"));
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    const QByteArray toolOutput = packed.readAll();
    children["main.xml.gz"] = pf::FileWrapper::regularFileWithContents(toolOutput);
    EXPECT_TRUE(documentsEqual(document.get(), read(pf::FileWrapper::directoryWithFileWrappers(children).get()).document.get()));

    // A damaged one is a failure with a reason, never part of a document.
    children["main.xml.gz"] = pf::FileWrapper::regularFileWithContents(toolOutput.left(toolOutput.size() - 20));
    // A gzip stream ends in an 8-byte trailer with checksum and length. Cutting 20 bytes removes
    // that and the last 12 bytes of compressed data as well.
    Outcome damaged = read(pf::FileWrapper::directoryWithFileWrappers(children).get());
    EXPECT_FALSE(damaged.document);
    EXPECT_EQ(damaged.errorText(), "VXXMLUnarchiverErrorDomain 0 Bad document structure");
}

// "main.xml.gz" and the package's other files share one budget: the
// document that fits alone does not fit beside a file that takes most of it,
// and one past the budget is reported as too large, not as damaged.
TEST(XmlUnarchiver, TheGzipFormSharesThePackageBudgetAndIsReportedTooLarge)
{
    auto document = sampleDocument();
    auto package = VXXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(document.get());
    std::map<QString, pf::Ref<pf::FileWrapper>> children = package->fileWrappers();
    const QByteArray xml = children.at("main.xml")->regularFileContents();
    children.erase("main.xml");
    children["main.xml.gz"] = pf::FileWrapper::regularFileWithContents(*gzip_compress(xml));
    // Room for the XML plus half of the 8192-byte image added below. With 10000 bytes of XML the
    // budget is 14096: the document alone fits, but together with the image it needs 18192.
    const auto budget = uint64_t(xml.size()) + 4096;
    VXScopedPackageExpansionBudget scoped(budget);
    // The limit is shown in whole KB, rounded down by the integer division: 14096 bytes read as 13
    // KB.
    const std::string tooLarge = "VXXMLUnarchiverErrorDomain 4 The document is too large to open: "
                                 + QStringLiteral("its contents expand to more than %1 KB.").arg(budget / 1024).toStdString();

    EXPECT_TRUE(documentsEqual(document.get(), read(pf::FileWrapper::directoryWithFileWrappers(children).get()).document.get()));

    auto images = pf::FileWrapper::directoryWithFileWrappers(
        {{"pic-0.png", pf::FileWrapper::regularFileWithContents(QByteArray(8192, 'p'))}});
    children["images"] = images;
    Outcome besideAnImage = read(pf::FileWrapper::directoryWithFileWrappers(children).get());
    EXPECT_FALSE(besideAnImage.document);
    EXPECT_EQ(besideAnImage.errorText(), tooLarge);
    // Takes the image out again, so the next failure is due to the main document alone.
    children.erase("images");

    // Zeros that inflate far past the budget (a bomb): stopped at it.
    children["main.xml.gz"] = pf::FileWrapper::regularFileWithContents(*gzip_compress(QByteArray(4 << 20, '\0')));
    Outcome bomb = read(pf::FileWrapper::directoryWithFileWrappers(children).get());
    EXPECT_FALSE(bomb.document);
    // The text names the budget and not the size of the contents, so both failures give the same
    // string.
    EXPECT_EQ(bomb.errorText(), tooLarge);
}

// The delta is the archive's writer version minus 24: 30 gives 6, 20 gives -4, and a missing
// version counts as 0 and gives -24. Compatibility version 25 is refused while 18 or none is
// accepted, and the delta is reported even for the refused archive.
TEST(XmlUnarchiver, VersionChecks)
{
    struct {
        const char* archive;
        std::string error;
        int64_t delta;
    } cases[] = {
        {"<archive writer-version='30' compatibility-version='18'>", "no error", 6},
        {"<archive writer-version='30' compatibility-version='25'>", "VXXMLUnarchiverErrorDomain 1 Incompatible format version", 6},
        {"<archive writer-version='20'>", "no error", -4},
        {"<archive>", "no error", -24},
    };
    for (const auto& c : cases) {
        const QByteArray xml = QByteArray(c.archive) + "<pooled-objects/><root><title>t</title></root></archive>";
        Outcome o = readXML(xml);
        EXPECT_EQ(o.errorText(), c.error) << c.archive;
        // A document must be present exactly when no error is expected, so a failure may not hand
        // out a partial one.
        EXPECT_EQ(bool(o.document), c.error == "no error") << c.archive;
        EXPECT_EQ(o.delta, c.delta) << c.archive;
    }
}

// Errors come from two domains: the unarchiver's own for structure and references, and the
// parser's for syntax and for values a builder refuses, which show as "Delegate aborted". Pool
// order counts too: ps-0 names cs-0 before cs-0 has been read, so the reference is not found.
TEST(XmlUnarchiver, MalformedArchivesFailWithTheirError)
{
    const std::string badStructure = "VXXMLUnarchiverErrorDomain 0 Bad document structure";
    const std::string notFound = "VXXMLUnarchiverErrorDomain 3 Pooled object not found";
    struct {
        const char* name;
        // Invalid bytes are written as hexadecimal escapes, which swallow every hexadecimal digit
        // after them. The characters that follow in the cases, a slash and a quote, end the
        // escape; a letter such as "a" there would change the byte.
        QByteArray xml;
        std::string error;
    } cases[] = {
        {"root before pooled objects", kHead + "<root/><pooled-objects/></archive>", badStructure},
        {"two archives", kHead + "<archive/></archive>", badStructure},
        {"pooled objects twice", kHead + "<pooled-objects/><pooled-objects/></archive>", badStructure},
        {"pooled object without ref", kHead + "<pooled-objects><color rgb='#FFF'/></pooled-objects><root/></archive>",
         "VXXMLUnarchiverErrorDomain 2 Missing id for pooled object"},
        {"reference to a skipped pooled type",
         kHead + "<pooled-objects><unknown ref='u-0'/></pooled-objects><root><default-style>u-0</default-style></root></archive>", notFound},
        {"unknown pooled reference", kHead + "<pooled-objects/><root><default-style>ps-9</default-style></root></archive>", notFound},
        {"reference to a later level",
         kHead + "<pooled-objects><paragraph-style ref='ps-0'><character-style>cs-0</character-style></paragraph-style>"
                 "<character-style ref='cs-0'/></pooled-objects><root/></archive>", notFound},
        // A missing side file reads as none, which this vocabulary's image
        // list refuses as a member that reads as nothing.
        {"missing side file", kHead + "<pooled-objects/><root><images><image>IMG-7</image></images></root></archive>",
         "VXXMLParserErrorDomain 22 Delegate aborted"},
        {"no root", kHead + "<pooled-objects/></archive>", badStructure},
        {"not an archive", "<html><body/></html>", badStructure},
        {"empty main document", "", badStructure},
        {"wrong nesting", kHead + "<pooled-objects></root></archive>", "VXXMLParserErrorDomain 19 Mismatch open close element"},
        {"bad entity", kHead + "<pooled-objects/><root><title>&nbsp;</title></root></archive>", "VXXMLParserErrorDomain 16 Bad ampersend entity"},
        {"bad UTF-8 in a name", kHead + "<pooled-objects/><root><t\xC0\xAF/></root></archive>", badStructure},
        {"bad UTF-8 in an attribute", kHead + "<pooled-objects/><root><t a='\xFF'/></root></archive>", badStructure},
        {"internal subset", "<!DOCTYPE archive [ <!ENTITY e 'x'> ]>" + kHead + "</archive>", badStructure},
        {"spaces before the archive", "<?xml version='1.0'?>  <archive><pooled-objects/><root/></archive>", "VXXMLParserErrorDomain 21 Characters outside tag"},
        {"array member that reads as nothing", kHead + "<pooled-objects/><root><images><image/></images></root></archive>",
         "VXXMLParserErrorDomain 22 Delegate aborted"},
        {"odd hexadecimal text", kHead + "<pooled-objects/><root><hash>ABC</hash></root></archive>", "VXXMLParserErrorDomain 22 Delegate aborted"},
    };
    for (const auto& c : cases) {
        Outcome o = readXML(c.xml);
        EXPECT_FALSE(o.document) << c.name;
        EXPECT_EQ(o.errorText(), c.error) << c.name;
    }

    // A package without any main document.
    Outcome empty = read(pf::FileWrapper::directoryWithFileWrappers({}).get());
    EXPECT_FALSE(empty.document);
    // A missing main document gives the same error as an empty one in the table above.
    EXPECT_EQ(empty.errorText(), badStructure);
}

// Tries every proper prefix of a valid archive, from no bytes to all but the last. Each attempt
// parses its prefix from the start, so the time grows with the square of the sample's size.
TEST(XmlUnarchiver, TruncatedArchivesNeverReadAsArchives)
{
    auto document = sampleDocument(false);
    auto single = VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<Archiver>(document.get());
    const QByteArray xml = single->regularFileContents();
    // Shows that the uncut text reads well, so the failures below come from the cutting.
    ASSERT_TRUE(documentsEqual(document.get(), read(single.get()).document.get()));
    // This relies on the text ending with the closing tag. If the archiver added a final newline,
    // the last cut would remove just that and leave a complete archive.
    for (qsizetype cut = 0; cut < xml.size(); ++cut) {
        Outcome o = read(pf::FileWrapper::regularFileWithContents(xml.left(cut)).get());
        ASSERT_FALSE(o.document) << "cut at " << cut;
        ASSERT_TRUE(o.error) << "cut at " << cut << ": " << xml.left(cut).toStdString();
    }
}

// An unknown element in the pool is dropped with its content, but elsewhere its children are read
// as if they stood in its parent. So the title inside extra reaches the document and the size
// inside wrapper reaches the style.
TEST(XmlUnarchiver, UnknownPooledTypesAreSkippedAndUnknownChildrenAreTransparent)
{
    Outcome o = readXML(kHead + "<pooled-objects><unknown ref='u-0'><deep/></unknown>"
                                "<character-style ref='cs-0'><name>first</name><name>second</name><wrapper><size value='3.5'/></wrapper>"
                                "</character-style></pooled-objects>"
                                "<root><extra><title>inside</title></extra><runs><run style='cs-0'>x</run></runs></root></archive>");
    ASSERT_TRUE(o.document) << o.errorText();
    EXPECT_EQ(o.document->title, "inside");
    ASSERT_EQ(o.document->runs.size(), 1u);
    const CharacterStyle* style = o.document->runs[0]->style.get();
    ASSERT_TRUE(style);
    // The name occurs twice in the style, and the later value replaces the earlier one.
    EXPECT_EQ(style->name, "second");
    // 3.5 has an exact binary form, so comparing without a tolerance works.
    EXPECT_EQ(style->size, 3.5);
}

// A reference is the file name up to its last dot, and the rest is the extension. "IMG-1.tar.gz"
// is therefore found as "IMG-1.tar" with extension "gz", and not as "IMG-1".
TEST(XmlUnarchiver, SideFilesAreFoundByReference)
{
    auto images = pf::FileWrapper::directoryWithFileWrappers({
        {"IMG-0.png", pf::FileWrapper::regularFileWithContents("png bytes")},
        {"IMG-1.tar.gz", pf::FileWrapper::regularFileWithContents("two dots")},
    });
    auto package = packageWithMainXML(kHead + "<pooled-objects/><root><images><image>IMG-0</image><image>IMG-1.tar</image></images></root></archive>",
                                      {{"Images", images}});
    Outcome o = read(package.get());
    ASSERT_TRUE(o.document) << o.errorText();
    ASSERT_EQ(o.document->images.size(), 2u);
    EXPECT_EQ(o.document->images[0].data, "png bytes");
    EXPECT_EQ(o.document->images[0].extension, "png");
    EXPECT_EQ(o.document->images[1].extension, "gz");
}

TEST(XmlUnarchiver, EnvironmentsAreCalledAroundTheRead)
{
    // Writes its calls to a log owned by the test. The bare pointer requires that the log outlive
    // the environments, which holds because it is declared before them.
    struct Environment : pf::Object, VXXMLUnarchiverEnvironment {
        Environment(QStringList* log, QString name) : log(log), name(name) {}
        QStringList* log;
        QString name;
        void unarchiveWrapperStart() override { *log << name + " start"; }
        void unarchiveWrapperEnd() override { *log << name + " end"; }
    };
    QStringList log;
    auto environments = pf::Array::withObjects({pf::make<Environment>(&log, "a"), pf::make<Environment>(&log, "b")});
    auto package = VXXMLArchiver::archivedFileWrapperWithRootObject<Archiver>(sampleDocument().get());
    auto root = VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<Unarchiver>(
        package.get(), Document::rootBuilder(), environments.get());
    EXPECT_TRUE(root);
    // Both the start and the end calls follow the order of the array; the ends are not nested in
    // reverse.
    EXPECT_EQ(log.join(", ").toStdString(), "a start, b start, a end, b end");
}

TEST(XmlUnarchiver, ErrorTextsAndTheParserErrorRule)
{
    EXPECT_EQ(VXXMLUnarchiver::stringFromErrorCode(2).toStdString(), "Missing id for pooled object");
    // A code without a text gives a null string, not a made-up message.
    EXPECT_TRUE(VXXMLUnarchiver::stringFromErrorCode(5).isNull());
    auto unarchiver = VXXMLUnarchiver::initWithFileWrapper(packageWithMainXML("<x/>").get());
    // The order of these calls matters: the specific code must already be set when the generic
    // parser error arrives, or there would be nothing to keep.
    unarchiver->setErrorCode(3);
    unarchiver->setError(VXXMLParserImp::errorWithCode(VXXMLParserDelegateAborted));
    EXPECT_EQ(unarchiver->error()->code(), 3);   // a generic refusal keeps the specific reason
    unarchiver->setError(VXXMLParserImp::errorWithCode(VXXMLParserBadEntity));
    // A parser error with a meaning of its own does replace the earlier code 3.
    EXPECT_EQ(unarchiver->error()->code(), VXXMLParserBadEntity);
}

TEST(XmlUnarchiver, ClassesAreFoundByName)
{
    // Registered before the lookup, so that the name can be found. An unknown name gives null.
    VXXMLClass::registerClass(Color::xmlClass());
    EXPECT_EQ(VXXMLClass::named("TestColor"), Color::xmlClass());
    EXPECT_EQ(VXXMLClass::named("NSObject"), nullptr);
    // Compares the characters of the two names, so they need not be the same pointer.
    EXPECT_STREQ(pf::make<Color>("x")->className(), Color::xmlClass()->name);
}
