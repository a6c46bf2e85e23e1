/*
 * Traces a glyph back to the features that can act on it, with the log as its output. FindLookup
 * walks the LookupList for lookups covering the glyph and hands each index to
 * lookupIndexToFeatureIndex, which scans the FeatureList for features naming it.
 */
#include "typesetting/opentype/VXOTDiagnostics.h"

#include "foundation/logging/VXLog.h"
#include "typesetting/opentype/VXOTCommon.h"
#include "typesetting/opentype/VXOTLayoutTable.h"

int lookupIndexToFeatureIndex(const VXOTBytes& t, uint16_t lookupIndex)
{
    const size_t list = t.u16(6);
    const uint16_t features = list ? t.u16(list) : 0;
    int found = 0;
    for (size_t f = 0; f < features; ++f) {
        const size_t record = list + 2 + 6 * f;
        const uint16_t offset = t.u16(record + 4);
        if (!offset)
            continue;
        const size_t feature = list + offset;
        const uint16_t count = t.u16(feature + 2);
        for (size_t k = 0; k < count; ++k) {
            if (t.u16(feature + 4 + 2 * k) != lookupIndex)
                continue;
            const uint32_t tag = t.u32(record);
            // The tag's four bytes are logged as decimal numbers run together, so 'liga' shows as
            // 10810510397.
            VXLog_imp(1, "Found one for feature index: %d Tag:%u%u%u%u", int(f), unsigned(tag >> 24),
                      unsigned((tag >> 16) & 0xFF), unsigned((tag >> 8) & 0xFF), unsigned(tag & 0xFF));
            // Leaving the list at the first hit counts a feature once even if it names the lookup
            // twice.
            ++found;
            break;
        }
    }
    return found;
}

void FindLookup(const VXOTBytes& t, uint16_t lookupType, uint16_t glyph)
{
    const uint16_t lookups = VXOTLookupCount(t);
    for (uint16_t i = 0; i < lookups; ++i) {
        const VXOTLookup lookup = VXOTGetLookup(t, i);
        if (lookup.offset == 0 || lookup.type != lookupType)
            continue;
        for (uint16_t k = 0; k < lookup.subtableCount; ++k) {
            const size_t subtable = VXOTLookupSubtable(t, lookup, k);
            const uint16_t coverage = subtable ? t.u16(subtable + 2) : 0;
            if (coverage && GetCoverageIndex(t, subtable + coverage, glyph) != VXOTNotCovered) {
                lookupIndexToFeatureIndex(t, i);
                // One covering subtable is enough; going on would log the same features again for
                // the lookup's other subtables.
                break;
            }
        }
    }
}

void LogCovarageTable(const VXOTBytes&, size_t) {}
