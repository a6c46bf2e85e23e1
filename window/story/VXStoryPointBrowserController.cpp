/*
 * Builds the rows of the story points list and keeps selection and expanded row in step with them.
 * A new map, a changed filter and a change of the story all lead to rebuild, which makes a
 * complete new list and passes it to
 * setStoryPointItemsShowStoryPointDetailsExpandStoryPointsInline. That method stops if nothing
 * differs; otherwise it stores the rows and maps the old selected and expanded rows to new ones.
 * What the owner must show again is queued by key and priority inside a batch. Setting the story
 * alone rebuilds nothing, so it has to be in place before the map is set.
 */
#include "window/story/VXStoryPointBrowserController.h"

#include "window/story/VXStoryBrowserSupport.h"

#include "document/maps/VXStoryPointMap.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/values/VXTagSet.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/undo/VXTriggerManager.h"

#include "pf/String.h"

#include <QHash>

#include <algorithm>

namespace {


// The cast is unchecked: the array may hold nothing but VXStoryPointBrowserItem objects.
const VXStoryPointBrowserItem* itemAt(const pf::Array* items, size_t i)
{
    return static_cast<const VXStoryPointBrowserItem*>(items->objectAtIndex(i));
}

// Negative, zero or positive as a goes before, with or after b; every tie is
// left to the caller's map order.
int compareStoryPoints(const VXStoryPointBrowserItem* a, const VXStoryPointBrowserItem* b, int32_t sortingType)
{
    // Both rows need a story point, so group headers must not come here. The caller sorts only
    // lists that are not grouped.
    const VXStoryPoint* pa = a->storyPoint();
    const VXStoryPoint* pb = b->storyPoint();
    switch (sortingType) {
    case kVXSortAlphabetically: return pa->name().localeAwareCompare(pb->name());
    case kVXSortChronologically: return pa->time() < pb->time() ? -1 : pa->time() > pb->time() ? 1 : 0;
    case kVXSortImportance:
        // The signs are turned round against the other cases, so the greater importance comes
        // first.
        return pa->importance() > pb->importance() ? -1 : pa->importance() < pb->importance() ? 1 : 0;
    case kVXSortMarker: {
        // Compared as unsigned numbers, so a value with the top bit set comes after all those
        // without it.
        auto ma = uint32_t(a->marker()), mb = uint32_t(b->marker());
        return ma < mb ? -1 : ma > mb ? 1 : 0;
    }
    default: return 0;
    }
}

void sortItems(pf::MutableArray* items, int32_t sortingType)
{
    items->sort([sortingType](const pf::Object* x, const pf::Object* y) {
        auto* a = static_cast<const VXStoryPointBrowserItem*>(x);
        auto* b = static_cast<const VXStoryPointBrowserItem*>(y);
        int order = compareStoryPoints(a, b, sortingType);
        // Each map record gives at most one row, so the index settles every tie and the result
        // does not depend on a stable sort. Importances 3, 5, 3 at indexes 0, 1, 2 come out as
        // indexes 1, 0, 2.
        return order != 0 ? order < 0 : a->indexInStoryPointMap() < b->indexInStoryPointMap();
    });
}

// Without a story, a soup or an entry that is a VXStoryElement the name is empty. Such a key keeps
// its own group, sorted by the empty name, ahead of the VXSoupNilKey group.
QString nameOfSoupEntry(const VXStory* story, const QString& key)
{
    VXSoup* soup = story ? story->soup() : nullptr;
    pf::Ref<VXSoupModelObject> object = soup ? soup->modelObjectForKey(key) : nullptr;
    auto* element = dynamic_cast<VXStoryElement*>(object.get());
    return element ? element->name() : QString();
}

// Lists every row under the group of each character (or location) its story
// point names, a point naming none under VXSoupNilKey; groups by name, the
// nameless group last.
pf::Ref<pf::Array> groupItems(const pf::Array* items, int32_t sortingType, const VXStory* story)
{
    // The hash has no dependable order, so keys notes each group as it first appears. The plain
    // row pointers hold because the caller keeps the items array for the whole call.
    QHash<QString, std::vector<const VXStoryPointBrowserItem*>> groups;
    QStringList keys;
    for (size_t i = 0; i < items->count(); ++i) {
        const VXStoryPointBrowserItem* item = itemAt(items, i);
        const pf::Array* elements = sortingType == kVXSortByCharacter ? item->storyPoint()->storyCharacters()
                                                                    : item->storyPoint()->storyLocations();
        QStringList itemKeys;
        for (size_t k = 0; elements && k < elements->count(); ++k)
            if (auto* key = dynamic_cast<const pf::String*>(elements->objectAtIndex(k)))
                itemKeys.append(key->value());
        if (itemKeys.isEmpty())
            itemKeys.append(VXSoupNilKey);
        for (const QString& key : itemKeys) {
            if (!groups.contains(key))
                keys.append(key);
            // A point that names two characters goes into both groups. Rows stay in map order
            // within a group.
            groups[key].push_back(item);
        }
    }
    // Names are looked up once for each key here, not again at every comparison of the sort.
    QHash<QString, QString> names;
    for (const QString& key : keys)
        names.insert(key, key == VXSoupNilKey ? QString() : nameOfSoupEntry(story, key));
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        // The VXSoupNilKey group is decided before any name, or its empty name would compete with
        // the others. Groups with equal names keep the order of first appearance, thanks to the
        // stable sort.
        if ((a == VXSoupNilKey) != (b == VXSoupNilKey))
            return b == VXSoupNilKey;
        return names[a].localeAwareCompare(names[b]) < 0;
    });
    auto list = pf::MutableArray::create();
    for (const QString& key : keys) {
        // Each group is its header followed by its rows. If P names Ann and Ben, Q names Ben and R
        // names none, the list has seven entries: Ann, P, Ben, P, Q, the nil header, R.
        list->addObject(sortingType == kVXSortByCharacter ? VXStoryPointBrowserItem::storyPointItemWithStoryCharacter(key)
                                                        : VXStoryPointBrowserItem::storyPointItemWithStoryLocation(key));
        // The key becomes the parent of each row in the group. It tells apart two rows of one
        // point, which storyPointMappingBlockWithNewItems relies on.
        pf::Ref<pf::Object> parent = pf::str(key);
        for (const VXStoryPointBrowserItem* item : groups[key])
            list->addObject(item->browserItemBySettingParent(parent));
    }
    return list;
}

} // namespace

VXStoryPointBrowserController::VXStoryPointBrowserController() : triggerManager_(VXTriggerManager::create())
{
    // No sender is named, so changes of other stories arrive too; storyObjectChanged sorts them
    // out.
    storyObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXStoryChangedNotification, nullptr, [this](const pf::Notification& n) { storyObjectChanged(n); });
}

VXStoryPointBrowserController::~VXStoryPointBrowserController()
{
    // The observer's block captures this as a plain pointer, so it must not outlast the
    // controller.
    pf::NotificationCenter::defaultCenter().removeObserver(storyObserver_);
}

void VXStoryPointBrowserController::inBatch(const std::function<void()>& change)
{
    triggerManager_->wrap(change);
}

void VXStoryPointBrowserController::trigger(
    const char* key, uint64_t priority, void (VXStoryPointBrowserControllerOwner::*callback)(VXStoryPointBrowserController*))
{
    triggerManager_->doTriggerForKeyPriority(
        [this, callback] {
            // The owner is read when the callback runs, not when it is queued, so one cleared in
            // between is not called.
            if (owner_)
                (owner_->*callback)(this);
        },
        pf::str(key), priority);
}

// ---- rows

void VXStoryPointBrowserController::setStoryPointMap(pf::Ref<VXStoryPointMap> map)
{
    storyPointMap_ = std::move(map);
    rebuild();
}

void VXStoryPointBrowserController::rebuild()
{
    // The filter setters call this from a batch of their own, and the rows setter opens another
    // within it, so batches nest.
    inBatch([this] {
        using Owner = VXStoryPointBrowserControllerOwner;
        // These three are sent on every rebuild, as the rows setter below may return early without
        // telling the owner anything.
        trigger("reloadSortingTypeDisplay", 20, &Owner::reloadSortingTypeDisplayForStoryPointBrowserController);
        trigger("adjustDisplayDetailsDisplay", 20, &Owner::adjustDisplayDetailsDisplayForStoryPointBrowserController);
        trigger("adjustExpandStoryPointInlineDisplay", 20,
                &Owner::adjustExpandStoryPointInlineDisplayForStoryPointBrowserController);
        // Without a story the rows stay in map order and both display options count as off.
        int32_t sortingType = story_ ? story_->pointsSortingType()->value() : kVXSortFirstAppearance;
        auto items = storyPointBrowserItemsForStoryPointsMapSortingTypeStoryTextFilterTagFilterMarkerFilter(
            storyPointMap_.get(), sortingType, story_.get(), textFilter_, tagFilter_.get(), markerFilter_.get());
        setStoryPointItemsShowStoryPointDetailsExpandStoryPointsInline(
            std::move(items), story_ && story_->showStoryPointDetails(), story_ && story_->expandStoryPointsInline());
    });
}

pf::Ref<pf::Array>
VXStoryPointBrowserController::storyPointBrowserItemsForStoryPointsMapSortingTypeStoryTextFilterTagFilterMarkerFilter(
    const VXStoryPointMap* map, int32_t sortingType, const VXStory* story, const QString& textFilter,
    const VXTagSet* tagFilter, const pf::Set* markerFilter)
{
    // Created with the first row that passes, so no map or no match gives null and not an empty
    // array.
    pf::Ref<pf::MutableArray> items;
    for (uint64_t i = 0; map && i < map->recordCount(); ++i) {
        const VXStoryPointMapRecord& record = map->records()[i];
        // The marker comes from the record, not from the story point, so each occurrence is
        // filtered by its own.
        if (!record.storyPoint
            || !record.storyPoint->evaluateTextFilterTagFilterMarkerFilterMarker(
                textFilter, tagFilter, markerFilter, VXMarkerType::markerTypeWithValue(record.marker)))
            continue;
        if (!items)
            items = pf::MutableArray::create();
        // The index is the position in the whole map, filtered records included: if only records 1
        // and 4 pass, their rows carry 1 and 4.
        items->addObject(VXStoryPointBrowserItem::storyPointItemWithStoryPointMarkerIndexInStoryPointMap(
            record.storyPoint.get(), record.marker, i));
    }
    if (!items)
        return nullptr;
    // Grouping comes after filtering, so a character or location whose points are all filtered out
    // gets no header.
    if (sortingType == kVXSortByCharacter || sortingType == kVXSortByLocation)
        return groupItems(items.get(), sortingType, story);
    if (sortingType != kVXSortFirstAppearance)
        sortItems(items.get(), sortingType);
    return items;
}

void VXStoryPointBrowserController::setStoryPointItemsShowStoryPointDetailsExpandStoryPointsInline(
    pf::Ref<pf::Array> items, bool showDetails, bool expandInline)
{
    // Equal rows and options leave the present row objects, the selection and the expanded row
    // untouched and ask for no reload.
    if (showDetails == showStoryPointDetails_ && expandInline == expandStoryPointsInline_
        && VXObjectsOrNilsEqual(items.get(), storyPointItems_.get()))
        return;
    // The block refers to the parameters by reference and moves items out, so it has to run before
    // this method returns.
    inBatch([&] {
        storyPointItems_ = std::move(items);
        showStoryPointDetails_ = showDetails;
        expandStoryPointsInline_ = expandInline;
        using Owner = VXStoryPointBrowserControllerOwner;
        // The priorities put the rows at 100, the selection at 90 and the expanded row at 10, so
        // the owner has the new rows before it is asked to mark any of them.
        trigger("reloadStoryPointDisplay", 100, &Owner::reloadStoryPointDisplayForStoryPointBrowserController);
        trigger("reloadTagRepertoire", 0, &Owner::reloadTagRepertoireForStoryPointBrowserController);
        // Made only after storyPointItems_ holds the new list, since it searches that list.
        VXStoryPointMappingBlock counterpart = storyPointMappingBlockWithNewItems(storyPointItems_.get());
        auto selection = pf::MutableArray::create();
        for (size_t i = 0; selectedStoryPointItems_ && i < selectedStoryPointItems_->count(); ++i)
            if (auto mapped = counterpart(itemAt(selectedStoryPointItems_.get(), i)))
                selection->addObject(mapped);
        // Selected rows without a counterpart, such as those now filtered out, have been dropped
        // from this array.
        setSelectedStoryPointItems(selection);
        // If the expanded row has no counterpart, this sets none, and the owner is told.
        if (expandedStoryPointItem_)
            setExpandedStoryPointItem(counterpart(expandedStoryPointItem_.get()));
    });
}

// Story points are matched by identity, not contents, as an edit makes a new
// point. A row under the same parent wins; else the last row of the same
// point under another parent.
VXStoryPointMappingBlock VXStoryPointBrowserController::storyPointMappingBlockWithNewItems(const pf::Array* newItems)
{
    // The cast only lets the reference hold the array; the list is not changed. The block keeps it
    // alive for as long as the block exists.
    pf::Ref<pf::Array> items(const_cast<pf::Array*>(newItems));
    return [items](const VXStoryPointBrowserItem* old) -> pf::Ref<VXStoryPointBrowserItem> {
        pf::Ref<VXStoryPointBrowserItem> fallback;
        for (size_t i = 0; old && items && i < items->count(); ++i) {
            auto* candidate = static_cast<VXStoryPointBrowserItem*>(items->objectAtIndex(i));
            if (candidate->type() != old->type())
                continue;
            if (old->type() == VXStoryPointBrowserItem::kStoryPointItem) {
                if (!candidate->storyPoint() || !old->storyPoint()
                    || candidate->storyPoint()->runtimeIdentification() != old->storyPoint()->runtimeIdentification())
                    continue;
                // Kept in case no row has the same parent, as when grouping is switched off or the
                // point moved to another character. A header row gets no such fallback: its object
                // and parent must both match.
                fallback = candidate;
            } else if (!VXObjectsOrNilsEqual(candidate->object(), old->object())) {
                continue;
            }
            // The search ends at the first row with an equal parent, so of several rows of one
            // point in the same group the earliest is taken.
            if (VXObjectsOrNilsEqual(candidate->parent(), old->parent()))
                return pf::Ref<VXStoryPointBrowserItem>(candidate);
        }
        return fallback;
    };
}

// ---- selection and the expanded row

void VXStoryPointBrowserController::setSelectedStoryPointItems(pf::Ref<pf::Array> items)
{
    if (VXObjectsOrNilsEqual(items.get(), selectedStoryPointItems_.get()))
        return;
    selectedStoryPointItems_ = std::move(items);
    trigger("reloadStoryPointSelectionDisplay", 90,
            &VXStoryPointBrowserControllerOwner::reloadStoryPointSelectionDisplayForStoryPointBrowserController);
}

void VXStoryPointBrowserController::setExpandedStoryPointItem(pf::Ref<VXStoryPointBrowserItem> item)
{
    // No comparison here, unlike the selection: setting the same row again still asks the owner to
    // reload it.
    expandedStoryPointItem_ = std::move(item);
    trigger("reloadExpandedItem", 10,
            &VXStoryPointBrowserControllerOwner::reloadExpandedItemForStoryPointBrowserController);
}

std::vector<uint64_t> VXStoryPointBrowserController::selectedStoryPointItemsIndexSet() const
{
    // Worked out on each call from the two arrays, so there is no stored index to go stale after a
    // rebuild.
    return VXStoryBrowserIndexesOfItems(selectedStoryPointItems_.get(), storyPointItems_.get());
}

// ---- filters

void VXStoryPointBrowserController::setTextFilter(const QString& filter)
{
    if (filter == textFilter_)
        return;
    inBatch([&] {
        // Stored before rebuild, which reads the filter from the member. The filter display gets
        // its own trigger, as rebuild does not send one.
        textFilter_ = filter;
        rebuild();
        trigger("reloadFilterDisplay", 0, &VXStoryPointBrowserControllerOwner::reloadFilterDisplayForStoryPointBrowserController);
    });
}

void VXStoryPointBrowserController::setTagFilter(pf::Ref<VXTagSet> filter)
{
    // Two missing filters count as equal, so clearing a filter that is not set does no work.
    if (VXObjectsOrNilsEqual(filter.get(), tagFilter_.get()))
        return;
    inBatch([&] {
        tagFilter_ = std::move(filter);
        rebuild();
        trigger("reloadFilterDisplay", 0, &VXStoryPointBrowserControllerOwner::reloadFilterDisplayForStoryPointBrowserController);
    });
}

void VXStoryPointBrowserController::setMarkerFilter(pf::Ref<pf::Set> filter)
{
    if (VXObjectsOrNilsEqual(filter.get(), markerFilter_.get()))
        return;
    inBatch([&] {
        markerFilter_ = std::move(filter);
        rebuild();
        trigger("reloadFilterDisplay", 0, &VXStoryPointBrowserControllerOwner::reloadFilterDisplayForStoryPointBrowserController);
    });
}

pf::Ref<VXTagSet> VXStoryPointBrowserController::tagRepertoire() const
{
    // The plain pointers are good for this call only, while the map holds the story points.
    std::vector<const VXTagSet*> sets;
    for (uint64_t i = 0; storyPointMap_ && i < storyPointMap_->recordCount(); ++i)
        if (const VXStoryPoint* point = storyPointMap_->records()[i].storyPoint.get())
            sets.push_back(point->tags());
    return VXStoryBrowserTagRepertoire(sets);
}

// ---- changes

void VXStoryPointBrowserController::storyObjectChanged(const pf::Notification& notification)
{
    auto* change = dynamic_cast<const VXSoupModelObjectChangeDescription*>(notification.object);
    // Stories are matched by key, not by object. Without a story, as after purgeModel, each
    // notification ends here.
    if (!change || !story_ || change->soupKey() != story_->soupKey())
        return;
    rebuild();
}

void VXStoryPointBrowserController::purgeModel()
{
    // The owner is not told, so whatever it shows stays until it is changed. A filter set
    // afterwards still rebuilds, and with no map the result is no rows.
    story_ = nullptr;
    storyPointMap_ = nullptr;
    storyPointItems_ = nullptr;
    selectedStoryPointItems_ = nullptr;
    expandedStoryPointItem_ = nullptr;
}
