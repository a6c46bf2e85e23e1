// The glyphers a glyph array keeps alive: glyph records point to their
// glypher without owning it, so the array retains each one it is given.
#pragma once

#include "typesetting/glyphs/VXGlypher.h"

#include <vector>

struct VXGlypherList {
    std::vector<pf::Ref<VXGlypher>> glyphers;
};
