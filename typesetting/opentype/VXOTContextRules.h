// Contextual and chained contextual rules, which GSUB (types 5 and 6) and
// GPOS (types 7 and 8) store alike: matching a rule at a glyph, and applying
// the lookups its records name.
#pragma once

#include "typesetting/opentype/VXOTLookupWalk.h"

struct VXOTRuleMatch {
    uint16_t inputLength;
    size_t records;        // the rule's SubstLookupRecords / PosLookupRecords
    uint16_t recordCount;
};

// Context rules, formats 1 (glyphs), 2 (classes) and 3 (coverages).
bool MatchContextGlyphRule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match);
bool MatchContextClassRule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match);
bool MatchContextCoverageRule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match);
// Chained context rules, formats 1, 2 and 3.
bool MatchChainingGlyphSubrule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match);
bool MatchChainingClassSubrule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match);
bool MatchChainingCoverageSubrule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match);

// Applies a matched rule's lookups, in the order of their sequence index and
// then their lookup index, each to the one glyph it names; fills the result
// (consumed: the input length plus the count change the lookups caused).
void VXOTApplyLookupRecords(const VXOTTableKind& kind, const VXOTApplyContext& ctx, uint64_t p,
                            const VXOTRuleMatch& match, VXOTApplyResult* result);

// Reverse chained single substitution (GSUB type 8): the glyph's coverage
// index when p, its backtrack and its lookahead match; *substitutes receives
// the position of the substitute array and *count its length.
bool MatchReverseChainingCoverageSubrule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p,
                                         uint16_t* coverageIndex, size_t* substitutes, uint16_t* count);

// A context handler: matches with Match and, on a match, applies the rule's
// records with Apply (the table's DoSubrule or DoPosRule).
template <bool (*Match)(const VXOTApplyContext&, size_t, uint64_t, VXOTRuleMatch*),
          void (*Apply)(VXOTApplyContext&, uint64_t, const VXOTRuleMatch&, VXOTApplyResult*)>
bool VXOTApplyRule(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result)
{
    VXOTRuleMatch match;
    if (!Match(ctx, subtable, p, &match))
        return false;
    Apply(ctx, p, match, result);
    return true;
}
