/*
 * Tests, counts, removes, extracts and compares the dictionary entries whose keys belong to a list
 * of strings. Each key is held with its place in the list, so membership is one lookup and
 * extraction can follow the list's order. A null dictionary counts as an empty one.
 */
#include "model/attributes/keys/VXKeySet.h"

#include "pf/String.h"

#include <algorithm>
#include <vector>

VXKeySet::VXKeySet(const QStringList& keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i)
        order_.insert(keys[i], int(i));
}

bool VXKeySet::contains(const pf::Object* key) const
{
    // The cast gives null for a null key or one that is not a string, so neither belongs to the
    // set.
    auto* text = dynamic_cast<const pf::String*>(key);
    return text && order_.contains(text->value());
}

bool VXKeySet::intersects(const pf::Dictionary* attributes) const
{
    if (attributes)
        for (const auto& entry : *attributes)
            if (contains(entry.key.get()))
                return true;
    return false;
}

void VXKeySet::removeFrom(pf::MutableDictionary* attributes) const
{
    if (!attributes)
        return;
    // Keys are gathered first, because removing entries during the loop would change the
    // dictionary being iterated.
    std::vector<pf::Ref<pf::Object>> found;
    for (const auto& entry : *attributes)
        if (contains(entry.key.get()))
            found.push_back(entry.key);
    for (const auto& key : found)
        attributes->removeObjectForKey(key.get());
}

pf::Ref<pf::MutableDictionary> VXKeySet::extractFrom(const pf::Dictionary* attributes) const
{
    auto extracted = pf::MutableDictionary::create();
    if (!attributes)
        return extracted;
    std::vector<std::pair<int, const pf::Dictionary::Entry*>> found;
    for (const auto& entry : *attributes)
        if (auto* text = dynamic_cast<const pf::String*>(entry.key.get())) {
            auto at = order_.find(text->value());
            if (at != order_.end())
                found.emplace_back(*at, &entry);
        }
    // For the list x, y, z, a source that yields z before x is still extracted as x, then z.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, entry] : found)
        extracted->setObjectForKey(entry->value, entry->key);
    return extracted;
}

uint64_t VXKeySet::countIn(const pf::Dictionary* attributes) const
{
    uint64_t count = 0;
    if (attributes)
        for (const auto& entry : *attributes)
            if (contains(entry.key.get()))
                ++count;
    return count;
}

bool VXKeySet::sameEntriesIn(const pf::Dictionary* a, const pf::Dictionary* b) const
{
    if (a == b)
        return true;
    uint64_t inA = 0;
    if (a)
        for (const auto& entry : *a)
            if (contains(entry.key.get())) {
                ++inA;
                if (!b || !pf::isEqual(entry.value.get(), b->objectForKey(entry.key)))
                    return false;
            }
    // The loop proved that b has a's entries; equal counts rule out extra ones in b.
    return inA == countIn(b);
}
