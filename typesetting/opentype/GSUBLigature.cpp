// GSUB lookup type 4: ligature substitution.

#include "typesetting/opentype/VXGSUB.h"

namespace {

// Whether the Ligature table's later components equal the glyphs after p that
// the flag does not skip; *last receives the last component's glyph.
bool MatchLigature(const VXOTApplyContext& ctx, size_t ligature, uint64_t p, uint16_t components, uint64_t* last)
{
    uint64_t at = p;
    for (uint16_t k = 1; k < components; ++k) {
        at = VXOTNextGlyph(ctx, at);
        if (at == VXOTNoGlyph || VXOTGlyphID(ctx, at) != ctx.t.u16(ligature + 4 + 2 * size_t(k - 1)))
            return false;
    }
    *last = at;
    return true;
}

// Forms the ligature of the components matched from p to last. When marks lay
// between them, each component is brought next to the first in turn, which
// moves the marks to just after the ligature.
void DoLigature(VXOTApplyContext& ctx, uint64_t p, uint16_t components, uint64_t last, uint16_t ligatureGlyph)
{
    if (last - p + 1 == components) {
        GG_ManyToOne(ctx.gg, p, components);
    } else {
        VXOTApplyContext walk = ctx;
        for (uint16_t k = 1; k < components; ++k) {
            const uint64_t next = VXOTNextGlyph(walk, p);
            if (next == VXOTNoGlyph)
                break;
            GG_Ligate(ctx.gg, p, next);
            --walk.contextEnd;
        }
    }
    ctx.gg->glyphs[p].fGlyphGID = ligatureGlyph;
    VXGSUB_Reclassify(ctx, p);
}

}   // namespace

bool VXGSUB_ApplyLigatureFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (index == VXOTNotCovered || index >= t.u16(subtable + 4))
        return false;
    const uint16_t setOffset = t.u16(subtable + 6 + 2 * size_t(index));
    if (setOffset == 0)
        return false;
    const size_t set = subtable + setOffset;
    const uint16_t count = t.u16(set);
    for (size_t l = 0; l < count; ++l) {
        const uint16_t offset = t.u16(set + 2 + 2 * l);
        if (offset == 0)
            continue;
        const size_t ligature = set + offset;
        const uint16_t components = t.u16(ligature + 2);
        if (components == 0 || components > ctx.contextEnd - p)
            continue;
        uint64_t last = p;
        if (!MatchLigature(ctx, ligature, p, components, &last))
            continue;
        const uint64_t skipped = (last - p + 1) - components;
        DoLigature(ctx, p, components, last, t.u16(ligature));
        result->consumed = int64_t(1 + skipped);
        result->change = 1 - int64_t(components);
        return true;
    }
    return false;
}
