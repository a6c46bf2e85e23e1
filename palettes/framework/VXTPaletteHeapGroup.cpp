/*
 * Keeps a stack of heaps as one window, whose height is the sum of the heaps' heights and whose
 * width is that of the widest; both are worked out from the heaps at each call.
 * changeHeapsKeepingTop wraps changes to the stack, moves the origin so that the top edge stays
 * and tells the observer. Showing and hiding pass through setShown, which informs heaps, notice
 * listeners and window in a fixed order, while fadeOut goes past it. Splitting needs a manager;
 * dragging without one has no screen limits or snapping.
 */
#include "palettes/framework/VXTPaletteHeapGroup.h"

#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteManager.h"

#include "foundation/logging/VXLog.h"

#include "pf/NotificationCenter.h"

#include <algorithm>

namespace {

// Held in a function so that it exists from the first call on, even while other statics are still
// being set up. One maker serves the groups of the whole program.
VXTPaletteHeapGroup::WindowMaker& groupWindowMaker()
{
    static VXTPaletteHeapGroup::WindowMaker maker;
    return maker;
}

// The window may leave its screen downward only so far that this much of
// its top (the heap's title bar) stays on it.
constexpr double kVisibleTitleBar = VXTPaletteHeap::TitleBarHeight;

pf::Rect limitFrameToScreen(pf::Rect frame, const pf::Rect& visible)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A frame wider than the screen thus sits at the left edge.
    frame.origin.x = std::clamp(frame.origin.x, pf::minX(visible), std::max(pf::minX(visible), pf::maxX(visible) - frame.size.width));
    const double highest = pf::maxY(visible) - frame.size.height;
    // With a screen from y 0 to 1000, a window 300 high and a title bar of height t, the origin
    // may lie from t - 300 up to 700. At the lowest, the top edge is at t.
    const double lowest = pf::minY(visible) + kVisibleTitleBar - frame.size.height;
    // On a screen lower than the title bar, lowest would exceed highest; the min keeps the bounds
    // in order for std::clamp.
    frame.origin.y = std::clamp(frame.origin.y, std::min(lowest, highest), highest);
    return frame;
}

} // namespace

VXTPaletteHeapGroup::~VXTPaletteHeapGroup()
{
    // The window goes first, while the heaps still name this group and the group can still answer
    // for its frame.
    observer_.reset();
    for (const auto& heap : heaps_)
        heap->setGroup(nullptr);
}

// Reaches groups that have no window yet when they are next shown; windows already made stay as
// they are.
void VXTPaletteHeapGroup::setWindowMaker(WindowMaker maker) { groupWindowMaker() = std::move(maker); }

pf::Size VXTPaletteHeapGroup::heapsSize() const
{
    double width = 0;
    double height = 0;
    for (const auto& heap : heaps_) {
        const pf::Size size = heap->size();
        width = std::max(width, size.width);
        height += size.height;
    }
    return {width, height};
}

template <typename Change> void VXTPaletteHeapGroup::changeHeapsKeepingTop(Change change)
{
    // The origin is the bottom edge, so a change of height has to move it. With the origin at 100
    // and heaps 200 and 150 high the top is 450; once the second has gone, the origin becomes 450
    // - 200 = 250.
    const double top = origin_.y + heapsSize().height;
    change();
    origin_.y = top - heapsSize().height;
    if (observer_)
        observer_->groupDidChangeHeaps();
}

void VXTPaletteHeapGroup::addHeap(std::unique_ptr<VXTPaletteHeap> heap)
{
    changeHeapsKeepingTop([&] {
        heap->setGroup(this);
        heaps_.push_back(std::move(heap));
    });
}

int64_t VXTPaletteHeapGroup::indexOfHeap(const VXTPaletteHeap* heap) const
{
    const auto it = std::find_if(heaps_.begin(), heaps_.end(), [heap](const auto& held) { return held.get() == heap; });
    return it == heaps_.end() ? -1 : int64_t(it - heaps_.begin());
}

VXTPaletteHeap* VXTPaletteHeapGroup::heapForPalette(const VXTPalette* palette) const
{
    for (const auto& heap : heaps_)
        if (heap->containsPalette(palette))
            return heap.get();
    return nullptr;
}

std::unique_ptr<VXTPaletteHeap> VXTPaletteHeapGroup::takeHeap(VXTPaletteHeap* heap)
{
    const int64_t index = indexOfHeap(heap);
    if (index < 0)
        return nullptr;
    std::unique_ptr<VXTPaletteHeap> taken;
    changeHeapsKeepingTop([&] {
        taken = std::move(heaps_[size_t(index)]);
        heaps_.erase(heaps_.begin() + index);
    });
    // Cleared after the observer has been told, by which time the heap is no longer in the list.
    taken->setGroup(nullptr);
    return taken;
}

void VXTPaletteHeapGroup::killHeap(VXTPaletteHeap* heap)
{
    if (indexOfHeap(heap) < 0) {
        VXLog_imp(1, "VXTPaletteHeapGroup: killHeap - heap not part of group");
        return;
    }
    // The returned pointer is not kept, so the heap is destroyed here and the caller's pointer is
    // dead afterwards.
    takeHeap(heap);
    // The last thing done, because the callback can make the manager drop this very group.
    if (heaps_.empty() && becameEmpty)
        becameEmpty(*this);
}

VXTPaletteHeapGroup* VXTPaletteHeapGroup::splitGroupAtIndex(size_t index)
{
    if (index >= heaps_.size() || !manager_)
        return nullptr;
    auto split = std::make_unique<VXTPaletteHeapGroup>();
    // The moved heaps keep their place on the screen: the bottom of this
    // window is the bottom of theirs.
    const pf::Point bottomLeft = origin_;
    changeHeapsKeepingTop([&] {
        for (size_t i = index; i < heaps_.size(); ++i) {
            heaps_[i]->setGroup(split.get());
            split->heaps_.push_back(std::move(heaps_[i]));
        }
        // The loop leaves null pointers from index on. They must be erased inside the change,
        // since heapsSize walks the list again right after it and would go through them.
        heaps_.erase(heaps_.begin() + std::ptrdiff_t(index), heaps_.end());
    });
    split->origin_ = bottomLeft;
    VXTPaletteHeapGroup* made = split.get();
    manager_->registerHeapGroup(std::move(split));
    // Shown after registering, so that the manager already holds the group when its window is made
    // and the notices go out.
    made->setVisible(true);
    return made;
}

VXTPaletteHeapGroup* VXTPaletteHeapGroup::detachHeap(VXTPaletteHeap* heap)
{
    const int64_t index = indexOfHeap(heap);
    if (index < 0) {
        VXLog_imp(1, "VXTPaletteHeapGroup: detachHeap called with heap not belonging to group");
        return nullptr;
    }
    // From heaps A, B, C, detaching B first splits into A here and B, C in a new group; the second
    // split then moves C out. For A this group itself is the one that stays, and B and C leave
    // together.
    VXTPaletteHeapGroup* alone = index == 0 ? this : splitGroupAtIndex(size_t(index));
    if (alone && alone->heaps_.size() > 1)
        alone->splitGroupAtIndex(1);
    return alone;
}

void VXTPaletteHeapGroup::appendGroup(VXTPaletteHeapGroup* other)
{
    if (!other || other == this)
        return;
    // Hidden while it still holds its heaps, so that they are told of the change along with the
    // listeners.
    other->setVisible(false);
    std::vector<std::unique_ptr<VXTPaletteHeap>> moving = std::move(other->heaps_);
    other->heaps_.clear();
    changeHeapsKeepingTop([&] {
        for (auto& heap : moving) {
            heap->setGroup(this);
            heaps_.push_back(std::move(heap));
        }
    });
    // Comes last because the manager may let go of the other group here; its pointer is not to be
    // used afterwards.
    if (manager_)
        manager_->unregisterHeapGroup(other);
}

VXTPaletteHeapGroup* VXTPaletteHeapGroup::packHeap(std::unique_ptr<VXTPaletteHeap> heap, pf::Point frameOrigin)
{
    return manager_ ? manager_->packHeap(std::move(heap), frameOrigin) : nullptr;
}

VXTPaletteHeapGroup* VXTPaletteHeapGroup::mouseDraggedWithDelta(pf::Point mouse, pf::Point delta)
{
    pf::Rect proposed = frame();
    proposed.origin = {mouse.x - delta.x, mouse.y - delta.y};
    VXTPaletteHeapGroup* snapped = nullptr;
    if (manager_) {
        // Limited before the search for a neighbour, so snapping is judged by where the window can
        // really go, not by where the mouse would put it.
        proposed = limitFrameToScreen(proposed, manager_->visibleFrameOfScreenAt(mouse));
        snapped = manager_->paletteHeapGroupToSnapFrameTo(proposed, this);
    }
    pf::Point origin = proposed.origin;
    // Lines up the left edges and puts this window's top on the neighbour's bottom: with that
    // bottom at 300 and a height of 180, the origin becomes y 120.
    if (snapped)
        origin = {snapped->frame().origin.x, snapped->frame().origin.y - proposed.size.height};
    // Mouse moves that leave the window where it is, as while it stays snapped, do not reach the
    // observer.
    if (!(origin == origin_))
        setFrameOrigin(origin);
    return snapped;
}

pf::Rect VXTPaletteHeapGroup::frameOfHeap(const VXTPaletteHeap* heap) const
{
    const pf::Rect all = frame();
    // Walks down from the top edge: in a window whose top is 450, heaps 200 and 150 high get the
    // origins 250 and 100. Each keeps its own width, so a narrow heap does not fill the window. A
    // heap of another group gives the zero rectangle.
    double top = pf::maxY(all);
    for (const auto& held : heaps_) {
        const pf::Size size = held->size();
        if (held.get() == heap)
            return pf::makeRect(all.origin.x, top - size.height, size.width, size.height);
        top -= size.height;
    }
    return pf::ZeroRect;
}

VXTPaletteDropSpot VXTPaletteHeapGroup::heapDropSpotForMouseLocation(pf::Point screenPoint) const
{
    for (const auto& heap : heaps_) {
        const pf::Rect heapFrame = frameOfHeap(heap.get());
        // The heap gets the point relative to its own bottom left corner.
        if (pf::rectContainsPoint(heapFrame, screenPoint))
            return heap->heapDropSpotForMouseLocation(
                {screenPoint.x - heapFrame.origin.x, screenPoint.y - heapFrame.origin.y});
    }
    return {};
}

pf::Rect VXTPaletteHeapGroup::frame() const
{
    const pf::Size size = heapsSize();
    return pf::makeRect(origin_.x, origin_.y, size.width, size.height);
}

void VXTPaletteHeapGroup::setFrameOrigin(pf::Point origin)
{
    origin_ = origin;
    if (observer_)
        observer_->groupDidChangeFrame();
}

void VXTPaletteHeapGroup::setVisible(bool visible) { setShown(visible, false); }

void VXTPaletteHeapGroup::orderOutAndFrontAgain()
{
    if (!visible_ || !observer_)
        return;
    observer_->groupDidHide();
    observer_->groupDidShow(false);
}

void VXTPaletteHeapGroup::fadeIn() { setShown(true, true); }

void VXTPaletteHeapGroup::fadeOut()
{
    if (!visible_)
        return;
    // Neither heaps, notices nor visibilityChanged hear of this. As the group now counts as
    // hidden, a later setVisible(false) returns at once and does not hide the window.
    visible_ = false;
    if (observer_)
        observer_->groupDidFadeOut();
}

void VXTPaletteHeapGroup::setShown(bool visible, bool fade)
{
    if (visible_ == visible)
        return;
    // Set before anyone is told, so a listener that asks isVisible during these calls gets the new
    // state.
    visible_ = visible;
    for (const auto& heap : heaps_)
        heap->willChangeVisibilityStatus(visible);
    // The window is made on a show, before the will-show notice; a group that is never shown has
    // none.
    if (visible && !observer_ && groupWindowMaker())
        observer_ = groupWindowMaker()(*this);
    auto& center = pf::NotificationCenter::defaultCenter();
    if (visible) {
        center.postNotification(VXTPaletteWillShowPaletteHeapGroup, this);
        if (observer_)
            observer_->groupDidShow(fade);
        center.postNotification(VXTPaletteDidShowPaletteHeapGroup, this);
    } else {
        center.postNotification(VXTPaletteWillHidePaletteHeapGroup, this);
        if (observer_)
            observer_->groupDidHide();
        center.postNotification(VXTPaletteDidHidePaletteHeapGroup, this);
    }
    for (const auto& heap : heaps_)
        heap->didChangeVisibilityStatus(visible);
    if (visibilityChanged)
        visibilityChanged(*this);
}

// The manager uses this as the mark by which it finds a group again after toggling.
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
    // The top edge is kept by changeHeapsKeepingTop, the right one by moving x afterwards: with
    // the right edge at 1200 and a width going from 200 to 150, x goes from 1000 to 1050.
    const double right = pf::maxX(frame());
    changeHeapsKeepingTop([&] {
        for (const auto& heap : heaps_)
            heap->setTabDisplayMode(mode);
    });
    setFrameOrigin({right - frame().size.width, origin_.y});
}

void VXTPaletteHeapGroup::setTabDisplaySize(int32_t size)
{
    const double right = pf::maxX(frame());
    changeHeapsKeepingTop([&] {
        for (const auto& heap : heaps_)
            heap->setTabDisplaySize(size);
    });
    setFrameOrigin({right - frame().size.width, origin_.y});
}
