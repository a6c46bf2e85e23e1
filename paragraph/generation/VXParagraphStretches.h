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
//
// A seam also stands before a letter that follows a note reference, which
// follows a letter, on the same terms for the letters and their runs (the
// reference's run names the note and nothing else that changes glyphs): a
// reference is a run of its own between two strong letters of the
// paragraph's direction, so nothing resolves across it, and a paragraph of
// words and references with no space between them (one unbreakable line)
// need not be shaped whole. There the line may or may not break; the
// line-break state after the letter is the one it starts afresh with.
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

// Whether a line may break before the character at seam, a stretch end
// that VXParagraphStretchEnd gave.
bool VXParagraphSeamBreaksLine(const pf::AttributedString* text, uint64_t seam);

// Appends the glyphs of a stretch shaped on its own to the glyphs of the
// stretches before it: its runs and kept glyphers come along, its glyphs
// get the appended runs' indices. breakBefore: the stretch starts at a seam
// where the line may break, so its first glyph is a place to break the line,
// as it is in the whole paragraph (shaped alone, a text never breaks before
// its first glyph).
void GG_AppendStretchGlyphs(VXGlyphGenerator* to, const VXGlyphGenerator* stretch, bool breakBefore);
