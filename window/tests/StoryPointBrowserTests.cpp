// The story points list's model: its rows for every sorting type and both
// groupings, its filters, the selection and expanded row it keeps across
// rebuilds, the tags it offers, and what it tells its owner when.

#include "window/tests/StoryBrowserFixture.h"

#include "window/story/VXStoryPointBrowserController.h"

#include "attributes/enums/VXIndexEnums.h"
#include "structures/soup/VXSoupModelObject.h"

#include "pf/NotificationCenter.h"

namespace storybrowsertest {
namespace {

// Each callback notes one short word in the record inherited from CallRecord. The same words are
// the keys of kPointPriorities, so a word changed here has to change there and in the expected
// sets below.
class RecordingPointOwner : public VXStoryPointBrowserControllerOwner, public CallRecord {
public:
    void reloadFilterDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override { note("filter"); }
    void reloadStoryPointDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override { note("rows"); }
    void reloadStoryPointSelectionDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override
    {
        note("selection");
    }
    void reloadTagRepertoireForStoryPointBrowserController(VXStoryPointBrowserController*) override { note("tags"); }
    void reloadSortingTypeDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override { note("sorting"); }
    void reloadExpandedItemForStoryPointBrowserController(VXStoryPointBrowserController*) override { note("expanded"); }
    void adjustDisplayDetailsDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override
    {
        note("details");
    }
    void adjustExpandStoryPointInlineDisplayForStoryPointBrowserController(VXStoryPointBrowserController*) override
    {
        note("inline");
    }
};

// Larger numbers are expected earlier: "rows" at 100 comes before "selection" at 90. Words that
// share a number, such as "sorting", "details" and "inline" at 20, have no order between them
// here.
const std::map<QString, int> kPointPriorities = {{"filter", 0},  {"rows", 100},    {"selection", 90}, {"tags", 0},
                                                 {"sorting", 20}, {"expanded", 10}, {"details", 20},   {"inline", 20}};

// Map order: 0 Duel, 1 Arrival, 2 Chase, 3 Arrival.
class StoryPointBrowserTest : public StoryFixture {
protected:
    void SetUp() override
    {
        StoryFixture::SetUp();
        mara_ = addCharacter("Mara");
        ada_ = addCharacter("Ada");
        harbour_ = addLocation("Harbour");
        // After the name come time, importance, character keys, location keys and tags. The values
        // are chosen to tie: Duel and Chase share time 3, both Arrivals share a name, and Chase
        // names no character and has no tags, so it lands in the nil group when rows are grouped
        // by character.
        points_ = {storyPoint("Duel", 3, 2, keysOf({mara_.get()}), keysOf({harbour_.get()}), tags({"red"})),
                   storyPoint("Arrival", 1, 5, keysOf({mara_.get(), ada_.get()}), nullptr, tags({"blue"})),
                   storyPoint("Chase", 3, 5, nullptr, keysOf({harbour_.get()})),
                   storyPoint("Arrival", 2, 2, keysOf({ada_.get()}), nullptr, tags({"red", "green"}))};
        // The owner is set before the story, and the record is not cleared afterwards, so calls
        // noted while the story is being set count in tests that read the record without clearing
        // it first.
        browser_->setOwner(&owner_);
        browser_->setStory(story_);
    }

    // A point's place in the vector becomes its map index, which the expected rows refer to.
    // Calling this again with the same points gives a new map with equal content, enough to force
    // a rebuild.
    pf::Ref<VXStoryPointMap> mapOf(const std::vector<pf::Ref<VXStoryPoint>>& points)
    {
        // Markers go by position, not by point: 0 gets 2, 1 gets 1, 2 gets 0, 3 gets 1. Sorted by
        // marker that gives 2, 1, 3, 0, with the tie between 1 and 3 left in map order.
        const int32_t markers[] = {2, 1, 0, 1};
        auto map = VXStoryPointMap::create();
        for (size_t i = 0; i < points.size(); ++i)
            addRecord(map.get(), points[i], markers[i % 4]);
        return map;
    }

    // Rows as "index" (with "/parent name" inside a group) and "#name" for headers.
    QStringList rows() const
    {
        QStringList out;
        const pf::Array* items = browser_->storyPointItems();
        // The item array is null, not empty, when no row passes the filters, so the loop tests it
        // first and the result is an empty list.
        for (size_t i = 0; items && i < items->count(); ++i)
            out << describe(static_cast<const VXStoryPointBrowserItem*>(items->objectAtIndex(i)));
        return out;
    }
    QString nameOfKey(const pf::Object* key) const
    {
        QString k = static_cast<const pf::String*>(key)->value();
        // The nil group's key stands for no element, so it must be caught before the lookup below,
        // whose result is dereferenced unchecked.
        if (k == VXSoupNilKey)
            return "nil";
        return static_cast<VXStoryElement*>(soup_->modelObjectForKey(k).get())->name();
    }
    QString describe(const VXStoryPointBrowserItem* item) const
    {
        if (item->type() != VXStoryPointBrowserItem::kStoryPointItem)
            return "#" + nameOfKey(item->object());
        // For a point row the number is its index in the map, not its place in the list: "1/Mara"
        // is map record 1 shown in Mara's group.
        QString text = QString::number(item->indexInStoryPointMap());
        return item->parent() ? text + "/" + nameOfKey(item->parent()) : text;
    }
    // Needs a non-null item array and an index within it. The returned reference lets a test hold
    // on to a row while the list is rebuilt.
    pf::Ref<VXStoryPointBrowserItem> rowAt(size_t i) const
    {
        return static_cast<VXStoryPointBrowserItem*>(browser_->storyPointItems()->objectAtIndex(i));
    }
    // The sorting type belongs to the story, not the browser, which learns of it through the
    // story's change notification.
    void sortBy(int32_t type) { story_->setPointsSortingType(VXStorySortingType::storySortingTypeWithValue(type)); }

    pf::Ref<VXStoryCharacter> mara_, ada_;
    pf::Ref<VXStoryLocation> harbour_;
    std::vector<pf::Ref<VXStoryPoint>> points_;
    // Declared before browser_, and so destroyed after browser_ has released its controller, which
    // was given a plain pointer to this owner.
    RecordingPointOwner owner_;
    pf::Ref<VXStoryPointBrowserController> browser_ = VXStoryPointBrowserController::create();
};

TEST_F(StoryPointBrowserTest, EachSortingTypeOrdersTheRowsAndBreaksTiesByMapOrder)
{
    struct Case {
        int32_t sortingType;
        QStringList rows;
    } const cases[] = {
        {0, {"1", "3", "2", "0"}},   // by name; the two Arrivals keep map order
        {1, {"0", "1", "2", "3"}},
        {2, {"1", "3", "0", "2"}},   // earlier first; Duel and Chase share a time
        {3, {"1", "2", "0", "3"}},   // higher importance first
        {4, {"2", "1", "3", "0"}},   // lower marker first
        {9, {"0", "1", "2", "3"}},   // an unknown type keeps map order
        {5, {"#Ada", "1/Ada", "3/Ada", "#Mara", "0/Mara", "1/Mara", "#nil", "2/nil"}},
        {6, {"#Harbour", "0/Harbour", "2/Harbour", "#nil", "1/nil", "3/nil"}},
    };
    // The checks after the loop read the rows left by the last case, so that case has to stay the
    // grouping by location.
    for (const Case& c : cases) {
        sortBy(c.sortingType);
        browser_->setStoryPointMap(mapOf(points_));
        EXPECT_EQ(rows(), c.rows) << "sorting type " << c.sortingType;
    }
    // Headers carry no marker or index; rows inside a group keep the record's marker.
    EXPECT_EQ(rowAt(0)->indexInStoryPointMap(), pf::NotFound);
    EXPECT_EQ(rowAt(0)->marker(), 0);
    // Row 1 is Duel under Harbour, map record 0, to which mapOf gave marker 2.
    EXPECT_EQ(rowAt(1)->marker(), 2);
}

TEST_F(StoryPointBrowserTest, APointNamingTwoCharactersGivesTwoUnequalRows)
{
    sortBy(5);
    browser_->setStoryPointMap(mapOf(points_));
    // With Ada's header at row 0 and Mara's at row 3, the Arrival at map index 1 appears at rows 1
    // and 5.
    pf::Ref<VXStoryPointBrowserItem> underAda = rowAt(1), underMara = rowAt(5);
    EXPECT_EQ(underAda->indexInStoryPointMap(), underMara->indexInStoryPointMap());
    EXPECT_FALSE(underAda->isEqual(underMara.get()));
    // Once Ada's row is given Mara's parent the two are equal, so the group alone told them apart.
    EXPECT_TRUE(underAda->browserItemBySettingParent(underMara->parent())->isEqual(underMara.get()));
}

TEST_F(StoryPointBrowserTest, FiltersCombineAndNothingPassingGivesNoRows)
{
    browser_->setStoryPointMap(mapOf(points_));
    browser_->setTextFilter("arr");
    EXPECT_EQ(rows(), (QStringList{"1", "3"}));
    browser_->setTagFilter(tags({"red"}));
    EXPECT_EQ(rows(), (QStringList{"3"}));
    // Lifting the text filter leaves the tag filter in force: "red" is on Duel and the second
    // Arrival, records 0 and 3.
    browser_->setTextFilter(QString());
    EXPECT_EQ(rows(), (QStringList{"0", "3"}));
    browser_->setMarkerFilter(markers({2}));
    EXPECT_EQ(rows(), (QStringList{"0"}));
    browser_->setTagFilter(nullptr);
    browser_->setMarkerFilter(markers({1}));
    EXPECT_EQ(rows(), (QStringList{"1", "3"}));

    browser_->setSelectedStoryPointItems(pf::Array::withObjects({rowAt(0)}));
    browser_->setExpandedStoryPointItem(rowAt(1));
    browser_->setTextFilter("nothing like it");
    EXPECT_EQ(browser_->storyPointItems(), nullptr);
    // Unlike the item array, the selection is an empty array when nothing is left, so its count
    // can be read without a null test.
    EXPECT_EQ(browser_->selectedStoryPointItems()->count(), 0u);
    EXPECT_EQ(browser_->expandedStoryPointItem(), nullptr);
    EXPECT_TRUE(browser_->selectedStoryPointItemsIndexSet().empty());
}

TEST_F(StoryPointBrowserTest, SelectionAndExpandedRowFollowEditedPointsAndDropWhenTheyGo)
{
    browser_->setStoryPointMap(mapOf(points_));
    browser_->setSelectedStoryPointItems(pf::Array::withObjects({rowAt(1), rowAt(2)}));
    browser_->setExpandedStoryPointItem(rowAt(3));

    // The Chase is renamed (a new point with the old identity) and the last
    // Arrival is deleted.
    auto renamed = storyPoint("Pursuit", 3, 5, nullptr, keysOf({harbour_.get()}), nullptr,
                              points_[2]->runtimeIdentification());
    // The renamed point matches by its runtime identity, not its name. Record 3 is gone, and the
    // other Arrival, though it has the same name, must not inherit its expanded state.
    browser_->setStoryPointMap(mapOf({points_[0], points_[1], renamed}));
    ASSERT_EQ(browser_->selectedStoryPointItems()->count(), 2u);
    EXPECT_EQ(browser_->selectedStoryPointItemsIndexSet(), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(static_cast<VXStoryPointBrowserItem*>(browser_->selectedStoryPointItems()->objectAtIndex(1))->storyPoint()->name(),
              "Pursuit");
    EXPECT_EQ(browser_->expandedStoryPointItem(), nullptr);
}

TEST_F(StoryPointBrowserTest, GroupedSelectionPrefersItsOwnGroupAndFallsBackWhenUngrouped)
{
    sortBy(5);
    browser_->setStoryPointMap(mapOf(points_));
    pf::Ref<VXStoryPointBrowserItem> arrivalUnderMara = rowAt(5);
    browser_->setSelectedStoryPointItems(pf::Array::withObjects({arrivalUnderMara}));
    browser_->setStoryPointMap(mapOf(points_));
    // The same point also stands at row 1 under Ada. Staying at 5 shows that the group is compared
    // before the point alone.
    EXPECT_EQ(browser_->selectedStoryPointItemsIndexSet(), (std::vector<uint64_t>{5}));

    sortBy(1);   // the story's change notification rebuilds
    EXPECT_EQ(rows(), (QStringList{"0", "1", "2", "3"}));
    // No row has a parent now, so the selection settles on the row for the same point, map record
    // 1.
    EXPECT_EQ(browser_->selectedStoryPointItemsIndexSet(), (std::vector<uint64_t>{1}));
}

TEST_F(StoryPointBrowserTest, OnlyItsOwnStoryRebuildsIt)
{
    browser_->setStoryPointMap(mapOf(points_));
    owner_.calls.clear();
    auto other = VXStory::storyWithSoup(VXSoup::create().get());
    auto change = VXSoupModelObjectChangeDescription::changeDescriptionWithSoupKeyType(other->soupKey(), 0);
    // The notification goes through the shared center but carries the other story's key, so the
    // browser has to compare keys before it rebuilds.
    pf::NotificationCenter::defaultCenter().postNotification(VXStoryChangedNotification, change.get());
    EXPECT_TRUE(owner_.calls.isEmpty());

    story_->setShowStoryPointDetails(true);
    EXPECT_TRUE(browser_->showStoryPointDetails());
    EXPECT_TRUE(owner_.calls.contains("rows"));
}

TEST_F(StoryPointBrowserTest, TagRepertoireListsTheTagsOfHiddenPointsOnceSorted)
{
    browser_->setStoryPointMap(mapOf(points_));
    // Chase has no tags, so the tags found below must come from the whole map and not from the
    // visible rows. "red" is on two points but is listed once.
    browser_->setTextFilter("Chase");
    EXPECT_EQ(tagValues(browser_->tagRepertoire().get()), (QStringList{"blue", "green", "red"}));
}

TEST_F(StoryPointBrowserTest, OwnerHearsEachChangeOnceHighestPriorityFirst)
{
    browser_->setStoryPointMap(mapOf(points_));
    owner_.expectOnceEachByPriority(kPointPriorities);
    // "filter" and "expanded" are missing because neither has been changed so far.
    EXPECT_EQ(QSet<QString>(owner_.calls.begin(), owner_.calls.end()),
              (QSet<QString>{"rows", "selection", "tags", "sorting", "details", "inline"}));
    EXPECT_EQ(owner_.calls.first(), "rows");

    browser_->setExpandedStoryPointItem(rowAt(0));
    browser_->setSelectedStoryPointItems(pf::Array::withObjects({rowAt(0)}));
    owner_.calls.clear();
    // Duel passes the filter and stays at row 0, so the selection is unchanged and "selection" is
    // not among the expected calls.
    browser_->setTextFilter("Duel");
    owner_.expectOnceEachByPriority(kPointPriorities);
    EXPECT_EQ(QSet<QString>(owner_.calls.begin(), owner_.calls.end()),
              (QSet<QString>{"rows", "tags", "sorting", "details", "inline", "expanded", "filter"}));

    owner_.calls.clear();
    // Setting a filter to the value it already has must be silent. The tag and marker filters were
    // never set in this test, so null changes nothing.
    browser_->setTextFilter("Duel");
    browser_->setTagFilter(nullptr);
    browser_->setMarkerFilter(nullptr);
    EXPECT_TRUE(owner_.calls.isEmpty());
}

TEST_F(StoryPointBrowserTest, PurgeKeepsTheFilters)
{
    browser_->setStoryPointMap(mapOf(points_));
    browser_->setTextFilter("Duel");
    // Purging drops the rows and the story, while the text filter outlives them.
    browser_->purgeModel();
    EXPECT_EQ(browser_->storyPointItems(), nullptr);
    EXPECT_EQ(browser_->story(), nullptr);
    EXPECT_EQ(browser_->textFilter(), "Duel");
}

} // namespace
} // namespace storybrowsertest
