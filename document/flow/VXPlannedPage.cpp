#include "document/flow/VXPlannedPage.h"

namespace {

const VXPlannedPage* plannedPageAt(const pf::Array* pages, uint64_t index)
{
    return static_cast<const VXPlannedPage*>(pages->objectAtIndex(index));
}

} // namespace

uint64_t planned_page_index_for_offset_with_array(uint64_t offset, const pf::Array* plannedPages)
{
    if (!plannedPages || plannedPages->count() == 0)
        return 0;
    // The last page that starts at or before the offset.
    uint64_t low = 0, high = plannedPages->count();
    while (high - low > 1) {
        uint64_t middle = low + (high - low) / 2;
        if (plannedPageAt(plannedPages, middle)->logicalOffset() <= offset)
            low = middle;
        else
            high = middle;
    }
    // Pages that show no text (a blank page before a page-style break) start
    // where the next one does; the offset belongs to the first that shows it.
    uint64_t start = plannedPageAt(plannedPages, low)->logicalOffset();
    uint64_t first = low;
    while (first > 0 && plannedPageAt(plannedPages, first - 1)->logicalOffset() == start)
        --first;
    for (uint64_t i = first; i <= low; ++i)
        if (plannedPageAt(plannedPages, i)->logicalLength() != 0)
            return i;
    return low;
}
