// GPOS lookup type 4: mark-to-base attachment.

#include "typesetting/opentype/VXGPOS.h"

// Attaches the mark at p to the base that VXGPOS_FindMarkBase gives: the two coverage indices and
// the mark's class select one anchor on each side, and GG_AlignAnchorPoints joins them. Each
// failed step returns false before anything is moved.
bool VXGPOS_ApplyMarkToBaseFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult*)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t markIndex = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (markIndex == VXOTNotCovered)
        return false;
    const uint64_t base = VXGPOS_FindMarkBase(ctx, p);
    if (base == VXOTNoGlyph)
        return false;
    const uint16_t baseIndex = GetCoverageIndex(t, subtable + t.u16(subtable + 4), VXOTGlyphID(ctx, base));
    if (baseIndex == VXOTNotCovered)
        return false;
    const uint16_t classCount = t.u16(subtable + 6);
    uint16_t markClass = 0;
    VXGGAnchor markAnchor, baseAnchor;
    if (!VXGPOS_ReadMarkRecord(t, subtable + t.u16(subtable + 8), markIndex, &markClass, &markAnchor)
        || markClass >= classCount)
        return false;
    const size_t baseArray = subtable + t.u16(subtable + 10);
    if (baseIndex >= t.u16(baseArray))
        return false;
    // One row per base, one column per mark class: with 3 classes, base 2 and class 1 use slot 2 *
    // 3 + 1 = 7, at byte 2 + 14 = 16 of the base array.
    const size_t anchorAt = baseArray + 2 + 2 * (size_t(baseIndex) * classCount + markClass);
    if (!VXOTReadAnchor(t, baseArray, t.u16(anchorAt), &baseAnchor))
        return false;
    GG_AlignAnchorPoints(ctx.gg, base, p, baseAnchor, markAnchor);
    return true;
}
