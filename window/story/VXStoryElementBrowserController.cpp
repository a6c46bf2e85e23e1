/*
 * Keeps the rows of a story's character or location list: it filters and sorts the elements into
 * flat items, and carries the selection and the expanded row over from one set of rows to the
 * next. Setters and change notifications lead to rebuildWithFilters, whose result
 * setStoryElementItems compares with the present rows before it replaces them. The owner hears of
 * changes through keyed triggers with priorities, run by the trigger manager, which is blocked
 * while an undo or redo is under way. Restoring a saved selection state is the exception: it sets
 * the fields and calls the owner directly.
 */
#include "window/story/VXStoryElementBrowserController.h"

#include "window/story/VXStoryBrowserSupport.h"

#include "document/maps/VXStoryPointMap.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/values/VXTagSet.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "foundation/undo/VXTriggerManager.h"

#include "pf/Geometry.h"
#include "pf/String.h"

namespace {


// The change type of a name, picture, marker or importance: what can move a
// row, hide it or change its height.
constexpr int32_t kOrderingChange = 1;

// Neither cast is checked, so the object has to be a row item whose content is a story element; a
// bare element must not be passed here.
const VXStoryElement* elementOf(const pf::Object* item)
{
    return static_cast<const VXStoryElement*>(static_cast<const VXHierarchicalFlatListItem*>(item)->content());
}

// Named elements first; names ignore case.
int compareNames(const VXStoryElement* a, const VXStoryElement* b)
{
    const QString na = a->name(), nb = b->name();
    // Exactly one of the names is empty here, and the element without a name goes after the other.
    if (na.isEmpty() != nb.isEmpty())
        return na.isEmpty() ? 1 : -1;
    return na.toCaseFolded().localeAwareCompare(nb.toCaseFolded());
}

template <class T> int compareValues(T a, T b) { return a < b ? -1 : a > b ? 1 : 0; }

// Elements no story point names go last; equal story points by name.
int compareByStoryPoint(const VXStoryElement* a, const VXStoryElement* b, const VXStoryPointMap* map, int32_t type,
                        bool earliest)
{
    // Gives a position among the map's story points, or NotFound when there is no map or no story
    // point names the element.
    auto indexOf = [&](const VXStoryElement* element) {
        if (!map)
            return pf::NotFound;
        auto key = pf::str(element->soupKey());
        return earliest ? map->earliestStoryPointIndexForStoryPointWithElementType(key.get(), type)
                        : map->firstStoryPointIndexForStoryPointWithElementType(key.get(), type);
    };
    uint64_t ia = indexOf(a), ib = indexOf(b);
    // Also true when neither element is found, so without a map the whole list falls back to name
    // order.
    if (ia == ib)
        return compareNames(a, b);
    if (ia == pf::NotFound || ib == pf::NotFound)
        return ia == pf::NotFound ? 1 : -1;
    if (!earliest)
        return compareValues(ia, ib);
    // The positions differ here, but the times decide. An element at position 4 with time 10 comes
    // before one at position 2 with time 30, though by first appearance it would come after; two
    // story points of the same time leave the choice to the names.
    int byTime = compareValues(map->records()[ia].storyPoint->time(), map->records()[ib].storyPoint->time());
    return byTime != 0 ? byTime : compareNames(a, b);
}

int compareElements(const VXStoryElement* a, const VXStoryElement* b, int32_t sortingType, const VXStoryPointMap* map,
                    int32_t type)
{
    switch (sortingType) {
    case kVXSortAlphabetically: return compareNames(a, b);
    case kVXSortFirstAppearance: return compareByStoryPoint(a, b, map, type, false);
    case kVXSortChronologically: return compareByStoryPoint(a, b, map, type, true);
    // Negated, so the highest importance comes first.
    case kVXSortImportance: return -compareValues(a->importance(), b->importance());
    // Compared as unsigned numbers: a value of -1 would count as 4294967295 and go last.
    case kVXSortMarker: return compareValues(uint32_t(a->marker()->value()), uint32_t(b->marker()->value()));
    // Sorting values without a case, such as kVXSortByCharacter and kVXSortByLocation, make all
    // elements equal, which leaves them in the story's order.
    default: return 0;
    }
}

pf::Ref<pf::Array> elementsOfType(const VXStory* story, int32_t type)
{
    if (!story)
        return nullptr;
    // Any type other than kStoryCharacters is taken to mean locations.
    return type == VXStoryElementBrowserController::kStoryCharacters ? story->characters() : story->locations();
}

} // namespace

VXStoryElementBrowserController::VXStoryElementBrowserController(int32_t type, VXStoryElementBrowserControllerOwner* owner)
    : type_(type), owner_(owner), triggerManager_(VXTriggerManager::create())
{
    // Reads type_ and owner_, so both have to be set by now; the initializer list sees to that.
    observeNotifications();
}

VXStoryElementBrowserController::~VXStoryElementBrowserController()
{
    // The observer blocks capture this, so none of them may outlive the controller.
    for (pf::NotificationCenter::Token token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
}

void VXStoryElementBrowserController::observeNotifications()
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // No sender is given, so changes of every story arrive here; storyObjectChanged picks out its
    // own by key.
    observers_.push_back(center.addObserver(VXStoryChangedNotification, nullptr,
                                            [this](const pf::Notification& n) { storyObjectChanged(n); }));
    const QString& elementChanged =
        type_ == kStoryCharacters ? VXStoryCharacterChangedNotification : VXStoryLocationChangedNotification;
    observers_.push_back(
        center.addObserver(elementChanged, nullptr, [this](const pf::Notification& n) { storyElementObjectChanged(n); }));
    // The undo manager is asked for once, at construction. Without an owner or an undo manager the
    // controller still follows story changes, but nothing blocks its triggers during an undo.
    const pf::Object* undo = owner_ ? owner_->undoManager() : nullptr;
    if (!undo)
        return;
    for (const QString& name : {VXUndoManagerWillRedoChangeNotification, VXUndoManagerWillUndoChangeNotification})
        observers_.push_back(center.addObserver(name, undo, [this](const pf::Notification& n) { undoRedoStart(n); }));
    for (const QString& name : {VXUndoManagerDidRedoChangeNotification, VXUndoManagerDidUndoChangeNotification})
        observers_.push_back(center.addObserver(name, undo, [this](const pf::Notification& n) { undoRedoEnd(n); }));
}

void VXStoryElementBrowserController::inBatch(const std::function<void()>& change)
{
    triggerManager_->wrap(change);
}

void VXStoryElementBrowserController::trigger(
    const char* key, uint64_t priority,
    void (VXStoryElementBrowserControllerOwner::*callback)(VXStoryElementBrowserController*))
{
    triggerManager_->doTriggerForKeyPriority(
        [this, callback] {
            // owner_ is read when the trigger runs, not when it is asked for, so an owner cleared
            // in between is not called.
            if (owner_)
                (owner_->*callback)(this);
        },
        pf::str(key), priority);
}

// ---- rows

void VXStoryElementBrowserController::setStoryClearFilter(pf::Ref<VXStory> story, bool clearFilter)
{
    inBatch([&] {
        // Callers in this class pass story_ itself to force a rebuild; the parameter is a
        // reference of its own, so the story stays alive through the assignment. The story and the
        // cleared filters have to be in place before rebuildWithFilters reads them below.
        story_ = std::move(story);
        if (clearFilter) {
            textFilter_.clear();
            tagFilter_ = nullptr;
            markerFilter_ = nullptr;
        }
        using Owner = VXStoryElementBrowserControllerOwner;
        trigger("reloadTagRepertoire", 20, &Owner::reloadTagRepertoireDisplayForStoryElementBrowserController);
        trigger("reloadSortingTypeDisplay", 20, &Owner::reloadSortingTypeDisplayForStoryElementBrowserController);
        trigger("adjustExpandStoryPointInlineDisplay", 20,
                &Owner::adjustExpandStoryPointInlineDisplayForStoryElementBrowserController);
        rebuildWithFilters();
    });
}

void VXStoryElementBrowserController::setStoryPointMap(pf::Ref<VXStoryPointMap> map)
{
    storyPointMap_ = std::move(map);
    // The map decides the order by first appearance and by time, so the rows are made anew, with
    // the filters kept.
    setStoryClearFilter(story_, false);
}

void VXStoryElementBrowserController::rebuildWithFilters()
{
    // The rows are always computed in full; setStoryElementItems then drops a result equal to what
    // is already shown.
    setStoryElementItems(flatItemsForStoryTypeStoryPointMapTextFilterTagFilterMarkerFilter(
        story_.get(), type_, storyPointMap_.get(), textFilter_, tagFilter_.get(), markerFilter_.get()));
}

pf::Ref<pf::Array> VXStoryElementBrowserController::flatItemsForStoryTypeStoryPointMapTextFilterTagFilterMarkerFilter(
    const VXStory* story, int32_t type, const VXStoryPointMap* map, const QString& textFilter,
    const VXTagSet* tagFilter, const pf::Set* markerFilter)
{
    pf::Ref<pf::Array> elements = elementsOfType(story, type);
    pf::Ref<pf::MutableArray> items;
    for (size_t i = 0; elements && i < elements->count(); ++i) {
        auto* element = dynamic_cast<VXStoryElement*>(elements->objectAtIndex(i));
        if (!element || !element->evaluateTextFilterTagFilterMarkerFilter(textFilter, tagFilter, markerFilter))
            continue;
        // Made only for the first element that passes, so a list with no rows is null rather than
        // an empty array. The other methods test storyElementItems_ for null before using it.
        if (!items)
            items = pf::MutableArray::create();
        items->addObject(VXHierarchicalFlatListItem::itemWithContentIndentLevelHash(pf::Ref<pf::Object>(element), 0,
                                                                                   element->geometryChangeCount()));
    }
    if (!items)
        return nullptr;
    // story cannot be null here: without one there are no elements, and the method has returned
    // above.
    VXStorySortingType* sorting = type == kStoryCharacters ? story->charactersSortingType() : story->locationsSortingType();
    // A story without a sorting type is listed by name.
    int32_t sortingType = sorting ? sorting->value() : kVXSortAlphabetically;
    // A stable sort: elements the order leaves equal keep the story's order.
    items->sort([&](const pf::Object* a, const pf::Object* b) {
        return compareElements(elementOf(a), elementOf(b), sortingType, map, type) < 0;
    });
    return items;
}

void VXStoryElementBrowserController::setStoryElementItems(pf::Ref<pf::Array> items)
{
    // Equal rows end the matter here: no trigger is asked for, and the selection and the expanded
    // row stay as they are.
    if (VXObjectsOrNilsEqual(items.get(), storyElementItems_.get()))
        return;
    inBatch([&] {
        // Has to come before the lookups below, which search storyElementItems_ for the new rows.
        storyElementItems_ = std::move(items);
        trigger("reloadStoryElementDisplay", 10,
                &VXStoryElementBrowserControllerOwner::reloadStoryElementDisplayForStoryElementBrowserController);
        // The old selection holds items of the old rows, so each is traded for the new row of the
        // same element. Elements that the filters now hide drop out: with A, B and C selected and
        // B hidden, A and C remain.
        auto selection = pf::MutableArray::create();
        for (size_t i = 0; selectedStoryElementItems_ && i < selectedStoryElementItems_->count(); ++i)
            if (auto* row = storyElementItemForStoryElement(elementOf(selectedStoryElementItems_->objectAtIndex(i))))
                selection->addObject(pf::Ref<pf::Object>(row));
        setSelectedStoryElementItems(selection.get());
        // When the expanded element is no longer listed, the lookup gives null and the row closes.
        // With nothing expanded, the owner is not asked to reload the expanded row.
        if (expandedStoryElementItem_)
            setExpandedStroryElementItem(
                pf::Ref<VXHierarchicalFlatListItem>(storyElementItemForStoryElement(elementOf(expandedStoryElementItem_.get()))));
    });
}

VXHierarchicalFlatListItem* VXStoryElementBrowserController::storyElementItemForStoryElement(
    const VXStoryElement* element) const
{
    // Compares the elements, not the row items, so an element is found again after its row has
    // been rebuilt. The result is null for a null element or one not listed; otherwise it belongs
    // to storyElementItems_, and a caller that keeps it needs a reference of its own.
    for (size_t i = 0; element && storyElementItems_ && i < storyElementItems_->count(); ++i)
        if (pf::isEqual(elementOf(storyElementItems_->objectAtIndex(i)), element))
            return static_cast<VXHierarchicalFlatListItem*>(storyElementItems_->objectAtIndex(i));
    return nullptr;
}

// ---- selection and the expanded row

void VXStoryElementBrowserController::setSelectedStoryElementItems(const pf::Array* items)
{
    if (VXObjectsOrNilsEqual(items, selectedStoryElementItems_.get()))
        return;
    inBatch([&] {
        // Keeps an array of its own, so that later changes to the caller's array do not alter the
        // selection unnoticed.
        selectedStoryElementItems_ = items ? pf::Array::withVector(items->objects()) : nullptr;
        trigger("refreshStoryElementDisplay", 0,
                &VXStoryElementBrowserControllerOwner::refreshStoryElementDisplayForStoryElementBrowserController);
    });
}

std::vector<uint64_t> VXStoryElementBrowserController::selectedStoryElementIndexesSet() const
{
    return VXStoryBrowserIndexesOfItems(selectedStoryElementItems_.get(), storyElementItems_.get());
}

VXHierarchicalFlatListItem* VXStoryElementBrowserController::expandedStoryElementItem() const
{
    return expandedStoryElementItem_.get();
}

void VXStoryElementBrowserController::setExpandedStroryElementItem(pf::Ref<VXHierarchicalFlatListItem> item)
{
    // Differs from setExpandedStoryElementItem in more than spelling: this one also asks the owner
    // to reload the expanded row, even when the item is the same as before.
    expandedStoryElementItem_ = std::move(item);
    trigger("reloadExpandedItem", 10,
            &VXStoryElementBrowserControllerOwner::reloadExpandedItemForStoryElementBrowserController);
}

void VXStoryElementBrowserController::setExpandedStoryElementItem(pf::Ref<VXHierarchicalFlatListItem> item)
{
    // Records the row without telling the owner. Use setExpandedStroryElementItem where the
    // display has to follow.
    expandedStoryElementItem_ = std::move(item);
}

// ---- filters

// Not batches of their own: the new rows reach the owner before it is told
// of the filter.
void VXStoryElementBrowserController::setTextFilter(const QString& filter)
{
    // An unchanged text, as when a search field reports the same string twice, costs no rebuild
    // and no trigger.
    if (filter == textFilter_)
        return;
    textFilter_ = filter;
    rebuildWithFilters();
    trigger("reloadFilterDisplay", 0, &VXStoryElementBrowserControllerOwner::reloadFilterDisplayForStoryElementBrowserController);
}

void VXStoryElementBrowserController::setTagFilter(pf::Ref<VXTagSet> filter)
{
    if (VXObjectsOrNilsEqual(filter.get(), tagFilter_.get()))
        return;
    tagFilter_ = std::move(filter);
    // Rebuilding reads tagFilter_, so the new filter has to be stored first; the same holds for
    // the text and marker filters.
    rebuildWithFilters();
    trigger("reloadFilterDisplay", 0, &VXStoryElementBrowserControllerOwner::reloadFilterDisplayForStoryElementBrowserController);
}

void VXStoryElementBrowserController::setMarkerFilter(pf::Ref<pf::Set> filter)
{
    if (VXObjectsOrNilsEqual(filter.get(), markerFilter_.get()))
        return;
    markerFilter_ = std::move(filter);
    rebuildWithFilters();
    trigger("reloadFilterDisplay", 0, &VXStoryElementBrowserControllerOwner::reloadFilterDisplayForStoryElementBrowserController);
}

pf::Ref<VXTagSet> VXStoryElementBrowserController::tagRepertoire() const
{
    // Goes through all the story's elements of this type, not just the listed rows, so a tag stays
    // on offer even when the present filters hide every element that has it.
    pf::Ref<pf::Array> elements = elementsOfType(story_.get(), type_);
    std::vector<pf::Ref<VXTagSet>> kept;   // the element hands out a new reference each time
    std::vector<const VXTagSet*> sets;
    for (size_t i = 0; elements && i < elements->count(); ++i)
        if (auto* element = dynamic_cast<VXStoryElement*>(elements->objectAtIndex(i))) {
            // sets holds bare pointers that live only as long as the references in kept. When kept
            // grows, the references move but the tag sets they point to stay where they are.
            kept.push_back(element->tags());
            sets.push_back(kept.back().get());
        }
    return VXStoryBrowserTagRepertoire(sets);
}

// ---- state kept for undo

pf::Ref<VXStoryElementBrowserControllerSelectionState> VXStoryElementBrowserController::currentSelectionState() const
{
    // Rows are saved as positions, which mean something only for the list these filters produce;
    // that is why the filters are saved along with them.
    auto state = VXStoryElementBrowserControllerSelectionState::create();
    state->setTextFilter(textFilter_);
    state->setTagFilter(tagFilter_);
    state->setMarkerFilter(markerFilter_);
    uint64_t expanded = expandedStoryElementItem_ && storyElementItems_
                            ? storyElementItems_->indexOfObject(expandedStoryElementItem_.get())
                            : pf::NotFound;
    // Turns the array's NotFound into the state's own mark for no expanded row. This covers both a
    // closed list and an expanded item that is not among the rows.
    state->setExpandedStoryElementIndex(expanded == pf::NotFound ? VXStoryElementBrowserControllerSelectionState::kNoExpandedRow
                                                                 : expanded);
    state->setSelectedStoryElementIndexes(selectedStoryElementIndexesSet());
    return state;
}

void VXStoryElementBrowserController::applySelectionState(pf::Ref<VXStoryElementBrowserControllerSelectionState> state)
{
    // The block holds a reference to the state, which therefore lives until the trigger has run.
    triggerManager_->doTriggerForKeyPriority([this, state] { doApplySelectionState(state.get()); },
                                             pf::str("applySelectionState"), 1000);
}

// Runs inside the trigger manager's flush after an undo, so it tells the
// owner directly rather than through triggers.
void VXStoryElementBrowserController::doApplySelectionState(const VXStoryElementBrowserControllerSelectionState* state)
{
    storyElementItems_ = nullptr;
    selectedStoryElementItems_ = nullptr;
    expandedStoryElementItem_ = nullptr;
    // The filters come first, then the rows made with them, and last the positions, which are
    // looked up in those rows. A null state clears the filters, the selection and the expanded
    // row.
    textFilter_ = state ? state->textFilter() : QString();
    tagFilter_ = state ? pf::Ref<VXTagSet>(state->tagFilter()) : nullptr;
    markerFilter_ = state ? pf::Ref<pf::Set>(state->markerFilter()) : nullptr;
    storyElementItems_ = flatItemsForStoryTypeStoryPointMapTextFilterTagFilterMarkerFilter(
        story_.get(), type_, storyPointMap_.get(), textFilter_, tagFilter_.get(), markerFilter_.get());
    const uint64_t rowCount = storyElementItems_ ? storyElementItems_->count() : 0;
    // The story may have fewer rows than when the state was saved, so a position past the end is
    // ignored. This test also has to turn away kNoExpandedRow.
    if (state && state->expandedStoryElementIndex() < rowCount)
        expandedStoryElementItem_ =
            static_cast<VXHierarchicalFlatListItem*>(storyElementItems_->objectAtIndex(state->expandedStoryElementIndex()));
    if (state && !state->selectedStoryElementIndexes().empty()) {
        auto selection = pf::MutableArray::create();
        // With positions 0 and 4 saved and three rows now, only row 0 is selected again.
        for (uint64_t index : state->selectedStoryElementIndexes())
            if (index < rowCount)
                selection->addObject(pf::Ref<pf::Object>(storyElementItems_->objectAtIndex(index)));
        selectedStoryElementItems_ = pf::Array::withVector(selection->objects());
    }
    if (!owner_)
        return;
    // The rows are reloaded first, since the expanded row reported last is one of them.
    owner_->reloadStoryElementDisplayForStoryElementBrowserController(this);
    owner_->reloadFilterDisplayForStoryElementBrowserController(this);
    owner_->reloadExpandedItemForStoryElementBrowserController(this);
}

// ---- changes

void VXStoryElementBrowserController::storyObjectChanged(const pf::Notification& notification)
{
    auto* change = dynamic_cast<const VXSoupModelObjectChangeDescription*>(notification.object);
    if (!change || !story_ || change->soupKey() != story_->soupKey())
        return;
    // The change may be to the elements or the sorting type, so everything is rebuilt, with the
    // filters kept.
    inBatch([this] { setStoryClearFilter(story_, false); });
}

// An element the filters hide is still the story's: a new name can bring it
// into the list, and its tags belong to the repertoire.
void VXStoryElementBrowserController::storyElementObjectChanged(const pf::Notification& notification)
{
    auto* change = dynamic_cast<const VXSoupModelObjectChangeDescription*>(notification.object);
    if (!change || !story_)
        return;
    // The flag rows says what the list holds: row items, which elementOf unwraps, or the elements
    // themselves, which it must not be given.
    auto hasKey = [&](const pf::Array* list, bool rows) {
        for (size_t i = 0; list && i < list->count(); ++i) {
            const pf::Object* object = list->objectAtIndex(i);
            auto* element = rows ? elementOf(object) : dynamic_cast<const VXStoryElement*>(object);
            if (element && element->soupKey() == change->soupKey())
                return true;
        }
        return false;
    };
    const bool listed = hasKey(storyElementItems_.get(), true);
    // An element of another story, or of the other type, is neither in the rows nor in the story's
    // list, and is ignored.
    if (!listed && !hasKey(elementsOfType(story_.get(), type_).get(), false))
        return;
    inBatch([&] {
        // An ordering change rebuilds even when the element is not listed, since it may now pass
        // the filters. Other changes only redraw, and only if there is a row to redraw.
        if (change->type() == kOrderingChange)
            setStoryClearFilter(story_, false);
        else if (listed)
            trigger("refreshStoryElementDisplay", 0,
                    &VXStoryElementBrowserControllerOwner::refreshStoryElementDisplayForStoryElementBrowserController);
        trigger("reloadTagRepertoire", 20,
                &VXStoryElementBrowserControllerOwner::reloadTagRepertoireDisplayForStoryElementBrowserController);
    });
}

void VXStoryElementBrowserController::undoRedoStart(const pf::Notification&)
{
    // Pairs with undoRedoEnd. While the block lasts, the changes an undo makes step by step do not
    // reach the owner as half-finished lists.
    triggerManager_->block();
}

// A did-notification without its will-notification (a browser made during an
// undo) lifts nothing.
void VXStoryElementBrowserController::undoRedoEnd(const pf::Notification&)
{
    if (triggerManager_->blockingLevel() > 0)
        triggerManager_->unblock();
}

void VXStoryElementBrowserController::purgeModel()
{
    // Sets the fields directly, so the owner is not told. The observers stay registered, but with
    // story_ null both change handlers return at once. The filters stay too, and apply again if
    // setStoryClearFilter later brings a story without clearing them.
    story_ = nullptr;
    storyPointMap_ = nullptr;
    storyElementItems_ = nullptr;
    selectedStoryElementItems_ = nullptr;
    expandedStoryElementItem_ = nullptr;
}
