#pragma once
// The pointer zones of a view that draws text with hot areas (a page, a
// rich-text field): rectangles with a pointer kind each, made once from the
// view's content and asked on every mouse move. The smallest zone under the
// mouse wins (a handle or a link on top of its text column, with no order
// among the zones); the map pushes its pointer on the application's pointer
// stack while the mouse is over a zone and pops it when it leaves them all.

#include "pf/Geometry.h"
#include "pf/ui/View.h"

#include <cstdint>
#include <vector>

// The pointer kinds of zones, numbered as the renderings' feature zones
// number them.
enum : int32_t {
    VXCursorTypeArrow = 0,
    VXCursorTypePointingHand = 1,
    VXCursorTypeIBeam = 2,
    VXCursorTypeHorizontalResize = 3,
    VXCursorTypeVerticalResize = 4,
    VXCursorTypeTableLeadingSpaceRTL = 5,
    VXCursorTypeTableLeadingSpaceLTR = 6,
    VXCursorTypeResizeTopLeftBottomRight = 7,
    VXCursorTypeResizeTopRightBottomLeft = 8,
    VXCursorTypeVerticalResizeImage = 9,
    VXCursorTypeHorizontalResizeImage = 10,
};

// The pointer shown for a kind; an unknown kind shows the arrow.
pf::ui::Cursor VXCursorForCursorType(int32_t type);

class VXCursorMap {
public:
    static constexpr uint64_t kChunk = 16;

    VXCursorMap();
    // Pops the pointer the map pushed, if any.
    ~VXCursorMap();
    VXCursorMap(const VXCursorMap&) = delete;
    VXCursorMap& operator=(const VXCursorMap&) = delete;

    void addRectCursorType(const pf::Rect& rect, int32_t type);
    // The point in the owning view's coordinates.
    void updateCursorForPoint(pf::Point point);
    void resetCursor();

    uint64_t logicalSize() const { return records_.size(); }
    uint64_t physicalSize() const { return physicalSize_; }
    bool didPush() const { return didPush_; }
    // The kind of the zone that wins at the point; -1 for none.
    int32_t cursorTypeAtPoint(pf::Point point) const;

private:
    struct Record {
        pf::Rect rect;
        int32_t type;
    };
    void allocateChunk();

    std::vector<Record> records_;
    uint64_t physicalSize_ = 0;
    bool didPush_ = false;
};
