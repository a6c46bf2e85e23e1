// Shaping runs and the regular path: fonts without OpenType tables (and
// glyphs that are not a font's) get the built-in Arabic shaping and
// ligatures, then advances with kerning and tracking from their glypher.

#include "paragraph/shaping/GG_ShapeGlyphs.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "typesetting/fonts/VXFont.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/shaping/VXUSUB.h"
#include "unicode/database/VXUDB.h"

namespace {

bool isOpenTypeGlypher(VXGlypher* glypher)
{
    return glypher && (glypher->glypherFlags(nullptr) & VXGlypherFlagOpenType);
}

const VXGlyphRunAttributes& runOf(const VXGlyphGenerator* gg, const VXGGGlyph& g)
{
    return GRA_RunAtIndex(gg->runs, g.fGlyphRunIndex);
}

// Glyphs of different attribute runs may still be shaped together: a new run index ends the
// stretch only when its supersubType or tracking differs. The comparison is with the lead glyph,
// not with the neighbour.
bool extendsOpenTypeRun(const VXGlyphGenerator* gg, const VXGGGlyph& lead, const VXGGGlyph& g)
{
    if (g.fGlyphGlypher != lead.fGlyphGlypher || g.fGlyphScale != lead.fGlyphScale
        || g.fGlyphDirLevel != lead.fGlyphDirLevel)
        return false;
    if (g.fGlyphRunIndex == lead.fGlyphRunIndex)
        return true;
    const VXGlyphRunAttributes& a = runOf(gg, lead);
    const VXGlyphRunAttributes& b = runOf(gg, g);
    return a.supersubType == b.supersubType && a.tracking == b.tracking;
}

// The first glyph's glypher and tracking serve the whole piece, so the caller must cut pieces
// where either changes. GG_PositionRegularRun does so at each change of glypher or run index.
void positionPiece(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    VXGGGlyph* glyphs = gg->glyphs + first;
    const int64_t tracking = runOf(gg, *glyphs).tracking;
    VXGlypher* glypher = glyphs->fGlyphGlypher;
    if (auto* font = dynamic_cast<VXFont*>(glypher)) {
        font->positionGlyphs(glyphs, end - first, tracking);
    } else if (auto* measured = dynamic_cast<VXMeasuredGlypher*>(glypher)) {
        measured->positionGlyphs(glyphs, end - first, tracking);
    } else {
        // Nothing to measure: the glyph takes no room until its owner sizes it.
        for (uint64_t i = first; i < end; ++i) {
            VXGGGlyph& g = gg->glyphs[i];
            g.fGlyphX.fFloat = 0;
            g.fGlyphTrackingExtra.fFloat = 0;
            g.fGlyphY.fFloat += g.fGlyphYExtra;
        }
    }
}

bool isMark(const VXGGGlyph& g) { return VXUDB_ISNonSpacingMark(g.fGlyphUnicode); }

// The end of the glyphs that stand for the character of glyph i (a
// one-to-many group, or the glyph alone).
uint64_t groupEnd(const VXGlyphGenerator* gg, uint64_t i, uint64_t end)
{
    if (!gg->glyphs[i].fGlyphIsPartial)
        return i + 1;
    const uint64_t offset = gg->glyphs[i].fGlyphOffset;
    uint64_t k = i + 1;
    // The offset check separates neighbouring groups: partial glyphs with offsets 5, 5, 6 are a
    // group of two and the start of another.
    while (k < end && gg->glyphs[k].fGlyphIsPartial && gg->glyphs[k].fGlyphOffset == offset)
        ++k;
    return k;
}

}   // namespace

uint64_t GG_FindNextShapingRun(VXGlyphGenerator* gg, uint64_t first, bool* isOpenType)
{
    const VXGGGlyph& lead = gg->glyphs[first];
    *isOpenType = isOpenTypeGlypher(lead.fGlyphGlypher);
    uint64_t end = first + 1;
    if (*isOpenType) {
        while (end < gg->count && extendsOpenTypeRun(gg, lead, gg->glyphs[end]))
            ++end;
        return end;
    }
    // Glyphs with different non-OpenType glyphers, or with none, share a regular run while the
    // tracking stays equal. The last glypher and run seen are remembered, so flags and attributes
    // are looked up only where they change.
    VXGlypher* asked = lead.fGlyphGlypher;
    uint64_t run = lead.fGlyphRunIndex;
    for (; end < gg->count; ++end) {
        const VXGGGlyph& g = gg->glyphs[end];
        if (g.fGlyphGlypher != asked) {
            if (isOpenTypeGlypher(g.fGlyphGlypher))
                break;
            asked = g.fGlyphGlypher;
        }
        if (g.fGlyphRunIndex != run) {
            if (runOf(gg, g).tracking != GRA_RunAtIndex(gg->runs, run).tracking)
                break;
            run = g.fGlyphRunIndex;
        }
    }
    return end;
}

// Both substitutions may change the number of glyphs, so end moves after each. For glyphs 10 to
// 20, a change of -1 from Arabic shaping and -2 from ligatures positions 10 to 17 and returns -3,
// by which the caller's own end has moved.
int64_t GG_ShapeRegularRun(VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint32_t flags,
                           const VXJoiningContext& context)
{
    int64_t total = 0;
    if (flags & VXShapingNeedsArabic) {
        const int64_t change = VXUSUB_ShapeArabic(gg, first, end, context);
        end = uint64_t(int64_t(end) + change);
        total += change;
    }
    const int64_t change = VXUSUB_GenerateLigatures(gg, first, end);
    end = uint64_t(int64_t(end) + change);
    total += change;
    GG_PositionRegularRun(gg, first, end);
    return total;
}

// A base and two marks of one character each get offsets 0, 1, 2 and cluster size 3 on all three.
// After a ligature of two characters the first mark has offset 2. Without marks the size is 1,
// even for a ligature. A mark that opens the range is treated as a base.
bool GG_MarkClustersRegular(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    bool anyMark = false;
    for (uint64_t i = first; i < end;) {
        const uint64_t base = i;
        i = groupEnd(gg, i, end);
        const VXGGGlyph& b = gg->glyphs[base];
        // The glyphs of a one-to-many group stand for one character together, so they count once.
        uint64_t characters = b.fGlyphIsPartial ? 1 : b.fGlyphCharacterCount;
        for (uint64_t k = base; k < i; ++k)
            gg->glyphs[k].fOffsetInsideCluster = 0;
        const uint64_t marksStart = i;
        while (i < end && isMark(gg->glyphs[i]) && !gg->glyphs[i].fGlyphIsPartial) {
            gg->glyphs[i].fOffsetInsideCluster = characters;
            characters += gg->glyphs[i].fGlyphCharacterCount;
            ++i;
        }
        const bool hasMarks = i > marksStart;
        anyMark = anyMark || hasMarks;
        for (uint64_t k = base; k < i; ++k)
            gg->glyphs[k].fClusterSize = hasMarks ? characters : 1;
    }
    return anyMark;
}

void GG_PositionRegularRun(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    const bool anyMark = GG_MarkClustersRegular(gg, first, end);
    for (uint64_t a = first; a < end;) {
        const VXGGGlyph& lead = gg->glyphs[a];
        uint64_t b = a + 1;
        while (b < end && gg->glyphs[b].fGlyphGlypher == lead.fGlyphGlypher
               && gg->glyphs[b].fGlyphRunIndex == lead.fGlyphRunIndex)
            ++b;
        positionPiece(gg, a, b);
        a = b;
    }
    // Marks come last because they take the X value their base has just been given.
    if (anyMark)
        GG_PositionMarksRegular(gg, first, end);
}

void GG_PositionMarksRegular(VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    double offset = 0;
    for (uint64_t i = first; i < end; ++i) {
        VXGGGlyph& g = gg->glyphs[i];
        // Offset 0 means a base glyph. At even levels the marks after it take its X value, so a
        // base at 6.0 gives them 6.0; in a group the last glyph decides. At odd levels, or when
        // that value is not positive, marks keep their own.
        if (g.fOffsetInsideCluster == 0)
            offset = (g.fGlyphDirLevel & 1) ? 0 : g.fGlyphX.fFloat;
        else if (offset > 0)
            g.fGlyphX.fFloat = offset;
    }
}
