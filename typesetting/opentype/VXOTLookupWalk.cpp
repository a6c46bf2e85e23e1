#include "VXOTLookupWalk.h"

#include "VXLog.h"
#include "VXOTScript.h"

#include <algorithm>

VXOTApplyBudget VXOTBudgetForRange(uint64_t glyphCount, uint64_t rangeLength)
{
    // Generous for any real font: the largest feature of the installed fonts
    // has some 1,100 subtables in all, each tried at most once per glyph.
    const uint64_t nested = 64 * rangeLength + 1024;
    return {(rangeLength + 16) * 8192, glyphCount + std::max<uint64_t>(64 * rangeLength, 4096), nested, nested};
}

namespace {

// The subtable an extension subtable points to, and its lookup type.
size_t resolveSubtable(const VXOTTableKind& kind, const VXOTBytes& t, uint16_t lookupType, size_t subtable,
                       uint16_t* type)
{
    *type = lookupType;
    if (lookupType != kind.extensionType || subtable == 0)
        return subtable;
    if (t.u16(subtable) != 1)
        return 0;
    *type = t.u16(subtable + 2);
    const uint32_t offset = t.u32(subtable + 4);
    return offset ? subtable + offset : 0;
}

// Tries the lookup's subtables at glyph p; true when one applied.
bool applyAt(const VXOTTableKind& kind, VXOTApplyContext& ctx, const VXOTLookup& lookup, uint64_t p,
             VXOTApplyResult* result)
{
    for (uint16_t k = 0; k < lookup.subtableCount; ++k) {
        if (ctx.budget->operations == 0)
            return false;
        --ctx.budget->operations;
        uint16_t type = 0;
        const size_t subtable = resolveSubtable(kind, ctx.t, lookup.type, VXOTLookupSubtable(ctx.t, lookup, k), &type);
        const uint16_t format = subtable ? ctx.t.u16(subtable) : 0;
        VXOTSubtableHandler handler = type == kind.extensionType ? nullptr : kind.handlerFor(type, format);
        if (!handler) {
            // An unknown type or format, or an extension of an extension.
            if (VXOTFirstFault(ctx.t, kind.unknownFault))
                VXLog_imp(1, kind.unknownMessage);
            continue;
        }
        ctx.lookupType = type;
        *result = {1, 0};
        if (handler(ctx, subtable, p, result))
            return true;
    }
    return false;
}

// The type the lookup's subtables really have: an extension lookup takes the
// type of its first subtable.
uint16_t effectiveType(const VXOTTableKind& kind, const VXOTBytes& t, const VXOTLookup& lookup)
{
    if (lookup.type != kind.extensionType || lookup.subtableCount == 0)
        return lookup.type;
    uint16_t type = 0;
    resolveSubtable(kind, t, lookup.type, VXOTLookupSubtable(t, lookup, 0), &type);
    return type;
}

}   // namespace

int64_t VXOTApplyLookup(const VXOTTableKind& kind, const VXOTApplyContext& parent, uint16_t lookupIndex,
                        uint64_t first, uint64_t end)
{
    if (parent.depth > VXOTMaxNesting)
        return 0;
    if (parent.depth == 0) {
        parent.budget->nested = parent.budget->nestedPerLookup;
    } else {
        if (parent.budget->nested == 0)
            return 0;
        --parent.budget->nested;
    }
    const VXOTLookup lookup = VXOTGetLookup(parent.t, lookupIndex);
    if (lookup.offset == 0)
        return 0;
    VXOTApplyContext ctx = parent;
    ctx.lookupFlag = lookup.flag;

    if (kind.reverseType && effectiveType(kind, ctx.t, lookup) == kind.reverseType) {
        // Reverse chaining substitution: backwards, one glyph per step, and
        // the glyph count never changes.
        for (uint64_t p = std::min(end, ctx.gg->count); p > first;) {
            --p;
            if (VXOTSkips(ctx, p))
                continue;
            VXOTApplyResult result;
            applyAt(kind, ctx, lookup, p, &result);
            if (ctx.budget->operations == 0)
                break;
        }
        return 0;
    }

    int64_t total = 0;
    uint64_t p = first;
    while (p < end && p < ctx.gg->count && ctx.budget->operations > 0) {
        if (VXOTSkips(ctx, p)) {
            ++p;
            continue;
        }
        VXOTApplyResult result;
        if (applyAt(kind, ctx, lookup, p, &result)) {
            total += result.change;
            end = uint64_t(int64_t(end) + result.change);
            ctx.contextEnd = uint64_t(int64_t(ctx.contextEnd) + result.change);
            // A nested lookup may take away more glyphs than the rule matched;
            // the walk still always moves forward.
            p += uint64_t(std::max<int64_t>(result.consumed, 1));
        } else {
            ++p;
        }
    }
    return total;
}

int64_t VXOTApplyFeatureWithRange(const VXOTTableKind& kind, const VXOTBytes& t, const VXGDEF* gdef,
                                  uint32_t feature, uint32_t script, uint32_t language, VXGlyphGenerator* gg,
                                  uint64_t first, uint64_t end)
{
    VXFI* info = VXOTGetFeatureInfo(t, script, language, feature);
    if (!info && script == VXOTTag('g', 'r', 'e', 'k'))
        info = VXOTGetFeatureInfo(t, VXOTTag('l', 'a', 't', 'n'), language, feature);
    if (!info)
        return 0;
    VXOTApplyBudget budget = VXOTBudgetForRange(gg->count, end - first);
    int64_t total = 0;
    for (uint16_t lookup : info->lookups->indices) {
        const VXOTApplyContext ctx{t, gg, gdef, first, end, 0, 0, 0, &budget};
        const int64_t change = VXOTApplyLookup(kind, ctx, lookup, first, end);
        end = uint64_t(int64_t(end) + change);
        total += change;
    }
    VXFI_Dispose(info);
    return total;
}
