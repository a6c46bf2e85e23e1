#include "docx/import/VXDXIAttributeSharing.h"

#include <algorithm>
#include <typeinfo>

namespace {

// A dictionary nobody can change: only such are kept or keyed on, since a
// mutable one could hold other entries by the time it is met again. (The
// class itself, not a cast: this is asked for every run.)
bool isFrozen(const pf::Dictionary* attributes) { return attributes && typeid(*attributes) == typeid(pf::Dictionary); }

} // namespace

pf::Ref<pf::Dictionary> VXDXIAttributeSharing::shared(const pf::Ref<pf::Dictionary>& attributes)
{
    if (!isFrozen(attributes.get()))
        return attributes;
    for (const pf::Ref<pf::Dictionary>& kept : sharedSets_)
        if (kept && (kept == attributes || kept->isEqual(attributes.get())))
            return kept;
    sharedSets_[nextShared_] = attributes;
    nextShared_ = (nextShared_ + 1) % kKept;
    return attributes;
}

pf::Ref<pf::Dictionary> VXDXIAttributeSharing::merged(pf::Dictionary* current, const pf::Dictionary* added)
{
    if (!added)
        return pf::Ref<pf::Dictionary>(current);
    const bool keyed = isFrozen(current) && isFrozen(added);
    if (keyed)
        for (const Merge& merge : merges_)
            if (merge.current.get() == current && merge.added.get() == added)
                return merge.result;
    // A run of no attributes takes the added set itself (a copy would be
    // equal to it).
    if (current && current->isEmpty() && isFrozen(added))
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(added));
    pf::Ref<pf::Dictionary> result;
    bool holds = current != nullptr;
    if (current)
        for (auto& entry : *added)
            if (!pf::isEqual(current->objectForKey(entry.key), entry.value.get())) {
                holds = false;
                break;
            }
    if (holds) {
        result = pf::Ref<pf::Dictionary>(current);
    } else {
        pf::Ref<pf::MutableDictionary> made = current ? current->mutableCopy() : pf::MutableDictionary::create();
        made->addEntriesFromDictionary(added);
        result = shared(made->moveToDictionary());
    }
    if (keyed) {
        merges_[nextMerge_] = {pf::Ref<pf::Dictionary>(current), pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(added)), result};
        nextMerge_ = (nextMerge_ + 1) % kKept;
    }
    return result;
}

namespace {

// Each run of the range takes the set `restyle` makes of its own; a run
// whose set comes back unchanged is left as it is.
template <class Restyle>
void restyleRunsInRange(pf::MutableAttributedString* output, pf::Range range, Restyle&& restyle)
{
    const uint64_t end = range.location + range.length;
    for (uint64_t at = range.location; at < end;) {
        pf::Range run;
        pf::Dictionary* current = output->attributesAtIndex(at, &run);
        const uint64_t stretch = std::min(end, run.location + run.length) - at;
        pf::Ref<pf::Dictionary> result = restyle(current);
        if (result.get() != current)
            output->setAttributesRange(result, pf::makeRange(at, stretch));
        at += stretch;
    }
}

} // namespace

void VXDXIAttributeSharing::addAttributesRange(pf::MutableAttributedString* output, const pf::Dictionary* added, pf::Range range)
{
    if (!added || added->isEmpty() || range.length == 0 || range.location + range.length > output->length()) {
        // The string's own checks and answers for these.
        output->addAttributesRange(added, range);
        return;
    }
    restyleRunsInRange(output, range, [&](pf::Dictionary* current) { return merged(current, added); });
}

void VXDXIAttributeSharing::addTwoSetsRange(pf::MutableAttributedString* output, VXDXIAttributeSharing& firstSharing,
                                            const pf::Dictionary* first, const pf::Dictionary* second, pf::Range range)
{
    if (!first || first->isEmpty() || !second || second->isEmpty() || range.length == 0
        || range.location + range.length > output->length()) {
        firstSharing.addAttributesRange(output, first, range);
        addAttributesRange(output, second, range);
        return;
    }
    restyleRunsInRange(output, range, [&](pf::Dictionary* current) {
        pf::Ref<pf::Dictionary> once = firstSharing.merged(current, first);
        return merged(once.get(), second);
    });
}
