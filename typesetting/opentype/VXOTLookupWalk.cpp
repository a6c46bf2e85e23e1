#include "typesetting/opentype/VXOTLookupWalk.h"

#include "foundation/logging/VXLog.h"
#include "unicode/database/VXOTScript.h"

#include <algorithm>

namespace {

// The glyph count the run being shaped on this thread may reach (VXOTGlyphCountCap).
thread_local uint64_t tOTGlyphCountCap = std::numeric_limits<uint64_t>::max();

}   // namespace

VXOTGlyphCountCap::VXOTGlyphCountCap(uint64_t limit) : previous_(tOTGlyphCountCap)
{
    tOTGlyphCountCap = std::min(previous_, limit);
}

VXOTGlyphCountCap::~VXOTGlyphCountCap() { tOTGlyphCountCap = previous_; }

VXOTApplyBudget VXOTBudgetForRange(uint64_t glyphCount, uint64_t rangeLength)
{
    // Generous for any real font: the largest feature of the installed fonts
    // has some 1,100 subtables in all, each tried at most once per glyph.
    const uint64_t nested = 64 * rangeLength + 1024;
    const uint64_t glyphLimit = glyphCount + std::max<uint64_t>(64 * rangeLength, 4096);
    return {(rangeLength + 16) * 8192, std::min(glyphLimit, tOTGlyphCountCap), nested, nested};
}

size_t VXOTResolveSubtable(const VXOTTableKind& kind, const VXOTBytes& t, uint16_t lookupType, size_t subtable,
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

namespace {

// Tries subtable k of the lookup at glyph p; true when it applied.
bool trySubtable(const VXOTTableKind& kind, VXOTApplyContext& ctx, const VXOTLookup& lookup,
                 const VXOTLookupAccelerator* accelerator, uint16_t k, uint32_t coverageIndex, uint64_t p,
                 VXOTApplyResult* result)
{
    if (ctx.budget->operations == 0)
        return false;
    --ctx.budget->operations;
    size_t subtable;
    uint16_t type;
    VXOTSubtableHandler handler;
    ctx.classes = nullptr;
    if (accelerator) {
        subtable = accelerator->subtables[k];
        type = accelerator->types[k];
        handler = accelerator->handlers[k];
        if (k < accelerator->classes.size())
            ctx.classes = accelerator->classes[k].data();
    } else {
        subtable = VXOTResolveSubtable(kind, ctx.t, lookup.type, VXOTLookupSubtable(ctx.t, lookup, k), &type);
        const uint16_t format = subtable ? ctx.t.u16(subtable) : 0;
        handler = type == kind.extensionType ? nullptr : kind.handlerFor(type, format);
    }
    if (!handler) {
        // An unknown type or format, or an extension of an extension.
        if (VXOTFirstFault(ctx.t, kind.unknownFault))
            VXLog_imp(1, kind.unknownMessage);
        return false;
    }
    ctx.lookupType = type;
    ctx.firstCoverageIndex = coverageIndex;
    *result = {1, 0};
    if (!handler(ctx, subtable, p, result))
        return false;
    ++ctx.budget->applied;
    return true;
}

// Tries the lookup's subtables at glyph p, in order, as far as one applies;
// with an accelerator only those that cover the glyph.
bool applyAt(const VXOTTableKind& kind, VXOTApplyContext& ctx, const VXOTLookup& lookup,
             const VXOTLookupAccelerator* accelerator, uint64_t p, VXOTApplyResult* result)
{
    if (!accelerator || !accelerator->gated) {
        for (uint16_t k = 0; k < lookup.subtableCount; ++k)
            if (trySubtable(kind, ctx, lookup, accelerator, k, VXOTUnknownCoverage, p, result))
                return true;
        return false;
    }
    const VXOTLookupAccelerator::Entry* entriesEnd = nullptr;
    for (const VXOTLookupAccelerator::Entry* entry = accelerator->entriesOf(VXOTGlyphID(ctx, p), &entriesEnd);
         entry != entriesEnd; ++entry)
        if (trySubtable(kind, ctx, lookup, accelerator, uint16_t(entry->key), entry->coverage, p, result))
            return true;
    return false;
}

// The type the lookup's subtables really have: an extension lookup takes the
// type of its first subtable.
uint16_t effectiveType(const VXOTTableKind& kind, const VXOTBytes& t, const VXOTLookup& lookup)
{
    if (lookup.type != kind.extensionType || lookup.subtableCount == 0)
        return lookup.type;
    uint16_t type = 0;
    VXOTResolveSubtable(kind, t, lookup.type, VXOTLookupSubtable(t, lookup, 0), &type);
    return type;
}

}   // namespace

const VXOTLookupAccelerator* VXOTAcceleratorFor(const VXOTTableKind& kind, const VXOTApplyContext& ctx,
                                                uint16_t lookupIndex, const VXOTLookup& lookup)
{
    if (!ctx.layout || !ctx.layout->accelerators || lookup.offset == 0)
        return nullptr;
    return ctx.layout->accelerators->accelerator(kind, ctx.t, lookupIndex, lookup);
}

int64_t VXOTApplyLookup(const VXOTTableKind& kind, const VXOTApplyContext& parent, uint16_t lookupIndex,
                        uint64_t first, uint64_t end)
{
    // What the prepared lookup would refuse first is refused before the
    // lookup is found and its accelerator fetched: a damaged rule nested in
    // itself asks for lookups far past the nesting limit and the nested
    // budget, hundreds of thousands of times.
    if (parent.depth > VXOTMaxNesting || (parent.depth != 0 && parent.budget->nested == 0))
        return 0;
    const VXOTLookup lookup = VXOTGetLookup(parent.t, lookupIndex);
    if (lookup.offset == 0)
        return 0;
    return VXOTApplyPreparedLookup(kind, parent, lookup, VXOTAcceleratorFor(kind, parent, lookupIndex, lookup), first,
                                   end);
}

int64_t VXOTApplyPreparedLookup(const VXOTTableKind& kind, const VXOTApplyContext& parent, const VXOTLookup& lookup,
                                const VXOTLookupAccelerator* accelerator, uint64_t first, uint64_t end)
{
    if (parent.depth > VXOTMaxNesting || lookup.offset == 0)
        return 0;
    if (parent.depth == 0) {
        parent.budget->nested = parent.budget->nestedPerLookup;
    } else {
        if (parent.budget->nested == 0)
            return 0;
        --parent.budget->nested;
    }
    VXOTApplyContext ctx = parent;
    ctx.lookupFlag = lookup.flag;
    ctx.cursive = {};
    ctx.markBase = {};

    if (kind.reverseType && effectiveType(kind, ctx.t, lookup) == kind.reverseType) {
        // Reverse chaining substitution: backwards, one glyph per step, and
        // the glyph count never changes.
        for (uint64_t p = std::min(end, ctx.gg->count); p > first;) {
            --p;
            if (VXOTSkips(ctx, p))
                continue;
            VXOTApplyResult result;
            applyAt(kind, ctx, lookup, accelerator, p, &result);
            if (ctx.budget->operations == 0)
                break;
        }
        return 0;
    }

    int64_t total = 0;
    uint64_t p = first;
    const bool gated = accelerator && accelerator->gated;
    while (p < end && p < ctx.gg->count && ctx.budget->operations > 0) {
        if (gated) {
            // Pass quickly over the glyphs no subtable covers.
            const VXGGGlyph* glyphs = ctx.gg->glyphs;
            const uint64_t* bits = accelerator->glyphs.data();
            const size_t words = accelerator->glyphs.size();
            const uint64_t limit = std::min(end, ctx.gg->count);
            while (p < limit) {
                const uint16_t g = glyphs[p].fGlyphGID;
                if (size_t(g >> 6) < words && ((bits[g >> 6] >> (g & 63)) & 1))
                    break;
                ++p;
            }
            if (p >= limit)
                break;
        }
        if (VXOTSkips(ctx, p)) {
            ++p;
            continue;
        }
        VXOTApplyResult result;
        if (applyAt(kind, ctx, lookup, accelerator, p, &result)) {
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
    if (kind.finishLookup)
        kind.finishLookup(ctx);
    return total;
}

namespace {

// The glyphs present in a range, as a bitmap. A lookup whose subtables cover
// none of them cannot apply there, and is passed over without walking the
// range: the features of Arabic hold dozens of lookups, and most of them find
// nothing in a given paragraph.
class PresentGlyphs {
public:
    // One pass over the range; only the words the last collection used are
    // cleared.
    void collect(const VXGlyphGenerator* gg, uint64_t first, uint64_t end)
    {
        std::fill(bits_.begin(), bits_.begin() + std::ptrdiff_t(used_), 0);
        end = std::min(end, gg->count);
        size_t used = 0;
        for (uint64_t i = first; i < end; ++i) {
            const uint16_t g = gg->glyphs[i].fGlyphGID;
            bits_[g >> 6] |= uint64_t(1) << (g & 63);
            used = std::max(used, size_t(g >> 6) + 1);
        }
        used_ = used;
    }
    bool meets(const std::vector<uint64_t>& covered) const
    {
        const size_t words = std::min(used_, covered.size());
        for (size_t w = 0; w < words; ++w)
            if (bits_[w] & covered[w])
                return true;
        return false;
    }

private:
    std::vector<uint64_t> bits_ = std::vector<uint64_t>(1024, 0);   // a bit for each of the 65,536 glyphs
    size_t used_ = 0;
};

thread_local PresentGlyphs tPresentGlyphs;

// Whether glyphs are kept (VXOTGlyphsKept), and the range the present glyphs
// were collected from while they are.
thread_local bool tGlyphsKept = false;
struct CollectedRange {
    const VXGlyphGenerator* gg = nullptr;
    uint64_t first = 0;
    uint64_t end = 0;
};
thread_local CollectedRange tCollectedWhileKept;

}   // namespace

VXOTGlyphsKept::VXOTGlyphsKept() : previous_(tGlyphsKept)
{
    tGlyphsKept = true;
    tCollectedWhileKept = {};
}

VXOTGlyphsKept::~VXOTGlyphsKept()
{
    tGlyphsKept = previous_;
    tCollectedWhileKept = {};
}

int64_t VXOTApplyFeatureWithRange(const VXOTTableKind& kind, VXOTLayoutTable& table, const VXGDEF* gdef,
                                  uint32_t feature, uint32_t script, uint32_t language, VXGlyphGenerator* gg,
                                  uint64_t first, uint64_t end)
{
    const VXOTBytes t = table.view();
    const std::vector<uint16_t>* lookups = VXOTFeatureLookups(table, script, language, feature);
    if (!lookups && script == VXOTTag('g', 'r', 'e', 'k'))
        lookups = VXOTFeatureLookups(table, VXOTTag('l', 'a', 't', 'n'), language, feature);
    if (!lookups)
        return 0;
    VXOTApplyBudget budget = VXOTBudgetForRange(gg->count, end - first);
    int64_t total = 0;
    // Collected again only after a substitution lookup (GSUB's extension
    // type is 7) applied: positioning never changes glyphs.
    const bool substitutes = kind.extensionType == 7;
    PresentGlyphs& present = tPresentGlyphs;
    const CollectedRange range{gg, first, end};
    bool presentKnown = tGlyphsKept && tCollectedWhileKept.gg == gg && tCollectedWhileKept.first == first
        && tCollectedWhileKept.end == end;
    uint64_t appliedWhenCollected = 0;
    for (uint16_t lookupIndex : *lookups) {
        const VXOTApplyContext ctx{t, &table, gg, gdef, first, end, 0, 0, VXOTUnknownCoverage, 0, &budget};
        const VXOTLookup lookup = VXOTGetLookup(t, lookupIndex);
        if (lookup.offset == 0)
            continue;
        const VXOTLookupAccelerator* accelerator = VXOTAcceleratorFor(kind, ctx, lookupIndex, lookup);
        if (accelerator && accelerator->gated) {
            if (!presentKnown || (substitutes && budget.applied != appliedWhenCollected)) {
                present.collect(gg, first, end);
                presentKnown = true;
                appliedWhenCollected = budget.applied;
                tCollectedWhileKept = tGlyphsKept ? range : CollectedRange{};
            }
            if (!present.meets(accelerator->glyphs))
                continue;
        }
        const int64_t change = VXOTApplyPreparedLookup(kind, ctx, lookup, accelerator, first, end);
        end = uint64_t(int64_t(end) + change);
        total += change;
    }
    return total;
}
