/*
 * Checks how parts of a DOCX package are found through its relationships and read from its zip
 * archive. Path rules and the relationship parser are tested alone on strings and bytes; the
 * accessor is tested on real archives that the fixture writes to a temporary folder and opens by
 * path. Most accessor cases follow one route: source part, its .rels part, a relationship chosen
 * by type or identifier, the resolved target, then the bytes. Each test passes one error object
 * through many calls, so the order of calls matters: a check for no error also depends on what
 * earlier calls left there.
 */
#include "docx/package/VXDXIPackageAccessor.h"
#include "docx/package/VXDXIRelationshipParser.h"

#include "docx/tests/DocxTestSupport.h"
#include "foundation/xml/VXXMLParserErrors.h"

#include <minizip/zip.h>

#include "pf/Number.h"
#include "pf/String.h"

#include <gtest/gtest.h>

using namespace docxtest;

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own empty folder and its
// file numbers start again at p1.docx.
class DocxPackageTest : public ::testing::Test {
protected:
    // Returns the path rather than an open file because the accessor opens packages by path.
    QString write(const Parts& parts)
    {
        // The counter goes up before it is used, so two packages written in one test become
        // p1.docx and p2.docx and neither overwrites the other.
        const QString path = folder_.filePath(QStringLiteral("p%1.docx").arg(++count_));
        writePackage(path, parts);
        return path;
    }
    // Removes the folder and all packages in it when the fixture is destroyed, after the test
    // body's local accessors are gone.
    QTemporaryDir folder_;
    int count_ = 0;
};

TEST(DocxPackagePaths, RelationshipsPartAndTargetsResolveAgainstTheSourceFolder)
{
    // An empty path stands for the package itself. The rule is folder, then "_rels/", then file
    // name, then ".rels"; with folder and name both empty that leaves "_rels/.rels".
    EXPECT_EQ(VXDXIPackageAccessor::relationshipsPathOfPart(QString()), QStringLiteral("_rels/.rels"));
    EXPECT_EQ(VXDXIPackageAccessor::relationshipsPathOfPart(QStringLiteral("word/document.xml")),
              QStringLiteral("word/_rels/document.xml.rels"));
    struct Case {
        const char* source;
        const char* target;
        const char* resolved;   // nullptr: outside the package
    };
    // A relative target starts from the source's folder, a leading slash from the package root.
    // From word/document.xml one ".." reaches the root, so "../media/x.png" gives media/x.png,
    // while "../../etc/passwd" climbs one step too far and gives no path. An empty source is
    // already at the root, so a single ".." leaves the package.
    const Case cases[] = {
        {"", "word/document.xml", "word/document.xml"},
        {"word/document.xml", "media/image1.png", "word/media/image1.png"},
        {"word/document.xml", "../customXml/item1.xml", "customXml/item1.xml"},
        {"word/document.xml", "../media/x.png", "media/x.png"},
        {"word/document.xml", "/word/styles.xml", "word/styles.xml"},
        {"word/document.xml", "./styles.xml", "word/styles.xml"},
        {"word/document.xml", "../../etc/passwd", nullptr},
        {"", "../secret", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<QString> resolved =
            VXDXIPackageAccessor::resolveTarget(QString::fromUtf8(c.source), QString::fromUtf8(c.target));
        if (c.resolved)
            EXPECT_EQ(resolved, std::optional<QString>(QString::fromUtf8(c.resolved))) << c.source << " " << c.target;
        else
            EXPECT_FALSE(resolved) << c.target;
    }
}

// The parser read in two steps: parse, then its two tables; and the class
// lookups that do both at once.
TEST(DocxRelationshipParser, TablesByIdentifierAndTypeAndTheirLookups)
{
    // rId1 appears twice with different types and the styles type twice with different
    // identifiers, so the two tables lose different entries. By identifier, rId1 ends as
    // footer1.xml; by type, styles ends as rId2's styles2.xml. The first target, styles.xml,
    // survives in neither.
    const QByteArray part = relationships(relationship("rId1", "styles", "styles.xml")
                                          + relationship("rId2", "styles", "styles2.xml")
                                          + relationship("rId3", "hyperlink", "https://example.org/", true)
                                          + "<Relationship Id=\"rId4\" Type=\"t\" Target=\"low.xml\" TargetMode=\"external\"/>"
                                          + "<Relationship Id=\"rId5\" Target=\"no-type.xml\"/>"
                                          + relationship("rId1", "footer", "footer1.xml"));
    auto parser = VXDXIRelationshipParser::initWithData(part);
    ASSERT_TRUE(parser->parse());
    EXPECT_FALSE(parser->parseError());
    const QString styles = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
    // A null table, a missing key and a value of another class all come out as null. The two
    // helpers below accept that null, so a missing entry reads as an empty target and as not
    // external instead of crashing the test.
    auto entry = [](pf::Dictionary* table, const QString& key) {
        return table ? dynamic_cast<pf::Dictionary*>(table->objectForKey(key)) : nullptr;
    };
    auto target = [](pf::Dictionary* e) { return e ? pf::stringValue(e->objectForKey(QStringLiteral("target"))) : QString(); };
    auto external = [](pf::Dictionary* e) { return e && pf::boolValue(e->objectForKey(QStringLiteral("external"))); };
    // A later relationship of the same identifier or type replaces the earlier.
    EXPECT_EQ(target(entry(parser->identificationDict(), QStringLiteral("rId1"))), QStringLiteral("footer1.xml"));
    EXPECT_EQ(target(entry(parser->typeDict(), styles)), QStringLiteral("styles2.xml"));
    EXPECT_TRUE(external(entry(parser->identificationDict(), QStringLiteral("rId3"))));
    // The mode is matched with its case: "external" in lower case does not mark a target as
    // outside the package.
    EXPECT_FALSE(external(entry(parser->identificationDict(), QStringLiteral("rId4"))));
    EXPECT_FALSE(entry(parser->identificationDict(), QStringLiteral("rId5")));   // no Type: skipped
    parser->clear();
    EXPECT_FALSE(parser->identificationDict());
    EXPECT_FALSE(parser->typeDict());

    pf::Ref<pf::Error> error;
    const auto byType = VXDXIRelationshipParser::targetPathWithType(styles, part, &error);
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->target, QStringLiteral("styles2.xml"));
    const auto link = VXDXIRelationshipParser::targetPathWithIdentification(QStringLiteral("rId3"), part, &error);
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->external);
    // An identifier that is not there gives an empty result and leaves the error null, so callers
    // must look at the error to tell absence from failure.
    EXPECT_FALSE(VXDXIRelationshipParser::targetPathWithIdentification(QStringLiteral("rId9"), part, &error));
    EXPECT_FALSE(error);

    // Bytes that do not parse drop both tables and keep the error, which the
    // lookups pass on.
    auto broken = VXDXIRelationshipParser::initWithData(relationships(relationship("rId1", "styles", "s.xml")) + "<x");
    // The damage comes after rId1's complete element, so this also shows that entries met before
    // the failure are not handed out as a partial table.
    EXPECT_FALSE(broken->parse());
    EXPECT_FALSE(broken->identificationDict());
    EXPECT_TRUE(broken->parseError());
    EXPECT_FALSE(VXDXIRelationshipParser::targetPathWithIdentification(QStringLiteral("rId1"), "<Relationships><R", &error));
    EXPECT_TRUE(error);
}

TEST_F(DocxPackageTest, LooksUpByTypeAndIdentifierAndKeepsOutsideTargetsAsData)
{
    // The replace call binds to rId8's element alone, because a member call comes before +. rId7
    // climbs out of the package without being declared external, rId1 names a part this package
    // does not hold, and rId9 has no type.
    const QByteArray rels = relationship("rId1", "styles", "styles.xml") + relationship("rId2", "styles", "styles2.xml")
                            + relationship("rId3", "hyperlink", "https://example.org/a?b", true)
                            + relationship("rId4", "image", "media/a.png") + relationship("rId5", "header", "null")
                            + relationship("rId6", "image", "file:///etc/passwd", true)
                            + relationship("rId7", "image", "../../../etc/passwd")
                            + relationship("rId8", "image", "media/lower.png") .replace("/>", " TargetMode=\"external\"/>")
                            + "<Relationship Id=\"rId9\" Target=\"x.xml\"/>";
    auto accessor = VXDXIPackageAccessor::initWithPackagePath(
        write(minimalPackage("<w:p/>", rels,
                             {{QStringLiteral("word/styles2.xml"), "<w:styles/>"},
                              {QStringLiteral("word/media/a.png"), "PNG"}})));
    pf::Ref<pf::Error> error;
    // Starts as true so that the first check for false proves the call wrote the flag.
    bool external = true;
    const QString doc = QStringLiteral("word/document.xml");
    // The root, by type.
    EXPECT_EQ(accessor->partPathForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), &error),
              std::optional<QString>(doc));
    // The later of two relationships of one type; an empty identifier goes by type.
    EXPECT_EQ(accessor->partPathForRelationshipOf(doc, dxrel::kStyles, QString(), &error, &external),
              std::optional<QString>(QStringLiteral("word/styles2.xml")));
    EXPECT_FALSE(external);
    EXPECT_EQ(accessor->partDataForRelationshipOf(doc, dxrel::kStyles, QString(), &error),
              std::optional<QByteArray>("<w:styles/>"));
    // Outside addresses come back exactly as written and are never read.
    EXPECT_EQ(accessor->partPathForRelationshipOf(doc, QString(), QStringLiteral("rId3"), &error, &external),
              std::optional<QString>(QStringLiteral("https://example.org/a?b")));
    EXPECT_TRUE(external);
    // rId6 is declared external, and rId7 has no such mode but resolves above the root. Asking for
    // the data of either fails with the same code as a missing part.
    for (const char* outside : {"rId6", "rId7"}) {
        EXPECT_FALSE(accessor->partDataForRelationshipOf(doc, QString(), QString::fromUtf8(outside), &error));
        ASSERT_TRUE(error) << outside;
        EXPECT_EQ(error->domain(), VXDXIPackageAccessorErrorDomain);
        EXPECT_EQ(error->code(), VXDXIPackageAccessor::RelationshipTargetNotFound);
    }
    EXPECT_EQ(accessor->partPathForRelationshipOf(doc, QString(), QStringLiteral("rId7"), &error, &external),
              std::optional<QString>(QStringLiteral("../../../etc/passwd")));
    // The path alone decides here: a target that leaves the package is reported as external and
    // returned unresolved, though its relationship does not say so.
    EXPECT_TRUE(external);
    // "null" stays unresolved; lower-case "external" is a part path.
    EXPECT_EQ(accessor->partPathForRelationshipOf(doc, QString(), QStringLiteral("rId5"), &error),
              std::optional<QString>(QStringLiteral("null")));
    EXPECT_EQ(accessor->partPathForRelationshipOf(doc, QString(), QStringLiteral("rId8"), &error, &external),
              std::optional<QString>(QStringLiteral("word/media/lower.png")));
    // The flag was still true from rId7, so false here must come from the rId8 lookup.
    EXPECT_FALSE(external);
    // Data of a part that exists; a target the archive lacks is code 1.
    EXPECT_EQ(accessor->partDataForRelationshipOf(doc, QString(), QStringLiteral("rId4"), &error),
              std::optional<QByteArray>("PNG"));
    EXPECT_FALSE(accessor->partDataForRelationshipOf(doc, dxrel::kSettings, QString(), &error));
    // The loop over outside targets left an error in this object, so a null here also shows that
    // later calls clear it.
    EXPECT_FALSE(error);   // no relationship of that type: none without error
    // Going by identifier picks rId1 itself, whose word/styles.xml is absent, although a lookup by
    // the same type would reach rId2's existing part.
    EXPECT_FALSE(accessor->partDataForRelationshipOf(doc, QString(), QStringLiteral("rId1"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), VXDXIPackageAccessor::RelationshipTargetNotFound);
    // A relationship without a type is skipped.
    EXPECT_FALSE(accessor->partPathForRelationshipOf(doc, QString(), QStringLiteral("rId9"), &error));
}

TEST_F(DocxPackageTest, MissingOrMalformedRelationshipsAndDamagedArchives)
{
    pf::Ref<pf::Error> error;
    // No relationships part: none without error.
    auto bare = VXDXIPackageAccessor::initWithPackagePath(write({{QStringLiteral("word/document.xml"), "<w:document/>"}}));
    EXPECT_FALSE(bare->partDataForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), &error));
    EXPECT_FALSE(error);
    // Malformed relationships: the parser's error.
    auto malformed = VXDXIPackageAccessor::initWithPackagePath(
        write({{QStringLiteral("_rels/.rels"), "<Relationships><Relationship Id=\"a\" Type=\"t\" Target=\"x\"></Rel>"}}));
    // The closing tag does not match its element. The error keeps the XML parser's domain, so
    // callers can tell bad markup from a missing target.
    EXPECT_FALSE(malformed->partPathForRelationshipOf(QString(), QStringLiteral("t"), QString(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), VXXMLParserErrorDomain);
    // Not a zip at all, and a zip cut short: the zip layer's error.
    const QString notZip = folder_.filePath(QStringLiteral("not.docx"));
    {
        // The enclosing block destroys the QFile, which flushes and closes it before the accessor
        // opens this path further down.
        QFile file(notZip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no zip archive");
    }
    const QString whole = write(minimalPackage("<w:p/>"));
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = wholeFile.readAll();
    // A zip is read from the end record that locates its directory, and that record takes at least
    // 22 bytes, so losing even the last 10 breaks it. The other lengths lose half the archive and
    // all but its first 30 bytes.
    for (const int keep : {int(bytes.size()) - 10, int(bytes.size()) / 2, 30}) {
        const QString cut = folder_.filePath(QStringLiteral("cut%1.docx").arg(keep));
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(keep));
        // QFile buffers its writes and is still in scope here, so without this close the accessor
        // could find a shorter file than intended.
        file.close();
        auto truncated = VXDXIPackageAccessor::initWithPackagePath(cut);
        EXPECT_FALSE(truncated->partDataForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), &error)) << keep;
        ASSERT_TRUE(error) << keep;
        EXPECT_EQ(error->domain(), VXZipAccessorErrorDomain);
    }
    auto garbage = VXDXIPackageAccessor::initWithPackagePath(notZip);
    EXPECT_FALSE(garbage->partDataForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), VXZipAccessorErrorDomain);
}

TEST_F(DocxPackageTest, PartsBeyondTheBudgetsAreRefusedAndTheRestStaysReadable)
{
    const QByteArray big(4000, 'x');
    auto accessor = VXDXIPackageAccessor::initWithPackagePath(
        write({{QStringLiteral("a.xml"), big}, {QStringLiteral("b.xml"), big}, {QStringLiteral("c.xml"), "small"},
               {QStringLiteral("huge.xml"), QByteArray(9000, 'y')}}));
    // The first limit is for one part, the second for all parts together. huge.xml has 9000 bytes
    // and breaks the first. a.xml and b.xml bring the total to 8000, and the 5 bytes of c.xml
    // would make 8005, two over the second.
    accessor->setBudgets(5000, 8003);
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(accessor->partDataAtPath(QStringLiteral("huge.xml"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), VXDXIPackageAccessorErrorDomain);
    EXPECT_EQ(error->code(), VXDXIPackageAccessor::PartTooLarge);
    EXPECT_TRUE(accessor->partDataAtPath(QStringLiteral("a.xml"), &error));
    // If the repeated read were counted again, the total would already be 8000 and b.xml on the
    // next line would be refused.
    EXPECT_TRUE(accessor->partDataAtPath(QStringLiteral("a.xml"), &error));   // counted once
    EXPECT_TRUE(accessor->partDataAtPath(QStringLiteral("b.xml"), &error));
    EXPECT_FALSE(accessor->partDataAtPath(QStringLiteral("c.xml"), &error));   // past the total
    EXPECT_EQ(error->code(), VXDXIPackageAccessor::PartTooLarge);
    // Only a.xml and b.xml count: a refused part adds nothing to the total, whichever limit it
    // broke.
    EXPECT_EQ(accessor->bytesRead(), 8000u);
}

// A package of about a megabyte whose document expands to a gigabyte is
// refused from its declared size, before any of it is inflated.
TEST_F(DocxPackageTest, ZipBombIsRefusedBeforeInflating)
{
    const QString path = folder_.filePath(QStringLiteral("bomb.docx"));
    zipFile zip = zipOpen64(path.toLocal8Bit().constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    // Writes the same block repeat times into one entry, so a huge part needs only one block in
    // memory. The ASSERT macros return from the function they stand in, so this lambda must return
    // void, and a failure leaves the lambda, not the test.
    auto add = [&](const char* name, const QByteArray& bytes, int64_t repeat) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1), ZIP_OK);
        for (int64_t i = 0; i < repeat; ++i)
            ASSERT_EQ(zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    };
    add("_rels/.rels", relationships(relationship("rId1", "officeDocument", "word/document.xml")), 1);
    // 1 << 20 is 1,048,576 spaces, and 1024 such blocks make 1,073,741,824 bytes. Deflate shrinks
    // such a run about a thousandfold, which is why the file can stay under the 2 MiB checked
    // below.
    add("word/document.xml", QByteArray(1 << 20, ' '), 1024);
    // Writes the zip's central directory, which holds the declared sizes, so it has to come before
    // the file is measured or opened.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    EXPECT_LT(QFileInfo(path).size(), 2 << 20);
    // No budgets are set here, so the test depends on the accessor's defaults refusing a part of
    // one gigabyte.
    auto accessor = VXDXIPackageAccessor::initWithPackagePath(path);
    pf::Ref<pf::Error> error;
    EXPECT_FALSE(accessor->partDataForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), VXDXIPackageAccessor::PartTooLarge);
    // The root relationships part had to be read to find the document, so its length is the whole
    // count. The arguments must stay the same as those used when the entry was written.
    EXPECT_EQ(accessor->bytesRead(), 0u + uint64_t(relationships(relationship("rId1", "officeDocument", "word/document.xml")).size()));
}

} // namespace
