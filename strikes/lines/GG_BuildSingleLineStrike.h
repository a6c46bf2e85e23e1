#pragma once
// Glyph arrays turned into strikes: one glyph-run strike per stretch of
// glyphs that draw alike, and a whole array as one line without line
// breaking, for text that is always one line (strings drawn as a unit,
// list numbers and bullets, line numbers).

#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "paragraph/chunks/VXInlineAccessString.h"

#include <QString>

#include <cstdint>
#include <optional>

// The strike glyph of a generator's glyph.
VXStrikeGlyph VXStrikeGlyphFromGGGlyph(const VXGGGlyph& glyph);

// The characters glyphs [first, end) stand for: a group of partial glyphs counts once.
uint64_t GG_CountStrikeCharacters(const VXGlyphGenerator* gg, uint64_t first, uint64_t end);

// The characters that glyphs [first, end) stand for, read from the text the
// glyph offsets index (the first glyph's offset is where they start); empty
// when the glyphs are not drawn from a font, so that a PDF keeps only the
// text of the glyphs it shows, or when they lie outside the text.
QString GG_RunCharacters(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t characters,
                         const QString& text);
// The same from a paragraph's displayed text.
QString GG_RunCharacters(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t characters,
                         VXInlineAccessString* text);
// Where those characters start in a text of the length; none when they are
// not drawn from a font or lie outside it.
std::optional<uint64_t> GG_RunTextStart(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t characters,
                                        uint64_t length);

// A glyph-run strike of glyphs [first, end), which draw alike, whose
// characters start at logicalStart; with the text the glyph offsets index,
// the strike carries its characters into a PDF.
pf::Ref<VXCGStrike> GG_MakeRunStrike(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint64_t logicalStart,
                                     const QString* text = nullptr);

// The strikes of the whole array, cut where the style changes
// (GG_ShouldBreakStyleBeforeGlyph), their ranges following each other from 0.
std::vector<pf::Ref<VXStrike>> GG_MakeRunStrikes(const VXGlyphGenerator* gg, uint64_t* characters,
                                                 const QString* text = nullptr);

// The whole array as one laid-out line (left to right, no margins, single
// spacing); text as for GG_MakeRunStrike.
pf::Ref<VXLineStrike> GG_BuildSingleLineStrike(const VXGlyphGenerator* gg, const QString* text = nullptr);
