// Pushing characters into a glyph array before shaping: the embedding
// markers a run's explicit direction asks for, forced line breaks, and the
// glypher of an inline string.

#include "paragraph/generation/VXParagraphGlyphs.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"
#include "paragraph/shaping/GG_ShapeGlyphs.h"
#include "paragraph/shaping/VXInlineGlypherMaker.h"
#include "unicode/database/VXUDB.h"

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
    const int32_t direction = GRA_RunAtIndex(gg->runs, glyph.fGlyphRunIndex).direction;
    if (direction != gg->openEmbedding) {
        if (gg->openEmbedding != 0)
            GG_PushMarker(gg, 0x202C);
        if (direction == 1)
            GG_PushMarker(gg, 0x202A);
        else if (direction == 2)
            GG_PushMarker(gg, 0x202B);
    }
    VXGGGlyph g = glyph;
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

namespace {

// The direction class an inline string takes among the characters around
// it: that of the first character it shows that is strong or a number. A
// heading's "2.1" is made of two such strings and a full stop between them;
// as numbers they stay one number in a right-to-left line, read as in the
// contents, and Arabic-Indic digits stay Arabic numbers.
int16_t directionOfShownText(const QString& text, int16_t otherwise)
{
    for (const char32_t c : text.toUcs4()) {
        switch (VXUDBGetCharacaterDirection(c)) {
        case VXDirL: case VXDirR: case VXDirAL: case VXDirEN: case VXDirAN:
            return int16_t(VXUDBGetCharacaterDirection(c));
        default:
            break;
        }
    }
    return otherwise;
}

} // namespace

void GG_PushInlineStringGlyph(VXGlyphGenerator* gg, VXGGGlyph glyph, const VXEffectiveCharacterAttributes* attributes)
{
    VXInlineGlypherMaker* maker = VXInlineGlypherMaker::registeredMaker();
    if (attributes && attributes->inlineStringGlyphString())
        glyph.fGlyphDirection = directionOfShownText(attributes->inlineStringGlyphString()->value(), glyph.fGlyphDirection);
    if (maker && attributes && attributes->inlineStringGlyphString()) {
        pf::Ref<VXGlypher> glypher =
            maker->stringGlypher(attributes, attributes->inlineStringGlyphString()->value(), gg->baseDirection);
        if (glypher) {
            GG_RetainGlypher(gg, glypher.get());
            glyph.fGlyphGlypher = glypher.get();
        }
    }
    GG_AppendGlyph(gg, glyph);
}
