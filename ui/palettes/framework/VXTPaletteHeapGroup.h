#pragma once
// A palette window: heaps stacked from the top down, its frame in screen
// coordinates (origin at the bottom left) and whether it shows. The size
// follows the heaps; only the origin is the window's own. The window that
// draws a group is made by the palettes' windows, which watch it.

#include "ui/palettes/framework/VXTPaletteHeap.h"

#include "pf/Geometry.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXTPaletteHeapGroup {
public:
    const std::vector<std::unique_ptr<VXTPaletteHeap>>& heaps() const { return heaps_; }
    void addHeap(std::unique_ptr<VXTPaletteHeap> heap);
    // The heap goes, and with it the group when it was the last.
    void killHeap(VXTPaletteHeap* heap);

    pf::Rect frame() const;
    void setFrameOrigin(pf::Point origin) { origin_ = origin; }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    // The identification of the top heap's first palette; empty without one.
    QString firstPlatteIdentification() const;
    size_t paletteCount() const;

    void setTabDisplayMode(int32_t mode);
    void setTabDisplaySize(int32_t size);

    // Told when the group shows or hides, and when its last heap went.
    std::function<void(VXTPaletteHeapGroup&)> visibilityChanged;
    std::function<void(VXTPaletteHeapGroup&)> becameEmpty;

private:
    std::vector<std::unique_ptr<VXTPaletteHeap>> heaps_;
    pf::Point origin_{};
    bool visible_ = false;
};
