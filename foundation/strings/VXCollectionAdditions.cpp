/*
 * Runs callers' callbacks over arrays and derives changed dictionaries without touching the
 * originals. The array helpers walk by iterator or index and keep no state between calls. An empty
 * Ref from a callback means no answer: scanWithBlock goes on to the next element, and map leaves
 * the element out. The dictionary helpers change only a mutable copy.
 */
#include "foundation/strings/VXCollectionAdditions.h"

#include "pf/Value.h"

#include <algorithm>

pf::Ref<pf::Object> scanWithBlock(const pf::Array* array, const std::function<pf::Ref<pf::Object>(pf::Object*)>& block)
{
    for (const auto& element : *array)
        if (pf::Ref<pf::Object> found = block(element.get()))
            return found;
    return nullptr;
}

// Elements without an answer leave no gap, so a position in the result need not match the position
// in the source.
pf::Ref<pf::MutableArray> map(const pf::Array* array, const std::function<pf::Ref<pf::Object>(pf::Object*)>& block)
{
    auto out = pf::MutableArray::withCapacity(array->count());
    for (const auto& element : *array)
        if (pf::Ref<pf::Object> mapped = block(element.get()))
            out->addObject(mapped);
    return out;
}

pf::Ref<pf::Array> mapToArrayWithBlock(const pf::Array* array, const std::function<pf::Ref<pf::Object>(pf::Object*)>& block)
{
    return pf::dynamicCast<pf::Array>(map(array, block)->copy());
}

void applyWithBlock(const pf::Array* array, const std::function<void(pf::Object*)>& block)
{
    for (const auto& element : *array)
        block(element.get());
}

void applyOnRangeWithBlock(const pf::Array* array, uint64_t location, uint64_t count,
                           const std::function<void(pf::Object*)>& block)
{
    // The range is not cut to the array's count, so the caller must keep location + count within
    // it; a count of 0 calls nothing.
    for (uint64_t i = location; i < location + count; ++i)
        block(array->objectAtIndex(i));
}

std::set<uint64_t> mapToIndexSetWithValidationBlock(const pf::Array* array, const std::function<bool(pf::Object*)>& block)
{
    std::set<uint64_t> indexes;
    for (uint64_t i = 0; i < array->count(); ++i)
        if (block(array->objectAtIndex(i)))
            indexes.insert(i);
    return indexes;
}

std::set<uint64_t> mapToIndexSetWithIndexMappingBlock(const pf::Array* array,
                                                      const std::function<uint64_t(pf::Object*)>& block)
{
    std::set<uint64_t> indexes;
    for (const auto& element : *array) {
        uint64_t index = block(element.get());
        // UINT64_MAX is the callback's way to skip an element. Elements that answer the same index
        // share one entry in the set.
        if (index != UINT64_MAX)
            indexes.insert(index);
    }
    return indexes;
}

pf::Object* binaryScanWithBlock(const pf::Array* array, const std::function<int(pf::Object*)>& block)
{
    // The wanted element, if there is one, lies in the half-open span from low up to but not
    // including high. With five elements and the match at index 3, the middles tried are 2, 4 and
    // 3.
    uint64_t low = 0, high = array->count();
    while (low < high) {
        uint64_t middle = (low + high) / 2;
        pf::Object* element = array->objectAtIndex(middle);
        switch (block(element)) {
        case 0: return element;
        case 1: low = middle + 1; break;
        // The middle is already ruled out, so high may stand on it. Each answer other than 0 and 1
        // leads here.
        default: high = middle; break;
        }
    }
    return nullptr;
}

pf::Rect calcRectUnion(const pf::Array* rects)
{
    pf::Rect total = pf::ZeroRect;
    for (const auto& element : *rects) {
        auto value = pf::as<pf::Value>(element);
        pf::Rect r = value ? value->rectValue() : pf::ZeroRect;
        // While the total is empty the next rectangle replaces it, so the zero rectangle it starts
        // from is never joined in. An element that is not a boxed value counts as a zero
        // rectangle.
        total = pf::rectIsEmpty(total) ? r : pf::rectUnion(total, r);
    }
    return total;
}

bool hasObjectsForKeys(const pf::Dictionary* d, const QStringList& keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return d->objectForKey(k) != nullptr; });
}

pf::Ref<pf::Dictionary> dictionaryByRemovingEntriesForKeys(const pf::Dictionary* d, const QStringList& keys)
{
    // This hands back the same object, not a copy, and also does so for an empty key list. The
    // const_cast is there only to build the Ref, so callers must treat the result as read-only.
    if (!hasObjectsForKeys(d, keys))
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(d));
    pf::Ref<pf::MutableDictionary> copy = d->mutableCopy();
    for (const QString& key : keys)
        copy->removeObjectForKey(key);
    return copy;
}

pf::Ref<pf::Dictionary> dictionaryByAddingEntriesFromDictionary(const pf::Dictionary* d, const pf::Dictionary* other)
{
    pf::Ref<pf::MutableDictionary> copy = d->mutableCopy();
    // Without another dictionary the result is still a new copy.
    if (other)
        copy->addEntriesFromDictionary(other);
    return copy;
}

pf::Object* objectForKeyOrDefault(const pf::Dictionary* d, const QString& key, pf::Object* fallback)
{
    pf::Object* value = d->objectForKey(key);
    return value ? value : fallback;
}
