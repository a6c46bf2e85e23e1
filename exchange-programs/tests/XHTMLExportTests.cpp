// A document's text as the XHTML of a book's pages, written out and read
// back by Python's XML parser: paragraphs and nested lists in their order,
// plain text with what XML cannot hold dropped and what stands for
// something else replaced, runs that look alike as one span, and links
// written only where a reader may follow them.

#include "web/xhtml/VXXHTMLExporter.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXReference.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/testing/TableTestSupport.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "web/xhtml/VXPXXrefResolver.h"
#include "web/xhtml/VXXHTMLPasteboardWriter.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cmath>
#include <limits>

namespace xhtmlexporttest {

// The direction is set on each paragraph, but level 0 leaves the list key out altogether, which is
// how the tests below say "not in a list". The result is handed out as a plain dictionary, so a
// test that needs further keys takes a mutableCopy first.
pf::Ref<pf::Dictionary> paragraphAttributes(int64_t listLevel = 0, bool rtl = false)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::paragraphDirectionWithIsRTL(rtl)), xml_direction);
    if (listLevel)
        attributes->setObjectForKey(pf::Number::withLongLong(listLevel), kListLevel);
    return attributes;
}

// The context is taken by value because it is given a pointer to the local CSS exporter: the
// caller's own context never holds that pointer after this returns. A resolver set in the context
// is still the caller's object, so what it learns in one call is there for the next.
QString bodyXML(const pf::AttributedString* text, VXXHTMLExportContext context = {}, bool storyPointsInline = false)
{
    VXPXCSSExportOptions::Values values;
    values.placeholderTextForPageNumberReferences = QStringLiteral("[link]");
    values.expandStoryPointsInline = storyPointsInline;
    auto options = VXPXCSSExportOptions::optionsWithValues(values);
    VXCSSExporter css(options.get(), nullptr);
    context.cssExporter = &css;
    auto elements = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text, context);
    // The exporter gives a list of elements, while an XML document must have a single root, so
    // they are wrapped in one body before being written.
    auto body = VXXMLWriterElement::elementWithNameContent(QStringLiteral("body"), elements.get());
    return QString::fromUtf8(body->xmlBuffer(false)->detacheData());
}

// Python's parser reads the text back: the tree as "name[text]" items in
// document order, or the parser's complaint.
QString readBack(const QString& xml)
{
    // A right-to-left paragraph holding one span "a" comes back as "p/dir=rtl[] span[a]".
    // Attributes are sorted, so the order they were written in does not matter, and entities are
    // already decoded. Two things do not show: how deep an element is nested, and text that
    // follows a child element, since only the text before the first child is printed.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                 "root = E.fromstring(sys.stdin.buffer.read())\n"
                                 "out = []\n"
                                 "def walk(e, depth):\n"
                                 "    out.append('/'.join([e.tag] + [k + '=' + v for k, v in sorted(e.attrib.items())]) + '[' + (e.text or '') + ']')\n"
                                 "    for c in e: walk(c, depth + 1)\n"
                                 "walk(root, 0)\n"
                                 "sys.stdout.buffer.write(' '.join(out).encode())\n")});
    python.waitForStarted();
    python.write(xml.toUtf8());
    // The script reads its input to the end before it parses, so without this it would wait until
    // the timeout.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    // The parser's message becomes the result, so a comparison with the expected tree fails and
    // prints why the XML could not be read.
    return python.exitCode() == 0 ? QString::fromUtf8(python.readAllStandardOutput())
                                  : QStringLiteral("unreadable: ") + QString::fromUtf8(python.readAllStandardError());
}

TEST(XHTMLExport, ParagraphsAndListsNestInTheirOrder)
{
    // The levels run 1, 3, 1. "deep" opens a list inside the item of "a", and "b" goes back to the
    // outer list as its second item, so no new ol stands before it in the expected string.
    auto text = pf::MutableAttributedString::create();
    text->appendStringWithAttributes(QStringLiteral("One\r"), paragraphAttributes());
    text->appendStringWithAttributes(QStringLiteral("a\r"), paragraphAttributes(1));
    text->appendStringWithAttributes(QStringLiteral("deep\r"), paragraphAttributes(3));
    text->appendStringWithAttributes(QStringLiteral("b\r"), paragraphAttributes(1));
    // A paragraph mark alone, with no list level: it closes the list and is written as a p without
    // a span.
    text->appendStringWithAttributes(QStringLiteral("\r"), paragraphAttributes());
    // The form feed ends the paragraph as "\r" does, and also gives it the page break after it in
    // the style.
    text->appendStringWithAttributes(QStringLiteral("שתיים\f"), paragraphAttributes(0, true));
    // A level-3 list stands inside the level-1 list, with no list of level 2.
    EXPECT_EQ(readBack(bodyXML(text.get())),
              QStringLiteral("body[] p[] span[One] ol[] li[] span[a] ol[] li[] span[deep] li[] span[b] p[] "
                             "p/dir=rtl/style=page-break-after:always[] span[שתיים]"));
}

TEST(XHTMLExport, PlainTextKeepsWhatXMLHoldsAndReplacesWhatStandsForSomethingElse)
{
    // The characters are added in the order in which the expected tail lists their replacements.
    // U+2028 becomes the br element, which splits the text: "a", tab, "b" stay before it and the
    // rest comes after. U+F500, U+F504 and U+F800 are replaced, U+0001, the lone surrogate and
    // U+FFFF disappear, and U+F7FF stays as it is.
    auto text = pf::MutableAttributedString::create();
    QString hostile = QStringLiteral("a\tb");
    hostile += QChar(0x2028);
    hostile += QStringLiteral("c<&>\"");
    hostile += QChar(0xF500);
    hostile += QChar(0xF504);
    hostile += QChar(0xF800);
    hostile += QChar(0x0001);
    hostile += QChar(0xD800);   // a surrogate alone
    hostile += QChar(0xFFFF);
    hostile += QChar(0xF7FF);   // a variable nothing fills
    hostile += QStringLiteral("\r");
    text->appendStringWithAttributes(hostile, paragraphAttributes(0, true));
    // The XML is kept as well as read back, because escapes can only be checked in the written
    // form.
    const QString xml = bodyXML(text.get());
    EXPECT_EQ(readBack(xml), QStringLiteral("body[] p/dir=rtl[] span[a\tb] br[]"));
    QString tail = QStringLiteral("c&lt;&amp;&gt;&quot;");
    // U+200F is the right-to-left mark, in keeping with the paragraph's direction.
    tail += QChar(0x200F);
    // The first space belongs to the mark before it, the second is the fixed space.
    tail += QStringLiteral("  #");
    tail += QChar(0xF7FF);
    // The text after the break (the br element's tail, which the walk does
    // not print) as written: escaped, the direction break a mark and a
    // space, the fixed space a space, the page number "#".
    EXPECT_FALSE(xml.contains(QChar(0x0001)));
    EXPECT_FALSE(xml.contains(QChar(0xFFFF)));
    EXPECT_FALSE(xml.contains(QChar(0xD800)));
    // The tail is matched as one unbroken run, so a dropped character that left something behind
    // between "#" and U+F7FF would fail here.
    EXPECT_TRUE(xml.contains(tail)) << xml.toStdString();
}

TEST(XHTMLExport, OnlyLinksAReaderMayFollowGetAnAddress)
{
    // An address that may not be followed gives a bare span in place of the a element: the words
    // stay and the address is written nowhere. The row with asLink false is still a link, but
    // takes its colour and decoration from the text around it.
    struct Case {
        const char* address;
        bool asLink;
        const char* written;   // the element as read back
    };
    const Case cases[] = {
        {"https://example.org/?a=1&b=2", true, "a/href=https://example.org/?a=1&b=2[] span[site]"},
        {"mailto:someone@example.org", true, "a/href=mailto:someone@example.org[] span[site]"},
        {"#chapter-2", false, "a/href=#chapter-2/style=color:inherit;text-decoration:inherit[] span[site]"},
        {"javascript:alert(1)", true, "span[] span[site]"},
        {"file:///etc/passwd", true, "span[] span[site]"},
        {"data:text/html,<script>alert(1)</script>", true, "span[] span[site]"},
        {"x-example-app://run\"onclick=\"x", true, "span[] span[site]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto display = pf::AttributedString::create(QStringLiteral("site"));
        auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(display.get(), QString::fromUtf8(c.address),
                                                                                        c.asLink, 0);
        auto attributes = paragraphAttributes()->mutableCopy();
        attributes->setObjectForKey(link, kHyperlinkKey);
        auto text = pf::MutableAttributedString::create();
        // Four placeholder characters, as many as "site" has letters, carry the link. The word
        // expected in the output comes from the link's display text, not from these characters.
        text->appendStringWithAttributes(QString(4, QChar(0xF702)), attributes);
        text->appendStringWithAttributes(QStringLiteral("\r"), paragraphAttributes());
        EXPECT_EQ(readBack(bodyXML(text.get())), QStringLiteral("body[] p[] ") + QString::fromUtf8(c.written));
    }
}

TEST(XHTMLExport, RunsThatLookAlikeAreOneSpanAndAnEmptyParagraphIsEmpty)
{
    auto text = pf::MutableAttributedString::create();
    auto first = paragraphAttributes()->mutableCopy();
    // The extra attribute makes "alike " and "runs" differ as attributed runs although their CSS
    // is the same. The exporter has to compare the looks and not the attributes to give the single
    // span expected.
    first->setObjectForKey(pf::Number::withInt(1), QStringLiteral("an-attribute-css-knows-nothing-of"));
    text->appendStringWithAttributes(QStringLiteral("alike "), first);
    text->appendStringWithAttributes(QStringLiteral("runs\r"), paragraphAttributes());
    text->appendStringWithAttributes(QStringLiteral("\r"), paragraphAttributes());
    EXPECT_EQ(readBack(bodyXML(text.get())), QStringLiteral("body[] p[] span[alike runs] p[]"));
}

// A paragraph of the objects' runs, each under its key.
pf::Ref<pf::AttributedString> paragraphOf(const std::vector<std::pair<QString, pf::Ref<pf::AttributedString>>>& pieces)
{
    auto text = pf::MutableAttributedString::create();
    // Each piece is plain text followed by a run, and either may be left out: empty text and a
    // null run add nothing. The single "\r" after the loop makes the whole one paragraph.
    for (const auto& [plain, run] : pieces) {
        if (!plain.isEmpty())
            text->appendStringWithAttributes(plain, paragraphAttributes());
        if (run)
            text->appendAttributedString(run.get());
    }
    text->appendStringWithAttributes(QStringLiteral("\r"), paragraphAttributes());
    return text;
}

TEST(XHTMLExport, AReferenceMetBeforeItsTargetLeadsIntoTheTargetsFileOnTheSecondPass)
{
    // A name no fragment may hold as it stands: the anchor and the link
    // agree on the same rewritten name.
    const QString name = QStringLiteral("Chapter “Ünï” שלום");
    // The format is one piece of free text, so the reference reads "see there" whatever its target
    // is.
    auto format = VXReferenceFormat::initWithFormatElementsFormatName({VXReferenceFormatElement::freeTextElementWithText(
                                                                          QStringLiteral("see there"))},
                                                                      QString());
    // The length 9 is that of "see there".
    auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(name, format, QStringLiteral("r1"), 9);
    // Neither paragraph has a bookmark called "nowhere", so this locator stays unresolved in both
    // passes. It is then written as the placeholder, not as its display text "12".
    auto locator = VXLiveLocator::initWithDisplayTextTargetIdentifier(QStringLiteral("12"), QStringLiteral("nowhere"));
    auto first = paragraphOf({{QStringLiteral("Go "), reference->modelString(paragraphAttributes().get())},
                              {QStringLiteral(" p. "), locator->modelString(paragraphAttributes().get())}});
    auto second = paragraphOf({{QStringLiteral("Here"),
                                VXBookmark::bookmarkWithTargetID(name)->modelString(paragraphAttributes().get())}});
    // The expected strings below are built from this anchor, so the test holds the link and its
    // target to the same name without fixing how the name is spelled. The loop checks only that it
    // is ASCII and has no space.
    const QString anchor = VXPXXrefResolver::anchorForName(name);
    ASSERT_FALSE(anchor.isEmpty());
    for (const QChar c : anchor)
        EXPECT_TRUE(c.unicode() < 0x80 && c != QLatin1Char(' ') && c != QChar(0x201C)) << anchor.toStdString();

    // The resolver outlives both passes, and the context carries a pointer to it. That is how a
    // target found in the first pass can be used in the second.
    VXPXXrefResolver resolver(nullptr, nullptr, QStringLiteral("[link]"));
    VXXHTMLExportContext context;
    context.xrefResolver = &resolver;
    const auto pass = [&] {
        // The path has to be set before each body is written, because a bookmark is recorded under
        // the file that is current when it is met. From this comes the "content-unit-2.xhtml" in
        // the expected link.
        resolver.setCurrentTargetPath(QStringLiteral("content-unit-1.xhtml"));
        const QString one = readBack(bodyXML(first.get(), context));
        resolver.setCurrentTargetPath(QStringLiteral("content-unit-2.xhtml"));
        const QString two = readBack(bodyXML(second.get(), context));
        // Emptied so that the second file's path does not outlast the pass.
        resolver.setCurrentTargetPath(QString());
        return std::make_pair(one, two);
    };
    // Unknown places are no links: the first pass writes the reference as its
    // text; the second links it; the live page number of a place the book
    // lacks stays its placeholder.
    const QString expectedFirst = QStringLiteral("body[] p[] span[Go ] span[see there] span[[link]]");
    // In "span[[link]]" the outer brackets are the walk's and the inner ones the placeholder's. "
    // p. " appears only in this string: after the a element it starts a span of its own, while in
    // the first pass it follows a child element, where the walk prints no text.
    const QString expectedLinked =
        QStringLiteral("body[] p[] span[Go ] a/href=content-unit-2.xhtml#%1[] span[see there] span[ p. ] span[[link]]").arg(anchor);
    // The bookmark becomes an empty a element with the anchor as its id. It depends on no other
    // file, so the same string is expected from both passes.
    const QString expectedSecond = QStringLiteral("body[] p[] span[Here] a/id=%1[]").arg(anchor);

    auto [one, two] = pass();
    EXPECT_EQ(one, expectedFirst);
    EXPECT_EQ(two, expectedSecond);
    // The reference was written before its target was known, so what the first pass put into file
    // one is out of date.
    EXPECT_TRUE(resolver.wantsAnotherPass());
    std::tie(one, two) = pass();
    EXPECT_EQ(one, expectedLinked);
    EXPECT_EQ(two, expectedSecond);
    // The second pass met no target that was new, so a caller that repeats passes while this is
    // true comes to an end.
    EXPECT_FALSE(resolver.wantsAnotherPass());
}

TEST(XHTMLExport, ABookmarkWrittenOutsideAnyFileIsNotALinkTarget)
{
    // No current path is set on this resolver. The bookmark still gets an anchor, "lost" needing
    // no rewriting, but without a file there is no place to lead to, so no target is recorded and
    // no further pass is asked for.
    VXPXXrefResolver resolver(nullptr, nullptr, QString());
    auto bookmark = VXBookmark::bookmarkWithTargetID(QStringLiteral("lost"));
    EXPECT_EQ(resolver.registerBookmark(bookmark.get()), QStringLiteral("lost"));
    EXPECT_TRUE(resolver.targets().empty());
    EXPECT_FALSE(resolver.wantsAnotherPass());
}

TEST(XHTMLExport, TablesKeepTheirSpansRowsAndDirection)
{
    using namespace tabletest;
    struct Case {
        VXParagraphDirection* direction;
        const char* written;
    };
    // Widths are shares of the 300-point frame, not of the table: three columns of 50 give 150 /
    // 300 = 50.0%, "wide" over two columns 100 / 300 = 33.3%, a single column 16.7%. "tall" covers
    // two rows of 20, hence 40px. The third row has height 0 and gets no tr. Between the two
    // directions only dir and the side of the auto margin change; the cells keep their order.
    const Case cases[] = {
        {VXParagraphDirection::leftToRight(),
         "body[] div[] table/dir=ltr/style=width:50.0%;border-collapse:collapse;margin-left:0.0%;margin-right:auto[] "
         "tr[] td/class=ta_0/colspan=2/style=width:33.3%;height:20px[] p[] span[wide] "
         "td/class=ta_0/rowspan=2/style=width:16.7%;height:40px[] p[] span[tall] "
         "tr[] td/class=ta_0/style=width:16.7%;height:20px[] p[] span[a] td/class=ta_0/style=width:16.7%;height:20px[] p[] span[b]"},
        {VXParagraphDirection::rightToLeft(),
         "body[] div[] table/dir=rtl/style=width:50.0%;border-collapse:collapse;margin-right:0.0%;margin-left:auto[] "
         "tr[] td/class=ta_0/colspan=2/style=width:33.3%;height:20px[] p[] span[wide] "
         "td/class=ta_0/rowspan=2/style=width:16.7%;height:40px[] p[] span[tall] "
         "tr[] td/class=ta_0/style=width:16.7%;height:20px[] p[] span[a] td/class=ta_0/style=width:16.7%;height:20px[] p[] span[b]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction->isRTL());
        // Two rows of one group, and a third row in which no cell begins.
        VXTableRowGroupArray table = makeTable(makeDefinition(nullptr, 0, 0, 0, 0, c.direction), {50, 50, 50},
                                               {{{20, 20, 0},
                                                 {{rect(0, 0, 2, 1), "wide"},
                                                  {rect(2, 0, 1, 2), "tall"},
                                                  {rect(0, 1, 1, 1), "a"},
                                                  {rect(1, 1, 1, 1), "b"}}}});
        auto text = pf::MutableAttributedString::create();
        // Each row group stands in the text as one character with the group as its attribute, all
        // of them in the same paragraph.
        for (const auto& group : table) {
            auto attributes = paragraphAttributes()->mutableCopy();
            attributes->setObjectForKey(group, kInlineTableRowGroupKey);
            text->appendStringWithAttributes(QString(QChar(VXTableRowGroupCharacter)), attributes);
        }
        text->appendStringWithAttributes(QStringLiteral("\r"), paragraphAttributes());
        VXXHTMLExportContext context;
        // The width that the percentages are taken of.
        context.referenceFrameWidth = 300;
        EXPECT_EQ(readBack(bodyXML(text.get(), context)), QString::fromUtf8(c.written));
    }
}

// A paragraph in a section of several columns stands in one column: a
// table there is as wide against the column as it is on the page.
TEST(XHTMLExport, AParagraphInColumnsStandsInTheWidthOfOne)
{
    using namespace tabletest;
    struct Case {
        int64_t columns;
        double gutter;
        const char* tableWidth;
    };
    // The table is three columns of 20, so 60 points wide. With two columns and a gutter of 20,
    // one column is (300 - 20) / 2 = 140, and 60 / 140 = 42.9%. A count below 1 acts as one
    // column, and a negative or NaN gutter as none: 60 / 150 = 40.0%. A table wider than its
    // column is written as 100.0%: at 60 columns of 5 points, 60 / 5 would be twelve times the
    // column. The last row puts both values out of range at once.
    const Case cases[] = {
        {1, 30, "width:20.0%"},   // 60 of 300 points
        {2, 20, "width:42.9%"},   // of (300 - 20) / 2
        {3, 30, "width:75.0%"},   // of (300 - 2 × 30) / 3
        // Counts and gutters no page can have get the columns the pages
        // make of them.
        {0, 30, "width:20.0%"},
        {-4, 30, "width:20.0%"},
        {2, -50, "width:40.0%"},                  // no gutter
        {2, std::nan(""), "width:40.0%"},
        {2, 1e9, "width:100.0%"},                 // the narrowest column
        {int64_t(1e15), 0, "width:100.0%"},       // 60 columns of 5 points
        {std::numeric_limits<int64_t>::max(), 1e300, "width:100.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        VXTableRowGroupArray table =
            makeTable(makeDefinition(nullptr, 0, 0, 0, 0, VXParagraphDirection::leftToRight()), {20, 20, 20},
                      {{{20, 0, 0}, {{rect(0, 0, 3, 1), "cell"}}}});
        // Both the table's character and the paragraph mark get the column settings, so the whole
        // paragraph agrees on its section.
        auto section = paragraphAttributes()->mutableCopy();
        section->setObjectForKey(pf::Number::withLongLong(c.columns), kColumnCountOverride);
        section->setObjectForKey(pf::Number::withDouble(c.gutter), kColumnGutterWidthOverride);
        auto row = section->mutableCopy();
        row->setObjectForKey(table.front(), kInlineTableRowGroupKey);
        auto text = pf::MutableAttributedString::create();
        text->appendStringWithAttributes(QString(QChar(VXTableRowGroupCharacter)), row);
        text->appendStringWithAttributes(QStringLiteral("\r"), section);
        VXXHTMLExportContext context;
        context.referenceFrameWidth = 300;
        const QString written = readBack(bodyXML(text.get(), context));
        // The semicolon closes the match, so the width has to be the first property of the style
        // and equal in full. The rest of the style is left to the table test above.
        EXPECT_TRUE(written.contains(QStringLiteral("table/dir=ltr/style=") + QString::fromUtf8(c.tableWidth) + QLatin1Char(';')))
            << written.toStdString();
    }
}

TEST(XHTMLExport, AStoryPointIsABoxInTheTextOnlyWhenAskedFor)
{
    VXStoryPoint::Values values;
    // The angle brackets test the escaping: written as they stand they would open an element that
    // is never closed, and the read-back would report unreadable XML.
    values.name = QStringLiteral("The <chase>");
    auto point = VXStoryPoint::initWithValuesRuntimeIdentification(values, 0);
    auto marked = paragraphAttributes()->mutableCopy();
    marked->setObjectForKey(point, kInlineStoryPointKey);
    auto text = pf::MutableAttributedString::create();
    text->appendStringWithAttributes(QStringLiteral("a"), paragraphAttributes());
    // Three characters carry the one story point, and the box is expected once, not three times.
    text->appendStringWithAttributes(QString(3, QChar(0xF704)), marked);
    text->appendStringWithAttributes(QStringLiteral("b\r"), paragraphAttributes());
    // Without the option the marked characters leave nothing behind, and the "a" and "b" on either
    // side join into one span. With it the box parts them into two.
    EXPECT_EQ(readBack(bodyXML(text.get())), QStringLiteral("body[] p[] span[ab]"));
    EXPECT_EQ(readBack(bodyXML(text.get(), {}, true)),
              QStringLiteral("body[] p[] span[a] "
                             "span/style=display:block;border-left:solid 2px #4a4a4a;border-right:solid 2px #4a4a4a;padding:2px[] "
                             "span/style=display:block;background-color:#6281A5;color:white[The <chase>] span[b]"));
}

// The page copying offers: a head whose style sheet no family name can
// end early, and a body the outside reader finds whole.
TEST(XHTMLExport, ThePasteboardPageKeepsHostileFamilyNamesInsideItsStyleSheet)
{
    auto text = pf::MutableAttributedString::create();
    auto run = paragraphAttributes()->mutableCopy();
    // An HTML parser ends a style element at the first closing style tag it meets, even inside a
    // quoted CSS string. A family name copied unchanged into the sheet would therefore end it
    // early and turn the rest into page content.
    run->setObjectForKey(pf::Ref<pf::Object>(VXCharacterFont::characterFontWithFamilyFace(
                             QStringLiteral("</style><script>alert(1)</script>"), QStringLiteral("Regular"))),
                         kCharacterMainFontKey);
    text->appendStringWithAttributes(QStringLiteral("Words of a hostile face.\r"), run.get());
    text->appendStringWithAttributes(QStringLiteral("After.\r"), paragraphAttributes().get());
    const QString page = QString::fromUtf8(VXXHTMLPasteboardData({.text = text.get()}));
    EXPECT_EQ(page.count(QStringLiteral("</style>")), 1) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("<script>"))) << page.toStdString();
    // The one closing style tag must be the one right before the end of the head. The count above
    // has to be 1 for this to mean anything, since two failed searches would both give -1 and
    // compare equal.
    EXPECT_EQ(page.indexOf(QStringLiteral("</style>")), page.indexOf(QStringLiteral("</style></head>")));
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("html"), QStringLiteral("-t"), QStringLiteral("plain")});
    // Pandoc must be installed where the tests run; if it cannot be started, the test fails here.
    ASSERT_TRUE(pandoc.waitForStarted());
    pandoc.write(page.toUtf8());
    pandoc.closeWriteChannel();
    ASSERT_TRUE(pandoc.waitForFinished(60000));
    // Line wrapping and the blank line between paragraphs are folded into single spaces, so only
    // the words and their order count. Anything of the style sheet that leaked into the body would
    // show up as extra words.
    EXPECT_EQ(QString::fromUtf8(pandoc.readAllStandardOutput()).simplified(), QStringLiteral("Words of a hostile face. After."));
    // With no text there is no page at all, not a page with an empty body.
    EXPECT_TRUE(VXXHTMLPasteboardData({}).isEmpty());
}

} // namespace xhtmlexporttest
