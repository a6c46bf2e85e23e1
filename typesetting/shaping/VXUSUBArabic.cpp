// Arabic shaping for fonts without OpenType tables: lam-alef ligatures, then
// the joining analysis, then the presentation forms of the characters.

#include "typesetting/shaping/VXUSUB.h"

#include "unicode/database/VXUDB.h"
#include "typesetting/shaping/VXUSUBTables.h"

namespace {

constexpr uint32_t kLam = 0x0644;

// The isolated lam-alef ligature of an alef, or 0 for another character.
uint32_t lamAlefLigature(uint32_t alef)
{
    switch (alef) {
    case 0x0622:
        return 0xFEF5;
    case 0x0623:
        return 0xFEF7;
    case 0x0625:
        return 0xFEF9;
    case 0x0627:
        return 0xFEFB;
    default:
        return 0;
    }
}

// These are the ligatures that have a final form at the next code point.
bool isIsolatedLamAlef(uint32_t c) { return c == 0xFEF5 || c == 0xFEF7 || c == 0xFEF9 || c == 0xFEFB; }

}   // namespace

bool VXUSUB_IsLamAlef(const VXGlyphGenerator* gg, uint64_t i)
{
    if (i >= gg->count || gg->glyphs[i].fGlyphUnicode != kLam)
        return false;
    // Marks between the two are skipped, and the search runs to the end of the array rather than
    // of a range.
    const uint64_t k = VXUSUB_NextNonTransparent(gg, i, gg->count);
    return k < gg->count && lamAlefLigature(gg->glyphs[k].fGlyphUnicode) != 0;
}

// Answers zero or a negative number, one less for each alef removed.
int64_t VXUSUB_BuildArabicLigatures(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    if (end > gg->count)
        end = gg->count;
    int64_t change = 0;
    for (uint64_t i = first; i < end; ++i) {
        if (gg->glyphs[i].fGlyphUnicode != kLam)
            continue;
        // Only an alef inside the range counts; a lam whose alef lies beyond it stays a plain lam.
        const uint64_t alef = VXUSUB_NextNonTransparent(gg, i, end);
        if (alef == end)
            continue;
        const uint32_t ligature = lamAlefLigature(gg->glyphs[alef].fGlyphUnicode);
        if (!ligature)
            continue;
        GG_SetGlyphUnicode(gg, i, ligature);
        // The ligature ends in an alef, so it joins the letter before it but not the one after.
        gg->glyphs[i].fGlyphJoiningClass = VXJoiningRight;
        // The alef's character goes to the glyph before it: the lam, or the
        // last mark between them.
        VXGGGlyph& before = gg->glyphs[alef - 1];
        // Must come before the removal, while the alef's slot still holds it. With lam, fatha,
        // alef of one character each, the fatha ends up with 2; with no mark between, the ligature
        // itself does.
        before.fGlyphCharacterCount = before.fGlyphCharacterCount + gg->glyphs[alef].fGlyphCharacterCount;
        GG_RemoveGlyphs(gg, alef, 1);
        --end;
        --change;
    }
    return change;
}

int64_t VXUSUB_ShapeArabic(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const VXJoiningContext& context)
{
    // Ligatures come first because they look for the plain lam, which the presentation forms below
    // would have replaced.
    const int64_t change = VXUSUB_BuildArabicLigatures(gg, first, end);
    // A range 3 to 10 in which two ligatures were built now ends at 8, so glyphs after it are not
    // shaped.
    end = uint64_t(int64_t(end) + change);
    VXUSUB_AnalyseArabicCursivityToArrayEnd(gg, first, end, context);
    for (uint64_t i = first; i < end && i < gg->count; ++i) {
        const VXGGGlyph& g = gg->glyphs[i];
        const uint16_t form = g.fGlyphContextualFormType;
        // The form is the column of the table lookup below, so a glyph with a form past the final
        // one keeps its character.
        if (form > VXContextualFormFinal)
            continue;
        const uint32_t c = g.fGlyphUnicode;
        if (c >= 0x0600 && c <= 0x06FF) {
            // Rows count from 0x0600, so lam, 0x0644, reads row 0x44.
            const uint32_t shaped = usub_presentation_forms[c - 0x0600][form];
            if (shaped != c)
                GG_SetGlyphUnicode(gg, i, shaped);
        } else if (isIsolatedLamAlef(c) && form == VXContextualFormFinal) {
            // The final form follows the isolated one: 0xFEFB becomes 0xFEFC. In other forms the
            // ligature stays isolated.
            GG_SetGlyphUnicode(gg, i, c + 1);
        }
    }
    return change;
}
