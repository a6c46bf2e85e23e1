// GPOS lookup type 3: cursive attachment. The next glyph is moved so that its
// entry anchor sits on this glyph's exit anchor, and the glyphs after it
// follow horizontally, so the chain keeps its distance to what comes next.
// Vertically the first glyph of a chain stays where it was and the others
// hang from it; with the lookup's right-to-left flag it is the last glyph
// that stays, and the chain hangs from its end (the rule of the OpenType
// format, which Nastaliq fonts rely on: their words end on the baseline).

#include "typesetting/opentype/VXGPOS.h"

namespace {

constexpr uint16_t kLookupRightToLeft = 0x0001;

// The entry (0) or exit (1) anchor of the glyph with the coverage index.
bool entryExitAnchor(const VXOTBytes& t, size_t subtable, uint16_t index, int which, VXGGAnchor* anchor)
{
    if (index == VXOTNotCovered || index >= t.u16(subtable + 4))
        return false;
    return VXOTReadAnchor(t, subtable, t.u16(subtable + 6 + 4 * size_t(index) + 2 * which), anchor);
}

}   // namespace

void VXGPOS_FinishCursiveChain(VXOTApplyContext& ctx)
{
    VXOTCursiveChain& chain = ctx.cursive;
    if (chain.first != VXOTNoGlyph && chain.lastMoveY != 0) {
        for (uint64_t k = chain.first; k != VXOTNoGlyph && k <= chain.last; k = VXOTNextGlyph(ctx, k))
            ctx.gg->glyphs[k].fGlyphY.fInt -= chain.lastMoveY;
    }
    chain = {};
}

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
    const bool hangsFromItsEnd = (ctx.lookupFlag & kLookupRightToLeft) != 0;
    if (hangsFromItsEnd && ctx.cursive.last != p) {
        VXGPOS_FinishCursiveChain(ctx);
        ctx.cursive.first = p;
    }
    const int64_t moveY = GG_AttachCursive(ctx.gg, p, next, exit, entry);
    if (hangsFromItsEnd) {
        ctx.cursive.last = next;
        ctx.cursive.lastMoveY = moveY;
    }
    result->consumed = int64_t(next - p);
    return true;
}
