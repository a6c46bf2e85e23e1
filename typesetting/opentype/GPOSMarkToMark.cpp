// GPOS lookup type 6: mark-to-mark attachment. A mark attaches only to a mark
// of the same base.

#include "typesetting/opentype/VXGPOS.h"

// Attaches the mark at p to an earlier mark: it walks back to a glyph in the second coverage, then
// uses that glyph's index and the class of the mark at p to find the anchor. Nothing is moved
// unless both anchors can be read.
bool VXGPOS_ApplyMarkToMarkFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult*)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t mark1Index = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (mark1Index == VXOTNotCovered)
        return false;
    const size_t mark2Coverage = subtable + t.u16(subtable + 4);
    const uint64_t base = ctx.gg->glyphs[p].fBaseIndex;
    uint64_t j = VXOTPreviousGlyph(ctx, p);
    uint16_t mark2Index = VXOTNotCovered;
    while (j != VXOTNoGlyph) {
        mark2Index = GetCoverageIndex(t, mark2Coverage, VXOTGlyphID(ctx, j));
        // The base is compared before the coverage result is accepted, so a covered mark that
        // belongs to another base ends the search instead of being taken. Marks of the same base
        // outside the coverage are stepped over.
        if (ctx.gg->glyphs[j].fBaseIndex != base)
            return false;
        if (mark2Index != VXOTNotCovered)
            break;
        j = VXOTPreviousGlyph(ctx, j);
    }
    if (j == VXOTNoGlyph)
        return false;
    const uint16_t classCount = t.u16(subtable + 6);
    uint16_t markClass = 0;
    VXGGAnchor mark1Anchor, mark2Anchor;
    if (!VXGPOS_ReadMarkRecord(t, subtable + t.u16(subtable + 8), mark1Index, &markClass, &mark1Anchor)
        || markClass >= classCount)
        return false;
    const size_t mark2Array = subtable + t.u16(subtable + 10);
    if (mark2Index >= t.u16(mark2Array))
        return false;
    const size_t anchorAt = mark2Array + 2 + 2 * (size_t(mark2Index) * classCount + markClass);
    if (!VXOTReadAnchor(t, mark2Array, t.u16(anchorAt), &mark2Anchor))
        return false;
    GG_AlignAnchorPoints(ctx.gg, j, p, mark2Anchor, mark1Anchor);
    return true;
}
