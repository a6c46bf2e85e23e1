#include "typesetting/opentype/VXOTContextRules.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

// A sequence a rule compares glyphs with: glyph IDs, classes or coverages.
struct Sequence {
    enum Kind { Glyphs, Classes, Coverages } kind;
    size_t array;      // first element
    uint16_t count;
    size_t base;       // coverages: the table their offsets count from
    size_t classDef;
    VXOTClassDefProc classOf;
    const VXOTClassArray* classes = nullptr;   // the class table read into an array, if it was

    uint16_t classOfGlyph(const VXOTBytes& t, uint16_t glyph) const
    {
        return classes ? classes->classOf(glyph) : classOf(t, classDef, glyph);
    }
};

// Charges one step of matching (a rule tried, a glyph compared) to the
// operations' budget, as a subtable tried is: a single try may otherwise try
// thousands of rules, each comparing hundreds of glyphs. False once spent.
bool charge(const VXOTApplyContext& ctx)
{
    if (ctx.budget->operations == 0)
        return false;
    --ctx.budget->operations;
    return true;
}

bool elementMatches(const VXOTApplyContext& ctx, const Sequence& s, uint16_t k, uint16_t glyph)
{
    const uint16_t value = ctx.t.u16(s.array + 2 * size_t(k));
    switch (s.kind) {
    case Sequence::Glyphs:
        return value == glyph;
    case Sequence::Classes:
        return s.classOfGlyph(ctx.t, glyph) == value;
    case Sequence::Coverages:
        return value != 0 && GetCoverageIndex(ctx.t, s.base + value, glyph) != VXOTNotCovered;
    }
    return false;
}

// Matches the sequence against the glyphs after `from` that the flag does not
// skip; *last receives the last glyph matched (from itself for an empty one).
bool matchForward(const VXOTApplyContext& ctx, uint64_t from, const Sequence& s, uint64_t* last)
{
    uint64_t at = from;
    for (uint16_t k = 0; k < s.count; ++k) {
        if (!charge(ctx))
            return false;
        at = VXOTNextGlyph(ctx, at);
        if (at == VXOTNoGlyph || !elementMatches(ctx, s, k, VXOTGlyphID(ctx, at)))
            return false;
    }
    *last = at;
    return true;
}

// Entry k against the k-th glyph before p that the flag does not skip.
bool matchBackward(const VXOTApplyContext& ctx, uint64_t p, const Sequence& s)
{
    uint64_t at = p;
    for (uint16_t k = 0; k < s.count; ++k) {
        if (!charge(ctx))
            return false;
        at = VXOTPreviousGlyph(ctx, at);
        if (at == VXOTNoGlyph || !elementMatches(ctx, s, k, VXOTGlyphID(ctx, at)))
            return false;
    }
    return true;
}

bool fitsAfter(const VXOTApplyContext& ctx, uint64_t p, uint64_t length)
{
    return ctx.contextEnd >= p && ctx.contextEnd - p >= length;
}

bool fitsBefore(const VXOTApplyContext& ctx, uint64_t p, uint64_t length) { return p - ctx.contextStart >= length; }

VXOTClassDefProc classReader(const VXOTBytes& t, size_t subtable, uint16_t offset)
{
    return offset ? GetClassDefTable(t, subtable + offset) : GenericClassDefProc;
}

// The rule set of a subtable by index (coverage index or class), or 0.
size_t ruleSet(const VXOTBytes& t, size_t subtable, size_t countAt, uint16_t index)
{
    if (index >= t.u16(subtable + countAt))
        return 0;
    const uint16_t offset = t.u16(subtable + countAt + 2 + 2 * size_t(index));
    return offset ? subtable + offset : 0;
}

// A context rule (SubRule / SubClassRule): glyphCount, recordCount, the input
// after the first glyph, the records.
bool matchContextRule(const VXOTApplyContext& ctx, size_t rule, uint64_t p, Sequence input, VXOTRuleMatch* match)
{
    const uint16_t glyphCount = ctx.t.u16(rule);
    if (glyphCount == 0 || !fitsAfter(ctx, p, glyphCount))
        return false;
    input.array = rule + 4;
    input.count = uint16_t(glyphCount - 1);
    uint64_t last;
    if (glyphCount > 1 && !matchForward(ctx, p, input, &last))
        return false;
    *match = {glyphCount, rule + 4 + 2 * size_t(glyphCount - 1), ctx.t.u16(rule + 2)};
    return true;
}

bool matchContextRuleSet(const VXOTApplyContext& ctx, size_t set, uint64_t p, const Sequence& input,
                         VXOTRuleMatch* match)
{
    if (set == 0)
        return false;
    const uint16_t count = ctx.t.u16(set);
    for (size_t r = 0; r < count && charge(ctx); ++r) {
        const uint16_t offset = ctx.t.u16(set + 2 + 2 * r);
        if (offset && matchContextRule(ctx, set + offset, p, input, match))
            return true;
    }
    return false;
}

// The part of a chained rule after its layout is read: the sequences around
// and after the first glyph must fit in the context and match.
bool matchChainSequences(const VXOTApplyContext& ctx, uint64_t p, const Sequence& backtrack, const Sequence& input,
                         const Sequence& lookahead, size_t recordsAt, VXOTRuleMatch* match)
{
    const uint64_t inputCount = uint64_t(input.count) + 1;
    if (!fitsAfter(ctx, p, inputCount + lookahead.count) || !fitsBefore(ctx, p, backtrack.count))
        return false;
    uint64_t last = p;
    if (!matchForward(ctx, p, input, &last) || !matchForward(ctx, last, lookahead, &last)
        || !matchBackward(ctx, p, backtrack))
        return false;
    *match = {uint16_t(inputCount), recordsAt + 2, ctx.t.u16(recordsAt)};
    return true;
}

// A chained rule: backtrack, input after the first glyph, lookahead, records.
bool matchChainRule(const VXOTApplyContext& ctx, size_t rule, uint64_t p, Sequence backtrack, Sequence input,
                    Sequence lookahead, VXOTRuleMatch* match)
{
    const VXOTBytes& t = ctx.t;
    backtrack.count = t.u16(rule);
    backtrack.array = rule + 2;
    const size_t inputAt = backtrack.array + 2 * size_t(backtrack.count);
    const uint16_t inputCount = t.u16(inputAt);
    if (inputCount == 0)
        return false;
    input.array = inputAt + 2;
    input.count = uint16_t(inputCount - 1);
    const size_t lookaheadAt = input.array + 2 * size_t(input.count);
    lookahead.count = t.u16(lookaheadAt);
    lookahead.array = lookaheadAt + 2;
    return matchChainSequences(ctx, p, backtrack, input, lookahead, lookahead.array + 2 * size_t(lookahead.count),
                               match);
}

bool matchChainRuleSet(const VXOTApplyContext& ctx, size_t set, uint64_t p, const Sequence& backtrack,
                       const Sequence& input, const Sequence& lookahead, VXOTRuleMatch* match)
{
    if (set == 0)
        return false;
    const uint16_t count = ctx.t.u16(set);
    for (size_t r = 0; r < count && charge(ctx); ++r) {
        const uint16_t offset = ctx.t.u16(set + 2 + 2 * r);
        if (offset && matchChainRule(ctx, set + offset, p, backtrack, input, lookahead, match))
            return true;
    }
    return false;
}

Sequence glyphSequence() { return {Sequence::Glyphs, 0, 0, 0, 0, GenericClassDefProc}; }

// The class sequence of the subtable's class table number `which` (see
// VXOTSubtableClass).
Sequence classSequence(const VXOTApplyContext& ctx, size_t subtable, size_t which, uint16_t classDefOffset)
{
    const VXOTClassArray* array = ctx.classes ? ctx.classes[which] : nullptr;
    return {Sequence::Classes, 0, 0, 0, subtable + classDefOffset, classReader(ctx.t, subtable, classDefOffset), array};
}

}   // namespace

bool MatchContextGlyphRule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match)
{
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, ctx.t.u16(subtable + 2), p);
    if (index == VXOTNotCovered)
        return false;
    return matchContextRuleSet(ctx, ruleSet(ctx.t, subtable, 4, index), p, glyphSequence(), match);
}

bool MatchContextClassRule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t glyph = VXOTGlyphID(ctx, p);
    if (VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p) == VXOTNotCovered)
        return false;
    const Sequence classes = classSequence(ctx, subtable, 0, t.u16(subtable + 4));
    const uint16_t cls = classes.classOfGlyph(t, glyph);
    return matchContextRuleSet(ctx, ruleSet(t, subtable, 6, cls), p, classes, match);
}

bool MatchContextCoverageRule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t glyphCount = t.u16(subtable + 2);
    if (glyphCount == 0 || !fitsAfter(ctx, p, glyphCount))
        return false;
    const uint16_t firstCoverage = t.u16(subtable + 6);
    if (VXOTFirstCoverageIndex(ctx, subtable, firstCoverage, p) == VXOTNotCovered)
        return false;
    Sequence input{Sequence::Coverages, subtable + 8, uint16_t(glyphCount - 1), subtable, 0, GenericClassDefProc};
    uint64_t last;
    if (glyphCount > 1 && !matchForward(ctx, p, input, &last))
        return false;
    *match = {glyphCount, subtable + 6 + 2 * size_t(glyphCount), t.u16(subtable + 4)};
    return true;
}

bool MatchChainingGlyphSubrule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match)
{
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, ctx.t.u16(subtable + 2), p);
    if (index == VXOTNotCovered)
        return false;
    const Sequence glyphs = glyphSequence();
    return matchChainRuleSet(ctx, ruleSet(ctx.t, subtable, 4, index), p, glyphs, glyphs, glyphs, match);
}

bool MatchChainingClassSubrule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t glyph = VXOTGlyphID(ctx, p);
    if (VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p) == VXOTNotCovered)
        return false;
    const Sequence backtrack = classSequence(ctx, subtable, 0, t.u16(subtable + 4));
    const Sequence input = classSequence(ctx, subtable, 1, t.u16(subtable + 6));
    const Sequence lookahead = classSequence(ctx, subtable, 2, t.u16(subtable + 8));
    const uint16_t cls = input.classOfGlyph(t, glyph);
    return matchChainRuleSet(ctx, ruleSet(t, subtable, 10, cls), p, backtrack, input, lookahead, match);
}

bool MatchChainingCoverageSubrule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTRuleMatch* match)
{
    const VXOTBytes& t = ctx.t;
    Sequence backtrack{Sequence::Coverages, subtable + 4, t.u16(subtable + 2), subtable, 0, GenericClassDefProc};
    const size_t inputAt = backtrack.array + 2 * size_t(backtrack.count);
    const uint16_t inputCount = t.u16(inputAt);
    if (inputCount == 0)
        return false;
    const uint16_t firstCoverage = t.u16(inputAt + 2);
    if (VXOTFirstCoverageIndex(ctx, subtable, firstCoverage, p) == VXOTNotCovered)
        return false;
    Sequence input{Sequence::Coverages, inputAt + 4, uint16_t(inputCount - 1), subtable, 0, GenericClassDefProc};
    const size_t lookaheadAt = inputAt + 2 + 2 * size_t(inputCount);
    Sequence lookahead{Sequence::Coverages, lookaheadAt + 2, t.u16(lookaheadAt), subtable, 0, GenericClassDefProc};
    return matchChainSequences(ctx, p, backtrack, input, lookahead, lookahead.array + 2 * size_t(lookahead.count),
                               match);
}

void VXOTApplyLookupRecords(const VXOTTableKind& kind, const VXOTApplyContext& ctx, uint64_t p,
                            const VXOTRuleMatch& match, VXOTApplyResult* result)
{
    // Records past the table's end are not read (each would read as lookup 0
    // at the first glyph, up to 65,535 of them for every match), and once the
    // nested lookups' budget is spent none could apply. Each record is
    // charged against the operations' budget, as a subtable tried is: a
    // damaged rule with hundreds of records, matched at every glyph and
    // nested in itself, held the shaper for minutes.
    const size_t inside = ctx.budget->nested == 0 ? 0 : ctx.t.recordsInside(match.records, match.recordCount, 4);
    const auto count = size_t(std::min<uint64_t>(inside, ctx.budget->operations));
    ctx.budget->operations -= count;
    // Each record is kept as its four bytes read as one number (sequence
    // index above, lookup index below), which orders records by sequence
    // index and then lookup index with a single comparison. A rule rarely
    // holds more than a few records and this runs at every match, so those
    // are kept on the stack, not allocated each time.
    constexpr size_t kRecordsOnStack = 16;
    uint32_t onStack[kRecordsOnStack];
    std::vector<uint32_t> onHeap;
    uint32_t* first = onStack;
    if (count > kRecordsOnStack) {
        onHeap.resize(count);
        first = onHeap.data();
    }
    const std::span<uint32_t> records(first, count);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* bytes = ctx.t.span.data() + match.records + 4 * k;   // inside the table, as counted
        records[k] = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    }
    // Records that compare equal are the same record, so an unstable sort
    // gives the same order; fonts store them in order already, and a nested
    // rule of hundreds of records is sorted at every application.
    if (!std::is_sorted(records.begin(), records.end()))
        std::sort(records.begin(), records.end());

    VXOTApplyContext nested = ctx;
    nested.depth = ctx.depth + 1;
    int64_t total = 0;
    uint64_t& operations = ctx.budget->operations;
    for (const uint32_t record : records) {
        const auto sequenceIndex = uint16_t(record >> 16);
        const auto lookupIndex = uint16_t(record & 0xFFFF);
        // So is each glyph a record's place is counted over.
        uint64_t at = p;
        for (uint16_t k = 0; k < sequenceIndex && at != VXOTNoGlyph && operations > 0; ++k, --operations)
            at = VXOTNextGlyph(nested, at);
        if (operations == 0)
            break;
        if (at == VXOTNoGlyph || at >= nested.contextEnd)
            continue;
        const int64_t change = VXOTApplyLookup(kind, nested, lookupIndex, at, at + 1);
        nested.contextEnd = uint64_t(int64_t(nested.contextEnd) + change);
        total += change;
    }
    result->consumed = int64_t(match.inputLength) + total;
    result->change = total;
}

bool MatchReverseChainingCoverageSubrule(const VXOTApplyContext& ctx, size_t subtable, uint64_t p,
                                         uint16_t* coverageIndex, size_t* substitutes, uint16_t* count)
{
    const VXOTBytes& t = ctx.t;
    const uint16_t index = VXOTFirstCoverageIndex(ctx, subtable, t.u16(subtable + 2), p);
    if (index == VXOTNotCovered)
        return false;
    Sequence backtrack{Sequence::Coverages, subtable + 6, t.u16(subtable + 4), subtable, 0, GenericClassDefProc};
    const size_t lookaheadAt = backtrack.array + 2 * size_t(backtrack.count);
    Sequence lookahead{Sequence::Coverages, lookaheadAt + 2, t.u16(lookaheadAt), subtable, 0, GenericClassDefProc};
    const size_t substitutesAt = lookahead.array + 2 * size_t(lookahead.count);
    uint64_t last;
    if (!matchBackward(ctx, p, backtrack) || !matchForward(ctx, p, lookahead, &last))
        return false;
    *coverageIndex = index;
    *count = t.u16(substitutesAt);
    *substitutes = substitutesAt + 2;
    return true;
}
