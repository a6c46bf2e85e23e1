#include "document/flow/VXLentPages.h"

#include "foundation/logging/VXLog.h"

#include <algorithm>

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

// The tail begins where pages end, its old places are among old's, and
// after those of a first stretch lent at the same places.
bool tailStandsInOld(const pf::Array* pages, const pf::MutableArray* old, const std::vector<VXKeptPageRun>& lent,
                     const VXKeptPageRun& tail)
{
    if (tail.count == 0)
        return true;
    const bool headInPlace = !lent.empty() && lent.front().start == 0 && lent.front().oldStart == 0;
    return old && tail.start == pages->count() && tail.oldStart + tail.count <= old->count() &&
           (!headInPlace || tail.oldStart >= lent.front().count);
}

// The tail copied from old, each page with a count of its own.
void appendTailRetained(pf::MutableArray* pages, const pf::MutableArray* old, const VXKeptPageRun& tail)
{
    const std::vector<pf::Ref<pf::Object>>& before = old->objects();
    std::vector<pf::Ref<pf::Object>>& members = pages->mutableObjects();
    members.insert(members.end(), before.begin() + int64_t(tail.oldStart),
                   before.begin() + int64_t(tail.oldStart + tail.count));
}

// pages become old's storage with old's places before the tail replaced by
// the flow's pages: old's references to the pages kept at their places from
// the first on (the first lent stretch, when it starts both arrays) and to
// the tail stay as they are; those to pages lent elsewhere become the
// members' counts; the rest (pages laid out again, old pages after the
// tail) are released. Only the flow's own stretch is moved in, and old's
// tail moved along where the flow changed the count of pages before it.
void spliceIntoOld(pf::MutableArray* pages, pf::MutableArray* old, const std::vector<VXKeptPageRun>& lent,
                   const VXKeptPageRun& tail)
{
    std::vector<pf::Ref<pf::Object>>& members = pages->mutableObjects();
    std::vector<pf::Ref<pf::Object>>& before = old->mutableObjects();
    const bool headInPlace = !lent.empty() && lent.front().start == 0 && lent.front().oldStart == 0;
    const uint64_t head = headInPlace ? lent.front().count : 0;
    for (size_t r = headInPlace ? 1 : 0; r < lent.size(); ++r)
        for (uint64_t i = lent[r].oldStart; i < lent[r].oldStart + lent[r].count; ++i)
            before[i].detach();   // its count is the new member's now
    for (uint64_t i = 0; i < head; ++i)
        members[i].detach();   // old's reference at the same place stays
    before.resize(tail.oldStart + tail.count);
    for (uint64_t i = head; i < tail.oldStart; ++i)
        before[i] = nullptr;   // laid out again (lent ones were detached above)
    const uint64_t fresh = members.size() - head;
    const uint64_t replaced = tail.oldStart - head;
    const auto tailAt = before.begin() + int64_t(tail.oldStart);
    if (fresh > replaced)
        before.insert(tailAt, fresh - replaced, pf::Ref<pf::Object>());
    else if (fresh < replaced)
        before.erase(before.begin() + int64_t(head + fresh), tailAt);
    std::move(members.begin() + int64_t(head), members.end(), before.begin() + int64_t(head));
    members = std::move(before);
    before.clear();
}

} // namespace

bool VXSettleLentPages(pf::MutableArray* pages, pf::MutableArray* old, const std::vector<VXKeptPageRun>& lent,
                       const VXKeptPageRun& tail)
{
    if (!pages) {
        if (tail.count > 0)
            VXLog_imp(1, "VXSettleLentPages: no pages to put the lent tail into; it is left out");
        return false;
    }
    if (lent.empty() && tail.count == 0)
        return false;
    const bool tailStands = tailStandsInOld(pages, old, lent, tail);
    if (!tailStands)
        VXLog_imp(1, "VXSettleLentPages: the lent tail is not among the old pages; it is left out");
    // The holder that gave the old pages up is the one owner left: anyone
    // else still holding them (a view showing them) must see them whole.
    const bool handOver =
        old && old->retainCount() == 1 && tailStands && lentPagesStandInOld(pages, old, lent);
    if (!handOver) {
        if (old && old->retainCount() == 1 && tailStands)
            VXLog_imp(1, "VXSettleLentPages: a lent page is not where the old pages hold it; it is retained");
        retainLentPages(pages, lent);
        if (tail.count > 0 && tailStands)
            appendTailRetained(pages, old, tail);
        return false;
    }
    if (tail.count > 0) {
        spliceIntoOld(pages, old, lent, tail);
        return true;
    }
    std::vector<pf::Ref<pf::Object>>& before = old->mutableObjects();
    for (const VXKeptPageRun& run : lent)
        for (uint64_t i = run.oldStart; i < run.oldStart + run.count; ++i)
            before[i].detach();   // its count is the new member's now
    // What is left are the pages the flow laid out again: released here.
    old->removeAllObjects();
    return true;
}
