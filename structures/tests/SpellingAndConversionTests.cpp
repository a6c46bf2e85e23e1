// Spelling marks over a text and its nested texts (checked against the
// hunspell program on real dictionaries), table rows as text and back, the
// RTF import seam and the small conversions.

#include "structures/testing/StructuresTestSupport.h"

#include "text/testing/TextTestSupport.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/objects/VXHyperlink.h"
#include "structure-operations/conversions/VXRTFTextImport.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "structure-operations/conversions/VXTableRowText.h"
#include "structure-operations/conversions/VXTextConversions.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/Array.h"
#include "pf/SpellChecker.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

using texttest::S;
using texttest::TestRowGroup;
using texttest::u;

namespace {

// The spelling name is what a checker is given for a run in this language. An empty one makes a
// language that is not checked at all. The identifier is built from the same name, so languages
// with different dictionaries differ there too.
pf::Ref<VXTextLanguage> spellingLanguageNamed(const QString& spelling)
{
    return VXTextLanguage::initWithNameIdentifierOpenTypeLanguageSpellingLanguageInputMethodID(
        spelling.isEmpty() ? "none" : spelling, "test-" + spelling, 0, spelling, QString());
}

texttest::Attributes inLanguage(VXTextLanguage* language)
{
    return texttest::attrs({{kTextLanguageKey, pf::Ref<pf::Object>(language)}});
}

// Flags every word spelled "wrng" (in any language it is asked about) and
// remembers what it was asked.
class WrongWordChecker : public VXSpellChecker {
public:
    std::vector<pf::Range> checkSpellingOfStringRangeLanguage(const pf::AttributedString* text, pf::Range range,
                                                              const QString& language) override
    {
        // Recorded before the search, so a call that finds nothing counts as well.
        languages << language;
        std::vector<pf::Range> found;
        // Matches are found within the piece, so the start of the range is added to get positions
        // in the whole text: a range from 9 with a match at 0 gives location 9, length 4.
        const QString piece = text->substringWithRange(range);
        for (qsizetype at = piece.indexOf("wrng"); at >= 0; at = piece.indexOf("wrng", at + 1))
            found.push_back(pf::makeRange(range.location + uint64_t(at), 4));
        return found;
    }
    // Answers not found for whatever it is asked, so the words that the tests find with this
    // checker have come through the range method above.
    pf::Range misspelledWordRangeAtOffsetInStringLanguage(uint64_t, const QString&, const QString&) override
    {
        return pf::makeRange(pf::NotFound, 0);
    }
    QStringList languages;
};

// Reads the marks back in text order by stepping from the end of one mark to the next. The length
// of the mark is what moves the loop on.
QStringList markedWords(const pf::AttributedString* text)
{
    QStringList words;
    for (uint64_t at = 0; at < text->length();) {
        const pf::Range mark = getNextMispelledRangeInRange(text, pf::makeRange(at, text->length() - at));
        if (mark.location == pf::NotFound)
            break;
        words << text->substringWithRange(mark);
        at = mark.location + mark.length;
    }
    return words;
}

// Checks the whole text, with floating text boxes left out and no progress reported. The three
// flags choose notes, tables and inlines.
void checkAll(pf::MutableAttributedString* text, VXSpellChecker* checker, bool notes, bool tables, bool inlines)
{
    checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
        text, pf::makeRange(0, text->length()), checker, notes, false, tables, inlines, nullptr);
}

// The words `hunspell -l` reports for the text with the dictionary.
QSet<QString> hunspellMisspelled(const QString& text, const QString& dictionary)
{
    QProcess hunspell;
    // -l prints the misspelled words alone, one to a line; -i sets the encoding of the input; -d
    // takes the dictionary by its path without an extension.
    hunspell.start("hunspell", {"-l", "-i", "utf-8", "-d", "/usr/share/hunspell/" + dictionary});
    hunspell.write(text.toUtf8() + "\n");
    // hunspell reads until its input ends, so without this the wait below would run into its limit
    // of 30 seconds.
    hunspell.closeWriteChannel();
    EXPECT_TRUE(hunspell.waitForFinished(30000));
    // A set loses order and repeats, so the caller has to take the order from the text.
    QSet<QString> words;
    for (const QString& line : QString::fromUtf8(hunspell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        words.insert(line.trimmed());
    return words;
}

} // namespace

TEST(SpellingMarks, MixedEnglishHebrewArabicAgreesWithHunspell)
{
    VXSpellCheckerImp checker;
    // Each run ends in a blank, so its last word does not grow together with the first word of the
    // next run.
    const struct {
        QString dictionary;
        QString words;
    } runs[] = {
        {"en_US", "The quick brwn fox jumsp over the lazy dog "},
        {"he_IL", S("שלום עולמ הספר הזה טוב מאוד וכתבתי אותו אתמולל ")},
        {"ar", S("مرحبا بالعالم هذا كتابب جميل جدا وقرأته أمسس")},
    };
    auto text = pf::MutableAttributedString::create();
    std::vector<pf::Ref<VXTextLanguage>> languages;
    QStringList expected;
    for (const auto& run : runs) {
        // A missing dictionary ends the test as failed instead of skipping it, since neither side
        // of the comparison could then check that run.
        ASSERT_TRUE(pf::SpellChecker::shared().hasDictionary(run.dictionary)) << run.dictionary.toStdString();
        languages.push_back(spellingLanguageNamed(run.dictionary));
        text->appendAttributedString(pf::AttributedString::create(run.words, inLanguage(languages.back().get())).get());
        // The program is asked with the same dictionary, so the test need not list the words a
        // dictionary does not know, apart from the two that are ignored further down.
        const QSet<QString> oracle = hunspellMisspelled(run.words, run.dictionary);
        // In text order, as the marks are read back.
        for (const QString& word : run.words.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            if (oracle.contains(word))
                expected << word;
    }
    text->appendAttributedString(pf::AttributedString::create(u(VXParagraphSeparatorCharacter) + eotString()).get());
    // At least one word of each language is misspelled for the oracle too.
    for (const auto& run : runs)
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const QString& w) { return run.words.contains(w); }))
            << run.dictionary.toStdString();

    checkAll(text.get(), &checker, false, false, false);
    EXPECT_EQ(markedWords(text.get()), expected);

    // Text without a language is spelled "any": each word in the dictionary
    // of its script, which marks the same words.
    auto unlabelled = attributedStringByRemovingSpellingMarks(text.get())->mutableCopy();
    // Laid over the whole text in place of the three languages, so that the dictionary has to be
    // chosen by the script of each word.
    unlabelled->addAttributeValueRange(kTextLanguageKey, pf::Ref<pf::Object>(VXTextLanguage::noneLanguage()),
                                       pf::makeRange(0, unlabelled->length()));
    ASSERT_EQ(VXTextLanguage::noneLanguage()->spellingLanguage(), QStringLiteral("any"));
    checkAll(unlabelled.get(), &checker, false, false, false);
    EXPECT_EQ(markedWords(unlabelled.get()), expected);
    const qsizetype arabic = unlabelled->string().indexOf(S("كتابب"));
    ASSERT_GE(arabic, 0);
    // Length 5 is the length of the word in UTF-16 units. Guesses asked for under "any" must be
    // those of the Arabic dictionary, so the choice by script has to hold for suggestions too.
    EXPECT_EQ(checker.guessesForWordRangeInStringLanguage(pf::makeRange(uint64_t(arabic), 5), unlabelled->string(),
                                                          QStringLiteral("any")),
              pf::SpellChecker::shared().suggestionsForWord(S("كتابب"), QStringLiteral("ar")));

    // The search from a location finds the first of them without marking;
    // searched again from behind each word found, it walks through the same
    // words as the marks, in text with languages and in text without, and
    // passes over the words this checker ignores.
    auto unmarked = attributedStringByRemovingSpellingMarks(text.get());
    const VXTextLocationRange first = checkSpellingStartingAtTextLocationSpellCheckerAutotitleConfiguration(
        unmarked.get(), VXTextLocationMakePlain(0), &checker, nullptr);
    EXPECT_EQ(unmarked->substringWithRange(VXTextLocationRangeGetRange(first)), expected.first());
    EXPECT_TRUE(markedWords(unmarked.get()).isEmpty());
    const auto walk = [](const pf::AttributedString* walked, VXSpellChecker* by) {
        QStringList words;
        uint64_t from = 0;
        // Bounds the walk, so a search that kept returning the same word would fail the comparison
        // instead of looping without end.
        for (int guard = 0; guard < 100; ++guard) {
            const VXTextLocationRange found = checkSpellingStartingAtTextLocationSpellCheckerAutotitleConfiguration(
                walked, VXTextLocationMakePlain(from), by, nullptr);
            const pf::Range range = VXTextLocationRangeGetRange(found);
            // An empty range means that nothing more was found.
            if (range.length == 0)
                break;
            words << walked->substringWithRange(range);
            // Goes on behind the word, since a search from its first letter would find it again.
            from = range.location + range.length;
        }
        return words;
    };
    const auto unlabelledUnmarked = attributedStringByRemovingSpellingMarks(unlabelled.get());
    EXPECT_EQ(walk(unmarked.get(), &checker), expected);
    EXPECT_EQ(walk(unlabelledUnmarked.get(), &checker), expected);
    QStringList notIgnored = expected;
    for (const QString& word : {QStringLiteral("brwn"), S("עולמ")}) {
        // The word must have been expected, or ignoring it would prove nothing. One call takes out
        // one occurrence, which is enough because each of the two words stands once in the text.
        ASSERT_TRUE(notIgnored.removeOne(word)) << word.toStdString();
        checker.ignoreWord(word);
    }
    // Ignoring a word changes the checker and not the text, so the same two texts now give the
    // shorter list.
    EXPECT_EQ(walk(unmarked.get(), &checker), notIgnored);
    EXPECT_EQ(walk(unlabelledUnmarked.get(), &checker), notIgnored);

    // A name that could leave the dictionary folder names no dictionary.
    EXPECT_FALSE(pf::SpellChecker::shared().hasDictionary("../hunspell/en_US"));
    // No value means that there was no dictionary to ask, which is different from an empty list of
    // misspelled words.
    EXPECT_FALSE(pf::SpellChecker::shared().misspelledWordsInRange(u"word", pf::makeRange(0, 4), "/etc/passwd").has_value());
}

TEST(SpellingMarks, WhatACheckClearsAndMarks)
{
    WrongWordChecker checker;
    auto english = spellingLanguageNamed("en_US");
    auto none = spellingLanguageNamed("");
    // The mark is set by hand on a word that this checker does not flag, so a check that clears
    // old marks must make it disappear.
    auto marked = texttest::attrs({{kTextLanguageKey, english}, {kCharacterSpellingKey, pf::Ref<pf::Object>(VXBool::yes())}});
    // The first run takes positions 0 to 8 with its wrng at 2, the second run takes 9 to 14, and
    // xy starts at 15.
    auto text = texttest::text({{"a wrng b ", inLanguage(english.get())},
                                {"wrng c", inLanguage(none.get())},
                                {"xy" + eotString(), marked}});

    // One character is not checked: its old mark stays.
    checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
        text.get(), pf::makeRange(15, 1), &checker, false, false, false, false, nullptr);
    EXPECT_EQ(markedWords(text.get()), QStringList{"xy" + eotString()});
    EXPECT_TRUE(checker.languages.isEmpty());

    checkAll(text.get(), &checker, false, false, false);
    // The run without a spelling language keeps no marks and is not asked about.
    EXPECT_EQ(markedWords(text.get()), QStringList{"wrng"});
    EXPECT_EQ(checker.languages, (QStringList{"en_US", "en_US"}));   // "a wrng b " and "xy"

    // The result says whether there was a mark to remove: characters 0 and 1 have none, while the
    // range 0 to 5 takes in the mark on 2 to 5.
    EXPECT_FALSE(removeSpellingMarksInRange(text.get(), pf::makeRange(0, 2)));
    EXPECT_TRUE(removeSpellingMarksInRange(text.get(), pf::makeRange(0, 6)));
    EXPECT_EQ(getNextMispelledRangeInRange(text.get(), pf::makeRange(0, text->length())).location, pf::NotFound);
}

TEST(SpellingMarks, NestedTextsAreCheckedAsAsked)
{
    WrongWordChecker checker;
    auto english = spellingLanguageNamed("en_US");
    auto inEnglish = [&](const QString& words) { return texttest::text({{words, inLanguage(english.get())}}); };
    VXAutotitle::Values values;
    values.streamIdentification = "0:0";
    values.attributedTitle = inEnglish("title wrng" + eotString());
    // Matches the four autotitle characters that stand for the title in the main text below.
    values.modelStringLength = 4;
    auto autotitle = VXAutotitle::initWithValues(std::move(values));
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(inEnglish("link wrng").get(), "https://example.org", true, 0);
    auto rowGroup = pf::make<TestRowGroup>(pf::str("t"), std::vector<QString>{"cell"});
    // Replaces the plain word given to the row group, so that the cell has both a language and a
    // word to flag.
    rowGroup->cellAtIndex(0)->contents()->setAttributedString(inEnglish("cell wrng" + eotString()).get());
    auto stream = VXNoteStream::initWithNameIdentificationAttributesShortcutStartingIndex("F", "f", nullptr, "", 1);
    auto note = VXNote::initWithTextStreamRuntimeID(inEnglish("note wrng" + eotString()).get(), stream.get(), 0);

    // Builds a text with one nested text of each kind. The first word and its blank take 0 to 4,
    // the autotitle 5 to 8, the link 9, the table 10 and the note 11; the two helpers below rely
    // on 5 and 9.
    auto make = [&] {
        auto attributesWith = [&](const QString& key, const pf::Ref<pf::Object>& object) {
            return texttest::attrs({{kTextLanguageKey, english}, {key, object}});
        };
        return texttest::text({{"main ", inLanguage(english.get())},
                               {QString(4, QChar(VXAutotitleCharacter)), attributesWith(kInlineAutotitleKey, autotitle)},
                               {u(VXHyperlinkCharacter), attributesWith(kHyperlinkKey, link)},
                               {u(VXTableRowGroupCharacter), attributesWith(kInlineTableRowGroupKey, rowGroup)},
                               {u(VXNoteCharacter), attributesWith(kInlineNoteKey, note)},
                               {eotString(), inLanguage(english.get())}});
    };
    // Asks the text and not the autotitle variable, because the check puts its marked title into
    // the text and leaves the first object as it was.
    auto titleOf = [](const pf::AttributedString* text) {
        return pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, 5, nullptr))->attributedTitle();
    };
    auto linkOf = [](const pf::AttributedString* text) {
        return pf::as<VXHyperlink>(text->attributeAtIndex(kHyperlinkKey, 9, nullptr))->displayText();
    };

    // Tables without inlines still check the inlines.
    auto text = make();
    checkAll(text.get(), &checker, false, true, false);
    EXPECT_EQ(markedWords(titleOf(text.get()).get()), QStringList{"wrng"});
    EXPECT_EQ(markedWords(linkOf(text.get())), QStringList{"wrng"});
    // The cell is marked in place, so unlike the title it can be read through the object made
    // above. The note is looked at the same way.
    EXPECT_EQ(markedWords(rowGroup->cellAtIndex(0)->contents()), QStringList{"wrng"});
    EXPECT_TRUE(markedWords(note->text()).isEmpty());
    EXPECT_TRUE(markedWords(autotitle->attributedTitle().get()).isEmpty());   // marked on a new autotitle

    // Notes are switched on this time, so the note that the first check passed over gets its mark.
    checkAll(text.get(), &checker, true, false, false);
    EXPECT_EQ(markedWords(note->text()), QStringList{"wrng"});

    // Removing all marks clears the nested texts of a copy too.
    auto cleared = attributedStringByRemovingSpellingMarks(text.get());
    EXPECT_TRUE(markedWords(titleOf(cleared.get()).get()).isEmpty());
    EXPECT_TRUE(markedWords(linkOf(cleared.get())).isEmpty());
    EXPECT_TRUE(markedWords(rowGroup->cellAtIndex(0)->contents()).isEmpty());
    // This is the note object of the original text, and it was marked a moment ago. Making the
    // cleared copy therefore also takes the marks from notes that the source text still uses.
    EXPECT_TRUE(markedWords(note->text()).isEmpty());
}

TEST(SpellingMarks, SearchFromALocationReachesCellsAndMarksNothing)
{
    WrongWordChecker checker;
    auto english = spellingLanguageNamed("en_US");
    auto rowGroup = pf::make<TestRowGroup>(pf::str("t"), std::vector<QString>{"ok", "ok"});
    rowGroup->cellAtIndex(1)->contents()->setAttributedString(
        texttest::text({{"x wrng" + eotString(), inLanguage(english.get())}}).get());
    // The first word and its blank take 0 to 4, the table stands at 5, and the last wrng takes 6
    // to 9.
    auto text = texttest::text({{"fine ", inLanguage(english.get())},
                                {u(VXTableRowGroupCharacter), texttest::attrs({{kInlineTableRowGroupKey, rowGroup}})},
                                {"wrng" + eotString(), inLanguage(english.get())}});
    VXTextLocationRange found = checkSpellingStartingAtTextLocationSpellCheckerAutotitleConfiguration(
        text.get(), VXTextLocationMakePlain(0), &checker, nullptr);
    // The arguments are the table's place 5, cell 1 and offset 2 in that cell, behind x and the
    // blank. The cell is reported before the wrng at 6 because the table stands ahead of it.
    EXPECT_TRUE(VXTextLocationsEqual(found.location, VXTextLocationMakeTableCell(5, 1, 2)));
    EXPECT_EQ(found.length, 4u);
    found = checkSpellingStartingAtTextLocationSpellCheckerAutotitleConfiguration(
        text.get(), VXTextLocationMakePlain(6), &checker, nullptr);
    // A start exactly on the first letter still finds the word, whereas the start at 7 below
    // leaves just rng, which is not reported.
    EXPECT_TRUE(VXTextLocationsEqual(found.location, VXTextLocationMakePlain(6)));
    found = checkSpellingStartingAtTextLocationSpellCheckerAutotitleConfiguration(
        text.get(), VXTextLocationMakePlain(7), &checker, nullptr);
    EXPECT_TRUE(VXTextLocationNotFound(found.location));
    EXPECT_TRUE(markedWords(text.get()).isEmpty());
    EXPECT_TRUE(markedWords(rowGroup->cellAtIndex(1)->contents()).isEmpty());
}

TEST(TableRowText, RowsToTextAndBack)
{
    auto cell = [](const QString& words, const char* paragraph = "P") {
        return texttest::text({{words + eotString(), texttest::attrs({{xml_paragraph_style, pf::str(paragraph)}})}});
    };
    auto rows = pf::Array::withObjects({pf::Array::withObjects({cell("a"), cell("b\tx", "Q")}),
                                        pf::Array::create(),   // a row without cells is left out
                                        pf::Array::withObjects({cell("c\rd", "Q"), cell("e", "Q")})});
    auto text = tarsinAttributedStringWithRowArray(rows.get());
    ASSERT_TRUE(text);
    // A tab ends a cell and a return ends a row, so neither may remain inside a cell: the tab in
    // b\tx becomes a blank and the return in c\rd a line break. The end-of-text characters of the
    // cells are dropped.
    EXPECT_EQ(text->string(), "a\tb x\rc" + u(VXLineBreakCharacter) + "d\te\r");
    // The whole text takes the paragraph style of the first cell, P, even where the other cells
    // were in Q.
    for (uint64_t i = 0; i < text->length(); ++i)
        EXPECT_EQ(pf::stringValue(text->attributeAtIndex(xml_paragraph_style, i, nullptr)), "P") << i;
    // Rows without cells leave nothing to write, and the result is then null, not an empty text.
    EXPECT_FALSE(tarsinAttributedStringWithRowArray(pf::Array::withObjects({pf::Array::create()}).get()));

    // Each inner list is one row, and each cell gets an end-of-text character of its own. In the
    // last case the return is not the final character, so the end-of-text behind it forms a second
    // row with one empty cell.
    const struct {
        QString text;
        std::vector<QStringList> rows;
    } cases[] = {
        {"a\tb", {{"a" + eotString(), "b" + eotString()}}},
        // A text ending in a break: the break of the last cell becomes its end,
        // rather than a paragraph more in that cell.
        {"a\tb\rc\td\r", {{"a" + eotString(), "b" + eotString()}, {"c" + eotString(), "d" + eotString()}}},
        {"x\r" + eotString(), {{"x" + eotString()}, {eotString()}}},
    };
    for (const auto& c : cases) {
        auto broken = breakTarsinStringIntoRowArray(pf::AttributedString::create(c.text).get());
        ASSERT_TRUE(broken);
        std::vector<QStringList> got;
        for (const auto& row : *broken) {
            QStringList cells;
            for (const auto& cellText : *pf::as<pf::Array>(row))
                cells << pf::as<pf::AttributedString>(cellText)->string();
            got.push_back(cells);
        }
        EXPECT_EQ(got, c.rows) << c.text.toStdString();
    }
    // An empty text gives null and not an empty array, so callers have to check the result.
    EXPECT_FALSE(breakTarsinStringIntoRowArray(pf::AttributedString::create().get()));
}

namespace {

QString gRTFSeenAuthor;
// -1 stands for a request without a color. 0 could not, because it is the color value passed when
// no author is given.
int gRTFSeenColor = -1;

pf::Ref<pf::AttributedString> recordingRTFReader(const VXRTFTextImportRequest& request)
{
    // Recorded before the data is judged, so the test can see the author even when the reader goes
    // on to throw.
    gRTFSeenAuthor = request.defaultAuthorName;
    gRTFSeenColor = request.defaultAuthorColor ? request.defaultAuthorColor->value() : -1;
    if (request.data.startsWith("{\\rtf1"))
        return pf::MutableAttributedString::create("read" + eotString());
    throw std::runtime_error("not RTF");
}

} // namespace

TEST(RTFTextImport, ReadsThroughTheRegisteredReaderAndGivesNothingOnFailure)
{
    // Holds as long as no earlier test has left a reader registered, which is why this test takes
    // its own reader away at the end.
    EXPECT_FALSE(tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
        "{\\rtf1 x}", nullptr, nullptr, nullptr, nullptr));   // no reader yet
    VXRTFTextImport::registerReader(&recordingRTFReader);
    auto text = tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
        "{\\rtf1 x}", nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "read" + eotString());
    // With a null author the reader is still given a name and a color: "unknown" and 0.
    EXPECT_EQ(gRTFSeenAuthor, "unknown");
    EXPECT_EQ(gRTFSeenColor, 0);

    auto author = VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible("Dana", VXAuthorColor::authorColorWithValue(3), 1, true);
    {
        LogCapture log;
        // The reader's exception does not reach the caller. It becomes a null result, and its
        // message goes to the log.
        EXPECT_FALSE(tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
            "garbage", nullptr, nullptr, author.get(), nullptr));
        EXPECT_TRUE(log.lines().join('\n').contains("not RTF"));
    }
    EXPECT_EQ(gRTFSeenAuthor, "Dana");
    EXPECT_EQ(gRTFSeenColor, 3);
    VXRTFTextImport::registerReader(nullptr);
}

TEST(TextConversions, TrimmingReturnsAndLanguageRuns)
{
    // Blanks and tabs go from both ends while those inside stay, and a text of blanks alone ends
    // up empty. The text is changed in place.
    const struct {
        QString before, after;
    } trims[] = {{"  a  ", "a"}, {"   ", ""}, {"", ""}, {"a b", "a b"}, {"\t a \t", "a"}};
    for (const auto& c : trims) {
        auto text = pf::MutableAttributedString::create(c.before);
        trimWhitespace(text.get());
        EXPECT_EQ(text->string(), c.after) << c.before.toStdString();
    }

    auto bold = texttest::attrs({{"bold", pf::num(1)}});
    // The last return is bold, so the check at index 3 can show that the blank put in its place
    // keeps the attributes. The source keeps its returns, because the result is a new string.
    auto returns = texttest::text({{"a\rb", nullptr}, {"\r", bold}});
    auto spaced = attributedStringByConvertingReturnToSpaces(returns.get());
    EXPECT_EQ(spaced->string(), "a b ");
    EXPECT_TRUE(spaced->attributeAtIndex("bold", 3, nullptr));
    EXPECT_EQ(returns->string(), "a\rb\r");

    auto english = spellingLanguageNamed("en_US");
    auto hebrew = spellingLanguageNamed("he_IL");
    auto text = texttest::text({{"ab", inLanguage(english.get())},
                                {"cd", texttest::attrs({{kTextLanguageKey, english}, {"bold", pf::num(1)}})},
                                {"ef", inLanguage(hebrew.get())}});
    VXTextLanguage* language = nullptr;
    // From position 1 the English run goes on through cd, since a change in bold alone does not
    // end it, and stops before ef at 4: location 1, length 3.
    pf::Range run = getLanguageRangeInRange(text.get(), pf::makeRange(1, 5), &language);
    EXPECT_EQ(run.location, 1u);
    EXPECT_EQ(run.length, 3u);
    EXPECT_EQ(language, english.get());
    // The result stays inside the range asked for: the Hebrew run is two characters long, but the
    // range covers one of them.
    run = getLanguageRangeInRange(text.get(), pf::makeRange(4, 1), &language);
    EXPECT_EQ(run.length, 1u);
    EXPECT_EQ(language, hebrew.get());
}
