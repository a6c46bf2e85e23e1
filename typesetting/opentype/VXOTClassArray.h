// A class definition table read once into a flat array over the glyphs it can
// name. Both formats answer a glyph's class by reading the font's table:
// format 2 by a binary search of its ranges, which kerning by classes does
// twice per glyph pair, and that search was the largest single cost of
// shaping Latin text. The array answers with one bounds check and one load.
#pragma once

#include "typesetting/opentype/VXOTBytes.h"

#include <cstdint>
#include <memory>
#include <vector>

class VXOTClassArray {
public:
    // The table at `classDef` (formats 1 and 2), answering for every glyph
    // exactly what the table's reader answers; none for another format,
    // whose reader reports it.
    static std::unique_ptr<VXOTClassArray> read(const VXOTBytes& t, size_t classDef);

    uint16_t classOf(uint16_t glyph) const
    {
        if (glyph < first_)
            return 0;
        const size_t index = size_t(glyph - first_);
        return index < classes_.size() ? classes_[index] : 0;
    }
    size_t bytes() const { return sizeof(*this) + classes_.capacity() * sizeof(uint16_t); }

private:
    uint16_t first_ = 0;
    std::vector<uint16_t> classes_;
};
