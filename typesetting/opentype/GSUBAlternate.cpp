// GSUB lookup type 3: alternate substitution. The first alternate is taken.

#include "typesetting/opentype/VXGSUB.h"

// Replaces the glyph at p in place with the first entry of its alternate set, then reclassifies it
// because its glyph ID has changed; a glyph with no set or an empty one stays as it is.
bool VXGSUB_ApplyAlternateFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult*)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (index == VXOTNotCovered || index >= t.u16(subtable + 4))
        return false;
    const uint16_t offset = t.u16(subtable + 6 + 2 * size_t(index));
    if (offset == 0 || t.u16(subtable + offset) == 0)
        return false;
    ctx.gg->glyphs[p].fGlyphGID = t.u16(subtable + offset + 2);
    VXGSUB_Reclassify(ctx, p);
    return true;
}
