/*
 * Connects the GPOS table to the shared OpenType layout code. VXGPOSKind tells the lookup walk
 * which handler serves each lookup type and format, and the feature and lookup entry points pass
 * it on with the handle's table and GDEF. Handlers come back here for shared steps: running a
 * matched rule's nested lookups, reading mark records and finding the glyph a mark attaches to.
 */
#include "typesetting/opentype/VXGPOS.h"

namespace {

VXOTSubtableHandler gposHandlerFor(uint16_t type, uint16_t format)
{
    switch (type) {
    case 1:
        return format == 1 ? VXGPOS_ApplySingleAdjustmentFormat1
            : format == 2  ? VXGPOS_ApplySingleAdjustmentFormat2
                           : nullptr;
    case 2:
        return format == 1 ? VXGPOS_ApplyPairPositionFormat1
            : format == 2  ? VXGPOS_ApplyPairPositionFormat2
                           : nullptr;
    case 3:
        return format == 1 ? VXGPOS_ApplyCursiveFormat1 : nullptr;
    case 4:
        return format == 1 ? VXGPOS_ApplyMarkToBaseFormat1 : nullptr;
    case 5:
        return format == 1 ? VXGPOS_ApplyMarkToLigatureFormat1 : nullptr;
    case 6:
        return format == 1 ? VXGPOS_ApplyMarkToMarkFormat1 : nullptr;
    case 7:
        return format == 1 ? VXGPOS_ApplyContextualFormat1
            : format == 2  ? VXGPOS_ApplyContextualFormat2
            : format == 3  ? VXGPOS_ApplyContextualFormat3
                           : nullptr;
    case 8:
        return format == 1 ? VXGPOS_ApplyChainingContextFormat1
            : format == 2  ? VXGPOS_ApplyChainingContextFormat2
            : format == 3  ? VXGPOS_ApplyChainingContextFormat3
                           : nullptr;
    default:
        return nullptr;
    }
}

}   // namespace

// Type 9 is the OpenType extension lookup, which gposHandlerFor has no case for. The 0 stands
// where VXGSUBKind has its reverse type, as GPOS has no lookup that walks backwards.
const VXOTTableKind VXGPOSKind = {gposHandlerFor, 9, 0, "VXGPOS: Unknown lookup type or subtable format",
                                  VXOTFaultGPOSLookup, VXGPOS_FinishCursiveChain};

VXGPOS* VXGPOS_AllocWithBufferNoCopy(uint8_t* table, size_t size, VXGDEF* gdef)
{
    if (!table)
        return nullptr;
    // The GDEF pointer is only borrowed; VXGPOS_Dispose leaves it alone, so it must outlive this
    // handle.
    auto* gpos = new VXGPOS{{}, gdef};
    VXOTLayoutTableInit(&gpos->table, table, size);
    return gpos;
}

void VXGPOS_Dispose(VXGPOS* gpos)
{
    if (!gpos)
        return;
    VXOTLayoutTableFree(&gpos->table);
    delete gpos;
}

VXTA* VXGPOS_GetScriptArray(VXGPOS* gpos) { return VXOTGetScriptArray(gpos->table.view()); }
VXTA* VXGPOS_GetLanguageArray(VXGPOS* gpos, uint32_t script)
{
    return VXOTGetLanguageArray(gpos->table.view(), script);
}
VXTA* VXGPOS_GetFeatureArray(VXGPOS* gpos, uint32_t script, uint32_t language)
{
    return VXOTGetFeatureArray(gpos->table.view(), script, language);
}
VXIA* VXGPOS_GetLookupArray(VXGPOS* gpos, uint32_t script, uint32_t language, uint32_t feature)
{
    return VXOTGetLookupArray(gpos->table.view(), script, language, feature);
}
VXFI* VXGPOS_GetFeatureInfo(VXGPOS* gpos, uint32_t script, uint32_t language, uint32_t feature)
{
    return VXOTGetFeatureInfo(gpos->table.view(), script, language, feature);
}
VXIA* VXGPOS_GetLookupAndSubtableTypes(VXGPOS* gpos, uint16_t lookupIndex)
{
    return VXOTGetLookupAndSubtableTypes(gpos->table.view(), lookupIndex, VXGPOSKind.extensionType);
}

void VXGPOS_ApplyFeatureWithRange(VXGPOS* gpos, uint32_t feature, uint32_t script, uint32_t language,
                                  VXGlyphGenerator* gg, uint64_t first, uint64_t end)
{
    if (gpos)
        VXOTApplyFeatureWithRange(VXGPOSKind, gpos->table, gpos->gdef, feature, script, language, gg, first,
                                  end);
}

void VXGPOS_ApplyLookup(VXGPOS* gpos, uint16_t lookupIndex, VXGlyphGenerator* gg, uint64_t first, uint64_t end,
                        uint64_t contextStart, uint64_t contextEnd)
{
    // The budget lives on this stack frame and the context only points to it, so it serves this
    // one call. The subtraction is unsigned, so first must not be past end. The handle must not be
    // null here, unlike in VXGPOS_ApplyFeatureWithRange.
    VXOTApplyBudget budget = VXOTBudgetForRange(gg->count, end - first);
    const VXOTApplyContext ctx{gpos->table.view(), &gpos->table, gg, gpos->gdef, contextStart, contextEnd, 0, 0, VXOTUnknownCoverage, 0, &budget};
    VXOTApplyLookup(VXGPOSKind, ctx, lookupIndex, first, end);
}

void DoPosRule(VXOTApplyContext& ctx, uint64_t p, const VXOTRuleMatch& match, VXOTApplyResult* result)
{
    VXOTApplyLookupRecords(VXGPOSKind, ctx, p, match, result);
    // Set after the nested lookups so that it replaces whatever they left there. Positioning keeps
    // the glyph count, so the matched input length is still right.
    result->consumed = match.inputLength;
}

bool VXGPOS_ReadMarkRecord(const VXOTBytes& t, size_t markArray, uint16_t index, uint16_t* markClass,
                           VXGGAnchor* anchor)
{
    if (index >= t.u16(markArray))
        return false;
    // Records are four bytes, a class and then an anchor offset, after a two-byte count: index 2
    // lies at markArray + 10. The class is written even when the anchor cannot be read, so callers
    // must go by the return value.
    const size_t record = markArray + 2 + 4 * size_t(index);
    *markClass = t.u16(record);
    return VXOTReadAnchor(t, markArray, t.u16(record + 2), anchor);
}

uint64_t VXGPOS_FindMarkBase(VXOTApplyContext& ctx, uint64_t p)
{
    const auto isMark = [&](uint64_t glyph) { return (ctx.gg->glyphs[glyph].fGlyphDefinition & VXGlyphClassMark) != 0; };
    // A walk that reaches the mark asked for last goes on to the base found
    // then: in a stack of marks each glyph is walked over once, not once for
    // every mark after it.
    uint64_t j = VXOTPreviousGlyph(ctx, p);
    while (j != VXOTNoGlyph && isMark(j)) {
        // With a base at 0 and marks at 1, 2 and 3, the search from 1 stores base 0. The search
        // from 2 meets mark 1, takes base 0 from the store and records itself for the search from
        // 3. A stored failure is reused the same way.
        if (j == ctx.markBase.mark) {
            j = ctx.markBase.base;
            break;
        }
        j = VXOTPreviousGlyph(ctx, j);
    }
    ctx.markBase = {p, j};
    return j;
}
