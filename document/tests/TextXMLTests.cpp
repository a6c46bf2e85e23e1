// The text XML of the document format: a main text holding every kind of
// content written into a package and read back, hand-written texts read as
// the format says, and what the writer does with content it cannot write.

#include "document/tests/DocumentTestSupport.h"
#include "structures/testing/TableTestSupport.h"

#include "structures/objects/VXAnnotation.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXBookmark.h"
#include "structures/changes/VXChangeAuthor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/citations/VXExternalCitation.h"
#include "attributes/values/VXFloat.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "structures/objects/VXHyperlink.h"
#include "attributes/values/VXImageData.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/objects/VXInlineDate.h"
#include "structures/objects/VXInlineImage.h"
#include "attributes/styles/list/VXListStyle.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/story/VXStoryPoint.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/MutableAttributedString.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>

#include <functional>

namespace {

// Notes are made through the class a program registers; this one adds nothing.
class TextXMLTestNote : public VXNote {
public:
    // Passes its arguments straight to the base note, so notes read in these tests behave as
    // VXNote itself does.
    TextXMLTestNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    // Has the signature setConcreteSubclass takes: the registered function gets the text, stream
    // and runtime identifier of each note to be made and returns it under the base type.
    static pf::Ref<VXNote> make(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    {
        return pf::make<TextXMLTestNote>(text, stream, runtimeID);
    }
    VXString* vxStringWrapper() override { return nullptr; }
};

// The comma expression runs the registration and then yields true, so the constant exists only to
// have the call made while this unit's globals are initialised, before a test can need a note to
// be made.
const bool textXMLNoteClassRegistered = (VXNote::setConcreteSubclass(&TextXMLTestNote::make), true);

} // namespace

#include "document/tests/EveryKindOfContent.h"

using namespace contenttest;

namespace {

// Writes the text under "t" with the flags into a package.
pf::Ref<pf::FileWrapper> textXMLPackage(const pf::AttributedString* text, int32_t flags)
{
    // The const_cast is there because the wrapper takes a reference to a non-const text. The flag
    // bits, as the cases below show them: 1 page ranges and sections, 2 paragraphs, 4 no styles, 8
    // the text closes with U+0003 when read, 16 no default variation, 32 notes dropped, 64 no
    // inline objects.
    auto wrapper = VXAttributedStringEncodingWrapper::wrapperWithStringEncodingFlags(
        pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text)), flags);
    // The key "t" has to match the one the reading helpers ask for, and it is also the element
    // name that hand-written texts use.
    return documentPackage(pf::Dictionary::withStringKeys({{"t", wrapper}}).get());
}

// Gives only main.xml of the package, for tests that look at the markup or feed it back through
// textXMLRead.
QString textXMLWritten(const pf::AttributedString* text, int32_t flags)
{
    return documentMainXML(textXMLPackage(text, flags).get());
}

// Reads the text under "t" of a package or of main.xml; none when the read fails.
pf::Ref<pf::AttributedString> textXMLReadPackage(const pf::FileWrapper* package, int32_t flags,
                                                 pf::Ref<pf::Error>* error = nullptr)
{
    // The decoder for "t" is chosen here by the reader's flags, not by anything in the package, so
    // a test must pass flags that fit how the text was written. A failed read leaves root null,
    // and the result is then null too, with the reason in error.
    auto root = documentRead(package, {{"t", VXTarsinXMLStringDecoder::decoderWithFlags(flags)}}, error);
    return root ? pf::Ref<pf::AttributedString>(pf::as<pf::AttributedString>(root->objectForKey("t"))) : nullptr;
}

pf::Ref<pf::AttributedString> textXMLRead(const QString& xml, int32_t flags, pf::Ref<pf::Error>* error = nullptr)
{
    // The XML is handed over as a single regular file instead of a directory, so the read has
    // nothing but main.xml to go on. Texts whose content lies in further files of a package go
    // through textXMLReadPackage.
    return textXMLReadPackage(pf::FileWrapper::regularFileWithContents(xml.toUtf8()).get(), flags, error);
}

// Reads a hand-written text (the content of "t") without style references.
pf::Ref<pf::AttributedString> textXMLReadHandWritten(const QString& content, int32_t flags, const QString& pooled = QString())
{
    // The content becomes the whole of the "t" element, and pooled is passed on for the archive's
    // pooled objects. Callers set bit 4 in the flags, since a span or paragraph without a style
    // reference is otherwise refused, as one of the cases below checks.
    return textXMLRead(documentArchiveXML(QStringLiteral("<t>%1</t>").arg(content), pooled), flags);
}

pf::Ref<pf::AttributedString> textXMLWithoutComments(const pf::AttributedString* text)
{
    // Works on a copy because the caller goes on using the text with its comments, for
    // textXMLCommentRuns for instance.
    auto copy = text->mutableCopy();
    copy->removeAttributeRange(kAnnotationsKey, pf::makeRange(0, copy->length()));
    return copy;
}

// The text's own elements in main.xml: the root's content without the
// floating elements and inline objects, whose content holds texts of their own.
QString textXMLMainText(const QString& xml)
{
    // Starts at the root so that elements of anything written before it are not counted.
    QString root = xml.mid(xml.indexOf(QStringLiteral("<root>")));
    const qsizetype floating = root.indexOf(QStringLiteral("<floating-elements>"));
    // Only the first block of floating elements is cut. The length runs from the start tag to the
    // end of the end tag: with the start at 100, the end tag at 250 and its 20 characters, 250 +
    // 20 - 100 = 170 characters go.
    if (floating >= 0) {
        const QString end = QStringLiteral("</floating-elements>");
        root.remove(floating, root.indexOf(end) + end.size() - floating);
    }
    const qsizetype note = root.indexOf(QStringLiteral("<note "));
    // Everything from the first note up to the span ending in " after" is cut as one piece, with
    // the inline objects that stand between them. This depends on the order of content in
    // textXMLEveryKindOfContent: a note has to come first and the " after" span behind the last
    // object that holds text.
    const qsizetype after = root.indexOf(QStringLiteral(" after</c>"), note);
    return root.left(note) + root.mid(after);
}

// Makes control and private-use characters readable in failure messages: U+000D becomes <000d> and
// U+F600 becomes <f600>. Characters from U+0020 up to U+F2FF, such as U+00AD and U+2028, stay as
// they are. Both sides of a comparison have to go through it.
QString textXMLVisible(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x20 || c.unicode() >= 0xF300 ? QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                                           : QString(c);
    return out;
}

using TextXMLTest = DocumentTest;

TEST_F(TextXMLTest, EveryKindOfContentComesBackDeeplyEqualAndIsWrittenAgainByteForByte)
{
    TextXMLAuthorContext authors;
    auto text = textXMLEveryKindOfContent();
    // Written with 3, all levels with styles, and read with 11, which is 3 | 8: the added bit has
    // the reader close the text with U+0003, the end the original has.
    auto package = textXMLPackage(text.get(), 3);
    const QString xml = documentMainXML(package.get());
    pf::Ref<pf::Error> error;
    auto read = textXMLReadPackage(package.get(), 11, &error);
    ASSERT_TRUE(read) << (error ? error->description().toStdString() : std::string()) << xml.toStdString();
    // The characters are compared first, since a difference there is far easier to read than a
    // failed deep comparison.
    EXPECT_EQ(textXMLVisible(read->string()).toStdString(), textXMLVisible(text->string()).toStdString());
    // Comments are equal only to themselves (by the identifier they have while
    // the document is open): they are compared by what they say.
    EXPECT_TRUE(VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        textXMLWithoutComments(read.get()).get(), textXMLWithoutComments(text.get()).get(), true, false))
        << xml.toStdString();
    // Makes up for the comments taken out above: the runs they cover and what they say are
    // compared in a form that does not depend on identifiers.
    EXPECT_EQ(textXMLCommentRuns(read.get()), textXMLCommentRuns(text.get()));
    // Tables keep the number they were read with, so nothing differs.
    EXPECT_EQ(textXMLWritten(read.get(), 3).toStdString(), xml.toStdString());
    // A single match in the whole XML shows that the table is written once.
    EXPECT_EQ(xml.count(QStringLiteral("<table><identification value=")), 1);

    // Two lists whose start numbers differ stay two lists.
    EXPECT_EQ(xml.count(QStringLiteral("<list ")), 2);
    // The search string runs over the end of one tag into the next, so it also fixes the order:
    // the floating elements come directly after the start tag that carries start-at.
    EXPECT_NE(xml.indexOf(QStringLiteral("start-at='7'><floating-elements><element ")), -1);
    EXPECT_NE(xml.indexOf(QStringLiteral("level-1-start='5' level-9-start='2'")), -1);
    // The comment that runs to the end has no end marker and still covers
    // the last character.
    EXPECT_EQ(xml.count(QStringLiteral("<annotation-end-marker")), 1);
    // Asks at the very last character, because a comment without an end marker has to be closed by
    // the end of the text. A reader that dropped it, or stopped one character early, would give no
    // set here.
    auto* last = pf::as<pf::Set>(read->attributeAtIndex(kAnnotationsKey, read->length() - 1, nullptr));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->count(), 1u);

    // What is written is well-formed XML.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("main.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    // Closing writes out what is still buffered; xmllint opens the file by its path and would
    // otherwise see a cut-off document.
    file.close();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // Fails as well when xmllint is not installed, because a process that did not start cannot
    // finish. The test therefore needs the tool on the path and does not skip itself.
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}


// A page range's characters take its attributes as they are read; floating
// elements that a file names only after the range's text still reach every
// character of the range.
TEST_F(TextXMLTest, FloatingElementsAfterTheTextOfTheirPageRangeReachAllOfIt)
{
    TextXMLAuthorContext authors;
    auto text = textXMLEveryKindOfContent();
    auto package = textXMLPackage(text.get(), 3);
    const QString xml = documentMainXML(package.get());
    const QString endTag = QStringLiteral("</floating-elements>");
    const qsizetype start = xml.indexOf(QStringLiteral("<floating-elements>"));
    const qsizetype end = xml.indexOf(endTag, start);
    ASSERT_GE(start, 0);
    ASSERT_GE(end, 0);
    QString moved = xml;
    // Takes the block with both its tags, so that removing and inserting it moves whole elements
    // and the XML stays well formed.
    const QString block = moved.mid(start, end + endTag.size() - start);
    moved.remove(start, block.size());
    // The index start is still good after the removal, as nothing before it changed. The first
    // </page-range> from there on closes the range the block was taken from, so the block ends up
    // after that range's text but still inside it.
    moved.insert(moved.indexOf(QStringLiteral("</page-range>"), start), block);

    // Only main.xml is replaced in the copied map. The other files of the package stay, so
    // whatever the text refers to in them can still be read.
    std::map<QString, pf::Ref<pf::FileWrapper>> files = package->fileWrappers();
    files[QStringLiteral("main.xml")] = pf::FileWrapper::regularFileWithContents(moved.toUtf8());
    auto inOrder = textXMLReadPackage(package.get(), 11);
    auto late = textXMLReadPackage(pf::FileWrapper::directoryWithFileWrappers(files).get(), 11);
    ASSERT_TRUE(inOrder);
    ASSERT_TRUE(late) << moved.toStdString();
    // The reference is the text read from the unmoved package rather than the original, so the
    // position of the block is the one thing that differs between the two sides.
    EXPECT_TRUE(VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
        textXMLWithoutComments(late.get()).get(), textXMLWithoutComments(inOrder.get()).get(), true, false));
    // Not vacuous: the elements cover the same characters in both reads.
    uint64_t first = 0;
    // Looks for the first character that has floating elements; the assertion after the loop
    // catches a text without any, where the loop runs to the end.
    while (first < inOrder->length() && !inOrder->attributeAtIndex(kFloatingElementsKey, first, nullptr))
        ++first;
    ASSERT_LT(first, inOrder->length());
    pf::Range expected, found;
    // The longest effective range joins neighbouring runs with the same value, so changes of other
    // attributes, such as a new span, do not cut the range short.
    inOrder->attributeAtIndexLongestEffectiveRangeInRange(kFloatingElementsKey, first, &expected, pf::makeRange(0, inOrder->length()));
    ASSERT_NE(late->attributeAtIndexLongestEffectiveRangeInRange(kFloatingElementsKey, first, &found, pf::makeRange(0, late->length())),
              nullptr);
    EXPECT_EQ(found.location, expected.location);
    EXPECT_EQ(found.length, expected.length);
    // With the elements on one character only, equal ranges would prove little about reaching the
    // whole page range.
    EXPECT_GT(found.length, 1u);
}

TEST_F(TextXMLTest, TheElementsOfEachLevelNestAsTheFlagsSay)
{
    auto text = textXMLEveryKindOfContent();
    // The counts are those of elements expected in the main text alone; lengthChange is the length
    // after reading less the length of the original.
    struct Case {
        int32_t flags;
        int pageRanges, sections, paragraphs;
        int64_t lengthChange;
    };
    // Without paragraphs a break only ends a span: texts written so hold none.
    for (const Case c : {Case{3, 2, 3, 10, 0}, Case{2, 0, 0, 10, 0}, Case{0, 0, 0, 0, 1 - 10}}) {
        auto package = textXMLPackage(text.get(), c.flags);
        // Notes and text boxes hold paragraphs of their own, which would be counted too if the
        // whole XML were searched.
        const QString xml = textXMLMainText(documentMainXML(package.get()));
        EXPECT_EQ(xml.count(QStringLiteral("<page-range ")), c.pageRanges) << c.flags;
        EXPECT_EQ(xml.count(QStringLiteral("<section ")), c.sections) << c.flags;
        EXPECT_EQ(xml.count(QStringLiteral("<p ")), c.paragraphs) << c.flags;
        // Page and column breaks are elements inside a span, so they are expected once at each
        // setting, even where no paragraph is written.
        EXPECT_EQ(xml.count(QStringLiteral("<page-break/>")), 1) << c.flags;
        EXPECT_EQ(xml.count(QStringLiteral("<column-break/>")), 1) << c.flags;
        // Bit 8 is added for the reader only, so that each text gets its closing U+0003 back
        // whatever levels it was written with.
        auto read = textXMLReadPackage(package.get(), c.flags | 8);
        ASSERT_TRUE(read) << c.flags;
        EXPECT_EQ(int64_t(read->length()), int64_t(text->length()) + c.lengthChange) << c.flags;
    }
    // Without styles no "style" attribute is written, and the text reads
    // back without any.
    auto bare = textXMLPackage(text.get(), 3 | 4);
    EXPECT_EQ(textXMLMainText(documentMainXML(bare.get())).indexOf(QStringLiteral("<c style=")), -1);
    // 15 is 3 | 4 | 8. The reader has to be given bit 4 as well, since it would otherwise insist
    // on the style references that were left out.
    auto read = textXMLReadPackage(bare.get(), 15);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->attributeAtIndex(kCharacterStyleKey, 0, nullptr));
    EXPECT_FALSE(read->attributeAtIndex(xml_paragraph_style, 0, nullptr));
}

TEST_F(TextXMLTest, HandWrittenTextsReadAsTheFormatSays)
{
    // The texts are UTF-16 literals because many of the expected characters lie in the private-use
    // area and are easiest to check by their code.
    struct Case {
        const char* label;
        int32_t flags;
        const char16_t* content;
        const char16_t* expected;   // none: the read fails
    };
    // Secondary selection marks add the aspect index to a base, and only 1 to 15 count: end 2
    // gives U+F312 and point 15 gives U+F32F, while 0, 16, 257 and a missing index give nothing.
    // Document variables count down from U+F800 for 1 to 20: 1 gives U+F7FF, 20 gives U+F7EC. In
    // the case of sixteen units, U+F600 is unit 16, the first of the second block, U+FFFD is unit
    // 31, its last, and U+FFFC opens the third.
    const Case cases[] = {
        {"empty main text", 15, u"<page-range><section><p><c/></p></section></page-range>", u"\u0003"},
        {"page break", 14, u"<p><c>a<page-break/></c></p><p><c>b</c></p>", u"a\u000Cb\u0003"},
        {"column break", 14, u"<p><c>a<column-break/></c></p><p><c>b</c></p>", u"a\uF503b\u0003"},
        {"ends of section and page range", 15,
         u"<page-range><section><p><c>a</c></p><p><c>b</c></p></section><section><p><c>c</c></p></section></page-range>"
         u"<page-range><section><p><c>d</c></p></section></page-range>",
         u"a\rb\uF502c\uF501d\u0003"},
        {"paragraphs without the end of text", 6, u"<p><c>a</c></p><list><p><c>b</c></p></list>", u"a\rb\r"},
        {"spans alone", 12, u"<c>a<tab/>b</c><c>c</c>", u"a\tbc\u0003"},
        {"plain inlines", 12,
         u"<c><soft-hyphen/><line-break/><dir-break-space/><total-number-of-pages/><page-number/><selection-anchor/>"
         u"<selection-end/><selection-insertion-point/></c>",
         u"\u00AD\u2028\uF500\uF6FF\uF800\uF300\uF310\uF320\u0003"},
        {"secondary selections", 12,
         u"<c><secondary-selection-end aspect-index='0'/><secondary-selection-end aspect-index='2'/>"
         u"<secondary-selection-point aspect-index='15'/><secondary-selection-anchor aspect-index='16'/>"
         u"<secondary-selection-anchor aspect-index='257'/><secondary-selection-anchor/></c>",
         u"\uF312\uF32F\u0003"},
        {"document variables", 12,
         u"<c><document-variable index='21'/><document-variable index='1'/><document-variable index='20'/>"
         u"<document-variable index='0'/><document-variable/></c>",
         u"\uF7FF\uF7EC\u0003"},
        {"unknown elements are skipped, their text joins the span", 14,
         u"<unknown>x</unknown><p><odd/><c>a<odd>b<deeper>c</deeper></odd>d</c>e</p>", u"abcd\u0003"},
        {"a note element read without inline objects is span text", 64 | 12,
         u"<c>a<note stream='nsm-0'>inner</note>b</c>", u"ainnerb\u0003"},
        {"placeholders as text are marked", 12, u"<c>a\uF600b\uFFFC</c>",
         u"a[### error - illegal character ###]b[### error - illegal character ###]\u0003"},
        {"placeholders at the edges of a block of sixteen units, high units that are none", 12,
         u"<c>aaaaaaaaaaaaaaaa\uF600bbbbbbbbbbbbbb\uFFFD\uFFFC\uF400\uF702</c>",
         u"aaaaaaaaaaaaaaaa[### error - illegal character ###]bbbbbbbbbbbbbb\uFFFD[### error - illegal character ###]"
         u"\uF400[### error - illegal character ###]\u0003"},
        {"a table without rows leaves nothing", 12, u"<c>a<table><identification value='3'/><rows/></table>b</c>", u"ab\u0003"},
        {"an unknown pooled reference stops the read", 12, u"<c over='co-4'>a</c>", nullptr},
        {"a comment marker naming nothing stops the read", 12, u"<c>a<annotation-start-marker annotation='an-0'/></c>",
         nullptr},
        {"a style reference is required with styles", 10, u"<p><c>a</c></p>", nullptr},
        {"a comment marker without its comment stops the read", 12, u"<c>a<annotation-end-marker/></c>", nullptr},
    };
    for (const Case& c : cases) {
        // fromUtf16 without a length stops at the first zero unit, so a case can hold any
        // character but U+0000.
        auto read = textXMLReadHandWritten(QString::fromUtf16(c.content), c.flags);
        // A refused text must give no result at all, not a shortened one, and there is then
        // nothing further to compare.
        if (!c.expected) {
            EXPECT_FALSE(read) << c.label;
            continue;
        }
        ASSERT_TRUE(read) << c.label;
        EXPECT_EQ(textXMLVisible(read->string()).toStdString(), textXMLVisible(QString::fromUtf16(c.expected)).toStdString()) << c.label;
    }
}

TEST_F(TextXMLTest, RepeatedAndChangingAttributesReadAsWritten)
{
    // Paragraphs and spans that repeat the attributes of the one before
    // them, and some that change one value or leave one out.
    auto read = textXMLReadHandWritten(
        QString::fromUtf16(u"<p dir='rtl'><c var='c'>a</c><c var='c'>b</c><c>c</c><c var='d'>d</c><c var='c'>e</c></p>"
                           u"<p dir='rtl'><c var='c'>f</c></p><p dir='ltr'><c var='c'>g</c></p><p><c>h</c></p>"
                           u"<p dir='rtl'><c var='c' marker='3'>i</c></p>"),
        14);
    ASSERT_TRUE(read);
    // This has to hold before the loops run, since both tables below go by character index: a to e
    // are 0 to 4, f is 6, g is 8, h is 10 and i is 12, with paragraph ends between them.
    ASSERT_EQ(textXMLVisible(read->string()), textXMLVisible(QStringLiteral("abcde\rf\rg\rh\ri\u0003")));
    // var='c' reads as 2, var='d' as 3 and a span without var as 0. Index 2 is the telling one: it
    // has to fall back to 0 and not keep the 2 of the span before it.
    const int variations[] = {2, 2, 0, 3, 2, -1, 2, -1, 2, -1, 0, -1, 2};
    for (uint64_t i = 0; i < std::size(variations); ++i) {
        if (variations[i] < 0)
            continue;   // a paragraph's end
        EXPECT_EQ(read->attributeAtIndex(kCharacterStyleVariationKey, i, nullptr),
                  VXCharacterStyleVariation::characterStyleVariationWithValue(variations[i]))
            << i;
    }
    // One letter for each character: 0 to 7 are the two right-to-left paragraphs with their ends,
    // 8 to 11 the paragraph marked ltr and the one without dir, which takes the default, and 12
    // the last one. The bound leaves out the literal's terminating zero.
    const char directions[] = "rrrrrrrrllllr";
    for (uint64_t i = 0; i < std::size(directions) - 1; ++i)
        EXPECT_EQ(read->attributeAtIndex(xml_direction, i, nullptr),
                  directions[i] == 'r' ? VXParagraphDirection::rightToLeft() : VXParagraphDirection::leftToRight())
            << i;
    EXPECT_FALSE(read->attributeAtIndex(kMarkerKey, 0, nullptr));
    EXPECT_TRUE(read->attributeAtIndex(kMarkerKey, 12, nullptr)) << "the last span names a marker";
}

// The reader gathers the characters of a run before it appends them: a
// table read after characters of its own run, or at the start of the
// paragraph after them, still stands after them.
TEST_F(TextXMLTest, TablesStandWhereTheyStoodAmongTheCharactersAroundThem)
{
    const auto around = textXMLCharacters();
    // Builds a new table at each call, so the case with two tables in a row has two separate ones.
    // The table's characters get the attributes of the text around them, which puts the table in
    // the same run as its neighbours.
    const auto table = [&] {
        return VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
            tabletest::makeTextTable(tabletest::makeDefinition(VXTableStyle::defaultTableStyle()),
                                     {{QStringLiteral("a1"), QStringLiteral("b1")}}),
            around.get());
    };
    // A case is a function that fills a builder, so that each one starts from an empty text; the
    // loop adds the closing paragraph end for all of them.
    struct Case {
        const char* name;
        std::function<void(TextXMLBuilder&)> build;
    };
    const Case cases[] = {
        {"after characters of its run", [&](TextXMLBuilder& b) { b.add(QStringLiteral("before ")).add(table()).add(QStringLiteral(" after")); }},
        {"at the start of the next paragraph",
         [&](TextXMLBuilder& b) {
             // Ends the first paragraph before the table is added, so the characters still being
             // gathered belong to an earlier paragraph than the table.
             b.add(QStringLiteral("first")).endParagraph(0x000D);
             b.add(table()).add(QStringLiteral("second"));
         }},
        {"two after characters", [&](TextXMLBuilder& b) { b.add(QStringLiteral("ab")).add(table()).add(table()); }},
    };
    for (const Case& c : cases) {
        TextXMLBuilder b;
        c.build(b);
        // U+0003 is the end a reader with bit 8 produces, so the built text and the one read back
        // can be equal.
        b.endParagraph(0x0003);
        pf::Ref<pf::Error> error;
        auto read = textXMLRead(textXMLWritten(b.text(), 3), 11, &error);
        ASSERT_TRUE(read) << c.name << ": " << (error ? error->description().toStdString() : std::string());
        EXPECT_EQ(textXMLVisible(read->string()).toStdString(), textXMLVisible(b.text()->string()).toStdString()) << c.name;
        // Compares whether a row group is there, character by character, and not which one, as
        // reading makes objects of its own. A table set down before the gathered characters would
        // show as a shift.
        for (uint64_t i = 0; i < b.length(); ++i)
            EXPECT_EQ(read->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr) != nullptr,
                      b.text()->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr) != nullptr)
                << c.name << " at " << i;
    }
}

// A run's characters arrive in pieces (text, tabs, breaks, a paragraph's
// end) and are appended together once its attributes change: each character
// keeps its own span's attributes and equal neighbours share one run, also
// where a break is written over a run's last character or an object comes
// between two pieces.
TEST_F(TextXMLTest, RunsReadInPiecesKeepTheirSpansAttributes)
{
    struct Case {
        const char* label;
        int32_t flags;
        const char16_t* content;
        const char16_t* expected;
        // The end of a paragraph, section or page range takes the letter of the last span before
        // it, as does the closing U+0003. In the first case "ccccddcc" is a, tab, b and the line
        // break, then c with its paragraph end, then d with the end of the text.
        const char* variations;   // per character: 'c' or 'd' as written, '-' none given
        // Counts runs over the whole text, so equal neighbours that were not joined show up even
        // when each character's value is right.
        uint64_t runs;
    };
    // The mark for an illegal character is 35 characters long, so the last case expects 2 + 35 + 1
    // = 38 letters: a and the tab, the mark, and the end of the text. In the section case "ccddd"
    // "d" the break after a keeps c, and b, its break, c and the end form one run of d.
    const Case cases[] = {
        {"pieces of one span, then another", 14,
         u"<p><c var='c'>a<tab/>b<line-break/></c><c var='d'>c</c></p><p><c var='c'>d</c></p>",
         u"a\tb\u2028c\rd\u0003", "ccccddcc", 3},
        {"a paragraph's end in the run of its last span", 14, u"<p><c var='d'>a</c></p><p><c var='d'>b</c></p>",
         u"a\rb\u0003", "dddd", 1},
        {"the end of a section and of a page range written over a run's end", 15,
         u"<page-range><section><p><c var='c'>a</c></p></section><section><p><c var='d'>b</c></p></section></page-range>"
         u"<page-range><section><p><c var='d'>c</c></p></section></page-range>",
         u"a\uF502b\uF501c\u0003", "ccddd" "d", 2},
        {"spans alone", 12, u"<c var='c'>a</c><c>b<tab/></c><c var='c'>c</c>", u"ab\tc\u0003", "c--cc", 3},
        {"a table without rows between two pieces", 12,
         u"<c var='d'>a<table><identification value='3'/><rows/></table>b</c>", u"ab\u0003", "ddd", 1},
        {"marked placeholders among pieces", 12, u"<c var='c'>a<tab/>\uF600</c>",
         u"a\t[### error - illegal character ###]\u0003", "cc" "ccccccccccccccccccccccccccccccccccc" "c", 1},
    };
    const auto expectRead = [](const char* label, int32_t flags, const QString& content, const QString& expected,
                               const std::string& variations, uint64_t expectedRuns) {
        auto read = textXMLReadHandWritten(content, flags);
        ASSERT_TRUE(read) << label;
        ASSERT_EQ(textXMLVisible(read->string()).toStdString(), textXMLVisible(expected).toStdString()) << label;
        // Stops here on a wrong length, because the loop below uses the same index for the text
        // and for the letters.
        ASSERT_EQ(read->length(), variations.size()) << label;
        for (uint64_t i = 0; i < read->length(); ++i) {
            const int value = variations[i] == 'c' ? 2 : variations[i] == 'd' ? 3 : 0;
            EXPECT_EQ(read->attributeAtIndex(kCharacterStyleVariationKey, i, nullptr),
                      VXCharacterStyleVariation::characterStyleVariationWithValue(value))
                << label << ", character " << i;
        }
        uint64_t runs = 0;
        // The body moves on to the end of the run found at the current place, and the loop's step
        // counts it. Runs are taken as the text stores them, without asking for a joined range,
        // since the joining is what is being tested.
        for (uint64_t at = 0; at < read->length(); ++runs) {
            pf::Range run;
            read->attributesAtIndex(at, &run);
            at = run.location + run.length;
        }
        EXPECT_EQ(runs, expectedRuns) << label;
    };
    for (const Case& c : cases)
        expectRead(c.label, c.flags, QString::fromUtf16(c.content), QString::fromUtf16(c.expected), c.variations, c.runs);
    // A run longer than the reader gathers goes to the text in pieces, in order.
    const QString a(700, u'a'), b(700, u'b'), x(1500, u'x');
    expectRead("a long run in pieces", 14,
               QStringLiteral("<p><c var='c'>%1<tab/>%2</c><c var='c'>%3</c><c var='d'>y</c></p>").arg(a, b, x),
               a + u'\t' + b + x + QStringLiteral("y\u0003"), std::string(2901, 'c') + "dd", 2);
}

TEST_F(TextXMLTest, MissingAttributesTakeTheirDefaults)
{
    // Reads as "a", paragraph end, "b", U+0003, so index 0 is the paragraph outside the list and
    // index 2 the one inside it. Both name the same list level, so only the surrounding list
    // element can make the difference.
    auto read = textXMLReadHandWritten(
        QString::fromUtf16(u"<page-range><section><p list-level='2'><c>a</c></p><list><p list-level='2'><c>b</c></p></list>"
                           u"</section></page-range>"),
        15);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->attributeAtIndex(kColumnOrderKey, 0, nullptr), VXColumnOrder::leftToRight());
    EXPECT_EQ(read->attributeAtIndex(xml_direction, 0, nullptr), VXParagraphDirection::leftToRight());
    EXPECT_FALSE(read->attributeAtIndex(kListLevel, 0, nullptr)) << "a list level outside a list is ignored";
    EXPECT_TRUE(read->attributeAtIndex(kListLevel, 2, nullptr));
    EXPECT_EQ(read->attributeAtIndex(kCharacterStyleVariationKey, 0, nullptr),
              VXCharacterStyleVariation::characterStyleVariationWithValue(0));
    // With bit 16 a span without var gets no variation attribute, where the read above gave it the
    // variation 0. This lets a caller tell "not given" from "given as 0".
    auto explicitVariations = textXMLReadHandWritten(QStringLiteral("<c>a</c>"), 4 | 16);
    ASSERT_TRUE(explicitVariations);
    EXPECT_FALSE(explicitVariations->attributeAtIndex(kCharacterStyleVariationKey, 0, nullptr));
}

TEST_F(TextXMLTest, TextsLackingStylesAreWrittenWithTheDefaultStylesAndReadBack)
{
    // Readers refuse an element without its style; a text that lacks one
    // must still read back with every character.
    struct Case {
        const char* name;
        std::vector<QString> removedKeys;
    };
    const Case cases[] = {
        {"run without character style", {kCharacterStyleKey}},
        {"run without character style or variation", {kCharacterStyleKey, kCharacterStyleVariationKey}},
        {"paragraph without style or direction", {xml_paragraph_style, xml_direction}},
        {"no page range or section style", {kPageStyleKey, kSectionStyleKey}},
    };
    for (const Case& c : cases) {
        auto text = textXMLParagraphs(QString::fromUtf16(u"Shalom שלום\rsecond"))->mutableCopy();
        // Characters 3 to 12 run from the l in "Shalom" over the Hebrew word and the paragraph end
        // to the s of "second". The gap thus begins and ends inside a word and crosses a
        // paragraph, and index 5, checked below, lies in it.
        const pf::Range stripped = pf::makeRange(3, 10);
        // Character attributes are taken from the middle part only, so runs with and without a
        // style stand side by side; paragraph, section and page attributes are taken from the
        // whole text.
        for (const QString& key : c.removedKeys)
            text->removeAttributeRange(key, c.removedKeys.front() == kCharacterStyleKey ? stripped : pf::makeRange(0, text->length()));
        pf::Ref<pf::Error> error;
        auto read = textXMLRead(textXMLWritten(text.get(), 3), 11, &error);
        ASSERT_TRUE(read) << c.name << ": " << (error ? error->description().toStdString() : std::string());
        // Spans may be split differently where a style is missing, but no character may be lost or
        // doubled.
        EXPECT_EQ(read->string(), text->string()) << c.name;
        // Styles read from the archive's pool are new objects of the same name.
        auto* characterStyle = pf::as<VXCharacterStyle>(read->attributeAtIndex(kCharacterStyleKey, 5, nullptr));
        auto* paragraphStyle = pf::as<VXParagraphStyle>(read->attributeAtIndex(xml_paragraph_style, 5, nullptr));
        // Has to stop the test here, as the names are read through both pointers next.
        ASSERT_TRUE(characterStyle && paragraphStyle) << c.name;
        EXPECT_EQ(characterStyle->styleName(), VXCharacterStyle::defaultCharacterStyle()->styleName()) << c.name;
        EXPECT_EQ(paragraphStyle->styleName(), VXParagraphStyle::defaultParagraphStyle()->styleName()) << c.name;
        // These are checked in each case, also where nothing was removed from them, so a default
        // put in for one level must not push out the style of another.
        EXPECT_TRUE(read->attributeAtIndex(kPageStyleKey, 5, nullptr)) << c.name;
        EXPECT_TRUE(read->attributeAtIndex(kSectionStyleKey, 5, nullptr)) << c.name;
        EXPECT_EQ(read->attributeAtIndex(xml_direction, 5, nullptr), VXParagraphDirection::leftToRight()) << c.name;
        EXPECT_EQ(read->attributeAtIndex(kCharacterStyleVariationKey, 5, nullptr),
                  VXCharacterStyleVariation::characterStyleVariationWithValue(0))
            << c.name;
    }
}

TEST_F(TextXMLTest, NotesAreDroppedWhenTheReaderAsksAndHiddenChangesArePackedAgain)
{
    auto text = textXMLEveryKindOfContent();
    auto package = textXMLPackage(text.get(), 3);
    // Hidden text is written as characters, with its record.
    EXPECT_NE(documentMainXML(package.get()).indexOf(QStringLiteral("<c style='cs-0' deletion='cid-1'> hidden</c>")), -1);
    auto packed = textXMLReadPackage(package.get(), 11);
    ASSERT_TRUE(packed);
    // Reading turns the span back into one U+F40E and takes its words out of the string; both are
    // checked, since either could happen without the other.
    EXPECT_NE(packed->string().indexOf(QChar(0xF40E)), -1);
    EXPECT_EQ(packed->string().indexOf(QStringLiteral(" hidden")), -1);

    // 11 | 32 changes the reader only; the package still holds the note.
    auto withoutNotes = textXMLReadPackage(package.get(), 11 | 32);
    ASSERT_TRUE(withoutNotes);
    EXPECT_EQ(withoutNotes->string().indexOf(QChar(0xF600)), -1);
    // A note takes up one character in the text, so leaving it out shortens the text by exactly
    // one. Any other difference would mean that the note's inner text leaked in or that
    // neighbouring characters were lost.
    EXPECT_EQ(withoutNotes->length(), packed->length() - 1);
    const pf::Range last = pf::makeRange(withoutNotes->length() - 1, 1);
    // The end of the text must outlive the removal, as it belongs to the last paragraph and not to
    // the note.
    EXPECT_EQ(withoutNotes->characterAtIndex(last.location), QChar(0x0003));
}

TEST_F(TextXMLTest, ObjectsThatAreMissingAreWrittenAsVisibleMarks)
{
    const std::pair<char16_t, const char*> cases[] = {
        {0xF401, "[### error - invalid table ###]"},   {0xF600, "[### error - invalid note ###]"},
        {0xF6FD, "[### error - invalid autotitle ###]"}, {0xF702, "[### error - invalid hyperink ###]"},
        {0xF703, "[### error - invalid index mark ###]"}, {0xF706, "[### error - invalid table formula ###]"},
        {0xFFFC, "[### error - invalid inline graphic ###]"}, {0xF701, "[### error - invalid custom inline ###]"},
    };
    for (const auto& [character, mark] : cases) {
        // The placeholder gets plain character attributes and none that holds an object, which is
        // the state the writer has to cope with. The letters on both sides show that the mark
        // stands in the placeholder's position.
        auto text = pf::AttributedString::create(QStringLiteral("a") + QChar(character) + QStringLiteral("b"), textXMLCharacters());
        const QString xml = textXMLWritten(text.get(), 0);
        EXPECT_NE(xml.indexOf(QStringLiteral("a%1b").arg(QString::fromLatin1(mark))), -1) << xml.toStdString();
        // Flags 0 leave out bit 8, so no U+0003 is added and the string can be compared exactly.
        auto read = textXMLRead(xml, 0);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->string(), QStringLiteral("a%1b").arg(QString::fromLatin1(mark))) << "the mark is read back as text";
    }
}

TEST_F(TextXMLTest, PageOverridesOfOlderArchivesAreBroughtUpToDateByThePageStyle)
{
    TextXMLBuilder b;
    uint64_t start = 0;
    b.add(QStringLiteral("x")).endParagraph(0x0003);
    // Both styles cover everything from start, that is "x" and its end, so the writer produces a
    // single page range with a single section.
    b.endRange(&start, {{kSectionStyleKey, pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle())},
                        {kPageStyleKey, pf::Ref<pf::Object>(VXPageStyle::defaultPageStyle())}});
    QString xml = textXMLWritten(b.text(), 3);
    // Archives before format 16 stored the page kind as an override.
    xml.replace(QStringLiteral("<page-range style='pgs-0'"), QStringLiteral("<page-range style='pgs-0' over='pgo-0'"));
    xml.replace(QStringLiteral("</pooled-objects>"),
                QStringLiteral("<page-overrides ref='pgo-0'><page-style-type value='even-odd'/></page-overrides></pooled-objects>"));
    // 15 and 16 lie on either side of the change: the same XML must be converted for the older
    // version and left alone for the newer one.
    for (const auto& [version, converted] : {std::pair{15, true}, std::pair{16, false}}) {
        QString old = xml;
        // Works on a fresh copy for each version. The search text has to be the version the writer
        // puts out now; once that number changes, nothing is replaced here and both cases would be
        // read as current archives.
        old.replace(QStringLiteral("writer-version='24'"), QStringLiteral("writer-version='%1'").arg(version));
        auto read = textXMLRead(old, 11);
        ASSERT_TRUE(read) << version;
        // The two checks go together: a converted text has lost the old override and gained the
        // one for different odd and even pages, and an unconverted one has the reverse.
        EXPECT_EQ(read->attributeAtIndex(kPageStyleTypeOverride_deprecated, 0, nullptr) == nullptr, converted) << version;
        EXPECT_EQ(read->attributeAtIndex(kDifferentOddAndEvenPagesOverride, 0, nullptr) != nullptr, converted) << version;
    }
}

} // namespace
