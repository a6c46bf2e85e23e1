// The maps a flow's pass over the planned pages fills: document order of
// citations and story points (notes at their anchors, tables by cell), the
// same object met twice, and the comparison a flow makes with the map before.

#include "document/maps/VXCitationMap.h"
#include "document/flow/VXPlannedPage.h"
#include "document/maps/VXStoryPointMap.h"

#include "structures/citations/VXExternalCitation.h"
#include "structures/story/VXStoryPoint.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/String.h"

#include <gtest/gtest.h>

namespace {

// The name is the one value set here, and the runtime identification is 0 for each, so the tests
// tell these story points apart by name or by object.
pf::Ref<VXStoryPoint> flowMapStoryPoint(const QString& name)
{
    VXStoryPoint::Values values;
    values.name = name;
    return VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), 0);
}

// Two calls with the same text give two separate objects, which the comparison test below relies
// on to show that citations match by content.
pf::Ref<VXExternalCitation> flowMapCitation(const QString& text)
{
    return VXExternalCitation::initWithTempCitation(pf::AttributedString::create(text).get());
}

// Reads the records as the map holds them, so the list shows their order and would also show a
// record kept twice.
QStringList flowMapStoryPointNames(const VXStoryPointMap* map)
{
    QStringList names;
    for (const auto& record : map->records())
        names << record.storyPoint->name();
    return names;
}

} // namespace

TEST(FlowMaps, StoryPointsStandInDocumentOrderWithNotesAtTheirAnchors)
{
    auto map = VXStoryPointMap::create();
    auto before = flowMapStoryPoint("before"), inNote = flowMapStoryPoint("in note"),
         atAnchor = flowMapStoryPoint("at anchor"), after = flowMapStoryPoint("after"),
         inCell = flowMapStoryPoint("in cell");
    // The pass meets the page's main text, then the notes at its foot.
    map->addStoryPointMarkerAtOffset(before.get(), 0, 5);
    map->addStoryPointMarkerAtOffset(atAnchor.get(), 0, 40);
    // This marker at 90 is added before the table at 60 and the note anchored at 40, so a map that
    // merely appended records would fail the order check below.
    map->addStoryPointMarkerAtOffset(after.get(), 0, 90);
    map->enterTableAtOffset(60);
    map->enterCellAtIndex(2);
    // The 3 counts from the start of the cell, not of the main text. Sorted as a plain offset it
    // would put "in cell" before "before" at 5; it has to sort by the table's offset, 60.
    map->addStoryPointMarkerAtOffset(inCell.get(), 0, 3);
    map->exitTable();
    // The note's anchor is the same offset as the "at anchor" marker. On this tie the marker in
    // the main text comes first and the note's content follows it.
    map->enterNoteAtTextLocation(VXTextLocationMakePlain(40));
    map->addStoryPointMarkerAtOffset(inNote.get(), 0, 7);
    map->exitNote();

    // The sort positions are 5, 40, 40 with note offset 7, 60 with cell offset 3, and 90.
    EXPECT_EQ(flowMapStoryPointNames(map.get()),
              (QStringList{"before", "at anchor", "in note", "in cell", "after"}));
    const auto& noteRecord = map->records()[2];
    EXPECT_TRUE(noteRecord.locations.inNote);
    // A record from a note carries two places: the main location is the anchor, 40, and the note
    // location is the marker's offset within the note, 7.
    EXPECT_EQ(noteRecord.locations.mainLocation.rootOffset, 40u);
    EXPECT_EQ(noteRecord.locations.noteLocation.rootOffset, 7u);
    const auto& cellRecord = map->records()[3];
    EXPECT_TRUE(cellRecord.locations.mainLocation.inTableCell);
    // For a marker in a cell the root offset is that of the table, not the 3 passed with the
    // marker.
    EXPECT_EQ(cellRecord.locations.mainLocation.rootOffset, 60u);
}

TEST(FlowMaps, APositionMetTwiceKeepsOneRecord)
{
    auto storyPoints = VXStoryPointMap::create();
    auto point = flowMapStoryPoint("twice");
    storyPoints->addStoryPointMarkerAtOffset(point.get(), 1, 12);
    // Story point, marker and offset all repeat the call before, so the second call must leave the
    // count at 1.
    storyPoints->addStoryPointMarkerAtOffset(point.get(), 1, 12);
    EXPECT_EQ(storyPoints->recordCount(), 1u);

    auto citations = VXCitationMap::create();
    auto citation = flowMapCitation("(Smith 2001)");
    // The same check from within a note: anchor 8 and note offset 2 are the same for both calls.
    citations->enterNoteAtTextLocation(VXTextLocationMakePlain(8));
    citations->addCitationAtOffset(citation.get(), 2);
    citations->addCitationAtOffset(citation.get(), 2);
    EXPECT_EQ(citations->recordCount(), 1u);
}

TEST(FlowMaps, ACellOutsideATableIsRefused)
{
    auto storyPoints = VXStoryPointMap::create();
    EXPECT_THROW(storyPoints->enterCellAtIndex(1), pf::Exception);
    auto citations = VXCitationMap::create();
    // The message is checked as well as the type, so the exception has to be caught by hand.
    // Without the ADD_FAILURE a call that did not throw would pass unnoticed.
    try {
        citations->enterCellAtIndex(1);
        ADD_FAILURE() << "a cell outside a table was entered";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()).contains("VXCitationMap - entering cell while not in table"), true);
    }
}

TEST(FlowMaps, MapsOfTwoFlowsCompareByWhatTheyHoldNotWhereItStands)
{
    // The three maps share these two objects, so the differences between them come from markers
    // and offsets alone.
    auto chapter = flowMapStoryPoint("chapter"), scene = flowMapStoryPoint("scene");
    auto first = VXStoryPointMap::create(), moved = VXStoryPointMap::create(), remarked = VXStoryPointMap::create();
    first->addStoryPointMarkerAtOffset(chapter.get(), 0, 10);
    first->addStoryPointMarkerAtOffset(scene.get(), 0, 20);
    moved->addStoryPointMarkerAtOffset(chapter.get(), 0, 110);
    // The two points move by different amounts, 100 and 200, so equality cannot rest on a constant
    // shift between the maps.
    moved->addStoryPointMarkerAtOffset(scene.get(), 0, 220);
    // The offset is the same as in the first map and just the marker differs, 1 instead of 0. That
    // alone makes the maps unequal.
    remarked->addStoryPointMarkerAtOffset(chapter.get(), 1, 10);
    remarked->addStoryPointMarkerAtOffset(scene.get(), 0, 20);
    EXPECT_TRUE(moved->hasSameStoryPointsAsMap(first.get()));
    EXPECT_FALSE(remarked->hasSameStoryPointsAsMap(first.get()));
    // A flow without a map before it can pass null: the answer is "not the same".
    EXPECT_FALSE(first->hasSameStoryPointsAsMap(nullptr));

    // A citation read again (another object) that cites the same work is the
    // same citation; one citing another work is not.
    auto citations = VXCitationMap::create(), sameWork = VXCitationMap::create(), otherWork = VXCitationMap::create();
    citations->addCitationAtOffset(flowMapCitation("(Smith 2001)").get(), 4);
    sameWork->addCitationAtOffset(flowMapCitation("(Smith 2001)").get(), 400);
    otherWork->addCitationAtOffset(flowMapCitation("(Jones 1999)").get(), 4);
    EXPECT_TRUE(sameWork->hasSameCitationsAsOtherMap(citations.get()));
    EXPECT_FALSE(otherWork->hasSameCitationsAsOtherMap(citations.get()));
    EXPECT_FALSE(citations->hasSameCitationsAsOtherMap(VXCitationMap::create().get()));
}

TEST(FlowMaps, CitationQueriesAfterThePass)
{
    auto map = VXCitationMap::create();
    auto a = flowMapCitation("(A)"), b = flowMapCitation("(B)");
    map->addCitationAtOffset(b.get(), 30);
    // Added second but standing first: offset 3 sorts before 30, so record 0 is a and record 1 is
    // b.
    map->addCitationAtOffset(a.get(), 3);
    ASSERT_EQ(map->citations()->count(), 2u);
    EXPECT_EQ(map->citations()->objectAtIndex(0), a.get());
    EXPECT_EQ(map->citationForRecordIndex(1), b.get());
    // An index equal to the record count answers null instead of throwing.
    EXPECT_EQ(map->citationForRecordIndex(2), nullptr);
}

// The story panes ask which story point a character or location first
// appears in, in text order or in story time.
TEST(FlowMaps, StoryPointsAreFoundByTheCharactersAndLocationsTheyName)
{
    // Each call makes a new string object, so a lookup succeeds by equal text and not by the same
    // pointer.
    const auto key = [](const char* k) { return pf::Ref<pf::Object>(pf::String::make(QString::fromUtf8(k))); };
    const auto point = [&](const char* name, double time, std::vector<const char*> characters,
                           std::vector<const char*> locations) {
        VXStoryPoint::Values values;
        values.name = QString::fromUtf8(name);
        values.time = time;
        auto chars = pf::MutableArray::create(), places = pf::MutableArray::create();
        for (const char* c : characters)
            chars->addObject(key(c));
        for (const char* l : locations)
            places->addObject(key(l));
        values.storyCharacters = chars;
        values.storyLocations = places;
        return VXStoryPoint::initWithValuesRuntimeIdentification(std::move(values), 0);
    };
    auto map = VXStoryPointMap::create();
    // In text order: the flashback (time 1) stands after the opening (time 5).
    map->addStoryPointMarkerAtOffset(point("opening", 5, {"anna"}, {"harbour"}).get(), 0, 10);
    map->addStoryPointMarkerAtOffset(point("flashback", 1, {"anna", "ben"}, {}).get(), 0, 20);
    map->addStoryPointMarkerAtOffset(point("same day", 1, {"ben"}, {"harbour"}).get(), 0, 30);

    constexpr int32_t character = VXStoryPointMap::kStoryPointCharacter, location = VXStoryPointMap::kStoryPointLocation;
    // The lookups answer this value when no record matches, so a caller must compare with it
    // before using the result as an index.
    const uint64_t notFound = uint64_t(INT64_MAX);
    struct Query {
        const char* element;
        int32_t type;
        uint64_t first, earliest;
    };
    // Both numbers are record indexes. "harbour" stands in records 0 (time 5) and 2 (time 1), so
    // the first in the text is 0 and the earliest is 2. "ben" is in records 1 and 2, both at time
    // 1, and the lower index wins.
    const std::vector<Query> queries = {
        {"anna", character, 0, 1},
        {"ben", character, 1, 1},   // equal times: the first in text order
        {"harbour", location, 0, 2},
        {"harbour", character, notFound, notFound},   // only a location
        {"nobody", character, notFound, notFound},
    };
    for (int round = 0; round < 2; ++round)   // the second round answers from the caches
        for (const Query& q : queries) {
            SCOPED_TRACE(std::string(q.element) + " round " + std::to_string(round));
            EXPECT_EQ(map->firstStoryPointIndexForStoryPointWithElementType(key(q.element).get(), q.type), q.first);
            EXPECT_EQ(map->earliestStoryPointIndexForStoryPointWithElementType(key(q.element).get(), q.type),
                      q.earliest);
        }
    // A record added later is seen: the kept answers do not outlive it.
    map->addStoryPointMarkerAtOffset(point("prologue", 0, {"anna"}, {}).get(), 0, 1);
    EXPECT_EQ(map->firstStoryPointIndexForStoryPointWithElementType(key("anna").get(), character), 0u);
    // This is the check that catches a stale cache: the kept answer for "anna" was 1, while the
    // prologue at time 0 is now record 0. The first index is 0 before and after the addition.
    EXPECT_EQ(map->earliestStoryPointIndexForStoryPointWithElementType(key("anna").get(), character), 0u);
    EXPECT_EQ(map->firstStoryPointIndexForStoryPointWithElementType(nullptr, character), notFound);
}

namespace {

// A page that knows where it starts and how long it is, which is what the index lookup is tested
// with. The other overrides do nothing or answer empty or zero.
class PageIndexTestPage : public VXPlannedPage {
public:
    PageIndexTestPage(uint64_t offset, uint64_t length) : offset_(offset), length_(length) {}
    uint64_t logicalOffset() const override { return offset_; }
    uint64_t logicalLength() const override { return length_; }
    QString pageNumberString() const override { return QString(); }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(VXXRefMap*,
                                                                                    VXLineNumberingState*,
                                                                                    VXCitationMap*,
                                                                                    VXStoryPointMap*) override
    {
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }

private:
    uint64_t offset_;
    uint64_t length_;
};

} // namespace

TEST(FlowMaps, PageIndexForAnOffset)
{
    // Pages at 0 (10), 10 (0, blank), 10 (15), 25 (5).
    auto pages = pf::MutableArray::create();
    for (auto [offset, length] : {std::pair<uint64_t, uint64_t>{0, 10}, {10, 0}, {10, 15}, {25, 5}})
        pages->addObject(pf::make<PageIndexTestPage>(offset, length));
    // Offset 10 is the start of both the blank page 1 and page 2; page 2 is expected because the
    // blank page holds no offset. 24 is the last offset of page 2 (10 + 15 - 1), and 1000, past
    // the end, falls to the last page.
    const struct {
        uint64_t offset;
        uint64_t page;
    } cases[] = {{0, 0}, {9, 0}, {10, 2}, {24, 2}, {25, 3}, {29, 3}, {1000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(planned_page_index_for_offset_with_array(c.offset, pages.get()), c.page) << "offset " << c.offset;
    // With no pages the answer is still 0, which is no valid index into the array, so a caller has
    // to check for an empty array itself.
    EXPECT_EQ(planned_page_index_for_offset_with_array(5, pf::Array::create().get()), 0u);
}
