// RTF read into the system's text: real files against the office suite's
// plain reading of them, and small inputs for each kind of content.

#include "document/package/VXShowingBounds.h"
#include "rtf/rtfexport/VXRTFExporter.h"
#include "attributes/styles/VXArrayBasedStyleEnvironment.h"
#include "rtf/rtfimport/VXRTFFontManager.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "rtf/rtfimport/VXRTFParser.h"
#include "exchange-programs/tests/RTFImportTestSupport.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/tabs/VXTabGroup.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structure-operations/conversions/VXRTFTextImport.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/values/VXFloat.h"
#include "pf/Array.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"

#include "pf/Number.h"
#include "pf/Set.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "platform/testing/TestSupport.h"

#include <QRegularExpression>

#include <QSet>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QImage>

#include <optional>

using namespace rtftest;

namespace {

// Puts the body behind a header with a single font, which \deff0 makes the font in force from the
// start. A body may begin with further tables, since it follows the font table directly.
QByteArray rtfDocument(const QByteArray& body) { return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}" + body + "}"; }

// The table row groups of a text, one for each row's mark, in order.
std::vector<VXNewTableRowGroup*> rtfRowGroupsOf(const pf::AttributedString* text)
{
    const QString plain = text->string();
    std::vector<VXNewTableRowGroup*> groups;
    // The search goes on from at + 1, so marks side by side give an entry each. A mark without a
    // group gives a null entry, which keeps the index in step with the marks; callers check for it
    // before use.
    for (qsizetype at = plain.indexOf(QChar(0xF401)); at >= 0; at = plain.indexOf(QChar(0xF401), at + 1))
        groups.push_back(dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(at), nullptr)));
    return groups;
}

// Answers the attribute at the first character of the first place where the word occurs, so a
// test's word must not occur earlier in its text, not even inside another word. A null answer can
// mean a missing attribute or a missing word; the check on the position tells them apart, as a
// test that expects no attribute would otherwise pass on a misspelt word.
pf::Object* attributeAt(VXRTFIDocumentBuilder* builder, const QString& key, const QString& before)
{
    const QString plain = builder->text()->string();
    const qsizetype at = plain.indexOf(before);
    EXPECT_GE(at, 0) << before.toStdString();
    return at < 0 ? nullptr : builder->text()->attributeAtIndex(key, uint64_t(at), nullptr);
}

QStringList soffice(const QString& name)
{
    QString text = QString::fromUtf8(fixture(name + QStringLiteral(".soffice.txt")));
    // Taken out before plainParagraphs sees it: there U+FEFF counts as white space, and one
    // between two letters would come out as a space.
    text.remove(QChar(0xFEFF));
    auto paragraphs = pf::MutableAttributedString::create(text);
    // The stored reading goes through the same tidying as the import's text, so differences in
    // blanks, tabs and empty lines do not count on either side.
    return plainParagraphs(paragraphs.get());
}

// ---- real files ----

TEST(RTFImportFixtures, PlainTextEqualsTheOfficeSuitesReadingParagraphByParagraph)
{
    for (const QString& name : {QStringLiteral("multilingual"), QStringLiteral("notes"), QStringLiteral("structures"),
                               QStringLiteral("edge"), QStringLiteral("book4"), QStringLiteral("tpl-1simple"), QStringLiteral("tpl-3modern"), QStringLiteral("tpl-cnt-022"),
                               QStringLiteral("picture")}) {
        // Declared inside the loop, so nothing from one file is still in the document when the
        // next is read.
        VXRTFImportedDocument document;
        pf::Ref<pf::Error> error;
        ASSERT_TRUE(VXRTFImportDocument(fixture(name + QStringLiteral(".rtf")), &document, &error)) << name.toStdString();
        QStringList ours = plainParagraphs(document.text.get());
        QStringList theirs = soffice(name);
        // The office suite writes a list's bullet as text of the item.
        for (QString& paragraph : theirs)
            paragraph.remove(QRegularExpression(QStringLiteral("^\\x{2022} ")));
        // The import may have written a bullet of its own, so it is removed here as well. A label
        // of bullet and tab has already become bullet and space in plainParagraphs, which is the
        // form the pattern looks for at the start of a paragraph.
        for (QString& paragraph : ours)
            paragraph.remove(QRegularExpression(QStringLiteral("^\\x{2022} ")));
        // Comparing the whole lists also catches a paragraph that was lost, added, split or moved,
        // not just a changed word.
        EXPECT_EQ(ours, theirs) << name.toStdString();
    }
}

TEST(RTFImportFixtures, OfficeSuiteFileKeepsFormattingDirectionTablesAndLinks)
{
    auto builder = builtRTF(fixture(QStringLiteral("multilingual.rtf")));
    ASSERT_TRUE(builder);
    // The attributes below are read after the styles are built, so the check covers both the
    // parser's setting of them and their still being found on the text after this step.
    builder->buildStyles(nullptr);
    auto* font = dynamic_cast<VXCharacterFont*>(attributeAt(builder.get(), kCharacterMainFontKey, QStringLiteral("bold")));
    ASSERT_TRUE(font);
    // In the traits, bit 2 is bold and bit 1 is italic. Each check tests its one bit, so a face
    // with further traits passes too; the face's name is printed because the fonts installed
    // decide which face was found.
    EXPECT_TRUE(font->fontTraits() & 2u) << font->faceName().toStdString();
    auto* italic = dynamic_cast<VXCharacterFont*>(attributeAt(builder.get(), kCharacterMainFontKey, QStringLiteral("italic")));
    ASSERT_TRUE(italic);
    EXPECT_TRUE(italic->fontTraits() & 1u);
    // Compared by pointer, here and for alignment and direction: the check holds only where the
    // lookup by value answers the same shared object that the text carries.
    EXPECT_EQ(attributeAt(builder.get(), kCharacterLineTypeKey, QStringLiteral("underlined")), VXLineType::lineTypeWithValue(1));
    EXPECT_EQ(attributeAt(builder.get(), xml_alignment, QStringLiteral("A centred")), VXParagraphAlignment::alignmentWithValue(1));
    EXPECT_EQ(attributeAt(builder.get(), xml_direction, QStringLiteral("שלום")), VXParagraphDirection::rightToLeft());
    EXPECT_EQ(attributeAt(builder.get(), xml_direction, QStringLiteral("مرحبا")), VXParagraphDirection::rightToLeft());
    // The counter-check to the two lines above: without it, a reader that made every paragraph run
    // right to left would pass.
    EXPECT_EQ(attributeAt(builder.get(), xml_direction, QStringLiteral("Import")), VXParagraphDirection::leftToRight());

    const QString plain = builder->text()->string();
    auto* link = dynamic_cast<VXHyperlink*>(
        builder->text()->attributeAtIndex(kHyperlinkKey, uint64_t(plain.indexOf(QChar(0xF702))), nullptr));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->urlString(), QStringLiteral("https://example.org/page?x=1"));
    EXPECT_EQ(link->displayText()->string(), QStringLiteral("the example site"));
    // One mark stands for one row group. Rows joined by a cell merged downwards share a group, so
    // the count can be lower than the number of rows in a file.
    EXPECT_EQ(plain.count(QChar(0xF401)), 2);
}

TEST(RTFImportFixtures, StructuresFileKeepsNotesHeadersCommentsChangesAndMergedCells)
{
    VXRTFImportedDocument document;
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXRTFImportDocument(fixture(QStringLiteral("structures.rtf")), &document, &error));
    pf::MutableAttributedString* text = document.text.get();
    const QString plain = text->string();

    // One stream for the footnotes and one for the endnotes.
    ASSERT_EQ(document.noteStreams.size(), 2u);
    const qsizetype footnote = plain.indexOf(QChar(0xF600));
    auto* note = dynamic_cast<VXNote*>(text->attributeAtIndex(kInlineNoteKey, uint64_t(footnote), nullptr));
    ASSERT_TRUE(note);
    EXPECT_EQ(plainParagraphs(note->text()), QStringList{QStringLiteral("The footnote says this.")});
    // The second note mark in the text belongs to the endnote. It has to be in a stream other than
    // the footnote's, as notes are numbered by stream and the two kinds would otherwise share one
    // count.
    auto* endnote = dynamic_cast<VXNote*>(text->attributeAtIndex(kInlineNoteKey, uint64_t(plain.indexOf(QChar(0xF600), footnote + 1)), nullptr));
    ASSERT_TRUE(endnote);
    EXPECT_NE(endnote->stream(), note->stream());

    // Headers and footers are not part of the running text. They hang on it as attributes that
    // hold a text of their own, so the first character already has to carry them.
    auto* header = dynamic_cast<pf::AttributedString*>(text->attributeAtIndex(QStringLiteral("oddHeaderTextOverride"), 0, nullptr));
    auto* footer = dynamic_cast<pf::AttributedString*>(text->attributeAtIndex(QStringLiteral("oddFooterTextOverride"), 0, nullptr));
    ASSERT_TRUE(header);
    ASSERT_TRUE(footer);
    EXPECT_EQ(plainParagraphs(header), QStringList{QStringLiteral("Running header text")});
    EXPECT_EQ(plainParagraphs(footer), QStringList{QStringLiteral("Running footer text")});

    // Comments are kept as a set on the characters they cover, which leaves room for more than one
    // on the same character; here exactly one is expected.
    auto* comments = dynamic_cast<pf::Set*>(text->attributeAtIndex(kAnnotationsKey, uint64_t(plain.indexOf("commented")), nullptr));
    ASSERT_TRUE(comments);
    ASSERT_EQ(comments->count(), 1u);
    auto* comment = dynamic_cast<VXAnnotation*>(comments->anyObject());
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->author()->name(), QStringLiteral("Omar Reviewer"));
    EXPECT_EQ(plainParagraphs(comment->content()), QStringList{QStringLiteral("A comment on this.")});

    EXPECT_TRUE(document.trackChangesOn);
    auto* insertion = dynamic_cast<VXCharacterInsertionDeletion*>(
        text->attributeAtIndex(kCharacterInsertionKey, uint64_t(plain.indexOf("inserted with")), nullptr));
    ASSERT_TRUE(insertion);
    EXPECT_EQ(insertion->author()->name(), QStringLiteral("Rivka Editor"));
    // Text after the insertion must carry no mark. Looking at the inserted words alone would not
    // show an insertion that ran on to the end.
    EXPECT_FALSE(text->attributeAtIndex(kCharacterInsertionKey, uint64_t(plain.indexOf("ends.")), nullptr));

    auto* bookmark = dynamic_cast<VXBookmark*>(text->attributeAtIndex(kInlineBookmarkKey, uint64_t(plain.indexOf(QChar(0xF6FB))), nullptr));
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(bookmark->xRefTargetID(), QStringLiteral("mark1"));

    auto* firstRow = dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(plain.indexOf(QChar(0xF401))), nullptr));
    ASSERT_TRUE(firstRow);
    ASSERT_EQ(firstRow->cellCount(), 2u);
    // The grid counts columns, not points: the first cell spans columns 0 and 1, so the second
    // starts at column 2 although it is the cell with index 1.
    EXPECT_EQ(firstRow->cellAtIndex(0)->gridRect().size.width, 2);
    EXPECT_EQ(firstRow->cellAtIndex(1)->gridRect().origin.x, 2);
}

TEST(RTFImportFixtures, OfficeSuitePictureKeepsItsSize)
{
    VXRTFImportedDocument document;
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXRTFImportDocument(fixture(QStringLiteral("picture.rtf")), &document, &error));
    const QString plain = document.text->string();
    ASSERT_EQ(plain.count(QChar(0xFFFC)), 1);
    auto* picture = dynamic_cast<VXInlineImage*>(
        document.text->attributeAtIndex(kInlineElementObjectKey, uint64_t(plain.indexOf(QChar(0xFFFC))), nullptr));
    ASSERT_TRUE(picture);
    // 4 cm × 2 cm as the office suite draws it.
    EXPECT_NEAR(picture->frameSize().width, 113.4, 0.5);
    // In points, 4 cm are 4 / 2.54 × 72 = 113.39 and 2 cm are 56.69; the half point of tolerance
    // leaves room for rounding in the sizes the file stores.
    EXPECT_NEAR(picture->frameSize().height, 56.7, 0.5);
}

// ---- small inputs ----

TEST(RTFImportText, ReadsCharactersEscapesAndUnicodeWords)
{
    struct Case {
        QByteArray body;
        QString text;
    };
    const Case cases[] = {
        {"Hello\\par World", QStringLiteral("Hello\rWorld")},
        // the fallback after a Unicode word is skipped, also when it is an escape
        {"\\u1488\\'3f x", QStringLiteral("\u05D0 x")},
        {"{\\uc0\\u1488 x}\\u1489?", QStringLiteral("\u05D0x\u05D1")},
        // negative parameters stand for units above 0x7FFF
        {"\\u-3913?", QStringLiteral("\u2022")},
        {"{\\*\\unknown skipped {\\b nested}}kept", QStringLiteral("kept")},
        {"{\\unknown read}", QStringLiteral("read")},
        {"a\\tab b\\line c\\page d\\~e\\emdash", QStringLiteral("a\tb\u2028c\fd\u00A0e\u2014")},
        {"{\\upr{ansi}{\\*\\ud{unicode}}}", QStringLiteral("unicode")},
    };
    for (const Case& c : cases) {
        auto builder = builtRTF(rtfDocument(c.body));
        ASSERT_TRUE(builder);
        // Every text the builder finishes ends with U+0003, which the table of cases leaves out
        // and this line adds.
        EXPECT_EQ(builder->text()->string(), c.text + QChar(0x0003)) << c.body.constData();
    }
}

TEST(RTFImportText, AParagraphThatStartsAPageGetsItsPageBreak)
{
    struct Case {
        QByteArray body;
        QString text;
    };
    // In the first case both First and Second ask for a page break, but only Second gets one,
    // since nothing stands before First. The expected text is First, paragraph mark, form feed,
    // Second: the break belongs to the start of the new paragraph and not to the end of the old
    // one.
    const Case cases[] = {
        // as the office suite writes it: the word after the paragraph reset
        {"\\pard\\plain\\pagebb\\ql First\\par \\pard\\plain\\pagebb\\ql{\\f0 Second}\\par \\pard\\plain Third\\par",
         QStringLiteral("First\rSecond\rThird\r").replace(QStringLiteral("\rSecond"), QStringLiteral("\r\fSecond"))},
        // "pagebb0" asks for nothing; a header's paragraph stays in the header
        {"\\pard A\\par\\pard\\pagebb0 B\\par{\\header\\pard\\pagebb H\\par}C\\par", QStringLiteral("A\rB\rC\r")},
    };
    for (const Case& c : cases) {
        auto builder = builtRTF(rtfDocument(c.body));
        ASSERT_TRUE(builder);
        QString plain = builder->text()->string();
        plain.remove(QChar(0x0003));
        // The form feed is spelled out on both sides, so a failure shows where the break stands.
        // The replacement changes plain itself, while the case is constant and needs a copy.
        EXPECT_EQ(plain.replace(QChar(u'\f'), QStringLiteral("<page>")), QString(c.text).replace(QChar(u'\f'), QStringLiteral("<page>")))
            << c.body.constData();
    }
}

// Paragraphs that name a list of the file's list table but carry no label
// text are numbered from the table, as the office suite numbers them
// (levels, their number formats, start and what follows the number); a
// paragraph with a label text of its own keeps that one alone.
TEST(RTFImportText, ListParagraphsWithoutLabelTextAreNumberedFromTheListTable)
{
    // In \leveltext the first byte is the length, and a byte from 0 up stands for the number of
    // that level. So \'02\'00. is the number of level 0 and a full stop, which gives "1.", and
    // \'03(\'00) with capital Roman numerals from 4 gives "(IV)". What follows the label is a tab
    // for \levelfollow0, or where the word is absent, and a space for \levelfollow1. A paragraph
    // reaches its list in two steps: \ls1 picks an override, and that names the list by its
    // identifier, 100.
    const QByteArray tables =
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0{\\leveltext\\'02\\'00.;}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}}"
        "\\listid100}{\\list\\listtemplateid2{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}}\\listid200}"
        "{\\list{\\listlevel\\levelnfc1\\levelstartat4\\levelfollow1{\\leveltext\\'03(\\'00);}}\\listid300}}"
        "{\\*\\listoverridetable{\\listoverride\\listid100\\listoverridecount0\\ls1}{\\listoverride\\listid200\\ls2}"
        "{\\listoverride\\listid300\\ls3}}";
    // The order of the paragraphs matters. Second comes after two items one level down and still
    // has to be 2., so deeper items must not disturb the count above them. Own label brings "(V) "
    // with it in \listtext, and a second label made from the table would show up before it. \ls9
    // is in no override, so its paragraph stays bare.
    auto builder = builtRTF(rtfDocument(tables + "\\pard\\ls1\\ilvl0 First\\par\\pard\\ls1\\ilvl1 Sub one\\par\\pard\\ls1\\ilvl1 Sub two\\par"
                                                 "\\pard\\ls1\\ilvl0 Second\\par\\pard Plain\\par\\pard\\ls2 Bullet\\par"
                                                 "\\pard\\ls3 Roman\\par{\\listtext (V) }\\pard\\ls3 Own label\\par\\pard\\ls9 Unknown\\par"));
    ASSERT_TRUE(builder);
    QString plain = builder->text()->string();
    plain.remove(QChar(0x0003));
    // Skipping empty parts drops the piece after the last paragraph mark; without that the list
    // would have one entry too many.
    EXPECT_EQ(plain.split(QChar(0x000D), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("1.\tFirst"), QStringLiteral("a)\tSub one"), QStringLiteral("b)\tSub two"),
                           QStringLiteral("2.\tSecond"), QStringLiteral("Plain"), QStringLiteral("\u2022\tBullet"),
                           QStringLiteral("(IV) Roman"), QStringLiteral("(V) Own label"), QStringLiteral("Unknown")}));
}

// What other programs refuse as text is replaced as it is read: a saved
// document then always reads back.
TEST(RTFImportText, NoncharactersAndUnpairedSurrogatesBecomeReplacementCharacters)
{
    const QString fffd(QChar(0xFFFD));
    struct Case {
        QByteArray body;
        QString text;
    };
    // A parameter below zero stands for 65536 plus itself: -10179 is 0xD83D and -8704 is 0xDE00,
    // which together make U+1F600. -9217 and -8193 also make a pair, but of a noncharacter, so the
    // two units give one replacement and not two. In the last two cases the first half of a pair
    // is still waiting when the text or the group ends; it has to be settled there, before the
    // following paragraph mark is written.
    const Case cases[] = {
        {"a\\u-1?b", "a" + fffd + "b"},
        {"\\u-2?\\u-560?\\u-545?", fffd + fffd + fffd},                        // U+FFFE, U+FDD0, U+FDEF
        {"\\u-10179?\\u-8704?", QString::fromUcs4(U"\U0001F600")},             // a pair stays
        {"\\u-9217?\\u-8193?", fffd},                                           // U+10FFFF
        {"a\\u-10179?b\\u-8704?c", "a" + fffd + "b" + fffd + "c"},             // halves apart
        {"\\u-10179?", fffd},
        {"{\\b \\u-10179?}\\par x", fffd + "\rx"},
    };
    for (const Case& c : cases) {
        auto builder = builtRTF(rtfDocument(c.body));
        ASSERT_TRUE(builder);
        EXPECT_EQ(builder->text()->string(), c.text + QChar(0x0003)) << c.body.constData();
    }
}

// A paragraph past what a document may show stops the import with one
// message; cells are texts of their own and count apart.
TEST(RTFImportText, ParagraphsBeyondWhatADocumentMayShowAreRefused)
{
    const qsizetype bound = qsizetype(VXShowingMaximumParagraphLength);
    // One half is within the bound, and two of them always pass it, also for an odd bound: for 10
    // or 11 a half is 6, and two are 12.
    const QByteArray half(bound / 2 + 1, 'x');
    EXPECT_EQ(importFailure(rtfDocument(half + half)), VXTooLargeToOpenReason(VXParagraphLengthBeyondShowingBounds()));
    // The same number of characters with a paragraph mark in the middle is read, so the bound
    // holds for each paragraph and not for the whole text.
    EXPECT_EQ(importFailure(rtfDocument(half + "\\par " + half)), QString());
    EXPECT_EQ(importFailure(rtfDocument("\\trowd\\cellx1000\\cellx2000\\intbl " + half + "\\cell " + half + "\\cell\\row")),
              QString());
}

TEST(RTFImportText, FailsClearlyOnInputThatIsNotRTF)
{
    // Without an \rtf word the input is refused, whereas in the next line an empty group ahead of
    // the real one is passed over.
    EXPECT_EQ(importFailure("{\\b x}"), QStringLiteral("File is not a valid RTF file"));
    EXPECT_EQ(importFailure("{}{\\rtf1 x}"), QString());
    EXPECT_EQ(importFailure("{\\rtf1 {\\pict\\pngblip 0g}}"), QStringLiteral("unexpected non-hex character"));
    // The table's only entry is number 0, with no name, so author 3 lies beyond its end.
    EXPECT_EQ(importFailure("{\\rtf1{\\revtbl;}\\revauth3 x}"), QStringLiteral("revision author 3 is not in the revision table"));
    // The input is well formed with all its groups closed; only their depth, twice the limit and
    // more, makes it fail.
    EXPECT_EQ(importFailure("{\\rtf1 " + QByteArray(2000, '{') + QByteArray(2000, '}') + "}"),
              QStringLiteral("groups nested deeper than 1000"));
    // This input breaks two rules, as it also holds far fewer bytes than it announces. The
    // expected message shows that the fixed limit of 67108864 bytes is tested before the bytes
    // left in the file.
    EXPECT_EQ(importFailure("{\\rtf1 {\\pict\\pngblip\\bin2000000000 " + QByteArray(100, 'x') + "}}"),
              QStringLiteral("\\bin2000000000: binary data larger than 67108864 bytes"));
    // The blank after \bin200 ends the word and is not data. What is left are the 100 x and the
    // two closing braces, hence 102.
    EXPECT_EQ(importFailure("{\\rtf1 {\\pict\\pngblip\\bin200 " + QByteArray(100, 'x') + "}}"),
              QStringLiteral("\\bin200: unexpected end of file, 102 bytes left for the binary data"));
    // Bytes of every value end in a clear error, never anything else.
    QByteArray garbage;
    // 7919 is odd, so the values run through all 256 bytes in every 256 steps. The largest
    // product, 199999 × 7919, is about 1.58 billion and still fits a 32-bit int; a much longer
    // loop would not.
    for (int i = 0; i < 200000; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    // The reason is not compared, since any clear message will do. importFailure itself checks the
    // name of the exception, and an exception of another type would leave it and fail the test.
    importFailure("{\\rtf1 " + garbage);
}

TEST(RTFImportText, AFileWithUnclosedGroupsAStrayBraceAndABadEscapeOpensWithWhatWasRead)
{
    // Cut off in the middle of its last paragraph, with one "}" too many
    // and one malformed escape before that.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}First\\'zz line.\\par}}"
                           "Second {\\b bold} line.\\par {\\i Third";
    VXRTFImportedDocument document;
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXRTFImportDocument(rtf, &document, &error)) << error->localizedDescription().toStdString();
    // The bad escape goes as a whole, with both letters after the apostrophe: First\'zz line.
    // comes out as First line. and no zz stays behind.
    EXPECT_EQ(plainParagraphs(document.text.get()),
              (QStringList{QStringLiteral("First line."), QStringLiteral("Second bold line."), QStringLiteral("Third")}));
    // The counts follow from the input: of the two braces after the first \par, one closes the
    // \rtf1 group and the other matches nothing. The group of bold is closed properly, so only the
    // group of Third is still open at the end.
    EXPECT_EQ(document.repairs, QStringLiteral("repaired: closed 1 group(s) left open at the end; dropped 1 unmatched "
                                               "\"}\"; dropped 1 invalid hex escape(s)"));
    // This word stands after the stray brace, outside the \rtf1 group. That it is bold shows that
    // control words still work there and not only that the letters arrive.
    const qsizetype bold = document.text->string().indexOf(QStringLiteral("bold"));
    auto* font = dynamic_cast<VXCharacterFont*>(document.text->attributeAtIndex(kCharacterMainFontKey, uint64_t(bold), nullptr));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->fontTraits() & 2u) << font->faceName().toStdString();
}

TEST(RTFImportText, DamagedInputStillGivesAnEndedText)
{
    const QByteArray cases[] = {
        "{\\rtf1 x}\\field y",                                              // a destination outside every group
        "{\\rtf1 \\trowd\\cellx100\\intbl a}",                                // a row left open
        "{\\rtf1 \\trowd\\cellx100\\intbl a\\cell\\row{\\*\\atnauthor{\\field x}}}",  // a table ended inside a string
        "{\\rtf1 \\cell\\row\\ftnalt{\\listtext 1.}}",                         // marks outside what they belong to
    };
    // Each input goes straight to the parser with nothing to catch an exception, so one that is
    // raised fails the test by itself.
    for (const QByteArray& rtf : cases) {
        VXRTFIDocumentBuilder builder(nullptr, nullptr);
        VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, &builder, nullptr)->parseRTF();
        const QString text = builder.text()->string();
        // Has to stop the test on an empty text, because the last character is taken next and an
        // empty string has none.
        ASSERT_FALSE(text.isEmpty()) << rtf.constData();
        EXPECT_EQ(text.back(), QChar(0x0003)) << rtf.constData();
        // Nothing is checked after this call; it has to get through a text whose rows, cells and
        // fields were left in disorder.
        builder.buildStyles(nullptr);
    }
}

TEST(RTFImportFormatting, CharacterWordsSetTheirAttributes)
{
    // The groups' texts run together to sizenonedblstrednocolorsuphlcapsup. Each word looked up
    // must therefore occur first at its own place: "up", for one, would be found inside "sup". In
    // the colour table the empty part before the first semicolon is entry 0, so \cf1 is the red
    // and \cf2 lies past the end.
    auto builder = builtRTF(rtfDocument(
        "{\\colortbl;\\red255\\green0\\blue0;}{\\fs25 size}{\\ul0 none}{\\uldb dbl}{\\strike st}{\\cf1 red}{\\cf2 nocolor}"
        "{\\super sup}{\\highlight0 hl}{\\scaps caps}{\\up6 up}"));
    ASSERT_TRUE(builder);
    auto* size = dynamic_cast<pf::Number*>(attributeAt(builder.get(), kCharacterMainSizeKey, QStringLiteral("size")));
    ASSERT_TRUE(size);
    // \fs counts half points: 25 / 2 = 12.5.
    EXPECT_EQ(size->doubleValue(), 12.5);   // half points kept, as other programs read them
    EXPECT_EQ(attributeAt(builder.get(), kCharacterLineTypeKey, QStringLiteral("none")), VXLineType::lineTypeWithValue(0));
    EXPECT_EQ(attributeAt(builder.get(), kCharacterLineTypeKey, QStringLiteral("dbl")), VXLineType::lineTypeWithValue(17));
    EXPECT_EQ(attributeAt(builder.get(), kCharacterLineTypeKey, QStringLiteral("st")), VXLineType::lineTypeWithValue(2));
    auto* red = dynamic_cast<VXColor*>(attributeAt(builder.get(), kCharacterColorKey, QStringLiteral("red")));
    ASSERT_TRUE(red);
    EXPECT_TRUE(red->isEqual(VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1).get()));
    // A colour number the table does not have sets no colour, and must not take over the red of
    // the group before.
    EXPECT_FALSE(attributeAt(builder.get(), kCharacterColorKey, QStringLiteral("nocolor")));
    EXPECT_EQ(attributeAt(builder.get(), kCharacterSupersubKey, QStringLiteral("sup")), VXSupersubType::supersubWithValue(1));
    EXPECT_EQ(attributeAt(builder.get(), kCharacterBackgroundTypeKey, QStringLiteral("hl")), VXFillType::fillTypeWithValue(0));
    EXPECT_EQ(attributeAt(builder.get(), kCharacterCaseTypeKey, QStringLiteral("caps")), VXCaseType::caseTypeWithValue(2));
}

// The application's answers about RTF language codes, over the delegate
// the program installed, while it lives.
class LanguageCodeDelegate : public VXEditGlobalDelegate {
public:
    // Keeps the delegate installed so far and takes its place; the destructor puts it back.
    // Objects of this class must therefore end in the reverse order of their making. The pointer
    // is not owned, and there must already be a delegate, as the two default answers are passed on
    // to it.
    LanguageCodeDelegate() : previous_(VXEditGlobalDelegateManager::delegate()) { VXEditGlobalDelegateManager::setDelegate(this); }
    ~LanguageCodeDelegate() override { VXEditGlobalDelegateManager::setDelegate(previous_); }
    pf::Ref<VXTextLanguage> defaultLanguage() override { return previous_->defaultLanguage(); }
    pf::Ref<VXStyleSet> getDefaultStyleSet() override { return previous_->getDefaultStyleSet(); }
    pf::Ref<VXTextLanguage> languageForRTFLanguageCode(int32_t code) override
    {
        if (code == 1037)
            return pf::Ref<VXTextLanguage>(VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("he")));
        if (code == 1025)
            return pf::Ref<VXTextLanguage>(VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("ar")));
        // Null says that the code is not known, upon which the text keeps the language it has.
        return nullptr;
    }

private:
    VXEditGlobalDelegate* previous_;
};

// "lang" gives the text the language of its code and "deflang" the default
// that "plain" goes back to; a code the application does not know leaves the
// language as it was, and a language the caller imposes wins over both.
TEST(RTFImportFormatting, LanguageCodesGiveTheApplicationsLanguages)
{
    // Has to live through every parse below, as the codes are looked up through the installed
    // delegate while the RTF is read.
    LanguageCodeDelegate languages;
    VXTextLanguage* hebrew = VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("he"));
    VXTextLanguage* arabic = VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("ar"));
    // In the second group \lang1037 sets Hebrew and \lang9999, unknown to the delegate, leaves it
    // so. In the third \plain takes Hebrew away again and returns to the default code 1025, which
    // is Arabic.
    const QByteArray rtf = "{\\rtf1\\ansi\\deflang1025\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}"
                           "{\\lang1037 hebrew}{\\lang1037\\lang9999 unknown}{\\lang1037\\plain deflt}}";
    auto builder = builtRTF(rtf);
    ASSERT_TRUE(builder);
    EXPECT_EQ(attributeAt(builder.get(), kTextLanguageKey, QStringLiteral("hebrew")), hebrew);
    EXPECT_EQ(attributeAt(builder.get(), kTextLanguageKey, QStringLiteral("unknown")), hebrew);
    EXPECT_EQ(attributeAt(builder.get(), kTextLanguageKey, QStringLiteral("deflt")), arabic);

    VXTextLanguage* imposed = VXTextLanguage::registeredTextLanguageWithID(QStringLiteral("en"));
    // Built by hand because builtRTF passes no language. Here neither \lang1037 nor the default
    // behind \plain may replace the one given to the constructor.
    VXRTFIDocumentBuilder overridden(nullptr, imposed);
    overridden.setBlockFontMatchingPanel(true);
    VXRTFParser::initWithRTFDataDocumentBuilderProgressNotifier(rtf, &overridden, nullptr)->parseRTF();
    EXPECT_EQ(attributeAt(&overridden, kTextLanguageKey, QStringLiteral("hebrew")), imposed);
    EXPECT_EQ(attributeAt(&overridden, kTextLanguageKey, QStringLiteral("deflt")), imposed);
}

TEST(RTFImportFormatting, ParagraphWordsResolveMarginsAlignmentTabsAndSpacing)
{
    // The stops run from 10 to 1000 twips, that is from half a point to 50 points in steps of half
    // a point, and are more than the importer keeps.
    QByteArray manyTabs;
    for (int i = 1; i <= 100; ++i)
        manyTabs += "\\tx" + QByteArray::number(i * 10);
    auto builder = builtRTF(rtfDocument("\\pard\\li720\\fi-720 hang\\par"
                                        "\\pard\\fi-720 first\\par"
                                        "\\pard\\rtlpar\\ql rtl\\par"
                                        "\\pard\\sl360\\slmult1 lines\\par"
                                        "\\pard\\tqc\\tx1440 tabs\\par"
                                        "\\pard" + manyTabs + " many\\par"
                                        "\\pard\\deftab-720 negative\\par"
                                        "\\pard\\deftab1 tiny\\par"));
    ASSERT_TRUE(builder);
    auto* hang = dynamic_cast<VXParagraphMargins*>(attributeAt(builder.get(), xml_margins, QStringLiteral("hang")));
    ASSERT_TRUE(hang);
    // The start is where the later lines begin and the indent where the first one does: 720 twips
    // are 36 points, and 720 - 720 = 0.
    EXPECT_EQ(hang->start(), 36);
    EXPECT_EQ(hang->indent(), 0);
    auto* first = dynamic_cast<VXParagraphMargins*>(attributeAt(builder.get(), xml_margins, QStringLiteral("first")));
    ASSERT_TRUE(first);
    // With \fi-720 alone the first line would begin at -36, outside the column. The paragraph is
    // moved right as a whole, so it gets the same pair of values as the hanging one above.
    EXPECT_EQ(first->start(), 36);
    EXPECT_EQ(first->indent(), 0);
    EXPECT_EQ(attributeAt(builder.get(), xml_alignment, QStringLiteral("rtl")), VXParagraphAlignment::alignmentWithValue(2));
    auto* lines = dynamic_cast<VXLineSpacing*>(attributeAt(builder.get(), xml_line_spacing, QStringLiteral("lines")));
    ASSERT_TRUE(lines);
    // With \slmult1 the value counts in 240ths of a line: 360 / 240 = 1.5 lines.
    EXPECT_TRUE(lines->isEqual(VXLineSpacing::initWithMethodNumber(0, 1.5).get()));

    // Answers the positions of a paragraph's tab stops in points. An ASSERT macro can only stand
    // in a function that returns nothing, so a missing group is reported by EXPECT and gives an
    // empty list.
    auto positions = [&](const QString& word) {
        std::vector<double> at;
        auto* tabs = dynamic_cast<VXTabGroup*>(attributeAt(builder.get(), xml_tab_stops, word));
        EXPECT_TRUE(tabs);
        if (tabs)
            for (const auto& tab : tabs->tabs())
                at.push_back(tab->position());
        return at;
    };
    // One centred tab at 72 pt, then default tabs every 36 pt before the
    // 432 pt frame ends.
    const std::vector<double> tabs = positions(QStringLiteral("tabs"));
    // Stops the test on an empty list before its first, second and last entries are read.
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(tabs.front(), 72);
    EXPECT_EQ(tabs[1], 108);
    // The stop at 432 is left out since the frame ends there, so the last one is 432 - 36 = 396.
    // The same rule gives the eleven stops of the next paragraph, 36 to 396.
    EXPECT_EQ(tabs.back(), 396);
    // A negative spacing is the default one; a tiny one is bounded.
    EXPECT_EQ(positions(QStringLiteral("negative")).size(), 11u);
    // One twip is 0.05 point, so default stops that close would come to more than 8600 across the
    // 432 points.
    EXPECT_EQ(positions(QStringLiteral("tiny")).size(), size_t(VXRTFMaxDefaultTabStops));
    // The first 64 of a hundred stops at every half point, then the defaults
    // from 36 to 396 points.
    const std::vector<double> many = positions(QStringLiteral("many"));
    ASSERT_EQ(many.size(), size_t(VXRTFMaxTabStops) + 11);
    // Stop 64 is \tx640, and 640 / 20 = 32 points. The first default at 36 lies beyond it, so all
    // eleven defaults are added after the kept ones.
    EXPECT_EQ(many[size_t(VXRTFMaxTabStops) - 1], 32);
}

TEST(RTFImportFonts, FontTableEntriesMatchInstalledFamiliesOrFallBack)
{
    // The byte B7 is a middle dot in the usual Western code page but a bullet in the Symbol font.
    // The U+2022 looked for at the end of the test therefore shows which of the two was used. Font
    // 9 is not in the table, and its group follows others with fonts of their own, so it has to
    // fall back to the document's font.
    auto builder = builtRTF("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\froman NoSuchFamilyAnywhere;}"
                            "{\\f2\\ftech\\fcharset0 Symbol;}}{\\f0 known}{\\f1 missing}{\\f9 unlisted}{\\f2 \\'b7}}");
    ASSERT_TRUE(builder);
    auto family = [&](const QString& word) {
        auto* font = dynamic_cast<VXCharacterFont*>(attributeAt(builder.get(), kCharacterMainFontKey, word));
        return font ? font->familyName() : QString();
    };
    EXPECT_EQ(family(QStringLiteral("known")), QStringLiteral("DejaVu Sans"));
    // Which family stands in for the missing one depends on the machine, so the test asks only
    // that there is one and that it is not the name from the file.
    EXPECT_FALSE(family(QStringLiteral("missing")).isEmpty());
    EXPECT_NE(family(QStringLiteral("missing")), QStringLiteral("NoSuchFamilyAnywhere"));
    // A number the table does not list keeps the font in force.
    EXPECT_EQ(family(QStringLiteral("unlisted")), QStringLiteral("DejaVu Sans"));
    // The symbol font's bytes are read in its own encoding.
    EXPECT_TRUE(builder->text()->string().contains(QChar(0x2022)));
}

// A face that is not installed keeps the weight and slant the text asks
// for, in the document and in the RTF written back from it.
TEST(RTFImportFonts, BoldAndItalicSurviveAFamilyThatIsNotInstalled)
{
    // The missing fonts are declared as three different kinds, \froman, \fswiss and \fnil, because
    // the kind may lead to different substitutes and each has to keep bold and italic.
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\froman NoSuchFamilyAnywhere;}"
                           "{\\f2\\fswiss\\fcharset0 Gone Sans;}{\\f3\\fnil Gone Nil;}}"
                           "{\\f1\\b aa}{\\f1\\i bb}{\\f1\\b\\i cc}{\\f1 dd}{\\f2\\b ee}{\\f3\\i ff}{\\f2\\b\\i gg}}";
    auto builder = builtRTF(rtf);
    ASSERT_TRUE(builder);
    struct Case {
        const char* word;
        uint32_t traits;   // 1 italic, 2 bold
    };
    // The mask keeps only the two bits in question, so other traits of a substitute do not count.
    // The value 3 is bold with italic, and dd makes sure that plain text does not gain either.
    for (const Case& c : {Case{"aa", 2}, Case{"bb", 1}, Case{"cc", 3}, Case{"dd", 0}, Case{"ee", 2}, Case{"ff", 1}, Case{"gg", 3}}) {
        auto* font = dynamic_cast<VXCharacterFont*>(attributeAt(builder.get(), kCharacterMainFontKey, QString::fromLatin1(c.word)));
        ASSERT_TRUE(font) << c.word;
        EXPECT_EQ(font->fontTraits() & 3u, c.traits) << c.word << ": " << font->familyName().toStdString() << " "
                                                      << font->faceName().toStdString();
    }
    // Written back, each run says its weight and slant.
    VXRTFImportedDocument document;
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(VXRTFImportDocument(rtf, &document, &error));
    // The text has no notes, so the container given to the exporter holds no streams.
    auto container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::MutableArray::create().get(), VXFloat::initWithNumber(200).get(), VXBool::boolWithValue(1), VXBool::boolWithValue(0),
        nullptr, nullptr);
    const QByteArray back = VXRTFExporter::initWithDocumentString(document.text.get(), nullptr, container.get(), nullptr,
                                                                  false, true, false, false, 1)
                                ->produceRTF(nullptr, nullptr);
    // The exported bytes are read as new input, so the weight must have gone through the RTF
    // itself and cannot come from objects shared with the first document.
    auto reread = builtRTF(back);
    ASSERT_TRUE(reread);
    for (const char* word : {"aa", "cc", "ee", "gg"}) {
        auto* font = dynamic_cast<VXCharacterFont*>(attributeAt(reread.get(), kCharacterMainFontKey, QString::fromLatin1(word)));
        ASSERT_TRUE(font) << word;
        EXPECT_TRUE(font->fontTraits() & 2u) << word << "\n" << back.constData();
    }
}

// The user's saved choices come before the registry's match: a name mapped
// to an installed family and face takes them, one mapped to a family this
// machine lacks keeps that family; removing the mapping restores the match;
// a damaged mapping file reads as no mappings.
TEST(RTFImportFonts, SavedMappingsComeBeforeTheRegistrysMatch)
{
    // Gives the test a data directory of its own, so the first load finds no mappings and the
    // saves do not touch a user's file. It is declared before the environment object and so
    // outlives it.
    QTemporaryDir home;
    pftest::ScopedEnvironment dataHome("XDG_DATA_HOME", home.path());
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\froman NoSuchFamilyAnywhere;}"
                           "{\\f2\\fswiss Gone Sans;}}{\\f1 missing}{\\f2 gone}{\\f0 known}}";
    auto fontOf = [](VXRTFIDocumentBuilder* builder, const char* word) {
        return dynamic_cast<VXCharacterFont*>(attributeAt(builder, kCharacterMainFontKey, QString::fromLatin1(word)));
    };
    VXRTFFontManager& manager = VXRTFFontManager::sharedManager();
    // The manager is shared by the whole process and may hold a table from before, so the table is
    // loaded again once the data directory has changed.
    manager.loadFontMappingTable();
    EXPECT_TRUE(manager.fontMappingTable().empty());
    manager.addDefaultFontCharacterFont(QStringLiteral("NoSuchFamilyAnywhere"),
                                        VXCharacterFont::characterFontWithFamilyFace(QStringLiteral("DejaVu Serif"), QStringLiteral("Bold")).get());
    // Maps the name to itself. The family stays Gone Sans only because of this choice; the last
    // line of the test shows that without it another family is taken.
    manager.addDefaultFontCharacterFont(QStringLiteral("Gone Sans"),
                                        VXCharacterFont::initWithFamilyFaceCreateFMSubstitute(pf::str(QStringLiteral("Gone Sans")),
                                                                                              pf::str(QStringLiteral("Regular")), true).get());
    // The imports that follow work from what is saved here. Before the table is looked at or
    // changed again it has to be loaded anew, as is done further down.
    ASSERT_TRUE(manager.saveAndReleaseFontMappingTable());
    ASSERT_TRUE(QFileInfo::exists(VXRTFFontManager::fontMappingFilePath()));
    {
        auto builder = builtRTF(rtf);
        ASSERT_TRUE(builder);
        VXCharacterFont* missing = fontOf(builder.get(), "missing");
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->familyName(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(missing->faceName(), QStringLiteral("Bold"));
        VXCharacterFont* gone = fontOf(builder.get(), "gone");
        ASSERT_TRUE(gone);
        EXPECT_EQ(gone->familyName(), QStringLiteral("Gone Sans"));
        EXPECT_EQ(fontOf(builder.get(), "known")->familyName(), QStringLiteral("DejaVu Sans"));
    }
    manager.loadFontMappingTable();
    // Both names have to come back from the file, not just the one whose family is installed.
    ASSERT_EQ(manager.fontMappingTable().size(), 2u);
    manager.removeDefaultFont(QStringLiteral("NoSuchFamilyAnywhere"));
    ASSERT_TRUE(manager.saveAndReleaseFontMappingTable());
    {
        auto builder = builtRTF(rtf);
        ASSERT_TRUE(builder);
        EXPECT_NE(fontOf(builder.get(), "missing")->familyName(), QStringLiteral("DejaVu Serif"));
        // Removing one mapping must leave the other in force.
        EXPECT_EQ(fontOf(builder.get(), "gone")->familyName(), QStringLiteral("Gone Sans"));
    }
    {
        // Opening for writing empties the file, so the good mappings are gone. The content starts
        // like a binary property list and then breaks off, so that the first bytes alone do not
        // give it away. The block's end closes the file and writes it out before the table is
        // loaded.
        QFile damaged(VXRTFFontManager::fontMappingFilePath());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("bplist00 not a property list");
    }
    manager.loadFontMappingTable();
    EXPECT_TRUE(manager.fontMappingTable().empty());
    auto builder = builtRTF(rtf);
    ASSERT_TRUE(builder);
    // With no mappings left, the name that stayed as it was until now gets a substitute like any
    // other missing family.
    EXPECT_NE(fontOf(builder.get(), "gone")->familyName(), QStringLiteral("Gone Sans"));
}

TEST(RTFImportFonts, HandlingSettingDefaultsToShowingOnlyForUnmatchedNames)
{
    // The setting is read below a configuration directory that is empty at first, so the first
    // check sees the default and not a value saved earlier.
    QTemporaryDir home;
    pftest::ScopedEnvironment configHome("XDG_CONFIG_HOME", home.path());
    EXPECT_EQ(VXRTFFontManager::getImportHandling(), 2);
    // Zero is also what an absent number often reads as, so this value shows that a stored 0 is
    // told apart from nothing stored.
    VXRTFFontManager::setImportHandling(0);
    EXPECT_EQ(VXRTFFontManager::getImportHandling(), 0);
    // Setting null takes the entry away, after which the default is answered again.
    pf::UserDefaults::standard()->setObjectForKey(nullptr, VXImportRTFFontHandlingKey);
    EXPECT_EQ(VXRTFFontManager::getImportHandling(), 2);
}

// Cells merged across ("clmgf", "clmrg") become one cell spanning their
// columns; cells merged down ("clvmgf", "clvmrg") one cell spanning their
// rows, which then share a row group.
TEST(RTFImportTables, MergedCellsSpanTheirColumnsAndRows)
{
    // Every row still writes all three \cell words, also for cells that only continue another: the
    // second cell of the first row and the third of the second are empty. They must give no cells
    // of their own, so the six written in these two rows become four.
    auto builder = builtRTF(rtfDocument(
        "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000\\intbl wide\\cell\\cell tall\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\intbl a\\cell b\\cell\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl c\\cell d\\cell e\\cell\\row after"));
    ASSERT_TRUE(builder);
    pf::MutableAttributedString* text = builder->text();
    const QString plain = text->string();
    // The first two rows are one group, the third its own.
    ASSERT_EQ(plain.count(QChar(0xF401)), 2) << plain.toStdString();
    const qsizetype first = plain.indexOf(QChar(0xF401));
    auto* joined = dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(first), nullptr));
    // The two groups follow each other directly, so the second mark is one character after the
    // first.
    auto* last = dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(first + 1), nullptr));
    ASSERT_TRUE(joined && last);
    // Stops the test before the loop, which reads the cells 0 to 3 without asking again.
    ASSERT_EQ(joined->cellCount(), 4u);
    struct Expected {
        const char* text;
        int64_t x, y, width, height;
    };
    // In the order of the group's cells, row by row: wide covers columns 0 and 1 of row 0, and
    // tall stands in column 2 over rows 0 and 1. The second row therefore adds just a and b, at y
    // = 1.
    const Expected cells[] = {{"wide", 0, 0, 2, 1}, {"tall", 2, 0, 1, 2}, {"a", 0, 1, 1, 1}, {"b", 1, 1, 1, 1}};
    for (uint64_t i = 0; i < 4; ++i) {
        const VXGridRect rect = joined->cellAtIndex(i)->gridRect();
        const Expected& e = cells[i];
        EXPECT_EQ(joined->cellAtIndex(i)->contents()->string(), QString::fromLatin1(e.text) + QChar(0x0003));
        EXPECT_EQ(rect.origin.x, e.x) << e.text;
        EXPECT_EQ(rect.origin.y, e.y) << e.text;
        EXPECT_EQ(rect.size.width, e.width) << e.text;
        EXPECT_EQ(rect.size.height, e.height) << e.text;
    }
    EXPECT_EQ(last->cellCount(), 3u);
    // Rows are counted within their group, so the table's third row is row 0 of the second group.
    EXPECT_EQ(last->cellAtIndex(0)->gridRect().origin.y, 0);
}

// A table nested in a cell, as the office suite writes it, is read as its
// cells' paragraphs in the outer cell: the office suite's reading of its
// words, one paragraph each, and nothing of the stand-in for older readers.
TEST(RTFImportTables, ANestedTablesCellsAreParagraphsOfItsOuterCell)
{
    // The inner cells end with \nestcell, and their row's edges come only after them, in
    // \nesttableprops. All that time the outer row is still open with its own edges at 4000 and
    // 8000; its second cell begins with "inner 00" and does not end before "tail".
    auto builder = builtRTF(rtfDocument(
        "\\trowd\\cellx4000\\cellx8000\\pard\\intbl\\itap1 outer A\\cell"
        "\\pard\\intbl\\itap2 inner 00\\nestcell inner 01\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}"
        "{\\nonesttables\\par}\\pard\\intbl\\itap2 inner 10\\nestcell inner 11\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap1 tail\\cell\\row\\pard after\\par"));
    ASSERT_TRUE(builder);
    // As the office suite reads the file (its plain text).
    EXPECT_EQ(plainParagraphs(builder->text()),
              (QStringList{QStringLiteral("outer A"), QStringLiteral("inner 00"), QStringLiteral("inner 01"),
                           QStringLiteral("inner 10"), QStringLiteral("inner 11"), QStringLiteral("tail"), QStringLiteral("after")}));
}

// A table written whole inside a cell's group, as pandoc nests tables: the
// outer table keeps its own columns, and the inner cells are paragraphs of
// the outer cell, as the office suite reads their words.
TEST(RTFImportTables, ATableWrittenInsideACellKeepsTheOuterColumns)
{
    // One cell as pandoc writes it: a group that holds a paragraph group, with the \cell word
    // inside the outer of the two.
    const auto cell = [](const QByteArray& text) {
        return "{\\intbl {\\pard \\ql \\f0 \\sa0 \\li0 \\fi0 " + text + "\\par}\n\\cell}\n";
    };
    // The inner row uses the plain words \trowd, \cellx, \cell and \row, with nothing that gives a
    // nesting level. That it is nested shows only in the groups around it: it stands between the
    // \intbl and the \cell of an outer cell.
    const QByteArray inner = "{\\intbl {\n\\trowd \\trgaph120\n\\cellx2160\\cellx4320\n\\trkeep\\intbl\n{\n" + cell("inner 00")
                             + cell("inner 01") + "}\n\\intbl\\row}\n\\cell}\n";
    // The inner table in the second cell, then in the first.
    const QByteArray row = "{\n\\trowd \\trgaph120\n\\clbrdrb\\brdrs\\cellx4320\\clbrdrb\\brdrs\\cellx8640\n\\trkeep\\intbl\n{\n";
    // The row's opening text leaves two groups open, and the ending with \row closes them, so
    // whatever stands between has to be balanced cells. Here the table is in the first cell, with
    // an outer cell still to come after the inner \row.
    auto first = builtRTF(rtfDocument(row + inner + cell("Outer two") + "}\n\\intbl\\row}"));
    ASSERT_TRUE(first);
    EXPECT_EQ(plainParagraphs(first->text()),
              (QStringList{QStringLiteral("inner 00"), QStringLiteral("inner 01"), QStringLiteral("Outer two")}));
    auto builder = builtRTF(rtfDocument(row + cell("Outer one") + inner + "}\n\\intbl\\row}\n{\\pard \\ql \\f0 After the table.\\par}"));
    ASSERT_TRUE(builder);
    EXPECT_EQ(plainParagraphs(builder->text()), (QStringList{QStringLiteral("Outer one"), QStringLiteral("inner 00"),
                                                             QStringLiteral("inner 01"), QStringLiteral("After the table.")}));
    const QString plain = builder->text()->string();
    // A text without a row mark gives -1, which as an unsigned index would be huge. With 0
    // instead, the lookup finds no group and the check below reports it.
    auto* group = dynamic_cast<VXNewTableRowGroup*>(
        builder->text()->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(std::max<qsizetype>(0, plain.indexOf(QChar(0xF401)))), nullptr));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->cellCount(), 2u);
    // The outer edges 4320 and 8640 make two columns. Had the inner edge 2160 been added to them,
    // there would be three, and this cell would start at column 2 instead of 1.
    EXPECT_EQ(group->cellAtIndex(1)->gridRect().origin.x, 1);
    EXPECT_EQ(group->cellAtIndex(1)->gridRect().size.width, 1);
}

TEST(RTFImportTables, RowsBecomeRowGroupsWithColumnsFromEveryRowsEdges)
{
    // The three rows test different things: edges that differ between two rows of one table, a
    // cell without text, and a row with fewer edges than cells. The paragraph between the rows
    // makes the last one a table of its own.
    auto builder = builtRTF(rtfDocument("\\trowd\\clbrdrt\\brdrw40\\cellx2000\\cellx4000\\intbl one\\cell two\\cell\\row"
                                        "\\trowd\\cellx3000\\cellx4000\\intbl three\\cell\\cell\\row"
                                        "\\pard between\\par\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row after"));
    ASSERT_TRUE(builder);
    pf::MutableAttributedString* text = builder->text();
    const QString plain = text->string();
    ASSERT_EQ(plain.count(QChar(0xF401)), 3) << plain.toStdString();
    // The first two rows stand next to each other, so row 1 is one character after row 0. The
    // third comes after the paragraph between the tables and is found from the end.
    auto row = [&](int index) {
        const qsizetype at = index == 2 ? plain.lastIndexOf(QChar(0xF401)) : plain.indexOf(QChar(0xF401)) + index;
        return dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(at), nullptr));
    };
    ASSERT_TRUE(row(0) && row(1) && row(2));
    // Edges 100/200 and 150/200 make columns at 100, 150 and 200 points.
    EXPECT_EQ(row(0)->cellAtIndex(0)->gridRect().size.width, 1);
    // The columns are 0 to 100, 100 to 150 and 150 to 200 points. The second cell of the first row
    // runs from 100 to 200 and covers two of them; in the second row the first cell, 0 to 150,
    // does.
    EXPECT_EQ(row(0)->cellAtIndex(1)->gridRect().size.width, 2);
    EXPECT_EQ(row(1)->cellAtIndex(0)->gridRect().size.width, 2);
    EXPECT_EQ(row(1)->cellAtIndex(1)->gridRect().origin.x, 2);
    // A cell without text is kept and holds just the end mark.
    EXPECT_EQ(row(1)->cellAtIndex(1)->contents()->string(), QString(QChar(0x0003)));
    auto* top = dynamic_cast<VXCellBorder*>(row(0)->cellAtIndex(0)->overrides()->objectForKey(QStringLiteral("cell-border-top")));
    ASSERT_TRUE(top);
    // Border widths are in twips: 40 / 20 = 2 points.
    EXPECT_EQ(top->width(), 2.0);
    // Three cells with one edge word get edges 20 points apart.
    ASSERT_EQ(row(2)->cellCount(), 3u);
    EXPECT_EQ(row(2)->cellAtIndex(2)->gridRect().origin.x, 2);
    // The paragraph mark after the table is not part of it.
    const uint64_t after = uint64_t(plain.indexOf(QStringLiteral("after")));
    EXPECT_EQ(plain.at(qsizetype(after) - 1), QChar(0x000D));
    // The mark before "after" is there to part the text from the table. If it carried the row
    // group's attribute, the table would seem to go on over it.
    EXPECT_FALSE(text->attributeAtIndex(kInlineTableRowGroupKey, after - 1, nullptr));
}

// The runs of every cell come out with equal formatting: they share one
// character style, not one style each that the package then holds.
TEST(RTFImportTables, CellsOfEqualFormattingShareOneCharacterStyle)
{
    QByteArray rows;
    for (int row = 0; row < 20; ++row)
        rows += "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row";
    auto builder = builtRTF(rtfDocument(rows + "\\pard after"));
    ASSERT_TRUE(builder);
    // The character styles are looked for on the cells after this call, which puts them there.
    builder->buildStyles(nullptr);
    pf::MutableAttributedString* text = builder->text();
    const QString plain = text->string();
    // Holds addresses, so two styles with equal content but made apart would count as two and fail
    // the test.
    QSet<pf::Object*> styles;
    for (qsizetype at = plain.indexOf(QChar(0xF401)); at >= 0; at = plain.indexOf(QChar(0xF401), at + 1)) {
        auto* group = dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, uint64_t(at), nullptr));
        ASSERT_TRUE(group);
        for (uint64_t cell = 0; cell < group->cellCount(); ++cell)
            styles << group->cellAtIndex(cell)->contents()->attributeAtIndex(kCharacterStyleKey, 0, nullptr);
    }
    EXPECT_EQ(styles.size(), 1);
    // If no cell had a style, the set would hold a single null and its size would still be 1; this
    // line rules that out.
    EXPECT_FALSE(styles.contains(nullptr));
}

// Cells that read alike come out of cleaning and consolidation holding one
// set between them (the package writes each set once), while cells that
// read differently keep their own: a plain cell, a larger one, and a cell
// of both runs whose runs are the two sets of the others.
TEST(RTFImportTables, CellsReadAlikeShareTheirRunSetsAndOthersKeepTheirOwn)
{
    QByteArray rows;
    for (int row = 0; row < 6; ++row)
        rows += "\\trowd\\cellx2000\\cellx4000\\intbl a\\cell {\\fs30 b}\\cell\\row";
    // Both runs of this row's first cell look like cells seen before, the plain a and the larger
    // b, so the row must bring no new attribute sets.
    rows += "\\trowd\\cellx2000\\cellx4000\\intbl x{\\fs30 y}\\cell {\\fs30 z}\\cell\\row";
    auto builder = builtRTF(rtfDocument(rows + "\\pard after"));
    ASSERT_TRUE(builder);
    builder->buildStyles(nullptr);
    pf::MutableAttributedString* text = builder->text();
    const std::vector<VXNewTableRowGroup*> groups = rtfRowGroupsOf(text);
    ASSERT_EQ(groups.size(), 7u);
    // Answers the attribute set in force at an offset in a cell, or null for a missing group or
    // cell. The results are compared by address, so only one shared set passes, not two equal
    // ones.
    auto setAt = [&](size_t row, uint64_t cell, uint64_t offset) -> pf::Dictionary* {
        if (!groups[row] || cell >= groups[row]->cellCount())
            return nullptr;
        return groups[row]->cellAtIndex(cell)->contents()->attributesAtIndex(offset, nullptr);
    };
    pf::Dictionary* small = setAt(0, 0, 0);
    pf::Dictionary* large = setAt(0, 1, 0);
    ASSERT_TRUE(small && large);
    EXPECT_NE(small, large);
    auto* smallStyle = dynamic_cast<VXCharacterStyle*>(small->objectForKey(kCharacterStyleKey));
    auto* largeStyle = dynamic_cast<VXCharacterStyle*>(large->objectForKey(kCharacterStyleKey));
    ASSERT_TRUE(smallStyle && largeStyle);
    EXPECT_NE(smallStyle, largeStyle);
    // The styles need different names too, as they differ in size and would otherwise be hard to
    // tell apart by name.
    EXPECT_NE(smallStyle->styleName(), largeStyle->styleName());
    for (size_t row = 1; row < 6; ++row) {
        EXPECT_EQ(setAt(row, 0, 0), small) << row;
        EXPECT_EQ(setAt(row, 1, 0), large) << row;
    }
    // In the text of this cell offset 0 is the x in the plain size and offset 1 the y in the
    // larger one, so two runs of one cell point to the sets that other cells use.
    EXPECT_EQ(setAt(6, 0, 0), small);
    EXPECT_EQ(setAt(6, 0, 1), large);
    EXPECT_EQ(setAt(6, 1, 0), large);
    EXPECT_EQ(groups[6]->cellAtIndex(0)->contents()->string().left(2), QStringLiteral("xy"));
}

// Cells with equal borders share one override set, which holds the cell
// defaults and their borders; a long table holds a few sets, not one a cell.
TEST(RTFImportTables, CellsWithEqualBordersShareOneOverrideSet)
{
    // The top border is written for the first cell of each row only, and the second keeps the
    // defaults. Three rows have the same width and the last has another, which makes three
    // different sets for eight cells.
    QByteArray rows;
    for (int row = 0; row < 3; ++row)
        rows += "\\trowd\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row";
    rows += "\\trowd\\clbrdrt\\brdrs\\brdrw40\\cellx2000\\cellx4000\\intbl c\\cell d\\cell\\row";
    auto builder = builtRTF(rtfDocument(rows + "\\pard after"));
    ASSERT_TRUE(builder);
    pf::MutableAttributedString* text = builder->text();
    const std::vector<VXNewTableRowGroup*> groups = rtfRowGroupsOf(text);
    ASSERT_EQ(groups.size(), 4u);
    auto setOf = [&](size_t row, uint64_t cell) { return groups[row] ? groups[row]->cellAtIndex(cell)->overrides() : nullptr; };
    auto topWidth = [&](size_t row, uint64_t cell) {
        auto* top = setOf(row, cell) ? dynamic_cast<VXCellBorder*>(setOf(row, cell)->objectForKey(QStringLiteral("cell-border-top")))
                                     : nullptr;
        // Minus one is no possible width, so a missing set or border cannot be taken for a
        // measured one.
        return top ? top->width() : -1.0;
    };
    ASSERT_TRUE(setOf(0, 0) && setOf(0, 1));
    for (size_t row = 1; row < 3; ++row) {
        EXPECT_EQ(setOf(row, 0), setOf(0, 0)) << row;
        EXPECT_EQ(setOf(row, 1), setOf(0, 1)) << row;
    }
    // The bordered cell and its plain neighbour must not share a set, or the border of one would
    // show on the other.
    EXPECT_NE(setOf(0, 0), setOf(0, 1));
    EXPECT_NE(setOf(3, 0), setOf(0, 0));
    // Sharing goes by the cell and not by the row: the last row's first cell has a new border,
    // while its second is still the same as in the rows above.
    EXPECT_EQ(setOf(3, 1), setOf(0, 1));
    // Each set is whole: the defaults and the cell's own borders.
    const uint64_t defaults = VXNewTableCell::defaultTableCellAttributes()->count();
    for (size_t row : {size_t(0), size_t(3)})
        for (uint64_t cell : {0u, 1u})
            EXPECT_EQ(setOf(row, cell)->count(), defaults) << row << "," << cell;
    // Ten twips are 0.5 point and forty are 2.
    EXPECT_EQ(topWidth(0, 0), 0.5);
    EXPECT_EQ(topWidth(3, 0), 2.0);
    EXPECT_EQ(topWidth(3, 1), topWidth(0, 1));
    EXPECT_EQ(topWidth(0, 1), 1.0);   // the default line
}

TEST(RTFImportSections, SectionsAndPageRangesEndWithTheirBreaks)
{
    // \sbknone belongs to the section after the break, yet it decides the mark ahead of that
    // section. The first \sect therefore gives U+F501 and the second U+F502, and the second mark
    // can only be settled once the third section's words are read.
    auto builder = builtRTF(rtfDocument("{\\header head\\par}one\\sect two\\sect\\sbknone three"));
    ASSERT_TRUE(builder);
    const QString plain = builder->text()->string();
    EXPECT_EQ(plain, QStringLiteral("one\uF501two\uF502three\u0003"));
    // The header is written once, ahead of the first section, and has to be still in force in the
    // third.
    auto* header = dynamic_cast<pf::AttributedString*>(
        builder->text()->attributeAtIndex(QStringLiteral("oddHeaderTextOverride"), uint64_t(plain.indexOf("three")), nullptr));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->string(), QStringLiteral("head\u0003"));
    EXPECT_TRUE(builder->text()->attributeAtIndex(kPageStyleKey, 0, nullptr));
    // Looked up on the last character, the end mark, so the last section has its style although no
    // \sect closes it.
    EXPECT_TRUE(builder->text()->attributeAtIndex(kSectionStyleKey, uint64_t(plain.size() - 1), nullptr));
}

TEST(RTFImportFields, FieldsBecomeVariablesAndBoundedLinks)
{
    // The address has 20 + 5000 = 5020 characters, more than a link may keep.
    const QByteArray longURL = "https://example.org/" + QByteArray(5000, 'a');
    auto builder = builtRTF(rtfDocument("{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 9}}"
                                        "{\\field{\\*\\fldinst HYPERLINK \"" + longURL + "\"}{\\fldrslt long}}"
                                        "{\\field{\\*\\fldinst HYPERLINK \"https://x.org\"}{\\fldrslt }}"
                                        "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt }}"
                                        "{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Wingdings\" \\\\s 10}{\\fldrslt }}"
                                        "{\\*\\bkmkstart   }{\\*\\bkmkstart here}"));
    ASSERT_TRUE(builder);
    const QString plain = builder->text()->string();
    // The fields become marks that stand for the current numbers, so the results 3 and 9 stored in
    // the file do not appear.
    EXPECT_TRUE(plain.startsWith(QStringLiteral("\uF800 of \uF6FF"))) << plain.toStdString();
    auto* link = dynamic_cast<VXHyperlink*>(
        builder->text()->attributeAtIndex(kHyperlinkKey, uint64_t(plain.indexOf(QChar(0xF702))), nullptr));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->urlString().size(), VXRTFMaxHyperlinkLength);
    EXPECT_EQ(link->displayText()->string(), QStringLiteral("long"));
    // 183 is the byte B7. In Symbol it has a known character, the bullet, and is turned into it.
    // In Wingdings it has to stay in the private range as 0xF000 + 0xB7 = U+F0B7, so that the font
    // can still show its own sign.
    EXPECT_TRUE(plain.contains(QChar(0x2022)));
    EXPECT_TRUE(plain.contains(QChar(0xF0B7)));
    // A bookmark whose name is only blanks is left out, so one of the two gives a mark.
    EXPECT_EQ(plain.count(QChar(0xF6FB)), 1);
}

TEST(RTFImportNotes, NotesDropTheirMarkAndEndnotesGetTheirStream)
{
    // \chftn writes the note's number, which the note stream makes anew, so it has to go both from
    // the body and from the start of the note. The blank after the first note's mark goes with it,
    // and "Foot." starts without one. \ftnalt makes the second note an endnote.
    auto builder = builtRTF(rtfDocument("a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Foot.}"
                                        " b{\\footnote\\ftnalt\\chftn End.}"));
    ASSERT_TRUE(builder);
    const QString plain = builder->text()->string();
    ASSERT_EQ(plain.count(QChar(0xF600)), 2);
    // Finds the first note for 0 and the second for 1. The count of two marks is checked before,
    // so both positions exist.
    auto note = [&](int which) {
        qsizetype at = plain.indexOf(QChar(0xF600));
        if (which == 1)
            at = plain.indexOf(QChar(0xF600), at + 1);
        return dynamic_cast<VXNote*>(builder->text()->attributeAtIndex(kInlineNoteKey, uint64_t(at), nullptr));
    };
    ASSERT_TRUE(note(0) && note(1));
    EXPECT_EQ(note(0)->text()->string(), QStringLiteral("Foot.\u0003"));
    EXPECT_EQ(note(1)->text()->string(), QStringLiteral("End.\u0003"));
    EXPECT_NE(note(0)->stream(), note(1)->stream());
    EXPECT_EQ(builder->noteStreams().size(), 2u);
    // The first footnote's superscript mark becomes the stream's symbol look.
    auto* symbol = dynamic_cast<VXNoteSymbolAttributes*>(
        note(0)->stream()->attributes()->objectForKey(kNoteSymbolAttributesOverride));
    ASSERT_TRUE(symbol);
    // The \super stood on the dropped \chftn and would be lost with it; it is kept as the look of
    // the number in the note.
    EXPECT_EQ(symbol->characterAttributes()->objectForKey(kCharacterSupersubKey), VXSupersubType::supersubWithValue(1));
}

TEST(RTFImportPictures, PicturesAreFittedAndPlacedWhereverTheyStand)
{
    // The picture is given a size well over the column's width, so the first use of it has to be
    // scaled down while the others, smaller by their own words, must not be.
    QImage image(1200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setDotsPerMeterX(3780);   // 96 dots an inch: 900 × 75 points
    image.setDotsPerMeterY(3780);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray hex = png.toHex();
    // The same bytes stand in the text four times: with no size, at 25 per cent, with a goal size
    // outside any \shppict, and declared as a metafile.
    auto builder = builtRTF(rtfDocument("{\\*\\shppict{\\pict\\pngblip " + hex + "}}"
                                        "{\\*\\shppict{\\pict\\pngblip\\picscalex25\\picscaley25 " + hex + "}}"
                                        "{\\pard Inline {\\pict\\pngblip\\picw1200\\pich100\\picwgoal4320\\pichgoal360 " + hex +
                                        "} in a line.\\par}"
                                        "{\\*\\shppict{\\pict\\wmetafile8 " + hex + "}}"));
    ASSERT_TRUE(builder);
    const QString plain = builder->text()->string();
    // The picture outside any wrapper is placed too; the one of an unknown
    // type is not.
    ASSERT_EQ(plain.count(QChar(0xFFFC)), 3) << plain.toStdString();
    // Goes to the picture with the given number, counted from 0. An object that is not a picture
    // gives the size 0 × 0, which fails the checks on it and does not crash.
    auto frame = [&](int which) {
        qsizetype at = -1;
        for (int i = 0; i <= which; ++i)
            at = plain.indexOf(QChar(0xFFFC), at + 1);
        auto* picture = dynamic_cast<VXInlineImage*>(builder->text()->attributeAtIndex(kInlineElementObjectKey, uint64_t(at), nullptr));
        return picture ? picture->frameSize() : pf::Size{0, 0};
    };
    const pf::Size wide = frame(0);
    const pf::Size quarter = frame(1);
    const pf::Size bare = frame(2);
    // Wider than the 432-point column: scaled down, proportions kept.
    EXPECT_NEAR(wide.width, 432, 0.01);
    // The width shrinks from 900 to 432, a factor of 0.48, and the height with it from 75 to 36
    // points.
    EXPECT_NEAR(wide.height, 432 * 75.0 / 900.0, 0.01);
    EXPECT_NEAR(quarter.width, 225, 0.01);
    // A quarter of 900 × 75 is 225 × 18.75. The scale is taken from the full size: a quarter of
    // the fitted width would be 108.
    EXPECT_NEAR(quarter.height, 18.75, 0.01);
    // Its goal size in twips is its size.
    EXPECT_NEAR(bare.width, 216, 0.01);
    // 4320 / 20 = 216 and 360 / 20 = 18 points.
    EXPECT_NEAR(bare.height, 18, 0.01);
    // Holds when the full phrase begins where the word Inline does, with the picture's mark
    // between the words and nothing lost around it.
    EXPECT_EQ(plain.indexOf(QStringLiteral("Inline \uFFFC in a line.")), plain.indexOf(QStringLiteral("Inline")));
}

TEST(RTFImportPictures, ShapesFrameTheirPictureOrHoldATextBox)
{
    // Small enough to be used at its own size, and with one pixel to a point, so the cropped size
    // below can be worked out in whole points.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setDotsPerMeterX(2835);   // 72 dots an inch: 40 × 20 points
    image.setDotsPerMeterY(2835);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray hex = png.toHex();
    // Four objects in a row: a shape around a picture with a line, a shape with text and its line
    // switched off, a cropped picture, and a page reference. The pictures and the box all use the
    // mark U+FFFC, and the index given to the lookup below is their order here.
    auto builder = builtRTF(rtfDocument(
        "{\\shp{\\*\\shpinst\\shpwr2\\shpwrk1{\\sp{\\sn fLine}{\\sv 1}}{\\sp{\\sn lineWidth}{\\sv 25400}}"
        "{\\sp{\\sn lineColor}{\\sv 255}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + hex + "}}}}}"
        "{\\shp{\\*\\shpinst\\shpleft0\\shpright2000\\shptop0\\shpbottom1000{\\sp{\\sn fLine}{\\sv 0}}"
        "{\\sp{\\sn lineWidth}{\\sv 25400}}{\\shptxt boxed words\\par}}}"
        "{\\*\\shppict{\\pict\\pngblip\\piccropl200\\piccropr200 " + hex + "}}"
        "{\\field{\\*\\fldinst PAGEREF mark1 \\\\h}{\\fldrslt 7}}"));
    ASSERT_TRUE(builder);
    const QString plain = builder->text()->string();
    ASSERT_EQ(plain.count(QChar(0xFFFC)), 3) << plain.toStdString();
    auto object = [&](int which) {
        qsizetype at = -1;
        for (int i = 0; i <= which; ++i)
            at = plain.indexOf(QChar(0xFFFC), at + 1);
        return builder->text()->attributeAtIndex(kInlineElementObjectKey, uint64_t(at), nullptr);
    };
    auto* framed = dynamic_cast<VXInlineImage*>(object(0));
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->frameStrokeType(), VXStrokeType::strokeTypeWithValue(1));
    // The width of a shape's line is in units of 12700 to a point: 25400 / 12700 = 2.
    EXPECT_EQ(framed->frameLineWidth(), 2.0);
    EXPECT_EQ(framed->graphicObjectValues().wrapAroundType.get(), VXWrapAroundType::wrapAroundTypeWithValue(1));
    auto* box = dynamic_cast<VXTextBox*>(object(1));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text()->string(), QStringLiteral("boxed words\u0003"));
    // The box's size is the distance between the shape's edges: 2000 / 20 = 100 by 1000 / 20 = 50
    // points.
    EXPECT_EQ(box->frameSize().width, 100);
    EXPECT_EQ(box->frameSize().height, 50);
    // The second shape gives a line width as well, but fLine is 0, and that decides.
    EXPECT_EQ(box->frameStrokeType(), VXStrokeType::strokeTypeWithValue(0));
    auto* cropped = dynamic_cast<VXInlineImage*>(object(2));
    ASSERT_TRUE(cropped);
    // Each side loses 200 / 20 = 10 points: 40 - 20 = 20 in width, while the height of 20 is
    // untouched.
    EXPECT_EQ(cropped->frameSize().width, 20);
    EXPECT_EQ(cropped->frameSize().height, 20);
    // A page reference in place of the field's stored result.
    const qsizetype reference = plain.indexOf(QChar(0xF6FA));
    ASSERT_GE(reference, 0);
    // The stored page number would soon be wrong in a changed text, so the 7 must not follow the
    // reference.
    EXPECT_FALSE(plain.mid(reference + 1).contains(QStringLiteral("7")));
    auto* target = dynamic_cast<VXReference*>(builder->text()->attributeAtIndex(kInlineReferenceKey, uint64_t(reference), nullptr));
    ASSERT_TRUE(target);
}

// A wrapped shape picture stands at its edges where they count from its
// column (or margin, or character) and its paragraph (or line): by the
// properties that name them, else by the shape's words, by default the
// column and paragraph; its top counts down from the page's top where it
// counts from the page or from the top margin (plus the margin). An
// alignment, a left edge from the page, no edges at all, or a top above
// its paragraph leave it at the side of its wrap and its line.
TEST(RTFImportPictures, WrappedShapePicturesStandAtTheirEdges)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray hex = png.toHex();
    // An empty column offset means that no position was taken over, which differs from an offset
    // of 0. The last member has a default so that cases which do not count from the page can leave
    // it out.
    struct Case {
        const char* words;
        std::optional<double> columnOffset;
        double belowLine;
        std::optional<double> belowPageTop = std::nullopt;
    };
    // Edges are twips, 20 to a point: 2880 is 144 and 720 is 36. A property beats a word: in the
    // sixth case \shpbymargin sets the vertical origin while posrelh 1 stands for the page and
    // gives no column offset, and its top is 36 + 72 = 108 below the page's top. A top above the
    // page's edge is kept as -36, whereas edges left of the column and above the paragraph are
    // brought back to 0.
    const Case cases[] = {
        {"\\shpleft2880\\shptop720\\shpbxcolumn\\shpbypara", 144, 36},   // as the office suite writes it
        {"\\shpleft1440\\shptop200{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posrelv}{\\sv 3}}", 72, 10},
        {"\\shpleft1440\\shptop720\\shpbxpage\\shpbypage", std::nullopt, 0, 36},
        {"\\shpleft1440\\shptop-720\\shpbypage", 72, 0, -36},
        // From the margin: plus the top margin (by default an inch).
        {"\\shpleft1440\\shptop720{\\sp{\\sn posrelh}{\\sv 1}}\\shpbymargin", std::nullopt, 0, 108},
        {"\\shpleft1440\\shptop720{\\sp{\\sn posrelv}{\\sv 1}}", 72, 0, 36},
        {"\\shpleft1440\\shptop720{\\sp{\\sn posh}{\\sv 3}}{\\sp{\\sn posv}{\\sv 1}}", std::nullopt, 0},
        {"\\shpleft-1440\\shptop-720", 0, 0},
        {"", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // Adds the case's words to each failure in the loop, as all cases run through the same
        // lines.
        SCOPED_TRACE(c.words);
        auto builder = builtRTF(rtfDocument(QByteArray("{\\shp{\\*\\shpinst\\shpwr2\\shpwrk0") + c.words
                                            + "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + hex + "}}}}}"));
        ASSERT_TRUE(builder);
        const qsizetype at = builder->text()->string().indexOf(QChar(0xFFFC));
        ASSERT_GE(at, 0);
        auto* picture = dynamic_cast<VXInlineImage*>(builder->text()->attributeAtIndex(kInlineElementObjectKey, uint64_t(at), nullptr));
        ASSERT_TRUE(picture);
        // The wrap comes from \shpwr2 and \shpwrk0, which all cases share, so a position must not
        // change it.
        EXPECT_EQ(picture->wrapAroundType()->value(), 3);
        // Compares optionals, so a missing offset and an offset of 0 are different results here
        // and in the check on the page's top.
        EXPECT_EQ(picture->columnOffset(), c.columnOffset);
        EXPECT_DOUBLE_EQ(picture->offsetBelowLine(), c.belowLine);
        EXPECT_EQ(picture->offsetBelowPageTop(), c.belowPageTop);
    }
}

TEST(RTFImportRevisions, AuthorsFromTheRevisionTableMarkChanges)
{
    // Authors are counted from 0 in the order of the table, so number 1 is Dana and not Unknown. A
    // deletion names its author by a word of its own, \revauthdel1.
    auto builder = builtRTF(rtfDocument("{\\*\\revtbl{Unknown;}{Dana;}}{\\revised\\revauth1\\revdttm1743062405 added}"
                                        "{\\deleted\\revauthdel1 gone} plain"));
    ASSERT_TRUE(builder);
    // Nothing in the input switches tracking on by name; the changes found are enough for it.
    EXPECT_TRUE(builder->trackChangesOn());
    ASSERT_EQ(builder->changeAuthors().size(), 2u);
    auto* added = dynamic_cast<VXCharacterInsertionDeletion*>(attributeAt(builder.get(), kCharacterInsertionKey, QStringLiteral("added")));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->author()->name(), QStringLiteral("Dana"));
    EXPECT_EQ(added->type(), VXCharacterInsertionDeletionTypeInsertion);
    auto* gone = dynamic_cast<VXCharacterInsertionDeletion*>(attributeAt(builder.get(), kCharacterDeletionKey, QStringLiteral("gone")));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->type(), VXCharacterInsertionDeletionTypeDeletion);
    // A change must end with its group and not mark the text that follows.
    EXPECT_FALSE(attributeAt(builder.get(), kCharacterInsertionKey, QStringLiteral("plain")));
}

TEST(RTFImportRevisions, CommentsCoverTheirRangeWithTheirAuthor)
{
    // Comment 7 is joined to its text by the number in \atrfstart, \atrfend and \atnref. Comment 8
    // starts and ends at one place and covers no character, so it must not settle on the word
    // after it.
    auto builder = builtRTF(rtfDocument("before {\\*\\atrfstart 7}said{\\*\\atrfend 7}{\\*\\atnauthor Lea}{\\*\\annotation{\\*\\atnref 7} Note.}"
                                        " {\\*\\atrfstart 8}{\\*\\atrfend 8}{\\*\\annotation empty}after"));
    ASSERT_TRUE(builder);
    auto* comments = dynamic_cast<pf::Set*>(attributeAt(builder.get(), kAnnotationsKey, QStringLiteral("said")));
    ASSERT_TRUE(comments);
    auto* comment = dynamic_cast<VXAnnotation*>(comments->anyObject());
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->author()->name(), QStringLiteral("Lea"));
    // The blank stays at the start of a comment's text, since only the reference group is taken
    // out of it.
    EXPECT_EQ(comment->content()->string(), QStringLiteral(" Note.\u0003"));
    EXPECT_FALSE(attributeAt(builder.get(), kAnnotationsKey, QStringLiteral("before")));
    EXPECT_FALSE(attributeAt(builder.get(), kAnnotationsKey, QStringLiteral("after")));
    // There are no insertions or deletions here, so comments alone have to be enough to turn
    // tracking on.
    EXPECT_TRUE(builder->trackChangesOn());
}

TEST(RTFImportSeam, TheTextModelReadsRTFThroughTheRegisteredReader)
{
    pf::Ref<pf::AttributedString> text = tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
        "{\\rtf1\\ansi {\\b pasted}}", nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), QStringLiteral("pasted\u0003"));
    // \bin99 announces more bytes than follow. On this path the failure comes back as a null text,
    // and the caller sees no exception.
    EXPECT_FALSE(tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
        "{\\rtf1 broken \\bin99 x", nullptr, nullptr, nullptr, nullptr));
}

TEST(RTFImportSeam, PastedNotesJoinTheDocumentsStreamAndItsNumberingStays)
{
    auto style = VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
        QStringLiteral("Footnote"), VXCharacterStyle::defaultCharacterStyle(), VXParagraphStyle::defaultParagraphStyle());
    auto footnotes = VXNoteStream::initWithNameNoteStyle(QStringLiteral("Footnotes"), style.get());
    // The container stands for the open document's notes and already holds one footnote stream,
    // for the pasted note to join.
    auto container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({pf::Ref<pf::Object>(footnotes)}).get(), VXFloat::initWithNumber(200).get(),
        VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    VXRTFTextImportRequest request;
    // The pasted text brings numbering of its own, Roman numerals starting at 5, which is right
    // for a new document but must not change an open one.
    request.data = "{\\rtf1\\ftnnruc\\ftnstart5 a{\\footnote\\chftn pasted note}}";
    // A plain pointer is handed over, so the container has to stay alive until the read is done.
    request.noteStreamContext = container.get();
    request.defaultAuthorName = QStringLiteral("me");
    pf::Ref<pf::AttributedString> text = VXRTFReadAttributedString(request);
    ASSERT_TRUE(text);
    auto* note = dynamic_cast<VXNote*>(text->attributeAtIndex(kInlineNoteKey, uint64_t(text->string().indexOf(QChar(0xF600))), nullptr));
    ASSERT_TRUE(note);
    // Has to be the very stream of the document. One of equal name made for the paste would begin
    // a second count.
    EXPECT_EQ(note->stream(), footnotes);
    EXPECT_EQ(footnotes->startingIndex(), 1);   // as it was, not 5
    // The Roman numerals of the pasted text would have left their mark here.
    EXPECT_FALSE(footnotes->attributes()->objectForKey(kNoteSymbolAttributesOverride));
}

TEST(RTFImportStyles, ArrayEnvironmentMatchesByFullEquality)
{
    auto environment = VXArrayBasedStyleEnvironment::initWithStyleArray(nullptr);
    pf::Ref<VXStyle> style(VXParagraphStyle::defaultParagraphStyle());
    // The first style finds no partner: the answer is null, and the style is registered by the
    // same call.
    EXPECT_FALSE(environment->matchStyleAndRegisterInContext(style.get()));
    auto copied = VXParagraphStyle::initWithParagraphStyleUniqueID(VXParagraphStyle::defaultParagraphStyle(), false);
    // The copy keeps the identifier, as the false asks for no new one, and so equals the
    // registered style. The call answers the one registered before, and the count in the next line
    // shows that the copy was not added.
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(copied.get()), style);
    EXPECT_EQ(environment->styleArray()->count(), 1u);
    // The copy starts with the one style and grows to two by itself; the original has to stay at
    // one, so the two may not share their array.
    auto copy = environment->copyArrayEnvironment();
    copy->matchStyleAndRegisterInContext(VXCharacterStyle::defaultCharacterStyle());
    EXPECT_EQ(environment->styleArray()->count(), 1u);
    EXPECT_EQ(copy->styleArray()->count(), 2u);

    // A style given another identifier after it came is found under that one.
    auto made = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 11,
                                                                     VXColor::blackColor());
    auto twin = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 11,
                                                                     VXColor::blackColor());
    // Registers the style under the identifier it was made with, which the next line then changes.
    EXPECT_FALSE(environment->matchStyleAndRegisterInContext(made.get()));
    made->setStyleID(QStringLiteral("renamed"));
    EXPECT_FALSE(environment->matchStyleAndRegisterInContext(twin.get()));   // the old identifier no longer matches
    auto renamedTwin = VXCharacterStyle::initWithMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"),
                                                                            11, VXColor::blackColor());
    renamedTwin->setStyleID(QStringLiteral("renamed"));
    // The twin with the new identifier has to find the first style. An index that kept only the
    // identifier from the time of registration would miss it here, and would have answered it
    // wrongly for the other twin above.
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(renamedTwin.get()), made);
}

} // namespace
