#pragma once
// The replace items of one kind (character or paragraph combinations) that a
// document holds: each combination once per area, in the order found until
// sorted for display. During replacement it answers, for any attributes met,
// the replacement chosen for them.

#include "structure-operations/replace/VXAttributeReplaceItem.h"

#include "pf/Array.h"

class VXAttributeReplaceItemArray : public pf::Object {
public:
    VXAttributeReplaceItemArray() : array_(pf::MutableArray::create()) {}
    static pf::Ref<VXAttributeReplaceItemArray> create() { return pf::make<VXAttributeReplaceItemArray>(); }

    // Appends the item unless an equal one (same area and combination) is
    // there already.
    void addAttributeReplaceItem(VXAttributeReplaceItem* item);
    uint64_t count() const { return array_->count(); }
    VXAttributeReplaceItem* objectAtIndex(uint64_t index) const;
    // The items themselves (not a copy): the replace sheet builds its rows
    // from them.
    pf::MutableArray* array() const { return array_.get(); }
    // Orders the items by their kind's order: each area one group, in area
    // order.
    void sort();
    // True when some item has a replacement with an entry.
    bool hasReplacedItems() const;
    bool containsItemsOfArea(int32_t area) const;
    // Keeps, in their order, only the items with a replacement that has an
    // entry.
    void removeNonReplacedItems();
    // The replacement of the first item that matches, whatever it holds (it
    // may be none or empty); none when no item matches.
    pf::Dictionary* findReplacmentForSourceAttributesArea(const pf::Dictionary* attributes, int32_t area) const;

    const char* className() const override { return "VXAttributeReplaceItemArray"; }

private:
    pf::Ref<pf::MutableArray> array_;
};
