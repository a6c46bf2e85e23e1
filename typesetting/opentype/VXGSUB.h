// The glyph substitution table: its handle, the questions callers ask of it
// (scripts, languages, features, lookups), and the application of features
// and lookups to a range of the glyph array. The subtable handlers live in
// one file per lookup type (GSUBSingle.cpp, GSUBMultiple.cpp, ...).
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"
#include "typesetting/opentype/VXOTContextRules.h"
#include "typesetting/opentype/VXOTLayoutTable.h"
#include "typesetting/opentype/VXOTLookupWalk.h"

#include <QString>

#include <cstddef>
#include <cstdint>

struct VXGDEF;

struct VXGSUB {
    VXOTLayoutTable table;
    VXGDEF* gdef;   // the font's, not owned
};

// Takes over a malloc'd table; with fix, the backtrack sequences of chained
// context subtables are reversed (fonts whose tools stored them in reading order).
VXGSUB* VXGSUB_AllocWithBufferNoCopy(uint8_t* table, size_t size, VXGDEF* gdef, bool fix);
void VXGSUB_Dispose(VXGSUB* gsub);

VXTA* VXGSUB_GetScriptArray(VXGSUB* gsub);
VXTA* VXGSUB_GetLanguageArray(VXGSUB* gsub, uint32_t script);
VXTA* VXGSUB_GetFeatureArray(VXGSUB* gsub, uint32_t script, uint32_t language);
VXIA* VXGSUB_GetLookupArray(VXGSUB* gsub, uint32_t script, uint32_t language, uint32_t feature);
VXFI* VXGSUB_GetFeatureInfo(VXGSUB* gsub, uint32_t script, uint32_t language, uint32_t feature);
VXIA* VXGSUB_GetLookupAndSubtableTypes(VXGSUB* gsub, uint16_t lookupIndex);
bool VXGSUB_HasFeature(VXGSUB* gsub, uint32_t script, uint32_t language, uint32_t feature);
// False for no table or the default language; true when the script lists the language.
bool VXGSUB_SupportsLanguage(VXGSUB* gsub, uint32_t script, uint32_t language);

// Applies a feature's lookups in ascending order over [first, end), each with
// the range as its context; answers the change in glyph count.
int64_t VXGSUB_ApplyFeatureWithRange(VXGSUB* gsub, uint32_t feature, uint32_t script, uint32_t language,
                                     VXGlyphGenerator* gg, uint64_t first, uint64_t end);
int64_t VXGSUB_ApplyLookup(VXGSUB* gsub, uint16_t lookupIndex, VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                           uint64_t contextStart, uint64_t contextEnd);
// The same inside a running application (shares its limits).
int64_t VXGSUB_ApplyLookupWithBudget(VXGSUB* gsub, uint16_t lookupIndex, VXGlyphGenerator* gg, uint64_t first,
                                     uint64_t end, uint64_t contextStart, uint64_t contextEnd,
                                     VXOTApplyBudget* budget);

// The joining-form features: each lookup of the feature applied glyph by
// glyph to the glyphs of the range that have the form and are not transparent.
int64_t VXGSUB_ApplyCursiveFeature(VXGSUB* gsub, uint32_t script, uint32_t language, uint32_t feature, uint16_t form,
                                   VXGlyphGenerator* gg, uint64_t first, uint64_t end);
int64_t VXGSUB_ApplyArabicCursiveFeatures(VXGSUB* gsub, uint32_t language, VXGlyphGenerator* gg, uint64_t first,
                                          uint64_t end);
int64_t VXGSUB_ApplySyriacCursiveFeatures(VXGSUB* gsub, uint32_t language, VXGlyphGenerator* gg, uint64_t first,
                                          uint64_t end);
int64_t VXGSUB_ApplyMandaicCursiveFeatures(VXGSUB* gsub, uint32_t language, VXGlyphGenerator* gg, uint64_t first,
                                           uint64_t end);

// Font repair: whether a font's version string (name record 5) names the
// tools that stored chained-context backtracks in reading order, and the
// repair itself.
bool matchesInDesign2Pattern1(const QString& version);
bool matchesInDesign2Pattern2(const QString& version);
void VXGSUB_FixAdobeProChainingContextualBug(VXGSUB* gsub);

// Subtable handlers.
bool VXGSUB_ApplySingleFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplySingleFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyMultipleFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyAlternateFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyLigatureFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyContextualFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyContextualFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyContextualFormat3(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyChainingContextFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyChainingContextFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyChainingContextFormat3(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);
bool VXGSUB_ApplyReverseChainingContextFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p,
                                               VXOTApplyResult* result);

// What the handlers share.
extern const VXOTTableKind VXGSUBKind;
// Gives glyph i its class after its identifier changed.
void VXGSUB_Reclassify(const VXOTApplyContext& ctx, uint64_t i);
// Applies a matched rule's lookups (DoSubrule).
void DoSubrule(VXOTApplyContext& ctx, uint64_t p, const VXOTRuleMatch& match, VXOTApplyResult* result);
