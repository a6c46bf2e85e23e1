// Visual order of a line's pieces from their bidirectional embedding levels
// (rule L2 of the bidirectional algorithm: from the highest level down to the
// lowest odd one, every run at that level or above is reversed).
#pragma once

#include <cstddef>
#include <cstdint>

// levels: count levels in logical order. order receives, for each visual
// position from left to right, the logical index of the piece shown there.
void ReorderElements(const int16_t* levels, uint64_t* order, size_t count);
