#include "document/flow/VXLentPages.h"

#include "foundation/logging/VXLog.h"

namespace {

// Each lent member takes a count of its own; old keeps its references.
void retainLentPages(const pf::Array* pages, const std::vector<VXKeptPageRun>& lent)
{
    const std::vector<pf::Ref<pf::Object>>& members = pages->objects();
    for (const VXKeptPageRun& run : lent)
        for (uint64_t i = run.start; i < run.start + run.count && i < members.size(); ++i)
            if (members[i])
                members[i]->retain();
}

// Whether the lent stretches still stand at their places in old: only then
// may old's references move over, each to the member that shows the same
// page. A stretch was lent where old held its pages, and nothing writes
// old while the flow runs (the line cache, the flow's checks and the column
// provider hold it read-only; its giver replaces its pages only after the
// flow), so each stretch's ends are compared, not every member: they tell
// an old array emptied, cut short or a stretch named at other places.
bool lentPagesStandInOld(const pf::Array* pages, const pf::MutableArray* old,
                         const std::vector<VXKeptPageRun>& lent)
{
    const std::vector<pf::Ref<pf::Object>>& members = pages->objects();
    const std::vector<pf::Ref<pf::Object>>& before = old->objects();
    for (const VXKeptPageRun& run : lent) {
        if (run.count == 0)
            continue;
        if (run.start + run.count > members.size() || run.oldStart + run.count > before.size())
            return false;
        const uint64_t last = run.count - 1;
        if (members[run.start].get() != before[run.oldStart].get() ||
            members[run.start + last].get() != before[run.oldStart + last].get())
            return false;
    }
    return true;
}

} // namespace

bool VXSettleLentPages(const pf::Array* pages, pf::MutableArray* old, const std::vector<VXKeptPageRun>& lent)
{
    if (lent.empty() || !pages)
        return false;
    // The holder that gave the old pages up is the one owner left: anyone
    // else still holding them (a view showing them) must see them whole.
    const bool handOver = old && old->retainCount() == 1 && lentPagesStandInOld(pages, old, lent);
    if (!handOver) {
        if (old && old->retainCount() == 1)
            VXLog_imp(1, "VXSettleLentPages: a lent page is not where the old pages hold it; it is retained");
        retainLentPages(pages, lent);
        return false;
    }
    std::vector<pf::Ref<pf::Object>>& before = old->mutableObjects();
    for (const VXKeptPageRun& run : lent)
        for (uint64_t i = run.oldStart; i < run.oldStart + run.count; ++i)
            before[i].detach();   // its count is the new member's now
    // What is left are the pages the flow laid out again: released here.
    old->removeAllObjects();
    return true;
}
