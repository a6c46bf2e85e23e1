// The built-in character ligatures: canonical compositions of letters with
// marks and a few compatibility ligatures, formed where the run allows
// ligatures and the font has the ligature's character.

#include "typesetting/shaping/VXUSUB.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypher.h"
#include "foundation/logging/VXLog.h"
#include "typesetting/shaping/VXUSUBTables.h"

#include <algorithm>

namespace {

constexpr size_t kStackLimit = 256;

struct Remembered {
    uint32_t result;
    uint64_t glyphs;   // glyphs the sequence covers
};

// The ligatures whose first `depth` characters are `prefix`, within [lo, hi).
std::pair<const VXUSUBLigature*, const VXUSUBLigature*> narrow(const VXUSUBLigature* lo, const VXUSUBLigature* hi,
                                                               int depth, uint32_t c)
{
    // Both searches compare only the character at `depth`, so the table must be sorted by first,
    // second, then third, and [lo, hi) must already agree on the earlier ones. No match gives lo
    // == hi.
    auto key = [depth](const VXUSUBLigature& l) { return depth == 0 ? l.first : depth == 1 ? l.second : l.third; };
    lo = std::lower_bound(lo, hi, c, [&](const VXUSUBLigature& l, uint32_t v) { return key(l) < v; });
    hi = std::upper_bound(lo, hi, c, [&](uint32_t v, const VXUSUBLigature& l) { return v < key(l); });
    return {lo, hi};
}

bool runAllowsLigatures(const VXGlyphGenerator* gg, const VXGGGlyph& g)
{
    return g.fGlyphRunIndex < gg->runs->items.size() && gg->runs->items[g.fGlyphRunIndex].ligatures;
}

}   // namespace

// Forms at most one ligature, starting at glyph i and staying before `end`. Returns the change in
// the glyph count: 0 when nothing was formed, -2 when three glyphs became one.
int64_t VXUSUB_BuildLigatureFrom(VXGlyphGenerator* gg, uint64_t i, uint64_t end)
{
    if (end > gg->count)
        end = gg->count;
    if (i + 1 >= end)
        return 0;
    const VXGGGlyph& start = gg->glyphs[i];
    // Characters up to '@' (0x40) leave before the table is searched; 'A' (0x41) is the first to
    // go on.
    if (start.fGlyphUnicode <= 0x40 || start.fGlyphIsPartial || !GG_CanLigateGlyph(gg, i + 1))
        return 0;
    auto [lo, hi] = narrow(usub_ligatures, usub_ligatures + usub_ligature_count, 0, start.fGlyphUnicode);
    if (lo == hi)
        return 0;

    // Walk the sequences with the following glyphs, remembering each complete one.
    Remembered stack[kStackLimit];
    size_t depthReached = 0;
    uint64_t k = i + 1;
    for (int depth = 1; depth <= 2 && lo != hi && k < end; ++depth, ++k) {
        if (gg->glyphs[k].fGlyphIsPartial || !GG_CanLigateGlyph(gg, k))
            break;
        std::tie(lo, hi) = narrow(lo, hi, depth, gg->glyphs[k].fGlyphUnicode);
        for (const VXUSUBLigature* l = lo; l != hi; ++l) {
            // At depth 1 an entry is complete only if its third character is 0; longer ones stay
            // in [lo, hi) for the next step. At depth 2 the search has matched all three.
            const bool complete = depth == 2 || l->third == 0;
            if (!complete)
                continue;
            if (depthReached == kStackLimit) {
                VXLog_imp(1, "buildLigatureFrom stack overflow");
                break;
            }
            stack[depthReached++] = {l->result, uint64_t(depth) + 1};
        }
    }

    // The longest ligature the font can show.
    VXGlypher* glypher = start.fGlyphGlypher;
    // Three-glyph sequences were pushed after two-glyph ones, so going down from the top tries
    // them first and falls back when the font lacks the character.
    for (size_t s = depthReached; s-- > 0;) {
        const uint16_t gid = glypher ? glypher->getGlyphID(stack[s].result) : 0xFFFF;
        if (gid == 0xFFFF)
            continue;
        const uint64_t n = stack[s].glyphs;
        uint32_t characters = 0;
        // Summed before the removal, while the covered glyphs are still in place.
        for (uint64_t m = i; m < i + n; ++m)
            characters += gg->glyphs[m].fGlyphCharacterCount;
        VXGGGlyph& g = gg->glyphs[i];
        g.fGlyphUnicode = stack[s].result;
        g.fGlyphGID = gid;
        g.fGlyphCharacterCount = characters;
        GG_RemoveGlyphs(gg, i + 1, n - 1);
        return -int64_t(n - 1);
    }
    return 0;
}

int64_t VXUSUB_GenerateLigatures(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    int64_t total = 0;
    for (uint64_t i = first; i < end && i < gg->count; ++i) {
        if (!runAllowsLigatures(gg, gg->glyphs[i]))
            continue;
        const int64_t change = VXUSUB_BuildLigatureFrom(gg, i, end);
        // Keeps `end` at the same glyph: with end 5, a three-glyph ligature at 1 gives -2 and end
        // 3, and i goes on to 2, formerly glyph 4.
        end = uint64_t(int64_t(end) + change);
        total += change;
    }
    return total;
}
