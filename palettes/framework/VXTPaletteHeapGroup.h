#pragma once
// A palette window: heaps stacked from the top down, its frame in screen
// coordinates (origin at the bottom left) and whether it shows. The size
// follows the heaps; only the origin is the window's own, and a change of
// heaps keeps the top edge where it was (adding grows the window downward).
// The manager owns every group; groups split off heaps into new groups,
// take over the heaps of another and follow the mouse with snapping. The
// window that draws a group (VXTPaletteWindow) watches it.

#include "palettes/framework/VXTPaletteHeap.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXTPaletteManager;

// Posted as a group shows and hides, the group as object; the document
// window keeps room for the full-screen column by them.
inline const QString VXTPaletteWillShowPaletteHeapGroup = QStringLiteral("VXTPaletteWillShowPaletteHeapGroup");
inline const QString VXTPaletteDidShowPaletteHeapGroup = QStringLiteral("VXTPaletteDidShowPaletteHeapGroup");
inline const QString VXTPaletteWillHidePaletteHeapGroup = QStringLiteral("VXTPaletteWillHidePaletteHeapGroup");
inline const QString VXTPaletteDidHidePaletteHeapGroup = QStringLiteral("VXTPaletteDidHidePaletteHeapGroup");

// An Object so that its notices can name it; the manager owns it outright.
class VXTPaletteHeapGroup : public pf::Object {
public:
    VXTPaletteHeapGroup() = default;
    ~VXTPaletteHeapGroup() override;
    VXTPaletteHeapGroup(const VXTPaletteHeapGroup&) = delete;
    VXTPaletteHeapGroup& operator=(const VXTPaletteHeapGroup&) = delete;

    const std::vector<std::unique_ptr<VXTPaletteHeap>>& heaps() const { return heaps_; }
    void addHeap(std::unique_ptr<VXTPaletteHeap> heap);
    // The heap leaves the group, which keeps its top edge.
    std::unique_ptr<VXTPaletteHeap> takeHeap(VXTPaletteHeap* heap);
    // The heap goes, and with it the group when it was the last.
    void killHeap(VXTPaletteHeap* heap);
    int64_t indexOfHeap(const VXTPaletteHeap* heap) const;
    VXTPaletteHeap* heapForPalette(const VXTPalette* palette) const;

    // The heaps from the index down move into a new, shown group registered
    // with the manager, in the place they had on the screen.
    VXTPaletteHeapGroup* splitGroupAtIndex(size_t index);
    // A group holding the heap alone (this one when it already is); none
    // when the heap is not in this group.
    VXTPaletteHeapGroup* detachHeap(VXTPaletteHeap* heap);
    // The other group's heaps come below this group's; the other group is
    // hidden and leaves the manager.
    void appendGroup(VXTPaletteHeapGroup* other);
    // A new group of the manager holding the heap, its origin at the point.
    VXTPaletteHeapGroup* packHeap(std::unique_ptr<VXTPaletteHeap> heap, pf::Point frameOrigin);

    // One step of dragging the window with the mouse at `mouse`, `delta`
    // from the window's origin: the window stays on the mouse's screen with
    // its title bar visible and snaps below a window whose bottom left
    // corner is near its top left one. Returns the group snapped to.
    VXTPaletteHeapGroup* mouseDraggedWithDelta(pf::Point mouse, pf::Point delta);
    // The spot of a tab strip under a screen point, if any.
    VXTPaletteDropSpot heapDropSpotForMouseLocation(pf::Point screenPoint) const;
    // A heap's frame in screen coordinates.
    pf::Rect frameOfHeap(const VXTPaletteHeap* heap) const;

    pf::Rect frame() const;
    void setFrameOrigin(pf::Point origin);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // A shown group's window goes and comes back at once; the group stays
    // shown and nothing is posted.
    void orderOutAndFrontAgain();
    // Shown with a short fade; the window does the animation. Fading out
    // leaves the window in place, transparent, until the group goes: a
    // window on its way out of a tab drag keeps the mouse it holds.
    void fadeIn();
    void fadeOut();

    // The identification of the top heap's first palette; empty without one.
    QString firstPlatteIdentification() const;
    size_t paletteCount() const;

    // The window keeps its right and top edges while the tabs change.
    void setTabDisplayMode(int32_t mode);
    void setTabDisplaySize(int32_t size);

    const char* className() const override { return "VXTPaletteHeapGroup"; }

    VXTPaletteManager* manager() const { return manager_; }
    void setManager(VXTPaletteManager* manager) { manager_ = manager; }

    // Told when the group shows or hides, and when its last heap went.
    std::function<void(VXTPaletteHeapGroup&)> visibilityChanged;
    std::function<void(VXTPaletteHeapGroup&)> becameEmpty;
    // The window: told when the group shows (fading in or not), hides,
    // moves or its heaps change, and when the group goes.
    struct Observer {
        virtual ~Observer() = default;
        virtual void groupDidShow(bool fade) = 0;
        virtual void groupDidHide() = 0;
        virtual void groupDidFadeOut() = 0;
        virtual void groupDidChangeFrame() = 0;
        virtual void groupDidChangeHeaps() = 0;
    };
    Observer* observer() const { return observer_.get(); }
    // What makes the window of a group on its first show; none leaves
    // groups windowless (a program without palette windows).
    using WindowMaker = std::function<std::unique_ptr<Observer>(VXTPaletteHeapGroup&)>;
    static void setWindowMaker(WindowMaker maker);

private:
    void setShown(bool visible, bool fade);
    template <typename Change> void changeHeapsKeepingTop(Change change);
    pf::Size heapsSize() const;

    std::vector<std::unique_ptr<VXTPaletteHeap>> heaps_;
    pf::Point origin_{};
    bool visible_ = false;
    VXTPaletteManager* manager_ = nullptr;
    std::unique_ptr<Observer> observer_;
};
