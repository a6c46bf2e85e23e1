/*
 * Gathers what the story lists need from arrays of model objects: the distinct tags of many sets
 * in value order, and the ascending positions of items among rows.
 */
#include "window/story/VXStoryBrowserSupport.h"

#include "attributes/values/VXTag.h"
#include "attributes/values/VXTagSet.h"

#include "pf/Geometry.h"

#include <algorithm>

pf::Ref<VXTagSet> VXStoryBrowserTagRepertoire(const std::vector<const VXTagSet*>& tagSets)
{
    auto tags = pf::MutableArray::create();
    for (const VXTagSet* set : tagSets)
        for (size_t i = 0; set && set->tags() && i < set->tags()->count(); ++i) {
            pf::Object* tag = set->tags()->objectAtIndex(i);
            // Tags are matched with containsObject, so one held by two sets goes in once; a null
            // set adds nothing.
            if (dynamic_cast<VXTag*>(tag) && !tags->containsObject(tag))
                tags->addObject(pf::Ref<pf::Object>(tag));
        }
    tags->sort([](const pf::Object* a, const pf::Object* b) {
        return static_cast<const VXTag*>(a)->value().localeAwareCompare(static_cast<const VXTag*>(b)->value()) < 0;
    });
    return VXTagSet::tagSetWithTags(tags.get());
}

std::vector<uint64_t> VXStoryBrowserIndexesOfItems(const pf::Array* items, const pf::Array* rows)
{
    std::vector<uint64_t> indexes;
    for (size_t i = 0; items && rows && i < items->count(); ++i) {
        uint64_t index = rows->indexOfObject(items->objectAtIndex(i));
        if (index != pf::NotFound)
            indexes.push_back(index);
    }
    // Two equal items find the same first row: found positions 4, 1, 4 become 1, 4.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}
