// GSUB lookup type 2: multiple substitution, one glyph into a sequence.

#include "typesetting/opentype/VXGSUB.h"

bool VXGSUB_ApplyMultipleFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (index == VXOTNotCovered || index >= t.u16(subtable + 4))
        return false;
    const uint16_t offset = t.u16(subtable + 6 + 2 * size_t(index));
    if (offset == 0)
        return false;
    const size_t sequence = subtable + offset;
    const uint16_t length = t.u16(sequence);
    // An empty sequence would delete the glyph; it is not applied, so the
    // walk moves on instead of trying the same glyph again.
    if (length == 0)
        return false;
    if (length > 1 && ctx.gg->count + length - 1 > ctx.budget->glyphLimit)
        return false;
    if (length > 1)
        GG_OneToMany(ctx.gg, p, length);
    for (uint16_t k = 0; k < length; ++k) {
        ctx.gg->glyphs[p + k].fGlyphGID = t.u16(sequence + 2 + 2 * size_t(k));
        VXGSUB_Reclassify(ctx, p + k);
    }
    result->consumed = length;
    result->change = length - 1;
    return true;
}
