// Citation scanning of one WordprocessingML part: what the listing finds,
// what the embedding writes in place of the temporary citations and where
// the bibliography goes, and unscanning back; what must come out as it went
// in (deletions, other programs' fields); parts that must be refused.

#include "docx/tests/DocxTestSupport.h"

#include "docx/scan/VXDXBSPartScanner.h"
#include "docx/scan/VXDXBSXMLNode.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const char* const kBold = "<w:rPr><w:b/></w:rPr>";

// Puts the text into the XML unescaped, so it must hold no bare & or <. The properties, if given,
// must be a whole w:rPr element, since they land between the run's start and its w:t. The
// preserved spaces matter: expected contexts such as "See " end in one.
QByteArray scanRun(const char* text, const char* properties = "")
{
    return QByteArray("<w:r>") + properties + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
// The content may begin with a w:pPr, which is how the section cases below attach a section break
// to a paragraph.
QByteArray scanParagraph(const QByteArray& content) { return "<w:p>" + content + "</w:p>"; }

// "c:TEXT@CONTEXT" per citation, "fn:ID", "en:ID", "section".
QStringList listing(const QByteArray& body, int32_t parent = VXDXBSInMainText, const QByteArray& part = {})
{
    std::vector<VXDXBSItem> items;
    QString reason;
    // Does not stop on a refused part: the caller's comparison still runs and adds the name of the
    // case to the failure.
    EXPECT_TRUE(VXDXBSPartScanner::listItems(part.isEmpty() ? docxtest::wordDocument(body) : part, parent, {}, &items, &reason))
        << qPrintable(reason);
    QStringList shown;
    for (const VXDXBSItem& item : items) {
        switch (item.type) {
        // Both values go in with one arg call, so a percent sign in a citation is not taken for
        // the second place marker.
        case VXDXBSItem::Citation: shown << QStringLiteral("c:%1@%2").arg(item.tempCitation, item.textContext); break;
        case VXDXBSItem::FootnoteReference: shown << QStringLiteral("fn:") + item.noteID; break;
        case VXDXBSItem::EndnoteReference: shown << QStringLiteral("en:") + item.noteID; break;
        // Catches every type not named above, so a new item type would show up here as "section"
        // until it gets a case of its own.
        default: shown << QStringLiteral("section"); break;
        }
    }
    return shown;
}

// The text of each paragraph of a part, fields' instructions left out.
void collectText(const VXDXBSNode& node, QString* text)
{
    // Only instructions and deleted text are skipped. A field's result is ordinary w:t and counts,
    // which is why {#98} turns up in expected texts while {#97} and {#99} do not.
    if (node.is("w:instrText") || node.is("w:delText"))
        return;
    if (node.is("w:t")) {
        *text += node.allText();
        return;
    }
    for (const auto& c : node.children)
        collectText(*c, text);
}
// Gives one entry per outermost w:p, an empty string for a paragraph without text. Expected lists
// therefore also show that no blank paragraph was left behind. A paragraph nested in another adds
// its text to the outer one's entry.
QStringList paragraphTexts(const QByteArray& part)
{
    std::unique_ptr<VXDXBSNode> root = VXDXBSParseTree(part);
    // An ASSERT would not compile in a function that returns a value, so the walk below needs its
    // own check for a null root.
    EXPECT_TRUE(root);
    QStringList texts;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(const VXDXBSNode&)> walk = [&](const VXDXBSNode& node) {
        if (node.is("w:p")) {
            QString text;
            collectText(node, &text);
            texts << text;
            return;
        }
        for (const auto& c : node.children)
            walk(*c);
    };
    if (root)
        walk(*root);
    return texts;
}

// Takes one final per citation in reading order, where an adjacent group such as {#12}{#34} counts
// as one. A nullopt leaves its citation as typed. On refusal the test is marked failed and an
// empty array comes back, so later checks fail rather than crash.
QByteArray embedded(const QByteArray& part, std::vector<std::optional<QString>> finals, const QByteArray& bibliography = {})
{
    VXDXBSEmbedding embedding;
    embedding.finalCitations = std::move(finals);
    embedding.masterBibliographyRTF = bibliography;
    QString reason;
    std::optional<QByteArray> out = VXDXBSPartScanner::embed(part, VXDXBSInMainText, {}, embedding, &reason);
    EXPECT_TRUE(out) << qPrintable(reason);
    return out.value_or(QByteArray());
}

QByteArray unscanned(const QByteArray& part)
{
    QString reason;
    std::optional<QByteArray> out = VXDXBSPartScanner::unscan(part, &reason);
    EXPECT_TRUE(out) << qPrintable(reason);
    return out.value_or(QByteArray());
}

// Has text that looks like a citation both in the instruction (#99) and in the result (#98), so a
// scan that read either half would list an extra item.
const QByteArray kOtherField = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                               "<w:r><w:instrText xml:space=\"preserve\"> ADDIN EN.CITE {#99}</w:instrText></w:r>"
                               "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                               "<w:r><w:t>{#98}</w:t></w:r>"
                               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
const QByteArray kDeletion = "<w:del w:id=\"7\" w:author=\"A\"><w:r><w:delText>{#97}</w:delText></w:r></w:del>";

} // namespace

TEST(CitationScanPart, ListsCitationsNotesAndSectionsInReadingOrder)
{
    // Fifty characters without a space, longer than the thirty that a context may hold.
    const QString fifty(50, QLatin1Char('x'));
    // The long context is 50 x's and " tail end ", 60 characters. Its last thirty are 20 x's and
    // those ten characters, and dropping everything through the first space leaves "tail end ". A
    // context that was not cut keeps its start, as "See " does. It begins after the previous
    // citation, so #34 has a single space. Deleted text and the other program's field result add
    // nothing to it.
    struct Case {
        const char* name;
        QByteArray body;
        QStringList expected;
    } cases[] = {
        {"in one run", scanParagraph(scanRun("See {#12} and more")), {"c:#12@See "}},
        {"across a bold and a plain run", scanParagraph(scanRun("See {Smith,", kBold) + scanRun(" 2001} now")), {"c:Smith, 2001@See "}},
        {"adjacent ones are a group", scanParagraph(scanRun("{#12}{#34}")), {"c:#12;#34@"}},
        {"a space parts them", scanParagraph(scanRun("{#12} {#34}")), {"c:#12@", "c:#34@ "}},
        {"unclosed at the paragraph's end", scanParagraph(scanRun("a {#12")) + scanParagraph(scanRun("b} c")), {}},
        {"context cut to thirty after a space", scanParagraph(scanRun(qPrintable(fifty + " tail end {#1}"))),
         {"c:#1@tail end "}},
        {"context without spaces is the last thirty", scanParagraph(scanRun(qPrintable(fifty + "{#1}"))),
         {QStringLiteral("c:#1@") + QString(30, QLatin1Char('x'))}},
        {"deletions and other programs' fields are not read", scanParagraph(kDeletion + kOtherField + scanRun("{#1}")),
         {"c:#1@"}},
        {"a note reference where it stands",
         scanParagraph(scanRun("{#1}") + "<w:r><w:footnoteReference w:id=\"2\"/></w:r>" + scanRun("{#3}")), {"c:#1@", "fn:2", "c:#3@"}},
        {"a section break after its paragraph's citations; the body's own none",
         "<w:p><w:pPr><w:sectPr/></w:pPr>" + scanRun("{#1}") + "</w:p>" + scanParagraph(scanRun("{#2}")) + "<w:sectPr/>",
         {"c:#1@", "section", "c:#2@"}},
        {"inside an insertion", scanParagraph("<w:ins w:id=\"1\" w:author=\"A\">" + scanRun("{#5}") + "</w:ins>"), {"c:#5@"}},
        {"in a table cell", "<w:tbl><w:tr><w:tc>" + scanParagraph(scanRun("{#6}")) + "</w:tc></w:tr></w:tbl>", {"c:#6@"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listing(c.body), c.expected) << c.name;

    const QByteArray footnotes =
        "<?xml version=\"1.0\"?><w:footnotes xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:footnote w:id=\"2\">" + scanParagraph(scanRun("Note {#8}")) + "</w:footnote></w:footnotes>";
    std::vector<VXDXBSItem> items;
    QString reason;
    // Must stop the test on failure, as must the size check, because items[0] is read next. For a
    // citation inside a note, noteID names the note that holds it; for a reference in the main
    // text it names the note referred to.
    ASSERT_TRUE(VXDXBSPartScanner::listItems(footnotes, VXDXBSInFootnotes, {}, &items, &reason));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].noteID, "2");
    EXPECT_EQ(items[0].parentType, VXDXBSInFootnotes);
}

TEST(CitationScanPart, EmbeddingReplacesCitationsInTheirFormattingAndUnscanningGivesThemBack)
{
    // Yields three citations for the three finals below: the one split over a bold and a plain
    // run, the adjacent pair, and {#77}. The deletion and the foreign field must take no final, or
    // the later ones would shift.
    const QByteArray body = scanParagraph(scanRun("See {Smith,", kBold) + scanRun(" 2001} and more") + kDeletion + kOtherField) +
                            scanParagraph(scanRun("{#12}{#34} and {#77}"));
    const QByteArray part = docxtest::wordDocument(body);
    // Characters XML cannot hold (a lone surrogate, U+FFFF, a control) are left out.
    const QByteArray out = embedded(part, {QStringLiteral("{\\rtf1\\ansi {\\i Smith} 2001\\u8211?\\u-10240?\\u65535?\\u1?x}"),
                                           QStringLiteral("{\\rtf1 [1, 2]}"), std::nullopt});
    EXPECT_EQ(paragraphTexts(out), (QStringList{u"See Smith 2001–x and more{#98}"_qs, "[1, 2] and {#77}"}));
    std::unique_ptr<VXDXBSNode> tree = VXDXBSParseTree(out);
    ASSERT_TRUE(tree);
    const QString xml = QString::fromUtf8(out);
    // The citation as typed is the field's instruction; its runs keep the
    // bold of the run its opening delimiter stood in and add the italic.
    EXPECT_TRUE(xml.contains(u"ADDIN BEC{Smith, 2001}"_qs)) << qPrintable(xml);
    // The listing joins this group as #12;#34, but the instruction holds the form as typed, which
    // is what unscanning has to give back.
    EXPECT_TRUE(xml.contains("ADDIN BEC{#12}{#34}"));
    // Matches the output byte for byte, including single quotes and the order of the properties,
    // so a change in how XML is written fails here even if the document means the same.
    EXPECT_TRUE(xml.contains("<w:rPr><w:b w:val='1'/><w:bCs w:val='1'/><w:i w:val='1'/><w:iCs w:val='1'/></w:rPr><w:t xml:space='preserve'>Smith</w:t>"))
        << qPrintable(xml);
    // What scanning must not read comes out as it went in.
    EXPECT_TRUE(xml.contains("<w:delText>{#97}</w:delText>"));
    EXPECT_TRUE(xml.contains(" ADDIN EN.CITE {#99}"));

    const QByteArray back = unscanned(out);
    // Compares texts, not bytes, because the written XML differs from the input in details such as
    // quotes. The second unscanning starts from written XML and can be compared exactly.
    EXPECT_EQ(paragraphTexts(back), paragraphTexts(part));
    EXPECT_EQ(unscanned(back), back) << "unscanning twice changes nothing more";
    EXPECT_TRUE(QString::fromUtf8(back).contains(" ADDIN EN.CITE {#99}"));
}

TEST(CitationScanPart, TheBibliographyTakesThePlaceholderOrTheEndAndUnscansToThePlaceholder)
{
    // The line break between the two groups is not text in RTF, and the last \par must not add an
    // empty third paragraph; the expected lists would show either.
    const QByteArray bibliography = "{\\rtf1\\ansi {\\pard Cohen, D. (1999). {\\i Title}.\\par}\n{\\pard Smith, J. (2001).\\par}}";
    // The centring is there for the check further down that paragraph properties survive. The
    // field's run is empty, so the placeholder adds no text of its own.
    const QByteArray placeholder = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:fldSimple w:instr=\"ADDIN BB PLACEHOLDER\"><w:r/></w:fldSimple></w:p>";
    // With two placeholders the first in reading order takes the bibliography. The second goes
    // with its whole paragraph, otherwise the expected list would end in an empty string.
    struct Case {
        const char* name;
        QByteArray body;
        QStringList expected;
    } cases[] = {
        {"at the placeholder", scanParagraph(scanRun("A {#1}.")) + placeholder + scanParagraph(scanRun("After.")) + "<w:sectPr/>",
         {"A (C).", "Cohen, D. (1999). Title.", "Smith, J. (2001).", "After."}},
        {"at the end of the body", scanParagraph(scanRun("A {#1}.")) + "<w:sectPr/>",
         {"A (C).", "Cohen, D. (1999). Title.", "Smith, J. (2001)."}},
        {"a second placeholder goes", placeholder + scanParagraph(scanRun("A {#1}.")) + placeholder,
         {"Cohen, D. (1999). Title.", "Smith, J. (2001).", "A (C)."}},
    };
    for (const Case& c : cases) {
        const QByteArray part = docxtest::wordDocument(c.body);
        const QByteArray out = embedded(part, {QStringLiteral("{\\rtf1 (C)}")}, bibliography);
        EXPECT_EQ(paragraphTexts(out), c.expected) << c.name;
        // The closing tag is part of the match so that a leftover "ADDIN BB PLACEHOLDER" cannot
        // satisfy it.
        EXPECT_TRUE(out.contains("ADDIN BB</w:instrText>")) << c.name;
        const QByteArray back = unscanned(out);
        EXPECT_FALSE(back.contains("Cohen")) << c.name;
        EXPECT_TRUE(back.contains("ADDIN BB PLACEHOLDER")) << c.name;
        // Filter keeps the paragraphs containing the typed citation; exactly one means it was
        // restored and not doubled.
        EXPECT_EQ(paragraphTexts(back).filter("A {#1}.").size(), 1) << c.name;
    }
    // The placeholder's paragraph keeps its properties through the round.
    const QByteArray back =
        unscanned(embedded(docxtest::wordDocument(placeholder + scanParagraph(scanRun("{#1}"))), {QStringLiteral("{\\rtf1 x}")}, bibliography));
    EXPECT_TRUE(back.contains("<w:jc w:val='center'/>")) << back.constData();
    // Without a bibliography the placeholder stays.
    EXPECT_TRUE(embedded(docxtest::wordDocument(placeholder), {}).contains("ADDIN BB PLACEHOLDER"));
}

// The paragraph texts of each section: a section ends with the paragraph
// whose properties hold its section properties.
QList<QStringList> sectionTexts(const QByteArray& part)
{
    std::unique_ptr<VXDXBSNode> root = VXDXBSParseTree(part);
    EXPECT_TRUE(root);
    // Starts with one empty section, so n breaks give n + 1 sections and back() has something to
    // return.
    QList<QStringList> sections{{}};
    std::function<void(const VXDXBSNode&)> walk = [&](const VXDXBSNode& node) {
        if (node.is("w:p")) {
            QString text;
            collectText(node, &text);
            // Unlike paragraphTexts, this drops blank paragraphs, so section comparisons say
            // nothing about them.
            if (!text.isEmpty())
                sections.back() << text;
            // Tested after the text is stored, because the paragraph holding the break still
            // belongs to the section it ends. The body's own w:sectPr lies outside any paragraph
            // and opens no section.
            if (const VXDXBSNode* pPr = node.child("w:pPr"); pPr && pPr->child("w:sectPr"))
                sections.append(QStringList());
            return;
        }
        for (const auto& c : node.children)
            walk(*c);
    };
    if (root)
        walk(*root);
    return sections;
}

TEST(CitationScanPart, EachSectionsBibliographyEndsItOrTakesItsPlaceholder)
{
    const QByteArray ends = "<w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr>";
    const QByteArray place = "<w:fldSimple w:instr=\"ADDIN BSB PLACEHOLDER\"><w:r/></w:fldSimple>";
    const auto rtf = [](const char* text) { return QByteArray("{\\rtf1 {\\pard ") + text + "\\par}}"; };
    // Entry i of sections belongs to section i, and an empty one marks a section without
    // citations. In the first case "One." follows "End one.", so the break has to move onto the
    // new paragraph; left where it was, "One." would fall into section two. The whole bibliography
    // comes after the last section's own.
    struct Case {
        const char* name;
        QByteArray body;
        std::vector<QByteArray> sections;
        QList<QStringList> expected;
    } cases[] = {
        {"after each section's last paragraph, which gives it its section properties",
         scanParagraph(scanRun("A {#1}.")) + scanParagraph(ends + scanRun("End one.")) + scanParagraph(scanRun("B {#2}.")),
         {rtf("One."), rtf("Two.")},
         {{"A (C).", "End one.", "One."}, {"B (C).", "Two.", "Whole."}}},
        {"a section that cites nothing stays as it was",
         scanParagraph(scanRun("A {#1}.")) + scanParagraph(ends + scanRun("End one.")) + scanParagraph(ends + scanRun("Middle.")) +
             scanParagraph(scanRun("B {#2}.")),
         {rtf("One."), QByteArray(), rtf("Three.")},
         {{"A (C).", "End one.", "One."}, {"Middle."}, {"B (C).", "Three.", "Whole."}}},
        {"at the section's placeholder",
         scanParagraph(scanRun("A {#1}.")) + scanParagraph(place) + scanParagraph(ends + scanRun("End one.")) +
             scanParagraph(scanRun("B {#2}.")),
         {rtf("One."), rtf("Two.")},
         {{"A (C).", "One.", "End one."}, {"B (C).", "Two.", "Whole."}}},
        {"a placeholder that ends its section",
         scanParagraph(scanRun("A {#1}.")) + scanParagraph(ends + place) + scanParagraph(scanRun("B {#2}.")) + scanParagraph(place),
         {rtf("One."), rtf("Two.")},
         {{"A (C).", "One."}, {"B (C).", "Two.", "Whole."}}},
    };
    for (const Case& c : cases) {
        VXDXBSEmbedding embedding;
        // Each case has exactly two citations, whatever its number of sections.
        embedding.finalCitations = {QStringLiteral("{\\rtf1 (C)}"), QStringLiteral("{\\rtf1 (C)}")};
        embedding.sectionBibliographiesRTF = c.sections;
        embedding.masterBibliographyRTF = rtf("Whole.");
        QString reason;
        const QByteArray part = docxtest::wordDocument(c.body + "<w:sectPr/>");
        const QByteArray out = VXDXBSPartScanner::embed(part, VXDXBSInMainText, {}, embedding, &reason).value_or(QByteArray());
        EXPECT_EQ(sectionTexts(out), c.expected) << c.name << "\n" << out.constData();
        // An equal count shows that moving a break to another paragraph neither lost nor
        // duplicated its properties.
        EXPECT_EQ(out.count("<w:pgSz"), part.count("<w:pgSz")) << c.name << ": every section's properties stay";
        // Unscanned, each section's bibliography goes back to a place in
        // that section, and a second scan puts it there again.
        const QByteArray back = unscanned(out);
        // The match is case-sensitive, so the paragraph "End one." does not trip it.
        EXPECT_FALSE(back.contains("One.")) << c.name;
        EXPECT_EQ(sectionTexts(back).size(), c.expected.size()) << c.name;
        // Reuses the same embedding, which fits only if unscanning restored both citations in
        // their order and kept the sections apart.
        const QByteArray again = VXDXBSPartScanner::embed(back, VXDXBSInMainText, {}, embedding, &reason).value_or(QByteArray());
        EXPECT_EQ(sectionTexts(again), c.expected) << c.name << " scanned again";
    }
}

TEST(CitationScanPart, PartsThatCannotBeReadAreRefusedWhole)
{
    // The tags are left unclosed, yet the expected reason is the nesting, so the depth limit must
    // strike before the end of the input is reached. Recursive walks such as collectText go one
    // call deeper per level.
    QByteArray deep = "<w:document xmlns:w=\"x\"><w:body>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    const struct {
        const char* name;
        QByteArray part;
        const char* reason;
    } cases[] = {
        {"not well-formed", docxtest::wordDocument(scanParagraph(scanRun("{#1}"))).replace("</w:body>", ""), "not well-formed"},
        {"nested 100,000 deep", deep, "nests more than"},
        {"not XML", "\x01\x02 binary", "not well-formed"},
        {"empty", "", "not well-formed"},
        {"a declaration alone", "<?xml version=\"1.0\"?>", "not well-formed"},
        {"two roots", "<w:rPr>A</w:rPr>" + docxtest::wordDocument(scanParagraph(scanRun("{#1}"))), "not well-formed"},
    };
    // The reason is matched as a substring of the message, so rewording the message breaks these
    // cases. Embedding and unscanning are checked just for refusing, and embedding must refuse
    // even when it is given nothing to embed.
    for (const auto& c : cases) {
        std::vector<VXDXBSItem> items;
        QString reason;
        EXPECT_FALSE(VXDXBSPartScanner::listItems(c.part, VXDXBSInMainText, {}, &items, &reason)) << c.name;
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << c.name << ": " << qPrintable(reason);
        reason.clear();
        EXPECT_FALSE(VXDXBSPartScanner::embed(c.part, VXDXBSInMainText, {}, {}, &reason)) << c.name;
        EXPECT_FALSE(VXDXBSPartScanner::unscan(c.part, &reason)) << c.name;
    }
}
