/*
 * Looks up page ranges by start offset and tells whether floating elements stand past a range's
 * pages; a map without ranges finds nothing.
 */
#include "document/flow/VXPageRange.h"

#include "structures/objects/VXFloatingElementsContainer.h"
#include "document/flow/VXPageMap.h"

#include "foundation/containers/VXOffsetMappedArray.h"

bool VXPageRange::hasOutOfRangeFloaters() const
{
    VXFloatingElementsContainer* elements = floatingElements();
    // Indices start at 0, so in a range of 3 pages a highest index of 3 is already outside.
    return elements && !elements->isEmpty() && elements->maxIndexInPageRange() >= pageModelCount();
}

VXPageRange* VXPageMap::pageRangeForOffset(uint64_t offset) const
{
    VXOffsetMappedArray* ranges = pageRanges();
    return ranges ? pf::as<VXPageRange>(ranges->objectAtOffset(offset)) : nullptr;
}

bool VXPageMap::hasOutOfRangeFloaters() const
{
    if (VXOffsetMappedArray* ranges = pageRanges())
        for (const auto& entry : *ranges)
            if (auto* range = pf::as<VXPageRange>(entry.object.get()); range && range->hasOutOfRangeFloaters())
                return true;
    return false;
}
