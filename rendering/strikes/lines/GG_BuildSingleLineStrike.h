#pragma once
// Glyph arrays turned into strikes: one glyph-run strike per stretch of
// glyphs that draw alike, and a whole array as one line without line
// breaking, for text that is always one line (strings drawn as a unit,
// list numbers and bullets, line numbers).

#include "rendering/strikes/glyphruns/VXCGStrike.h"
#include "rendering/strikes/lines/VXLineStrike.h"

#include "typesetting/glyphs/VXGlyphGenerator.h"

// The strike glyph of a generator's glyph.
VXStrikeGlyph VXStrikeGlyphFromGGGlyph(const VXGGGlyph& glyph);

// The characters glyphs [first, end) stand for: a group of partial glyphs counts once.
uint64_t GG_CountStrikeCharacters(const VXGlyphGenerator* gg, uint64_t first, uint64_t end);

// A glyph-run strike of glyphs [first, end), which draw alike, whose
// characters start at logicalStart.
pf::Ref<VXCGStrike> GG_MakeRunStrike(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t logicalStart);

// The strikes of the whole array, cut where the style changes
// (GG_ShouldBreakStyleBeforeGlyph), their ranges following each other from 0.
std::vector<pf::Ref<VXStrike>> GG_MakeRunStrikes(const VXGlyphGenerator* gg, uint64_t* characters);

// The whole array as one laid-out line (left to right, no margins, single spacing).
pf::Ref<VXLineStrike> GG_BuildSingleLineStrike(const VXGlyphGenerator* gg);
