#pragma once
// One heap: the palettes that share a place in a palette window, in tab
// order (top tab first), one of them selected and shown. The heap's size
// follows the tab display mode and size alone, so a window's height is
// known before it is drawn. The tab strip runs down the heap's trailing
// edge (the left one in a right-to-left interface); the heap keeps the
// strip's drag state (the tab being dragged, where it is, the free slot)
// so that the view that draws the strip only watches it.
//
// Coordinates are the heap's own: origin at the bottom left, y upwards.

#include "pf/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VXTPalette;
class VXTPaletteHeap;
class VXTPaletteHeapGroup;

// Where a dragged tab would land: a heap and a slot of its strip. No heap,
// no place.
struct VXTPaletteDropSpot {
    VXTPaletteHeap* heap = nullptr;
    int64_t index = 0;
};

class VXTPaletteHeap {
public:
    static constexpr double SurfaceWidth = 235;
    static constexpr double SurfaceHeight = 358;
    static constexpr double TitleBarHeight = 16;
    static constexpr double SurfaceInset = 2;
    static constexpr double TabStripBottomOffset = 6;
    static constexpr double TabStripHeight = SurfaceHeight + SurfaceInset - TabStripBottomOffset;

    VXTPaletteHeap(int32_t tabDisplayMode, int32_t tabDisplaySize);
    ~VXTPaletteHeap();
    VXTPaletteHeap(const VXTPaletteHeap&) = delete;
    VXTPaletteHeap& operator=(const VXTPaletteHeap&) = delete;

    // Mode 0 icons only, 1 text only, 2 icon and text; size 0 small, 1 regular.
    static pf::Size paletteHeapSizeForTabDisplayMode(int32_t tabDisplayMode, int32_t tabDisplaySize);
    pf::Size size() const { return paletteHeapSizeForTabDisplayMode(tabDisplayMode_, tabDisplaySize_); }
    // The strip goes to the left edge when the interface reads right to left.
    static bool interfaceIsMirrored();

    // ---- palettes ----
    const std::vector<VXTPalette*>& palettes() const { return palettes_; }
    bool containsPalette(const VXTPalette* palette) const;
    int64_t indexOfPalette(const VXTPalette* palette) const;
    // Appends; an empty heap selects its first palette.
    void addPalette(VXTPalette* palette);
    // A selected index at or after the slot grows by one.
    void insertPalette(VXTPalette* palette, int64_t index);
    // The next palette is selected in place of a removed selected one (the
    // one before when it was the last); the only one leaves no selection.
    void removePalette(VXTPalette* palette);
    // A new heap of the same tabs holding only the palette, selected.
    std::unique_ptr<VXTPaletteHeap> newDetachPalette(VXTPalette* palette);
    // `to` counts slots before the palette is taken out, so moving down
    // ends one before it. Returns the final index.
    int64_t movePaletteFromIndex(int64_t from, int64_t to);

    int64_t selectedPaletteIndex() const { return selectedIndex_; }
    void setSelectedPaletteIndex(int64_t index);
    // None while the heap is empty; a palette the heap does not hold is refused.
    VXTPalette* selectedPalette() const;
    void setSelectedPalette(VXTPalette* palette);

    int32_t tabDisplayMode() const { return tabDisplayMode_; }
    int32_t tabDisplaySize() const { return tabDisplaySize_; }
    void setTabDisplayMode(int32_t mode);
    void setTabDisplaySize(int32_t size);

    VXTPaletteHeapGroup* group() const { return group_; }
    void setGroup(VXTPaletteHeapGroup* group) { group_ = group; }

    // Palettes are told whether their window is about to show or hide, and
    // whether it did.
    void willChangeVisibilityStatus(bool visible);
    void didChangeVisibilityStatus(bool visible);

    // ---- the tab strip ----
    pf::Rect tabStripFrame() const;
    // Tabs keep their nominal height until they no longer fit the strip.
    pf::Size effectiveTabSizeForPaletteCount(size_t count) const;
    pf::Rect tabRectForPaletteIndex(int64_t index) const;          // heap coordinates
    int64_t hitTestTabAtLocation(pf::Point pointInStrip) const;
    VXTPaletteDropSpot heapDropSpotForMouseLocation(pf::Point pointInHeap);
    // The frame of each palette's tab in the strip, with the free slot and
    // the dragged tab where the drag put it.
    std::vector<pf::Rect> tabFramesInStrip() const;

    int64_t dropCursorIndex() const { return dropCursorIndex_; }
    // An index beyond the last tab opens the gap after it; -1 closes it.
    void setDropCursorIndex(int64_t index);
    int64_t draggedPaletteIndex() const { return draggedIndex_; }
    // The dragged look goes after the delay (the view waits that long), so
    // a dropped tab keeps it while it slides into place.
    void setDraggedPaletteIndex(int64_t index, double delay);
    double draggedLookDelay() const { return draggedLookDelay_; }
    // Heap coordinates; the dragged tab moves only up and down.
    void setDraggedTabLocation(pf::Point pointInHeap);

    // The view that draws the heap: told after every change, and when the
    // heap goes.
    std::function<void(bool animate)> changed;
    std::function<void()> destroyed;

private:
    void notifyChanged(bool animate);

    int32_t tabDisplayMode_;
    int32_t tabDisplaySize_;
    std::vector<VXTPalette*> palettes_;
    int64_t selectedIndex_ = -1;
    VXTPaletteHeapGroup* group_ = nullptr;
    int64_t dropCursorIndex_ = -1;
    int64_t draggedIndex_ = -1;
    double draggedLookDelay_ = 0;
    double draggedTabY_ = 0;
};
