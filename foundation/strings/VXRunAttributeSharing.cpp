/*
 * Pools attribute dictionaries in a hash set, so that equal ones are replaced by the first one
 * seen. The hash and the comparison both take values by address, and must go on agreeing for
 * lookups to work. A pooled dictionary must not change while it is in the set, as its place there
 * rests on its entries.
 */
#include "foundation/strings/VXRunAttributeSharing.h"

#include "foundation/strings/VXAttributedStringAdditions.h"

#include <functional>

size_t VXRunAttributeSharing::SameEntriesHash::operator()(const pf::Ref<pf::Dictionary>& d) const
{
    // Summed, as entries may stand in any order.
    size_t h = d->count();
    for (const auto& entry : *d)
        h += pf::hashMix(pf::hashCombine(pf::hashOf(entry.key.get()), std::hash<const void*>()(entry.value.get())));
    return h;
}

bool VXRunAttributeSharing::SameEntries::operator()(const pf::Ref<pf::Dictionary>& a, const pf::Ref<pf::Dictionary>& b) const
{
    if (a == b)
        return true;
    if (a->count() != b->count())
        return false;
    // With equal counts, finding each entry of a in b is enough; b can hold no further key.
    for (const auto& entry : *a)
        if (b->objectForKey(entry.key.get()) != entry.value.get())
            return false;
    return true;
}

void VXRunAttributeSharing::shareInRange(pf::MutableAttributedString* text, pf::Range range)
{
    if (!text || range.length == 0)
        return;
    mapAttributesInRangeWithBlock(text, range, [&](pf::Dictionary* attributes) {
        if (!attributes || attributes->isEmpty())
            return pf::Ref<pf::Dictionary>();
        auto [known, added] = seen_.insert(pf::Ref<pf::Dictionary>(attributes));
        // An empty answer leaves the run alone, which is right when its dictionary has just become
        // the shared one or already is it.
        if (added || known->get() == attributes)
            return pf::Ref<pf::Dictionary>();
        return *known;
    });
}

pf::Ref<pf::Dictionary> VXRunAttributeSharing::shared(const pf::Ref<pf::Dictionary>& attributes)
{
    if (!attributes || attributes->isEmpty())
        return attributes;
    return *seen_.insert(attributes).first;
}
