// Plain text written from the system's text: the replacements of inline
// objects, list prefixes, tables and notes, and every encoding against the
// system's iconv reading of our UTF-8.

#include "plain-formats/plaintext/VXPlainTextBuffer.h"
#include "plain-formats/plaintext/VXPlainTextExporter.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "exchange-programs/tests/ExportTestSupport.h"
#include "exchange-programs/tests/RTFImportTestSupport.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXFloat.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXHyperlink.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace rtftest;

namespace plaintexttest {

// Keeps the note container next to the document it was built from. The tests pass raw pointers
// from both into the exporter, so this object has to stay alive until the export has returned.
struct ImportedText {
    VXRTFImportedDocument document;
    pf::Ref<VXNoteStreamContainer> container;
};

// A read that fails is recorded with ADD_FAILURE, which does not stop the test, and gives a null
// pointer. Callers therefore assert the result before they use it.
std::unique_ptr<ImportedText> importedText(const QByteArray& rtf)
{
    auto result = std::make_unique<ImportedText>();
    pf::Ref<pf::Error> error;
    if (!VXRTFImportDocument(rtf, &result->document, &error)) {
        ADD_FAILURE() << "the RTF did not read";
        return nullptr;
    }
    // The container takes a pf array, so the streams are copied over one by one in the order the
    // reader gave them.
    auto streams = pf::MutableArray::create();
    for (const auto& stream : result->document.noteStreams)
        streams->addObject(stream);
    result->container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        streams.get(), VXFloat::initWithNumber(200).get(), VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    return result;
}

// One export per call. With the defaults a character the encoding lacks is dropped (behaviour 0),
// and no note text or link address is written. A note container or `urls` turns those on.
QByteArray plainText(const pf::AttributedString* text, int32_t encoding, int32_t behaviour = 0,
                     VXNoteStreamContainer* notes = nullptr, bool urls = false)
{
    // The exporter is a temporary that lives until the end of this statement. The bytes are
    // returned by value, so nothing of it is needed afterwards.
    return VXPlainTextExporter::initWithDocumentString(text, nullptr, nullptr, notes, true, urls, false)
        ->producePlainText(nullptr, nullptr, encoding, behaviour, true);
}

// Encoding 20 is UTF-8, which can hold all the characters of these texts, so the behaviour for
// missing characters plays no part here.
QString utf8(const pf::AttributedString* text, VXNoteStreamContainer* notes = nullptr, bool urls = false)
{
    return QString::fromUtf8(plainText(text, 20, 0, notes, urls));
}

// Runs the system's converter on bytes held in memory. The -c option leaves out what the target
// set cannot hold, which is what behaviour 0 does on our side, so the two outputs can be compared
// byte for byte.
QByteArray iconv(const QByteArray& utf8Bytes, const char* to)
{
    QProcess process;
    process.start(QStringLiteral("iconv"), {QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                            QStringLiteral("-t"), QString::fromLatin1(to)});
    process.write(utf8Bytes);
    // Closing the channel gives iconv its end of input. Left open, the program would wait for more
    // and the call below would run into its 30 seconds.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    return process.readAllStandardOutput();
}

// Our own UTF-8 is the source for iconv, so this checks the conversion of characters and not the
// choice of text: a wrong replacement would stand on both sides. The PlainTextContent tests check
// the replacements.
TEST(PlainTextEncodings, EveryEncodingEqualsIconvOfOurUTF8)
{
    auto from = importedText(fixture(QStringLiteral("multilingual.rtf")));
    ASSERT_TRUE(from);
    const pf::AttributedString* text = from->document.text.get();
    const QByteArray ours = plainText(text, 20);
    // Without Hebrew and Arabic in the source the comparisons below could pass on Latin text
    // alone, so their presence is a condition for going on.
    ASSERT_TRUE(ours.contains("שלום")) << ours.constData();
    ASSERT_TRUE(ours.contains("مرحبا"));
    struct Case {
        int32_t encoding;
        const char* iconvName;
    };
    // Pairs an encoding number of the application with iconv's name for the same set. A wrong pair
    // shows up as a difference in bytes, not as an error from either side.
    const Case cases[] = {
        {1, "MACINTOSH"},  {2, "ISO-8859-1"}, {3, "CP1252"},      {5, "ISO-8859-8"}, {6, "CP1255"},
        {8, "ISO-8859-7"}, {11, "ISO-8859-5"}, {12, "CP1251"},    {14, "ISO-8859-2"}, {15, "CP1250"},
        {17, "ISO-8859-6"}, {18, "CP1256"},    {25, "CP1254"},    {27, "CP1257"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainText(text, c.encoding, 0), iconv(ours, c.iconvName)) << c.iconvName;
    // Unicode: a byte-order mark, then the units in the machine's order.
    const QByteArray utf16 = plainText(text, 0);
    // iconv writes no byte-order mark when the byte order is part of the name, so the two bytes
    // are put in front by hand. FF FE is the mark for little-endian units.
    EXPECT_EQ(utf16, QByteArray("\xff\xfe", 2) + iconv(ours, "UTF-16LE"));
}

TEST(PlainTextEncodings, CharactersAnEncodingLacksAreReplacedAsAsked)
{
    // The Hebrew letter is the one character Mac Roman lacks. The carriage return becomes a line
    // feed and the closing U+0003 writes nothing, so dropping the letter leaves "ab\n".
    auto text = pf::MutableAttributedString::create(QStringLiteral("a\u05D0b\r\u0003"));
    // Behaviour 0 drops the character, 2 writes a question mark, 3 the byte A5 and 4 a space. The
    // literal is split after \xa5 because the b that follows is a hex digit and would be read into
    // the escape.
    const std::pair<int32_t, QByteArray> cases[] = {{0, "ab\n"}, {2, "a?b\n"}, {3, "a\xa5" "b\n"}, {4, "a b\n"}};
    for (const auto& [behaviour, expected] : cases)
        EXPECT_EQ(plainText(text.get(), 1, behaviour), expected) << behaviour;
    // A character beyond the first plane is one character missing, as
    // iconv counts it.
    auto emoji = pf::MutableAttributedString::create(QStringLiteral("a\U0001F600b\r\u0003"));
    EXPECT_EQ(plainText(emoji.get(), 3, 2), iconv(QByteArray("a\xF0\x9F\x98\x80" "b\n"), "CP1252//TRANSLIT"));
    EXPECT_EQ(plainText(emoji.get(), 3, 2), QByteArray("a?b\n"));
    // The Windows code pages end lines with CR LF; a CR stands only where the
    // user asked for CR breaks, so a line feed here stays one.
    EXPECT_EQ(plainText(text.get(), 6, 0), QByteArray("a\xe0" "b\n"));
    // The old Macintosh Hebrew set writes Hebrew; an empty text is only a
    // byte-order mark in Unicode and nothing in UTF-8.
    EXPECT_EQ(plainText(text.get(), 4, 0).size(), 4);
    auto empty = pf::MutableAttributedString::create(QStringLiteral("\u0003"));
    EXPECT_EQ(plainText(empty.get(), 0), QByteArray("\xff\xfe", 2));
    EXPECT_TRUE(plainText(empty.get(), 20).isEmpty());
}

TEST(PlainTextContent, ListsTablesNotesAndLinks)
{
    // Two items of a numbered list, a paragraph outside it, and the list
    // again: its numbering starts anew.
    auto lists = pf::MutableAttributedString::create(QStringLiteral("one\rtwo\rplain\ragain\r\u0003"));
    // The first eight characters are "one", "two" and their two paragraph marks. "plain" and its
    // mark fill 8 to 13, so the second list starts at 14.
    exporttest::makeNumberedList(lists.get(), pf::makeRange(0, 8));
    exporttest::makeNumberedList(lists.get(), pf::makeRange(14, 6));
    EXPECT_EQ(utf8(lists.get()), QStringLiteral("\t1\tone\n\t2\ttwo\nplain\n\t1\tagain\n"));

    // Without a list style a list paragraph gets a bullet.
    auto bare = pf::MutableAttributedString::create(QStringLiteral("item\r\u0003"));
    // The level covers the paragraph mark as well as the word, five characters in all, and no list
    // style is set with it.
    bare->addAttributeValueRange(kListLevel, pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(1)), pf::makeRange(0, 5));
    EXPECT_EQ(utf8(bare.get()), QStringLiteral("\t\u2022item\n"));

    // A tab separates cells in the output, so the tab inside the first cell has to become a space.
    // Otherwise "a", "b" and "c" would read as three cells.
    auto table = importedText("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\trowd\\cellx2000\\cellx4000\\intbl a\\tab b\\cell c\\cell\\row"
                              "\\trowd\\cellx4000\\intbl wide\\cell\\row\\pard after\\par}");
    ASSERT_TRUE(table);
    const QString cells = utf8(table->document.text.get());
    EXPECT_TRUE(cells.contains(QStringLiteral("a b\tc\nwide\n"))) << cells.toStdString();

    auto notes = importedText(fixture(QStringLiteral("structures.rtf")));
    ASSERT_TRUE(notes);
    // The container is what makes the exporter write notes. The same text without it, below, has
    // neither marks nor note text.
    const QString withNotes = utf8(notes->document.text.get(), notes->container.get());
    EXPECT_TRUE(withNotes.contains(QStringLiteral("*1*"))) << withNotes.toStdString();
    // "*1*" is also part of "**1**", so the footnote's mark is checked together with the words
    // that follow it.
    EXPECT_TRUE(withNotes.contains(QStringLiteral("*1*The footnote says this.")));
    EXPECT_TRUE(withNotes.contains(QStringLiteral("**1**")));
    const QString withoutNotes = utf8(notes->document.text.get());
    EXPECT_FALSE(withoutNotes.contains(QStringLiteral("*1*")));
    EXPECT_FALSE(withoutNotes.contains(QStringLiteral("The footnote says this.")));

    auto link = pf::MutableAttributedString::create(QString(QChar(0xF702)) + QStringLiteral("\r\u0003"));
    // The link object sits on the placeholder U+F702 alone. The exporter writes the object's
    // display text in its place, and the address in parentheses when asked to.
    link->addAttributeValueRange(kHyperlinkKey,
                                 VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
                                     pf::AttributedString::create(QStringLiteral("site")).get(),
                                     QStringLiteral("https://example.org"), true, 1),
                                 pf::makeRange(0, 1));
    EXPECT_EQ(utf8(link.get(), nullptr, true), QStringLiteral("site(https://example.org)\n"));
    EXPECT_EQ(utf8(link.get()), QStringLiteral("site\n"));

    auto citation = pf::MutableAttributedString::create(QString(QChar(0xF6FE)) + QStringLiteral("\r\u0003"));
    // A citation held as temporary text is written in braces in place of its placeholder U+F6FE.
    citation->addAttributeValueRange(
        kInlineExternalCitationKey,
        VXExternalCitation::initWithTempCitation(pf::AttributedString::create(QStringLiteral("Smith, 2001")).get()),
        pf::makeRange(0, 1));
    EXPECT_EQ(utf8(citation.get()), QStringLiteral("{Smith, 2001}\n"));
}

TEST(PlainTextContent, PlaceholdersBecomeTheirCharacters)
{
    // Traced through: F500 gives a space, F504 a no-break space, F502 and F501 a line feed each,
    // and F6FB nothing. The tab stays a tab because it is not in a table cell.
    auto text = pf::MutableAttributedString::create(
        QStringLiteral("a\tb") + QChar(0xF500) + QChar(0xF504) + QChar(0xF502) + QChar(0xF6FB) + QStringLiteral("c") +
        QChar(0xF501) + QStringLiteral("d\r\u0003"));
    EXPECT_EQ(utf8(text.get()), QStringLiteral("a\tb \u00A0\nc\nd\n"));
}

TEST(PlainTextContent, BreaksEndTheirParagraphAndWorkingCharactersAreLeftOut)
{
    // A page, section, page-style or column break ends its line as the
    // office suite's plain text does; comment and field markers, selection
    // marks and a placeholder without its object write nothing; a symbol
    // font's private character is text.
    const QString breaks[] = {QStringLiteral("\u000C"), QStringLiteral("\uF501"), QStringLiteral("\uF502"),
                              QStringLiteral("\uF503")};
    for (const QString& pageBreak : breaks) {
        // No paragraph mark follows the break, so the single line feed expected between the two
        // words can come from the break character alone.
        auto text = pf::MutableAttributedString::create(QStringLiteral("page 41") + pageBreak + QStringLiteral("English\r\u0003"));
        EXPECT_EQ(utf8(text.get()), QStringLiteral("page 41\nEnglish\n")) << int(pageBreak.at(0).unicode());
    }
    auto markers = pf::MutableAttributedString::create(QStringLiteral("a\uF408b\uF40Dc\uF300d\uF6FAe\uF0A7f\r\u0003"));
    EXPECT_EQ(utf8(markers.get()), QStringLiteral("abcde\uF0A7f\n"));
}

TEST(PlainTextParagraphBreaks, NamesAndTheirUnits)
{
    for (int32_t type = 0; type <= 3; ++type)
        EXPECT_EQ(VXPlainTextExporter::plainTextBufferParagraphBreakTypeFromString(
                      VXPlainTextExporter::stringFromPlainTextBufferParagraphBreakType(type)),
                  type);
    // Unknown input falls back instead of failing: an unknown name gives type 2 and an unknown
    // number the name "lf".
    EXPECT_EQ(VXPlainTextExporter::plainTextBufferParagraphBreakTypeFromString(QStringLiteral("nonsense")), 2);
    EXPECT_EQ(VXPlainTextExporter::stringFromPlainTextBufferParagraphBreakType(7), QStringLiteral("lf"));
    pf::Ref<VXPlainTextBuffer> buffer = VXPlainTextBuffer::create();
    for (int32_t type : {0, 1, 2, 3, 9})
        buffer->addParagraphBreakOfTypeIsRTL(type, false);
    EXPECT_EQ(buffer->getString(), QStringLiteral("\u2028\r\n\r\n"));
}

TEST(PlainTextExportOptions, StartAsUTF8WithQuestionMarksAndNotesAndKeepTheUsersChoice)
{
    // Read before anything is stored, because these values are both the defaults under test and
    // what the last line puts back.
    const VXPlainTextExportOptions fresh = VXPlainTextExportOptions::fromUserDefaults();
    EXPECT_EQ(fresh.encoding, VXEncodingUTF8);
    EXPECT_EQ(VXPlainTextExportOptions{}.encoding, VXEncodingUTF8);
    EXPECT_EQ(fresh.noMappingBehaviour, 2);
    EXPECT_TRUE(fresh.exportNotes);
    // The fields are, in order, encoding, behaviour for missing characters, notes and link
    // addresses. All four differ from what a fresh start gives or is expected to read back, so a
    // field that was not stored would show.
    VXPlainTextExportOptions chosen{6, 4, false, true};
    chosen.storeInUserDefaults();
    const VXPlainTextExportOptions kept = VXPlainTextExportOptions::fromUserDefaults();
    EXPECT_EQ(kept.encoding, 6);
    EXPECT_EQ(kept.noMappingBehaviour, 4);
    EXPECT_FALSE(kept.exportNotes);
    EXPECT_FALSE(kept.includeURLWithHyperlinks) << "the hyperlink choice is not kept";
    // Puts the first values back for tests that run later. The checks above are EXPECTs, so a
    // failed one still reaches this line.
    fresh.storeInUserDefaults();
}

} // namespace plaintexttest
