/*
 * Looks up the parts of a tab in a fixed table and adds them up to its outer size, so a change to
 * the table moves both together.
 */
#include "palettes/framework/VXTPaletteTabMeasurements.h"

VXTPaletteTabMeasurements VXTPaletteTabMeasurements::tabMeasurmentsWithDisplayMode(int32_t displayMode,
                                                                                   int32_t displaySize)
{
    const bool knownSize = displaySize == 0 || displaySize == 1;
    const int64_t icon = displaySize == 0 ? 24 : 32;
    if (displayMode == 0 && knownSize)
        return {9, icon, 9, 5, icon, 0, 0, 0, 5};
    // Text alone looks the same at either size.
    if (displayMode == 1)
        return {5, 73, 5, 5, 0, 0, 13, 10, 7};
    if (displayMode == 2 && knownSize)
        return {5, 73, 5, 5, icon, 1, 13, 10, 7};
    return {};
}

pf::Size VXTPaletteTabMeasurements::tabSizeForTabDisplayMode(int32_t displayMode, int32_t displaySize)
{
    const VXTPaletteTabMeasurements m = tabMeasurmentsWithDisplayMode(displayMode, displaySize);
    // Mode 2 at size 0 is 5 + 73 + 5 = 83 wide and 5 + 24 + 1 + 13 + 7 = 50 high.
    return {double(m.leading + m.content + m.trailing), double(m.top + m.icon + m.gap + m.text + m.bottom)};
}
