/*
 * Keeps replace items in an array and searches it from the front, leaving equality and order to
 * the items themselves. Equal items are refused on adding, so the first match of a lookup stands
 * for its combination. A lookup hands out the item's own replacement dictionary, not a copy.
 */
#include "structure-operations/replace/VXAttributeReplaceItemArray.h"

#include <algorithm>
#include <vector>

void VXAttributeReplaceItemArray::addAttributeReplaceItem(VXAttributeReplaceItem* item)
{
    if (!item)
        return;
    // The first of two equal items stays, along with any replacement already chosen for it; the
    // new one is dropped.
    for (const auto& member : *array_)
        if (item->isEqual(member.get()))
            return;
    array_->addObject(pf::Ref<pf::Object>(item));
}

VXAttributeReplaceItem* VXAttributeReplaceItemArray::objectAtIndex(uint64_t index) const
{
    return pf::as<VXAttributeReplaceItem>(array_->objectAtIndex(size_t(index)));
}

void VXAttributeReplaceItemArray::sort()
{
    // These references keep the items alive while the array is emptied and refilled below.
    std::vector<pf::Ref<VXAttributeReplaceItem>> items;
    for (const auto& member : *array_)
        items.emplace_back(pf::as<VXAttributeReplaceItem>(member));
    // Stable, so items that compare as 0 keep the order in which they were found.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a && b && a->compare(b.get()) < 0; });
    array_->removeAllObjects();
    for (const auto& item : items)
        array_->addObject(item);
}

bool VXAttributeReplaceItemArray::hasReplacedItems() const
{
    for (const auto& member : *array_)
        if (auto* item = pf::as<VXAttributeReplaceItem>(member); item && item->hasReplacement())
            return true;
    return false;
}

bool VXAttributeReplaceItemArray::containsItemsOfArea(int32_t area) const
{
    for (const auto& member : *array_)
        if (auto* item = pf::as<VXAttributeReplaceItem>(member); item && item->area() == area)
            return true;
    return false;
}

void VXAttributeReplaceItemArray::removeNonReplacedItems()
{
    auto kept = pf::MutableArray::create();
    for (const auto& member : *array_)
        if (auto* item = pf::as<VXAttributeReplaceItem>(member); item && item->hasReplacement())
            kept->addObject(member);
    // The array is exchanged, so a pointer got earlier from array() no longer shows this list;
    // sort, by contrast, refills the same array.
    array_ = kept;
}

pf::Dictionary* VXAttributeReplaceItemArray::findReplacmentForSourceAttributesArea(const pf::Dictionary* attributes,
                                                                                  int32_t area) const
{
    for (const auto& member : *array_)
        if (auto* item = pf::as<VXAttributeReplaceItem>(member);
            item && item->hasMatchingSourceAttributesAndArea(attributes, area))
            return item->replacementAttributes();
    return nullptr;
}
