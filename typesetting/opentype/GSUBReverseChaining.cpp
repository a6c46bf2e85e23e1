// GSUB lookup type 8: reverse chained single substitution. The lookup walk
// goes backwards for this type (VXOTApplyLookup); the glyph count never changes.

#include "typesetting/opentype/VXGSUB.h"

bool VXGSUB_ApplyReverseChainingContextFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p,
                                               VXOTApplyResult*)
{
    uint16_t index = 0, count = 0;
    size_t substitutes = 0;
    if (!MatchReverseChainingCoverageSubrule(ctx, subtable, p, &index, &substitutes, &count) || index >= count)
        return false;
    ctx.gg->glyphs[p].fGlyphGID = ctx.t.u16(substitutes + 2 * size_t(index));
    VXGSUB_Reclassify(ctx, p);
    return true;
}
