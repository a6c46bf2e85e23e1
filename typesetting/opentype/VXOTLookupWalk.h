// Applying one lookup over a range of the glyph array: the walk that GSUB and
// GPOS share, the state every subtable handler receives, and the helpers by
// which handlers step over the glyphs the lookup's flag skips.
#pragma once

#include "typesetting/opentype/VXOTCommon.h"
#include "typesetting/opentype/VXOTLayoutTable.h"

#include <cstdint>
#include <limits>
#include <vector>

struct VXGDEF;

// Limits that keep a hostile table from running away, within one feature
// application: how many subtables may be tried in all, how far substitution
// may grow the glyph array, and, for each lookup the feature names, how many
// nested lookups its contextual rules may apply and how deep they may go.
// A real font stays far inside them.
struct VXOTApplyBudget {
    uint64_t operations;
    uint64_t glyphLimit;
    uint64_t nestedPerLookup;
    uint64_t nested;   // left for the lookup being applied
    uint64_t applied = 0;   // subtables that applied (so callers know glyphs may have changed)
};
constexpr int VXOTMaxNesting = 32;
VXOTApplyBudget VXOTBudgetForRange(uint64_t glyphCount, uint64_t rangeLength);

// While it lives, no feature application lets substitution grow the glyph
// array past `limit` glyphs (nor past a stricter limit already in force on
// this thread). The features of one run share it, so that each feature's own
// growth limit cannot compound over the run's features.
class VXOTGlyphCountCap {
public:
    explicit VXOTGlyphCountCap(uint64_t limit);
    ~VXOTGlyphCountCap();
    VXOTGlyphCountCap(const VXOTGlyphCountCap&) = delete;
    VXOTGlyphCountCap& operator=(const VXOTGlyphCountCap&) = delete;

private:
    uint64_t previous_;
};

constexpr uint64_t VXOTNoGlyph = std::numeric_limits<uint64_t>::max();

// The chain of glyphs a cursive lookup (GPOS type 3) has joined so far: its
// first and last glyph and how far its last glyph moved up or down on joining.
struct VXOTCursiveChain {
    uint64_t first = VXOTNoGlyph;
    uint64_t last = VXOTNoGlyph;
    int64_t lastMoveY = 0;
};

// While it lives, the glyph arrays shaped on this thread keep their glyphs
// (positioning changes only positions): the features applied to one range
// then share one collection of the glyphs the range holds.
class VXOTGlyphsKept {
public:
    VXOTGlyphsKept();
    ~VXOTGlyphsKept();
    VXOTGlyphsKept(const VXOTGlyphsKept&) = delete;
    VXOTGlyphsKept& operator=(const VXOTGlyphsKept&) = delete;

private:
    bool previous_;
};

struct VXOTApplyContext {
    VXOTBytes t;                  // the GSUB or GPOS table
    VXOTLayoutTable* layout;      // its handle's table (for the lookup accelerators); may be none
    VXGlyphGenerator* gg;
    const VXGDEF* gdef;           // reclassifies glyphs that GSUB changes
    uint64_t contextStart;        // matching never looks before this glyph
    uint64_t contextEnd;          // nor at or after this one (moves with GSUB count changes)
    uint16_t lookupFlag;
    uint16_t lookupType;          // of the subtable being applied (an extension's own type)
    uint32_t firstCoverageIndex;  // of glyph p in the subtable's first coverage, when the walk knows it
    int depth;                    // nesting of contextual lookups
    VXOTApplyBudget* budget;
    VXOTCursiveChain cursive{};   // of the lookup being applied
    // The base the last mark of the lookup being applied attaches to: a mark
    // after it in the same stack finds the same base without walking back
    // over the whole stack again.
    struct MarkBase {
        uint64_t mark = VXOTNoGlyph;
        uint64_t base = VXOTNoGlyph;
    } markBase{};
    // The class tables of the subtable being applied, read into arrays
    // (VXOTLookupAccelerator::classes), or none.
    const VXOTClassArray* const* classes = nullptr;
};

struct VXOTApplyResult {
    int64_t consumed;   // the walk continues this many glyphs further
    int64_t change;     // change in glyph count
};

// Chooses the handler of a lookup type and subtable format, or none.
using VXOTHandlerLookup = VXOTSubtableHandler (*)(uint16_t type, uint16_t format);

struct VXOTTableKind {
    VXOTHandlerLookup handlerFor;
    uint16_t extensionType;   // 7 for GSUB, 9 for GPOS
    uint16_t reverseType;     // 8 for GSUB (walked backwards), 0 for GPOS
    const char* unknownMessage;
    VXOTFault unknownFault;
    // Runs when a lookup's walk is over (none for GSUB; GPOS settles the
    // cursive chain the lookup was building).
    void (*finishLookup)(VXOTApplyContext& ctx) = nullptr;
};

// The subtable an extension subtable points to and its lookup type (any
// other subtable and type as they are); 0 for a damaged extension.
size_t VXOTResolveSubtable(const VXOTTableKind& kind, const VXOTBytes& t, uint16_t lookupType, size_t subtable,
                           uint16_t* type);

// The accelerator of a lookup of the context's table, or none.
const VXOTLookupAccelerator* VXOTAcceleratorFor(const VXOTTableKind& kind, const VXOTApplyContext& ctx,
                                                uint16_t lookupIndex, const VXOTLookup& lookup);

// Applies a lookup over [first, end) with the context bounds of ctx; answers
// the change in glyph count.
int64_t VXOTApplyLookup(const VXOTTableKind& kind, const VXOTApplyContext& ctx, uint16_t lookupIndex, uint64_t first,
                        uint64_t end);
// The same for a lookup already read, with its accelerator (none: without).
int64_t VXOTApplyPreparedLookup(const VXOTTableKind& kind, const VXOTApplyContext& ctx, const VXOTLookup& lookup,
                                const VXOTLookupAccelerator* accelerator, uint64_t first, uint64_t end);

inline bool VXOTSkips(const VXOTApplyContext& ctx, uint64_t i)
{
    return VXOTSkipsGlyph(ctx.lookupFlag, ctx.gg->glyphs[i].fGlyphDefinition);
}

// The first glyph after i that the flag does not skip, below contextEnd.
inline uint64_t VXOTNextGlyph(const VXOTApplyContext& ctx, uint64_t i)
{
    for (uint64_t j = i + 1; j < ctx.contextEnd && j < ctx.gg->count; ++j)
        if (!VXOTSkips(ctx, j))
            return j;
    return VXOTNoGlyph;
}

// The last glyph before i that the flag does not skip, not below contextStart.
inline uint64_t VXOTPreviousGlyph(const VXOTApplyContext& ctx, uint64_t i)
{
    for (uint64_t j = i; j > ctx.contextStart;) {
        --j;
        if (!VXOTSkips(ctx, j))
            return j;
    }
    return VXOTNoGlyph;
}

inline uint16_t VXOTGlyphID(const VXOTApplyContext& ctx, uint64_t i) { return ctx.gg->glyphs[i].fGlyphGID; }

// The coverage index of glyph p in the coverage a subtable tests first (at
// `offset` from the subtable; a null offset covers nothing), as the walk may
// already have found it.
inline uint16_t VXOTFirstCoverageIndex(const VXOTApplyContext& ctx, size_t subtable, uint16_t offset, uint64_t p)
{
    if (ctx.firstCoverageIndex != VXOTUnknownCoverage)
        return uint16_t(ctx.firstCoverageIndex);
    return offset ? GetCoverageIndex(ctx.t, subtable + offset, VXOTGlyphID(ctx, p)) : VXOTNotCovered;
}

// The class of a glyph in the subtable's class table number `which` (in the
// order VXOTLookupAccelerator::classes keeps them) at `offset` from the
// subtable: from its array when the table has one, else from the table.
inline uint16_t VXOTSubtableClass(const VXOTApplyContext& ctx, size_t which, size_t subtable, uint16_t offset,
                                  uint16_t glyph)
{
    if (ctx.classes && ctx.classes[which])
        return ctx.classes[which]->classOf(glyph);
    return VXOTClassAtOffset(ctx.t, subtable, offset, glyph);
}

// Applies the lookups of a feature (for the script and language; a Greek run
// falls back to the Latin features) in ascending lookup order over
// [first, end), each with the range as context; answers the change in count.
int64_t VXOTApplyFeatureWithRange(const VXOTTableKind& kind, VXOTLayoutTable& table, const VXGDEF* gdef,
                                  uint32_t feature, uint32_t script, uint32_t language, VXGlyphGenerator* gg,
                                  uint64_t first, uint64_t end);
