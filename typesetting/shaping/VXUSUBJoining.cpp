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
void setAlaphForm(VXGGGlyph& g, int32_t p, uint32_t previousCharacter, uint32_t nextCharacter)
{
    const bool joined = joinsTowardsNext(p);
    if (isSyriacLetter(nextCharacter))
        g.fGlyphContextualFormType = joined ? VXContextualFormMedial2 : VXContextualFormIsolated;
    else if (joined)
        g.fGlyphContextualFormType = VXContextualFormFinal;
    else
        g.fGlyphContextualFormType = isDalathOrRish(previousCharacter) ? VXContextualFormFinal3 : VXContextualFormFinal2;
}

// The forms of [first, end); the next letter is looked for up to searchEnd,
// and what lies outside the range comes from the context.
void analyse(VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t searchEnd, bool syriac,
             const VXJoiningContext& context)
{
    if (end > gg->count)
        end = gg->count;
    if (searchEnd > gg->count)
        searchEnd = gg->count;
    int32_t previous = context.beforeClass;
    uint32_t previousCharacter = context.beforeCharacter;
    uint64_t i = first;
    while (i < end && gg->glyphs[i].fGlyphJoiningClass == VXJoiningNone)
        ++i;
    if (i > first) {
        previous = VXJoiningNone;
        previousCharacter = gg->glyphs[i - 1].fGlyphUnicode;
    }
    for (; i < end; ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        const int32_t d = g.fGlyphJoiningClass;
        if (d == VXJoiningTransparent)
            continue;
        const uint64_t k = VXUSUB_NextNonTransparent(gg, i, searchEnd);
        const int32_t next = k < searchEnd ? int32_t(gg->glyphs[k].fGlyphJoiningClass) : context.afterClass;
        const uint32_t nextCharacter = k < searchEnd ? gg->glyphs[k].fGlyphUnicode : context.afterCharacter;
        if (syriac && g.fGlyphUnicode == 0x0710)
            setAlaphForm(g, previous, previousCharacter, nextCharacter);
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

uint32_t VXUSUB_JoiningContextBits(const VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                   const VXJoiningContext& context)
{
    if (end > gg->count)
        end = gg->count;
    uint64_t head = first;
    while (head < end && gg->glyphs[head].fGlyphJoiningClass == VXJoiningTransparent)
        ++head;
    if (head == end)
        return 0;
    uint64_t tail = end - 1;
    while (gg->glyphs[tail].fGlyphJoiningClass == VXJoiningTransparent)
        --tail;
    uint32_t bits = 0;
    // Only a first letter that takes a join from before reads what stands
    // before (an alaph reads which letter it is too), and only a last letter
    // that joins onwards, or an alaph, reads what follows.
    if (acceptsJoin(gg->glyphs[head].fGlyphJoiningClass))
        bits |= uint32_t(joinsTowardsNext(context.beforeClass)) | uint32_t(isDalathOrRish(context.beforeCharacter)) << 1;
    const VXGGGlyph& last = gg->glyphs[tail];
    if (joinsTowardsNext(last.fGlyphJoiningClass) || last.fGlyphUnicode == 0x0710)
        bits |= uint32_t(acceptsJoin(context.afterClass)) << 2 | uint32_t(isSyriacLetter(context.afterCharacter)) << 3;
    return bits;
}

void VXUSUB_CarryJoiningContext(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, VXJoiningContext* context)
{
    if (end > gg->count)
        end = gg->count;
    for (uint64_t k = end; k > first; --k) {
        const VXGGGlyph& g = gg->glyphs[k - 1];
        if (g.fGlyphJoiningClass != VXJoiningTransparent) {
            context->beforeClass = g.fGlyphJoiningClass;
            context->beforeCharacter = g.fGlyphUnicode;
            return;
        }
    }
}

void VXUSUB_JoiningContextAfter(const VXGlyphGenerator* gg, uint64_t from, uint64_t limit, VXJoiningContext* context)
{
    if (limit > gg->count)
        limit = gg->count;
    for (uint64_t k = from; k < limit; ++k) {
        const VXGGGlyph& g = gg->glyphs[k];
        if (g.fGlyphJoiningClass != VXJoiningTransparent) {
            context->afterClass = g.fGlyphJoiningClass;
            context->afterCharacter = g.fGlyphUnicode;
            return;
        }
    }
}

void VXUSUB_AnalyseArabicCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const VXJoiningContext& context)
{
    analyse(gg, first, end, end, false, context);
}

void VXUSUB_AnalyseMandaicCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const VXJoiningContext& context)
{
    analyse(gg, first, end, end, false, context);
}

void VXUSUB_AnalyseSyriacCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const VXJoiningContext& context)
{
    analyse(gg, first, end, end, true, context);
}

void VXUSUB_AnalyseArabicCursivityToArrayEnd(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                             const VXJoiningContext& context)
{
    analyse(gg, first, end, gg->count, false, context);
}
