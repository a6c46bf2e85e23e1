// Listing the autotitles and streams of a text, titles made from text, and
// rewriting every autotitle of a text after its streams changed: deletions,
// new lengths, the break before a heading, mention formats, continuation
// marks, header texts and cross-reference targets.

#include "structures/tests/AutotitleTextTestSupport.h"

#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"

#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/Number.h"
#include "pf/String.h"

using namespace autotitletexttest;
using structurestest::plainCharacters;
using structurestest::styledText;

namespace {

// Describes a move from one stream to another. The original prefix is the break the old stream is
// taken to have put before its headings; the tests here keep the default, so a return before a
// heading can be replaced while a section break counts as the user's own.
pf::Ref<VXAutotitleStreamChangeDescription> changeTo(const QString& from, const pf::Ref<VXAutotitleStream>& destination,
                                                     char16_t originalPrefix = VXParagraphSeparatorCharacter)
{
    VXAutotitleStreamChangeDescription::Values values;
    values.type = VXAutotitleStreamChangeDescription::Change;
    values.originalStreamIdentification = from;
    values.originalEffectivePrefixCharacter = originalPrefix;
    values.destinationStream = destination;
    return VXAutotitleStreamChangeDescription::initWithValues(std::move(values));
}

// A deletion needs only the original stream; the destination stays unset.
pf::Ref<VXAutotitleStreamChangeDescription> deletionOf(const QString& stream)
{
    VXAutotitleStreamChangeDescription::Values values;
    values.type = VXAutotitleStreamChangeDescription::Delete;
    values.originalStreamIdentification = stream;
    return VXAutotitleStreamChangeDescription::initWithValues(std::move(values));
}

// Changes are looked up by the stream they start from, so each original stream can have just one
// entry: a second change for it would replace the first.
pf::Ref<pf::Dictionary> changesOf(std::initializer_list<pf::Ref<VXAutotitleStreamChangeDescription>> changes)
{
    auto dictionary = pf::MutableDictionary::create();
    for (const auto& change : changes)
        dictionary->setObjectForKey(change, change->originalStreamIdentification());
    return dictionary;
}

// Runs the changes with the settings for main text, without asking for the mention format. The
// result tells whether anything in the text was changed; client and targets may both be null.
bool applyToMainText(pf::MutableAttributedString* text, const pf::Dictionary* changes,
                     VXElementLengthChangeNotificationClient* client, pf::MutableDictionary* targets = nullptr)
{
    return applyAutotitleChangesLengthChangeClientXRefTargets(text, changes, client, targets);
}

// The value under this key is a whole attributed text of its own, so autotitles inside it lie
// outside the character offsets of the main text.
const QString kOddHeaderKey = QStringLiteral("oddHeaderTextOverride");

} // namespace

TEST(AutotitleListing, ListsRunsOnceAndStreamsInOrder)
{
    auto first = titled("0:0", "A", 5);
    auto neighbour = titled("1:0", "B", 5);
    auto again = titled("0:0", "C", 4);
    auto text = textOf({"ab", first, neighbour, "c\r", again});
    // A header whose autotitle belongs to a stream the text does not use,
    // and a continuation paragraph of another one.
    text->addAttributeValueRange(kOddHeaderKey, textOf({titled("3:0", "H", 4)}), {0, text->length()});
    // The two runs end at 2 + 5 + 5 = 12, so this range is exactly "c\r".
    text->addAttributeValueRange(xml_continuation_stream, pf::str("2:0"), {12, 2});

    // The autotitle in the header is not listed here: the three entries are the runs of the main
    // text at 2, 7 and 14.
    pf::Ref<VXOffsetMappedArray> autotitles = collectUsedAutotitles(text.get());
    ASSERT_TRUE(autotitles);
    ASSERT_EQ(autotitles->count(), 3u);   // the two neighbours are two entries
    EXPECT_EQ(autotitles->offsetAtIndex(0), 2u);
    EXPECT_EQ(autotitles->objectAtIndex(0), first.get());
    EXPECT_EQ(autotitles->offsetAtIndex(1), 7u);
    EXPECT_EQ(autotitles->objectAtIndex(1), neighbour.get());
    EXPECT_EQ(autotitles->offsetAtIndex(2), 14u);

    auto streams = collectUsedAutotitleStreams(text.get());
    QStringList names;
    for (const auto& s : *streams)
        names << pf::stringValue(s);
    // 0:0 appears once although two runs use it. The header covers the text from offset 0, yet its
    // 3:0 comes after the streams of the runs; the continuation's 2:0 is last.
    EXPECT_EQ(names, QStringList({"0:0", "1:0", "3:0", "2:0"}));

    auto plain = textOf({"no titles"});
    // The two functions differ on a text without titles: the autotitle list is null, the stream
    // list is an empty array. Callers of the first have to check before using it.
    EXPECT_FALSE(collectUsedAutotitles(plain.get()));
    EXPECT_EQ(collectUsedAutotitleStreams(plain.get())->count(), 0u);
    EXPECT_FALSE(applyToMainText(plain.get(), changesOf({deletionOf("0:0")}).get(), nullptr));
}

TEST(AutotitleListing, APlaceholderWithoutAutotitleIsLoggedAndPassedOver)
{
    // Capture starts before the text is built, so the count of two lines below covers everything
    // logged in this test.
    LogCapture log;
    // The first character is a placeholder with no attribute behind it; the real run therefore
    // begins at offset 1.
    auto text = textOf({QString(QChar(VXAutotitleCharacter)), titled("0:0", "A", 4)});
    auto autotitles = collectUsedAutotitles(text.get());
    ASSERT_TRUE(autotitles);
    EXPECT_EQ(autotitles->count(), 1u);
    EXPECT_EQ(autotitles->offsetAtIndex(0), 1u);
    auto changes = changesOf({deletionOf("0:0")});
    EXPECT_TRUE(applyToMainText(text.get(), changes.get(), nullptr));
    // Only the real run is deleted. The bare placeholder belongs to no stream, so no change
    // matches it and it stays in the text.
    EXPECT_EQ(text->string(), QString(QChar(VXAutotitleCharacter)) + eotString());
    const QStringList lines = log.lines();
    // One line from each pass: listing and applying both meet the bare placeholder, and each
    // reports it once.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "(E) collectUsedAutotitles: no attribute for character");
    EXPECT_TRUE(lines[1].endsWith("applyAutotitleChanges:lengthChangeClient:xRefTargets:useMentionFormat:digInPages:"
                                  "digInTables:doContinuations:]: no attribute for character"))
        << lines[1].toStdString();
}

TEST(AutotitleTitle, IsTheTrimmedWordInTheTitleAttributes)
{
    // "x" is 0, the spaces 1 and 2, "Intro" 3 to 7, a space 8 and the break 9. The range {1, 8}
    // therefore holds the word with spaces on both sides and stops short of the break.
    auto text = textOf({"x  Intro \ry"});
    auto plainTitle = autotitleTitleFromRangeWithFormat(text.get(), {1, 8}, numberedTitleFormat().get());
    EXPECT_EQ(plainTitle->string(), QStringLiteral("Intro") + eotString());

    // A copy, so that setting the size leaves the plain attributes used by other texts alone.
    auto big = plainCharacters()->mutableCopy();
    big->setObjectForKey(pf::numDouble(18.0), kCharacterMainSizeKey);
    auto format = VXAutotitleFormat::autotitleFormatWithElementsParagraphAttributes(
        pf::Array::withObjects({Element::titleElement()->autotitleFormatElementByChangingCharacterAttributes(big.get())}).get(),
        nullptr);
    auto styled = autotitleTitleFromRangeWithFormat(text.get(), {1, 8}, format.get());
    EXPECT_EQ(styled->string(), QStringLiteral("Intro") + eotString());
    // The size comes from the title element of the format, since the source text was built without
    // one of its own.
    EXPECT_NE(styled->attributeAtIndex(kCharacterMainSizeKey, 0, nullptr), nullptr);
    EXPECT_EQ(styled->attributeAtIndex(kCharacterStyleKey, 0, nullptr), VXCharacterStyle::defaultCharacterStyle());
}

TEST(AutotitleChangesApplied, ADeletedStreamLosesItsRunsAndTheClientHears)
{
    auto text = textOf({"0123456789", titled("gone", "T", 6), "xy", titled("gone", "U", 4)});
    LengthNoticeRecorder client;
    EXPECT_TRUE(applyToMainText(text.get(), changesOf({deletionOf("gone")}).get(), &client));
    EXPECT_EQ(text->string(), QStringLiteral("0123456789xy") + eotString());
    // Each notice gives the range as the text stands at that moment, and the change in length. The
    // second run began at 10 + 6 + 2 = 18; with the first 6 characters already removed it is
    // reported at 12. A client that applies the notices in order stays in step.
    EXPECT_EQ(client.notices, (std::vector<LengthNoticeRecorder::Notice>{{{10, 6}, -6}, {{12, 4}, -4}}));
}

TEST(AutotitleChangesApplied, ANewFormatGivesTheRunItsLengthAndKeepsTheIdentity)
{
    auto heading = titled("old", "Intro", 5, QStringLiteral("x1"));
    auto text = textOf({"ab\r", heading});
    auto format = numberedTitleFormat();
    // Prefix 1 keeps the return before the heading, so the only notice expected below is the one
    // for the run itself.
    auto destination = streamWith("new", format, 1);
    LengthNoticeRecorder client;
    auto targets = pf::MutableDictionary::create();
    EXPECT_TRUE(applyToMainText(text.get(), changesOf({changeTo("old", destination)}).get(), &client, targets.get()));

    const uint64_t expected = format->modelStringLengthWithTitle(heading->attributedTitle().get());
    // Guards the test's own premise: if the format also asked for 5 characters, the length would
    // not change and there would be nothing to report.
    ASSERT_GT(expected, 5u);
    // Three characters for "ab\r", the resized run, and one for the end of the text.
    EXPECT_EQ(text->length(), 3 + expected + 1);
    // Read again from the text, because the change puts a new autotitle in place of the old one;
    // only the two identifications carry over.
    auto* renewed = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, 3, nullptr));
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed->streamIdentification(), "new");
    EXPECT_EQ(renewed->identification(), heading->identification());
    EXPECT_EQ(renewed->uniqueIdentification(), heading->uniqueIdentification());
    EXPECT_EQ(client.notices, (std::vector<LengthNoticeRecorder::Notice>{{{3, 5}, int64_t(expected) - 5}}));
    // Its cross-reference target is recorded (as the autotitle itself while
    // layout registers nothing).
    EXPECT_EQ(targets->objectForKey("x1"), renewed);
}

TEST(AutotitleChangesApplied, TheBreakBeforeAHeadingFollowsItsStream)
{
    // Prefix 3 asks for a page break and 0 for no break. Swapping a return for a page break keeps
    // the length and so sends no notice; inserting one at 2 sends {2, 0} with +1, and removing the
    // return sends {2, 1} with -1.
    const struct {
        const char* name;
        QString before;           // the text before the heading
        int32_t destinationPrefix;
        QString expectedBefore;   // after the change
        std::vector<LengthNoticeRecorder::Notice> notices;
    } cases[] = {
        {"return becomes page break", "ab\r", 3, QStringLiteral("ab\x0C"), {}},
        {"the user's section break stays", QStringLiteral("ab") + QChar(VXSectionBreakCharacter), 3,
         QStringLiteral("ab") + QChar(VXSectionBreakCharacter), {}},
        {"a page break comes before plain text", "ab", 3, QStringLiteral("ab\x0C"), {{{2, 0}, 1}}},
        {"the return goes without a prefix", "ab\r", 0, QStringLiteral("ab"), {{{2, 1}, -1}}},
        {"a heading at offset 0 keeps what it has", "", 3, QString(), {}},
    };
    auto format = numberedTitleFormat();
    for (const auto& c : cases) {
        auto heading = titled("old", "T", 0);
        // The run already gets the length the destination format will ask for. Replacing the
        // autotitle then changes no length, and every notice recorded comes from the break before
        // it.
        heading = heading->autotitleBySettingModelStringLength(format->modelStringLengthWithTitle(heading->attributedTitle().get()));
        auto text = textOf({c.before, heading, "\rrest"});
        LengthNoticeRecorder client;
        applyToMainText(text.get(), changesOf({changeTo("old", streamWith("new", format, c.destinationPrefix))}).get(),
                        &client);
        const QString result = text->string();
        EXPECT_EQ(result.left(c.expectedBefore.size()), c.expectedBefore) << c.name;
        // The run has to follow the expected break directly. In the page break case that is index
        // 3, so a return left beside the new break would fail here.
        EXPECT_EQ(result.at(c.expectedBefore.size()).unicode(), VXAutotitleCharacter) << c.name;
        EXPECT_EQ(client.notices, c.notices) << c.name;
        EXPECT_TRUE(result.endsWith(QStringLiteral("\rrest") + eotString())) << c.name;
    }
}

TEST(AutotitleChangesApplied, MentionsFollowTheMentionFormatAndKeepTheirLength)
{
    auto mentionStyle = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Mention"));
    auto mainStyle = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Heading"));
    // The two formats differ only in paragraph style, so the style found in the text afterwards
    // tells which of them was used.
    auto mainFormat = numberedTitleFormat(
        pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(mainStyle)}}).get());
    auto mentionFormat = numberedTitleFormat(
        pf::Dictionary::withStringKeys({{xml_paragraph_style, pf::Ref<pf::Object>(mentionStyle)}}).get());
    auto destination = streamWith("s", mainFormat, 1, mentionFormat);

    auto text = textOf({"see ", titled("s", "Intro", 4), " now"});
    // The flags are, in order: use the mention format, do not go into pages, do not go into
    // tables, leave continuations alone.
    EXPECT_TRUE(applyAutotitleChangesLengthChangeClientXRefTargetsUseMentionFormatDigInPagesDigInTablesDoContinuations(
        text.get(), changesOf({changeTo("s", destination)}).get(), nullptr, nullptr, true, false, false, false));
    // "see ", the run and " now" take 4 each, plus 1 for the end of the text. The run is not
    // resized to the format, and prefix 1 of the destination puts no break before a mention.
    EXPECT_EQ(text->length(), 4 + 4 + 4 + 1u);
    // The style is checked at both ends because it has to reach the whole paragraph, not just the
    // run.
    EXPECT_EQ(text->attributeAtIndex(xml_paragraph_style, 0, nullptr), mentionStyle.get());
    EXPECT_EQ(text->attributeAtIndex(xml_paragraph_style, text->length() - 1, nullptr), mentionStyle.get());

    // Header texts are changed as mentions; the main text keeps its own runs
    // apart from them.
    auto main = textOf({"body"});
    main->addAttributeValueRange(kOddHeaderKey, textOf({titled("s", "Intro", 4)}), {0, main->length()});
    // The body has no runs, so the true result can only come from the header text. No mention
    // format is asked for here, yet the header gets it.
    EXPECT_TRUE(applyToMainText(main.get(), changesOf({changeTo("s", destination)}).get(), nullptr));
    // Taken from the text after the change, since the header put in above need not be the one now
    // stored.
    auto* header = pf::as<pf::AttributedString>(main->attributeAtIndex(kOddHeaderKey, 0, nullptr));
    ASSERT_NE(header, nullptr);
    // The run keeps its 4 characters, plus 1 for the end of the text.
    EXPECT_EQ(header->length(), 5u);
    EXPECT_EQ(header->attributeAtIndex(xml_paragraph_style, 0, nullptr), mentionStyle.get());
}

TEST(AutotitleChangesApplied, ContinuationMarksFollowTheirStream)
{
    auto text = textOf({"one\rtwo\rthree"});
    // Sets the three continuation attributes together, because a mark consists of the stream plus
    // the indent and margin that go with it.
    auto marks = [&](pf::Range range, const QString& stream) {
        text->addAttributeValueRange(xml_continuation_stream, pf::str(stream), range);
        text->addAttributeValueRange(xml_continuation_indent, VXFloat::floatWithNumber(10), range);
        text->addAttributeValueRange(xml_continuation_margin, VXFloat::floatWithNumber(20), range);
    };
    // "one\r" is 0 to 3 and "two\r" 4 to 7, so each mark covers a whole paragraph with its break;
    // "three" has none.
    marks({0, 4}, "gone");
    marks({4, 4}, "moved");
    auto changes = changesOf({deletionOf("gone"), changeTo("moved", streamWith("target", numberedTitleFormat(), 1))});
    EXPECT_TRUE(applyToMainText(text.get(), changes.get(), nullptr));
    // Deleting the stream has to clear all three attributes; a leftover indent or margin would
    // still shape a paragraph that continues nothing.
    for (const QString& key : {xml_continuation_stream, xml_continuation_indent, xml_continuation_margin})
        EXPECT_EQ(text->attributeAtIndex(key, 0, nullptr), nullptr) << key.toStdString();
    EXPECT_EQ(pf::stringValue(text->attributeAtIndex(xml_continuation_stream, 4, nullptr)), "target");
    // A moved mark takes the new stream but not the old indent of 10, which belonged to the former
    // stream.
    EXPECT_EQ(text->attributeAtIndex(xml_continuation_indent, 4, nullptr), nullptr);
    // After the first pass neither "gone" nor "moved" occurs in the text, and "target" is no key
    // in the changes, so a second pass reports false.
    EXPECT_FALSE(applyToMainText(text.get(), changes.get(), nullptr));   // nothing left to change
}
