/*
 * Keeps an ordered list of palettes with one selection, and works out the tab frames from the list
 * and the drag state. Changes reach the drawing view through the changed callback, whose flag says
 * whether to animate. A change of selection also wraps that callback in the palettes' will and did
 * hooks. The palettes are plain pointers that the heap does not own, so a palette has to be
 * removed before it is destroyed.
 */
#include "palettes/framework/VXTPaletteHeap.h"

#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteTabMeasurements.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

VXTPaletteHeap::VXTPaletteHeap(int32_t tabDisplayMode, int32_t tabDisplaySize)
    : tabDisplayMode_(tabDisplayMode), tabDisplaySize_(tabDisplaySize)
{
}

VXTPaletteHeap::~VXTPaletteHeap()
{
    // Called before the members go, so the callback can still read the heap.
    if (destroyed)
        destroyed();
}

pf::Size VXTPaletteHeap::paletteHeapSizeForTabDisplayMode(int32_t tabDisplayMode, int32_t tabDisplaySize)
{
    const pf::Size tab = VXTPaletteTabMeasurements::tabSizeForTabDisplayMode(tabDisplayMode, tabDisplaySize);
    return {SurfaceWidth + tab.width, SurfaceHeight + TitleBarHeight + SurfaceInset};
}

bool VXTPaletteHeap::interfaceIsMirrored()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

// ---- palettes ----

bool VXTPaletteHeap::containsPalette(const VXTPalette* palette) const { return indexOfPalette(palette) >= 0; }

int64_t VXTPaletteHeap::indexOfPalette(const VXTPalette* palette) const
{
    const auto it = std::find(palettes_.begin(), palettes_.end(), palette);
    return it == palettes_.end() ? -1 : int64_t(it - palettes_.begin());
}

void VXTPaletteHeap::addPalette(VXTPalette* palette)
{
    insertPalette(palette, int64_t(palettes_.size()));
}

void VXTPaletteHeap::insertPalette(VXTPalette* palette, int64_t index)
{
    // Refusing null and duplicates keeps every palette's index unique and makes a lookup of null
    // give -1.
    if (!palette || containsPalette(palette))
        return;
    index = std::clamp<int64_t>(index, 0, int64_t(palettes_.size()));
    palettes_.insert(palettes_.begin() + index, palette);
    // Keeps the same palette selected: with index 1 selected, an insertion at 1 moves the
    // selection to 2.
    if (selectedIndex_ >= index)
        ++selectedIndex_;
    // Has to follow the insertion, because the setter refuses an index beyond the list.
    if (selectedIndex_ < 0)
        setSelectedPaletteIndex(index);
    notifyChanged(true);
}

void VXTPaletteHeap::removePalette(VXTPalette* palette)
{
    const int64_t index = indexOfPalette(palette);
    if (index < 0)
        return;
    // The selection moves before the erase, so the leaving palette gets its resign hooks while it
    // is still in the list. With three palettes and 1 selected, removing 1 selects 2, and the
    // shift after the erase makes that 1 again. Removing a selected 2 selects 1, which needs no
    // shift.
    if (index == selectedIndex_) {
        if (palettes_.size() < 2)
            setSelectedPaletteIndex(-1);
        else
            setSelectedPaletteIndex(index + 1 < int64_t(palettes_.size()) ? index + 1 : index - 1);
    }
    palettes_.erase(palettes_.begin() + index);
    if (selectedIndex_ > index)
        --selectedIndex_;
    notifyChanged(true);
}

std::unique_ptr<VXTPaletteHeap> VXTPaletteHeap::newDetachPalette(VXTPalette* palette)
{
    if (!containsPalette(palette))
        return nullptr;
    // Leaving comes first, so the palette's resign hooks here run before the selection hooks of
    // the new heap.
    removePalette(palette);
    auto heap = std::make_unique<VXTPaletteHeap>(tabDisplayMode_, tabDisplaySize_);
    heap->addPalette(palette);
    heap->setSelectedPaletteIndex(0);
    return heap;
}

int64_t VXTPaletteHeap::movePaletteFromIndex(int64_t from, int64_t to)
{
    const int64_t count = int64_t(palettes_.size());
    if (from == to || from < 0 || from >= count)
        return from;
    to = std::clamp<int64_t>(to, 0, count);
    // Taking the palette out shifts the later slots up by one. In A B C D, moving 1 to slot 3 ends
    // at 2 and gives A C B D.
    const int64_t final = from < to ? to - 1 : to;
    // The index is changed directly, not through the setter: the same palette stays selected, so
    // no hooks may run. In the move above a selected C goes from 2 to 1; moving 3 to slot 1
    // instead takes a selected B from 1 to 2.
    if (selectedIndex_ == from)
        selectedIndex_ = final;
    else if (selectedIndex_ >= to && selectedIndex_ < from)
        ++selectedIndex_;
    else if (selectedIndex_ > from && selectedIndex_ < to)
        --selectedIndex_;
    VXTPalette* moving = palettes_[size_t(from)];
    palettes_.erase(palettes_.begin() + from);
    palettes_.insert(palettes_.begin() + final, moving);
    notifyChanged(true);
    return final;
}

void VXTPaletteHeap::setSelectedPaletteIndex(int64_t index)
{
    // -1 is accepted and clears the selection.
    if (index < -1 || index >= int64_t(palettes_.size()) || index == selectedIndex_)
        return;
    if (VXTPalette* leaving = selectedPalette()) {
        leaving->willResignSelectedPalette();
        // The view is told twice when going from one palette to another: first with no selection,
        // then with the new one. The old surface can thus be taken out, and its palette told so,
        // before the new palette hears anything.
        selectedIndex_ = -1;
        notifyChanged(false);   // the view takes the surface out
        leaving->didResignSelectedPalette();
    }
    selectedIndex_ = index;
    if (VXTPalette* coming = selectedPalette()) {
        coming->willBecomeSelectedPalette();
        notifyChanged(false);
        coming->didBecomeSelectedPalette();
    }
}

VXTPalette* VXTPaletteHeap::selectedPalette() const
{
    return selectedIndex_ >= 0 && selectedIndex_ < int64_t(palettes_.size()) ? palettes_[size_t(selectedIndex_)]
                                                                             : nullptr;
}

void VXTPaletteHeap::setSelectedPalette(VXTPalette* palette)
{
    const int64_t index = indexOfPalette(palette);
    if (index >= 0)
        setSelectedPaletteIndex(index);
}

void VXTPaletteHeap::setTabDisplayMode(int32_t mode)
{
    tabDisplayMode_ = mode;
    notifyChanged(false);
}

void VXTPaletteHeap::setTabDisplaySize(int32_t size)
{
    tabDisplaySize_ = size;
    notifyChanged(false);
}

void VXTPaletteHeap::willChangeVisibilityStatus(bool visible)
{
    // All palettes of the heap are told, not just the selected one.
    for (VXTPalette* palette : palettes_)
        visible ? palette->willBecomeVisiblePalette() : palette->willBecomeHiddenPalette();
}

void VXTPaletteHeap::didChangeVisibilityStatus(bool visible)
{
    for (VXTPalette* palette : palettes_)
        visible ? palette->didBecomeVisiblePalette() : palette->didBecomeHiddenPalette();
}

// ---- the tab strip ----

pf::Rect VXTPaletteHeap::tabStripFrame() const
{
    const double tabWidth = VXTPaletteTabMeasurements::tabSizeForTabDisplayMode(tabDisplayMode_, tabDisplaySize_).width;
    // The heap is the surface plus the tab in width, so unmirrored the strip starts at 235, right
    // beside the surface.
    const double x = interfaceIsMirrored() ? 0 : size().width - tabWidth;
    return pf::makeRect(x, TabStripBottomOffset, tabWidth, TabStripHeight);
}

pf::Size VXTPaletteHeap::effectiveTabSizeForPaletteCount(size_t count) const
{
    pf::Size tab = VXTPaletteTabMeasurements::tabSizeForTabDisplayMode(tabDisplayMode_, tabDisplaySize_);
    // The strip is 358 + 2 - 6 = 354 high. Ten tabs of height 40, for example, would need 400, so
    // each shrinks to floor(35.4) = 35. Rounding down keeps them all inside the strip.
    if (count > 0 && tab.height * double(count) > TabStripHeight)
        tab.height = std::floor(float(TabStripHeight) / float(count));
    return tab;
}

pf::Rect VXTPaletteHeap::tabRectForPaletteIndex(int64_t index) const
{
    const pf::Rect strip = tabStripFrame();
    const pf::Size tab = effectiveTabSizeForPaletteCount(palettes_.size());
    // Tabs are stacked from the top while y grows upwards, hence index + 1: at height 40 the first
    // tab starts 314 above the strip's bottom.
    return pf::makeRect(strip.origin.x, strip.origin.y + TabStripHeight - double(index + 1) * tab.height, tab.width,
                        tab.height);
}

int64_t VXTPaletteHeap::hitTestTabAtLocation(pf::Point pointInStrip) const
{
    const double height = effectiveTabSizeForPaletteCount(palettes_.size()).height;
    // Guards the division below.
    if (height <= 0)
        return 0;
    const int64_t index = int64_t(std::floor((TabStripHeight - pointInStrip.y) / height));
    // A point beyond the tabs counts as the nearest one. At height 40, y = 300 gives 54 / 40, so
    // tab 1; y = 10 gives 8, which becomes 2 when there are three tabs. An empty heap gives 0.
    return std::clamp<int64_t>(index, 0, std::max<int64_t>(int64_t(palettes_.size()) - 1, 0));
}

VXTPaletteDropSpot VXTPaletteHeap::heapDropSpotForMouseLocation(pf::Point pointInHeap)
{
    const pf::Rect strip = tabStripFrame();
    if (!pf::rectContainsPoint(strip, pointInHeap))
        return {};
    return {this, hitTestTabAtLocation({pointInHeap.x - strip.origin.x, pointInHeap.y - strip.origin.y})};
}

std::vector<pf::Rect> VXTPaletteHeap::tabFramesInStrip() const
{
    const int64_t count = int64_t(palettes_.size());
    const bool dragging = draggedIndex_ >= 0 && draggedIndex_ < count;
    // The dragged tab takes no slot and the gap takes one, so the tabs shrink or grow as if the
    // drop had already happened.
    const size_t slotCount = size_t(count - (dragging ? 1 : 0) + (dropCursorIndex_ >= 0 ? 1 : 0));
    const pf::Size tab = effectiveTabSizeForPaletteCount(slotCount);
    std::vector<pf::Rect> frames(static_cast<size_t>(count));
    int64_t slot = 0;
    for (int64_t index = 0; index < count; ++index) {
        if (index == draggedIndex_) {
            frames[size_t(index)] = pf::makeRect(0, draggedTabY_, tab.width, tab.height);
            continue;
        }
        // Leaves the gap free. With three palettes, tab 0 dragged and the gap at 1, tab 1 takes
        // slot 0 and tab 2 skips to slot 2. The gap's index therefore counts the tabs without the
        // dragged one.
        if (slot == dropCursorIndex_)
            ++slot;
        frames[size_t(index)] = pf::makeRect(0, TabStripHeight - double(slot + 1) * tab.height, tab.width, tab.height);
        ++slot;
    }
    return frames;
}

void VXTPaletteHeap::setDropCursorIndex(int64_t index)
{
    index = std::min<int64_t>(index, int64_t(palettes_.size()));
    if (index < -1)
        index = -1;
    if (index == dropCursorIndex_)
        return;
    dropCursorIndex_ = index;
    notifyChanged(true);
}

void VXTPaletteHeap::setDraggedPaletteIndex(int64_t index, double delay)
{
    // Stored before the early return, so the delay can change while the index stays the same.
    draggedLookDelay_ = delay;
    if (index == draggedIndex_)
        return;
    if (index >= 0 && index < int64_t(palettes_.size()))
        draggedTabY_ = tabRectForPaletteIndex(index).origin.y - tabStripFrame().origin.y;
    draggedIndex_ = index;
    notifyChanged(true);
}

void VXTPaletteHeap::setDraggedTabLocation(pf::Point pointInHeap)
{
    draggedTabY_ = pointInHeap.y - tabStripFrame().origin.y;
    notifyChanged(false);
}

void VXTPaletteHeap::notifyChanged(bool animate)
{
    if (changed)
        changed(animate);
}
