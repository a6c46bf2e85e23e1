#include "document/format/VXTarsinXMLRunAttributeMemo.h"

bool VXTarsinXMLRunAttributeMemo::alike(const pf::Dictionary* a, const pf::Dictionary* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->count() != b->count())
        return false;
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
    if (span != mergedSpan_ || enclosing != mergedEnclosing_) {
        auto merging = span->mutableCopy();
        merging->addEntriesFromDictionary(enclosing.get());
        merged_ = merging->moveToDictionary();
        mergedSpan_ = span;
        mergedEnclosing_ = enclosing;
    }
    return merged_;
}
