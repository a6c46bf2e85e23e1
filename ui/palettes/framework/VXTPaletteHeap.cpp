/*
 * Keeps an ordered list of palettes it does not own, with one of them selected, and computes the
 * heap's size from fixed measures. The add, remove and select methods together keep the selection
 * null exactly while the list is empty.
 */
#include "ui/palettes/framework/VXTPaletteHeap.h"

#include <algorithm>

namespace {

// The palette surface and the heap's title bar and insets, beside the tab strip.
constexpr double kSurfaceWidth = 235;
constexpr double kHeapHeight = 358 + 16 + 2;

double tabStripWidth(int32_t mode, int32_t size)
{
    if (mode == 0)
        return size == 0 ? 42 : 50;
    return 83;
}

} // namespace

VXTPaletteHeap::VXTPaletteHeap(int32_t tabDisplayMode, int32_t tabDisplaySize)
    : tabDisplayMode_(tabDisplayMode), tabDisplaySize_(tabDisplaySize)
{
}

pf::Size VXTPaletteHeap::paletteHeapSizeForTabDisplayMode(int32_t tabDisplayMode, int32_t tabDisplaySize)
{
    // Mode 0 at size 0 gives 235 + 42 = 277 by 376. Modes other than 0 ignore the size and give
    // 318 by 376.
    return {kSurfaceWidth + tabStripWidth(tabDisplayMode, tabDisplaySize), kHeapHeight};
}

bool VXTPaletteHeap::containsPalette(const VXTPalette* palette) const
{
    return std::find(palettes_.begin(), palettes_.end(), palette) != palettes_.end();
}

void VXTPaletteHeap::addPalette(VXTPalette* palette)
{
    if (!palette || containsPalette(palette))
        return;
    palettes_.push_back(palette);
    if (!selected_)
        selected_ = palette;
}

void VXTPaletteHeap::removePalette(VXTPalette* palette)
{
    const auto it = std::find(palettes_.begin(), palettes_.end(), palette);
    if (it == palettes_.end())
        return;
    palettes_.erase(it);
    // With A, B, C listed and B selected, removing B selects A.
    if (selected_ == palette)
        selected_ = palettes_.empty() ? nullptr : palettes_.front();
}

void VXTPaletteHeap::setSelectedPalette(VXTPalette* palette)
{
    if (containsPalette(palette))
        selected_ = palette;
}
