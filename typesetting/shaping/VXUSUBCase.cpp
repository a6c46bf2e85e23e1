// Runs set in capitals or small capitals: each letter is replaced by its
// capital, from the character database, where the font has it. A capital of
// several letters (German sharp s) expands the glyph.

#include "typesetting/shaping/VXUSUB.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypher.h"
#include "unicode/database/VXUDB.h"

namespace {

constexpr uint32_t kTurkish = 0x54524B20;   // 'TRK '
constexpr double kSmallCapitalScale = 0.7;

uint32_t capitalOf(const VXGlyphGenerator* gg, const VXGGGlyph& g)
{
    if (g.fGlyphUnicode == 'i' && g.fGlyphRunIndex < gg->runs->items.size()
        && gg->runs->items[g.fGlyphRunIndex].openTypeLanguage == kTurkish)
        return 0x0130;
    return VXUDBGetUppercase(g.fGlyphUnicode);
}

uint16_t glyphFor(VXGGGlyph& g, uint32_t c) { return g.fGlyphGlypher ? g.fGlyphGlypher->getGlyphID(c) : 0xFFFF; }

// Replaces the glyph's character when its glypher can show the new one.
void replace(VXGGGlyph& g, uint32_t c, bool small)
{
    const uint16_t gid = glyphFor(g, c);
    if (gid == 0xFFFF)
        return;
    g.fGlyphUnicode = c;
    g.fGlyphGID = gid;
    if (small)
        g.fGlyphScale *= kSmallCapitalScale;
}

}   // namespace

int64_t VXUSUB_ChangeCaseInRun(VXGlyphGenerator* gg, int32_t caseType, uint64_t first, uint64_t end)
{
    const bool small = caseType == 2;
    int64_t total = 0;
    for (uint64_t i = first; i < end && i < gg->count; ++i) {
        const uint32_t capital = capitalOf(gg, gg->glyphs[i]);
        if (capital == 0)
            continue;
        if (!(capital & VXUDBPoolBit)) {
            replace(gg->glyphs[i], capital, small);
            continue;
        }
        const uint32_t* pieces = VXUDBCharacterPoolGetStringAtOffset(capital & ~VXUDBPoolBit);
        uint64_t n = 0;
        while (pieces[n])
            ++n;
        if (n == 0)
            continue;
        if (n > 1)
            GG_OneToMany(gg, i, n);
        for (uint64_t k = 0; k < n; ++k)
            replace(gg->glyphs[i + k], pieces[k], small);
        i += n - 1;
        end += n - 1;
        total += int64_t(n - 1);
    }
    return total;
}
