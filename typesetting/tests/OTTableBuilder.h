// Builds small OpenType layout tables for tests: a node is a run of
// big-endian fields plus 16- or 32-bit offsets to child nodes, which
// serialize() lays out after their parent and patches.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ot {

// Reads exactly four characters, so shorter names must be padded with spaces, as in "TRK ". The
// casts to uint8_t keep a signed char from spreading its sign bit over the higher bytes. "latn"
// gives 0x6C61746E.
inline uint32_t tag(const char* t)
{
    return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) | (uint32_t(uint8_t(t[2])) << 8)
        | uint32_t(uint8_t(t[3]));
}

// Offsets stay zero in the bytes until serialization, when the final positions are known; until
// then a link remembers where each one goes.
struct Node {
    std::vector<uint8_t> bytes;
    struct Link {
        // Position of the offset field within this node's own bytes, not within the finished
        // table.
        size_t at;
        bool wide;
        std::shared_ptr<Node> child;
    };
    std::vector<Link> links;

    // Keeps the low 16 bits of the value. Returning the node lets fields be chained in the order
    // the format lists them.
    Node& u16(uint32_t v)
    {
        bytes.push_back(uint8_t(v >> 8));
        bytes.push_back(uint8_t(v));
        return *this;
    }
    Node& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    Node& u16s(std::initializer_list<uint32_t> vs)
    {
        for (uint32_t v : vs)
            u16(v);
        return *this;
    }
    Node& u16s(const std::vector<uint16_t>& vs)
    {
        for (uint32_t v : vs)
            u16(v);
        return *this;
    }
    // An offset to a child; a null node writes a null offset.
    Node& off(const Node& child)
    {
        // The position is taken before the placeholder is appended, so it points at the
        // placeholder's first byte. The child is copied, so it must be complete by now: later
        // changes to it don't reach this link.
        links.push_back({bytes.size(), false, std::make_shared<Node>(child)});
        return u16(0);
    }
    Node& off32(const Node& child)
    {
        links.push_back({bytes.size(), true, std::make_shared<Node>(child)});
        return u32(0);
    }
    // Writes a zero offset with no link, so serialization leaves it zero, which readers take as an
    // absent table.
    Node& null() { return u16(0); }
};

// Writes the node, then each child with its whole subtree, depth first. A node of 6 bytes with a
// link at byte 4 has its first child at 6, so bytes 4 and 5 become 00 06. A child linked from two
// places is written twice.
inline void place(const Node& node, std::vector<uint8_t>& out)
{
    const size_t start = out.size();
    out.insert(out.end(), node.bytes.begin(), node.bytes.end());
    for (const Node::Link& link : node.links) {
        const size_t child = out.size();
        // The recursion can grow and move the buffer, so the patching below works with indices
        // rather than pointers kept from before.
        place(*link.child, out);
        // OpenType offsets count from the start of the table that holds them, not of the file. A
        // later child lies behind the full subtrees of the earlier ones; a 16-bit link holds
        // distances up to 65535, and beyond that off32 is needed.
        const size_t rel = child - start;
        if (link.wide) {
            out[start + link.at] = uint8_t(rel >> 24);
            out[start + link.at + 1] = uint8_t(rel >> 16);
            out[start + link.at + 2] = uint8_t(rel >> 8);
            out[start + link.at + 3] = uint8_t(rel);
        } else {
            out[start + link.at] = uint8_t(rel >> 8);
            out[start + link.at + 1] = uint8_t(rel);
        }
    }
}

inline std::vector<uint8_t> serialize(const Node& root)
{
    std::vector<uint8_t> out;
    place(root, out);
    return out;
}

// A malloc'd copy, as the table handles take over.
inline uint8_t* mallocCopy(const std::vector<uint8_t>& bytes)
{
    // Asks for at least one byte because malloc(0) may return null.
    auto* p = static_cast<uint8_t*>(std::malloc(bytes.size() ? bytes.size() : 1));
    if (!bytes.empty())
        std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

// A glyph's place in the list is its coverage index, which the subtables use to find their
// entries. The glyphs are written as given, so the caller has to pass them in ascending order.
inline Node coverage(std::vector<uint16_t> glyphs)
{
    Node n;
    n.u16(1).u16(uint32_t(glyphs.size())).u16s(glyphs);
    return n;
}

inline Node coverageRanges(std::initializer_list<std::pair<uint16_t, uint16_t>> ranges)
{
    Node n;
    n.u16(2).u16(uint32_t(ranges.size()));
    // Each range stores the coverage index of its first glyph, a running count of the glyphs
    // before it: ranges 10–12 and 20–20 store 0 and 3.
    uint32_t index = 0;
    for (auto [first, last] : ranges) {
        n.u16(first).u16(last).u16(index);
        index += last - first + 1;
    }
    return n;
}

// ClassDef format 2 from (first, last, class) ranges.
inline Node classDef(std::initializer_list<std::tuple<uint16_t, uint16_t, uint16_t>> ranges)
{
    // A glyph outside all the ranges has class 0, so that class needs no range.
    Node n;
    n.u16(2).u16(uint32_t(ranges.size()));
    for (auto [first, last, cls] : ranges)
        n.u16(first).u16(last).u16(cls);
    return n;
}

inline Node lookup(uint16_t type, uint16_t flag, std::vector<Node> subtables)
{
    Node n;
    n.u16(type).u16(flag).u16(uint32_t(subtables.size()));
    for (const Node& s : subtables)
        n.off(s);
    return n;
}

// The lookups are indices into the lookup list, and the feature's own place in its vector is the
// index that scripts refer to.
struct Feature {
    std::string tag;
    std::vector<uint16_t> lookups;
};

struct Script {
    std::string tag;
    bool hasDefault = true;
    std::vector<uint16_t> defaultFeatures;   // indices into the feature list
    std::vector<std::pair<std::string, std::vector<uint16_t>>> languages;
};

// 0xFFFF says that no feature is required; those listed apply only when asked for.
inline Node langSys(const std::vector<uint16_t>& features)
{
    Node n;
    n.u16(0).u16(0xFFFF).u16(uint32_t(features.size())).u16s(features);
    return n;
}

// A GSUB or GPOS table around a lookup list laid out by the caller.
inline Node layoutTableWithLookupList(const std::vector<Script>& scripts, const std::vector<Feature>& features,
                                      const Node& lookupList)
{
    Node scriptList;
    scriptList.u16(uint32_t(scripts.size()));
    for (const Script& s : scripts) {
        Node script;
        // A script without a default language system gets a zero offset, leaving only its listed
        // languages.
        if (s.hasDefault)
            script.off(langSys(s.defaultFeatures));
        else
            script.null();
        script.u16(uint32_t(s.languages.size()));
        for (const auto& [language, fs] : s.languages)
            script.u32(tag(language.c_str())).off(langSys(fs));
        scriptList.u32(tag(s.tag.c_str())).off(script);
    }
    Node featureList;
    featureList.u16(uint32_t(features.size()));
    for (const Feature& f : features) {
        Node feature;
        feature.null().u16(uint32_t(f.lookups.size())).u16s(f.lookups);
        featureList.u32(tag(f.tag.c_str())).off(feature);
    }
    Node header;
    // The version and three offsets take 10 bytes, so the script list always begins at byte 10.
    header.u32(0x00010000).off(scriptList).off(featureList).off(lookupList);
    return header;
}

// A GSUB or GPOS table.
inline Node layoutTable(const std::vector<Script>& scripts, const std::vector<Feature>& features,
                        const std::vector<Node>& lookups)
{
    Node lookupList;
    lookupList.u16(uint32_t(lookups.size()));
    for (const Node& l : lookups)
        lookupList.off(l);
    return layoutTableWithLookupList(scripts, features, lookupList);
}

// A GDEF table from glyph classes (first, last, class) and mark attachment classes.
inline Node gdef(std::initializer_list<std::tuple<uint16_t, uint16_t, uint16_t>> glyphClasses,
                 std::initializer_list<std::tuple<uint16_t, uint16_t, uint16_t>> markClasses = {})
{
    Node n;
    // The two zero offsets are the attachment point list and the ligature caret list. The mark
    // attachment classes have their field after them, which is written even when there are none so
    // that the header keeps its length.
    n.u32(0x00010000).off(classDef(glyphClasses)).null().null();
    if (markClasses.size())
        n.off(classDef(markClasses));
    else
        n.null();
    return n;
}

}   // namespace ot
