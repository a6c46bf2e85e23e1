// GPOS lookup type 7: contextual positioning, by glyphs, classes or coverages.

#include "typesetting/opentype/VXGPOS.h"

// The three formats share one path through VXOTApplyRule and DoPosRule; the matcher given as
// template argument decides whether a rule is compared by glyph, by class or by coverage, and the
// template's answer is returned unchanged.
bool VXGPOS_ApplyContextualFormat1(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchContextGlyphRule, DoPosRule>(ctx, subtable, p, result);
}

bool VXGPOS_ApplyContextualFormat2(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchContextClassRule, DoPosRule>(ctx, subtable, p, result);
}

bool VXGPOS_ApplyContextualFormat3(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    return VXOTApplyRule<MatchContextCoverageRule, DoPosRule>(ctx, subtable, p, result);
}
