// GPOS lookup type 5: mark-to-ligature attachment. A mark attaches to the
// component it followed before the ligature formed, which the base indices
// given before substitution still tell.

#include "typesetting/opentype/VXGPOS.h"

// Attaches the mark at p to one component of a ligature. The path is coverage, mark record, the
// ligature's own attach table and then the anchor of the chosen component; a failed step returns
// false with no glyph moved.
bool VXGPOS_ApplyMarkToLigatureFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult*)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t markIndex = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (markIndex == VXOTNotCovered)
        return false;
    const uint64_t ligature = VXGPOS_FindMarkBase(ctx, p);
    if (ligature == VXOTNoGlyph)
        return false;
    const uint16_t ligatureIndex = GetCoverageIndex(t, subtable + t.u16(subtable + 4), VXOTGlyphID(ctx, ligature));
    if (ligatureIndex == VXOTNotCovered)
        return false;
    const uint16_t classCount = t.u16(subtable + 6);
    uint16_t markClass = 0;
    VXGGAnchor markAnchor, ligatureAnchor;
    if (!VXGPOS_ReadMarkRecord(t, subtable + t.u16(subtable + 8), markIndex, &markClass, &markAnchor)
        || markClass >= classCount)
        return false;
    const size_t ligatureArray = subtable + t.u16(subtable + 10);
    if (ligatureIndex >= t.u16(ligatureArray))
        return false;
    const uint16_t attachOffset = t.u16(ligatureArray + 2 + 2 * size_t(ligatureIndex));
    if (attachOffset == 0)
        return false;
    const size_t attach = ligatureArray + attachOffset;
    const uint16_t componentCount = t.u16(attach);
    // The clamp below takes componentCount - 1, which has no valid value for an empty table.
    if (componentCount == 0)
        return false;
    const uint64_t markBase = ctx.gg->glyphs[p].fBaseIndex;
    const uint64_t ligatureBase = ctx.gg->glyphs[ligature].fBaseIndex;
    // The distance between base indices is the component number: mark base 7 and ligature base 5
    // give component 2, which a ligature of 2 components clamps to 1, its last. A mark base at or
    // before the ligature's gives component 0, so the unsigned subtraction can't wrap.
    uint64_t component = markBase > ligatureBase ? markBase - ligatureBase : 0;
    if (component > uint64_t(componentCount - 1))
        component = componentCount - 1;
    // Rows are components here, and the anchor offsets count from this ligature's attach table,
    // not from the ligature array.
    const size_t anchorAt = attach + 2 + 2 * (component * classCount + markClass);
    if (!VXOTReadAnchor(t, attach, t.u16(anchorAt), &ligatureAnchor))
        return false;
    GG_AlignAnchorPoints(ctx.gg, ligature, p, ligatureAnchor, markAnchor);
    return true;
}
