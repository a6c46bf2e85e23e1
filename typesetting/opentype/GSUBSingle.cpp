// GSUB lookup type 1: single substitution.

#include "typesetting/opentype/VXGSUB.h"

namespace {

// Reclassifying after the write keeps fGlyphDefinition in step with the new glyph ID; otherwise
// later lookup flags would judge the substitute by the class of the glyph it replaced.
void substitute(VXOTApplyContext& ctx, uint64_t p, uint16_t glyph)
{
    ctx.gg->glyphs[p].fGlyphGID = glyph;
    VXGSUB_Reclassify(ctx, p);
}

}   // namespace

bool VXGSUB_ApplySingleFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult*)
{
    const uint16_t glyph = VXOTGlyphID(ctx, p);
    if (VXOTFirstCoverageIndex(ctx, subtable, ctx.t.u16(subtable + 2), p) == VXOTNotCovered)
        return false;
    substitute(ctx, p, uint16_t(glyph + ctx.t.u16(subtable + 4)));   // the delta wraps modulo 65536
    return true;
}

bool VXGSUB_ApplySingleFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult*)
{
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, ctx.t.u16(subtable + 2), p);
    // Coverage may name more glyphs than the substitute array holds; such a glyph stays unchanged.
    if (index == VXOTNotCovered || index >= ctx.t.u16(subtable + 4))
        return false;
    substitute(ctx, p, ctx.t.u16(subtable + 6 + 2 * size_t(index)));
    return true;
}
