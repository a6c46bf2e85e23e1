/*
 * Translates between visible rows, items and outline map indexes within one section. The header
 * takes visible index 0 and is made anew on each request, so rows are compared by value and not by
 * address. Lookups by map index rely on the subitems standing in increasing map order, as the
 * builder appends them.
 */
#include "window/outline/VXOutlineBrowserSection.h"

#include "document/maps/VXOutlineMap.h"

#include "pf/String.h"

// The section starts out open. For a closed one the caller passes no subitems and calls
// setIsOpen(false), since visibleItemCount does not look at the open state.
pf::Ref<VXOutlineBrowserSection> VXOutlineBrowserSection::initWithSectionIDSectionTitleSubitems(
    const QString& sectionID, const QString& title, std::vector<pf::Ref<VXOutlineItem>> subitems)
{
    auto section = pf::make<VXOutlineBrowserSection>();
    section->sectionID_ = sectionID;
    section->sectionTitle_ = title;
    section->subitems_ = std::move(subitems);
    return section;
}

pf::Ref<VXOutlineItem> VXOutlineBrowserSection::sectionHeaderItem() const
{
    auto header = VXOutlineItem::create();
    header->type = VXOutlineItemSectionHeader;
    // The identifier tells the headers of two sections apart even when their titles are equal.
    header->object = pf::str(sectionID_);
    header->title = sectionTitle_;
    header->hasSubnodes = true;
    header->isExpanded = isOpen_;
    return header;
}

pf::Ref<VXOutlineItem> VXOutlineBrowserSection::itemAtVisibleIndex(uint64_t index) const
{
    if (index == 0)
        return sectionHeaderItem();
    // The header shifts the rows by one: with three subitems, 1 to 3 are valid and 4 gives null.
    if (!isOpen_ || index > subitems_.size())
        return nullptr;
    return subitems_[index - 1];
}

// Finds an item only if it is equal in all compared fields, the expanded state and map index
// included. An item kept from before a change may therefore not be found; item specs serve that
// purpose.
uint64_t VXOutlineBrowserSection::visibleIndexForItem(const VXOutlineItem* item) const
{
    if (!item)
        return VXOutlineNotFound;
    if (item->type == VXOutlineItemSectionHeader)
        return sectionHeaderItem()->isEqual(item) ? 0 : VXOutlineNotFound;
    if (!isOpen_)
        return VXOutlineNotFound;
    for (size_t i = 0; i < subitems_.size(); ++i) {
        if (subitems_[i]->isEqual(item))
            return i + 1;
    }
    return VXOutlineNotFound;
}

// A binary search that answers a visible index. With rows at map indexes 0, 3 and 7, looking for 5
// gives 2 (the row at 3) when not exact, and VXOutlineNotFound when exact.
uint64_t VXOutlineBrowserSection::visibleItemIndexWithOutlineMapIndexExact(uint64_t mapIndex, bool exact) const
{
    if (subitems_.empty())
        return VXOutlineNotFound;
    // The last row has no successor to compare with in the loop, so it is handled here: 9 in the
    // same example gives 3.
    if (!exact && subitems_.back()->indexInOutlineMap <= mapIndex)
        return subitems_.size();
    uint64_t lower = 0;
    uint64_t upper = subitems_.size();
    while (lower < upper) {
        const uint64_t middle = (lower + upper) / 2;
        const uint64_t at = subitems_[middle]->indexInOutlineMap;
        if (at > mapIndex) {
            upper = middle;
        } else if (at == mapIndex) {
            return middle + 1;
        } else if (!exact && middle + 1 < subitems_.size() && subitems_[middle + 1]->indexInOutlineMap > mapIndex) {
            return middle + 1;
        } else {
            lower = middle + 1;
        }
    }
    return VXOutlineNotFound;
}

uint64_t VXOutlineBrowserSection::visibleIndexOfItemContainingMapIndexOutlineMap(uint64_t mapIndex,
                                                                                 const VXOutlineMap* map) const
{
    // Runs one step past the end, so that the last row is also tried as the container. With rows
    // at 0 and 4, map index 2 stops at the second row and gives 0 if the subtree of the first
    // holds it.
    for (size_t i = 0; i <= subitems_.size(); ++i) {
        if (i < subitems_.size() && subitems_[i]->indexInOutlineMap == mapIndex)
            return i;
        if (i == subitems_.size() || subitems_[i]->indexInOutlineMap > mapIndex) {
            if (i == 0)
                return VXOutlineNotFound;
            const uint64_t previous = subitems_[i - 1]->indexInOutlineMap;
            // The rows may come from a map that has become shorter since, so the index is checked
            // before the map is asked.
            if (!map || previous >= map->count())
                return VXOutlineNotFound;
            const pf::Range subtree = map->quantizeMapIndex(previous);
            return mapIndex >= subtree.location && mapIndex < subtree.location + subtree.length ? i - 1 : VXOutlineNotFound;
        }
    }
    return VXOutlineNotFound;
}
