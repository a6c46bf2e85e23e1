// Autotitle numbering: the shared paths and stream tables, numbering along
// the text as layout meets the autotitles, what a change of the text or of
// the configuration keeps, the lookups by map location, running heads, and
// rendering a format for one autotitle.

#include "document/tests/AutotitleNumberingTestSupport.h"

#include "document/maps/VXAutotitleFormatRendering.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXAutotitleMapElementArray.h"
#include "document/maps/VXAutotitleRenderingInfo.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "foundation/containers/VXExceptionNames.h"
#include "document/flow/VXPageInfoProvider.h"
#include "document/flow/VXTextVariableProvider.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <gtest/gtest.h>

#include <functional>

using namespace numberingtest;

namespace {

// The exception's name and reason, or "no exception".
QString raisedBy(const std::function<void()>& call)
{
    // Catches pf::Exception only; anything else thrown passes through and fails the test instead
    // of being reported as a reason.
    try {
        call();
    } catch (const pf::Exception& e) {
        return e.name() + QStringLiteral(": ") + e.reason();
    }
    return QStringLiteral("no exception");
}

// Builds the expected value in the form raisedBy returns, name, colon, space, reason, so the two
// separators have to stay the same.
QString inconsistency(const char* reason) { return VXInternalInconsistencyExceptionName + ": " + reason; }

// The offset is kept apart from the autotitle, so the same autotitle object can be met again at a
// new place after the text has changed.
struct PlacedAutotitle {
    uint64_t offset;
    pf::Ref<VXAutotitle> autotitle;
};

// One flow's start, as the document model runs it.
void startMapFlow(VXAutotitleMap* map, VXAutotitleConfiguration* configuration, uint64_t length,
                  VXTextModelDemage demage = {})
{
    // The order matters when a map is used again: the damage first moves or drops the entries left
    // by the previous flow, then the pointers go back so that meeting starts from the front, and
    // the length set last is that of the text after the change.
    map->setAutotitleConfiguration(configuration);
    map->setTrackChangesDisplayMode(nullptr);
    map->applyDemage(demage);
    map->resetPointers();
    map->setTotalTextLength(length);
}

// Meets the autotitles as layout does, in text order; answers the numbers
// each one received.
std::vector<QString> meetAutotitles(VXAutotitleMap* map, const std::vector<PlacedAutotitle>& placed)
{
    std::vector<QString> paths;
    for (const PlacedAutotitle& p : placed) {
        pf::Ref<VXAutotitleRenderingInfo> info;
        // Only the rendering info is of interest; terminateWith 0 asks for no end character. Each
        // call also records the autotitle in the map and advances its stream, so calling twice for
        // one place is not a neutral act.
        map->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
            p.autotitle.get(), nullptr, p.offset, nullptr, nullptr, &info, 0);
        // "none" means that no info came back. An autotitle of an unknown stream does get an info,
        // but its path describes as an empty string, so the two outcomes stay apart.
        paths.push_back(info ? asp_description(info->statesPath()) : QStringLiteral("none"));
    }
    return paths;
}

// The autotitle at index n stands at offset 10n, so three streams give 0, 10 and 20. Tests that
// work with offsets rely on this spacing.
std::vector<PlacedAutotitle> autotitlesEveryTenUnits(const std::vector<QString>& streams)
{
    std::vector<PlacedAutotitle> placed;
    for (size_t index = 0; index < streams.size(); ++index)
        placed.push_back({uint64_t(index) * 10, autotitleOf(streams[index], QStringLiteral("T%1").arg(index))});
    return placed;
}

StreamSpec chapterStream() { return StreamSpec{.identification = "chapter", .level = 0}; }
StreamSpec sectionStream() { return StreamSpec{.identification = "section", .level = 1}; }
// Shares level 1 with the section stream but is no structure, so it is numbered under a chapter
// without opening a section of its own. The flag decides whether a new parent starts the count
// again.
StreamSpec figureStream(bool reset = true)
{
    return StreamSpec{.identification = "figure", .level = 1, .structure = false, .resetForParent = reset};
}

} // namespace

TEST(AutotitleRecordsTest, PathsAreSharedAndDescribedAndRefuseIndexesPastTheirEnd)
{
    // Two components, indexes 0 and 1. The caller owns the path and has to release it, as happens
    // further down.
    VXAutotitleStatesPath* path = asp_init_with_component_count(2);
    asp_set_component_at_index(path, 1, 0);
    asp_set_component_at_index(path, 2, 1);
    // Each component is followed by a comma, the last one too; the numbering cases below expect
    // the same form.
    EXPECT_EQ(asp_description(path), QStringLiteral("1,2,"));
    EXPECT_EQ(asp_last_component(path), 2);

    VXAutotitleStatesPath* same = asp_init_with_component_count(2);
    asp_set_component_at_index(same, 1, 0);
    asp_set_component_at_index(same, 2, 1);
    // Separate objects with equal components compare equal; the change from 2 to 3 that follows is
    // enough to part them.
    EXPECT_TRUE(asp_compare(path, same));
    asp_set_component_at_index(same, 3, 1);
    EXPECT_FALSE(asp_compare(path, same));
    // A path and null are different, but two nulls are equal, and the description and last
    // component of null are an empty string and 0 instead of a failure.
    EXPECT_FALSE(asp_compare(path, nullptr));
    EXPECT_TRUE(asp_compare(nullptr, nullptr));
    EXPECT_EQ(asp_description(nullptr), QString());
    EXPECT_EQ(asp_last_component(nullptr), 0);

    // Index 2 is the first one past a path of two. The message names the index first and the count
    // second, and the path keeps its values, as the info made from it shows.
    EXPECT_EQ(raisedBy([&] { asp_set_component_at_index(path, 9, 2); }), inconsistency("index (2) out of bounds (2)"));
    EXPECT_EQ(raisedBy([&] { asp_component_at_index(path, 5); }), inconsistency("index (5) out of bounds (2)"));

    // A rendering info holds the path beyond its maker's release.
    auto info = VXAutotitleRenderingInfo::renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
        QStringLiteral("chapter"), nullptr, QString(), path);
    asp_release(path);
    asp_release(same);
    // Read after both releases on purpose: the info has to keep the path alive by itself. The
    // current position is the last component of 1,2 and the position at level 0 is the first.
    EXPECT_EQ(info->currentPosition(), 2);
    EXPECT_EQ(info->streamPositionOfPrevLevel(0), 1);
    EXPECT_EQ(info->streamPositionOfPrevLevel(7), 0) << "a level past the path";
    EXPECT_EQ(info->description(), QStringLiteral("streamIdentification: chapter, currentPosition: 2"));
}

TEST(AutotitleRecordsTest, TablesAndPointersRaiseOnMisuse)
{
    // Room for a single stream, so index 1 is already out of bounds.
    VXStreamLookupTable* table = slt_new(1);
    slt_set_identification_for_index(table, QStringLiteral("chapter"), 0);
    EXPECT_EQ(slt_lookup(table, QStringLiteral("chapter")), 0u);
    // An unknown name is an ordinary answer when looking up; only storing past the end raises.
    EXPECT_EQ(slt_lookup(table, QStringLiteral("figure")), pf::NotFound);
    EXPECT_EQ(raisedBy([&] { slt_set_identification_for_index(table, QStringLiteral("figure"), 1); }),
              inconsistency("index out of bounds (figure)"));
    slt_free(table);

    auto configuration = configurationOf({chapterStream()});
    VXStreamInfoTable* infos = sit_new(1);
    // The reason names the stream and not the index, so the message tells which stream did not
    // fit.
    EXPECT_EQ(raisedBy([&] { sit_set_stream_for_index(infos, configuration->streamWithIdentification("chapter"), 1); }),
              inconsistency("index out of bounds (chapter)"));
    sit_free(infos);

    VXAutotitleMapPointer* two = amp_new(2);
    VXAutotitleMapPointer* three = amp_new(3);
    // A pointer holds one state for each stream, so copying between different stream counts is
    // refused. The receiving pointer's count comes first in the message.
    EXPECT_EQ(raisedBy([&] { amp_copy_from_pointer(two, three); }), inconsistency("stream count mismatch (2 != 3)"));
    amp_free(two);
    amp_free(three);
}

// One row of the table: streams to configure, autotitles to meet, and the path expected for each.
// sequence and paths run in parallel and need equal lengths.
struct NumberingCase {
    const char* name;
    std::vector<StreamSpec> streams;
    std::vector<QString> sequence;   // the stream of each autotitle, in text order
    std::vector<QString> paths;
};

class AutotitleNumberingTest : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(AutotitleNumberingTest, NumbersFollowTheStreamTree)
{
    const NumberingCase& c = GetParam();
    auto configuration = configurationOf(c.streams);
    auto map = VXAutotitleMap::create();
    // The length of 1000 lies far beyond the last autotitle, as the longest sequence has eight
    // entries and ends at offset 70.
    startMapFlow(map.get(), configuration.get(), 1000);
    EXPECT_EQ(meetAutotitles(map.get(), autotitlesEveryTenUnits(c.sequence)), c.paths);
}

// With the flag, the second chapter brings the figures back to 1; without it the third figure
// becomes 3. A first index of 0 and an increment of 2 give 0, 2, 4. In the case with three levels,
// the last "sub" follows chapter 2 directly, so the skipped section level shows as 0 in "2,0,1,".
// An autotitle of an unknown stream leaves the others alone: the next chapter is 2, not 3. The
// names become parts of test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutotitleNumberingTest,
    ::testing::Values(
        NumberingCase{"ChildRestartsUnderANewParent",
                      {chapterStream(), figureStream()},
                      {"chapter", "figure", "figure", "chapter", "figure"},
                      {"1,", "1,1,", "1,2,", "2,", "2,1,"}},
        NumberingCase{"ChildWithoutTheFlagCountsOn",
                      {chapterStream(), figureStream(false)},
                      {"chapter", "figure", "figure", "chapter", "figure"},
                      {"1,", "1,1,", "1,2,", "2,", "2,3,"}},
        NumberingCase{"FirstIndexAndIncrement",
                      {StreamSpec{.identification = "chapter", .firstIndex = 0, .increment = 2}},
                      {"chapter", "chapter", "chapter"},
                      {"0,", "2,", "4,"}},
        // A section restarts only what stands below it in the tree: the
        // figure stream, at the section's level, counts on.
        NumberingCase{"ASectionRestartsNothingAtItsOwnLevel",
                      {chapterStream(), sectionStream(), figureStream()},
                      {"chapter", "section", "figure", "section", "figure", "chapter", "section", "figure"},
                      {"1,", "1,1,", "1,1,", "1,2,", "1,2,", "2,", "2,1,", "2,1,"}},
        NumberingCase{"ThreeLevels",
                      {chapterStream(), sectionStream(), StreamSpec{.identification = "sub", .level = 2}},
                      {"chapter", "section", "sub", "sub", "section", "sub", "chapter", "sub"},
                      {"1,", "1,1,", "1,1,1,", "1,1,2,", "1,2,", "1,2,1,", "2,", "2,0,1,"}},
        NumberingCase{"AnUnknownStreamGetsNoNumber",
                      {chapterStream()},
                      {"chapter", "appendix", "chapter"},
                      {"1,", "", "2,"}}),
    [](const ::testing::TestParamInfo<NumberingCase>& info) { return std::string(info.param.name); });

TEST(AutotitleMapTest, RendersTheMainFormatAndLeavesDeletedHeadingsUnnumbered)
{
    StreamSpec chapter = chapterStream();
    // Starting at 3 shows that the number comes from the configuration and not from the count of
    // headings met.
    chapter.firstIndex = 3;
    chapter.mainFormat = formatOf({text("Chapter "), Element::currentLevelNumberElement(), text(": "), Element::titleElement()});
    auto configuration = configurationOf({chapter});
    auto map = VXAutotitleMap::create();
    startMapFlow(map.get(), configuration.get(), 100);

    auto intro = autotitleOf("chapter", "Intro");
    pf::Range titleRange;
    pf::Ref<pf::AttributedString> shown =
        map->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
            intro.get(), nullptr, 0, nullptr, &titleRange, nullptr, 0);
    EXPECT_EQ(shown->string(), QStringLiteral("Chapter 3: Intro"));
    // "Chapter 3: " is 8 + 1 + 2 = 11 characters, then come the five of "Intro". The range refers
    // to the finished string, not to the title.
    EXPECT_EQ(titleRange, pf::makeRange(11, 5));

    // With changes shown, a heading in deleted text shows "#" and takes no
    // number: the next one is chapter 4.
    map->setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    // The autotitle itself is an ordinary one; it is the deletion mark in the surrounding
    // attributes, together with the display mode set above, that makes it unnumbered.
    auto deletion = VXCharacterInsertionDeletion::initWithTypeIsReplaceAuthorTimeStamp(
        VXCharacterInsertionDeletionTypeDeletion, false, nullptr, 0);
    auto deleted = pf::Dictionary::withStringKeys({{kCharacterDeletionKey, deletion}});
    shown = map->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
        autotitleOf("chapter", "Gone").get(), deleted.get(), 10, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(shown->string(), QStringLiteral("Chapter \uF700: Gone")) << "the number as an inline string";
    // Index 8 is where the number would stand, right after "Chapter ". The placeholder character
    // carries the visible text as an attribute.
    EXPECT_EQ(pf::stringValue(shown->attributeAtIndex(kInlineStringGlyphKey, 8, nullptr)), QStringLiteral("#"));
    // The deleted heading leaves no entry in the map, so later indexes skip it: "Next" at offset
    // 20 becomes entry 1.
    EXPECT_EQ(map->elementsCount(), 1u);
    shown = map->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
        autotitleOf("chapter", "Next").get(), nullptr, 20, nullptr, nullptr, nullptr, 0x0003);
    // Here an end character is asked for, and it is appended after the title.
    EXPECT_EQ(shown->string(), QStringLiteral("Chapter 4: Next\u0003"));
    EXPECT_EQ(map->elementInfoAtIndex(1).fGivenNumber, 4);
}

TEST(AutotitleMapTest, AHeadingInsertedBeforeOthersRenumbersTheirLines)
{
    auto configuration = configurationOf({chapterStream()});
    auto map = VXAutotitleMap::create();
    startMapFlow(map.get(), configuration.get(), 40);
    auto second = autotitleOf("chapter", "B");
    auto third = autotitleOf("chapter", "C");
    // B and C are recorded as chapters 1 and 2 at offsets 10 and 20, the state that the insertion
    // then disturbs.
    meetAutotitles(map.get(), {{10, second}, {20, third}});

    // Five characters inserted at 0, a heading among them.
    startMapFlow(map.get(), configuration.get(), 45, VXTextModelDemageMake(0, 0, 5, false));
    // Moved from 10 by the five inserted characters, before layout has met anything in the new
    // flow.
    EXPECT_EQ(map->elementOffsetAtIndex(0), 15u);
    EXPECT_EQ(meetAutotitles(map.get(), {{0, autotitleOf("chapter", "A")}}), std::vector<QString>{"1,"});
    // The line [0, 4) lies wholly within the five inserted characters, so it is set anew anyway
    // and needs no extra request.
    EXPECT_FALSE(map->shouldRecalculateLine(pf::makeRange(0, 4))) << "the line ends inside the damage";
    // The line [14, 19) holds B at 15. Its entry still says 1, but with A met it would now receive
    // 2, so the line has to be set again even though its own text did not change.
    EXPECT_TRUE(map->shouldRecalculateLine(pf::makeRange(14, 5))) << "B is now chapter 2";
    EXPECT_FALSE(map->shouldRecalculateLine(pf::makeRange(30, 10))) << "no autotitle in the line";
    // Meeting the two again stores the new numbers in their entries, which settles the question
    // for the lines that hold them.
    EXPECT_EQ(meetAutotitles(map.get(), {{15, second}, {25, third}}), (std::vector<QString>{"2,", "3,"}));
    // C at 25 lies in this line; its stored number 3 is now the one it would receive, so the line
    // can stay.
    EXPECT_FALSE(map->shouldRecalculateLine(pf::makeRange(24, 5)));
}

TEST(AutotitleMapTest, DamageDropsWhatItReplacedAndMovesWhatFollows)
{
    auto configuration = configurationOf({chapterStream()});
    auto map = VXAutotitleMap::create();
    startMapFlow(map.get(), configuration.get(), 50);
    // Entries at 0, 10, 20 and 30. The damage below gives the start and end of the replaced text
    // in old offsets, then the change in length.
    meetAutotitles(map.get(), autotitlesEveryTenUnits({"chapter", "chapter", "chapter", "chapter"}));

    // [5, 10) removed: the entry right at its end stays and moves.
    startMapFlow(map.get(), configuration.get(), 45, VXTextModelDemageMake(5, 10, -5, false));
    EXPECT_EQ(map->elementsCount(), 4u);
    // The removed range excludes its end, so the entry at 10 survives and lands at 5; the others
    // follow to 15 and 25.
    EXPECT_EQ(map->elementOffsetAtIndex(1), 5u);
    // [12, 22) replaced by three characters: the entry at 15 goes.
    startMapFlow(map.get(), configuration.get(), 38, VXTextModelDemageMake(12, 22, -7, false));
    // Replacing ten characters by three gives a change of -7. The entry at 15 falls inside and is
    // dropped; the one at 25 moves to 18. The count is asserted because reading index 2 of a
    // shorter map raises.
    ASSERT_EQ(map->elementsCount(), 3u);
    EXPECT_EQ(map->elementOffsetAtIndex(2), 18u);
    // A cosmetic change keeps everything where it is.
    startMapFlow(map.get(), configuration.get(), 38, VXTextModelDemageMake(0, 30, 0, true));
    // The range 0 to 30 covers all three entries, which would cost them their place if the change
    // were not marked cosmetic.
    EXPECT_EQ(map->elementsCount(), 3u);
}

TEST(AutotitleMapTest, OnlyAChangeOfTheStreamsDropsTheEntries)
{
    auto map = VXAutotitleMap::create();
    startMapFlow(map.get(), configurationOf({chapterStream(), figureStream()}).get(), 50);
    meetAutotitles(map.get(), autotitlesEveryTenUnits({"chapter", "figure"}));

    StreamSpec renumbered = chapterStream();
    renumbered.firstIndex = 7;
    startMapFlow(map.get(), configurationOf({renumbered, figureStream()}).get(), 50);
    EXPECT_EQ(map->elementsCount(), 2u) << "a new first index keeps the entries";
    // The entry at 0 still holds 1 while the stream now starts at 7, so the kept entry is only a
    // basis for comparison.
    EXPECT_TRUE(map->shouldRecalculateLine(pf::makeRange(0, 5))) << "but their numbers are checked";

    StreamSpec renamed = figureStream();
    // The level and all other settings stay the same; the different name alone makes it another
    // stream, and entries recorded for the old one no longer fit.
    renamed.identification = "illustration";
    startMapFlow(map.get(), configurationOf({chapterStream(), renamed}).get(), 50);
    EXPECT_EQ(map->elementsCount(), 0u);
}

TEST(AutotitleMapTest, LookupsByMapLocation)
{
    // chapter@0, section@10, figure@20, section@30, chapter@40; 50 long.
    auto configuration = configurationOf({chapterStream(), sectionStream(), figureStream()});
    // The entry indexes follow the text: 0 chapter, 1 section, 2 figure, 3 section, 4 chapter. A
    // map location is such an index, with 5 for the end of the map.
    auto map = VXAutotitleMap::create();
    startMapFlow(map.get(), configuration.get(), 50);
    meetAutotitles(map.get(), autotitlesEveryTenUnits({"chapter", "section", "figure", "section", "chapter"}));

    EXPECT_EQ(map->nextStructureIndex(0), 1u);
    // The next chapter is entry 4: sections and figures in between are passed over.
    EXPECT_EQ(map->nextSiblingIndex(0), 4u);
    // From the section at index 1 to the one at index 3; the figure between them shares the level
    // but is no structure.
    EXPECT_EQ(map->nextSiblingIndex(1), 3u);
    // The next heading of a level above the section's own, which is the chapter at index 4.
    EXPECT_EQ(map->nextAuntIndex(1), 4u);
    EXPECT_EQ(map->nextSiblingIndex(2), 3u) << "after a caption, the next entry";
    EXPECT_EQ(map->nextSiblingIndex(4), 5u) << "after the last entry, the count";
    EXPECT_EQ(map->nextSiblingIndex(5), pf::NotFound);

    // An empty range maps to the entry whose stretch holds the offset: 12 lies after the section
    // at 10 and before the figure at 20.
    EXPECT_EQ(map->textRangeToMapRange(pf::makeRange(12, 0)), pf::makeRange(1, 0));
    // [12, 32) starts in the stretch of entry 1 and ends in that of entry 3, giving entries 1 and
    // 2. The line after converts these back to [10, 30), so the round trip lands on the entries'
    // offsets and does not restore the given range.
    EXPECT_EQ(map->textRangeToMapRange(pf::makeRange(12, 20)), pf::makeRange(1, 2));
    EXPECT_EQ(map->mapRangeToTextRange(pf::makeRange(1, 2)), pf::makeRange(10, 20));
    // Location 5 equals the count and stands for the end of the text, offset 50.
    EXPECT_EQ(map->mapRangeToTextRange(pf::makeRange(5, 0)), pf::makeRange(50, 0));
    // Locations may reach one past the last entry, so 6 is the first that raises; for the element
    // accessors below, 5 raises already.
    EXPECT_EQ(raisedBy([&] { map->mapLocationToTextOffset(6); }), inconsistency("location out of bounds (6)"));
    EXPECT_EQ(raisedBy([&] { map->elementOffsetAtIndex(5); }), inconsistency("index out of bounds (5)"));
    EXPECT_EQ(raisedBy([&] { map->elementInfoAtIndex(5); }), inconsistency("index out of bounds (5)"));

    // Offset 25 is behind the figure, but a caption opens no section, so the range runs from the
    // section at 10 to the next at 30.
    EXPECT_EQ(map->rangeOfAutotitleSectionAtOffset(25), pf::makeRange(10, 20)) << "the caption's section";
    // The last section has no heading after it and is closed by the total text length: 50 - 40 =
    // 10.
    EXPECT_EQ(map->rangeOfAutotitleSectionAtOffset(45), pf::makeRange(40, 10));
    // The end is the next chapter at 40, not the first section at 10: subordinate headings belong
    // to the range.
    EXPECT_EQ(map->autotitleRangeEndOffsetForAutotitleAtOffset(0), 40u) << "the chapter with its sections";
    EXPECT_EQ(map->autotitleRangeEndOffsetForAutotitleAtOffset(20), 20u) << "a caption";

    const VXAutotitleMapElement figure = map->elementInfoAtIndex(2);
    EXPECT_EQ(figure.fOffset, 20u);
    EXPECT_EQ(figure.fLevel, 1u);
    // Level 1 does not tell a caption from a section; this flag does, and the navigation checked
    // above depends on it.
    EXPECT_FALSE(figure.fIsStructure);
    EXPECT_EQ(figure.fGivenNumber, 1);
}

// The lookups halve; a hint picks among equal answers the one a walk from
// the hint meets first (the map's pointers stand at their hints). Each
// lookup is asked with every hint, none included, against such a walk.
TEST(AutotitleMapTest, LookupsFromAHintAnswerAsAWalkFromIt)
{
    constexpr uint64_t none = pf::NotFound;
    // The reference answer in plain steps over the half-open range from..to. A hint equal to or
    // beyond the count is treated as no hint.
    auto walk = [](const std::vector<uint64_t>& offsets, uint64_t from, uint64_t to, uint64_t hint) {
        const uint64_t count = offsets.size();
        auto inside = [&](uint64_t at) { return offsets[at] >= from && offsets[at] < to; };
        // An entry at the hint that fits wins at once, even if equal entries stand before it.
        if (hint < count && inside(hint))
            return hint;
        // The hint's entry lies at or past the range, so the walk goes back and finds the last
        // fitting entry. With offsets 0, 3, 3, 7, 7, 7, 12, asking for 3 from hint 6 gives index
        // 2.
        if (hint < count && offsets[hint] >= from) {
            for (uint64_t at = hint; at-- > 0 && offsets[at] >= from;)
                if (inside(at))
                    return at;
            return none;
        }
        // The hint's entry lies before the range, or there is no hint, so the walk goes forward
        // and finds the first fitting entry. In the same list, asking for 3 from hint 0 gives
        // index 1.
        for (uint64_t at = hint < count ? hint + 1 : 0; at < count && offsets[at] < to; ++at)
            if (inside(at))
                return at;
        return none;
    };
    // An empty list, a single entry, spaced entries, nothing but duplicates, and a mix of single
    // and repeated offsets. The duplicates are where the hint changes the answer.
    for (const std::vector<uint64_t>& offsets :
         std::vector<std::vector<uint64_t>>{{}, {5}, {0, 10, 20, 30}, {4, 4, 4}, {0, 3, 3, 7, 7, 7, 12}}) {
        VXAutotitleMapElementArray* array = amea_new();
        for (const uint64_t offset : offsets)
            amea_add_offset(array, offset, 0, none);
        // Runs two past the last index: the value equal to the count is a hint just beyond the
        // entries, and the one after it is replaced by "none".
        for (uint64_t hint = 0; hint <= offsets.size() + 1; ++hint) {
            const uint64_t given = hint == offsets.size() + 1 ? none : hint;
            for (uint64_t from = 0; from < 16; ++from) {
                SCOPED_TRACE(testing::Message() << offsets.size() << " entries, hint " << hint << ", offset " << from);
                // Looking up one offset is the same as searching a range of length 1, so the one
                // reference walk serves both functions.
                EXPECT_EQ(amea_lookup(array, from, given), walk(offsets, from, from + 1, given));
                // Length 0 is included: an empty range holds no entry, even when one stands
                // exactly at its start.
                for (uint64_t length = 0; length < 6; ++length)
                    EXPECT_EQ(amea_lookup_location_for_offset_range(array, from, length, given),
                              walk(offsets, from, from + length, given))
                        << "length " << length;
                // Needs no walk, since the first entry at or after an offset is a single position
                // whatever the hint; the entry count stands for "no such entry".
                const auto first = std::lower_bound(offsets.begin(), offsets.end(), from);
                EXPECT_EQ(amea_lookup_location_at_or_after_offset(array, from, given), uint64_t(first - offsets.begin()));
            }
        }
        // The expectations above do not leave the function when they fail, so the array is freed
        // then as well.
        amea_free(array);
    }
}

TEST(AutotitleMapTest, TheSectionBeforeTheFirstHeadingStartsTheText)
{
    auto map = VXAutotitleMap::create();
    startMapFlow(map.get(), configurationOf({chapterStream(), sectionStream()}).get(), 60);
    // Without headings the whole text counts as one section.
    EXPECT_EQ(map->rangeOfAutotitleSectionAtOffset(5), pf::makeRange(0, 60)) << "no heading at all";
    meetAutotitles(map.get(), {{10, autotitleOf("section", "S")}, {30, autotitleOf("chapter", "C")}});
    // The section heading at 10 does not end the opening stretch; it runs on to the first chapter,
    // at 30.
    EXPECT_EQ(map->rangeOfAutotitleSectionAtOffset(5), pf::makeRange(0, 30));
    // No entry stands at or before offset 5, which gives the location NotFound instead of entry 0.
    EXPECT_EQ(map->textRangeToMapRange(pf::makeRange(5, 0)), pf::makeRange(pf::NotFound, 0));
    EXPECT_EQ(map->autotitleRangeEndOffsetForAutotitleAtOffset(5), 5u) << "logged, answered as it came";
}

TEST(AutotitleMapTest, CaptionsAndExistingAutotitlesEndInEndOfText)
{
    StreamSpec chapter = chapterStream();
    chapter.numberType = 3;
    chapter.mainFormat = formatOf({Element::currentLevelNumberElement(), Element::tabElement(), Element::titleElement()});
    auto map = VXAutotitleMap::create();
    startMapFlow(map.get(), configurationOf({chapter}).get(), 30);
    // The entries stand at 0 and 10, so location 1 is "Two" and location 2 is the end of the map.
    meetAutotitles(map.get(), {{0, autotitleOf("chapter", QStringLiteral("מבוא"))}, {10, autotitleOf("chapter", "Two")}});

    // The outline shows the format without its tab.
    EXPECT_EQ(map->getOutlineCpationForMapLocation(1, nullptr), QStringLiteral("ב Two\u0003"));
    // Asking at the end of the map gives an empty caption and no exception, unlike the element
    // accessors.
    EXPECT_EQ(map->getOutlineCpationForMapLocation(2, nullptr), QString());
    // Offset 5 holds no heading itself; the answer is the autotitle at 0, the last one before it.
    // The tab stays here, whereas the outline caption shows a space.
    EXPECT_EQ(map->getStringForExistingAutotitleAtOffsetSurroundingAttributesVariableProvider(5, nullptr, nullptr)->string(),
              QStringLiteral("א\tמבוא\u0003"));
    // The end location has no autotitle, so the result is null.
    EXPECT_FALSE(map->stringForAutotitleAtMapLocationSurroundingAttributesVariableProviderTitleRange(2, nullptr, nullptr,
                                                                                                    nullptr));
}

namespace {
// Supplies a fixed page number, so a "7" in a result can only have come from the page and not from
// a chapter number.
class RunningHeadPage : public VXPageInfoProvider {
public:
    QString pageNumberString() const override { return QStringLiteral("7"); }
};
} // namespace

TEST(AutotitleMapTest, RunningHeadsShowTheLastHeadingBeforeTheNextPage)
{
    StreamSpec chapter = chapterStream();
    chapter.mainFormat = formatOf({Element::currentLevelNumberElement(), text(" "), Element::titleElement()});
    auto configuration = configurationOf({chapter});
    // Differs from the main format by the page part. Its " p." in the results shows that the
    // reference state uses the mention format.
    configuration->setStreamAttributeForKeyInStreamIndex(
        formatOf({Element::currentLevelNumberElement(), text(" "), Element::titleElement(), text(" p."),
                  Element::pageNumberElement()}),
        VXAutotitleMentionFormat, 0);
    auto map = VXAutotitleMap::create();
    startMapFlow(map.get(), configuration.get(), 300);
    meetAutotitles(map.get(), {{0, autotitleOf("chapter", "One")}, {100, autotitleOf("chapter", "Two")},
                               {200, autotitleOf("chapter", "Three")}});

    // Its title must not appear in a running head; only the stream it names is used, to find which
    // heading to show.
    auto inHeader = autotitleOf("chapter", "ignored");
    RunningHeadPage page;
    // The page showing 200 to 299: the next page begins at 300.
    map->enterReferenceStateForOffsetPageModel(300, &page);
    // The offset 5 belongs to the header's own text. The lookup works from the 300 given on
    // entering the state, otherwise chapter 1 would be the answer.
    auto shown = map->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
        inHeader.get(), nullptr, 5, nullptr, nullptr, nullptr, 0);
    // True tells the caller that an autotitle was asked for in the state, so what was set depends
    // on the headings before the offset.
    EXPECT_TRUE(map->exitReferenceState());
    EXPECT_EQ(shown->string(), QStringLiteral("3 Three p.7"));
    EXPECT_EQ(map->elementsCount(), 3u) << "a running head numbers nothing";

    // The heading at 0 does not stand before offset 0, so this is the state ahead of any chapter.
    map->enterReferenceStateForOffsetPageModel(0, &page);
    shown = map->stringForAutotitleSurroundingAttributesTextOffsetVariableProviderTitleRangeRenderingInfoTerminateWith(
        inHeader.get(), nullptr, 5, nullptr, nullptr, nullptr, 0);
    map->exitReferenceState();
    // The two spaces are the one after the number and the one that starts " p."; the empty title
    // lies between them.
    EXPECT_EQ(shown->string(), QStringLiteral("0  p.7")) << "before any chapter: an empty title, numbered 0";

    map->enterReferenceStateForOffsetPageModel(0, &page);
    EXPECT_FALSE(map->exitReferenceState()) << "nothing asked in the state";

    // Snapshots for the header cache: equal while the same headings stand
    // before the offset.
    VXAutotitleStreamStatesSnapshot snapshot = map->autotitleStatesSnapshotForOffset(150);
    // At offset 150 the last chapter is "Two" at 100, number 2.
    EXPECT_EQ(snapshot.states[0].number, 2);
    // No heading lies between 150 and 180, so the snapshot still holds; by 250 "Three" at 200 has
    // changed the state.
    EXPECT_TRUE(map->validateSnapshotForOffset(snapshot, 180));
    EXPECT_FALSE(map->validateSnapshotForOffset(snapshot, 250));
    // The map's position has already moved to 250, so this goes backward. 101 is just behind the
    // heading at 100, the earliest offset for which the snapshot is valid.
    EXPECT_TRUE(map->validateSnapshotForOffset(snapshot, 101)) << "after going forward, back again";
}

// ---- rendering a format ----

namespace {

class RenderingVariables : public VXTextVariableProvider {
public:
    QDateTime creationDate() const override { return {}; }
    QDateTime openingDate() const override { return {}; }
    // Puts the index into the text, so an expected string shows which variable was asked for.
    QString getVariableStringWithIndex(uint64_t index) const override { return QStringLiteral("var%1").arg(index); }
    uint64_t changeCount() const override { return 0; }
};

// The numbers run from the top level down, and the last one is the stream's own: {3, 2} for a
// section means section 2 of chapter 3.
pf::Ref<VXAutotitleRenderingInfo> renderingInfoFor(const char* stream, const pf::AttributedString* title,
                                                  std::initializer_list<int64_t> numbers)
{
    VXAutotitleStatesPath* path = asp_init_with_component_count(numbers.size());
    uint64_t index = 0;
    for (int64_t number : numbers)
        asp_set_component_at_index(path, number, index++);
    VXStatesPathHolder holder(path);
    // The info holds the path itself, so the result stays usable after this function has returned.
    return VXAutotitleRenderingInfo::renderingInfoWithStreamIdentificationTitleUniqueIdentificationStatesPath(
        QString::fromLatin1(stream), title, QStringLiteral("unique"), path);
}

} // namespace

TEST(AutotitleFormatRenderingTest, ElementsRenderByTheirRules)
{
    auto configuration = configurationOf({chapterStream(), sectionStream()});
    // Carries an end character, as a stored title does; the rendering has to leave it out, which
    // is why the title range below has length 5.
    auto title = pf::AttributedString::create(QStringLiteral("Intro\u0003"));
    auto format = formatOf({text("Chapter "), Element::previousLevelNumberWithLevel(0), text("."),
                            Element::currentLevelNumberElement(), text(": "), Element::titleElement()});
    auto info = renderingInfoFor("section", title.get(), {3, 2});
    VXAutotitleRenderingOptions options;
    pf::Range titleRange;
    EXPECT_EQ(attributedStringWithRenderingInfo(format.get(), info.get(), configuration.get(), options, &titleRange)->string(),
              QStringLiteral("Chapter 3.2: Intro"));
    // "Chapter 3.2: " is 8 + 3 + 2 = 13 characters long.
    EXPECT_EQ(titleRange, pf::makeRange(13, 5));

    // Both numbers turn into "#", while the free text and the title stay as they are.
    options.formatForIgnored = true;
    EXPECT_EQ(attributedStringWithRenderingInfo(format.get(), info.get(), configuration.get(), options)->string(),
              QStringLiteral("Chapter #.#: Intro"));

    // A chapter has no stream above it at level 0... but itself; at level 1
    // nothing stands before a level-0 stream.
    options = {};
    auto chapterInfo = renderingInfoFor("chapter", title.get(), {4});
    EXPECT_EQ(attributedStringWithRenderingInfo(formatOf({Element::previousLevelNumberWithLevel(1)}).get(),
                                                chapterInfo.get(), configuration.get(), options)
                  ->string(),
              QStringLiteral("#"));

    // The requested end character does not appear by itself: with nothing rendered before it, a
    // different mark takes its place.
    options.terminateWith = 0x0003;
    EXPECT_EQ(attributedStringWithRenderingInfo(formatOf({}).get(), chapterInfo.get(), configuration.get(), options)->string(),
              QStringLiteral("\uF41A"))
        << "an empty rendering ends in the empty-end mark";
}

TEST(AutotitleFormatRenderingTest, InlineStringsLineBreaksAndVariablesInTitles)
{
    auto configuration = configurationOf({chapterStream()});
    auto bold = pf::Dictionary::withStringKeys({{kMarkerKey, pf::str("bold")}});
    // The title holds a line separator inside and, after "B ", a placeholder for a variable with
    // attributes of its own, followed by the end character.
    auto title = pf::MutableAttributedString::create(QStringLiteral("A\u2028B "));
    title->appendAttributedString(pf::AttributedString::create(QString(QChar(0xF7FF)), bold).get());
    title->appendAttributedString(pf::AttributedString::create(QStringLiteral("\u0003")).get());
    auto info = renderingInfoFor("chapter", title.get(), {5});
    auto format = formatOf({Element::currentLevelNumberElement(), text(" "), Element::titleElement(),
                            Element::variableElementWithIndex(2)});
    auto surrounding = pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::str("style")}});

    RenderingVariables variables;
    VXAutotitleRenderingOptions options;
    // The options keep a plain pointer, so the dictionary has to outlive the rendering calls.
    options.surroundingAttributes = surrounding.get();
    options.allowInlineStrings = true;
    options.allowLineBreaks = true;
    options.variableProvider = &variables;
    options.expandVariablesInTitle = true;
    auto shown = attributedStringWithRenderingInfo(format.get(), info.get(), configuration.get(), options);
    // The number and the format's own variable each become one inline character, while the
    // variable inside the title is written out as "var0". That puts its first letter at index 6,
    // the place checked for its attribute.
    EXPECT_EQ(shown->string(), QStringLiteral("\uF700 A\u2028B var0\uF700"));
    EXPECT_EQ(pf::stringValue(shown->attributeAtIndex(kInlineStringGlyphKey, 0, nullptr)), QStringLiteral("5"));
    EXPECT_EQ(pf::stringValue(shown->attributeAtIndex(kInlineStringGlyphKey, shown->length() - 1, nullptr)),
              QStringLiteral("var2"));
    EXPECT_EQ(pf::stringValue(shown->attributeAtIndex(kMarkerKey, 6, nullptr)), QStringLiteral("bold"))
        << "the variable's text takes the attributes of its placeholder";

    // With inline strings off, the number and "var2" become ordinary text; with line breaks off,
    // the separator in the title turns into a space.
    options.allowInlineStrings = false;
    options.allowLineBreaks = false;
    options.terminateWith = 0x000D;
    shown = attributedStringWithRenderingInfo(format.get(), info.get(), configuration.get(), options);
    EXPECT_EQ(shown->string(), QStringLiteral("5 A B var0var2\r"));

    // Without a document the default values stand in; a variable number
    // outside them (a damaged file) shows as unknown.
    options = {};
    // Resetting the options above also removed the variable provider, so nothing here can come
    // from the "var" texts.
    EXPECT_EQ(attributedStringWithRenderingInfo(
                  formatOf({Element::variableElementWithIndex(0), text("|"), Element::variableElementWithIndex(99)}).get(),
                  info.get(), configuration.get(), options)
                  ->string(),
              QStringLiteral("<title>|#"));
}
