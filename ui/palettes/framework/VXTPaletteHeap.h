#pragma once
// One heap: the palettes that share a place in a palette window, in tab
// order, one of them shown. The heap's size follows the tab display mode
// and size alone, so a window's height is known before it is drawn.

#include "pf/Geometry.h"

#include <cstdint>
#include <vector>

class VXTPalette;
class VXTPaletteHeapGroup;

class VXTPaletteHeap {
public:
    VXTPaletteHeap(int32_t tabDisplayMode, int32_t tabDisplaySize);

    // Mode 0 icons only, 1 text only, 2 icon and text; size 0 small, 1 regular.
    static pf::Size paletteHeapSizeForTabDisplayMode(int32_t tabDisplayMode, int32_t tabDisplaySize);
    pf::Size size() const { return paletteHeapSizeForTabDisplayMode(tabDisplayMode_, tabDisplaySize_); }

    const std::vector<VXTPalette*>& palettes() const { return palettes_; }
    bool containsPalette(const VXTPalette* palette) const;
    void addPalette(VXTPalette* palette);
    void removePalette(VXTPalette* palette);
    // None while the heap is empty; a palette the heap does not hold is refused.
    VXTPalette* selectedPalette() const { return selected_; }
    void setSelectedPalette(VXTPalette* palette);

    void setTabDisplayMode(int32_t mode) { tabDisplayMode_ = mode; }
    void setTabDisplaySize(int32_t size) { tabDisplaySize_ = size; }

    VXTPaletteHeapGroup* group() const { return group_; }
    void setGroup(VXTPaletteHeapGroup* group) { group_ = group; }

private:
    int32_t tabDisplayMode_;
    int32_t tabDisplaySize_;
    std::vector<VXTPalette*> palettes_;
    VXTPalette* selected_ = nullptr;
    VXTPaletteHeapGroup* group_ = nullptr;
};
