// The story characters and locations lists' model: its rows for every
// sorting type, its filters, the selection and expanded row it keeps across
// rebuilds, the tags it offers, the state it captures and restores for undo,
// and what it tells its owner when, an undo or redo counting as one batch.

#include "window/tests/StoryBrowserFixture.h"

#include "window/story/VXStoryElementBrowserController.h"

#include "attributes/enums/VXIndexEnums.h"
#include "attributes/values/VXImageData.h"
#include "attributes/values/VXMetadataComment.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "foundation/undo/VXPlatformUndoManager.h"

namespace storybrowsertest {
namespace {

// Notes a short name for each display callback and does nothing else. The names must match the
// keys of kElementPriorities, or the priority check throws.
class RecordingElementOwner : public VXStoryElementBrowserControllerOwner, public CallRecord {
public:
    void refreshStoryElementDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override
    {
        note("refresh");
    }
    void reloadStoryElementDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override
    {
        note("rows");
    }
    void reloadExpandedItemForStoryElementBrowserController(VXStoryElementBrowserController*) override
    {
        note("expanded");
    }
    void reloadTagRepertoireDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override
    {
        note("tags");
    }
    void reloadFilterDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override
    {
        note("filter");
    }
    void reloadSortingTypeDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override
    {
        note("sorting");
    }
    void adjustExpandStoryPointInlineDisplayForStoryElementBrowserController(VXStoryElementBrowserController*) override
    {
        note("inline");
    }
    VXPlatformUndoManager* undoManager() override { return undoManager_; }

    // Not owned. It stays null unless a test sets it, as for the second owner in
    // LocationsListOnlyLocations.
    VXPlatformUndoManager* undoManager_ = nullptr;
};

// A higher number is told earlier. Names with the same number, such as rows and expanded, have no
// fixed order between them.
const std::map<QString, int> kElementPriorities = {{"refresh", 0}, {"rows", 10},    {"expanded", 10}, {"tags", 20},
                                                   {"filter", 0},  {"sorting", 20}, {"inline", 20}};

// Characters in story order: Mara, (no name), ada, Bo.
class StoryElementBrowserTest : public StoryFixture {
protected:
    // The elements and their values are in place before the map is filled, and the browser gets
    // its story and map last. The values hold deliberate ties: Mara and ada share importance 3,
    // and the nameless character and Bo share marker 0, so the sorting cases also show how ties
    // are settled.
    void SetUp() override
    {
        StoryFixture::SetUp();
        mara_ = addCharacter("Mara");
        nameless_ = addCharacter("");
        ada_ = addCharacter("ada");
        bo_ = addCharacter("Bo");
        setUp(mara_.get(), 3, 2, {"red"}, "");
        setUp(nameless_.get(), 7, 0, {}, "");
        setUp(ada_.get(), 3, 1, {"blue", "red"}, "a harbour pilot");
        setUp(bo_.get(), 1, 0, {}, "");
        addLocation("Harbour");
        // Bo is named first; Mara and ada first together; ada earliest; Bo's
        // and Mara's earliest points share a time.
        map_ = VXStoryPointMap::create();
        // The records land at offsets 0, 10, 20 and 30. First mention is therefore Bo at 0, then
        // Mara and ada at 10. Earliest time is ada at 1, then Bo at 2 (the lower of 5 and 2) and
        // Mara at 2.
        addRecord(map_.get(), storyPoint("Dawn", 5, 1, keysOf({bo_.get()}), nullptr), 0);
        addRecord(map_.get(), storyPoint("Meeting", 2, 1, keysOf({mara_.get(), ada_.get()}), nullptr), 0);
        addRecord(map_.get(), storyPoint("Before", 1, 1, keysOf({ada_.get()}), nullptr), 0);
        addRecord(map_.get(), storyPoint("Later", 2, 1, keysOf({bo_.get()}), nullptr), 0);
        owner_.undoManager_ = undo_->undoManager();
        browser_ = VXStoryElementBrowserController::initWithTypeOwner(VXStoryElementBrowserController::kStoryCharacters,
                                                                      &owner_);
        browser_->setStory(story_);
        browser_->setStoryPointMap(map_);
        // Closes the undo groups opened by the setup's own edits, so that a test's changes form a
        // step of their own. The record is cleared last, dropping whatever the setup caused to be
        // told.
        undo_->closeAllOpenGroups();
        owner_.calls.clear();
    }

    // Fills in one character. It differs from the fixture's SetUp only in the case of its first
    // letter.
    static void setUp(VXStoryCharacter* c, uint64_t importance, int32_t marker, const QStringList& tagValues,
                      const QString& comment)
    {
        c->setImportance(importance);
        c->setMarker(VXMarkerType::markerTypeWithValue(marker));
        c->setTags(tags(tagValues).get());
        c->setComment(VXMetadataComment::metadataCommentWithContent(comment).get());
    }

    // Names of the visible rows from top to bottom. The browser returns null when nothing passes
    // its filters, and that reads here as an empty list; tests that care about the null check
    // storyElementItems directly.
    QStringList rows() const
    {
        QStringList names;
        const pf::Array* items = browser_->storyElementItems();
        for (size_t i = 0; items && i < items->count(); ++i)
            names << nameOf(items->objectAtIndex(i));
        return names;
    }
    // The casts are unchecked, so the item must be a flat list item whose content is a story
    // element.
    static QString nameOf(const pf::Object* item)
    {
        QString name = static_cast<VXStoryElement*>(static_cast<const VXHierarchicalFlatListItem*>(item)->content())->name();
        return name.isEmpty() ? "(none)" : name;
    }
    // Looks up the element's row as it stands now. Ask again after a change instead of keeping the
    // result, since a rebuild can give the element a new row.
    pf::Ref<VXHierarchicalFlatListItem> row(const VXStoryElement* element) const
    {
        return pf::Ref<VXHierarchicalFlatListItem>(browser_->storyElementItemForStoryElement(element));
    }
    // The sorting type belongs to the story, not the browser, so this also relies on the list
    // noticing a change in its story.
    void sortBy(int32_t type)
    {
        story_->setCharactersSortingType(VXStorySortingType::storySortingTypeWithValue(type));
    }
    // Drops order and repeats, for tests that only ask which callbacks came.
    QSet<QString> callSet() const { return QSet<QString>(owner_.calls.begin(), owner_.calls.end()); }

    pf::Ref<VXStoryCharacter> mara_, nameless_, ada_, bo_;
    pf::Ref<VXStoryPointMap> map_;
    RecordingElementOwner owner_;
    pf::Ref<VXStoryElementBrowserController> browser_;
};

TEST_F(StoryElementBrowserTest, EachSortingTypeOrdersTheRows)
{
    struct Case {
        int32_t sortingType;
        QStringList rows;
    } const cases[] = {
        {0, {"ada", "Bo", "Mara", "(none)"}},   // case ignored, nameless last
        {1, {"Bo", "ada", "Mara", "(none)"}},   // same first point: by name; never named: last
        {2, {"ada", "Bo", "Mara", "(none)"}},   // equal times: by name
        {3, {"(none)", "Mara", "ada", "Bo"}},   // higher first; ties keep story order
        {4, {"(none)", "Bo", "ada", "Mara"}},   // lower marker first
        {5, {"Mara", "(none)", "ada", "Bo"}},   // no order for elements: story order
    };
    // One browser goes through all the cases in turn, so each order must also replace the one
    // before it. In type 3 the importances are 7, 3, 3, 1; in type 4 the markers are 0, 0, 1, 2.
    // Both leave tied characters in story order.
    for (const Case& c : cases) {
        sortBy(c.sortingType);
        EXPECT_EQ(rows(), c.rows) << "sorting type " << c.sortingType;
    }
}

TEST_F(StoryElementBrowserTest, LocationsListOnlyLocations)
{
    RecordingElementOwner owner;
    auto locations = VXStoryElementBrowserController::initWithTypeOwner(VXStoryElementBrowserController::kStoryLocations,
                                                                        &owner);
    locations->setStory(story_);
    // Stops the test here if there is no list, as the next line reads its first row.
    ASSERT_TRUE(locations->storyElementItems());
    EXPECT_EQ(nameOf(locations->storyElementItems()->objectAtIndex(0)), "Harbour");
    EXPECT_EQ(locations->storyElementItems()->count(), 1u);
}

TEST_F(StoryElementBrowserTest, FiltersCombineAndNothingPassingClearsSelectionAndExpansion)
{
    sortBy(0);
    browser_->setTextFilter("HARBOUR");   // in a comment, ignoring case
    EXPECT_EQ(rows(), (QStringList{"ada"}));
    browser_->setTextFilter(QString());
    browser_->setTagFilter(tags({"red"}));
    EXPECT_EQ(rows(), (QStringList{"ada", "Mara"}));
    // Added to the red tag filter, not put in its place: ada and Mara both have the tag, but only
    // Mara has marker 2.
    browser_->setMarkerFilter(markers({2}));
    EXPECT_EQ(rows(), (QStringList{"Mara"}));

    browser_->setSelectedStoryElementItems(pf::Array::withObjects({row(mara_.get())}).get());
    browser_->setExpandedStroryElementItem(row(mara_.get()));
    browser_->setTextFilter("nobody");
    // With no rows the item list is null, while the selection is an empty array that can still be
    // counted.
    EXPECT_EQ(browser_->storyElementItems(), nullptr);
    EXPECT_EQ(browser_->selectedStoryElementItems()->count(), 0u);
    EXPECT_EQ(browser_->expandedStoryElementItem(), nullptr);

    // A new story clears the filters.
    browser_->setStory(story_);
    // Setting the same story again is enough to reset the filters, so all four characters are
    // back.
    EXPECT_EQ(rows().size(), 4);
    EXPECT_EQ(browser_->tagFilter(), nullptr);
}

TEST_F(StoryElementBrowserTest, SelectionAndExpandedRowFollowTheElementAndDropWhenItGoes)
{
    sortBy(0);
    // The rows are ada, Bo, Mara, (none), so Bo and Mara stand at 1 and 2.
    browser_->setSelectedStoryElementItems(pf::Array::withObjects({row(bo_.get()), row(mara_.get())}).get());
    browser_->setExpandedStroryElementItem(row(bo_.get()));
    owner_.calls.clear();

    // A new picture gives Bo's row a new identity: the rows reload and the
    // selection and expansion move to the new row.
    auto picture = VXImageData::initWithDataExtensionOriginalFileName(QByteArray("PNG"), QStringLiteral("png"),
                                                                      QStringLiteral("bo.png"));
    bo_->setImage(picture.get());
    EXPECT_TRUE(callSet().contains("rows"));
    // The row's hash is the element's geometry change count, which the new picture raises. That is
    // why the old row no longer stands for Bo.
    EXPECT_EQ(browser_->expandedStoryElementItem()->hash(), bo_->geometryChangeCount());
    EXPECT_TRUE(browser_->expandedStoryElementItem()->isEqual(row(bo_.get()).get()));
    EXPECT_EQ(browser_->selectedStoryElementIndexesSet(), (std::vector<uint64_t>{1, 2}));

    // Renamed, Bo sorts last among the named; the selection follows.
    bo_->setName("Zed");
    EXPECT_EQ(rows(), (QStringList{"ada", "Mara", "Zed", "(none)"}));
    // The indexes are the same as before, but the elements have changed places: Mara is now at 1
    // and Zed at 2.
    EXPECT_EQ(browser_->selectedStoryElementIndexesSet(), (std::vector<uint64_t>{1, 2}));

    story_->removeCharacters(pf::Array::withObjects({bo_}).get());
    EXPECT_EQ(rows(), (QStringList{"ada", "Mara", "(none)"}));
    // Mara keeps her place at 1. Index 2 now belongs to the nameless character and must not be
    // inherited from the removed one.
    EXPECT_EQ(browser_->selectedStoryElementIndexesSet(), (std::vector<uint64_t>{1}));
    EXPECT_EQ(browser_->expandedStoryElementItem(), nullptr);
}

TEST_F(StoryElementBrowserTest, ACommentOrTagChangeRefreshesWithoutRefiltering)
{
    browser_->setTextFilter("pilot");
    ASSERT_EQ(rows(), (QStringList{"ada"}));
    owner_.calls.clear();
    ada_->setComment(VXMetadataComment::metadataCommentWithContent("a captain").get());
    // Neither her name nor her new comment contains "pilot" now, yet she stays: a comment change
    // does not run the filter again.
    EXPECT_EQ(rows(), (QStringList{"ada"}));
    EXPECT_EQ(callSet(), (QSet<QString>{"refresh", "tags"}));

    owner_.calls.clear();
    ada_->setName("Ada Lind");   // an ordering change rebuilds, and the filter now hides her
    EXPECT_EQ(browser_->storyElementItems(), nullptr);
    EXPECT_TRUE(callSet().contains("rows"));
}

TEST_F(StoryElementBrowserTest, AHiddenElementsChangesStillReachTheListAndItsTags)
{
    browser_->setTextFilter("Zed");
    ASSERT_EQ(browser_->storyElementItems(), nullptr);
    owner_.calls.clear();
    bo_->setTags(tags({"x"}).get());
    // Bo has no visible row, so nothing is told about rows, but his tags still count towards those
    // on offer.
    EXPECT_EQ(callSet(), (QSet<QString>{"tags"}));
    EXPECT_TRUE(tagValues(browser_->tagRepertoire().get()).contains("x"));

    bo_->setName("Zed");   // now passes the filter
    EXPECT_EQ(rows(), (QStringList{"Zed"}));

    // Elements of another story are not this list's.
    owner_.calls.clear();
    // Made in the same soup but never added to the story, so sharing a soup is not enough to be
    // listed, even with a name that passes the filter.
    auto stranger = VXStoryCharacter::storyCharacterWithSoup(soup_.get());
    stranger->setName("Zed too");
    EXPECT_TRUE(owner_.calls.isEmpty());
}

TEST_F(StoryElementBrowserTest, TagRepertoireListsTheTagsOfHiddenElementsOnceSorted)
{
    browser_->setTextFilter("Bo");
    // Only Bo is visible and he has no tags. Red comes from both Mara and ada but is listed once.
    EXPECT_EQ(tagValues(browser_->tagRepertoire().get()), (QStringList{"blue", "red"}));
}

TEST_F(StoryElementBrowserTest, OwnerHearsEachChangeOnceHighestPriorityFirst)
{
    browser_->setExpandedStoryElementItem(row(ada_.get()));   // the plain setter tells nothing
    EXPECT_TRUE(owner_.calls.isEmpty());
    browser_->setStoryPointMap(map_);
    // Needed because the priority check below would pass on an empty record. It also shows that
    // setting the same map again is still told.
    EXPECT_TRUE(owner_.calls.isEmpty() == false);
    owner_.expectOnceEachByPriority(kElementPriorities);

    owner_.calls.clear();
    browser_->setTextFilter("a");
    owner_.expectOnceEachByPriority(kElementPriorities);
    EXPECT_EQ(owner_.calls.last(), "filter");   // after the rows it filtered
    EXPECT_TRUE(callSet().contains("rows"));

    owner_.calls.clear();
    // Each of these sets the value already held, so the owner must hear nothing.
    browser_->setTextFilter("a");
    browser_->setMarkerFilter(nullptr);
    browser_->setSelectedStoryElementItems(browser_->selectedStoryElementItems());
    EXPECT_TRUE(owner_.calls.isEmpty());
}

TEST_F(StoryElementBrowserTest, SelectionStateIsCapturedAndRestored)
{
    sortBy(0);
    auto none = browser_->currentSelectionState();
    // UINT64_MAX stands for no expanded row, as 0 is a real position.
    EXPECT_EQ(none->expandedStoryElementIndex(), UINT64_MAX);

    browser_->setTagFilter(tags({"red"}));
    browser_->setSelectedStoryElementItems(pf::Array::withObjects({row(mara_.get())}).get());
    browser_->setExpandedStoryElementItem(row(ada_.get()));
    auto state = browser_->currentSelectionState();
    EXPECT_EQ(state->expandedStoryElementIndex(), 0u);
    // The state holds positions among the filtered rows: ada 0, Mara 1. Without the red filter
    // position 1 would be Bo, so a restore has to bring back the filter before it reads the
    // positions.
    EXPECT_EQ(state->selectedStoryElementIndexes(), (std::vector<uint64_t>{1}));

    browser_->setStory(story_);   // filters cleared, nothing selected or open
    browser_->setSelectedStoryElementItems(nullptr);
    owner_.calls.clear();
    browser_->applySelectionState(state);
    // A restore tells its changes in this fixed order, not by the priority table, where expanded
    // would come before filter.
    EXPECT_EQ(owner_.calls, (QStringList{"rows", "filter", "expanded"}));
    EXPECT_EQ(rows(), (QStringList{"ada", "Mara"}));
    EXPECT_EQ(browser_->selectedStoryElementIndexesSet(), (std::vector<uint64_t>{1}));
    EXPECT_TRUE(browser_->expandedStoryElementItem()->isEqual(row(ada_.get()).get()));

    // Positions past the rows are left out.
    state->setSelectedStoryElementIndexes({1, 7});
    state->setExpandedStoryElementIndex(9);
    browser_->applySelectionState(state);
    EXPECT_EQ(browser_->selectedStoryElementIndexesSet(), (std::vector<uint64_t>{1}));
    EXPECT_EQ(browser_->expandedStoryElementItem(), nullptr);
    browser_->applySelectionState(none);
    EXPECT_EQ(browser_->tagFilter(), nullptr);
    EXPECT_EQ(browser_->expandedStoryElementItem(), nullptr);
}

TEST_F(StoryElementBrowserTest, AnUndoReachesTheOwnerOnceWhenItEndsRestoredStateFirst)
{
    sortBy(0);
    auto state = browser_->currentSelectionState();
    // Differs from the present empty selection, so the check after the undo can tell that the
    // state was really restored.
    state->setSelectedStoryElementIndexes({0});
    // The step: the name change, with the list's state recorded beside it
    // and a mark of when the undo itself has finished running.
    VXPlatformUndoManager* undo = undo_->willChange();
    // Undo actions run in reverse order of registration. This one is registered first and so runs
    // last, after the name, the comment and the list's state are back; a callback noted ahead of
    // it would have come while the undo was still running.
    undo->registerUndo([this] { owner_.note("undo finished"); });
    undo->registerUndo([this, state] { browser_->applySelectionState(state); });
    mara_->setName("Aaron");
    mara_->setComment(VXMetadataComment::metadataCommentWithContent("renamed").get());
    // Puts everything above into one step, so a single undo takes it all back.
    undo_->closeAllOpenGroups();
    ASSERT_EQ(rows(), (QStringList{"Aaron", "ada", "Bo", "(none)"}));

    owner_.calls.clear();
    undo_->undo();
    EXPECT_EQ(rows(), (QStringList{"ada", "Bo", "Mara", "(none)"}));
    ASSERT_GE(owner_.calls.size(), 4);
    EXPECT_EQ(owner_.calls.mid(0, 4), (QStringList{"undo finished", "rows", "filter", "expanded"}));
    // What follows the restored state is the batch for the undone edits. It may name rows again,
    // but must not repeat a name within itself.
    QStringList after = owner_.calls.mid(4);
    EXPECT_EQ(after.size(), QSet<QString>(after.begin(), after.end()).size()) << owner_.calls.join(' ').toStdString();
    EXPECT_EQ(browser_->selectedStoryElementIndexesSet(), (std::vector<uint64_t>{0}));

    owner_.calls.clear();
    undo_->redo();
    EXPECT_EQ(rows(), (QStringList{"Aaron", "ada", "Bo", "(none)"}));
    // The redo is one batch from start to end, so here the whole record must be free of repeats.
    EXPECT_EQ(owner_.calls.size(), QSet<QString>(owner_.calls.begin(), owner_.calls.end()).size())
        << owner_.calls.join(' ').toStdString();
}

// Purging lets go of the story and the rows but leaves the text filter, unlike setStory, which
// clears the filters.
TEST_F(StoryElementBrowserTest, PurgeKeepsTheFilters)
{
    browser_->setTextFilter("Bo");
    browser_->purgeModel();
    EXPECT_EQ(browser_->storyElementItems(), nullptr);
    EXPECT_EQ(browser_->story(), nullptr);
    EXPECT_EQ(browser_->textFilter(), "Bo");
}

} // namespace
} // namespace storybrowsertest
