// The joining analysis: each letter of a joining script takes the form its
// neighbours call for. Transparent glyphs (marks) are stepped over and keep
// their form; forms are only ever set, since glyphs are pushed isolated.

#include "typesetting/shaping/VXUSUB.h"

#include "unicode/database/VXUDB.h"

namespace {

bool joinsTowardsNext(int32_t c) { return c == VXJoiningLeft || c == VXJoiningDual || c == VXJoiningCausing; }
bool acceptsJoin(int32_t c) { return c == VXJoiningRight || c == VXJoiningDual || c == VXJoiningCausing; }

bool isSyriacLetter(uint32_t c) { return c >= 0x070F && c <= 0x072E; }
bool isDalathOrRish(uint32_t c) { return c == 0x0715 || c == 0x0716 || c == 0x072A; }

// The form of a non-transparent glyph of class d between classes p and n.
void setForm(VXGGGlyph& g, int32_t d, int32_t p, int32_t n)
{
    switch (d) {
    case VXJoiningDual:
        if (acceptsJoin(n))
            g.fGlyphContextualFormType = joinsTowardsNext(p) ? VXContextualFormMedial : VXContextualFormInitial;
        else if (joinsTowardsNext(p))
            g.fGlyphContextualFormType = VXContextualFormFinal;
        break;
    case VXJoiningLeft:
        if (acceptsJoin(n))
            g.fGlyphContextualFormType = VXContextualFormInitial;
        break;
    case VXJoiningRight:
        if (joinsTowardsNext(p))
            g.fGlyphContextualFormType = VXContextualFormFinal;
        break;
    default:
        break;
    }
}

// Syriac alaph: its forms depend on whether a letter follows and on what stands before it.
void setAlaphForm(VXGGGlyph& g, int32_t p, uint32_t previousCharacter, const VXGGGlyph* next)
{
    const bool joined = joinsTowardsNext(p);
    if (next && isSyriacLetter(next->fGlyphUnicode))
        g.fGlyphContextualFormType = joined ? VXContextualFormMedial2 : VXContextualFormIsolated;
    else if (joined)
        g.fGlyphContextualFormType = VXContextualFormFinal;
    else
        g.fGlyphContextualFormType = isDalathOrRish(previousCharacter) ? VXContextualFormFinal3 : VXContextualFormFinal2;
}

void analyse(VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t searchEnd, bool syriac)
{
    if (end > gg->count)
        end = gg->count;
    if (searchEnd > gg->count)
        searchEnd = gg->count;
    uint64_t i = first;
    while (i < end && gg->glyphs[i].fGlyphJoiningClass == VXJoiningNone)
        ++i;
    int32_t previous = VXJoiningNone;
    uint32_t previousCharacter = 0;
    for (; i < end; ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        const int32_t d = g.fGlyphJoiningClass;
        if (d == VXJoiningTransparent)
            continue;
        const uint64_t k = VXUSUB_NextNonTransparent(gg, i, searchEnd);
        const int32_t next = k < searchEnd ? int32_t(gg->glyphs[k].fGlyphJoiningClass) : int32_t(VXJoiningNone);
        if (syriac && g.fGlyphUnicode == 0x0710)
            setAlaphForm(g, previous, previousCharacter, k < searchEnd ? &gg->glyphs[k] : nullptr);
        else
            setForm(g, d, previous, next);
        previous = d;
        previousCharacter = g.fGlyphUnicode;
    }
}

}   // namespace

uint64_t VXUSUB_NextNonTransparent(const VXGlyphGenerator* gg, uint64_t i, uint64_t limit)
{
    for (uint64_t k = i + 1; k < limit; ++k)
        if (gg->glyphs[k].fGlyphJoiningClass != VXJoiningTransparent)
            return k;
    return limit;
}

void VXUSUB_AnalyseArabicCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    analyse(gg, first, end, end, false);
}

void VXUSUB_AnalyseMandaicCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    analyse(gg, first, end, end, false);
}

void VXUSUB_AnalyseSyriacCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    analyse(gg, first, end, end, true);
}

void VXUSUB_AnalyseArabicCursivityToArrayEnd(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    analyse(gg, first, end, gg->count, false);
}
