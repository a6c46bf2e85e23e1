// GSUB lookup type 5: contextual substitution, by glyphs, classes or coverages.

#include "typesetting/opentype/VXGSUB.h"

// All three formats run through VXOTApplyRule with DoSubrule as the action and differ only in the
// matcher: glyph IDs, classes or coverages. The template's return value and result are passed on
// as they are.
bool VXGSUB_ApplyContextualFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchContextGlyphRule, DoSubrule>(ctx, subtable, p, result);
}

bool VXGSUB_ApplyContextualFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchContextClassRule, DoSubrule>(ctx, subtable, p, result);
}

bool VXGSUB_ApplyContextualFormat3(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchContextCoverageRule, DoSubrule>(ctx, subtable, p, result);
}
