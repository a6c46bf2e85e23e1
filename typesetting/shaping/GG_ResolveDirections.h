// Bidirectional levels for a glyph array.
#pragma once

#include "typesetting/glyphs/VXGlyphGenerator.h"

#include <cstdint>

// Resolves the embedding levels of the glyphs from their direction classes
// (paragraphDirection 0 left to right, 3 right to left) and removes the
// embedding markers that were pushed with the characters. Without resolve,
// the markers go and every glyph is left on level 0.
void GG_ResolveDirectionsAndRemoveMarkers(VXGlyphGenerator* gg, int32_t paragraphDirection, bool resolve);
