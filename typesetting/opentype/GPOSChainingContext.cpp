// GPOS lookup type 8: chained contextual positioning, by glyphs, classes or
// coverages.

#include "typesetting/opentype/VXGPOS.h"

// Each format goes to the shared VXOTApplyRule with DoPosRule as the action, so the three differ
// here only in the matcher that compares a rule's glyphs; the result and the consumed count are
// whatever that template reports.
bool VXGPOS_ApplyChainingContextFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchChainingGlyphSubrule, DoPosRule>(ctx, subtable, p, result);
}

bool VXGPOS_ApplyChainingContextFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchChainingClassSubrule, DoPosRule>(ctx, subtable, p, result);
}

bool VXGPOS_ApplyChainingContextFormat3(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchChainingCoverageSubrule, DoPosRule>(ctx, subtable, p, result);
}
