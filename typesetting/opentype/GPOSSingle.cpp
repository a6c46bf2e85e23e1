// GPOS lookup type 1: single adjustment.

#include "typesetting/opentype/VXGPOS.h"

// Adjusts one glyph by a value record: format 1 has a single record for all covered glyphs, format
// 2 has an array picked by coverage index.
bool VXGPOS_ApplySingleAdjustmentFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult*)
{
    const VXOTBytes& t = ctx.t;
    if (VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p) == VXOTNotCovered)
        return false;
    GG_AdjustPositionAndAdvance(ctx.gg, p, ResolveValueRecord(t, t.u16(subtable + 4), subtable + 6));
    return true;
}

bool VXGPOS_ApplySingleAdjustmentFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult*)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (index == VXOTNotCovered || index >= t.u16(subtable + 6))
        return false;
    const uint16_t format = t.u16(subtable + 4);
    // ValueRecordSize counts 16-bit fields, hence the factor 2: with 2 fields per record, index 3
    // starts at byte 8 + 2 * 2 * 3 = 20 of the subtable.
    const size_t record = subtable + 8 + 2 * size_t(ValueRecordSize(format)) * index;
    GG_AdjustPositionAndAdvance(ctx.gg, p, ResolveValueRecord(t, format, record));
    return true;
}
