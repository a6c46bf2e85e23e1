// Counting words, characters and paragraphs, with the objects that stand in
// the text. The expected counts are worked out by hand from the counting
// rules: letters and digits of one kind make a word, apostrophes (and in
// Hebrew the quotation mark of acronyms) join, marks are passed over,
// separators inside numbers belong to the number.

#include "structures/testing/StructuresTestSupport.h"
#include "text/testing/TextTestSupport.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "structures/objects/VXTextBox.h"
#include "structure-operations/statistics/VXTextStatistics.h"

#include "pf/Array.h"
#include "pf/String.h"

namespace {

using texttest::S;

struct StatisticsCase {
    const char* name;
    QString text;
    uint32_t options;
    uint64_t characters;
    uint64_t words;
    uint64_t paragraphs;
};

VXDocumentStatistics countedStatistics(const pf::AttributedString* text, uint32_t options,
                                       const VXAutotitleConfiguration* configuration = nullptr,
                                       bool scanPageRanges = false)
{
    VXDocumentStatistics statistics;
    collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(
        text, &statistics, pf::makeRange(0, text->length()), configuration, options, scanPageRanges);
    return statistics;
}

constexpr uint32_t kStatsBlanks = VXStatisticsIncludeBlanks;
constexpr uint32_t kStatsBreaks = VXStatisticsIncludeBreaks;
constexpr uint32_t kStatsPunctuation = VXStatisticsIncludePunctuation;

pf::Ref<pf::Dictionary> statisticsObjectAttributes(const QString& key, const pf::Ref<pf::Object>& object)
{
    return pf::Dictionary::withStringKeys({{key, object}});
}

} // namespace

TEST(TextStatistics, MixedScriptTextsCountAsTheRulesSay)
{
    const StatisticsCase cases[] = {
        // Latin joiners and numbers.
        {"apostrophe joins", "don't", 0, 4, 1, 1},
        {"apostrophe counted as punctuation", "don't", kStatsPunctuation, 5, 1, 1},
        {"elided article", S("l'été"), 0, 4, 1, 1},
        {"decimal number", "3.14", 0, 4, 1, 1},
        {"thousands", "1,000,000.50", 0, 12, 1, 1},
        {"time and sum", "10:30 2+2=4 3×4", 0, 13, 3, 1},
        {"hyphen is no separator", "3-4", 0, 2, 2, 1},
        {"full stop after a number joins it", "in 2024.", 0, 7, 2, 1},
        {"change of kind starts a word", S("abcαβγ abc123"), 0, 12, 4, 1},
        {"ampersand is a word", "R&D", 0, 3, 3, 1},
        {"blanks", "a b\tc", kStatsBlanks, 5, 3, 1},
        {"soft hyphen is passed over", S("co\u00ADoperate"), kStatsPunctuation, 9, 1, 1},
        // An address: the punctuation inside ends words, and "=" joins only numbers.
        {"address", "https://example.com/a_b?x=1", 0, 19, 7, 1},
        {"address with punctuation", "https://example.com/a_b?x=1", kStatsPunctuation, 27, 7, 1},
        // Hebrew: points are passed over, the maqaf ends a word, the
        // quotation mark of an acronym joins.
        {"niqqud", S("שָׁלוֹם עוֹלָם"), 0, 8, 2, 1},
        {"maqaf", S("בֵּית־סֵפֶר"), 0, 6, 2, 1},
        {"maqaf as punctuation", S("בֵּית־סֵפֶר"), kStatsPunctuation, 7, 2, 1},
        {"acronym", S("צה\"ל"), 0, 3, 1, 1},
        {"acronym with punctuation", S("צה\"ל"), kStatsPunctuation, 4, 1, 1},
        {"quotation mark ends a Latin word", "ab\"cd", 0, 4, 2, 1},
        {"Hebrew then Latin", S("שלוםabc"), 0, 7, 2, 1},
        // Arabic: harakat are passed over; Arabic-Indic digits are a kind of their own.
        {"harakat", S("كَتَبَ الدَّرْسَ"), 0, 8, 2, 1},
        {"Arabic sentence", S("مرحبا بالعالم"), kStatsBlanks, 13, 2, 1},
        {"Arabic-Indic digits", S("١٢٣ abc١٢"), 0, 8, 3, 1},
        // Greek, Cyrillic, CJK and kana.
        {"Greek and Cyrillic", S("Ελλάδα Россия"), 0, 12, 2, 1},
        {"ideographs and kana", S("日本語テキスト"), 0, 7, 4, 1},
        {"letter outside the basic plane", S("a\U0001D400b"), 0, 3, 1, 1},
        // Paragraphs: counted at a break after counted characters.
        {"paragraphs", S("one\rtwo\r\rthree\u0003"), 0, 11, 3, 3},
        {"breaks counted", S("one\rtwo\r\rthree\u0003"), kStatsBreaks, 14, 3, 3},
        {"empty text", S("\u0003"), kStatsBreaks, 0, 0, 0},
        {"page and column breaks", S("a\u000Cb\uF503c"), 0, 3, 3, 3},
        // Placeholders: variables are a word of one character that keeps the
        // word state; bookmarks and index marks are blanks; cross-references,
        // dates and story points count for nothing.
        {"text variable", S("a\uF7F0b"), 0, 3, 2, 1},
        {"bookmark and index mark", S("a\uF6FB\uF703b"), kStatsBlanks, 4, 2, 1},
        {"reference, date, story point", S("a \uF6FA\uF6FA \uF6FC \uF704"), kStatsBlanks | kStatsPunctuation, 4, 1, 1},
    };
    for (const StatisticsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VXDocumentStatistics counted = countedStatistics(pf::AttributedString::create(c.text).get(), c.options);
        EXPECT_EQ(counted.characters, c.characters);
        EXPECT_EQ(counted.words, c.words);
        EXPECT_EQ(counted.paragraphs, c.paragraphs);
    }
}

TEST(TextStatistics, CountsAddToTheRecordAndRangesCountOnlyTheirPart)
{
    auto text = pf::AttributedString::create(QStringLiteral("alpha beta\rgamma"));
    VXDocumentStatistics statistics;
    statistics.characters = 100;
    statistics.lines = 7;
    collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(text.get(), &statistics,
                                                                              pf::makeRange(6, 7), nullptr, 0, false);
    // "beta\rga": two words, six characters, two paragraphs.
    EXPECT_EQ(statistics.characters, 106u);
    EXPECT_EQ(statistics.words, 2u);
    EXPECT_EQ(statistics.paragraphs, 2u);
    EXPECT_EQ(statistics.lines, 7u);
}

TEST(TextStatistics, SlicesNeverSplitAPairAndALoneHalfAtTheEndIsCounted)
{
    // Pairs straddling every slice border: each counts as one letter.
    QString letters;
    for (int i = 0; i < 1500; ++i)
        letters += i % 3 == 0 ? S("\U0001D400") : QStringLiteral("x");
    auto text = pf::AttributedString::create(letters);
    const VXDocumentStatistics counted = countedStatistics(text.get(), 0);
    EXPECT_EQ(counted.characters, 1500u);
    EXPECT_EQ(counted.words, 1u);

    // A high surrogate as the last unit of the range is a character of its
    // own, not the slice's terminating 0.
    auto lone = pf::AttributedString::create(QStringLiteral("ab") + QChar(0xD835));
    EXPECT_EQ(countedStatistics(lone.get(), 0).characters, 3u);
    auto pair = pf::AttributedString::create(S("ab\U0001D400"));
    VXDocumentStatistics firstHalf;
    collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(pair.get(), &firstHalf, pf::makeRange(0, 3),
                                                                              nullptr, 0, false);
    EXPECT_EQ(firstHalf.characters, 3u);

    char16_t buffer[VXStatisticsSliceLength + 1];
    auto border = pf::AttributedString::create(QString(1023, QChar('x')) + S("\U0001D400") + QStringLiteral("y"));
    EXPECT_EQ(fillStatBufferAtOffsetBufferEndLimit(border.get(), buffer, 0, border->length()), 1023u);
    EXPECT_EQ(buffer[1023], 0);
    EXPECT_EQ(fillStatBufferAtOffsetBufferEndLimit(border.get(), buffer, 1023, border->length()), 1026u);
}

TEST(TextStatistics, NotesAddTheirWordsButNotTheirParagraphs)
{
    auto noteText = pf::AttributedString::create(S("cd ef\rgh\u0003"));
    auto note = VXNote::initWithTextStreamRuntimeID(noteText.get(), nullptr, 0);
    ASSERT_TRUE(note);
    auto text = texttest::text({{"ab ", nullptr},
                                {texttest::u(VXNoteCharacter), statisticsObjectAttributes(kInlineNoteKey, note)},
                                {S(" ij\u0003"), nullptr}});
    const VXDocumentStatistics counted = countedStatistics(text.get(), 0);
    EXPECT_EQ(counted.characters, 10u);
    EXPECT_EQ(counted.words, 5u);
    EXPECT_EQ(counted.paragraphs, 1u);
    EXPECT_EQ(counted.noteCount, 1u);
    EXPECT_EQ(counted.noteCharacters, 6u);
    EXPECT_EQ(counted.noteWords, 3u);

    // Skipping notes (selection counts): the placeholder adds nothing at all.
    const VXDocumentStatistics skipped = countedStatistics(text.get(), VXStatisticsSkipNotes | kStatsBlanks);
    EXPECT_EQ(skipped.characters, 6u);
    EXPECT_EQ(skipped.words, 2u);
    EXPECT_EQ(skipped.noteCount, 0u);
}

TEST(TextStatistics, TablesCountTheirCellsIntoTheTotals)
{
    pf::Ref<pf::Object> definition = pf::str(QStringLiteral("table"));
    auto first = pf::make<texttest::TestRowGroup>(definition, std::vector<QString>{"a b", "c"});
    auto second = pf::make<texttest::TestRowGroup>(definition, std::vector<QString>{"d", ""});
    auto text = texttest::text({{"x ", nullptr},
                                {texttest::u(VXTableRowGroupCharacter), statisticsObjectAttributes(kInlineTableRowGroupKey, first)},
                                {texttest::u(VXTableRowGroupCharacter), statisticsObjectAttributes(kInlineTableRowGroupKey, second)},
                                {S(" y\u0003"), nullptr}});
    const VXDocumentStatistics counted = countedStatistics(text.get(), 0);
    EXPECT_EQ(counted.tables, 1u);
    EXPECT_EQ(counted.characters, 6u);
    EXPECT_EQ(counted.words, 6u);
    // Each cell with text is a paragraph, the empty one is not; then the main text's.
    EXPECT_EQ(counted.paragraphs, 4u);
}

TEST(TextStatistics, InlineObjectsCountWhatTheyShow)
{
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(S("boxed words\u0003")).get(), pf::Size{50, 20});
    auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(
        pf::AttributedString::create(QStringLiteral("click here")).get(), QStringLiteral("https://example.org"), true, 0);
    auto linkAttributes = statisticsObjectAttributes(kHyperlinkKey, link);
    auto text = texttest::text({{texttest::u(VXInlineElementCharacter),
                                 statisticsObjectAttributes(kInlineElementObjectKey, pf::str(QStringLiteral("picture")))},
                                {" ", nullptr},
                                {texttest::u(VXInlineElementCharacter), statisticsObjectAttributes(kInlineElementObjectKey, box)},
                                {" ", nullptr},
                                {QString(3, QChar(VXHyperlinkCharacter)), linkAttributes},
                                {S(" end\u0003"), nullptr}});
    const VXDocumentStatistics counted = countedStatistics(text.get(), 0);
    EXPECT_EQ(counted.images, 1u);
    EXPECT_EQ(counted.hyperlinks, 1u);
    EXPECT_EQ(counted.words, 5u);
    EXPECT_EQ(counted.characters, 22u);
    // The text box's own end of text makes a paragraph of it; the link's
    // text stands inside the main paragraph and adds none.
    EXPECT_EQ(counted.paragraphs, 2u);
}

TEST(TextStatistics, AutotitlesCountTheirFormatsTextWithoutAParagraph)
{
    using Element = VXAutotitleFormatElement;
    auto style = VXAutotitleStyle::defaultAutotitleStyle();
    auto streams = style->streams()->mutableCopy();
    auto zero = pf::as<pf::Dictionary>(streams->objectForKey("0:0"))->mutableCopy();
    auto format = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::freeTextElementWithText(QStringLiteral("Chapter ")), Element::currentLevelNumberElement(),
                                Element::freeTextElementWithText(QStringLiteral(": ")), Element::titleElement()})
            .get(),
        nullptr);
    zero->setObjectForKey(format, VXAutotitleMainFormat);
    streams->setObjectForKey(zero, "0:0");
    style->setStreams(streams.get());
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(style.get());

    VXAutotitle::Values values;
    values.streamIdentification = QStringLiteral("0:0");
    values.attributedTitle = pf::AttributedString::create(S("Intro text\u0003"));
    values.modelStringLength = 4;
    auto autotitle = VXAutotitle::initWithValues(values);
    auto text = texttest::text({{QString(4, QChar(VXAutotitleCharacter)), statisticsObjectAttributes(kInlineAutotitleKey, autotitle)},
                                {S("\rbody\u0003"), nullptr}});

    // "Chapter 0: Intro text": the colon follows a number and joins it.
    const VXDocumentStatistics counted = countedStatistics(text.get(), 0, configuration.get());
    EXPECT_EQ(counted.autotitles, 1u);
    EXPECT_EQ(counted.words, 5u);
    EXPECT_EQ(counted.characters, 22u);
    EXPECT_EQ(counted.paragraphs, 2u);

    // Without a configuration the autotitle is counted but shows nothing.
    const VXDocumentStatistics bare = countedStatistics(text.get(), 0);
    EXPECT_EQ(bare.autotitles, 1u);
    EXPECT_EQ(bare.words, 1u);
    EXPECT_EQ(bare.paragraphs, 1u);
}

TEST(TextStatistics, PageRangesCountTheirFloatingElementsOnce)
{
    auto box = VXTextBox::initWithTextFrameSize(pf::AttributedString::create(S("floating\u0003")).get(), pf::Size{50, 20});
    auto container = VXFloatingElementsContainer::initWithAllElements(
        {VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(box, QStringLiteral("a"), 0, pf::Point{0, 0})});
    auto text = texttest::text({{"one two", statisticsObjectAttributes(kFloatingElementsKey, container)},
                                {S("\uF501"), nullptr},
                                {S("three\u0003"), statisticsObjectAttributes(kFloatingElementsKey, container)}});
    const VXDocumentStatistics scanned = countedStatistics(text.get(), 0, nullptr, true);
    // Each page range counts its floating box once: two page ranges.
    EXPECT_EQ(scanned.words, 5u);
    EXPECT_EQ(scanned.characters, 27u);
    const VXDocumentStatistics plain = countedStatistics(text.get(), 0);
    EXPECT_EQ(plain.words, 3u);
}
