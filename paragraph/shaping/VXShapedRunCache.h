// Shaped OpenType runs remembered by what went into them. Spaces are set in
// a glypher of their own, so a paragraph's OpenType runs are mostly single
// words, and a paragraph set again after an edit holds nearly the same words
// as before: a word already shaped in the same font, size, level, script,
// language, features, tracking and colour comes back from here instead of
// through the tables.
//
// Exact by construction: a run's shaping reads only its own glyphs (every
// lookup's context is bounded by the run), the attributes of its one run
// record named above, its font, and what its joining analysis reads of the
// letters either side (a letter in bold at a word's end joins the word). The
// key holds all of that: every field of every input glyph, offsets taken
// relative to the run's first character, and the joining context; the
// answer is the run's glyphs after shaping and the positioning state it
// leaves behind. Runs that could see outside themselves (a one-to-many group
// reaching in from before), that span several run records, or that hold
// markers are shaped as always and not remembered.
#pragma once

#include "typesetting/shaping/VXUSUB.h"

#include <cstdint>

// Shapes glyphs [first, end) of an OpenType glypher as GG_ShapeOpenTypeRun
// does, through the calling thread's remembered runs; answers the change in
// glyph count.
int64_t GG_ShapeOpenTypeRunRemembered(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                      const VXJoiningContext& context = {});

// The calling thread's remembered runs: how many were found and shaped
// since the thread began, forgetting them all, and shaping every run
// through the tables (what remembered runs are checked against).
struct VXShapedRunCacheCounts {
    uint64_t found = 0;
    uint64_t shaped = 0;
    uint64_t held = 0;
};
VXShapedRunCacheCounts VXShapedRunCacheCountsForThisThread();
void VXShapedRunCacheForgetForThisThread();
void VXShapedRunCacheSetEnabledForThisThread(bool enabled);
