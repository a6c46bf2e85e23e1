// RTF written from the system's text: the output buffer's words and
// escapes, the exporter's header and body words for texts read from small
// RTF inputs, and whole files read back through our reader.

#include "rtf/rtfexport/VXRTFBuffer.h"
#include "rtf/rtfexport/VXRTFExport.h"
#include "rtf/rtfexport/VXRTFExporter.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "exchange-programs/tests/ExportTestSupport.h"
#include "exchange-programs/tests/RTFImportTestSupport.h"

#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "structure-operations/conversions/VXRTFTextExport.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXFloatingElement.h"
#include "foundation/containers/VXOffsetMappedArray.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include <QBuffer>
#include <QImage>
#include "attributes/values/VXImageData.h"
#include "pf/Set.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXReference.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/colors/VXColorSpace.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"
#include "pf/Number.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using namespace rtftest;

namespace rtfexporttest {

// The body follows the font table directly, so it may begin with further header groups. The colour
// test below starts its body with a \colortbl this way. Font 0 is the one entry and the default.
QByteArray rtfDocument(const QByteArray& body) { return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}" + body + "}"; }

// Starts a new buffer per call, so no control word from an earlier case is still waiting for its
// delimiter. Encoding 1 is Mac Roman, which decides which characters become a single byte.
QByteArray bytesOf(const std::function<void(VXRTFBuffer*)>& write, int32_t encoding = 1)
{
    pf::Ref<VXRTFBuffer> buffer = VXRTFBuffer::initWithEncoding(encoding);
    write(buffer.get());
    return buffer->getNSData();
}

// Holds the text and the container of its notes together, since the exporter receives both as raw
// pointers from one object.
struct Imported {
    VXRTFImportedDocument document;
    pf::Ref<VXNoteStreamContainer> container;
};

// Gives null after recording a failure, and the test runs on until the caller asserts the result.
// The note streams are gathered into a container because the exporter takes notes in that form.
std::unique_ptr<Imported> imported(const QByteArray& rtf)
{
    auto result = std::make_unique<Imported>();
    pf::Ref<pf::Error> error;
    if (!VXRTFImportDocument(rtf, &result->document, &error)) {
        // The error object may be null even when the read failed, so its description is asked for
        // only when there is one.
        ADD_FAILURE() << "the RTF did not read: " << (error ? error->localizedDescription().toStdString() : "");
        return nullptr;
    }
    auto streams = pf::MutableArray::create();
    for (const auto& stream : result->document.noteStreams)
        streams->addObject(stream);
    result->container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        streams.get(), VXFloat::initWithNumber(200).get(), VXBool::boolWithValue(1), VXBool::boolWithValue(0), nullptr, nullptr);
    return result;
}

// The export most tests use: the text and its notes, no document setup, no author table and no
// languages. Tests that need authors or languages, a floater map or a picture resolution build the
// exporter themselves, as those are set on it before produceRTF.
QByteArray exported(const Imported& from, bool pasteboard = false, int32_t encoding = 1)
{
    return VXRTFExporter::initWithDocumentString(from.document.text.get(), nullptr, from.container.get(), nullptr,
                                                 pasteboard, true, false, false, encoding)
        ->produceRTF(nullptr, nullptr);
}

// The body of our RTF read from a small input.
QByteArray exportedBody(const QByteArray& body, bool pasteboard = false)
{
    auto from = imported(rtfDocument(body));
    // A failed read gives empty bytes, so the caller's checks for expected words fail instead of
    // using a null pointer.
    return from ? exported(*from, pasteboard) : QByteArray();
}

// A control word with this name and number (or none), not a prefix of a
// longer word: a number ends at a non-digit, a name at a non-letter.
bool hasWord(const QByteArray& rtf, const QString& word)
{
    const bool numbered = !word.isEmpty() && word.back().isDigit();
    // The look-ahead depends on how the word ends. "\\fs24" is found in "\\fs24a" but not in
    // "\\fs240", because a letter ends a number. "\\b" is not found in "\\b0" or "\\blue0",
    // because both letters and digits would continue the name.
    const QString after = numbered ? QStringLiteral("(?![0-9])") : QStringLiteral("(?![A-Za-z0-9])");
    // The word starts with a backslash, which a pattern would read as an escape, so it is quoted
    // first. Reading the bytes as Latin-1 gives one character per byte, whatever binary data they
    // hold.
    const QRegularExpression pattern(QRegularExpression::escape(word) + after);
    return pattern.match(QString::fromLatin1(rtf)).hasMatch();
}

// ---- the output buffer ----

TEST(RTFBuffer, DelimiterSpaceOnlyWhereTheNextBytesWouldJoinTheWord)
{
    // The writer runs on a new buffer and the expected bytes are complete, so a delimiter too many
    // fails as surely as one too few.
    struct Case {
        const char* what;
        std::function<void(VXRTFBuffer*)> write;
        QByteArray expected;
    };
    // A space directly after a control word belongs to the word and is not shown. It is needed
    // before a digit, a hyphen (the start of a negative number) or a letter that would lengthen
    // the name. Text that starts with a space needs a second one, hence "\\par  x". Symbols such
    // as \~ and two-digit hex escapes end by themselves.
    const Case cases[] = {
        {"number then digit", [](VXRTFBuffer* b) { b->writeTagParameter("fs", 24); b->appendString("9"); }, "\\fs24 9"},
        {"number then letter", [](VXRTFBuffer* b) { b->writeTagParameter("fs", 24); b->appendString("a"); }, "\\fs24a"},
        {"word then hyphen", [](VXRTFBuffer* b) { b->writeTag("plain"); b->appendString("-"); }, "\\plain -"},
        {"word then brace", [](VXRTFBuffer* b) { b->writeTag("plain"); b->openGroup(); }, "\\plain{"},
        {"word then space", [](VXRTFBuffer* b) { b->writeTag("par"); b->appendString(" x"); }, "\\par  x"},
        {"symbol then letter", [](VXRTFBuffer* b) { b->writeTag("~"); b->appendString("a"); }, "\\~a"},
        {"hex escape then letter", [](VXRTFBuffer* b) { b->writeUnicodeCharacter(0xF6FF); b->appendString("a"); }, "\\'3fa"},
        {"line feed needs no space", [](VXRTFBuffer* b) { b->writeTag("par"); b->insertNonTextLinebreak(); }, "\\par\n"},
        {"joined buffer keeps the pending word", [](VXRTFBuffer* b) {
             // The other buffer ends in a word still open to being joined. If only its bytes were
             // taken over, the x would make "\\bx", a different word, so the pending state has to
             // come along.
             pf::Ref<VXRTFBuffer> other = VXRTFBuffer::initWithEncoding(1);
             other->writeTag("b");
             b->writeRTFBuffer(other.get());
             b->appendString("x");
         }, "\\b x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytesOf(c.write), c.expected) << c.what;
}

TEST(RTFBuffer, CharactersBecomeWordsEscapesOrUnicodeWords)
{
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("\u201C"), "\\ldblquote"},
        {QStringLiteral("{}\\"), "\\{\\}\\\\"},
        {QString(QChar(0x0003)) + QChar(0xF6FB) + QChar(0xF703) + QChar(0xF704), ""},
        {QStringLiteral("\u00E9"), "\\'8e"},                       // Mac Roman
        {QStringLiteral("\u05D0"), "\\u1488\\'5f"},               // Hebrew: not in Mac Roman
        {QStringLiteral("\uFFFD"), "\\u-3\\'5f"},                 // a unit from U+8000 is negative
        {QStringLiteral("\u03A9\u03C0"), "\\u937\\'5f\\u960\\'5f"},  // refused as ambiguous
        {QStringLiteral("a\tb"), "a\\tab b"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(bytesOf([&](VXRTFBuffer* b) { b->writeUnicodeString(text); }), expected) << text.toStdString();
    // Windows Hebrew holds the letter as one byte.
    EXPECT_EQ(bytesOf([](VXRTFBuffer* b) { b->writeUnicodeCharacter(0x05D0); }, 6), "\\'e0");
}

TEST(RTFBuffer, NumbersKeepTheirValueWhereSixteenBitsWouldWrap)
{
    // 40000 does not fit in 16 signed bits and would wrap to 40000 - 65536 = -25536, a negative
    // paper width. The value is written in full.
    EXPECT_EQ(bytesOf([](VXRTFBuffer* b) { b->writeTagParameter("paperw", 40000); }), "\\paperw40000");
    EXPECT_EQ(bytesOf([](VXRTFBuffer* b) { b->writeTagParameter("li", -40000); }), "\\li-40000");
    // Beyond what a reader holds the number is clamped, never wrapped.
    EXPECT_EQ(bytesOf([](VXRTFBuffer* b) { b->writeTagParameter("x", int64_t(1) << 40); }), "\\x2147483647");
    // There are 20 twips to a point, so 3e9 points are far beyond 32 bits and stop at the largest
    // value.
    EXPECT_EQ(VXRTFTwips(3e9), 2147483647);
    // 10.99 points are 219.8 twips and give 219: the fraction is cut off, not rounded. Checks
    // elsewhere that work out twips have to do the same.
    EXPECT_EQ(VXRTFTwips(10.99), 219);
}

TEST(RTFBuffer, PictureDataAsHexLinesOrBinary)
{
    // One byte more than a line of 64 holds, so the break between lines and the short last line
    // are both covered.
    const QByteArray bytes(65, '\xab');
    const QByteArray hex = bytesOf([&](VXRTFBuffer* b) { b->writeHexData(bytes); });
    // 64 placeholders, each replaced with "ab", make the 128 digits of the full line. A line feed
    // stands before the data and after each line.
    EXPECT_EQ(hex, "\n" + QByteArray(64, 'x').replace('x', "ab") + "\nab\n");
    // The length is given because the data is binary: six characters for "\\bin2 " and two data
    // bytes. The number in the word tells a reader how many raw bytes to take after the single
    // space.
    EXPECT_EQ(bytesOf([](VXRTFBuffer* b) { b->writeBinData(QByteArray("\x01\x02", 2)); }), QByteArray("\\bin2 \x01\x02", 8));
    EXPECT_TRUE(bytesOf([](VXRTFBuffer*) {}).isEmpty());
}

TEST(RTFBuffer, ShapeLengthsAndColours)
{
    EXPECT_EQ(VXPointsToEMU(1), 12700u);
    EXPECT_EQ(VXPointsToEMU(0.5), 6350u);
    // Shape colours hold red in the lowest byte and blue in the third, so pure red is 255 and pure
    // blue 255 * 65536. Swapping the order would exchange the two. No colour gives 0, which is
    // black.
    EXPECT_EQ(VXColorToShapeColorValue(VXColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1).get()), 255u);
    EXPECT_EQ(VXColorToShapeColorValue(VXColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1).get()), 255u * 65536u);
    EXPECT_EQ(VXColorToShapeColorValue(nullptr), 0u);
}

// ---- header and body ----

TEST(RTFExportHeader, CodePageCharsetPaperAndMarkerWord)
{
    auto from = imported(rtfDocument("Hello\\par"));
    ASSERT_TRUE(from);
    struct Case {
        int32_t encoding;
        const char* codePage;
        const char* charset;
    };
    // The encoding decides both the document's code page and the font's charset, and they must
    // agree for the escaped bytes to be read rightly. UTF-8 (20) is not used as a code page here
    // and gives the same header as Mac Roman (1).
    for (const Case& c : {Case{6, "\\ansicpg1255", "\\fcharset1"}, Case{3, "\\ansicpg1252", "\\fcharset0"},
                          Case{1, "\\ansicpg10000", "\\fcharset77"}, Case{20, "\\ansicpg10000", "\\fcharset77"}}) {
        const QByteArray rtf = exported(*from, false, c.encoding);
        // Compared from the first byte, because the order counts: the code page has to be known
        // before text that depends on it.
        EXPECT_TRUE(rtf.startsWith(QByteArray("{\\rtf1\\ansi") + c.codePage + "\\deff0\\tarsinrtf1\n")) << rtf.left(60).constData();
        EXPECT_TRUE(hasWord(rtf, QString::fromLatin1(c.charset))) << c.encoding;
    }
    const QByteArray rtf = exported(*from);
    EXPECT_TRUE(rtf.endsWith("}"));
    EXPECT_TRUE(rtf.contains("\\paperw"));
    // The input has no notes and no tracked changes, so the header must carry neither the settings
    // for the one nor the author table for the other.
    EXPECT_FALSE(rtf.contains("\\fet")) << "no notes, no note settings";
    EXPECT_FALSE(rtf.contains("\\revtbl"));
}

// Numbers every five lines at 18 points from the text, restarting on each
// page, from the third line on; a section without numbering writes none.
TEST(RTFExportSections, LineNumberingIsWrittenInTheSectionGroup)
{
    auto from = imported(rtfDocument("Numbered lines.\\par"));
    ASSERT_TRUE(from);
    EXPECT_FALSE(hasWord(exported(*from), QStringLiteral("\\linemod")));
    // Starts from the default values and changes three of them, so fields this test does not look
    // at still hold something valid.
    VXLineNumberingAttributes::Values values = VXLineNumberingAttributes::defaultValues();
    values.increment = pf::num(5);
    values.numberingDistanceFromLine = VXFloat::initWithNumber(18);
    values.restartMode = VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(0);
    pf::MutableAttributedString* text = from->document.text.get();
    // The section attributes cover the whole text with its final mark, so the exporter sees one
    // section and not a change in the middle of it.
    const pf::Range all = pf::makeRange(0, text->length());
    text->addAttributeValueRange(kLineNumbering, VXLineNumbering::initWithLineNumberingAttributes(VXLineNumberingAttributes::initWithValues(values)), all);
    // The first number is an attribute of its own next to the numbering object, so the exporter
    // has to bring the two together for \linestarts.
    text->addAttributeValueRange(kLineNumberingStartAt, pf::num(3), all);
    const QByteArray rtf = exported(*from);
    // The distance of 18 points becomes 18 * 20 = 360 twips, and restart mode 0 is written as
    // \lineppage.
    for (const char* word : {"\\linemod5", "\\linex360", "\\lineppage", "\\linestarts3"})
        EXPECT_TRUE(hasWord(rtf, QString::fromLatin1(word))) << word << "\n" << rtf.left(800).constData();
}

TEST(RTFExportFormatting, BoldAndItalicAreWordsInFilesAndFacesOnThePasteboard)
{
    const QByteArray body = "plain {\\b bold} again {\\i slanted}\\par";
    // In a file bold and italic are words switched on and off around the run, so the three faces
    // share one font entry.
    const QByteArray file = exportedBody(body);
    EXPECT_TRUE(hasWord(file, QStringLiteral("\\b"))) << file.constData();
    EXPECT_TRUE(hasWord(file, QStringLiteral("\\b0")));
    EXPECT_TRUE(hasWord(file, QStringLiteral("\\i")));
    // One family, one font entry in a file.
    EXPECT_EQ(file.count("{\\f"), 2) << "\\fonttbl and one entry: " << file.constData();

    // On the pasteboard the face itself is named in the font table. The bold and italic words must
    // then be absent, as they would state the same thing a second time.
    const QByteArray pasteboard = exportedBody(body, true);
    EXPECT_FALSE(hasWord(pasteboard, QStringLiteral("\\b")));
    EXPECT_FALSE(hasWord(pasteboard, QStringLiteral("\\i")));
    EXPECT_TRUE(hasWord(pasteboard, QStringLiteral("\\f1"))) << "each face its own entry: " << pasteboard.constData();
}

TEST(RTFExportFormatting, SizesUnderlinesColoursAndShifts)
{
    // The first entry of the colour table is empty and stands for the automatic colour, so \cf1 is
    // the red one. Each piece has its own group, which makes its format end where the next begins.
    const QByteArray rtf = exportedBody("{\\colortbl;\\red255\\green0\\blue0;}{\\fs24 twelve}"
                                        "{\\uldb double}{\\strike across}{\\cf1 red}{\\up6 raised}{\\super sup}"
                                        "{\\scaps small} plain\\par");
    for (const char* word : {"\\fs24", "\\uldb", "\\ulnone", "\\strike", "\\strike0", "\\up6", "\\up0",
                             "\\super", "\\nosupersub", "\\scaps", "\\scaps0", "\\plain"})
        EXPECT_TRUE(hasWord(rtf, QString::fromLatin1(word))) << word << "\n" << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;")) << rtf.constData();
}

// For texts a test builds itself. There is no note container, no document setup and no pasteboard
// mode, and the encoding is Mac Roman.
QByteArray exportedText(const pf::AttributedString* text)
{
    return VXRTFExporter::initWithDocumentString(text, nullptr, nullptr, nullptr, false, true, false, false, 1)
        ->produceRTF(nullptr, nullptr);
}

// Language codes of the application's text languages both ways, over the
// delegate the program installed, while it lives; "qx" has no code.
class ExportLanguageCodes : public VXEditGlobalDelegate {
public:
    // The initialiser reads the delegate in use before the body installs this one. In the other
    // order the object would find itself and restore itself.
    ExportLanguageCodes() : previous_(VXEditGlobalDelegateManager::delegate()) { VXEditGlobalDelegateManager::setDelegate(this); }
    // Runs on every way out of the test, also when an ASSERT returns early, so later tests do not
    // meet a pointer to a destroyed object.
    ~ExportLanguageCodes() override { VXEditGlobalDelegateManager::setDelegate(previous_); }
    // Questions this class has no answer of its own for go to the delegate that was there before.
    // One must be installed when the object is made, as the pointer is used without a test.
    pf::Ref<VXTextLanguage> defaultLanguage() override { return previous_->defaultLanguage(); }
    pf::Ref<VXStyleSet> getDefaultStyleSet() override { return previous_->getDefaultStyleSet(); }
    pf::Ref<VXTextLanguage> languageForRTFLanguageCode(int32_t code) override
    {
        // Code 2000 gives "qx", for which the method below has no code. That makes a run with a
        // language that cannot be written, which is a different case from a run with no language.
        const char* identifier = code == 1037 ? "he" : code == 1025 ? "ar" : code == 2000 ? "qx" : nullptr;
        return identifier ? pf::Ref<VXTextLanguage>(VXTextLanguage::registeredTextLanguageWithID(QString::fromLatin1(identifier)))
                          : nullptr;
    }
    int32_t rtfLanguageCodeForLanguage(const VXTextLanguage* language) override
    {
        const QString identifier = language ? language->identifier() : QString();
        // Arabic answers with more than 16 bits on purpose: 0x10401 without its upper half is
        // 0x0401, or 1025, the number the test expects in the file. 0 means that there is no code.
        return identifier == "he" ? 1037 : identifier == "ar" ? 0x10401 : 0;
    }

private:
    // Borrowed, not owned: it is put back by the destructor and has to outlive this object.
    VXEditGlobalDelegate* previous_;
};

// Languages are written only when asked for, once per change, in the three
// words readers take them from, as 16-bit identifiers; text without a code
// after text with one is neutral rather than left in the language before.
TEST(RTFExportFormatting, LanguagesAreWrittenWithTheirCodesOnlyWhereTheyChange)
{
    // Stands before the import, because reading \lang asks the delegate as well as writing it, and
    // stays in place until the text has been read back at the end.
    ExportLanguageCodes languages;
    // The second run differs from the first in weight alone, so it starts a new run without a
    // change of language. The third has a language without a code.
    auto from = imported(rtfDocument("{\\lang1037 shalom }{\\lang1037\\b still }{\\lang2000 coded-none }{\\lang1025 arab}"));
    ASSERT_TRUE(from);
    const QByteArray plain = exported(*from);
    EXPECT_FALSE(hasWord(plain, "\\lang")) << plain.constData();

    // Built here and not through exported(), since languages are off unless they are switched on
    // before produceRTF.
    pf::Ref<VXRTFExporter> exporter = VXRTFExporter::initWithDocumentString(from->document.text.get(), nullptr,
                                                                           from->container.get(), nullptr, false, true,
                                                                           false, false, 1);
    exporter->setExportLanguages(true);
    const QString rtf = QString::fromLatin1(exporter->produceRTF(nullptr, nullptr));
    // Catches the three language words with their numbers, and the words of the text, in the order
    // they stand in the file. The digits must follow the name directly, so \langfe1037 is not
    // taken for \lang.
    const QRegularExpression words(QStringLiteral("\\\\(lang|langfe|langnp)(\\d+)|(shalom|still|coded-none|arab)"));
    QStringList seen;
    for (auto it = words.globalMatch(rtf); it.hasNext();) {
        const auto match = it.next();
        // The third group is filled for a word of the text and empty for a control word, whose
        // name and number are then joined, as in "lang1037".
        seen << (match.captured(3).isEmpty() ? match.captured(1) + match.captured(2) : match.captured(3));
    }
    // (The final paragraph mark the reader added has no language.)
    EXPECT_EQ(seen.mid(0, 13), QStringList({"lang1037", "langfe1037", "langnp1037", "shalom", "still", "lang1024", "langfe1024",
                                 "langnp1024", "coded-none", "lang1025", "langfe1025", "langnp1025", "arab"}))
        << rtf.toStdString();

    // Read back, each run has its language again.
    auto again = imported(exporter->produceRTF(nullptr, nullptr));
    ASSERT_TRUE(again);
    const QString text = again->document.text->string();
    // The run is looked up by its words and not by a fixed position, so characters the reader adds
    // elsewhere do not matter.
    EXPECT_EQ(resolveTextLanguage(again->document.text->attributesAtIndex(uint64_t(text.indexOf("still")), nullptr))
                  ->identifier(),
              "he");
    EXPECT_EQ(resolveTextLanguage(again->document.text->attributesAtIndex(uint64_t(text.indexOf("arab")), nullptr))
                  ->identifier(),
              "ar");
}

TEST(RTFExportFormatting, HalfPointSizesAndTrackingKeepTheirFraction)
{
    struct Case {
        double size;
        int64_t tracking;
        std::vector<const char*> words;
    };
    // RTF counts sizes in half points: 10.5 is 21, and 10.75 would be 21.5 and is cut to 21.
    // Tracking of 100 at 12 points is 1.2 points, which is 24 twips for \expndtw and 4.8 quarter
    // points, cut to 4, for \expnd.
    const Case cases[] = {
        {12, 0, {"\\fs24"}},
        {10.5, 0, {"\\fs21"}},
        {10.75, 0, {"\\fs21"}},
        {12, 100, {"\\fs24", "\\expnd4", "\\expndtw24"}},
    };
    for (const Case& c : cases) {
        auto text = pf::MutableAttributedString::create(QStringLiteral("x\r"));
        text->addAttributeValueRange(kCharacterMainSizeKey, VXFloat::initWithNumber(c.size), pf::makeRange(0, 2));
        // Covers the letter but not the paragraph mark, so the export has to return to no tracking
        // within the same paragraph.
        if (c.tracking)
            text->addAttributeValueRange(kCharacterTrackingKey, pf::Number::withInteger(c.tracking), pf::makeRange(0, 1));
        const QByteArray rtf = exportedText(text.get());
        for (const char* word : c.words)
            EXPECT_TRUE(hasWord(rtf, QString::fromLatin1(word))) << c.size << " " << word << "\n" << rtf.constData();
        if (c.tracking) {
            // Back to no tracking after the tracked run.
            EXPECT_TRUE(rtf.contains("\\expnd0\\expndtw0")) << rtf.constData();
        } else {
            // Without tracking neither word may appear, not even with a zero.
            EXPECT_FALSE(rtf.contains("\\expnd")) << rtf.constData();
        }
    }
}

TEST(RTFExportParagraphs, SameSettingsShareOnePardAndDirectionMirrorsMargins)
{
    const QByteArray same = exportedBody("\\pard one\\par two\\par");
    // The second paragraph repeats the settings of the first, so the exporter leaves \pard out and
    // lets them carry on.
    EXPECT_EQ(same.count("\\pard"), 1) << same.constData();
    EXPECT_TRUE(same.contains("one\\par"));

    // The margin is read on a right-to-left paragraph. On the way out it must stand on the right
    // side as \ri720, where such lines begin, while \lin720 states the same distance for the
    // leading side without regard to direction.
    const QByteArray rtl = exportedBody("\\pard\\rtlpar\\ql\\li720 {\\rtlch \\u1513?\\u1500?\\u1493?\\u1501?}\\par");
    EXPECT_TRUE(hasWord(rtl, QStringLiteral("\\rtlpar"))) << rtl.constData();
    EXPECT_TRUE(hasWord(rtl, QStringLiteral("\\ri720"))) << rtl.constData();
    EXPECT_TRUE(hasWord(rtl, QStringLiteral("\\lin720")));
    EXPECT_TRUE(rtl.contains("\\u1513\\'5f")) << "Hebrew has no Mac Roman byte";
}

TEST(RTFExportParagraphs, ListItemsInOneRunEachGetTheirNumber)
{
    auto text = pf::MutableAttributedString::create(QStringLiteral("one\rtwo\rthree\r\u0003"));
    // 4 + 4 + 6 = 14 characters: the three items with their marks, without the end-of-text
    // character. They carry the same attributes, so a number written once per run would appear for
    // the first item alone.
    exporttest::makeNumberedList(text.get(), pf::makeRange(0, 14));
    const QByteArray rtf = exportedText(text.get());
    // Each symbol group holds its number's text after its formatting words.
    const QRegularExpression symbol(QStringLiteral("\\{(?:\\\\[a-z]+-?\\d*)*([^{}\\\\]*)\\\\tab\\}"));
    QStringList numbers;
    for (const QRegularExpressionMatch& m : symbol.globalMatch(QString::fromLatin1(rtf)))
        numbers << m.captured(1).trimmed();   // less the space that ends the last word
    // Stops here when the count is wrong, since the comparison below would say less than the
    // printed RTF does.
    ASSERT_EQ(numbers.size(), 3) << rtf.constData();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})) << rtf.constData();
    // The number has to stand in front of its item's text, so the end of its group comes before
    // the first word.
    EXPECT_LT(rtf.indexOf("\\tab}"), rtf.indexOf("one"));
}

// A vector picture (a PDF page of 72 by 36 points, red on the left half,
// blue on the right) leaves as a PNG drawn at the export's resolution,
// which the PNG states, so its size on the page stays what the picture says.
TEST(RTFExportPictures, VectorPictureIsRasterisedAtTheExportResolution)
{
    auto picture = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(fixture(QStringLiteral("two-squares.pdf")), QStringLiteral("pdf"),
                                                           QStringLiteral("two-squares.pdf")),
        pf::Size{72, 36}, 0);
    // U+FFFC holds the picture's place at index 1, between two letters, and the image is attached
    // to that one character.
    auto text = pf::MutableAttributedString::create(QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b"));
    text->addAttributeValueRange(kInlineElementObjectKey, picture, pf::makeRange(1, 1));
    for (const uint64_t dpi : {72, 144, 300}) {
        SCOPED_TRACE(dpi);
        // A new exporter for each resolution, so nothing drawn or counted for the previous one can
        // be reused.
        pf::Ref<VXRTFExporter> exporter =
            VXRTFExporter::initWithDocumentString(text.get(), nullptr, nullptr, nullptr, false, true, false, false, 1);
        exporter->setRasterImageResolution(dpi);
        const QByteArray rtf = exporter->produceRTF(nullptr, nullptr);
        EXPECT_TRUE(rtf.contains("{\\pict\\picscalex100\\picscaley100\\pngblip")) << rtf.constData();
        const qsizetype blip = rtf.indexOf("\\pngblip");
        ASSERT_GE(blip, 0) << rtf.constData();
        const qsizetype end = rtf.indexOf('}', blip);
        // The picture's digits run from the end of the word \pngblip, eight characters long, to
        // the brace that closes the group. That works because hex data cannot contain a brace.
        QByteArray hex = rtf.mid(blip + 8, end - blip - 8);
        // The data is broken into lines and may have a delimiter space in front. Those go, and
        // what is left is decoded to the PNG's bytes.
        hex.replace("\r", "").replace("\n", "").replace(" ", "");
        QImage bitmap;
        ASSERT_TRUE(bitmap.loadFromData(QByteArray::fromHex(hex), "PNG"));
        // A point is 1/72 inch, so the frame gives 72 by 36 pixels at 72 dpi, 144 by 72 at 144 and
        // 300 by 150 at 300. Multiplying before dividing keeps the whole-number arithmetic exact.
        const int wide = int(72 * dpi / 72), high = int(36 * dpi / 72);
        EXPECT_EQ(bitmap.size(), QSize(wide, high));
        // A reader that sizes the picture by its bitmap finds 72 by 36 points.
        EXPECT_EQ(std::lround(bitmap.dotsPerMeterX() * 0.0254), long(dpi));
        // A PNG states whole pixels per metre, so the resolution comes back slightly off: 72 dpi
        // is stored as 2835, which gives 72.009. Rounding removes that.
        EXPECT_EQ(std::lround(bitmap.dotsPerMeterY() * 0.0254), long(dpi));
        // The samples are taken in the middle of each half, away from the seam, where smoothing
        // may mix the two colours.
        EXPECT_EQ(QColor(bitmap.pixel(wide / 4, high / 2)), QColor(Qt::red));
        EXPECT_EQ(QColor(bitmap.pixel(3 * wide / 4, high / 2)), QColor(Qt::blue));
    }
}

TEST(RTFExportPictures, FloatingElementIsAPageShapeBeforeItsParagraphWithTheGroupsRepeated)
{
    // A small bitmap in a format RTF can hold, so the shape carries a PNG without the need to draw
    // a vector picture.
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer device(&png);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly) && red.save(&device, "PNG"));
    auto image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        VXImageData::initWithDataExtensionOriginalFileName(png, QStringLiteral("png"), QStringLiteral("red.png")),
        pf::Size{100, 100}, 0);
    auto floating = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        image, VXFloatingElement::generateUniqueElementID(), 0, pf::Point{36, 72});
    auto text = pf::MutableAttributedString::create(QStringLiteral("one\rtwo\rthree\r\u0003"));
    auto map = VXOffsetMappedArray::create();
    // "one" and "two" with their marks take 0 to 7, so offset 8 is the start of "three". The shape
    // has to be written between the second and the third paragraph.
    map->setObjectForOffset(pf::Array::withObjects({pf::Ref<pf::Object>(floating)}), 8);
    auto setup = VXTarsinDocumentSetup::create();
    // The page height of 792 points is needed to turn positions around, because the shape is
    // placed from the top of the page.
    setup->setPaperSize(pf::Size{612, 792});
    pf::Ref<VXRTFExporter> exporter =
        VXRTFExporter::initWithDocumentString(text.get(), nullptr, nullptr, setup.get(), false, true, false, false, 1);
    exporter->setFloaterMap(map.get());
    const QByteArray rtf = exporter->produceRTF(nullptr, nullptr);
    const qsizetype shape = rtf.indexOf("{\\shp{\\*\\shpinst");
    ASSERT_GT(shape, rtf.indexOf("two\\par")) << rtf.constData();
    EXPECT_LT(shape, rtf.indexOf("three"));
    // Takes the frame the element itself reports, so the check holds if the element works out its
    // own size or place.
    const pf::Rect frame = floating->frame();
    // The model measures upwards from the bottom of the page and RTF downwards from the top, so
    // the frame's upper edge becomes \shptop. For a frame at 36, 72 of 100 by 100 points, the top
    // is (792 - 172) * 20 = 12400 and the bottom (792 - 72) * 20 = 14400 twips.
    const QByteArray placed = QStringLiteral("\\shpleft%1\\shpright%2\\shptop%3\\shpbottom%4\\shpbxpage\\shpbypage")
                                  .arg(VXRTFTwips(frame.origin.x))
                                  .arg(VXRTFTwips(frame.origin.x + frame.size.width))
                                  .arg(VXRTFTwips(792 - (frame.origin.y + frame.size.height)))
                                  .arg(VXRTFTwips(792 - frame.origin.y))
                                  .toLatin1();
    EXPECT_TRUE(rtf.contains(placed)) << placed.constData() << "\n" << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    // The stretch after the anchor starts afresh.
    EXPECT_EQ(rtf.count("\\pard"), 2) << rtf.constData();
    // Section settings are written again after the anchor too, once for each of the two stretches.
    EXPECT_EQ(rtf.count("\\sectd"), 2);
}

TEST(RTFExportFields, HyperlinkAddressIsEscapedSoNoAddressEndsTheFieldEarly)
{
    auto text = pf::MutableAttributedString::create(QString(QChar(0xF702)) + QChar(0x000D));
    // The address holds the two characters with a meaning of their own in a field instruction: a
    // bare quote would end the argument, and a backslash would start a switch. Escaping happens
    // twice, for the field and then for RTF, so one backslash in the address becomes four in the
    // file.
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("shown")).get(), QStringLiteral("#a\"x\\y"), false, 1);
    text->addAttributeValueRange(kHyperlinkKey, link, pf::makeRange(0, 1));
    const QByteArray rtf =
        VXRTFExporter::initWithDocumentString(text.get(), nullptr, nullptr, nullptr, false, true, false, false, 1)
            ->produceRTF(nullptr, nullptr);
    // A place in the document (the only kind of address that may hold both).
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst{ HYPERLINK \\\\l \"a\\\\\"x\\\\\\\\y\"}}{\\fldrslt{"))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains("shown"));

    // Our reader takes the address back whole.
    auto back = imported(rtf);
    ASSERT_TRUE(back);
    const QString plain = back->document.text->string();
    // The reader puts the placeholder U+F702 in the text for the field, and the link is attached
    // there. The cast gives null if something else was read.
    auto* read = dynamic_cast<VXHyperlink*>(
        back->document.text->attributeAtIndex(kHyperlinkKey, uint64_t(plain.indexOf(QChar(0xF702))), nullptr));
    ASSERT_TRUE(read);
    // The comparison with the first address shows that the reader takes off exactly the two layers
    // of escapes the exporter put on.
    EXPECT_EQ(read->urlString(), QStringLiteral("#a\"x\\y"));
}

TEST(RTFExportSeam, ModelTextCopiesAsPasteboardRTF)
{
    auto text = pf::MutableAttributedString::create(QStringLiteral("copied\r\u0003"));
    // Only the text is set, so the other fields of the request keep their defaults, as for a
    // simple copy.
    VXRTFTextExportRequest request;
    request.text = text.get();
    const QByteArray rtf = rtfDataWithTarsinAttributedString(request);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("copied\\par"));
    EXPECT_EQ(VXPlainTextExportPasteboardString(text.get(), nullptr, true), QStringLiteral("copied\n"));
}

// ---- read back through our reader ----

// Per character of the main text: the attributes RTF holds, as the
// reader builds them back.
// A family this machine lacks is written by its name, and the reader then
// substitutes what it finds; `withFamily` off leaves the face out.
QString formattingAt(const pf::AttributedString* text, uint64_t i, bool withFamily = true)
{
    // Puts everything that is compared for one character into a single string, so that one check
    // covers it and a failure prints both sides in full.
    pf::Dictionary* d = text->attributesAtIndex(i, nullptr);
    auto* font = pf::as<VXCharacterFont>(resolveCharacterAttribute(d, kCharacterMainFontKey));
    auto* color = pf::as<VXColor>(resolveCharacterAttribute(d, kCharacterColorKey));
    auto* direction = pf::as<VXParagraphDirection>(d ? d->objectForKey(xml_direction) : nullptr);
    auto* margins = pf::as<VXParagraphMargins>(resolveParagraphAttribute(d, xml_margins));
    QString colour = QStringLiteral("-");
    if (color) {
        // Colours may be held in another colour space, while RTF stores red, green and blue from 0
        // to 255. Both sides are brought to that form, so a difference too small for RTF does not
        // count.
        pf::Ref<VXColor> rgb = color->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB);
        colour = QStringLiteral("%1,%2,%3")
                     .arg(qRound(rgb->components()[0] * 255))
                     .arg(qRound(rgb->components()[1] * 255))
                     .arg(qRound(rgb->components()[2] * 255));
    }
    // Text without a colour is black; RTF always names one.
    if (colour == QStringLiteral("0,0,0"))
        colour = QStringLiteral("-");
    // Two bits of the font's traits are compared and the others masked out. Without the family the
    // traits go too, as they belong to a face the reader may have replaced.
    return QStringLiteral("%1/%2 %3pt line%4 colour %5 rtl%6 align%7 margins %8,%9,%10")
        .arg(font && withFamily ? font->familyName() : QString(), QString::number(font && withFamily ? font->fontTraits() & 3 : 0))
        .arg(VXAttributeFloatValue(resolveCharacterAttribute(d, kCharacterMainSizeKey)))
        .arg(VXAttributeEnumValue(resolveCharacterAttribute(d, kCharacterLineTypeKey)))
        .arg(colour)
        .arg(direction ? direction->isRTL() : 0)
        .arg(VXAttributeEnumValue(resolveParagraphAttribute(d, xml_alignment)))
        .arg(margins ? margins->start() : 0)
        .arg(margins ? margins->end() : 0)
        .arg(margins ? margins->indent() : 0);
}

TEST(RTFExportRoundTrip, FilesReadBackWithTheirTextParagraphsAndFormatting)
{
    for (const char* name : {"multilingual", "tpl-1simple", "tpl-3modern", "edge", "notes", "structures", "picture", "book4"}) {
        // The first read gives the text the export starts from, so the test compares two results
        // of the same reader. What the reader itself leaves out of a file does not count against
        // the exporter.
        auto first = imported(fixture(QString::fromLatin1(name) + QStringLiteral(".rtf")));
        ASSERT_TRUE(first) << name;
        const QByteArray rtf = exported(*first);
        auto second = imported(rtf);
        ASSERT_TRUE(second) << name;
        const pf::AttributedString* a = first->document.text.get();
        const pf::AttributedString* b = second->document.text.get();
        EXPECT_EQ(plainParagraphs(b), plainParagraphs(a)) << name;
        // The loop below uses one index for both texts, which means the same character only when
        // the strings are equal.
        if (a->string() != b->string())
            continue;   // placeholders RTF does not hold yet; the text compare above says what differs
        for (uint64_t i = 0; i < a->length(); ++i) {
            const QChar c = a->characterAtIndex(i);
            // Placeholders stand for objects compared on their own; the
            // end-of-text character is not written at all.
            if ((c.unicode() >= 0xF400 && c.unicode() < 0xF900) || c.unicode() == 0x0003)
                continue;
            auto* font = pf::as<VXCharacterFont>(resolveCharacterAttribute(a->attributesAtIndex(i, nullptr), kCharacterMainFontKey));
            // Text without a font counts as installed, because there is no family name that could
            // have been substituted.
            const bool installed = !font || !font->isSubstituted();
            // Spaces and paragraph marks keep the font in effect rather than
            // switching to their own, so their family may differ.
            const bool neutral = c == u' ' || c.unicode() == 0x000D || c.unicode() == 0x00A0;
            if (!installed) {
                // A family that was substituted must still leave under its own name, so that a
                // machine that has it can use it. The semicolon is what ends a name in the font
                // table.
                EXPECT_TRUE(rtf.contains(font->familyName().toUtf8() + ";")) << name << ": " << font->familyName().toStdString();
            }
            // An ASSERT, because a wrong setting usually goes on over the characters after it and
            // would otherwise be reported again for each of them.
            ASSERT_EQ(formattingAt(b, i, installed && !neutral), formattingAt(a, i, installed && !neutral))
                << name << " at " << i << " U+" << QString::number(c.unicode(), 16).toStdString() << "\n" << rtf.constData();
        }
    }
}

TEST(RTFExportRoundTrip, NotesKeepTheirTextAndStream)
{
    auto first = imported(fixture(QStringLiteral("structures.rtf")));
    ASSERT_TRUE(first);
    const QByteArray rtf = exported(*first);
    // Value 2 says that the document has both footnotes and endnotes, and \ftnalt marks the note
    // that is an endnote. Both are needed for the reader to make two streams again.
    EXPECT_TRUE(hasWord(rtf, QStringLiteral("\\fet2")));
    EXPECT_TRUE(hasWord(rtf, QStringLiteral("\\ftnalt"))) << "the endnote";
    auto second = imported(rtf);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->document.noteStreams.size(), 2u);
    const QString plain = second->document.text->string();
    // The first U+F600 in the text is the footnote's mark. The note object is attached to that
    // character and holds the note's own text.
    const qsizetype footnote = plain.indexOf(QChar(0xF600));
    auto* note = dynamic_cast<VXNote*>(second->document.text->attributeAtIndex(kInlineNoteKey, uint64_t(footnote), nullptr));
    ASSERT_TRUE(note);
    EXPECT_EQ(plainParagraphs(note->text()), QStringList{QStringLiteral("The footnote says this.")});

    // Headers, footers and bookmarks come back too.
    pf::MutableAttributedString* text = second->document.text.get();
    // Headers and footers are kept as attributes of the body text under these names, so they are
    // looked up at its first character.
    auto* header = dynamic_cast<pf::AttributedString*>(text->attributeAtIndex(QStringLiteral("oddHeaderTextOverride"), 0, nullptr));
    auto* footer = dynamic_cast<pf::AttributedString*>(text->attributeAtIndex(QStringLiteral("oddFooterTextOverride"), 0, nullptr));
    ASSERT_TRUE(header && footer) << rtf.left(3000).constData();
    EXPECT_EQ(plainParagraphs(header), QStringList{QStringLiteral("Running header text")});
    EXPECT_EQ(plainParagraphs(footer), QStringList{QStringLiteral("Running footer text")});
    // U+F6FB is the character a bookmark is attached to. It keeps its name, since references find
    // their target by it.
    auto* bookmark = dynamic_cast<VXBookmark*>(text->attributeAtIndex(kInlineBookmarkKey, uint64_t(plain.indexOf(QChar(0xF6FB))), nullptr));
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(bookmark->xRefTargetID(), QStringLiteral("mark1"));
}

// A header stands at its distance from the page's top and the body at the
// margin: both come back as they were read.
TEST(RTFExportRoundTrip, AHeadersDistanceAndTheBodysMarginReadBack)
{
    // In points the margins are 1440 / 20 = 72 at the top and 1080 / 20 = 54 at the bottom. The
    // header stands 25 and the footer 20 from the edge of the page.
    auto first = imported(rtfDocument("\\sectd\\margtsxn1440\\margbsxn1080\\headery500\\footery400{\\header\\pard Head\\par}"
                                      "{\\footer\\pard Foot\\par}Body\\par"));
    ASSERT_TRUE(first);
    const QByteArray rtf = exported(*first);
    EXPECT_TRUE(hasWord(rtf, QStringLiteral("\\headery500")) && hasWord(rtf, QStringLiteral("\\margtsxn1440"))) << rtf.constData();
    EXPECT_TRUE(hasWord(rtf, QStringLiteral("\\footery400")) && hasWord(rtf, QStringLiteral("\\margbsxn1080"))) << rtf.constData();
    auto second = imported(rtf);
    ASSERT_TRUE(second);
    const pf::AttributedString* text = second->document.text.get();
    auto* margins = dynamic_cast<VXPageMarginsAndOrientation*>(text->attributeAtIndex(kMarginsAndOrientationOverride, 0, nullptr));
    ASSERT_TRUE(margins);
    // The model's page margin reaches only to the header, so it is the 25 points of \headery and
    // not the 72 of the body's margin.
    EXPECT_DOUBLE_EQ(margins->topMargin(), 25);
    EXPECT_DOUBLE_EQ(margins->bottomMargin(), 20);
    auto* header = dynamic_cast<VXFloat*>(text->attributeAtIndex(QStringLiteral("oddHeaderHeightOverride"), 0, nullptr));
    auto* footer = dynamic_cast<VXFloat*>(text->attributeAtIndex(QStringLiteral("oddFooterHeightOverride"), 0, nullptr));
    ASSERT_TRUE(header && footer);
    // The rest of the body's margin is the header's height: 72 - 25 = 47 above and 54 - 20 = 34
    // below. The exporter has to add the two parts to get \margtsxn and \margbsxn back.
    EXPECT_DOUBLE_EQ(header->number(), 47);
    EXPECT_DOUBLE_EQ(footer->number(), 34);
}

TEST(RTFExportRoundTrip, APageReferenceIsWrittenAsAFieldToItsBookmarkAndReadsBack)
{
    // The bookmark is empty and stands before the reference to it. The field brings "2" as its
    // stored result, which the model holds as a reference object and not as text.
    auto first = imported(rtfDocument("{\\*\\bkmkstart mark1}{\\*\\bkmkend mark1}Target\\page\\par "
                                      "See page {\\field{\\*\\fldinst PAGEREF mark1}{\\fldrslt 2}} for it.\\par"));
    ASSERT_TRUE(first);
    const QByteArray rtf = exported(*first);
    EXPECT_TRUE(rtf.contains("{\\*\\fldinst{ PAGEREF mark1}}")) << rtf.constData();
    auto second = imported(rtf);
    ASSERT_TRUE(second);
    const QString plain = second->document.text->string();
    // If the placeholder is missing, indexOf gives -1, which would become a huge unsigned
    // position. Limited to 0, the lookup finds no reference and the assertion below prints the
    // text.
    auto* reference = dynamic_cast<VXReference*>(
        second->document.text->attributeAtIndex(kInlineReferenceKey, uint64_t(std::max<qsizetype>(plain.indexOf(QChar(0xF6FA)), 0)), nullptr));
    ASSERT_TRUE(reference) << plain.toStdString();
    EXPECT_EQ(reference->xRefTargetID(), QStringLiteral("mark1"));
    // The words on both sides of the field are checked too, since a field read too far would
    // swallow the text after it.
    EXPECT_TRUE(plain.contains(QStringLiteral("See page ")) && plain.contains(QStringLiteral(" for it."))) << plain.toStdString();
}

TEST(RTFExportRoundTrip, PicturesKeepTheirBytesAndFrame)
{
    auto first = imported(fixture(QStringLiteral("picture.rtf")));
    ASSERT_TRUE(first);
    const QByteArray rtf = exported(*first);
    EXPECT_TRUE(rtf.contains("{\\sp{\\sn shapeType}{\\sv 75}}")) << rtf.left(2000).constData();
    auto second = imported(rtf);
    ASSERT_TRUE(second);
    // Finds the image at the first U+FFFC. A text without one is looked up at index 0 and gives
    // null, which the assertion after both calls reports.
    const auto pictureOf = [](const pf::AttributedString* text) {
        const QString plain = text->string();
        return dynamic_cast<VXInlineImage*>(
            text->attributeAtIndex(kInlineElementObjectKey, uint64_t(std::max<qsizetype>(plain.indexOf(QChar(0xFFFC)), 0)), nullptr));
    };
    VXInlineImage* before = pictureOf(first->document.text.get());
    VXInlineImage* after = pictureOf(second->document.text.get());
    ASSERT_TRUE(before && after);
    // Sizes pass through whole twips and scaling on the way, so they may come back a fraction of a
    // point different.
    EXPECT_NEAR(after->frameSize().width, before->frameSize().width, 0.5);
    EXPECT_NEAR(after->frameSize().height, before->frameSize().height, 0.5);
    const QString extension = before->imageData()->fileExtension().toLower();
    // PNG and JPEG data can stand in RTF as it is, so it must not be encoded anew. Other kinds may
    // be converted, and for them the frame alone is compared. The prefix "jp" takes in both jpg
    // and jpeg.
    if (extension == QStringLiteral("png") || extension.startsWith(QStringLiteral("jp"))) {
        EXPECT_EQ(after->imageData()->originalData(), before->imageData()->originalData()) << "stored bytes unchanged";
    }
}

TEST(RTFExportRoundTrip, CommentsAndTrackedChangesKeepTheirAuthorsAndText)
{
    auto first = imported(fixture(QStringLiteral("structures.rtf")));
    ASSERT_TRUE(first);
    ASSERT_FALSE(first->document.changeAuthors.empty());
    // Tracked changes name their author by position in a table, so the authors go to the exporter
    // in the order in which the reader found them.
    auto authors = pf::MutableArray::create();
    for (const auto& author : first->document.changeAuthors)
        authors->addObject(author);
    pf::Ref<VXRTFExporter> exporter = VXRTFExporter::initWithDocumentString(
        first->document.text.get(), nullptr, first->container.get(), nullptr, false, true, false, false, 1);
    // Has to be set before produceRTF, as the table is written in the header ahead of the changes
    // that refer to it.
    exporter->setAuthorTable(authors.get());
    const QByteArray rtf = exporter->produceRTF(nullptr, nullptr);
    // "Unknown" stands first in the table, before the document's own authors, so their numbers
    // start at 1.
    EXPECT_TRUE(rtf.contains("{\\*\\revtbl{Unknown;}")) << rtf.left(600).constData();
    EXPECT_TRUE(hasWord(rtf, QStringLiteral("\\revised")));

    auto second = imported(rtf);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->document.trackChangesOn);
    pf::MutableAttributedString* text = second->document.text.get();
    const QString plain = text->string();
    // Looked up at the inserted words themselves. The check at "ends." below then shows that the
    // insertion stops and does not run on to the end of the text.
    auto* insertion = dynamic_cast<VXCharacterInsertionDeletion*>(
        text->attributeAtIndex(kCharacterInsertionKey, uint64_t(plain.indexOf("inserted with")), nullptr));
    ASSERT_TRUE(insertion) << plain.toStdString();
    EXPECT_EQ(insertion->author()->name(), QStringLiteral("Rivka Editor"));
    EXPECT_FALSE(text->attributeAtIndex(kCharacterInsertionKey, uint64_t(plain.indexOf("ends.")), nullptr));

    // Comments are held as a set because several may cover the same character. Here there is
    // exactly one, so taking any object from the set gives the right one.
    auto* comments = dynamic_cast<pf::Set*>(text->attributeAtIndex(kAnnotationsKey, uint64_t(plain.indexOf("commented")), nullptr));
    ASSERT_TRUE(comments);
    ASSERT_EQ(comments->count(), 1u);
    auto* comment = dynamic_cast<VXAnnotation*>(comments->anyObject());
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->author()->name(), QStringLiteral("Omar Reviewer"));
    EXPECT_EQ(plainParagraphs(comment->content()), QStringList{QStringLiteral("A comment on this.")});
    // Last, the whole body is compared, so that the marks of comments and changes have neither
    // added text nor taken any away.
    EXPECT_EQ(plainParagraphs(text), plainParagraphs(first->document.text.get()));
}

} // namespace rtfexporttest
