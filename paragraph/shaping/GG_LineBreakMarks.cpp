/*
 * Runs the line-break state machine over a range of glyphs, flags those a line may break before,
 * and gives zero-width joiners and non-joiners the invisible glyph.
 */
#include "paragraph/shaping/GG_ShapeGlyphs.h"

#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

void GG_MarkLineBreaksAndHideInvisibles(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    InitLineBreakTable();
    int32_t state = 0;
    for (uint64_t i = first; i < end && i < gg->count; ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        const uint32_t lineBreakClass = uint32_t(VXUDBGetCharacterLineBreakClass(g.fGlyphUnicode));
        state = LineBreakeStateStep(uint32_t(state), lineBreakClass);
        if (state == VXLineBreakState_Break) {
            g.fGlyphCanBreakLineBefore = 1;
            // The character after the break starts a new walk, so its class is stepped again from
            // 0.
            state = LineBreakeStateStep(0, lineBreakClass);
        }
        if (g.fGlyphUnicode == 0x200C || g.fGlyphUnicode == 0x200D)
            g.fGlyphGID = VXGGInvisibleJoinerGlyph;
    }
}
