// The primitives OpenType positioning works with. Positions are absolute pen
// positions in font units; a change of advance at one glyph moves every later
// glyph of the pass, which is done lazily: the shift is kept pending and added
// to later glyphs only as far as the next glyph that is looked at.

#include "typesetting/glyphs/VXGlyphGenerator.h"

namespace {

void shiftGlyphs(VXGlyphGenerator* gg, uint64_t from, uint64_t to)
{
    if (to > gg->count)
        to = gg->count;
    for (uint64_t k = from; k < to; ++k) {
        gg->glyphs[k].fGlyphX.fInt += gg->pendingDX;
        gg->glyphs[k].fGlyphY.fInt += gg->pendingDY;
    }
}

inline bool shiftPending(const VXGlyphGenerator* gg) { return gg->pendingDX != 0 || gg->pendingDY != 0; }

}   // namespace

void GG_AdjustToPosition(VXGlyphGenerator* gg, uint64_t index)
{
    if (index >= gg->rangeEnd && index > gg->pendingIndex) {
        // To the end of the pass: the shift reaches the last glyph and the pen.
        shiftGlyphs(gg, gg->pendingIndex + 1, gg->rangeEnd);
        gg->penX += gg->pendingDX;
        gg->penY += gg->pendingDY;
        gg->pendingDX = 0;
        gg->pendingDY = 0;
        gg->pendingIndex = gg->rangeEnd;
    } else if (index > gg->pendingIndex) {
        shiftGlyphs(gg, gg->pendingIndex + 1, index + 1);
        gg->pendingIndex = index;
    } else if (index < gg->pendingIndex) {
        // Going back: settle the shift over the rest of the range and the pen.
        shiftGlyphs(gg, gg->pendingIndex + 1, gg->rangeEnd);
        gg->penX += gg->pendingDX;
        gg->penY += gg->pendingDY;
        gg->pendingDX = 0;
        gg->pendingDY = 0;
        gg->pendingIndex = gg->rangeStart;
    }
}

void GG_AdjustPositionAndAdvance(VXGlyphGenerator* gg, uint64_t i, const VXGGValueRecord& value)
{
    if (i >= gg->count)
        return;
    if (shiftPending(gg))
        GG_AdjustToPosition(gg, i);
    VXGGGlyph& g = gg->glyphs[i];
    g.fGlyphX.fInt += value.xPlacement;
    g.fGlyphY.fInt += value.yPlacement;
    if (value.xAdvance == 0 && value.yAdvance == 0)
        return;
    if (gg->positionRTL) {
        g.fGlyphX.fInt -= value.xAdvance;
        gg->pendingDX -= value.xAdvance;
    } else {
        gg->pendingDX += value.xAdvance;
    }
    gg->pendingDY += value.yAdvance;
    gg->pendingIndex = i;
}

void GG_AlignAnchorPoints(VXGlyphGenerator* gg, uint64_t baseIndex, uint64_t markIndex, VXGGAnchor baseAnchor,
                          VXGGAnchor markAnchor)
{
    if (baseIndex >= gg->count || markIndex >= gg->count)
        return;
    if (shiftPending(gg))
        GG_AdjustToPosition(gg, markIndex > baseIndex ? markIndex : baseIndex);
    const VXGGGlyph& base = gg->glyphs[baseIndex];
    VXGGGlyph& mark = gg->glyphs[markIndex];
    mark.fGlyphX.fInt = base.fGlyphX.fInt + baseAnchor.x - markAnchor.x;
    mark.fGlyphY.fInt = base.fGlyphY.fInt + baseAnchor.y - markAnchor.y;
}

int64_t GG_AttachCursive(VXGlyphGenerator* gg, uint64_t glyph, uint64_t next, VXGGAnchor exitAnchor,
                         VXGGAnchor entryAnchor)
{
    if (glyph >= gg->count || next >= gg->count)
        return 0;
    if (shiftPending(gg))
        GG_AdjustToPosition(gg, glyph > next ? glyph : next);
    const VXGGGlyph& from = gg->glyphs[glyph];
    VXGGGlyph& to = gg->glyphs[next];
    const int64_t dx = from.fGlyphX.fInt + exitAnchor.x - entryAnchor.x - to.fGlyphX.fInt;
    const int64_t dy = from.fGlyphY.fInt + exitAnchor.y - entryAnchor.y - to.fGlyphY.fInt;
    to.fGlyphX.fInt += dx;
    to.fGlyphY.fInt += dy;
    // The later glyphs follow as far as a pending shift can carry them: it
    // must start right after this glyph and stay inside the pass.
    if (next < gg->rangeEnd && (!shiftPending(gg) || gg->pendingIndex == next)) {
        gg->pendingDX += dx;
        gg->pendingIndex = next;
    }
    return dy;
}
