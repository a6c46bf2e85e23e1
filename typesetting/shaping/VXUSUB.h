// The built-in shaping of the joining scripts and its companions: the joining
// analysis that gives Arabic, Syriac and Mandaic letters their contextual
// forms (used before OpenType substitution too), presentation-form shaping and
// lam-alef ligatures for fonts without OpenType tables, the built-in character
// ligatures, soft hyphens and mirrored punctuation in right-to-left text, and
// the case mapping of runs set in capitals. Everything works in place on a
// glyph range; functions that change the glyph count answer the change.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"

#include <cstdint>

void VXUSUB_AnalyseArabicCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
void VXUSUB_AnalyseSyriacCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
void VXUSUB_AnalyseMandaicCursivity(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
// The Arabic analysis that looks for a following letter up to the end of the
// whole array (the regular path shapes ranges of one font).
void VXUSUB_AnalyseArabicCursivityToArrayEnd(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
// The first glyph after i, before limit, that is not transparent; limit when none.
uint64_t VXUSUB_NextNonTransparent(const VXGlyphGenerator* gg, uint64_t i, uint64_t limit);

int64_t VXUSUB_ShapeArabic(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
int64_t VXUSUB_BuildArabicLigatures(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
// Whether glyph i is a lam whose next non-transparent glyph is an alef.
bool VXUSUB_IsLamAlef(const VXGlyphGenerator* gg, uint64_t i);

int64_t VXUSUB_GenerateLigatures(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
int64_t VXUSUB_BuildLigatureFrom(VXGlyphGenerator* gg, uint64_t i, uint64_t end);

void EUSUB_ResolveRTLHyphensAndMirroring(VXGlyphGenerator* gg, uint64_t first, uint64_t end);

// caseType: any non-zero value maps to capitals; 2 sets them as small capitals.
int64_t VXUSUB_ChangeCaseInRun(VXGlyphGenerator* gg, int32_t caseType, uint64_t first, uint64_t end);
