// Pushing characters into a glyph array before shaping: the embedding
// markers a run's explicit direction asks for, forced line breaks, and the
// glypher of an inline string.

#include "typesetting/paragraph/generation/VXParagraphGlyphs.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "typesetting/paragraph/shaping/GG_ShapeGlyphs.h"
#include "typesetting/paragraph/shaping/VXInlineGlypherMaker.h"

// Keeps the runs object but empties it, so the next text starts with no open embedding and no
// pending break.
void GG_ResetForCharacterPushing(VXGlyphGenerator* gg, int32_t direction)
{
    GG_RemoveAllGlyphs(gg);
    if (gg->runs)
        GRA_RemoveAllRuns(gg->runs);
    gg->baseDirection = direction;
    gg->openEmbedding = 0;
    gg->scriptsResolved = 0;
    gg->breakBeforeNext = 0;
    gg->hasAnnotations = 0;
}

void GG_PushCharacter(VXGlyphGenerator* gg, const VXGGGlyph& glyph, const VXEffectiveCharacterAttributes* attributes)
{
    // The glyph's run must already be in gg->runs, since its explicit direction is read from
    // there.
    const int32_t direction = GRA_RunAtIndex(gg->runs, glyph.fGlyphRunIndex).direction;
    // Embeddings are never nested: going from direction 1 to 2 pushes 0x202C and then 0x202B,
    // going from 2 to 0 pushes 0x202C alone, and an unchanged direction pushes nothing.
    if (direction != gg->openEmbedding) {
        if (gg->openEmbedding != 0)
            GG_PushMarker(gg, 0x202C);
        if (direction == 1)
            GG_PushMarker(gg, 0x202A);
        else if (direction == 2)
            GG_PushMarker(gg, 0x202B);
    }
    VXGGGlyph g = glyph;
    // The pending break is spent on the character itself, not on a marker pushed just before it,
    // and it applies once.
    if (gg->breakBeforeNext) {
        g.fForceBreakBefore = 1;
        gg->breakBeforeNext = 0;
    }
    if (g.fGlyphUnicode == VXGGInlineStringCharacter)
        GG_PushInlineStringGlyph(gg, g, attributes);
    else
        GG_AppendGlyph(gg, g);
    gg->openEmbedding = direction;
}

void GG_PushInlineStringGlyph(VXGlyphGenerator* gg, VXGGGlyph glyph, const VXEffectiveCharacterAttributes* attributes)
{
    VXInlineGlypherMaker* maker = VXInlineGlypherMaker::registeredMaker();
    // Without a maker, attributes or a string, the glyph is still appended, just without a glypher
    // set here.
    if (maker && attributes && attributes->inlineStringGlyphString()) {
        pf::Ref<VXGlypher> glypher =
            maker->stringGlypher(attributes, attributes->inlineStringGlyphString()->value(), gg->baseDirection);
        if (glypher) {
            // The local reference ends with this block, so the generator has to hold its own for
            // as long as the glyph points to the glypher.
            GG_RetainGlypher(gg, glypher.get());
            glyph.fGlyphGlypher = glypher.get();
        }
    }
    GG_AppendGlyph(gg, glyph);
}
