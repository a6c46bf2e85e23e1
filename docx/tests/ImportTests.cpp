// The import of small packages written here, each showing one behaviour:
// text and breaks, sections, notes, fields, comments, hyperlinks, pictures,
// styles, lists and tables, and input that is damaged or hostile.

#include "docx/tests/DocxImportSupport.h"

#include "document/package/VXShowingBounds.h"
#include "docx/document/VXDXIDocumentMaking.h"
#include "layout/lines/VXLineProviderImp.h"
#include "docx/import/VXDXIStylesReader.h"
#include "docx/import/VXDXITableReader.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXImageData.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"

#include "pf/Number.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/changes/VXAttributesChange.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "foundation/xml/VXXMLParserErrors.h"

#include <gtest/gtest.h>

#include <optional>

using namespace docxtest;

namespace {

const QString kEOT(QChar(0x0003));

QByteArray para(const QByteArray& runs, const QByteArray& properties = {})
{
    return "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>") + runs + "</w:p>";
}
QByteArray run(const QByteArray& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; }

class DocxImportTest : public ::testing::Test {
protected:
    Imported import(const QByteArray& body, const QByteArray& rels = {}, const Parts& more = {})
    {
        const QString path = folder_.filePath(QStringLiteral("i%1.docx").arg(++count_));
        writePackage(path, minimalPackage(body, rels, more));
        return importDocx(path);
    }
    Imported importParts(const Parts& parts)
    {
        const QString path = folder_.filePath(QStringLiteral("i%1.docx").arg(++count_));
        writePackage(path, parts);
        return importDocx(path);
    }
    QTemporaryDir folder_;
    int count_ = 0;
};

TEST_F(DocxImportTest, ParagraphsRunsBreaksAndTheirTerminators)
{
    struct Case {
        QByteArray body;
        QString text;
    };
    const Case cases[] = {
        {"", kEOT},
        {para(run("One")) + para(run("Two")), QStringLiteral("One\rTwo") + kEOT},
        {para(run("a") + "<w:r><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:noBreakHyphen/><w:softHyphen/></w:r>"),
         QStringLiteral("a\tb") + QChar(0x2028) + QStringLiteral("c") + QChar(0x2011) + QChar(0x00AD) + kEOT},
        // A page or column break that ends a paragraph is its terminator.
        {para(run("page") + "<w:r><w:br w:type=\"page\"/></w:r>") + para(run("x")), QStringLiteral("page\fx") + kEOT},
        {para(run("col") + "<w:r><w:br w:type=\"column\"/></w:r>") + para(run("x")),
         QStringLiteral("col") + QChar(0xF503) + QStringLiteral("x") + kEOT},
        {para(run("line") + "<w:r><w:br w:type=\"textWrapping\"/></w:r>") + para(run("x")),
         QStringLiteral("line") + QChar(0x2028) + QStringLiteral("\rx") + kEOT},
        // A content control's paragraphs are the body's own.
        {"<w:sdt><w:sdtPr/><w:sdtContent>" + para(run("in")) + para(run("tag")) + "</w:sdtContent></w:sdt>" + para(run("out")),
         QStringLiteral("in\rtag\rout") + kEOT},
        {para(run("Dear ") + "<w:sdt><w:sdtPr><w:showingPlcHdr/><w:text/></w:sdtPr><w:sdtContent>" + run("name")
              + "</w:sdtContent></w:sdt>" + run(",")),
         QStringLiteral("Dear name,") + kEOT},
        {para(run("&lt;a &amp; b&gt;")), QStringLiteral("<a & b>") + kEOT},
        // Line ends inside a text element are white space; a tab is a tab.
        {para(run("\nbroken\r\nover\rlines\tand\n")), QStringLiteral(" broken over lines\tand ") + kEOT},
    };
    for (const Case& c : cases) {
        Imported imported = import(c.body);
        ASSERT_TRUE(imported.ok) << c.body.constData();
        EXPECT_EQ(imported.plain(), c.text) << c.body.constData();
    }
}

// A paragraph of its mark alone keeps the paragraph's attributes and the
// mark's run attributes, and gives neither to the paragraphs around it.
TEST_F(DocxImportTest, EmptyParagraphsKeepTheirOwnAndTheirMarksAttributes)
{
    Imported imported = import(para("", "<w:jc w:val=\"center\"/><w:rPr><w:b/></w:rPr>") + para("") + para(run("x"))
                               + para("", "<w:jc w:val=\"right\"/>"));
    ASSERT_TRUE(imported.ok);
    ASSERT_EQ(imported.plain(), QStringLiteral("\r\rx\r") + kEOT);
    pf::AttributedString* text = imported.text();
    auto alignment = [&](uint64_t at) {
        auto* value = pf::as<VXEnum>(text->attributeAtIndex(xml_alignment, at, nullptr));
        return value ? value->value() : -1;
    };
    auto bold = [&](uint64_t at) {
        auto* font = pf::as<VXCharacterFont>(text->attributeAtIndex(kCharacterMainFontKey, at, nullptr));
        return font && (font->fontTraits() & VXCharacterFontBoldTrait);
    };
    EXPECT_EQ(alignment(0), 1);
    EXPECT_TRUE(bold(0));
    EXPECT_NE(alignment(1), 1);
    EXPECT_FALSE(bold(1));
    EXPECT_EQ(alignment(4), 2);
    EXPECT_NE(alignment(2), 2);
    for (uint64_t at = 0; at < text->length(); ++at) {
        EXPECT_TRUE(text->attributeAtIndex(xml_paragraph_style, at, nullptr)) << at;
        EXPECT_TRUE(text->attributeAtIndex(kCharacterStyleKey, at, nullptr)) << at;
    }
}

// Paragraphs and runs of equal properties hold one attribute set, wherever
// they stand (a long document holds a few sets, not one a paragraph), and
// a set given again never carries what a paragraph between them had.
TEST_F(DocxImportTest, LikeParagraphsShareOneAttributeSetAndOthersKeepTheirOwn)
{
    const QByteArray centred = "<w:jc w:val=\"center\"/>";
    const QByteArray bold = "<w:r><w:rPr><w:b/></w:rPr><w:t>";
    auto boldPara = [&](const char* text, const QByteArray& properties) { return para(bold + text + "</w:t></w:r>", properties); };
    Imported imported = import(boldPara("a", centred) + boldPara("b", centred) + para(run("c"), "<w:jc w:val=\"right\"/>")
                               + boldPara("d", centred) + para(run("e")) + para(run("f")) + para(run("g"), centred));
    ASSERT_TRUE(imported.ok);
    ASSERT_EQ(imported.plain(), QStringLiteral("a\rb\rc\rd\re\rf\rg") + kEOT);
    pf::AttributedString* text = imported.text();
    auto alignment = [&](uint64_t at) {
        auto* value = pf::as<VXEnum>(text->attributeAtIndex(xml_alignment, at, nullptr));
        return value ? value->value() : -1;
    };
    auto isBold = [&](uint64_t at) {
        auto* font = pf::as<VXCharacterFont>(text->attributeAtIndex(kCharacterMainFontKey, at, nullptr));
        return font && (font->fontTraits() & VXCharacterFontBoldTrait);
    };
    struct Case {
        uint64_t at;
        int alignment;   // -1: none given
        bool bold;
    };
    const Case cases[] = {{0, 1, true}, {2, 1, true}, {4, 2, false}, {6, 1, true}, {8, -1, false}, {10, -1, false}, {12, 1, false}};
    for (const Case& c : cases) {
        if (c.alignment >= 0) {
            EXPECT_EQ(alignment(c.at), c.alignment) << c.at;
        } else {
            EXPECT_TRUE(alignment(c.at) != 1 && alignment(c.at) != 2) << c.at;   // the style's, neither given here
        }
        EXPECT_EQ(isBold(c.at), c.bold) << c.at;
    }
    // The bold runs of a, b and d share a set, as their (plain) marks do.
    auto setAt = [&](uint64_t at) { return text->attributesAtIndex(at, nullptr); };
    EXPECT_EQ(setAt(2), setAt(0));
    EXPECT_EQ(setAt(6), setAt(0));
    EXPECT_EQ(setAt(3), setAt(1));
    EXPECT_EQ(setAt(7), setAt(1));
    EXPECT_NE(setAt(1), setAt(0));
    EXPECT_EQ(setAt(10), setAt(8));
    EXPECT_NE(setAt(12), setAt(8));
}

// Each paragraph's characters take the sets they take in a document of
// their own, whatever paragraphs come before them: text goes in with the set
// the run before it ended with, and a run that ends with another, or holds
// more than text, must keep nothing of that set.
TEST_F(DocxImportTest, EachParagraphTakesTheSetsItTakesAloneWhateverComesBefore)
{
    const QByteArray numbering =
        "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:abstractNum w:abstractNumId=\"0\">"
        "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
    const QByteArray rels = relationship("rId1", "numbering", "numbering.xml");
    const Parts more = {{QStringLiteral("word/numbering.xml"), numbering}};
    const QByteArray bold = "<w:rPr><w:b/></w:rPr>";
    // The list item stands first only: its start depends on the items before it.
    const QByteArray listed = para(run("listed"), "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>");
    const std::vector<QByteArray> kinds = {
        para(run("plain")),
        para("<w:r>" + bold + "<w:t>bold</w:t></w:r>"),
        para("<w:r><w:t>tab</w:t><w:tab/><w:t>bed</w:t></w:r>"),
        para("<w:r><w:t>text</w:t><w:br/></w:r>"),
        para(run("late properties") + "<w:pPr><w:jc w:val=\"center\"/></w:pPr>"),
        para("<w:r><w:t>late run properties</w:t>" + bold + "</w:r>"),
        para("<w:r>" + bold + "<w:t>two</w:t></w:r>" + run(" runs")),
        para(run("centred"), "<w:jc w:val=\"center\"/>"),
        para(run("bold mark"), bold),
        para("<w:r><w:t></w:t></w:r>" + run("after an empty run")),
    };
    std::vector<QByteArray> order = {listed};
    const size_t n = kinds.size();
    for (size_t i = 0; i < 3 * n; ++i)
        order.push_back(kinds[i < n ? i : i < 2 * n ? 2 * n - 1 - i : (i * 3) % n]);
    QByteArray body;
    for (const QByteArray& paragraph : order)
        body += paragraph;
    Imported whole = import(body, rels, more);
    ASSERT_TRUE(whole.ok);
    pf::AttributedString* text = whole.text();
    // Equal sets; each document makes its own page and list styles, which
    // only have to stand in the same places.
    auto sameSets = [](const pf::Dictionary* one, const pf::Dictionary* other) {
        if (one->count() != other->count())
            return false;
        for (const pf::Dictionary::Entry& entry : *one) {
            const QString key = pf::stringValue(entry.key.get());
            pf::Object* value = other->objectForKey(key);
            if (!value || (key != kPageStyleKey && key != kListStyleKey && !pf::isEqual(entry.value.get(), value)))
                return false;
        }
        return true;
    };
    uint64_t at = 0;
    for (const QByteArray& paragraph : order) {
        Imported alone = import(paragraph, rels, more);
        ASSERT_TRUE(alone.ok);
        pf::AttributedString* own = alone.text();
        // The mark is left out: a document's last is its end of text.
        for (uint64_t k = 0; k + 1 < own->length(); ++k) {
            ASSERT_EQ(text->characterAtIndex(at + k), own->characterAtIndex(k)) << paragraph.constData();
            EXPECT_TRUE(sameSets(text->attributesAtIndex(at + k, nullptr), own->attributesAtIndex(k, nullptr)))
                << paragraph.constData() << " at " << k;
        }
        at += own->length();
    }
    EXPECT_EQ(at, text->length());
}

TEST_F(DocxImportTest, SectionsGiveBreaksPageSizesAndColumns)
{
    const QByteArray first = para(run("first"), "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/></w:sectPr>");
    const QByteArray last = "<w:sectPr><w:type w:val=\"continuous\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
                            "<w:cols w:num=\"2\" w:space=\"720\" w:sep=\"1\"/></w:sectPr>";
    Imported continuous = import(first + para(run("second")) + last);
    ASSERT_TRUE(continuous.ok);
    EXPECT_EQ(continuous.plain(), QStringLiteral("first") + QChar(0xF502) + QStringLiteral("second") + kEOT);
    EXPECT_DOUBLE_EQ(continuous.importer->pageSize().width, 612);
    EXPECT_EQ(pf::integerValue(continuous.text()->attributeAtIndex(kColumnCountOverride, 7, nullptr)), 2);
    // A continuous section keeps the page of the one before it (landscape).
    auto* margins = pf::as<VXPageMarginsAndOrientation>(
        continuous.text()->attributeAtIndex(kMarginsAndOrientationOverride, 7, nullptr));
    ASSERT_TRUE(margins);
    EXPECT_TRUE(margins->landscapeOrientation());

    QByteArray nextPage = last;
    nextPage.replace("continuous", "nextPage");
    Imported paged = import(first + para(run("second")) + nextPage);
    ASSERT_TRUE(paged.ok);
    EXPECT_EQ(paged.plain(), QStringLiteral("first") + QChar(0xF501) + QStringLiteral("second") + kEOT);
    auto* second = pf::as<VXPageMarginsAndOrientation>(paged.text()->attributeAtIndex(kMarginsAndOrientationOverride, 7, nullptr));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->landscapeOrientation());
    // Without a section: the default page size.
    Imported bare = import(para(run("x")));
    EXPECT_DOUBLE_EQ(bare.importer->pageSize().width, 595);
    EXPECT_DOUBLE_EQ(bare.importer->pageSize().height, 842);
}

// A header's page range: the header stands at its distance from the page's
// edge and takes at least the room up to the top margin, a height the pages
// keep however the header's text changes (they give it more when its text
// needs more); the text begins at that distance. (A reference whose target
// is "null" reads as no header text.)
TEST_F(DocxImportTest, HeadersTakeTheirDistanceAndHeight)
{
    const QByteArray header = "<w:hdr xmlns:w=\"w\">" + para(run("Head")) + "</w:hdr>";
    const QByteArray body = para(run("x")) + "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
                                             "<w:headerReference w:type=\"even\" r:id=\"rId2\"/>"
                                             "<w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:right=\"1440\" "
                                             "w:header=\"720\" w:footer=\"720\"/></w:sectPr>";
    Imported imported = import(body, relationship("rId1", "header", "header1.xml") + relationship("rId2", "header", "null"),
                               {{QStringLiteral("word/header1.xml"), header}});
    ASSERT_TRUE(imported.ok) << qPrintable(imported.importer->error()->localizedDescription());
    const pf::AttributedString* text = imported.text();
    auto* odd = pf::as<pf::AttributedString>(text->attributeAtIndex(hooterTextOverrideKeyForPageTypeHeader(1, true), 0, nullptr));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->string(), QStringLiteral("Head") + kEOT);
    auto* height = pf::as<VXFloat>(text->attributeAtIndex(hooterHeightOverrideKeyForPageTypeHeader(1, true), 0, nullptr));
    ASSERT_TRUE(height);
    EXPECT_DOUBLE_EQ(height->number(), 36);
    EXPECT_EQ(text->attributeAtIndex(hooterAutoHeightOverrideKeyForPageTypeHeader(1, true), 0, nullptr), VXBool::no());
    auto* margins = pf::as<VXPageMarginsAndOrientation>(text->attributeAtIndex(kMarginsAndOrientationOverride, 0, nullptr));
    ASSERT_TRUE(margins);
    EXPECT_DOUBLE_EQ(margins->topMargin(), 36);
    EXPECT_DOUBLE_EQ(margins->bottomMargin(), 72);   // no footer: the margin stays
}

// Only the field named PAGE is the page number, and DATE a date (unless
// locked): PAGEREF and others keep their shown results.
TEST_F(DocxImportTest, FieldsBecomeVariablesOrKeepTheirResults)
{
    auto field = [](const QByteArray& instruction, const QByteArray& result) {
        QByteArray runs = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + instruction
                          + "</w:instrText></w:r>";
        if (!result.isNull())
            runs += "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + run(result);
        return para(run("[") + runs + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" + run("]"));
    };
    struct Case {
        QByteArray body;
        QString text;
    };
    const Case cases[] = {
        {field(" PAGE ", "3"), QStringLiteral("[") + QChar(0xF800) + QStringLiteral("]")},
        {field(" NUMPAGES ", "12"), QStringLiteral("[") + QChar(0xF6FF) + QStringLiteral("]")},
        {field("PAGE\\*roman", "iii"), QStringLiteral("[") + QChar(0xF800) + QStringLiteral("]")},
        {field(" PAGES ", "4"), QStringLiteral("[4]")},
        {field(" PAGEREF _Toc1 \\h ", "7"), QStringLiteral("[7]")},
        {field(" SECTIONPAGES ", "2"), QStringLiteral("[2]")},
        // DATE shows the day's date, not the result it stored.
        {field(" DATE \\@ \"d MMMM\" ", "1 May"), QStringLiteral("[") + QChar(0xF6FC) + QStringLiteral("]")},
        {QByteArray(field(" DATE ", "2 June")).replace("fldCharType=\"begin\"", "fldCharType=\"begin\" w:fldLock=\"true\""),
         QStringLiteral("[2 June]")},
        {field(" AUTHOR ", QByteArray()), QStringLiteral("[]")},
        {para(run("a") + "<w:r><w:fldChar w:fldCharType=\"separate\"/><w:fldChar w:fldCharType=\"end\"/></w:r>" + run("b")),
         QStringLiteral("ab")},
        {para("<w:fldSimple w:instr=\" PAGE \">" + run("9") + "</w:fldSimple>"), QString(QChar(0xF800))},
        {para("<w:fldSimple w:instr=\" PAGEREF x \">" + run("9") + "</w:fldSimple>"), QStringLiteral("9")},
    };
    for (const Case& c : cases) {
        Imported imported = import(c.body);
        ASSERT_TRUE(imported.ok) << c.body.constData();
        EXPECT_EQ(imported.plain(), c.text + kEOT) << c.body.constData();
    }
}

TEST_F(DocxImportTest, NotesCommentsAndHyperlinks)
{
    const QByteArray notes = "<w:footnotes xmlns:w=\"w\"><w:footnote w:id=\"1\"><w:p><w:r><w:t xml:space=\"preserve\"> Note text</w:t></w:r>"
                             "</w:p></w:footnote><w:footnote w:id=\"2\"><w:p><w:r><w:footnoteReference w:id=\"2\"/></w:r></w:p>"
                             "</w:footnote></w:footnotes>";
    const QByteArray comments = "<w:comments xmlns:w=\"w\"><w:comment w:id=\"5\" w:author=\"Ann\" w:date=\"2001-01-02T00:00:00Z\">"
                                "<w:p><w:r><w:t>About this</w:t></w:r></w:p></w:comment><w:comment w:id=\"6\" w:author=\"Ann\">"
                                "<w:p><w:r><w:t>A point</w:t></w:r></w:p></w:comment></w:comments>";
    const QByteArray rels = relationship("rId1", "footnotes", "footnotes.xml") + relationship("rId2", "comments", "comments.xml")
                            + relationship("rId3", "hyperlink", "file:///etc/passwd", true);
    const QByteArray body =
        para(run("A") + "<w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:footnoteReference w:id=\"2\"/></w:r>"
             + "<w:commentRangeStart w:id=\"5\"/>" + run("word") + "<w:commentRangeEnd w:id=\"5\"/>"
             + "<w:r><w:commentReference w:id=\"5\"/></w:r>" + run(" x") + "<w:r><w:commentReference w:id=\"6\"/></w:r>"
             + "<w:hyperlink r:id=\"rId3\">" + run("link") + "</w:hyperlink>");
    Imported imported = import(body, rels,
                               {{QStringLiteral("word/footnotes.xml"), notes}, {QStringLiteral("word/comments.xml"), comments}});
    ASSERT_TRUE(imported.ok) << qPrintable(imported.importer->error()->localizedDescription());
    const pf::AttributedString* text = imported.text();
    const QString plain = text->string();
    // Two notes; the note that refers to itself keeps no reference.
    EXPECT_EQ(plain.count(QChar(0xF600)), 2);
    auto* note = pf::as<VXNote>(text->attributeAtIndex(kInlineNoteKey, 1, nullptr));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text()->string(), QStringLiteral("Note text") + kEOT);   // the leading space dropped
    // The ranged comment lies over its word; the one without a range over a
    // zero-width space; no marker is left.
    const uint64_t word = uint64_t(plain.indexOf(QStringLiteral("word")));
    auto* onWord = pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, word, nullptr));
    ASSERT_TRUE(onWord);
    auto* first = pf::as<VXAnnotation>(onWord->allObjects()->objectAtIndex(0));
    EXPECT_EQ(first->author()->name(), QStringLiteral("Ann"));
    EXPECT_DOUBLE_EQ(first->timeStamp(), 86400.0);
    const qsizetype carrier = plain.indexOf(QChar(0x200B));
    ASSERT_GE(carrier, 0);
    auto* onCarrier = pf::as<pf::Set>(text->attributeAtIndex(kAnnotationsKey, uint64_t(carrier), nullptr));
    ASSERT_TRUE(onCarrier);
    EXPECT_EQ(pf::as<VXAnnotation>(onCarrier->allObjects()->objectAtIndex(0))->author(), first->author());
    for (char16_t marker = 0xF408; marker <= 0xF40D; ++marker)
        EXPECT_FALSE(plain.contains(QChar(marker)));
    EXPECT_TRUE(imported.importer->hasAnnotations());
    // An outside address is kept as the link's text data.
    const qsizetype at = plain.indexOf(QChar(VXHyperlinkCharacter));
    ASSERT_GE(at, 0);
    auto* link = pf::as<VXHyperlink>(text->attributeAtIndex(kHyperlinkKey, uint64_t(at), nullptr));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->urlString(), QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(link->displayText()->string(), QStringLiteral("link"));
}

// Endnotes go to a stream of their own, at the end of the document unless
// the settings put them at the end of each section, numbered as the
// settings say, else as Word numbers them by default: lower roman (i, ii).
TEST_F(DocxImportTest, EndnotesAndTheirPositionAndNumbers)
{
    const QByteArray endnotes = "<w:endnotes xmlns:w=\"w\"><w:endnote w:id=\"3\"><w:p><w:r><w:t>End text</w:t></w:r></w:p>"
                                "</w:endnote></w:endnotes>";
    const QByteArray body = para(run("A") + "<w:r><w:endnoteReference w:id=\"3\"/></w:r>");
    struct Case {
        const char* settings;
        int32_t position;
        int32_t symbolType;   // 2 lower roman, 5 upper letters, 0 arabic
        int32_t indexingType = 0;   // 0 serial, 1 every page, 2 every section
        int64_t start = 1;
    };
    const Case cases[] = {
        {"<w:settings xmlns:w=\"w\"/>", 2, 2},
        {"<w:settings xmlns:w=\"w\"><w:endnotePr><w:pos w:val=\"sectEnd\"/></w:endnotePr></w:settings>", 3, 2},
        {"<w:settings xmlns:w=\"w\"><w:endnotePr><w:numFmt w:val=\"upperLetter\"/></w:endnotePr></w:settings>", 2, 5},
        {"<w:settings xmlns:w=\"w\"><w:endnotePr><w:numFmt w:val=\"decimal\"/></w:endnotePr></w:settings>", 2, 0},
        {"<w:settings xmlns:w=\"w\"><w:endnotePr><w:numStart w:val=\"5\"/></w:endnotePr></w:settings>", 2, 2, 0, 5},
        {"<w:settings xmlns:w=\"w\"><w:endnotePr><w:numRestart w:val=\"eachSect\"/></w:endnotePr></w:settings>", 2, 2, 2},
        // A restarting stream begins at 1 whatever the start says.
        {"<w:settings xmlns:w=\"w\"><w:endnotePr><w:numStart w:val=\"4\"/><w:numRestart w:val=\"eachPage\"/></w:endnotePr>"
         "</w:settings>", 2, 2, 1},
        {"<w:settings xmlns:w=\"w\"><w:endnotePr><w:numStart w:val=\"x\"/><w:numRestart w:val=\"odd\"/></w:endnotePr>"
         "</w:settings>", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Imported imported = import(body, relationship("rId1", "endnotes", "endnotes.xml") + relationship("rId2", "settings", "settings.xml"),
                                   {{QStringLiteral("word/endnotes.xml"), endnotes}, {QStringLiteral("word/settings.xml"), c.settings}});
        ASSERT_TRUE(imported.ok);
        auto* note = pf::as<VXNote>(imported.text()->attributeAtIndex(kInlineNoteKey, 1, nullptr));
        ASSERT_TRUE(note);
        EXPECT_EQ(note->text()->string(), QStringLiteral("End text") + kEOT);
        VXNoteStream* stream = imported.importer->endnoteStream();
        EXPECT_EQ(stream->notePosition(), c.position);
        pf::Ref<VXNoteSymbolAttributes> symbol = stream->referenceSymbolAttributes();
        ASSERT_TRUE(symbol && symbol->symbolType());
        EXPECT_EQ(symbol->symbolType()->value(), c.symbolType);
        EXPECT_EQ(stream->indexingType(), c.indexingType);
        EXPECT_EQ(stream->startingIndex(), c.start);
        EXPECT_EQ(imported.importer->noteStreams()->count(), 1u);
    }
    // A malformed endnotes part stops the import with its code.
    Imported broken = import(body, relationship("rId1", "endnotes", "endnotes.xml"),
                             {{QStringLiteral("word/endnotes.xml"), "<w:endnotes><w:endnote></w:endnotes>"}});
    ASSERT_FALSE(broken.ok);
    EXPECT_EQ(broken.importer->error()->code(), VXDXIImporter::CantParseNotes);
}

// A picture that is missing, outside the package or too large reads as a
// missing image, and the rest of the document comes in.
TEST_F(DocxImportTest, PicturesInsideOutsideAndMissing)
{
    auto drawing = [](const char* id) {
        return QByteArray("<w:r><w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"635000\"/><a:graphic><a:graphicData>"
                          "<pic:pic><pic:blipFill><a:blip r:embed=\"")
            + id + "\"/></pic:blipFill><pic:spPr><a:ln w=\"25400\"/></pic:spPr></pic:pic></a:graphicData></a:graphic>"
                   "</wp:inline></w:drawing></w:r>";
    };
    // One pixel.
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    const QByteArray rels = relationship("rId1", "image", "media/a.png") + relationship("rId2", "image", "file:///etc/passwd", true)
                            + relationship("rId3", "image", "../../outside.png") + relationship("rId4", "image", "media/none.png");
    Imported imported = import(para(run("before") + drawing("rId1") + drawing("rId2") + drawing("rId3") + drawing("rId4")
                                    + drawing("rId9") + run("after")),
                               rels, {{QStringLiteral("word/media/a.png"), png}});
    ASSERT_TRUE(imported.ok);
    const pf::AttributedString* text = imported.text();
    const QString plain = text->string();
    EXPECT_TRUE(plain.startsWith(QStringLiteral("before")));
    EXPECT_TRUE(plain.endsWith(QStringLiteral("after") + kEOT));
    ASSERT_EQ(plain.count(QChar(0xFFFC)), 5);
    int missing = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        auto* image = pf::as<VXInlineImage>(text->attributeAtIndex(kInlineElementObjectKey, uint64_t(i), nullptr));
        if (!image)
            continue;
        EXPECT_DOUBLE_EQ(image->frameSize().width, 100);
        EXPECT_DOUBLE_EQ(image->frameSize().height, 50);
        EXPECT_DOUBLE_EQ(image->frameLineWidth(), 2);
        if (image->imageData()->fileExtension() == VXImageDataMissingExtension)
            ++missing;
        else
            EXPECT_EQ(image->imageData()->originalData(), png);
    }
    EXPECT_EQ(missing, 4);
}

// Every picture looks up its relationship; the document's relationships
// part is parsed once for all of them, and once only when it is missing.
TEST_F(DocxImportTest, ManyPicturesParseTheRelationshipsOnce)
{
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    const int pictures = 300;
    QByteArray body;
    QByteArray rels;
    for (int i = 1; i <= pictures; ++i) {
        const QByteArray id = "rId" + QByteArray::number(i);
        body += para("<w:r><w:drawing><wp:inline><wp:extent cx=\"12700\" cy=\"12700\"/><a:graphic><a:graphicData><pic:pic>"
                     "<pic:blipFill><a:blip r:embed=\"" + id + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
                     "</wp:inline></w:drawing></w:r>");
        rels += relationship(id.constData(), "image", "media/a.png");
    }
    Imported imported = import(body, rels, {{QStringLiteral("word/media/a.png"), png}});
    ASSERT_TRUE(imported.ok);
    EXPECT_EQ(imported.plain().count(QChar(0xFFFC)), pictures);
    // The root's relationships and the document's.
    EXPECT_EQ(imported.importer->packageAccessor()->relationshipsParses(), 2u);

    Imported unlinked = import(body);
    ASSERT_TRUE(unlinked.ok);
    EXPECT_EQ(unlinked.importer->packageAccessor()->relationshipsParses(), 1u);
}

// An anchored picture keeps to the side its alignment or offset gives, with
// text beside it for square, tight and through wraps and above and below
// for the others, kept from the text by its distance on the text's side; an
// inline one stays in its line.
TEST_F(DocxImportTest, AnchoredPicturesKeepTheirSideAndWrap)
{
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    struct Case {
        const char* position;   // inside "wp:positionH"
        const char* wrap;
        int32_t type;
        double extraSpace;
    };
    const Case cases[] = {
        {"<wp:align>right</wp:align>", "<wp:wrapSquare wrapText=\"bothSides\"/>", 1, 9},
        {"<wp:align>left</wp:align>", "<wp:wrapTight wrapText=\"bothSides\"/>", 2, 4.5},
        {"<wp:align>center</wp:align>", "<wp:wrapSquare wrapText=\"bothSides\"/>", 3, 9},
        {"<wp:align>center</wp:align>", "<wp:wrapSquare wrapText=\"largest\"/>", 4, 9},
        {"<wp:align>left</wp:align>", "<wp:wrapSquare wrapText=\"left\"/>", 1, 9},
        {"<wp:align>outside</wp:align>", "<wp:wrapThrough wrapText=\"bothSides\"/>", 1, 9},
        // Offsets: near the column's start, its middle, its end (a 144-point picture).
        {"<wp:posOffset>0</wp:posOffset>", "<wp:wrapSquare wrapText=\"bothSides\"/>", 2, 4.5},
        {"<wp:posOffset>2057400</wp:posOffset>", "<wp:wrapSquare wrapText=\"bothSides\"/>", 3, 9},
        {"<wp:posOffset>4114800</wp:posOffset>", "<wp:wrapSquare wrapText=\"bothSides\"/>", 1, 9},
        {"<wp:align>right</wp:align>", "<wp:wrapTopAndBottom/>", 7, 9},
        {"<wp:align>left</wp:align>", "<wp:wrapNone/>", 6, 4.5},
        {"<wp:align>center</wp:align>", "<wp:wrapTopAndBottom/>", 5, 9},
        {"", "", 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + c.wrap);
        const QByteArray drawing =
            QByteArray("<w:r><w:drawing><wp:anchor distL=\"114300\" distR=\"57150\"><wp:simplePos x=\"0\" y=\"0\"/>"
                       "<wp:positionH relativeFrom=\"column\">") + c.position +
            "</wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
            "<wp:extent cx=\"1828800\" cy=\"914400\"/>" + c.wrap +
            "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rId1\"/></pic:blipFill></pic:pic>"
            "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
        Imported imported = import(para(run("a") + drawing + run("b")), relationship("rId1", "image", "media/a.png"),
                                   {{QStringLiteral("word/media/a.png"), png}});
        ASSERT_TRUE(imported.ok);
        ASSERT_EQ(imported.plain().left(3), QStringLiteral("a\uFFFCb"));
        auto* image = pf::as<VXInlineImage>(imported.text()->attributeAtIndex(kInlineElementObjectKey, 1, nullptr));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->wrapAroundType()->value(), c.type);
        // Both distances on the text's side for a picture with text on both.
        EXPECT_DOUBLE_EQ(image->wrapAroundExtraSpace(), c.extraSpace);
        EXPECT_DOUBLE_EQ(image->frameSize().width, 144);
    }
}

// An anchored picture's offsets from its column (or margin, or character,
// or the page less its section's left margin) and down from its paragraph
// or line are its place in the column; one down from the page's top (or
// its top margin's area), or from the top or bottom margin plus the
// section's margins, counts from the page's top, above it too, and so does
// an alignment top, centre or bottom in the page or a margin band; a
// horizontal alignment or a place above its paragraph leaves it at the
// side and line it had before.
TEST_F(DocxImportTest, AnchoredPictureOffsetsAreItsPlaceInTheColumn)
{
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
    struct Case {
        const char* horizontal;   // "wp:positionH"'s relativeFrom and child
        const char* vertical;
        std::optional<double> columnOffset;
        double belowLine;
        std::optional<double> belowPageTop = std::nullopt;
    };
    const Case cases[] = {
        {"column\"><wp:posOffset>1828800</wp:posOffset>", "paragraph\"><wp:posOffset>457200</wp:posOffset>", 144, 36},
        {"margin\"><wp:posOffset>914400</wp:posOffset>", "line\"><wp:posOffset>127000</wp:posOffset>", 72, 10},
        {"character\"><wp:posOffset>0</wp:posOffset>", "paragraph\"><wp:posOffset>0</wp:posOffset>", 0, 0},
        // From the page: less the section's left margin (here the default inch).
        {"page\"><wp:posOffset>1828800</wp:posOffset>", "page\"><wp:posOffset>457200</wp:posOffset>", 72, 0, 36},
        {"column\"><wp:posOffset>0</wp:posOffset>", "page\"><wp:posOffset>-254000</wp:posOffset>", 0, 0, -20},
        {"column\"><wp:posOffset>0</wp:posOffset>", "topMargin\"><wp:posOffset>254000</wp:posOffset>", 0, 0, 20},
        // Plus the section's margins (for a file without a section, 1.25
        // inches on A4 paper: 842 points high).
        {"column\"><wp:posOffset>0</wp:posOffset>", "margin\"><wp:posOffset>457200</wp:posOffset>", 0, 0, 126},
        {"column\"><wp:posOffset>0</wp:posOffset>", "bottomMargin\"><wp:posOffset>127000</wp:posOffset>", 0, 0, 762},
        {"column\"><wp:posOffset>0</wp:posOffset>", "page\"><wp:posOffset>99999999999999999999</wp:posOffset>", 0, 0, 14400},
        // Aligned in the page or a band of it by its height (72 points).
        {"column\"><wp:posOffset>0</wp:posOffset>", "margin\"><wp:align>top</wp:align>", 0, 0, 90},
        {"column\"><wp:posOffset>0</wp:posOffset>", "margin\"><wp:align>bottom</wp:align>", 0, 0, 680},
        {"column\"><wp:posOffset>0</wp:posOffset>", "page\"><wp:align>center</wp:align>", 0, 0, 385},
        {"column\"><wp:posOffset>0</wp:posOffset>", "bottomMargin\"><wp:align>bottom</wp:align>", 0, 0, 770},
        {"column\"><wp:posOffset>0</wp:posOffset>", "margin\"><wp:align>inside</wp:align>", 0, 0},
        {"column\"><wp:posOffset>0</wp:posOffset>", "paragraph\"><wp:align>bottom</wp:align>", 0, 0},
        {"leftMargin\"><wp:posOffset>457200</wp:posOffset>", "paragraph\"><wp:posOffset>0</wp:posOffset>", 0, 0},
        {"column\"><wp:align>right</wp:align>", "paragraph\"><wp:posOffset>-254000</wp:posOffset>", std::nullopt, 0},
        {"column\"><wp:posOffset>-914400</wp:posOffset>", "topMargin\"><wp:align>top</wp:align>", 0, 0, 0},
        {"column\"><wp:posOffset>99999999999999999999</wp:posOffset>", "line\"><wp:posOffset>x</wp:posOffset>", 14400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.horizontal) + " / " + c.vertical);
        const QByteArray drawing =
            QByteArray("<w:r><w:drawing><wp:anchor distL=\"0\" distR=\"0\"><wp:simplePos x=\"0\" y=\"0\"/>"
                       "<wp:positionH relativeFrom=\"") + c.horizontal + "</wp:positionH><wp:positionV relativeFrom=\"" +
            c.vertical + "</wp:positionV><wp:extent cx=\"1828800\" cy=\"914400\"/><wp:wrapSquare wrapText=\"bothSides\"/>"
            "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rId1\"/></pic:blipFill></pic:pic>"
            "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
        Imported imported = import(para(run("a") + drawing + run("b")), relationship("rId1", "image", "media/a.png"),
                                   {{QStringLiteral("word/media/a.png"), png}});
        ASSERT_TRUE(imported.ok);
        auto* image = pf::as<VXInlineImage>(imported.text()->attributeAtIndex(kInlineElementObjectKey, 1, nullptr));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->columnOffset(), c.columnOffset);
        EXPECT_DOUBLE_EQ(image->offsetBelowLine(), c.belowLine);
        EXPECT_EQ(image->offsetBelowPageTop(), c.belowPageTop);
    }
}

// A shape's text box comes in from the choice that needs word-processing
// shapes (its fallback is not read again), and from a VML shape.
TEST_F(DocxImportTest, TextBoxesFromShapesAndVML)
{
    const QByteArray shape =
        "<w:r><mc:AlternateContent xmlns:mc=\"mc\"><mc:Choice Requires=\"wps\"><w:drawing><wp:anchor>"
        "<wp:extent cx=\"2540000\" cy=\"1270000\"/><a:graphic><a:graphicData><wps:wsp xmlns:wps=\"wps\"><wps:txbx>"
        "<w:txbxContent>" + para(run("in the box")) + "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic>"
        "</wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape xmlns:v=\"v\" style=\"width:10pt;height:10pt\">"
        "<v:textbox><w:txbxContent>" + para(run("fallback")) + "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>"
        "</mc:AlternateContent></w:r>";
    const QByteArray vml = "<w:r><w:pict><v:shape xmlns:v=\"v\" style=\"position:absolute;width:144pt;height:72pt\"><v:textbox>"
                           "<w:txbxContent>" + para(run("in VML")) + "</w:txbxContent></v:textbox></v:shape></w:pict></w:r>";
    Imported imported = import(para(run("a") + shape + run("b") + vml));
    ASSERT_TRUE(imported.ok);
    const pf::AttributedString* text = imported.text();
    const QString plain = text->string();
    ASSERT_EQ(plain.count(QChar(0xFFFC)), 2);
    std::vector<VXTextBox*> boxes;
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (auto* box = pf::as<VXTextBox>(text->attributeAtIndex(kInlineElementObjectKey, uint64_t(i), nullptr)))
            boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->text()->string(), QStringLiteral("in the box") + kEOT);
    EXPECT_DOUBLE_EQ(boxes[0]->frameSize().width, 200);
    EXPECT_EQ(boxes[1]->text()->string(), QStringLiteral("in VML") + kEOT);
    EXPECT_DOUBLE_EQ(boxes[1]->frameSize().width, 144);
    EXPECT_DOUBLE_EQ(boxes[1]->frameSize().height, 72);
    EXPECT_FALSE(plain.contains(QStringLiteral("fallback")));
}

TEST_F(DocxImportTest, PropertiesStylesAndTheirCycles)
{
    const QByteArray styles =
        "<w:styles xmlns:w=\"w\"><w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:name w:val=\"Style A\"/><w:basedOn w:val=\"B\"/>"
        "<w:pPr><w:jc w:val=\"center\"/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:name w:val=\"Style B\"/><w:basedOn w:val=\"A\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/><w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Grid\"/></w:style></w:styles>";
    const QByteArray body =
        para(run("centred"), "<w:pStyle w:val=\"A\"/>")
        + para("<w:r><w:rPr><w:rStyle w:val=\"Strong\"/><w:b w:val=\"off\"/><w:sz w:val=\"23\"/>"
               "<w:rPrChange w:id=\"1\" w:author=\"A\"><w:rPr><w:sz w:val=\"40\"/></w:rPr></w:rPrChange></w:rPr><w:t>x</w:t></w:r>",
               "<w:pStyle w:val=\"Grid\"/><w:spacing w:line=\"360\"/><w:ind w:hanging=\"360\"/><w:bidi w:val=\"false\"/>");
    Imported imported = import(body, relationship("rId1", "styles", "styles.xml"), {{QStringLiteral("word/styles.xml"), styles}});
    ASSERT_TRUE(imported.ok) << qPrintable(imported.importer->error()->localizedDescription());
    const pf::AttributedString* text = imported.text();
    // The cycle A → B → A is broken: both styles are made.
    auto* a = pf::as<VXParagraphStyle>(imported.importer->styleForID(QStringLiteral("A")));
    auto* b = pf::as<VXParagraphStyle>(imported.importer->styleForID(QStringLiteral("B")));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->styleName(), QStringLiteral("Style A"));
    EXPECT_EQ(text->attributeAtIndex(xml_paragraph_style, 0, nullptr), a);
    EXPECT_FALSE(imported.importer->styleForID(QStringLiteral("Grid")));
    // The table style is no paragraph style: the default stays.
    const uint64_t x = uint64_t(text->string().indexOf(QLatin1Char('x')));
    EXPECT_EQ(text->attributeAtIndex(xml_paragraph_style, x, nullptr), imported.importer->defaultParagraphStyle());
    EXPECT_EQ(text->attributeAtIndex(kCharacterStyleKey, x, nullptr), imported.importer->styleForID(QStringLiteral("Strong")));
    EXPECT_DOUBLE_EQ(pf::doubleValue(text->attributeAtIndex(kCharacterMainSizeKey, x, nullptr)), 11.5);
    // "w:line" without a rule is read by the default rule "auto": 1.5 lines.
    auto* spacing = pf::as<VXLineSpacing>(text->attributeAtIndex(xml_line_spacing, x, nullptr));
    ASSERT_TRUE(spacing);
    EXPECT_DOUBLE_EQ(spacing->number(), 1.5);
    auto* margins = pf::as<VXParagraphMargins>(text->attributeAtIndex(xml_margins, x, nullptr));
    ASSERT_TRUE(margins);
    EXPECT_DOUBLE_EQ(margins->indent(), -18);
    // "false" is off: the paragraph stays left to right.
    auto* direction = pf::as<VXParagraphDirection>(text->attributeAtIndex(xml_direction, x, nullptr));
    ASSERT_TRUE(direction);
    EXPECT_FALSE(direction->isRTL());
}

// A paragraph that starts a page, by its own properties or its style's
// (and the style that style is based on), ends the paragraph before it
// with a page break; nowhere to break (the first paragraph, a cell) gives
// none. Keep with next is kept as the paragraph's.
TEST_F(DocxImportTest, PageBreaksBeforeParagraphsAndKeepWithNext)
{
    const QByteArray styles =
        "<w:styles xmlns:w=\"w\">"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Chapter\"><w:name w:val=\"Chapter\"/>"
        "<w:pPr><w:keepNext/><w:pageBreakBefore/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Part\"><w:name w:val=\"Part\"/><w:basedOn w:val=\"Chapter\"/></w:style>"
        "</w:styles>";
    const QByteArray chapter = "<w:pStyle w:val=\"Chapter\"/>";
    struct Case {
        const char* what;
        QByteArray body;
        QString text;
    };
    const Case cases[] = {
        {"its own", para(run("a")) + para(run("b"), "<w:pageBreakBefore/>"), QStringLiteral("a\fb") + kEOT},
        {"its own, off", para(run("a")) + para(run("b"), "<w:pageBreakBefore w:val=\"0\"/>"), QStringLiteral("a\rb") + kEOT},
        {"the first paragraph", para(run("b"), "<w:pageBreakBefore/>") + para(run("c")), QStringLiteral("b\rc") + kEOT},
        {"its style's", para(run("a")) + para(run("b"), chapter), QStringLiteral("a\fb") + kEOT},
        {"the base style's", para(run("a")) + para(run("b"), "<w:pStyle w:val=\"Part\"/>"), QStringLiteral("a\fb") + kEOT},
        {"its own off over its style's", para(run("a")) + para(run("b"), chapter + "<w:pageBreakBefore w:val=\"false\"/>"),
         QStringLiteral("a\rb") + kEOT},
        {"after a page break already there", para(run("a") + "<w:r><w:br w:type=\"page\"/></w:r>") + para(run("b"), chapter),
         QStringLiteral("a\fb") + kEOT},
    };
    for (const Case& c : cases) {
        Imported imported = import(c.body, relationship("rId1", "styles", "styles.xml"), {{QStringLiteral("word/styles.xml"), styles}});
        ASSERT_TRUE(imported.ok) << c.what;
        EXPECT_EQ(imported.plain(), c.text) << c.what;
    }
    // In a cell the paragraph starts no page.
    const QByteArray cell = "<w:tbl><w:tr><w:tc>" + para(run("x")) + para(run("y"), "<w:pageBreakBefore/>") + "</w:tc></w:tr></w:tbl>";
    Imported inCell = import(para(run("a")) + cell + para(run("z")));
    ASSERT_TRUE(inCell.ok);
    EXPECT_FALSE(inCell.plain().contains(QLatin1Char('\f')));
    Imported kept = import(para(run("a"), "<w:keepNext/>") + para(run("b"), "<w:keepNext w:val=\"0\"/>") + para(run("c")),
                           relationship("rId1", "styles", "styles.xml"), {{QStringLiteral("word/styles.xml"), styles}});
    ASSERT_TRUE(kept.ok);
    const pf::AttributedString* text = kept.text();
    EXPECT_EQ(pf::integerValue(text->attributeAtIndex(xml_keep_next_lines_count, 0, nullptr)), 1);
    EXPECT_EQ(pf::integerValue(text->attributeAtIndex(xml_keep_next_lines_count, 2, nullptr)), 0);
    auto* chapterStyle = pf::as<VXParagraphStyle>(kept.importer->styleForID(QStringLiteral("Chapter")));
    ASSERT_TRUE(chapterStyle);
    EXPECT_EQ(pf::integerValue(chapterStyle->attributeForKey(xml_keep_next_lines_count)), 1);
}

// A font the machine has is taken; one it lacks keeps its family, drawn
// in an installed face; complex-script fonts alone change nothing.
TEST_F(DocxImportTest, RunFontsInstalledOrMissing)
{
    const QByteArray body = para("<w:r><w:rPr><w:rFonts w:ascii=\"DejaVu Serif\"/></w:rPr><w:t>a</w:t></w:r>"
                                 "<w:r><w:rPr><w:rFonts w:ascii=\"Nowhere Serif Pro\"/></w:rPr><w:t>b</w:t></w:r>"
                                 "<w:r><w:rPr><w:rFonts w:cs=\"DejaVu Serif\"/></w:rPr><w:t>c</w:t></w:r>");
    Imported imported = import(body);
    ASSERT_TRUE(imported.ok);
    auto fontAt = [&](uint64_t i) { return pf::as<VXCharacterFont>(imported.text()->attributeAtIndex(kCharacterMainFontKey, i, nullptr)); };
    ASSERT_TRUE(fontAt(0));
    EXPECT_EQ(fontAt(0)->familyName(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(fontAt(0)->isSubstituted());
    ASSERT_TRUE(fontAt(1));
    EXPECT_EQ(fontAt(1)->familyName(), QStringLiteral("Nowhere Serif Pro"));
    EXPECT_TRUE(fontAt(1)->isSubstituted());
    EXPECT_TRUE(fontAt(1)->effectiveFont());
    EXPECT_FALSE(fontAt(2) && fontAt(2)->familyName() == QStringLiteral("DejaVu Serif"));
}

// Fonts named by the theme ("minorHAnsi", ...) take the theme's families,
// over a family named beside them; a theme that names none for the script,
// is missing or is damaged leaves the family named, and the import goes on.
TEST_F(DocxImportTest, ThemeFontsGiveTheirFamilies)
{
    const QByteArray styles =
        "<w:styles xmlns:w=\"w\"><w:docDefaults><w:rPrDefault><w:rPr>"
        "<w:rFonts w:asciiTheme=\"minorHAnsi\" w:hAnsiTheme=\"minorHAnsi\" w:cstheme=\"minorBidi\"/>"
        "</w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
        "<w:rPr><w:rFonts w:ascii=\"Named Beside\" w:asciiTheme=\"majorHAnsi\"/></w:rPr></w:style></w:styles>";
    const QByteArray body = para(run("body")) + para(run("head"), "<w:pStyle w:val=\"Heading1\"/>")
                            + para("<w:r><w:rPr><w:rFonts w:ascii=\"Kept Family\" w:asciiTheme=\"majorBidi\"/></w:rPr>"
                                   "<w:t>kept</w:t></w:r><w:r><w:rPr><w:rFonts w:asciiTheme=\"majorAscii\"/></w:rPr>"
                                   "<w:t>run</w:t></w:r>");
    const QByteArray theme =
        "<a:theme xmlns:a=\"a\" name=\"T\"><a:themeElements><a:fontScheme name=\"T\">"
        "<a:majorFont><a:latin typeface=\"Nowhere Heading Sans\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont>"
        "<a:minorFont><a:latin typeface=\"Nowhere Body Serif\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont>"
        "</a:fontScheme></a:themeElements></a:theme>";
    const QByteArray rels = relationship("rId1", "styles", "styles.xml") + relationship("rId2", "theme", "theme/theme1.xml");
    struct Case {
        const char* what;
        QByteArray rels;
        QByteArray theme;
        QString body, head, run;
        bool cut;
    };
    const Case cases[] = {
        {"a theme", rels, theme, QStringLiteral("Nowhere Body Serif"), QStringLiteral("Nowhere Heading Sans"),
         QStringLiteral("Nowhere Heading Sans"), false},
        {"no theme", relationship("rId1", "styles", "styles.xml"), {}, {}, QStringLiteral("Named Beside"), {}, false},
        {"a damaged theme", rels, theme.left(120), {}, QStringLiteral("Named Beside"), {}, true},
        {"a theme of another root", rels, "<a:other xmlns:a=\"a\"/>", {}, QStringLiteral("Named Beside"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parts parts = {{QStringLiteral("word/styles.xml"), styles}};
        if (!c.theme.isEmpty())
            parts.push_back({QStringLiteral("word/theme/theme1.xml"), c.theme});
        Imported imported = import(body, c.rels, parts);
        ASSERT_TRUE(imported.ok) << qPrintable(imported.importer->error()->localizedDescription());
        const pf::AttributedString* text = imported.text();
        auto familyOf = [&](const char* word) {
            const uint64_t at = uint64_t(text->string().indexOf(QLatin1String(word)));
            auto* font = pf::as<VXCharacterFont>(resolveCharacterAttribute(text->attributesAtIndex(at, nullptr), kCharacterMainFontKey));
            return font ? font->familyName() : QString();
        };
        if (!c.body.isEmpty()) {
            EXPECT_EQ(familyOf("body"), c.body);
            EXPECT_EQ(familyOf("run"), c.run);
        }
        EXPECT_FALSE(familyOf("body").startsWith(QStringLiteral("Nowhere")) && c.body.isEmpty());
        EXPECT_EQ(familyOf("head"), c.head);
        EXPECT_EQ(familyOf("kept"), QStringLiteral("Kept Family"));
        EXPECT_EQ(imported.importer->importCuts().join(u'\n').contains(QStringLiteral("word/theme/theme1.xml: not read")), c.cut)
            << qPrintable(imported.importer->importCuts().join(u'\n'));
    }
}

TEST_F(DocxImportTest, TablesWithSpansMergesAndBounds)
{
    auto cell = [](const QByteArray& properties, const QByteArray& text) {
        return "<w:tc><w:tcPr>" + properties + "</w:tcPr>" + para(run(text)) + "</w:tc>";
    };
    const QByteArray table = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>"
                             "<w:tr>" + cell("<w:vMerge w:val=\"restart\"/>", "tall") + cell("", "b1") + "</w:tr>"
                             "<w:tr>" + cell("<w:vMerge/>", "") + cell("", "b2") + "</w:tr>"
                             "<w:tr>" + cell("<w:gridSpan w:val=\"4294967295\"/>", "wide") + "</w:tr></w:tbl>";
    Imported imported = import(table + para(run("after")));
    ASSERT_TRUE(imported.ok);
    const pf::AttributedString* text = imported.text();
    const QString plain = text->string();
    // Rows 1–2 are one group (a merge crosses them); row 3 is another.
    ASSERT_EQ(plain.count(QChar(0xF401)), 2);
    EXPECT_TRUE(plain.endsWith(QStringLiteral("\rafter") + kEOT));
    auto* group = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, 0, nullptr));
    ASSERT_TRUE(group);
    ASSERT_GE(group->cells()->count(), 3u);   // and the fillers of the widest row
    auto* tall = pf::as<VXNewTableCell>(group->cells()->objectAtIndex(0));
    EXPECT_EQ(tall->gridRect().size.height, 2);
    // A span of 4,294,967,295 is bounded: the table is at most as wide as the bound.
    auto* last = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, 1, nullptr));
    ASSERT_TRUE(last);
    auto* wide = pf::as<VXNewTableCell>(last->cells()->objectAtIndex(0));
    EXPECT_LE(wide->gridRect().size.width, kDXIMaximumTableColumns);
    EXPECT_GE(wide->gridRect().size.width, 2);
}

TEST_F(DocxImportTest, TablesTakeTheirStylesBordersAndSpacingAndHaveNoneOfTheirOwnOtherwise)
{
    const QByteArray styles =
        "<w:styles xmlns:w=\"w\"><w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after=\"160\" w:line=\"259\" "
        "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Compact\"><w:name w:val=\"Compact\"/></w:style>"
        // As the word processors write their plain grid: borders and single
        // spacing for the text in its cells, on a base without either.
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
        "<w:tblPr><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/><w:basedOn w:val=\"TableNormal\"/>"
        "<w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:tblPr><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" w:sz=\"4\"/>"
        "<w:right w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV w:val=\"single\" "
        "w:sz=\"4\"/></w:tblBorders></w:tblPr></w:style>"
        // As pandoc writes its tables: a rule under the header row only.
        "<w:style w:type=\"table\" w:styleId=\"Table\"><w:name w:val=\"Table\"/><w:basedOn w:val=\"TableNormal\"/>"
        "<w:tblStylePr w:type=\"firstRow\"><w:tcPr><w:tcBorders><w:bottom w:val=\"single\"/></w:tcBorders></w:tcPr>"
        "</w:tblStylePr><w:tblStylePr w:type=\"lastRow\"><w:tcPr><w:tcBorders><w:top w:val=\"double\"/></w:tcBorders></w:tcPr>"
        "</w:tblStylePr></w:style></w:styles>";
    auto cell = [](const QByteArray& paragraph) { return "<w:tc><w:tcPr><w:tcBorders/></w:tcPr>" + paragraph + "</w:tc>"; };
    auto table = [&](const QByteArray& properties, const QByteArray& paragraph = para(run("x"))) {
        QByteArray rows;
        for (int r = 0; r < 2; ++r)
            rows += "<w:tr>" + cell(paragraph) + cell(paragraph) + "</w:tr>";
        return "<w:tbl><w:tblPr>" + properties + "</w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/>"
               "</w:tblGrid>" + rows + "</w:tbl>";
    };
    // Which sides of the four cells have a line, row by row: top, bottom,
    // leading, trailing.
    struct Case {
        const char* what;
        QByteArray body;
        const char* lines;
    };
    const Case cases[] = {
        {"no style, no borders", table(""), "---- ---- ---- ----"},
        {"grid style", table("<w:tblStyle w:val=\"TableGrid\"/>"), "TBLR TBLR TBLR TBLR"},
        {"grid style, the table's own top none", table("<w:tblStyle w:val=\"TableGrid\"/><w:tblBorders><w:top w:val=\"nil\"/>"
                                                       "</w:tblBorders>"),
         "-BLR -BLR TBLR TBLR"},
        {"header rule", table("<w:tblStyle w:val=\"Table\"/><w:tblLook w:firstRow=\"1\" w:lastRow=\"0\"/>"),
         "-B-- -B-- ---- ----"},
        {"header rule in the older look", table("<w:tblStyle w:val=\"Table\"/><w:tblLook w:val=\"04A0\"/>"), "-B-- -B-- ---- ----"},
        {"header look off", table("<w:tblStyle w:val=\"Table\"/><w:tblLook w:val=\"0000\"/>"), "---- ---- ---- ----"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Imported imported = import(c.body, relationship("rId1", "styles", "styles.xml"), {{QStringLiteral("word/styles.xml"), styles}});
        ASSERT_TRUE(imported.ok);
        QStringList sides;
        for (uint64_t at = 0; at < imported.text()->length(); ++at) {
            auto* group = pf::as<VXNewTableRowGroup>(imported.text()->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr));
            for (uint64_t i = 0; group && i < group->cells()->count(); ++i) {
            auto* overrides = pf::as<VXNewTableCell>(group->cells()->objectAtIndex(i))->overrides();
            QString line;
            for (const auto& [key, letter] : {std::pair{"cell-border-top", 'T'}, {"cell-border-bottom", 'B'},
                                              {"cell-border-leading", 'L'}, {"cell-border-trailing", 'R'}}) {
                auto* border = pf::as<VXCellBorder>(overrides->objectForKey(QString::fromLatin1(key)));
                line += border && border->type() != 0 ? QLatin1Char(letter) : QLatin1Char('-');
            }
            sides << line;
            }
        }
        EXPECT_EQ(sides.join(QLatin1Char(' ')), QString::fromLatin1(c.lines));
    }

    // The grid style's single spacing reaches the text in its cells, as
    // the document's defaults would not; a paragraph's own spacing or its
    // own style keeps what it says.
    const QByteArray own = para(run("x"), "<w:spacing w:after=\"240\"/>");
    const QByteArray styled = para(run("x"), "<w:pStyle w:val=\"Compact\"/>");
    struct Spacing {
        QByteArray paragraph;
        double below;
        bool single;
    };
    const Spacing spacings[] = {{para(run("x")), 0, true}, {own, 12, true}, {styled, -1, false}};
    for (const Spacing& c : spacings) {
        Imported imported = import(table("<w:tblStyle w:val=\"TableGrid\"/>", c.paragraph),
                                   relationship("rId1", "styles", "styles.xml"), {{QStringLiteral("word/styles.xml"), styles}});
        ASSERT_TRUE(imported.ok);
        auto* group = pf::as<VXNewTableRowGroup>(imported.text()->attributeAtIndex(kInlineTableRowGroupKey, 0, nullptr));
        ASSERT_TRUE(group);
        const pf::AttributedString* contents = pf::as<VXNewTableCell>(group->cells()->objectAtIndex(0))->contents();
        auto* below = pf::as<VXFloat>(contents->attributeAtIndex(xml_space_below, 0, nullptr));
        auto* spacing = pf::as<VXLineSpacing>(contents->attributeAtIndex(xml_line_spacing, 0, nullptr));
        if (c.below < 0) {
            EXPECT_FALSE(below) << "a paragraph style of its own is not the table style's to change";
            EXPECT_FALSE(spacing);
            continue;
        }
        ASSERT_TRUE(below && spacing);
        EXPECT_DOUBLE_EQ(below->number(), c.below);
        EXPECT_DOUBLE_EQ(spacing->number(), 1.0);
    }
}

TEST_F(DocxImportTest, TablesNestedTenThousandDeepAreBounded)
{
    QByteArray body;
    const int depth = 10000;
    for (int i = 0; i < depth; ++i)
        body += "<w:tbl><w:tr><w:tc>";
    body += para(run("deep"));
    for (int i = 0; i < depth; ++i)
        body += "<w:p/></w:tc></w:tr></w:tbl>";
    Imported imported = import(body + para(run("after")));
    ASSERT_TRUE(imported.ok);
    EXPECT_TRUE(imported.plain().endsWith(QStringLiteral("after") + kEOT));
    // The outer levels are tables; the innermost text is left out.
    int levels = 0;
    const pf::AttributedString* text = imported.text();
    while (text && text->length() > 0) {
        auto* group = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, 0, nullptr));
        if (!group)
            break;
        ++levels;
        text = pf::as<VXNewTableCell>(group->cells()->objectAtIndex(0))->contents();
    }
    EXPECT_GT(levels, 1);
    EXPECT_LE(levels, kDXIMaximumBlockNesting);
}

// Text boxes nested in the text of text boxes, past the bound of block
// nesting and far past it, in both forms: the outer boxes come in, the
// innermost content is left out, and the text after them is kept.
TEST_F(DocxImportTest, TextBoxesNestedPastTheBoundAreBounded)
{
    const QByteArray vmlOpen = "<w:p><w:r><w:pict><v:shape xmlns:v=\"v\" style=\"width:10pt;height:10pt\"><v:textbox><w:txbxContent>";
    const QByteArray vmlClose = "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
    const QByteArray shapeOpen = "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"127000\"/><a:graphic><a:graphicData>"
                                 "<wps:wsp xmlns:wps=\"wps\"><wps:txbx><w:txbxContent>";
    const QByteArray shapeClose = "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    struct Case {
        const char* what;
        QByteArray open;
        QByteArray close;
        int depth;
    };
    const Case cases[] = {
        {"VML at the bound", vmlOpen, vmlClose, kDXIMaximumBlockNesting},
        {"VML one past", vmlOpen, vmlClose, kDXIMaximumBlockNesting + 1},
        {"VML 10,000 deep", vmlOpen, vmlClose, 10000},
        {"shapes one past", shapeOpen, shapeClose, kDXIMaximumBlockNesting + 1},
        {"shapes 10,000 deep", shapeOpen, shapeClose, 10000},
        {"both, alternating", vmlOpen + shapeOpen, shapeClose + vmlClose, 5000},
    };
    for (const Case& c : cases) {
        QByteArray body;
        for (int i = 0; i < c.depth; ++i)
            body += c.open;
        body += para(run("deep"));
        for (int i = 0; i < c.depth; ++i)
            body += c.close;
        Imported imported = import(body + para(run("after")));
        ASSERT_TRUE(imported.ok) << c.what;
        EXPECT_TRUE(imported.plain().endsWith(QStringLiteral("after") + kEOT)) << c.what;
        int levels = 0;
        const pf::AttributedString* text = imported.text();
        while (text && text->length() > 0) {
            auto* box = pf::as<VXTextBox>(text->attributeAtIndex(kInlineElementObjectKey, 0, nullptr));
            if (!box)
                break;
            ++levels;
            text = box->text();
        }
        EXPECT_GT(levels, 1) << c.what;
        EXPECT_LE(levels, kDXIMaximumBlockNesting) << c.what;
    }
}

// Noncharacters and unpaired surrogates, raw or as references, are
// replaced in the text they come in with.
TEST_F(DocxImportTest, NoncharactersBecomeReplacementCharacters)
{
    Imported imported = import(para(run("a\xEF\xBF\xBF" "b&#xFDD0;c&#x10FFFF;d")));
    ASSERT_TRUE(imported.ok);
    const QString r(QChar(0xFFFD));
    EXPECT_EQ(imported.plain(), "a" + r + "b" + r + "c" + r + "d" + kEOT);
}

// A run, or a paragraph of many runs, past what a document may show stops
// the import with one message, before the text is built whole.
TEST_F(DocxImportTest, TextBeyondWhatADocumentMayShowIsRefused)
{
    const qsizetype bound = qsizetype(VXShowingMaximumParagraphLength);
    const QByteArray half(bound / 2, 'x');
    const QByteArray bodies[] = {
        para(run(QByteArray(bound + 1, 'x'))),
        para(run(half) + run(half) + run("y")),
    };
    for (const QByteArray& body : bodies) {
        Imported imported = import(body);
        EXPECT_FALSE(imported.ok);
        ASSERT_TRUE(imported.importer->error());
        EXPECT_EQ(imported.importer->error()->code(), VXDXIImporter::TooLargeToOpen);
        EXPECT_TRUE(imported.importer->error()->localizedDescription().contains(VXParagraphLengthBeyondShowingBounds()))
            << imported.importer->error()->localizedDescription().toStdString();
    }
    // Two paragraphs of half the bound each open.
    EXPECT_TRUE(import(para(run(half)) + para(run(half))).ok);
}

// Damaged parts give a clear error, or the document without the piece.
TEST_F(DocxImportTest, TrackedChangesKeepTheirTextAuthorAndTime)
{
    // Insertions and deletions, a run whose properties changed, an inserted
    // paragraph mark, and changes inside a link.
    const QByteArray body =
        para(run("Kept text, ") + "<w:ins w:id=\"1\" w:author=\"Ada\" w:date=\"2001-01-02T00:00:00Z\">" + run("inserted text, ") +
             "</w:ins><w:del w:id=\"2\" w:author=\"Ben\" w:date=\"2001-01-03T00:00:00Z\"><w:r><w:delText xml:space=\"preserve\">"
             "deleted text, </w:delText></w:r></w:del><w:r><w:rPr><w:b/><w:rPrChange w:id=\"3\" w:author=\"Ada\">"
             "<w:rPr><w:i/></w:rPr></w:rPrChange></w:rPr><w:t>end</w:t></w:r>",
             "<w:rPr><w:ins w:id=\"4\" w:author=\"Ada\"/></w:rPr>") +
        para("<w:hyperlink w:anchor=\"x\">" + run("link ") + "<w:ins w:author=\"Ada\">" + run("added") +
             "</w:ins><w:del w:author=\"Ada\"><w:r><w:delText>gone</w:delText></w:r></w:del></w:hyperlink>") +
        para("<w:moveFrom w:author=\"Cy\">" + run("moved away") + "</w:moveFrom><w:moveTo w:author=\"Cy\">" + run(" here") +
             "</w:moveTo>",
             "<w:jc w:val=\"center\"/><w:pPrChange w:author=\"Ben\" w:date=\"2001-01-03T00:00:00Z\"><w:pPr><w:jc w:val=\"right\"/>"
             "</w:pPr></w:pPrChange>");
    Imported imported = import(body);
    ASSERT_TRUE(imported.ok);
    // The office suite's plain-text reading of the same file shows every
    // change's text: "Kept text, inserted text, deleted text, end".
    const Lines lines = readingOf(imported.text());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Kept text, inserted text, deleted text, end"));
    EXPECT_EQ(lines[1].text, QStringLiteral("link added")) << "a change inside a link is taken as accepted";
    EXPECT_EQ(lines[2].text, QStringLiteral("moved away here"));

    const pf::AttributedString* text = imported.text();
    const QString plain = text->string();
    auto record = [&](const QString& key, const char* at) {
        return pf::as<VXCharacterInsertionDeletion>(text->attributeAtIndex(key, uint64_t(plain.indexOf(QString::fromUtf8(at))), nullptr));
    };
    struct Case {
        const char* at;
        const QString& key;
        const char* author;
        double time;
    };
    const Case cases[] = {
        {"inserted", kCharacterInsertionKey, "Ada", 86400},
        {"deleted", kCharacterDeletionKey, "Ben", 2 * 86400},
        {"moved", kCharacterDeletionKey, "Cy", 0},
        {" here", kCharacterInsertionKey, "Cy", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        VXCharacterInsertionDeletion* change = record(c.key, c.at);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->author()->name(), QString::fromUtf8(c.author));
        EXPECT_DOUBLE_EQ(change->timeStamp(), c.time);
    }
    EXPECT_FALSE(record(kCharacterInsertionKey, "Kept"));
    EXPECT_FALSE(record(kCharacterDeletionKey, "inserted"));
    EXPECT_FALSE(record(kCharacterInsertionKey, "end"));
    EXPECT_EQ(imported.importer->changeAuthors()->count(), 3u) << "Ada, Ben and Cy, each once";
    // Both changes of one reviewer have one author.
    EXPECT_EQ(record(kCharacterInsertionKey, "inserted")->author(), record(kCharacterInsertionKey, "\r")->author())
        << "the inserted paragraph mark";
    // The run is bold now and was italic before.
    const uint64_t end = uint64_t(plain.indexOf(QStringLiteral("end")));
    auto* formatChange = pf::as<VXAttributesChange>(text->attributeAtIndex(kCharacterAttributesChangeKey, end, nullptr));
    ASSERT_TRUE(formatChange);
    EXPECT_EQ(formatChange->author()->name(), QStringLiteral("Ada"));
    auto* now = pf::as<VXCharacterFont>(text->attributeAtIndex(kCharacterMainFontKey, end, nullptr));
    auto* before = pf::as<VXCharacterFont>(formatChange->originalAttributes()->objectForKey(kCharacterMainFontKey));
    ASSERT_TRUE(now && before);
    EXPECT_EQ(now->fontTraits(), VXCharacterFontBoldTrait);
    EXPECT_EQ(before->fontTraits(), VXCharacterFontItalicTrait);
    // The last paragraph is centred now and was right-aligned before.
    const uint64_t moved = uint64_t(plain.indexOf(QStringLiteral("moved")));
    auto* paragraphChange = pf::as<VXAttributesChange>(text->attributeAtIndex(kParagraphAttributesChangeKey, moved, nullptr));
    ASSERT_TRUE(paragraphChange);
    EXPECT_EQ(paragraphChange->author()->name(), QStringLiteral("Ben"));
    EXPECT_DOUBLE_EQ(paragraphChange->timeStamp(), 2 * 86400.0);
    auto* alignedNow = pf::as<VXEnum>(text->attributeAtIndex(xml_alignment, moved, nullptr));
    auto* alignedBefore = pf::as<VXEnum>(paragraphChange->originalAttributes()->objectForKey(xml_alignment));
    ASSERT_TRUE(alignedNow && alignedBefore);
    EXPECT_EQ(alignedNow->value(), 1);
    EXPECT_EQ(alignedBefore->value(), 2);
    EXPECT_FALSE(text->attributeAtIndex(kParagraphAttributesChangeKey, 0, nullptr)) << "the first paragraph's did not change";
}

TEST_F(DocxImportTest, DamagedInputGivesAnErrorOrTheDocumentWithoutTheBadPiece)
{
    const QByteArray bad = "<w:x><w:y></w:x>";
    const QByteArray header = para(run("x"), "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/></w:sectPr>");
    const QByteArray listed = para(run("x"), "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"5\"/></w:numPr>");
    const QByteArray numbering =
        "<w:numbering xmlns:w=\"w\"><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/>"
        "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
    struct Case {
        const char* what;
        QByteArray body;
        QByteArray rels;
        Parts more;
        bool ok;
        QString domain;
        int64_t code;
        const char* mentions;   // in the reason recorded: the part and the fault
    };
    const Case cases[] = {
        {"main document", "<w:p><w:r><w:t>x</w:r></w:p>", {}, {}, false, VXXMLParserErrorDomain, -1, ""},
        {"styles", para(run("x")), relationship("rId1", "styles", "styles.xml"), {{QStringLiteral("word/styles.xml"), bad}},
         false, VXDXIImporterErrorDomain, VXDXIImporter::CantParseStyles, "word/styles.xml: Mismatch"},
        {"settings", para(run("x")), relationship("rId1", "settings", "settings.xml"),
         {{QStringLiteral("word/settings.xml"), bad}}, false, VXDXIImporterErrorDomain, VXDXIImporter::CantParseSettings,
         "word/settings.xml"},
        {"numbering", para(run("x"), "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"),
         relationship("rId1", "numbering", "numbering.xml"), {{QStringLiteral("word/numbering.xml"), bad}}, false,
         VXDXIImporterErrorDomain, VXDXIImporter::CantParseNumbering, "word/numbering.xml"},
        {"footnotes", para("<w:r><w:footnoteReference w:id=\"1\"/></w:r>"), relationship("rId1", "footnotes", "fn.xml"),
         {{QStringLiteral("word/fn.xml"), bad}}, false, VXDXIImporterErrorDomain, VXDXIImporter::CantParseNotes,
         "word/fn.xml: Mismatch"},
        {"header", header, relationship("rId1", "header", "header1.xml"), {{QStringLiteral("word/header1.xml"), bad}}, false,
         VXDXIImporterErrorDomain, VXDXIImporter::CantParseHooter, "word/header1.xml"},
        // A header that is the main document itself is not read again.
        {"header cycle", header, relationship("rId1", "header", "document.xml"), {}, false, VXDXIImporterErrorDomain,
         VXDXIImporter::CantReadHooter, "word/document.xml: refers to itself"},
        // What is missing is left out and said; the document comes in.
        {"comments", para("<w:r><w:t>x</w:t></w:r><w:r><w:commentReference w:id=\"1\"/></w:r>"),
         relationship("rId1", "comments", "comments.xml"), {{QStringLiteral("word/comments.xml"), bad}}, true, {}, 0, ""},
        {"no footnotes part", para(run("x") + "<w:r><w:footnoteReference w:id=\"1\"/></w:r>"), {}, {}, true,
         VXDXIImporterErrorDomain, VXDXIImporter::CantReadNotes, "no footnotes relationship"},
        {"footnotes relationship without a target", para(run("x") + "<w:r><w:footnoteReference w:id=\"1\"/></w:r>"),
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes\"/>",
         {}, true, VXDXIImporterErrorDomain, VXDXIImporter::CantReadNotes, "footnotes"},
        {"missing header part", header, relationship("rId1", "header", "header9.xml"), {}, true, VXDXIImporterErrorDomain,
         VXDXIImporter::CantReadHooter, "word/header9.xml"},
        {"header outside the package", header, relationship("rId1", "header", "../../header1.xml"), {}, true,
         VXDXIImporterErrorDomain, VXDXIImporter::CantReadHooter, "outside the package"},
        {"header without a relationship", header, relationship("rId2", "styles", "styles.xml"), {}, true,
         VXDXIImporterErrorDomain, VXDXIImporter::CantReadHooter, "rId1"},
        {"undefined numbering", listed, relationship("rId1", "numbering", "numbering.xml"),
         {{QStringLiteral("word/numbering.xml"), numbering}}, true, {}, 0, ""},
        {"no numbering part", listed, {}, {}, true, VXDXIImporterErrorDomain, VXDXIImporter::CantReadNumbering, "numbering"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Imported imported = import(c.body, c.rels, c.more);
        EXPECT_EQ(imported.ok, c.ok);
        if (c.ok) {
            EXPECT_TRUE(imported.plain().startsWith(QLatin1Char('x')));
            EXPECT_EQ(imported.text()->attributeAtIndex(kListLevel, 0, nullptr), nullptr) << "an undefined list is none";
        }
        if (c.domain.isEmpty())
            continue;
        ASSERT_TRUE(imported.importer->error());
        EXPECT_EQ(imported.importer->error()->domain(), c.domain);
        if (c.code >= 0) {
            EXPECT_EQ(imported.importer->error()->code(), c.code);
        }
        const QString reason = imported.importer->error()->localizedDescription();
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.mentions))) << reason.toStdString();
    }
    // No root relationships, or no main document: code 1.
    Imported none = importParts({{QStringLiteral("word/document.xml"), wordDocument(para(run("x")))}});
    ASSERT_FALSE(none.ok);
    EXPECT_EQ(none.importer->error()->code(), VXDXIImporter::CantFindOfficeDocument);
}

TEST_F(DocxImportTest, ADocumentTypeDeclarationIsPassedOverAndDeclaresNothing)
{
    // As some writers put it before the root, with an internal subset whose
    // quoted text and comment hold the characters that end it.
    const QByteArray doctype = "<?xml version=\"1.0\"?>\n<!-- made elsewhere -->\n"
                               "<!DOCTYPE w:document [\n <!ENTITY e \"a > b\"> <!-- ] > -->\n]>\n";
    Parts parts = minimalPackage(para(run("Kept")));
    parts[1].second = doctype + parts[1].second.mid(parts[1].second.indexOf("<w:document"));
    Imported declared = importParts(parts);
    ASSERT_TRUE(declared.ok) << declared.importer->error()->localizedDescription().toStdString();
    EXPECT_EQ(declared.plain(), QStringLiteral("Kept") + kEOT);
    // An entity of the subset is never expanded: the part is refused.
    parts[1].second.replace("Kept", "&e;");
    Imported expanded = importParts(parts);
    EXPECT_FALSE(expanded.ok);
    EXPECT_FALSE(expanded.plain().contains(QStringLiteral("a > b")));
}

// The converter writes the package and leaves laying it out to whoever opens
// it: with the file's paper too, no paragraph is set into lines (a million
// paragraphs were flowed, pages and all, only to be thrown away).
TEST_F(DocxImportTest, WritingThePackageLaysNothingOut)
{
    const QString docx = folder_.filePath(QStringLiteral("paper.docx"));
    writePackage(docx, minimalPackage(para(run("One")).repeated(50) +
                                          "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>"));
    const uint64_t shapedBefore = VXLineProviderImp::paragraphsShapedCount();
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXDXIWriteDocumentPackageFromDOCX(docx, folder_.filePath(QStringLiteral("paper.tarsin")), &error));
    EXPECT_EQ(VXLineProviderImp::paragraphsShapedCount(), shapedBefore);
}

} // namespace
