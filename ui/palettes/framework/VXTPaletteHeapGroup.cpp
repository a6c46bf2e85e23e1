/*
 * Owns a stack of heaps and works out the frame, the palette count and the identification from
 * them on each call, so nothing has to be refreshed when a heap changes. Display settings are
 * passed down to the heaps present at the time.
 */
#include "ui/palettes/framework/VXTPaletteHeapGroup.h"

#include "ui/palettes/framework/VXTPalette.h"

#include <algorithm>

void VXTPaletteHeapGroup::addHeap(std::unique_ptr<VXTPaletteHeap> heap)
{
    heap->setGroup(this);
    heaps_.push_back(std::move(heap));
}

void VXTPaletteHeapGroup::killHeap(VXTPaletteHeap* heap)
{
    const auto it = std::find_if(heaps_.begin(), heaps_.end(), [heap](const auto& held) { return held.get() == heap; });
    if (it == heaps_.end())
        return;
    // Erasing destroys the heap, so the caller's pointer must not be used afterwards.
    heaps_.erase(it);
    if (heaps_.empty() && becameEmpty)
        becameEmpty(*this);
}

pf::Rect VXTPaletteHeapGroup::frame() const
{
    double width = 0;
    double height = 0;
    // The widest heap sets the width and the heights add up: heaps of 277 by 376 and 318 by 376
    // give 318 by 752.
    for (const auto& heap : heaps_) {
        const pf::Size size = heap->size();
        width = std::max(width, size.width);
        height += size.height;
    }
    return pf::makeRect(origin_.x, origin_.y, width, height);
}

void VXTPaletteHeapGroup::setVisible(bool visible)
{
    // Setting the same state again does not call visibilityChanged.
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (visibilityChanged)
        visibilityChanged(*this);
}

QString VXTPaletteHeapGroup::firstPlatteIdentification() const
{
    if (heaps_.empty() || heaps_.front()->palettes().empty())
        return QString();
    return heaps_.front()->palettes().front()->paletteIdentification();
}

size_t VXTPaletteHeapGroup::paletteCount() const
{
    size_t count = 0;
    for (const auto& heap : heaps_)
        count += heap->palettes().size();
    return count;
}

void VXTPaletteHeapGroup::setTabDisplayMode(int32_t mode)
{
    for (const auto& heap : heaps_)
        heap->setTabDisplayMode(mode);
}

void VXTPaletteHeapGroup::setTabDisplaySize(int32_t size)
{
    for (const auto& heap : heaps_)
        heap->setTabDisplaySize(size);
}
