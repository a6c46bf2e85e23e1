/*
 * Turns the current index's record tree into flat, filtered, name-sorted rows and keeps the
 * selection and the expanded row attached to their records while those rows are rebuilt. Setters
 * and change notifications update the state at once, then ask for redisplay through the trigger
 * manager, where wrap gathers the requests of one change. Live changes and restored states get
 * their rows from the same filter-and-flatten method. Undo stores positions instead of objects, so
 * the index and the filters must be put back before the rows, and the rows before the selection.
 */
#include "window/index/VXIndexRecordBrowserController.h"

#include "window/story/VXStoryBrowserSupport.h"

#include "attributes/values/VXTagSet.h"
#include "structures/indexes/VXIndex.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/trees/VXHierarchicalTreeNode.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "foundation/undo/VXTriggerManager.h"

#include "pf/Geometry.h"
#include "pf/Set.h"
#include "pf/String.h"

namespace {

// A record's sub-records or name changed: rows may move.
constexpr int32_t kIndexRecordStructureChange = 1;

// Cuts one trailing U+0003, the character that ends a stored name, so that a name holding nothing
// else counts as empty: "Fig" plus U+0003 gives "Fig", U+0003 alone gives "". A null record and a
// record without a name give the empty string too.
QString recordNameText(const VXIndexRecord* record)
{
    pf::Ref<pf::AttributedString> name = record ? record->name() : nullptr;
    QString text = name ? name->string() : QString();
    if (text.endsWith(QChar(0x0003)))
        text.chop(1);
    return text;
}

// Named records first; names compare ignoring case, in the user's locale.
bool recordNameLess(const VXHierarchicalTreeNode* a, const VXHierarchicalTreeNode* b)
{
    // A node whose content is not a record casts to null and so sorts with the unnamed ones.
    const QString na = recordNameText(dynamic_cast<const VXIndexRecord*>(a->content()));
    const QString nb = recordNameText(dynamic_cast<const VXIndexRecord*>(b->content()));
    // Two empty names give false in both orders and so count as equal, which a sort needs. For
    // "Fig" and "" the answer is true, for "" and "Fig" false.
    if (na.isEmpty() || nb.isEmpty())
        return !na.isEmpty() && nb.isEmpty();
    // Both sides are folded first, so "apple" and "Apple" compare as equal and neither goes before
    // the other.
    return na.toCaseFolded().localeAwareCompare(nb.toCaseFolded()) < 0;
}

pf::Ref<pf::Set> markerSetOf(const pf::Array* markers)
{
    // An empty marker list becomes null and not an empty set, which agrees with isFiltered: no
    // chosen marker means no marker filter.
    return markers && markers->count() > 0 ? pf::Set::withArray(markers) : nullptr;
}

} // namespace

VXIndexRecordBrowserController::VXIndexRecordBrowserController(VXIndexRecordBrowserControllerOwner* owner)
    : owner_(owner), triggerManager_(VXTriggerManager::create())
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // The index and record observers name no sender, so the handlers must find out by soup key
    // whether a change concerns this browser.
    observers_.push_back(center.addObserver(VXIndexChangedNotification, nullptr,
                                            [this](const pf::Notification& n) { documentIndexObjectChanged(n); }));
    observers_.push_back(center.addObserver(VXIndexRecordChangedNotification, nullptr,
                                            [this](const pf::Notification& n) { indexRecordObjectChanged(n); }));
    undoManager_ = owner_ ? owner_->undoManager() : nullptr;
    // The index and record observers are already registered here and work without an undo manager;
    // only the batching of undo and redo is left out.
    if (!undoManager_)
        return;
    for (const QString& name : {VXUndoManagerWillRedoChangeNotification, VXUndoManagerWillUndoChangeNotification})
        observers_.push_back(
            center.addObserver(name, undoManager_, [this](const pf::Notification& n) { undoRedoStart(n); }));
    for (const QString& name : {VXUndoManagerDidRedoChangeNotification, VXUndoManagerDidUndoChangeNotification})
        observers_.push_back(center.addObserver(name, undoManager_, [this](const pf::Notification& n) { undoRedoEnd(n); }));
}

VXIndexRecordBrowserController::~VXIndexRecordBrowserController()
{
    // The observer blocks hold a bare this, so the tokens must be given back before the object
    // goes.
    for (pf::NotificationCenter::Token token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
}

void VXIndexRecordBrowserController::trigger(const char* key, uint64_t priority, Callback callback)
{
    // owner_ is read when the block runs, not when it is queued: after setOwner(nullptr) a request
    // still waiting calls nobody. Requests under the same key within a batch reach the owner once.
    triggerManager_->doTriggerForKeyPriority(
        [this, callback] {
            if (owner_)
                (owner_->*callback)(this);
        },
        pf::str(key), priority);
}

VXIndexRecord* VXIndexRecordBrowserController::recordOfItem(const pf::Object* item)
{
    // Gives null for a null item, for an object that is not a row and for a row whose content is
    // not a record, so callers can pass list elements unchecked.
    auto* row = dynamic_cast<const VXHierarchicalFlatListItem*>(item);
    return row ? dynamic_cast<VXIndexRecord*>(row->content()) : nullptr;
}

// ---- rows

pf::Ref<pf::Array> VXIndexRecordBrowserController::flatItemsForDocumentIndexTextFilterTagFilterMarkerFilter(
    const VXIndex* index, const QString& textFilter, const VXTagSet* tagFilter, const pf::Array* markerFilter)
{
    auto items = pf::MutableArray::create();
    if (!index)
        return items;
    pf::Ref<VXHierarchicalTreeNode> tree = index->treeRepresentation();
    pf::Ref<pf::Set> markers = markerSetOf(markerFilter);
    // A record that fails the filters stays, at its level, when something
    // below it passes.
    pf::Ref<VXHierarchicalTreeNode> filtered = tree ? tree->filterWithBlock([&](VXHierarchicalTreeNode* node) -> int64_t {
        // In this block 0 lets a node pass and 1 makes it fail, the reverse of the test's own
        // answer. Nodes that hold no record pass.
        auto* record = dynamic_cast<VXIndexRecord*>(node->content());
        if (!record)
            return 0;
        return record->evaluateTextFilterTagFilterMarkerFilter(textFilter, tagFilter, markers.get()) ? 0 : 1;
    })
                                                : nullptr;
    // A root without children means that nothing passed; the caller gets an empty array, not null.
    if (!filtered || filtered->childCount() == 0)
        return items;
    // Sorting has to come before the walk: it orders siblings within the tree, and once flattened
    // the rows no longer say which of them are siblings.
    filtered->sortUsingComparator(recordNameLess);
    // The root starts at -1, so its children stand at level 0 and their sub-records at 1. The
    // record test below also keeps the level from being converted to unsigned for a root that is
    // no record.
    filtered->walkTreeWithIndentBlock(-1, [&](int64_t indent, VXHierarchicalTreeNode* node, bool*) {
        if (dynamic_cast<VXIndexRecord*>(node->content()))
            items->addObject(VXHierarchicalFlatListItem::itemWithContentIndentLevelHash(
                pf::Ref<pf::Object>(node->content()), uint64_t(indent), 0));
    });
    return items;
}

void VXIndexRecordBrowserController::rebuildWithFilters()
{
    setRecordItems(flatItemsForDocumentIndexTextFilterTagFilterMarkerFilter(currentDocumentIndex_.get(), textFilter_,
                                                                            tagFilter_.get(), markerFilter_.get()));
}

void VXIndexRecordBrowserController::setRecordItems(pf::Ref<pf::Array> items)
{
    // Equal rows leave the array, the selection and the expanded row untouched, and the owner
    // hears nothing.
    if (VXObjectsOrNilsEqual(items.get(), recordItems_.get()))
        return;
    triggerManager_->wrap([&] {
        // The new rows go in first because recordItemForRecord, used for the selection and the
        // expanded row below, searches recordItems_.
        recordItems_ = std::move(items);
        reloadRecordDisplay();
        // The old row objects are exchanged for the new rows of the same records. With A and C
        // selected and a filter that now hides C, the selection becomes A's new row alone.
        auto selection = pf::MutableArray::create();
        for (size_t i = 0; selectedRecordItems_ && i < selectedRecordItems_->count(); ++i)
            if (auto* row = recordItemForRecord(recordOfItem(selectedRecordItems_->objectAtIndex(i))))
                selection->addObject(pf::Ref<pf::Object>(row));
        setSelectedRecordItems(selection.get());
        // When the record has no row any more the lookup gives null, and no row is expanded.
        if (expandedRecordItem_)
            setExpandedRecordItem(pf::Ref<VXHierarchicalFlatListItem>(recordItemForRecord(recordOfItem(expandedRecordItem_.get()))));
    });
}

VXHierarchicalFlatListItem* VXIndexRecordBrowserController::recordItemForRecord(const VXIndexRecord* record) const
{
    // A null record ends the loop before its first step and gives null. The static cast below is
    // reached only for an element that recordOfItem has matched to the record.
    for (size_t i = 0; record && recordItems_ && i < recordItems_->count(); ++i)
        if (pf::isEqual(recordOfItem(recordItems_->objectAtIndex(i)), record))
            return static_cast<VXHierarchicalFlatListItem*>(recordItems_->objectAtIndex(i));
    return nullptr;
}

void VXIndexRecordBrowserController::setSelectedRecordItems(const pf::Array* items)
{
    // Null and an empty array both mean no selection, so going from one to the other is no change
    // and asks for no redisplay.
    const bool bothEmpty = (!items || items->count() == 0) && (!selectedRecordItems_ || selectedRecordItems_->count() == 0);
    if (bothEmpty || (items && selectedRecordItems_ && items->isEqual(selectedRecordItems_.get())))
        return;
    triggerManager_->wrap([&] {
        // A new array is made because callers may pass one they go on changing; setRecordItems
        // passes a mutable one.
        selectedRecordItems_ = items ? pf::Array::withVector(items->objects()) : nullptr;
        refreshRecordDisplay();
    });
}

std::vector<uint64_t> VXIndexRecordBrowserController::selectedRecordIndexesSet() const
{
    return VXStoryBrowserIndexesOfItems(selectedRecordItems_.get(), recordItems_.get());
}

VXHierarchicalFlatListItem* VXIndexRecordBrowserController::expandedRecordItem() const { return expandedRecordItem_.get(); }

void VXIndexRecordBrowserController::setExpandedRecordItem(pf::Ref<VXHierarchicalFlatListItem> item)
{
    // There is no comparison with the old item: each call asks for a reload, also when null
    // replaces null.
    expandedRecordItem_ = std::move(item);
    reloadExpandedItem();
}

// ---- indexes

void VXIndexRecordBrowserController::setDocumentIndexes(const pf::Array* indexes)
{
    if (VXObjectsOrNilsEqual(indexes, documentIndexes_.get()))
        return;
    triggerManager_->wrap([&] {
        documentIndexes_ = indexes ? pf::Array::withVector(indexes->objects()) : nullptr;
        reloadDocumentIndexDisplay();
        // Sends the current index through the listing test again, so it becomes none when the new
        // list lacks it, and rebuilds the rows. Its own request for the index display joins the
        // one above, as both are in one batch.
        setCurrentDocumentIndexClearFilter(currentDocumentIndex_.get(), false);
    });
}

void VXIndexRecordBrowserController::setCurrentDocumentIndexClearFilter(const VXIndex* index, bool clearFilter)
{
    triggerManager_->wrap([&] {
        const bool listed = index && documentIndexes_ && documentIndexes_->indexOfObject(index) != pf::NotFound;
        currentDocumentIndex_ = listed ? pf::Ref<VXIndex>(const_cast<VXIndex*>(index)) : nullptr;
        if (clearFilter) {
            // The fields are cleared directly because each filter setter would rebuild the rows,
            // while one rebuild at the end is enough.
            textFilter_.clear();
            tagFilter_ = nullptr;
            markerFilter_ = nullptr;
        }
        reloadDocumentIndexDisplay();
        reloadTagRepertoire();
        rebuildWithFilters();
    });
}

void VXIndexRecordBrowserController::reapplyCurrentIndex()
{
    setCurrentDocumentIndexClearFilter(currentDocumentIndex_.get(), false);
}

// ---- filters: no batch of their own, the rows reach the owner first

void VXIndexRecordBrowserController::setTextFilter(const QString& filter)
{
    if (filter == textFilter_)
        return;
    textFilter_ = filter;
    rebuildWithFilters();
    reloadFilterDisplay();
}

void VXIndexRecordBrowserController::setTagFilter(pf::Ref<VXTagSet> filter)
{
    if (VXObjectsOrNilsEqual(filter.get(), tagFilter_.get()))
        return;
    tagFilter_ = std::move(filter);
    rebuildWithFilters();
    reloadFilterDisplay();
}

void VXIndexRecordBrowserController::setMarkerFilter(pf::Ref<pf::Array> filter)
{
    if (VXObjectsOrNilsEqual(filter.get(), markerFilter_.get()))
        return;
    markerFilter_ = std::move(filter);
    rebuildWithFilters();
    reloadFilterDisplay();
}

bool VXIndexRecordBrowserController::isFiltered() const
{
    // A tag set without tags and an empty marker array do not count as filters, although neither
    // is null.
    return !textFilter_.isEmpty() || (tagFilter_ && tagFilter_->tags() && tagFilter_->tags()->count() > 0)
           || (markerFilter_ && markerFilter_->count() > 0);
}

pf::Ref<VXTagSet> VXIndexRecordBrowserController::tagRepertoire() const
{
    // kept owns the tag sets while sets holds bare pointers to them; without it a set that tags()
    // made for the call would be gone before the repertoire is built.
    std::vector<pf::Ref<VXTagSet>> kept;
    std::vector<const VXTagSet*> sets;
    // Walks the whole index and not the rows, so tags of records that the filters hide are offered
    // as well.
    if (currentDocumentIndex_)
        currentDocumentIndex_->walkStructureWithIndentBlock(-1, [&](int64_t, VXIndexRecordContainer* container, bool*) {
            if (auto* record = dynamic_cast<VXIndexRecord*>(container)) {
                kept.push_back(record->tags());
                sets.push_back(kept.back().get());
            }
        });
    return VXStoryBrowserTagRepertoire(sets);
}

// ---- redisplay requests

void VXIndexRecordBrowserController::refreshRecordDisplay()
{
    // Priority 0 puts a refresh after the reloads at 10 and 20 of the same batch, so it meets
    // lists that are already up to date.
    trigger("refreshRecordDisplay", 0, &VXIndexRecordBrowserControllerOwner::refreshRecordDisplayForIndexRecordBrowserController);
}

void VXIndexRecordBrowserController::reloadRecordDisplay()
{
    trigger("reloadRecordDisplay", 10, &VXIndexRecordBrowserControllerOwner::reloadRecordDisplayForIndexRecordBrowserController);
}

void VXIndexRecordBrowserController::refreshDocumentIndexDisplay()
{
    trigger("refreshDocumentIndexDisplay", 0,
            &VXIndexRecordBrowserControllerOwner::refreshDocumentIndexDisplayForIndexRecordBrowserController);
}

void VXIndexRecordBrowserController::reloadDocumentIndexDisplay()
{
    trigger("reloadDocumentIndexDisplay", 20,
            &VXIndexRecordBrowserControllerOwner::reloadDocumentIndexDisplayForIndexRecordBrowserController);
}

void VXIndexRecordBrowserController::reloadTagRepertoire()
{
    trigger("reloadTagRepertoire", 20,
            &VXIndexRecordBrowserControllerOwner::reloadTagRepertoireDisplayForIndexRecordBrowserController);
}

void VXIndexRecordBrowserController::reloadFilterDisplay()
{
    trigger("reloadFilterDisplay", 0, &VXIndexRecordBrowserControllerOwner::reloadFilterDisplayForIndexRecordBrowserController);
}

void VXIndexRecordBrowserController::reloadExpandedItem()
{
    trigger("reloadExpandedItem", 10, &VXIndexRecordBrowserControllerOwner::reloadExpandedItemForIndexRecordBrowserController);
}

// ---- model changes

void VXIndexRecordBrowserController::documentIndexObjectChanged(const pf::Notification& notification)
{
    auto* change = dynamic_cast<const VXSoupModelObjectChangeDescription*>(notification.object);
    if (!change)
        return;
    triggerManager_->wrap([&] {
        // Soup keys are compared, not pointers, so the match does not depend on the change
        // carrying the same object.
        if (currentDocumentIndex_ && currentDocumentIndex_->soupKey() == change->soupKey())
            reapplyCurrentIndex();
        for (size_t i = 0; documentIndexes_ && i < documentIndexes_->count(); ++i)
            if (auto* index = dynamic_cast<VXIndex*>(documentIndexes_->objectAtIndex(i));
                index && index->soupKey() == change->soupKey()) {
                refreshDocumentIndexDisplay();
                break;
            }
    });
}

// A record the filters hide changes nothing shown, even when it would pass now.
void VXIndexRecordBrowserController::indexRecordObjectChanged(const pf::Notification& notification)
{
    auto* change = dynamic_cast<const VXSoupModelObjectChangeDescription*>(notification.object);
    if (!change)
        return;
    bool listed = false;
    for (size_t i = 0; recordItems_ && i < recordItems_->count() && !listed; ++i)
        if (VXIndexRecord* record = recordOfItem(recordItems_->objectAtIndex(i)))
            listed = record->soupKey() == change->soupKey();
    if (!listed)
        return;
    triggerManager_->wrap([&] {
        if (change->type() == kIndexRecordStructureChange)
            reapplyCurrentIndex();
        else
            refreshRecordDisplay();
        // Asked for in both cases, since a record's tags can change without moving a row.
        reloadTagRepertoire();
    });
}

// From here until undoRedoEnd redisplay requests wait, while the state itself goes on changing
// with each notification.
void VXIndexRecordBrowserController::undoRedoStart(const pf::Notification&) { triggerManager_->block(); }

// A did-notification without its will-notification lifts nothing.
void VXIndexRecordBrowserController::undoRedoEnd(const pf::Notification&)
{
    if (triggerManager_->blockingLevel() > 0)
        triggerManager_->unblock();
}

// ---- what is shown, for undo

pf::Ref<VXIndexRecordBrowserControllerSelectionState> VXIndexRecordBrowserController::currentSelectionState() const
{
    using State = VXIndexRecordBrowserControllerSelectionState;
    auto state = State::create();
    const uint64_t position = currentDocumentIndex_ && documentIndexes_
                                  ? documentIndexes_->indexOfObject(currentDocumentIndex_.get())
                                  : pf::NotFound;
    // Without a listed index the state keeps its kNone, and applySelectionState ignores such a
    // state as a whole, filters included.
    if (position == pf::NotFound)
        return state;
    state->currentDocumentIndexIndex = position;
    state->textFilter = textFilter_;
    state->tagFilter = tagFilter_;
    state->markerFilter = markerFilter_;
    const uint64_t expanded =
        expandedRecordItem_ && recordItems_ ? recordItems_->indexOfObject(expandedRecordItem_.get()) : pf::NotFound;
    // NotFound is translated, because applySelectionState tests for kNone.
    state->expandedRecordIndex = expanded == pf::NotFound ? State::kNone : expanded;
    state->selectedRecordsIndexes = selectedRecordIndexesSet();
    return state;
}

// Positions beyond the lists (which the undo mechanism never stores) are
// left out.
void VXIndexRecordBrowserController::applySelectionState(const VXIndexRecordBrowserControllerSelectionState* state)
{
    using State = VXIndexRecordBrowserControllerSelectionState;
    if (!state || state->currentDocumentIndexIndex == State::kNone)
        return;
    currentDocumentIndex_ = nullptr;
    recordItems_ = nullptr;
    selectedRecordItems_ = nullptr;
    expandedRecordItem_ = nullptr;
    if (documentIndexes_ && state->currentDocumentIndexIndex < documentIndexes_->count())
        currentDocumentIndex_ = dynamic_cast<VXIndex*>(documentIndexes_->objectAtIndex(state->currentDocumentIndexIndex));
    textFilter_ = state->textFilter;
    tagFilter_ = state->tagFilter;
    markerFilter_ = state->markerFilter;
    // The rows are computed afresh from the restored index and filters; the stored positions below
    // count in this list.
    recordItems_ = flatItemsForDocumentIndexTextFilterTagFilterMarkerFilter(currentDocumentIndex_.get(), textFilter_,
                                                                          tagFilter_.get(), markerFilter_.get());
    const uint64_t rows = recordItems_->count();
    if (state->expandedRecordIndex != State::kNone && state->expandedRecordIndex < rows)
        expandedRecordItem_ = static_cast<VXHierarchicalFlatListItem*>(recordItems_->objectAtIndex(state->expandedRecordIndex));
    if (!state->selectedRecordsIndexes.empty()) {
        auto selection = pf::MutableArray::create();
        // With 5 rows and stored positions 0, 3 and 7, rows 0 and 3 are selected.
        for (uint64_t index : state->selectedRecordsIndexes)
            if (index < rows)
                selection->addObject(pf::Ref<pf::Object>(recordItems_->objectAtIndex(index)));
        selectedRecordItems_ = pf::Array::withVector(selection->objects());
    }
    if (!owner_)
        return;
    // The setters were not used, so nothing has been queued; the owner is told here, after all
    // fields are in place.
    owner_->reloadDocumentIndexDisplayForIndexRecordBrowserController(this);
    owner_->reloadRecordDisplayForIndexRecordBrowserController(this);
    owner_->reloadFilterDisplayForIndexRecordBrowserController(this);
    owner_->reloadExpandedItemForIndexRecordBrowserController(this);
}

pf::Ref<VXIndexRecordBrowserControllerSelectionState> VXIndexRecordBrowserController::detachLastSelectionState()
{
    return std::move(lastSelectionState_);
}

void VXIndexRecordBrowserController::ensureStateUndoManagerDoIt(pf::Ref<VXIndexRecordBrowserControllerSelectionState> state,
                                                                VXPlatformUndoManager* undoManager, bool doIt)
{
    if (!undoManager)
        return;
    pf::Ref<VXIndexRecordBrowserController> self(this);
    // The present state is taken now, at registration, so this must stand before anything that
    // applies another state. When the block runs it comes back here and registers what is shown
    // then, which is how an undo gets its redo.
    undoManager->registerUndoWithTarget(this, [self, present = currentSelectionState(), undoManager] {
        self->ensureStateUndoManagerDoIt(present, undoManager, true);
    });
    if (!doIt)
        return;
    lastSelectionState_ = std::move(state);
    // During an undo the manager is blocked, so this waits for undoRedoEnd and the positions are
    // read against the restored document. Priority 1000 puts it before the display requests, whose
    // highest is 20.
    triggerManager_->doTriggerForKeyPriority(
        [this] {
            pf::Ref<VXIndexRecordBrowserControllerSelectionState> waiting = detachLastSelectionState();
            applySelectionState(waiting.get());
        },
        pf::str("apply-selection"), 1000);
}

void VXIndexRecordBrowserController::purgeModel()
{
    documentIndexes_ = nullptr;
    currentDocumentIndex_ = nullptr;
    recordItems_ = nullptr;
    selectedRecordItems_ = nullptr;
    expandedRecordItem_ = nullptr;
    // An "apply-selection" block still waiting then finds null, and applySelectionState returns at
    // once.
    lastSelectionState_ = nullptr;
}
