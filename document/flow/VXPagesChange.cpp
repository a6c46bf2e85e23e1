/*
 * Compares two page arrays by object identity, inward from both ends, stopping at the first
 * difference on each side.
 */
#include "document/flow/VXPagesChange.h"

#include "pf/Array.h"

VXPagesChange VXPagesChange::betweenArrays(const pf::Array* old, const pf::Array* now)
{
    VXPagesChange ends{old ? old->count() : 0, now ? now->count() : 0, 0, 0};
    if (!old || !now)
        return ends;
    const uint64_t shorter = std::min(ends.oldCount, ends.newCount);
    const pf::Ref<pf::Object>* before = old->objects().data();
    const pf::Ref<pf::Object>* after = now->objects().data();
    while (ends.sameAtStart < shorter && before[ends.sameAtStart].get() == after[ends.sameAtStart].get())
        ++ends.sameAtStart;
    // Bounded by what the start left over, so no page counts twice: A A against A A A gives 2 and
    // 0.
    while (ends.sameAtEnd < shorter - ends.sameAtStart &&
           before[ends.oldCount - 1 - ends.sameAtEnd].get() == after[ends.newCount - 1 - ends.sameAtEnd].get())
        ++ends.sameAtEnd;
    return ends;
}
