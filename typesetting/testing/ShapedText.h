// A line of text as a shaper leaves it, in a form any two shapers can be
// compared in: glyphs in logical order at absolute positions in font units
// (baseline pen positions, left to right on the page), clusters as the
// UTF-16 offset of their first character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ShapedGlyph {
    uint16_t gid;
    uint64_t cluster;   // first character (UTF-16 offset)
    int64_t x, y;       // absolute position of the glyph's origin
    bool operator==(const ShapedGlyph&) const = default;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;   // in logical order
    int64_t advance = 0;
    bool oneLevel = true;   // all glyphs at one bidi level
    int level = 0;
};

inline std::string describe(const ShapedText& t)
{
    std::string out;
    for (const ShapedGlyph& g : t.glyphs)
        out += std::to_string(g.gid) + "@" + std::to_string(g.cluster) + "(" + std::to_string(g.x) + ","
            + std::to_string(g.y) + ") ";
    return out + "| " + std::to_string(t.advance);
}
