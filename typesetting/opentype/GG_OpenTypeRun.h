// Shaping a run of one OpenType font: glyph classes from GDEF, script tags,
// cuts by script and language, GSUB features in a fixed order per script
// (with the joining analysis of the cursive scripts and the style's optional
// features), pen positions in font units, GPOS features in a fixed order per
// script, and the conversion to the advances and offsets in points that line
// setting and drawing use.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/shaping/VXUSUB.h"

#include <cstdint>

struct VXGSUB;
struct VXGPOS;
struct VXFontOpenTypeTables;

// Optional OpenType features chosen in a character style (opentypeFeatures
// bits), in the order they are applied after the script's own features.
struct VXOTOptionalFeature {
    uint32_t bit;
    uint32_t feature1;
    uint32_t feature2;   // 0 when the bit names one feature
};
extern const VXOTOptionalFeature VXOTOptionalFeatures[23];

// The context is what stands either side of the run in its paragraph, which
// the joining forms of its letters depend on.
int64_t GG_ShapeOpenTypeRun(VXGlyphGenerator* gg, uint64_t first, uint64_t end, const VXJoiningContext& context = {});
// The same with the given tables in place of the run's font's own (any may be none).
int64_t GG_ShapeOpenTypeRunWithTables(VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                                      const VXFontOpenTypeTables& tables, const VXJoiningContext& context = {});

void GG_ResolveScripts(VXGlyphGenerator* gg);
uint64_t GG_FindNextScriptAndLanguageRun(const VXGlyphGenerator* gg, VXGSUB* gsub, uint64_t first, uint64_t end,
                                         uint32_t* script, uint32_t* language);
uint64_t GG_FindNextColorRun(const VXGlyphGenerator* gg, uint64_t first, uint64_t end, uint32_t* featureBits);

int64_t GG_ApplyGSUBTables(VXGlyphGenerator* gg, uint64_t first, uint64_t end, VXGSUB* gsub, uint32_t script,
                           uint32_t language, const VXJoiningContext& context = {});
int64_t GG_ApplyGSUBOptionalFeature(VXGlyphGenerator* gg, VXGSUB* gsub, uint32_t bit, uint32_t script,
                                    uint32_t language, uint32_t feature1, uint32_t feature2, uint64_t first,
                                    uint64_t end);

// Clusters: a base glyph (with the rest of its one-to-many group) and the
// marks (GDEF class) after it.
void GG_MarkClustersOpenType(VXGlyphGenerator* gg, uint64_t first, uint64_t end);
void GG_ApplyGPOSTables(VXGlyphGenerator* gg, uint64_t first, uint64_t end, VXGPOS* gpos, uint32_t script,
                        uint32_t language);
