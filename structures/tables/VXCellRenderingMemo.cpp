/*
 * Finds the attribute set a run is written with, rendering an immutable set when it is first met
 * and taking later answers from the map or from the last set asked for.
 */
#include "structures/tables/VXCellRenderingMemo.h"

#include "structures/tables/VXResolvedTableCellAttributes.h"

pf::Dictionary* VXCellRenderingMemo::renderedSet(pf::Dictionary* run)
{
    if (run == lastSet_ && run)
        return lastRendered_;
    if (!run)
        return nullptr;
    if (pf::as<pf::MutableDictionary>(run)) {
        pf::Ref<pf::Dictionary> rendered = resolved_->renderedRunAttributes(run);
        if (!rendered)
            return run;
        // A mutable set is rendered afresh on each call, and the result is held here because the
        // caller gets a bare pointer.
        unkept_.push_back(rendered);
        return rendered.get();
    }
    auto [found, added] = answers_.try_emplace(run);
    if (added)
        found->second = Answer{pf::Ref<pf::Dictionary>(run), resolved_->renderedRunAttributes(run)};
    // Both bare pointers stay valid because answers_ holds the sets and drops none.
    lastSet_ = run;
    lastRendered_ = found->second.rendered ? found->second.rendered.get() : run;
    return lastRendered_;
}

bool VXCellRenderingMemo::changesString(const pf::AttributedString* text)
{
    if (!text)
        return false;
    for (uint64_t offset = 0; offset < text->length();) {
        pf::Range run;
        pf::Dictionary* attributes = text->attributesAtIndex(offset, &run);
        if (renderedSet(attributes) != attributes)
            return true;
        offset = run.location + run.length;
    }
    return false;
}
