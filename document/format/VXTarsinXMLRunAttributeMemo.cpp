/*
 * Freezes a run's attribute sets through one kept copy per slot, and merges two frozen sets
 * through a small ring of results. The ring is searched by pointer, so merges are reused only when
 * callers pass the very sets that freezing returned.
 */
#include "document/format/VXTarsinXMLRunAttributeMemo.h"

bool VXTarsinXMLRunAttributeMemo::alike(const pf::Dictionary* a, const pf::Dictionary* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->count() != b->count())
        return false;
    // Counts are equal here, so this second iterator cannot run past its end.
    auto other = b->begin();
    for (const pf::Dictionary::Entry& entry : *a) {
        const pf::Dictionary::Entry& theirs = *other;
        ++other;
        if (!entry.key->isEqual(theirs.key.get()))
            return false;
        if (entry.value != theirs.value && !entry.value->isEqual(theirs.value.get()))
            return false;
    }
    return true;
}

pf::Ref<pf::Dictionary> VXTarsinXMLRunAttributeMemo::frozen(pf::Ref<pf::Dictionary>& kept, const pf::Dictionary* attributes)
{
    if (!kept || !alike(kept.get(), attributes))
        kept = pf::dynamicCast<pf::Dictionary>(attributes->copy());
    return kept;
}

pf::Ref<pf::Dictionary> VXTarsinXMLRunAttributeMemo::merged(const pf::Ref<pf::Dictionary>& span,
                                                           const pf::Ref<pf::Dictionary>& enclosing)
{
    if (enclosing->isEmpty())
        return span;
    // Unused slots hold null sets and cannot match, as enclosing was dereferenced above.
    for (const Merge& merge : merges_)
        if (merge.span == span && merge.enclosing == enclosing)
            return merge.merged;
    auto merging = span->mutableCopy();
    merging->addEntriesFromDictionary(enclosing.get());
    Merge& made = merges_[nextMerge_];
    // Slots go 0, 1, 2, 3, 0: a fifth new merge replaces the oldest.
    nextMerge_ = (nextMerge_ + 1) % kMerges;
    made = {span, enclosing, merging->moveToDictionary()};
    return made.merged;
}
