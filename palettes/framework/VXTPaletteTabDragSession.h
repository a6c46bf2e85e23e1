#pragma once
// One drag of a palette's tab, from the press on the tab to the release.
// While the tab stays over a tab strip the palette moves within that
// strip's heap (into another heap as soon as the mouse reaches its strip);
// over no strip it tears off into a new palette window that follows the
// mouse, snaps below other windows and, over another strip, gives its
// palette to that heap and goes. On release a rearranged palette takes the
// slot shown free, and a snapped window joins the window it snapped to.
//
// The session reads the mouse through the source it is given (the tab
// strip's tracking loop; a script in the tests), in screen coordinates.

#include "palettes/framework/VXTPaletteHeap.h"

#include "pf/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>

class VXTPaletteHeapGroup;
class VXTPaletteManager;

class VXTPaletteTabDragSession {
public:
    // The next location of the mouse while its button is down; none once it
    // is released.
    using MouseSource = std::function<std::optional<pf::Point>()>;
    // How long a dropped tab keeps its dragged look while it slides home.
    static constexpr double DraggedLookDelay = 0.3;

    VXTPaletteTabDragSession(VXTPaletteManager& manager, MouseSource nextMouseLocation);

    // `tabDelta` is the mouse point minus the tab's origin, in the strip.
    void startDragWithPaletteIndex(int64_t index, VXTPaletteHeap* heap, pf::Point tabDelta, bool canDragOut);

    bool isRearranging() const { return isRearranging_; }
    VXTPaletteHeapGroup* containerGroup() const { return containerGroup_; }
    VXTPaletteHeapGroup* snappedGroup() const { return snappedGroup_; }
    VXTPaletteHeap* containerHeap() const { return containerHeap_; }
    int64_t paletteIndex() const { return paletteIndex_; }
    int64_t paletteDropIndex() const { return paletteDropIndex_; }

private:
    void drag();
    void updateGroupLocation(pf::Point location);
    void switchToDropSpot(const VXTPaletteDropSpot& spot);
    void switchToGroupDrag(pf::Point location);
    void updateTabLocation(pf::Point location, int64_t index);
    pf::Point scaledTabDelta() const;
    void finalizeHeapRearrangment();

    VXTPaletteManager& manager_;
    MouseSource nextMouseLocation_;
    bool isRearranging_ = false;
    bool canDragPalettesOut_ = true;
    pf::Point originalTabDelta_{};
    double originalTabHeight_ = 0;
    VXTPaletteHeapGroup* containerGroup_ = nullptr;
    pf::Point containerGroupDelta_{};
    VXTPaletteHeapGroup* snappedGroup_ = nullptr;
    VXTPaletteHeap* containerHeap_ = nullptr;
    int64_t paletteIndex_ = -1;
    int64_t paletteDropIndex_ = -1;
};
