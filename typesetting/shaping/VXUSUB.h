// The built-in shaping of the joining scripts and its companions: the joining
// analysis that gives Arabic, Syriac and Mandaic letters their contextual
// forms (used before OpenType substitution too), presentation-form shaping and
// lam-alef ligatures for fonts without OpenType tables, the built-in character
// ligatures, soft hyphens and mirrored punctuation in right-to-left text, and
// the case mapping of runs set in capitals. Everything works in place on a
// glyph range; functions that change the glyph count answer the change.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "unicode/database/VXUDB.h"

#include <cstdint>

// What stands either side of a range in its paragraph, for the joining
// analysis: the nearest character before the range and after it that is not
// transparent, with its joining class (VXJoiningNone and 0 where there is
// none). A word is shaped as several runs wherever its letters change font,
// size or level, and each run must still join its neighbours as the word does.
struct VXJoiningContext {
    int32_t beforeClass = VXJoiningNone;
    uint32_t beforeCharacter = 0;
    int32_t afterClass = VXJoiningNone;
    uint32_t afterCharacter = 0;
};
// What the analysis of [first, end) reads of a context, as bits: a range
// analysed in two contexts with the same bits takes the same forms. A side
// the range's letters cannot join (a word that ends in a space, say) adds
// nothing.
uint32_t VXUSUB_JoiningContextBits(const VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                   const VXJoiningContext& context);
// The context before the range that follows [first, end): the last glyph of
// the range that is not transparent, or what stood before the range when all
// are (or there are none). Asked before the range is shaped.
void VXUSUB_CarryJoiningContext(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, VXJoiningContext* context);
// The context after a range that ends at `from`: the first glyph of
// [from, limit) that is not transparent; when there is none the context's own
// after side stays.
void VXUSUB_JoiningContextAfter(const VXGlyphGenerator* gg, uint64_t from, uint64_t limit, VXJoiningContext* context);

void VXUSUB_AnalyseArabicCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                   const VXJoiningContext& context = {});
void VXUSUB_AnalyseSyriacCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                   const VXJoiningContext& context = {});
void VXUSUB_AnalyseMandaicCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                    const VXJoiningContext& context = {});
// The Arabic analysis that looks for a following letter up to the end of the
// whole array (the regular path shapes ranges of one font).
void VXUSUB_AnalyseArabicCursivityToArrayEnd(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                             const VXJoiningContext& context = {});
// The first glyph after i, before limit, that is not transparent; limit when none.
uint64_t VXUSUB_NextNonTransparent(const VXGlyphGenerator* gg, uint64_t i, uint64_t limit);

int64_t VXUSUB_ShapeArabic(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const VXJoiningContext& context = {});
int64_t VXUSUB_BuildArabicLigatures(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
// Whether glyph i is a lam whose next non-transparent glyph is an alef.
bool VXUSUB_IsLamAlef(const VXGlyphGenerator* gg, uint64_t i);

int64_t VXUSUB_GenerateLigatures(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
int64_t VXUSUB_BuildLigatureFrom(VXGlyphGenerator* gg, uint64_t i, uint64_t end);

void EUSUB_ResolveRTLHyphensAndMirroring(VXGlyphGenerator* gg, uint64_t first, uint64_t end);

// caseType: any non-zero value maps to capitals; 2 sets them as small capitals.
int64_t VXUSUB_ChangeCaseInRun(VXGlyphGenerator* gg, int32_t caseType, uint64_t first, uint64_t end);
