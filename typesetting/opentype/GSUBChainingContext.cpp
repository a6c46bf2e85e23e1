// GSUB lookup type 6: chained contextual substitution, by glyphs, classes or
// coverages.

#include "typesetting/opentype/VXGSUB.h"

// Substitution counterpart of the chained rules: each format pairs its own matcher with DoSubrule,
// which acts once VXOTApplyRule has a match, so a change to how matched rules are carried out
// affects all three formats together.
bool VXGSUB_ApplyChainingContextFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchChainingGlyphSubrule, DoSubrule>(ctx, subtable, p, result);
}

bool VXGSUB_ApplyChainingContextFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchChainingClassSubrule, DoSubrule>(ctx, subtable, p, result);
}

bool VXGSUB_ApplyChainingContextFormat3(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchChainingCoverageSubrule, DoSubrule>(ctx, subtable, p, result);
}
