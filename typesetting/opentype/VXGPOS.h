// The glyph positioning table: its handle, the questions callers ask of it,
// and the application of features and lookups to a range of the glyph array.
// Positioning works on absolute pen positions in font units (the integer view
// of fGlyphX and fGlyphY) through the array's positioning primitives, and
// never changes the number of glyphs. The subtable handlers live in one file
// per lookup type (GPOSSingle.cpp, GPOSPair.cpp, ...).
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/opentype/VXOTContextRules.h"
#include "typesetting/opentype/VXOTLayoutTable.h"
#include "typesetting/opentype/VXOTLookupWalk.h"

#include <cstddef>
#include <cstdint>

struct VXGDEF;

struct VXGPOS {
    VXOTLayoutTable table;
    VXGDEF* gdef;   // the font's, not owned
};

VXGPOS* VXGPOS_AllocWithBufferNoCopy(uint8_t* table, size_t size, VXGDEF* gdef);
void VXGPOS_Dispose(VXGPOS* gpos);

VXTA* VXGPOS_GetScriptArray(VXGPOS* gpos);
VXTA* VXGPOS_GetLanguageArray(VXGPOS* gpos, uint32_t script);
VXTA* VXGPOS_GetFeatureArray(VXGPOS* gpos, uint32_t script, uint32_t language);
VXIA* VXGPOS_GetLookupArray(VXGPOS* gpos, uint32_t script, uint32_t language, uint32_t feature);
VXFI* VXGPOS_GetFeatureInfo(VXGPOS* gpos, uint32_t script, uint32_t language, uint32_t feature);
VXIA* VXGPOS_GetLookupAndSubtableTypes(VXGPOS* gpos, uint16_t lookupIndex);

void VXGPOS_ApplyFeatureWithRange(VXGPOS* gpos, uint32_t feature, uint32_t script, uint32_t language,
                                  VXGlyphGenerator* gg, uint64_t first, uint64_t end);
void VXGPOS_ApplyLookup(VXGPOS* gpos, uint16_t lookupIndex, VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                        uint64_t contextStart, uint64_t contextEnd);

// Subtable handlers.
bool VXGPOS_ApplySingleAdjustmentFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplySingleAdjustmentFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyPairPositionFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyPairPositionFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyCursiveFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyMarkToBaseFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyMarkToLigatureFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyMarkToMarkFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyContextualFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyContextualFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyContextualFormat3(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyChainingContextFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyChainingContextFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGPOS_ApplyChainingContextFormat3(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);

// What the handlers share.
extern const VXOTTableKind VXGPOSKind;
// Ends the cursive chain a lookup with the right-to-left flag was building:
// the whole chain moves up or down so that its last glyph is back where it
// stood before it was joined.
void VXGPOS_FinishCursiveChain(VXOTApplyContext& ctx);
// Applies a matched rule's lookups.
void DoPosRule(VXOTApplyContext& ctx, uint64_t p, const VXOTRuleMatch& match, VXOTApplyResult* result);
// The class and anchor of entry `index` of a MarkArray, or false.
bool VXGPOS_ReadMarkRecord(const VXOTBytes& t, size_t markArray, uint16_t index, uint16_t* markClass,
                           VXGGAnchor* anchor);
// The glyph a mark attaches to: the nearest glyph before p, not before the
// context, that the flag does not skip and that is not a mark.
uint64_t VXGPOS_FindMarkBase(VXOTApplyContext& ctx, uint64_t p);
