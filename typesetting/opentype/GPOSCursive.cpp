// GPOS lookup type 3: cursive attachment. The next glyph is moved so that its
// entry anchor sits on this glyph's exit anchor; advances stay as they are.

#include "typesetting/opentype/VXGPOS.h"

namespace {

// The entry (0) or exit (1) anchor of the glyph with the coverage index.
bool entryExitAnchor(const VXOTBytes& t, size_t subtable, uint16_t index, int which, VXGGAnchor* anchor)
{
    if (index == VXOTNotCovered || index >= t.u16(subtable + 4))
        return false;
    return VXOTReadAnchor(t, subtable, t.u16(subtable + 6 + 4 * size_t(index) + 2 * which), anchor);
}

}   // namespace

bool VXGPOS_ApplyCursiveFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    const VXOTBytes& t = ctx.t;
    const size_t coverage = subtable + t.u16(subtable + 2);
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (index == VXOTNotCovered)
        return false;
    const uint64_t next = VXOTNextGlyph(ctx, p);
    if (next == VXOTNoGlyph)
        return false;
    VXGGAnchor exit, entry;
    if (!entryExitAnchor(t, subtable, index, 1, &exit)
        || !entryExitAnchor(t, subtable, GetCoverageIndex(t, coverage, VXOTGlyphID(ctx, next)), 0, &entry))
        return false;
    GG_AlignAnchorPoints(ctx.gg, p, next, exit, entry);
    result->consumed = int64_t(next - p);
    return true;
}
