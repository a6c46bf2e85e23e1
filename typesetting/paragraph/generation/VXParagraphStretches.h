// A long paragraph need not be shaped whole: it can be shaped a stretch at a
// time, the stretches meeting at seams where nothing before a seam changes
// the glyphs after it, so that the stretches' glyph arrays laid end to end
// are the glyph array of the whole paragraph.
//
// A seam stands before a letter that follows one plain space, which follows
// a letter; both letters are of the paragraph's own direction (left to right
// in a left-to-right paragraph, right to left otherwise) and have a script of
// their own, the three characters are in one attribute run with no explicit
// direction, case change or inline element, and the paragraph has no
// explicit bidi control before the seam. There the bidi algorithm's weak and
// neutral types resolve as they would at the paragraph's edges, script runs
// and the line-break state start afresh (a break falls before the letter),
// and no shaping context reaches across but the space's.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"

#include "pf/AttributedString.h"

#include <cstdint>

// The offset after the paragraph that starts at start: after its paragraph
// break, or the end of the text. Answers limit when the paragraph reaches
// past it (the caller then knows the paragraph is long).
uint64_t VXParagraphEndBefore(const pf::AttributedString* text, uint64_t start, uint64_t limit);

// Whether any attribute run of the offsets from start to end carries
// annotations (the paragraph's lines are then told they may hold some).
bool VXParagraphRangeHasAnnotations(const pf::AttributedString* text, uint64_t start, uint64_t end);

// The end of the stretch that starts at stretchStart: the first seam at
// least minimumLength characters on, or paragraphEnd when there is none.
uint64_t VXParagraphStretchEnd(const pf::AttributedString* text, uint64_t stretchStart, uint64_t paragraphEnd,
                               uint64_t minimumLength, bool rightToLeft);

// Appends the glyphs of a stretch shaped on its own to the glyphs of the
// stretches before it: its runs and kept glyphers come along, its glyphs
// get the appended runs' indices. afterSeam: the stretch starts at a seam,
// so its first glyph is a place to break the line, as it is in the whole
// paragraph (shaped alone, a text never breaks before its first glyph).
void GG_AppendStretchGlyphs(VXGlyphGenerator* to, const VXGlyphGenerator* stretch, bool afterSeam);
