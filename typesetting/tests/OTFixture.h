// Table handles over tables built with OTTableBuilder, and the subtables the
// lookup tests use.
#pragma once

#include "typesetting/tests/GlyphFixture.h"
#include "typesetting/tests/OTTableBuilder.h"

#include "typesetting/opentype/VXGDEF.h"
#include "typesetting/opentype/VXGPOS.h"
#include "typesetting/opentype/VXGSUB.h"

#include <memory>

// Lets a unique_ptr release the table through its own dispose function instead of delete, so a
// test that returns early still frees it.
struct GSUBDeleter {
    void operator()(VXGSUB* t) const { VXGSUB_Dispose(t); }
};
struct GPOSDeleter {
    void operator()(VXGPOS* t) const { VXGPOS_Dispose(t); }
};
struct GDEFDeleter {
    void operator()(VXGDEF* t) const { VXGDEF_Dispose(t); }
};
using GSUBHandle = std::unique_ptr<VXGSUB, GSUBDeleter>;
using GPOSHandle = std::unique_ptr<VXGPOS, GPOSDeleter>;
using GDEFHandle = std::unique_ptr<VXGDEF, GDEFDeleter>;

// The gdef pointer is only passed on; its own handle stays the owner. Declaring that handle before
// the table's makes it the later one to be destroyed.
inline GSUBHandle makeGSUB(const std::vector<uint8_t>& bytes, VXGDEF* gdef = nullptr, bool fix = false)
{
    // The table is made over the buffer without copying it, so it gets a heap copy of its own and
    // the vector may go away after the call.
    return GSUBHandle(VXGSUB_AllocWithBufferNoCopy(ot::mallocCopy(bytes), bytes.size(), gdef, fix));
}
inline GSUBHandle makeGSUB(const ot::Node& table, VXGDEF* gdef = nullptr, bool fix = false)
{
    return makeGSUB(ot::serialize(table), gdef, fix);
}
inline GPOSHandle makeGPOS(const std::vector<uint8_t>& bytes, VXGDEF* gdef = nullptr)
{
    return GPOSHandle(VXGPOS_AllocWithBufferNoCopy(ot::mallocCopy(bytes), bytes.size(), gdef));
}
inline GPOSHandle makeGPOS(const ot::Node& table, VXGDEF* gdef = nullptr)
{
    return makeGPOS(ot::serialize(table), gdef);
}
// The bytes are kept in a named vector because both the copy and the length are needed from the
// same serialization.
inline GDEFHandle makeGDEF(const ot::Node& table)
{
    const std::vector<uint8_t> bytes = ot::serialize(table);
    return GDEFHandle(VXGDEF_AllocWithBufferNoCopy(ot::mallocCopy(bytes), bytes.size()));
}

// A table whose one script ('latn', default language) has one feature 'test'
// with the given lookups.
inline ot::Node oneFeatureTable(const std::vector<ot::Node>& lookups, std::vector<uint16_t> featureLookups = {})
{
    // An empty list stands for every lookup in order: three lookups give {0, 1, 2}. A feature
    // without lookups therefore has to be built with layoutTable directly.
    if (featureLookups.empty())
        for (size_t i = 0; i < lookups.size(); ++i)
            featureLookups.push_back(uint16_t(i));
    return ot::layoutTable({{"latn", true, {0}, {}}}, {{"test", featureLookups}}, lookups);
}

inline const uint32_t kTest = ot::tag("test");
inline const uint32_t kLatn = ot::tag("latn");
inline const uint32_t kDefaultLanguage = 0x21212121;

namespace sub {

using ot::coverage;
using ot::Node;

// The delta is added to the glyph number modulo 65536, so a negative one is written as its 16-bit
// pattern: −1 becomes 0xFFFF, and glyph 5 turns into 4.
inline Node single1(std::vector<uint16_t> glyphs, int16_t delta)
{
    Node n;
    n.u16(1).off(coverage(glyphs)).u16(uint16_t(delta));
    return n;
}

// Substitute i replaces glyph i, so both lists need the same length and the glyphs must be in
// ascending order.
inline Node single2(std::vector<uint16_t> glyphs, std::vector<uint16_t> substitutes)
{
    Node n;
    n.u16(2).off(coverage(glyphs)).u16(uint32_t(substitutes.size())).u16s(substitutes);
    return n;
}

// Sequence i replaces glyph i. Each sequence is a child table with its own count, so their lengths
// may differ.
inline Node multiple(std::vector<uint16_t> glyphs, std::vector<std::vector<uint16_t>> sequences)
{
    Node n;
    n.u16(1).off(coverage(glyphs)).u16(uint32_t(sequences.size()));
    for (const auto& s : sequences) {
        Node seq;
        seq.u16(uint32_t(s.size())).u16s(s);
        n.off(seq);
    }
    return n;
}

// One ligature per first glyph: {first, rest..., ligature}.
inline Node ligatures(std::vector<std::vector<uint16_t>> rules)
{
    // Set i belongs to coverage entry i, so the rules must be sorted by first glyph, with no first
    // glyph used twice.
    std::vector<uint16_t> firsts;
    for (const auto& r : rules)
        firsts.push_back(r.front());
    Node n;
    n.u16(1).off(coverage(firsts)).u16(uint32_t(rules.size()));
    for (const auto& r : rules) {
        Node ligature;
        // The component count includes the first glyph, though only the coverage names it. Rule
        // {5, 6, 9} writes ligature 9, count 2 and the single component 6.
        ligature.u16(r.back()).u16(uint32_t(r.size() - 1));
        // Starts after the first glyph and stops before the last entry, which is the ligature.
        for (size_t k = 1; k + 1 < r.size(); ++k)
            ligature.u16(r[k]);
        Node set;
        set.u16(1).off(ligature);
        n.off(set);
    }
    return n;
}

// Applies lookup lookupIndex at the input glyph numbered sequenceIndex, counted from 0.
struct Record {
    uint16_t sequenceIndex, lookupIndex;
};

// Records are plain fields inside the parent rather than a child table, so this must be called at
// the exact point where the format expects them.
inline void appendRecords(Node& n, const std::vector<Record>& records)
{
    for (const Record& r : records)
        n.u16(r.sequenceIndex).u16(r.lookupIndex);
}

// Context format 3: one coverage per input glyph.
inline Node context3(std::vector<std::vector<uint16_t>> input, std::vector<Record> records)
{
    Node n;
    // Both counts stand before the coverage offsets here; in the chained format the record count
    // comes just before the records.
    n.u16(3).u16(uint32_t(input.size())).u16(uint32_t(records.size()));
    for (const auto& c : input)
        n.off(coverage(c));
    appendRecords(n, records);
    return n;
}

// Chained context format 3.
inline Node chain3(std::vector<std::vector<uint16_t>> backtrack, std::vector<std::vector<uint16_t>> input,
                   std::vector<std::vector<uint16_t>> lookahead, std::vector<Record> records)
{
    // Backtrack coverages are matched outwards from the input: backtrack[0] is for the glyph
    // directly before it. Input and lookahead are in text order.
    Node n;
    n.u16(3).u16(uint32_t(backtrack.size()));
    for (const auto& c : backtrack)
        n.off(coverage(c));
    n.u16(uint32_t(input.size()));
    for (const auto& c : input)
        n.off(coverage(c));
    n.u16(uint32_t(lookahead.size()));
    for (const auto& c : lookahead)
        n.off(coverage(c));
    n.u16(uint32_t(records.size()));
    appendRecords(n, records);
    return n;
}

// Wraps a subtable behind a 32-bit offset. The type given here is that of the wrapped subtable,
// while the enclosing lookup must carry the extension type, 7 in GSUB and 9 in GPOS.
inline Node extension(uint16_t type, const Node& subtable)
{
    Node n;
    n.u16(1).u16(type).off32(subtable);
    return n;
}

}   // namespace sub
