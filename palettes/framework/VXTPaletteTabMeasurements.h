#pragma once
// The parts of one palette tab for a display mode (0 icons only, 1 text
// only, 2 icon and text) and size (0 small, 1 regular). From the bottom of
// a tab up lie the bottom pad, the text, the gap, the icon and the top pad;
// across it the leading pad, the content and the trailing pad. The heap's
// width and the tab strip's slots follow from them.

#include "pf/Geometry.h"

#include <cstdint>

struct VXTPaletteTabMeasurements {
    int64_t leading = 0;
    int64_t content = 0;
    int64_t trailing = 0;
    int64_t top = 0;
    int64_t icon = 0;
    int64_t gap = 0;
    int64_t text = 0;
    int64_t fontSize = 0;
    int64_t bottom = 0;

    // An unknown mode or size measures nothing (a tab of 0 x 0).
    static VXTPaletteTabMeasurements tabMeasurmentsWithDisplayMode(int32_t displayMode, int32_t displaySize);
    static pf::Size tabSizeForTabDisplayMode(int32_t displayMode, int32_t displaySize);
};
