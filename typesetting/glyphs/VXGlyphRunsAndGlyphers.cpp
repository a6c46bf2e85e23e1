// The glyph array's runs and glyphers: starting runs, the tests that decide
// where ligatures may form and strikes must break, glyphs asked of glyphers,
// and packing a range into an array of its own.

#include "typesetting/glyphs/VXGlyphGenerator.h"

#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/glyphs/VXGlypher.h"
#include "typesetting/glyphs/VXGlypherList.h"
#include "unicode/database/VXUDB.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

void GG_RetainGlypher(VXGlyphGenerator* gg, VXGlypher* glypher)
{
    // The list is made on first use. Repeats are not filtered here; a caller that walks glyphs
    // does that itself, as the packing below does.
    if (!gg->glyphers)
        gg->glyphers = new VXGlypherList;
    gg->glyphers->glyphers.emplace_back(glypher);
}

uint64_t GG_StartNewRun(VXGlyphGenerator* gg, const VXGlyphRunAttributes& run) { return GRA_Append(gg->runs, run); }

bool GG_CanLigateGlyph(const VXGlyphGenerator* gg, uint64_t i)
{
    // The question is whether glyph i may join the one before it, and glyph 0 has none.
    if (i == 0 || i >= gg->count)
        return false;
    const VXGGGlyph& g = gg->glyphs[i];
    const VXGGGlyph& previous = gg->glyphs[i - 1];
    if (g.fGlyphDirLevel != previous.fGlyphDirLevel)
        return false;
    // A nonspacing mark taken from a substitute font may still join the glyph before it, although
    // their glyphers differ.
    if (g.fGlyphGlypher != previous.fGlyphGlypher && !(g.fGlyphUsingSubstituteFont && g.fGlyphDirection == VXDirNSM))
        return false;
    if (g.fGlyphScale != previous.fGlyphScale)
        return false;
    // The ligatures flag counts only between runs: two glyphs of run 3 pass even if its flag is 0,
    // while glyphs of runs 3 and 4 need both flags set.
    return g.fGlyphRunIndex == previous.fGlyphRunIndex
        || GRA_CanFormLigatureAcrossRuns(gg->runs, previous.fGlyphRunIndex, g.fGlyphRunIndex);
}

bool GG_ShouldBreakStyleBeforeGlyph(const VXGlyphGenerator* gg, uint64_t i)
{
    // Both ends of the array count as breaks, so a forward scan for the end of a strike stops at
    // count at the latest.
    if (i == 0 || i >= gg->count)
        return true;
    const VXGGGlyph& g = gg->glyphs[i];
    const VXGGGlyph& previous = gg->glyphs[i - 1];
    if (g.fGlyphGlypher != previous.fGlyphGlypher || g.fGlyphScale != previous.fGlyphScale
        || g.fGlyphDirLevel != previous.fGlyphDirLevel
        || g.fGlyphMarkedForKashida != previous.fGlyphMarkedForKashida
        || g.fGlyphUsingSubstituteFont != previous.fGlyphUsingSubstituteFont
        || g.fGlyphKashidaExtension != previous.fGlyphKashidaExtension)
        return true;
    if (g.fGlyphRunIndex == previous.fGlyphRunIndex)
        return false;
    // A new run index alone is no break: runs that look alike are drawn as one strike.
    return !GRA_CanFormStrikeAcrossRuns(gg->runs, previous.fGlyphRunIndex, g.fGlyphRunIndex);
}

namespace {

uint16_t glyphOfCharacter(const VXGGGlyph& g, uint32_t c)
{
    // A glyph without a glypher and a character without a glyph both end up as glyph 0, so the
    // 0xFFFF marker never reaches a glyph record.
    const uint16_t gid = g.fGlyphGlypher ? g.fGlyphGlypher->getGlyphID(c) : 0xFFFF;
    return gid == 0xFFFF ? 0 : gid;
}

}   // namespace

void GG_SetGlyphUnicode(VXGlyphGenerator* gg, uint64_t i, uint32_t c)
{
    if (i >= gg->count)
        return;
    VXGGGlyph& g = gg->glyphs[i];
    g.fGlyphUnicode = c;
    g.fGlyphGID = glyphOfCharacter(g, c);
}

void GG_OverrideGIDWithGIDOfUnicode(VXGlyphGenerator* gg, uint64_t i, uint32_t c)
{
    // fGlyphUnicode keeps the old character; only the shape drawn for it changes.
    if (i < gg->count)
        gg->glyphs[i].fGlyphGID = glyphOfCharacter(gg->glyphs[i], c);
}

VXGlyphGenerator* GG_PackRangeWithAttributes(const VXGlyphGenerator* gg, uint64_t from, uint64_t to,
                                             bool dropObjectDicts)
{
    if (to > gg->count)
        to = gg->count;
    // Clamping to first and from second keeps the length from wrapping below zero: with count 10,
    // the range 12 to 15 becomes 10 to 10, an empty pack.
    if (from > to)
        from = to;
    auto* packed = new VXGlyphGenerator{};
    packed->notPooled = 1;
    packed->ownsRuns = 1;
    packed->runs = GRA_Alloc();
    packed->hasAnnotations = gg->hasAnnotations;
    const uint64_t n = to - from;
    // malloc(0) may answer null, which would look like a failure, so an empty range still asks for
    // one record.
    packed->glyphs = static_cast<VXGGGlyph*>(std::malloc((n ? n : 1) * sizeof(VXGGGlyph)));
    if (!packed->glyphs) {
        GG_Dispose(packed);
        throw std::bad_alloc();
    }
    packed->capacity = n;
    packed->count = n;
    if (n)
        std::memcpy(packed->glyphs, gg->glyphs + from, n * sizeof(VXGGGlyph));

    std::unordered_map<uint64_t, uint64_t> runMap;
    std::unordered_set<VXGlypher*> seenGlyphers;
    for (uint64_t k = 0; k < n; ++k) {
        VXGGGlyph& g = packed->glyphs[k];
        // Runs are renumbered in order of first appearance and unused ones stay behind: glyphs of
        // runs 7, 7, 9, 7 get 0, 0, 1, 0.
        auto [it, added] = runMap.try_emplace(g.fGlyphRunIndex, 0);
        if (added) {
            VXGlyphRunAttributes run = GRA_RunAtIndex(gg->runs, g.fGlyphRunIndex);
            // Cleared before the append, so the packed array takes no reference to the dictionary.
            if (dropObjectDicts)
                run.objectDict = nullptr;
            it->second = GRA_Append(packed->runs, run);
        }
        g.fGlyphRunIndex = it->second;
        // The copied records carry bare glypher pointers, so the pack retains each distinct
        // glypher once to outlive the source array.
        if (g.fGlyphGlypher && seenGlyphers.insert(g.fGlyphGlypher).second)
            GG_RetainGlypher(packed, g.fGlyphGlypher);
    }
    return packed;
}

VXGlyphGenerator* GG_PackWithAttributes(const VXGlyphGenerator* gg)
{
    return GG_PackRangeWithAttributes(gg, 0, gg->count, false);
}

uint64_t GRA_AddTableRenderingRunAtIndex(VXGlyphRunAttributesArray* runs, uint64_t i, VXGlypher* glypher)
{
    // This refers into the array that GRA_Append may reallocate, so everything needed from it is
    // read before the append. Only the change type and author carry over; the rest of the look is
    // default.
    const VXGlyphRunAttributes& source = GRA_RunAtIndex(runs, i);
    VXGlyphRunAttributes run;
    GRA_FillDefaultAttributes(&run, glypher ? glypher->metrics() : VXFontMetrics{});
    run.characterInsertionDeletionType = source.characterInsertionDeletionType;
    run.characterInsertionDeletionAuthorID = source.characterInsertionDeletionAuthorID;
    return GRA_Append(runs, run);
}
