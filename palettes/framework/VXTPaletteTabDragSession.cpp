/*
 * Keeps a drag in one of two states, told apart by isRearranging_: a palette inside
 * containerHeap_, or a window, containerGroup_, under the mouse. startDragWithPaletteIndex picks
 * the first state and runs the whole loop in drag(), which may change state at each mouse
 * location. The switch methods hand the palette over and leave the fields ready for the other
 * state. What the release does depends on the state the loop ended in.
 */
#include "palettes/framework/VXTPaletteTabDragSession.h"

#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteHeapGroup.h"
#include "palettes/framework/VXTPaletteManager.h"

VXTPaletteTabDragSession::VXTPaletteTabDragSession(VXTPaletteManager& manager, MouseSource nextMouseLocation)
    : manager_(manager), nextMouseLocation_(std::move(nextMouseLocation))
{
}

// Returns only once the mouse source runs dry, so the caller is blocked for the whole drag.
void VXTPaletteTabDragSession::startDragWithPaletteIndex(int64_t index, VXTPaletteHeap* heap, pf::Point tabDelta,
                                                         bool canDragOut)
{
    if (!heap || index < 0 || index >= int64_t(heap->palettes().size()))
        return;
    canDragPalettesOut_ = canDragOut;
    originalTabDelta_ = tabDelta;
    originalTabHeight_ = heap->tabRectForPaletteIndex(0).size.height;
    // A lone palette has nothing to be rearranged with, so its window moves from the start; where
    // dragging out is not allowed, no drag begins.
    if (heap->palettes().size() == 1) {
        if (!canDragOut || !heap->group())
            return;
        // The heap's own window moves, split off its group when it shares one.
        VXTPaletteHeapGroup* group = heap->group();
        if (group->heaps().size() > 1)
            group = group->detachHeap(heap);
        if (!group)
            return;
        isRearranging_ = false;
        containerGroup_ = group;
        // The grab point measured from the window's origin: a tab at (6, 2) grabbed at (10, 5)
        // gives (16, 7).
        const pf::Point tab = heap->tabRectForPaletteIndex(0).origin;
        containerGroupDelta_ = {tab.x + tabDelta.x, tab.y + tabDelta.y};
    } else {
        isRearranging_ = true;
        containerHeap_ = heap;
        // Equal indices mean no move is pending, so a release without a new slot leaves the order
        // alone.
        paletteIndex_ = paletteDropIndex_ = index;
        heap->setDraggedPaletteIndex(index, 0);
    }
    // Windows that leave during the drag stay until it is over: the mouse
    // may be held by one of them.
    manager_.holdLeavingGroups();
    drag();
    manager_.releaseLeavingGroups();
    if (isRearranging_)
        finalizeHeapRearrangment();
    else if (snappedGroup_ && containerGroup_)
        snappedGroup_->appendGroup(containerGroup_);
}

void VXTPaletteTabDragSession::drag()
{
    while (std::optional<pf::Point> location = nextMouseLocation_()) {
        // The window moves before the strip lookup, which skips it; otherwise its own strip could
        // be found under the mouse.
        if (!isRearranging_)
            updateGroupLocation(*location);
        VXTPaletteDropSpot spot = manager_.heapDropSpotForMouseLocation(*location, containerGroup_);
        // Off every strip, a tab that may not leave keeps its last slot, so the tear-off below is
        // not reached.
        if (!canDragPalettesOut_ && !spot.heap)
            spot = {containerHeap_, paletteDropIndex_};
        if (spot.heap) {
            switchToDropSpot(spot);
            updateTabLocation(*location, spot.index);
        } else if (isRearranging_) {
            switchToGroupDrag(*location);
        }
    }
}

void VXTPaletteTabDragSession::updateGroupLocation(pf::Point location)
{
    // Overwritten at each location, so only the last answer decides what the window joins on
    // release.
    snappedGroup_ = containerGroup_ ? containerGroup_->mouseDraggedWithDelta(location, containerGroupDelta_) : nullptr;
}

void VXTPaletteTabDragSession::switchToDropSpot(const VXTPaletteDropSpot& spot)
{
    VXTPaletteHeap* target = spot.heap;
    VXTPalette* palette = nullptr;
    if (isRearranging_) {
        if (target == containerHeap_)
            return;
        // Fetched before the pending move is finished, since that move can make paletteIndex_
        // stale.
        palette = containerHeap_->palettes()[size_t(paletteIndex_)];
        finalizeHeapRearrangment();
        containerHeap_->removePalette(palette);
        target->insertPalette(palette, spot.index);
    } else {
        // The torn-off window gives its one palette to the heap and goes.
        if (!containerGroup_ || containerGroup_->heaps().empty())
            return;
        VXTPaletteHeap* last = containerGroup_->heaps().back().get();
        if (last->palettes().empty())
            return;
        palette = last->palettes().back();
        VXTPaletteHeapGroup* leaving = containerGroup_;
        leaving->fadeOut();
        last->removePalette(palette);
        target->insertPalette(palette, spot.index);
        manager_.unregisterHeapGroup(leaving);
        containerGroup_ = nullptr;
        snappedGroup_ = nullptr;
        isRearranging_ = true;
    }
    containerHeap_ = target;
    // The heap is asked where the palette landed, as later moves start from this index.
    paletteIndex_ = paletteDropIndex_ = target->indexOfPalette(palette);
    target->setDraggedPaletteIndex(paletteIndex_, 0);
}

void VXTPaletteTabDragSession::updateTabLocation(pf::Point location, int64_t index)
{
    if (!containerHeap_ || !containerHeap_->group())
        return;
    paletteDropIndex_ = index;
    containerHeap_->setDropCursorIndex(index);
    const pf::Rect heapFrame = containerHeap_->group()->frameOfHeap(containerHeap_);
    const pf::Point delta = scaledTabDelta();
    // Screen point to tab origin within the heap: mouse (300, 200), heap at (250, 180) and delta
    // (10, 5) give (40, 15).
    containerHeap_->setDraggedTabLocation(
        {location.x - heapFrame.origin.x - delta.x, location.y - heapFrame.origin.y - delta.y});
}

pf::Point VXTPaletteTabDragSession::scaledTabDelta() const
{
    if (!containerHeap_ || originalTabHeight_ <= 0)
        return originalTabDelta_;
    const double height = containerHeap_->tabRectForPaletteIndex(0).size.height;
    if (height == originalTabHeight_)
        return originalTabDelta_;
    // Only the height is scaled: a grab 12 down a tab 24 high becomes 8 on one 16 high.
    return {originalTabDelta_.x, originalTabDelta_.y * height / originalTabHeight_};
}

void VXTPaletteTabDragSession::switchToGroupDrag(pf::Point location)
{
    VXTPalette* palette = containerHeap_->palettes()[size_t(paletteIndex_)];
    finalizeHeapRearrangment();
    std::unique_ptr<VXTPaletteHeap> heap = containerHeap_->newDetachPalette(palette);
    if (!heap)
        return;
    const pf::Rect tab = heap->tabRectForPaletteIndex(0);
    const pf::Point delta{tab.origin.x + originalTabDelta_.x,
                          tab.origin.y + originalTabDelta_.y / originalTabHeight_ * tab.size.height};
    // The origin is set back by the delta, so the new window appears with its tab under the mouse
    // at the matching spot.
    containerGroup_ = manager_.packHeap(std::move(heap), {location.x - delta.x, location.y - delta.y});
    containerGroupDelta_ = delta;
    containerHeap_ = nullptr;
    paletteIndex_ = paletteDropIndex_ = -1;
    isRearranging_ = false;
    containerGroup_->fadeIn();
}

void VXTPaletteTabDragSession::finalizeHeapRearrangment()
{
    if (!containerHeap_)
        return;
    containerHeap_->setDraggedPaletteIndex(-1, DraggedLookDelay);
    containerHeap_->setDropCursorIndex(-1);
    // The target counts slots with the palette still in place, so a move forward needs one more:
    // from 1 to 3 passes 4, from 3 to 1 passes 1.
    if (paletteDropIndex_ != paletteIndex_)
        containerHeap_->movePaletteFromIndex(paletteIndex_,
                                             paletteIndex_ < paletteDropIndex_ ? paletteDropIndex_ + 1 : paletteDropIndex_);
}
