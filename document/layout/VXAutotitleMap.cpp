/*
 * Turns autotitle indexes into text offsets for an empty map, which a filling map extends by
 * overriding the count and the offset lookup.
 */
#include "VXAutotitleMap.h"

#include "VXExceptionNames.h"

#include "pf/Error.h"

uint64_t VXAutotitleMap::elementOffsetAtIndex(uint64_t index) const
{
    (void)index;
    throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("index out of bounds"));
}

uint64_t VXAutotitleMap::mapLocationToTextOffset(uint64_t location) const
{
    const uint64_t count = elementsCount();
    if (location < count)
        return elementOffsetAtIndex(location);
    if (location == count)
        return totalTextLength();
    throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("location out of bounds"));
}

pf::Range VXAutotitleMap::mapRangeToTextRange(pf::Range mapRange) const
{
    const uint64_t start = mapLocationToTextOffset(mapRange.location);
    const uint64_t end = mapLocationToTextOffset(pf::maxRange(mapRange));
    // With no entries, location 0 is also the count, so the range (0, 0) becomes an empty range at
    // the text's end.
    return pf::makeRange(start, end > start ? end - start : 0);
}
