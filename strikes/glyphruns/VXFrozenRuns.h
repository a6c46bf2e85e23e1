#pragma once
// The glyph runs of a line kept as one block of bytes while the line is out
// of use: a book holds every word and space of its pages as a run object,
// and almost all of them sit on pages nobody looks at. The block holds the
// looks by index, the ranges, glyph ids and advances varint- and
// delta-coded, and the runs' origins (none when the line's own placement in
// visual order gives them again). Freezing checks that the block gives back
// every run field by field; where it would not, nothing is frozen.

#include "strikes/base/VXStrike.h"

#include "pf/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class VXCGStrike;
class VXGlypher;

class VXFrozenRuns {
public:
    // The block of the words; null when they are not all glyph runs of
    // fonts held by nobody else, or when the block would not give them back
    // exactly.
    static VXFrozenRuns* freeze(const std::vector<pf::Ref<VXStrike>>& words);
    // Frees the block (the looks it holds included).
    static void discard(VXFrozenRuns* frozen);
    // The block whose runs stand in visual order from start, as a line laid
    // out there puts them: the block itself, or a new one that takes over
    // its looks (the given one is gone then). Null, with the block left as
    // it is, when the block keeps an origin for each run.
    static VXFrozenRuns* placedFrom(VXFrozenRuns* frozen, pf::Point start);
    // The runs made again, each equal to the one frozen.
    std::vector<pf::Ref<VXStrike>> thaw() const;
    // Whether the block gives back these runs field by field.
    bool givesBack(const std::vector<pf::Ref<VXStrike>>& words) const;
    size_t byteCount() const { return size_; }
    // The glyphers the runs show, each once.
    std::vector<VXGlypher*> glyphers() const;

    // Whether two runs are the same in every field they keep (glyphs bit
    // for bit, look, characters, range and bounds).
    static bool sameRun(const VXCGStrike& a, const VXCGStrike& b);

    VXFrozenRuns(const VXFrozenRuns&) = delete;
    VXFrozenRuns& operator=(const VXFrozenRuns&) = delete;

private:
    explicit VXFrozenRuns(uint32_t size) : size_(size) {}
    ~VXFrozenRuns() = default;
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }

    uint32_t size_;
    uint32_t padding_ = 0;
};

// Where a line puts its words: one after the other from x in visual order
// (by their bidi levels; words that are no runs at the given level), all on
// the baseline y. The origins are in logical order.
std::vector<pf::Point> VXVisualOrderOrigins(const std::vector<pf::Ref<VXStrike>>& words, double x, double y,
                                            int16_t levelOfOtherWords);
