/*
 * Connects the GSUB table to the shared OpenType layout code, through VXGSUBKind, which maps
 * lookup types and formats to substitution handlers. Applying a feature or lookup hands the glyph
 * array to the shared walk, whose handlers rewrite glyph IDs and may change the glyph count. They
 * then call VXGSUB_Reclassify so that the class bits follow the new glyphs, and contextual rules
 * run their nested lookups through DoSubrule.
 */
#include "typesetting/opentype/VXGSUB.h"

#include "typesetting/opentype/VXGDEF.h"

namespace {

VXOTSubtableHandler gsubHandlerFor(uint16_t type, uint16_t format)
{
    switch (type) {
    case 1:
        return format == 1 ? VXGSUB_ApplySingleFormat1 : format == 2 ? VXGSUB_ApplySingleFormat2 : nullptr;
    case 2:
        return format == 1 ? VXGSUB_ApplyMultipleFormat1 : nullptr;
    case 3:
        return format == 1 ? VXGSUB_ApplyAlternateFormat1 : nullptr;
    case 4:
        return format == 1 ? VXGSUB_ApplyLigatureFormat1 : nullptr;
    case 5:
        return format == 1 ? VXGSUB_ApplyContextualFormat1
            : format == 2  ? VXGSUB_ApplyContextualFormat2
            : format == 3  ? VXGSUB_ApplyContextualFormat3
                           : nullptr;
    case 6:
        return format == 1 ? VXGSUB_ApplyChainingContextFormat1
            : format == 2  ? VXGSUB_ApplyChainingContextFormat2
            : format == 3  ? VXGSUB_ApplyChainingContextFormat3
                           : nullptr;
    // Type 7, the extension lookup, has no case here; it is named in VXGSUBKind instead.
    case 8:
        return format == 1 ? VXGSUB_ApplyReverseChainingContextFormat1 : nullptr;
    default:
        return nullptr;
    }
}

// The context keeps the budget pointer, so the budget must last as long as the lookup runs.
VXOTApplyContext makeContext(VXGSUB* gsub, VXGlyphGenerator* gg, uint64_t contextStart, uint64_t contextEnd,
                             VXOTApplyBudget* budget)
{
    return {gsub->table.view(), &gsub->table, gg, gsub->gdef, contextStart, contextEnd, 0, 0, VXOTUnknownCoverage, 0, budget};
}

}   // namespace

// Type 8 is the reverse type, for which the walk runs from the end of the range to its start. No
// finishing function is given, whereas GPOS supplies one for its cursive chains.
const VXOTTableKind VXGSUBKind = {gsubHandlerFor, 7, 8, "VXGSUB: Unknown lookup type or subtable format",
                                  VXOTFaultGSUBLookup};

VXGSUB* VXGSUB_AllocWithBufferNoCopy(uint8_t* table, size_t size, VXGDEF* gdef, bool fix)
{
    if (!table)
        return nullptr;
    auto* gsub = new VXGSUB{{}, gdef};
    VXOTLayoutTableInit(&gsub->table, table, size);
    // Must follow the table's initialization, because the repair finds the lookups through the
    // table's view and returns at once when it holds no bytes.
    if (fix)
        VXGSUB_FixAdobeProChainingContextualBug(gsub);
    return gsub;
}

void VXGSUB_Dispose(VXGSUB* gsub)
{
    if (!gsub)
        return;
    VXOTLayoutTableFree(&gsub->table);
    delete gsub;
}

VXTA* VXGSUB_GetScriptArray(VXGSUB* gsub) { return VXOTGetScriptArray(gsub->table.view()); }
VXTA* VXGSUB_GetLanguageArray(VXGSUB* gsub, uint32_t script)
{
    return VXOTGetLanguageArray(gsub->table.view(), script);
}
VXTA* VXGSUB_GetFeatureArray(VXGSUB* gsub, uint32_t script, uint32_t language)
{
    return VXOTGetFeatureArray(gsub->table.view(), script, language);
}
VXIA* VXGSUB_GetLookupArray(VXGSUB* gsub, uint32_t script, uint32_t language, uint32_t feature)
{
    return VXOTGetLookupArray(gsub->table.view(), script, language, feature);
}
VXFI* VXGSUB_GetFeatureInfo(VXGSUB* gsub, uint32_t script, uint32_t language, uint32_t feature)
{
    return VXOTGetFeatureInfo(gsub->table.view(), script, language, feature);
}
VXIA* VXGSUB_GetLookupAndSubtableTypes(VXGSUB* gsub, uint16_t lookupIndex)
{
    return VXOTGetLookupAndSubtableTypes(gsub->table.view(), lookupIndex, VXGSUBKind.extensionType);
}
bool VXGSUB_HasFeature(VXGSUB* gsub, uint32_t script, uint32_t language, uint32_t feature)
{
    return gsub && VXOTHasFeature(gsub->table.view(), script, language, feature);
}

bool VXGSUB_SupportsLanguage(VXGSUB* gsub, uint32_t script, uint32_t language)
{
    // This tag is turned down before the table is read, so the answer is false whatever the font
    // lists.
    if (!gsub || language == 0x21212121)
        return false;
    VXTA* languages = VXGSUB_GetLanguageArray(gsub, script);
    // The language array belongs to this function, so the answer is taken before the array is
    // disposed of.
    bool found = VXTA_ContainsTag(languages, language);
    VXTA_Dispose(languages);
    return found;
}

// Takes the budget from the caller, so several lookups can draw on the same one. Multiple
// substitution checks its glyphLimit before growing the array and declines to apply when the limit
// would be passed.
int64_t VXGSUB_ApplyLookupWithBudget(VXGSUB* gsub, uint16_t lookupIndex, VXGlyphGenerator* gg, uint64_t first,
                                     uint64_t end, uint64_t contextStart, uint64_t contextEnd,
                                     VXOTApplyBudget* budget)
{
    return VXOTApplyLookup(VXGSUBKind, makeContext(gsub, gg, contextStart, contextEnd, budget), lookupIndex, first,
                           end);
}

int64_t VXGSUB_ApplyLookup(VXGSUB* gsub, uint16_t lookupIndex, VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                           uint64_t contextStart, uint64_t contextEnd)
{
    // Worked out from the glyph count before any substitution, with first not past end since the
    // subtraction is unsigned.
    VXOTApplyBudget budget = VXOTBudgetForRange(gg->count, end - first);
    return VXGSUB_ApplyLookupWithBudget(gsub, lookupIndex, gg, first, end, contextStart, contextEnd, &budget);
}

int64_t VXGSUB_ApplyFeatureWithRange(VXGSUB* gsub, uint32_t feature, uint32_t script, uint32_t language,
                                     VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    if (!gsub)
        return 0;
    return VXOTApplyFeatureWithRange(VXGSUBKind, gsub->table, gsub->gdef, feature, script, language, gg,
                                     first, end);
}

void VXGSUB_Reclassify(const VXOTApplyContext& ctx, uint64_t i)
{
    // The base index is left alone on purpose. Numbering a single glyph would start again from
    // zero, so a mark that followed base 2 would get 0 and lose track of its base or ligature
    // component.
    VXGDEF_ProcessGlyphs(ctx.gdef, &ctx.gg->glyphs[i], 1, false);
}

// Unlike DoPosRule, this does not set consumed to the matched input length: nested substitutions
// can add or remove glyphs, so that length may no longer fit the array.
void DoSubrule(VXOTApplyContext& ctx, uint64_t p, const VXOTRuleMatch& match, VXOTApplyResult* result)
{
    VXOTApplyLookupRecords(VXGSUBKind, ctx, p, match, result);
}
