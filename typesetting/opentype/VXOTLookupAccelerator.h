// What the lookup walk needs to know quickly of a lookup: its subtables
// resolved once (extensions followed, handlers chosen), and which of them can
// start a match at a glyph. Every subtable begins by looking the glyph up in
// one coverage (its own, or its first input's), so the glyphs those
// coverages hold, each with its coverage index, let the walk pass at once
// over the glyphs no subtable covers and try at the others only the
// subtables that cover them, in their order, without searching the coverage
// again. A subtable of an unknown type or format can never apply: it is
// reported when the accelerator is built and then left out. Built the first
// time a lookup is applied and kept with the table.
//
// The class definition tables the subtables name are read once per table
// into flat arrays (VXOTClassArray), shared by every subtable that names the
// same one.
#pragma once

#include "typesetting/opentype/VXOTBytes.h"
#include "typesetting/opentype/VXOTClassArray.h"

#include <array>
#include <atomic>
#include <map>
#include <unordered_map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct VXOTLookup;
struct VXOTTableKind;
struct VXOTApplyContext;
struct VXOTApplyResult;

using VXOTSubtableHandler = bool (*)(VXOTApplyContext& ctx, size_t subtable, uint64_t p, VXOTApplyResult* result);

// The coverage index of a glyph not looked up yet.
constexpr uint32_t VXOTUnknownCoverage = 0x10000;

struct VXOTLookupAccelerator {
    // Resolved subtables: position, lookup type and handler (none for an
    // unknown type or format, which is reported when tried).
    std::vector<size_t> subtables;
    std::vector<uint16_t> types;
    std::vector<VXOTSubtableHandler> handlers;
    // Per subtable, its class tables as arrays, in the order the subtable
    // names them (pair positioning: first and second glyph; context: input;
    // chained context: backtrack, input, lookahead); none where a subtable
    // names fewer, or when the table's budget is spent.
    using Classes = std::array<const VXOTClassArray*, 3>;
    std::vector<Classes> classes;

    struct Entry {
        uint32_t key;        // glyph << 16 | subtable index
        uint16_t coverage;   // the glyph's index in that subtable's first coverage
    };
    bool gated = false;               // false: every subtable is tried at every glyph
    std::vector<uint64_t> glyphs;     // bit per glyph that some subtable covers
    std::vector<Entry> entries;       // ascending by key
    std::vector<uint32_t> firstEntry; // per glyph, where its entries start (when not too sparse)

    bool mayStartAt(uint16_t glyph) const
    {
        return size_t(glyph >> 6) < glyphs.size() && (glyphs[glyph >> 6] >> (glyph & 63)) & 1;
    }
    // The entries of a glyph.
    const Entry* entriesOf(uint16_t glyph, const Entry** end) const;
};

// What a table's handle works out once and keeps: the accelerators of its
// lookups, and the lookups of the features asked for.
class VXOTAcceleratorCache {
public:
    const VXOTLookupAccelerator* accelerator(const VXOTTableKind& kind, const VXOTBytes& t, uint16_t lookupIndex,
                                             const VXOTLookup& lookup);
    // The lookups of a feature for a script and language, ascending; none
    // when the table has no such feature there.
    const std::vector<uint16_t>* featureLookups(const VXOTBytes& t, uint32_t script, uint32_t language,
                                                uint32_t feature);
    ~VXOTAcceleratorCache();

private:
    void readClassArrays(const VXOTTableKind& kind, const VXOTBytes& t, VXOTLookupAccelerator* accelerator);
    const VXOTClassArray* classArray(const VXOTBytes& t, size_t classDef);

    std::mutex mutex_;
    std::map<size_t, std::unique_ptr<VXOTClassArray>> classArrays_;   // by position in the table
    // Asked for at every run of every feature, and filled anew for each table
    // a fuzzed or freshly loaded font brings: hashed rather than ordered, as
    // the ordered map's three-way key comparisons were a tenth of shaping.
    struct FeatureKeyHash {
        size_t operator()(const std::array<uint32_t, 3>& key) const
        {
            return size_t((uint64_t(key[0]) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(key[1]) << 32 | key[2]));
        }
    };
    std::unordered_map<std::array<uint32_t, 3>, std::unique_ptr<std::vector<uint16_t>>, FeatureKeyHash> features_;
    std::unique_ptr<std::atomic<VXOTLookupAccelerator*>[]> slots_;
    std::atomic<size_t> count_{0};
    size_t bytes_ = 0;   // held by the accelerators so far
};
