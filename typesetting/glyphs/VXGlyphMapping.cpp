// The mapping between the characters of a paragraph and its glyphs. A glyph
// normally stands for fGlyphCharacterCount characters (1, 2 for a surrogate
// pair, more for a ligature); the glyphs of a one-to-many group are marked
// partial and together stand for one character, their count field then
// holding the group's size.

#include "typesetting/glyphs/VXGlyphGenerator.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"

#include "pf/Error.h"
#include "pf/Exception.h"

namespace {

// Characters stood for by glyph i and the glyphs to step over to the next
// group (glyph i is expected to start its group).
inline void stepGlyph(const VXGGGlyph& g, uint64_t* characters, uint64_t* glyphs)
{
    if (g.fGlyphIsPartial) {
        *characters = 1;
        *glyphs = g.fGlyphCharacterCount ? g.fGlyphCharacterCount : 1;
    } else {
        *characters = g.fGlyphCharacterCount;
        *glyphs = 1;
    }
}

// Walks from glyph `glyph` (which has `characters` characters before it)
// until the character total reaches or passes `wanted`.
void walkToCharacter(const VXGlyphGenerator* gg, uint64_t wanted, uint64_t* glyph, uint64_t* characters)
{
    uint64_t i = *glyph;
    uint64_t total = *characters;
    while (total < wanted && i < gg->count) {
        uint64_t chars, step;
        stepGlyph(gg->glyphs[i], &chars, &step);
        total += chars;
        i += step;
    }
    *glyph = i < gg->count ? i : gg->count;
    *characters = total;
}

void makeSingle(VXGGGlyph& g, uint32_t characters)
{
    g.fGlyphIsPartial = 0;
    g.fGlyphCharacterCount = characters;
}

void makeGroup(VXGlyphGenerator* gg, uint64_t start, uint64_t size)
{
    if (size == 1) {
        makeSingle(gg->glyphs[start], 1);
        return;
    }
    for (uint64_t k = start; k < start + size; ++k) {
        gg->glyphs[k].fGlyphIsPartial = 1;
        gg->glyphs[k].fGlyphCharacterCount = uint32_t(size);
    }
}

}   // namespace

uint64_t GG_CountCharactersInRange(const VXGlyphGenerator* gg, uint64_t first, uint64_t n)
{
    uint64_t total = 0;
    uint64_t end = first + n < gg->count ? first + n : gg->count;
    for (uint64_t i = first; i < end;) {
        uint64_t chars, step;
        stepGlyph(gg->glyphs[i], &chars, &step);
        total += chars;
        i += step;
    }
    return total;
}

uint64_t GG_CharacterCount(const VXGlyphGenerator* gg) { return GG_CountCharactersInRange(gg, 0, gg->count); }

uint64_t GG_CharacterToGlyphOffset(VXGlyphGenerator* gg, uint64_t characterOffset)
{
    uint64_t glyph = 0, characters = 0;
    // A cache left over from before the array shrank is not trusted.
    if (characterOffset >= gg->cacheCharacter && gg->cacheGlyph <= gg->count) {
        glyph = gg->cacheGlyph;
        characters = gg->cacheCharacter;
    }
    walkToCharacter(gg, characterOffset, &glyph, &characters);
    if (characters != characterOffset) {
        VXLog_imp(1, "GG_CharacterToGlyphOffset: character to glyph misalignment");
        return glyph;
    }
    gg->cacheGlyph = glyph;
    gg->cacheCharacter = characters;
    return glyph;
}

int64_t GG_CharacterToGlyphOffsetIgnoringLigatures(const VXGlyphGenerator* gg, uint64_t characterOffset)
{
    uint64_t glyph = 0, characters = 0;
    walkToCharacter(gg, characterOffset, &glyph, &characters);
    return characters == characterOffset ? int64_t(glyph) : -1;
}

uint64_t GG_FindComponantStart(const VXGlyphGenerator* gg, uint64_t i)
{
    if (i >= gg->count || !gg->glyphs[i].fGlyphIsPartial)
        return i;
    uint32_t size = gg->glyphs[i].fGlyphCharacterCount;
    uint64_t before = 0;
    while (before < i) {
        const VXGGGlyph& g = gg->glyphs[i - before - 1];
        if (!g.fGlyphIsPartial || g.fGlyphCharacterCount != size)
            break;
        ++before;
    }
    uint64_t back = size ? before % size : 0;
    if (back > i) {
        VXLog_imp(1, "GG_FindComponantStart array damaged");
        return i;
    }
    return i - back;
}

void GG_OneToMany(VXGlyphGenerator* gg, uint64_t i, uint64_t n)
{
    if (n < 2) {
        VXLog_imp(1, "GG_OneToMany ilegal count");
        return;
    }
    if (i >= gg->count)
        return;
    const VXGGGlyph original = gg->glyphs[i];
    const uint64_t groupStart = GG_FindComponantStart(gg, i);
    GG_InsertGlyphSlots(gg, i + 1, n - 1);
    for (uint64_t k = i + 1; k < i + n; ++k)
        gg->glyphs[k] = original;

    const uint64_t c = original.fGlyphCharacterCount;
    if (original.fGlyphIsPartial) {
        makeGroup(gg, groupStart, c + n - 1);
    } else if (c == 1) {
        makeGroup(gg, i, n);
    } else if (c == 0) {
        // A glyph that stands for no character (a spacer) gives glyphs that
        // stand for none either.
        for (uint64_t k = i; k < i + n; ++k)
            makeSingle(gg->glyphs[k], 0);
    } else if (c < n) {
        for (uint64_t k = i; k < i + c - 1; ++k)
            makeSingle(gg->glyphs[k], 1);
        makeGroup(gg, i + c - 1, n - c + 1);
    } else {
        makeSingle(gg->glyphs[i], uint32_t(c - n + 1));
        for (uint64_t k = i + 1; k < i + n; ++k)
            makeSingle(gg->glyphs[k], 1);
    }
}

void GG_ManyToOne(VXGlyphGenerator* gg, uint64_t first, uint64_t n)
{
    if (n < 2 || first >= gg->count || n > gg->count - first)
        return;
    const uint64_t last = first + n - 1;
    const VXGGGlyph& firstGlyph = gg->glyphs[first];
    const VXGGGlyph& lastGlyph = gg->glyphs[last];
    const uint64_t d = firstGlyph.fGlyphIsPartial ? GG_FindComponantStart(gg, first) : first;
    const uint64_t lastStart = lastGlyph.fGlyphIsPartial ? GG_FindComponantStart(gg, last) : last;
    const uint64_t end = lastGlyph.fGlyphIsPartial ? lastStart + lastGlyph.fGlyphCharacterCount : last + 1;
    const uint64_t e = GG_CountCharactersInRange(gg, d, end - d);
    const uint16_t form = lastGlyph.fGlyphContextualFormType;

    const uint64_t before = first - d;      // members of first's group before the range
    const uint64_t after = end - (last + 1); // members of the last glyph's group after the range

    if (e == 1 && (before > 0 || after > 0)) {
        // Part of one group merges: the group just shrinks.
        GG_RemoveGlyphs(gg, first + 1, n - 1);
        gg->glyphs[first].fGlyphContextualFormType = form;
        makeGroup(gg, d, end - d - (n - 1));
        return;
    }
    if (e == 2 && before > 0 && after > 0 && d != lastStart) {
        // From inside one group into another: the first group's leading
        // members keep its character, the merged glyph joins the trailing
        // members in keeping the second.
        GG_RemoveGlyphs(gg, first + 1, n - 1);
        gg->glyphs[first].fGlyphContextualFormType = form;
        makeGroup(gg, d, before);
        makeGroup(gg, first, after + 1);
        return;
    }
    uint64_t kept = 0;
    if (before > 0) {
        makeGroup(gg, d, before);
        ++kept;
    }
    if (after > 0) {
        makeGroup(gg, last + 1, after);
        ++kept;
    }
    GG_RemoveGlyphs(gg, first + 1, n - 1);
    gg->glyphs[first].fGlyphContextualFormType = form;
    makeSingle(gg->glyphs[first], uint32_t(e - kept));
}

void GG_Ligate(VXGlyphGenerator* gg, uint64_t a, uint64_t b)
{
    if (b <= a || b >= gg->count)
        return;
    // Glyph b moves next to a; the glyphs between move one place towards b.
    // Each slot keeps its own partial bit and count, so the characters the
    // slots stand for do not move.
    const VXGGGlyph moving = gg->glyphs[b];
    for (uint64_t k = b; k > a + 1; --k) {
        VXGGGlyph shifted = gg->glyphs[k - 1];
        shifted.fGlyphIsPartial = gg->glyphs[k].fGlyphIsPartial;
        shifted.fGlyphCharacterCount = gg->glyphs[k].fGlyphCharacterCount;
        gg->glyphs[k] = shifted;
    }
    VXGGGlyph placed = moving;
    placed.fGlyphIsPartial = gg->glyphs[a + 1].fGlyphIsPartial;
    placed.fGlyphCharacterCount = gg->glyphs[a + 1].fGlyphCharacterCount;
    gg->glyphs[a + 1] = placed;
    GG_ManyToOne(gg, a, 2);
}

void GG_InflateLastGlyph(VXGlyphGenerator* gg, uint64_t n)
{
    if (gg->count == 0)
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("GG_InflateLastGlyph no glyph to inflate"));
    VXGGGlyph& g = gg->glyphs[gg->count - 1];
    if (g.fGlyphIsPartial)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("GG_InflateLastGlyph tried to inflate a partial"));
    g.fGlyphCharacterCount = g.fGlyphCharacterCount + uint32_t(n);
}
