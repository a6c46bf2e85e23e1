/*
 * Answers questions about a dictionary by walking its entries and testing each key, first against
 * a 1024-bit filter and then against the hash. The filter can pass a foreign key but never rejects
 * one of the set, so the hash has the last word. Both are filled in the constructor and only read
 * afterwards.
 */
#include "attributes/keys/VXKeySet.h"

#include "pf/String.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

VXKeySet::VXKeySet(const QStringList& keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A key listed twice keeps its last place, since insert replaces the value.
        order_.insert(keys[i], int(i));
        const size_t bit = filterBit(keys[i]);
        filter_[bit / 64] |= uint64_t(1) << (bit % 64);
    }
}

// For "margins" the sum is 7 * 61 + 109 * 7 + 115 = 1305, which gives bit 281: word 4, bit 25 of
// the filter. The modulus must stay equal to the filter's 16 * 64 bits.
size_t VXKeySet::filterBit(const QString& key)
{
    // An empty key has no first or last unit to read.
    if (key.isEmpty())
        return 0;
    const size_t length = size_t(key.size());
    return (length * 61 + size_t(key.front().unicode()) * 7 + size_t(key.back().unicode())) % 1024;
}

bool VXKeySet::mayHold(const QString& key) const
{
    const size_t bit = filterBit(key);
    return (filter_[bit / 64] >> (bit % 64)) & 1;
}

// The text of a key that may be in the set, or none. Keys are plain boxed
// strings: their exact type is checked first, which costs far less than a
// dynamic cast.
const QString* VXKeySet::keyText(const pf::Object* key) const
{
    const pf::String* text = nullptr;
    if (key && typeid(*key) == typeid(pf::String))
        text = static_cast<const pf::String*>(key);
    else
        text = dynamic_cast<const pf::String*>(key);
    // The answer points into the key object and is valid only while that object lives.
    return text && mayHold(text->value()) ? &text->value() : nullptr;
}

bool VXKeySet::contains(const pf::Object* key) const
{
    const QString* text = keyText(key);
    return text && order_.contains(*text);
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
    // The keys are gathered first because removing an entry would disturb the walk; the references
    // keep them alive until they are removed.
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
    // The pointers stay good because the source dictionary is not changed here.
    std::vector<std::pair<int, const pf::Dictionary::Entry*>> found;
    for (const auto& entry : *attributes)
        if (const QString* text = keyText(entry.key.get())) {
            auto at = order_.find(*text);
            if (at != order_.end())
                found.emplace_back(*at, &entry);
        }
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
    // Each entry of a has an equal one in b by now, so equal counts mean that b holds no further
    // key of the set. A missing dictionary counts as an empty one.
    return inA == countIn(b);
}
