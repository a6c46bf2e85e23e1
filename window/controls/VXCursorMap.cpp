/*
 * Keeps a list of rectangles with cursor types and shows the cursor of the zone under the pointer.
 * A pointer update looks up the zone, turns its type into a platform cursor and puts that on the
 * shared cursor stack. The map holds at most one stack entry at a time, tracked by didPush_, so
 * that leaving the zones or destroying the map takes back just that entry.
 */
#include "window/controls/VXCursorMap.h"

#include "pf/ui/CursorStack.h"

pf::ui::Cursor VXCursorForCursorType(int32_t type)
{
    // The desktop's own resize pointers stand for the drawn ones: they match
    // the rest of the desktop and its pointer theme.
    switch (type) {
    case VXCursorTypePointingHand: return pf::ui::Cursor::PointingHand;
    case VXCursorTypeIBeam: return pf::ui::Cursor::IBeam;
    case VXCursorTypeHorizontalResize:
    case VXCursorTypeTableLeadingSpaceRTL:
    case VXCursorTypeTableLeadingSpaceLTR:
    case VXCursorTypeHorizontalResizeImage: return pf::ui::Cursor::ResizeLeftRight;
    case VXCursorTypeVerticalResize:
    case VXCursorTypeVerticalResizeImage: return pf::ui::Cursor::ResizeUpDown;
    case VXCursorTypeResizeTopLeftBottomRight: return pf::ui::Cursor::ResizeAntiDiagonal;
    case VXCursorTypeResizeTopRightBottomLeft: return pf::ui::Cursor::ResizeDiagonal;
    default: return pf::ui::Cursor::Arrow;
    }
}

VXCursorMap::VXCursorMap() { allocateChunk(); }

VXCursorMap::~VXCursorMap() { resetCursor(); }

void VXCursorMap::allocateChunk()
{
    physicalSize_ += kChunk;
    records_.reserve(physicalSize_);
}

void VXCursorMap::addRectCursorType(const pf::Rect& rect, int32_t type)
{
    if (records_.size() == physicalSize_)
        allocateChunk();
    records_.push_back(Record{rect, type});
}

int32_t VXCursorMap::cursorTypeAtPoint(pf::Point point) const
{
    // The smallest zone containing the point wins, so a 10 by 10 zone (area 100) inside a 100 by
    // 100 one (area 10000) is found whichever was added first.
    const Record* best = nullptr;
    double bestArea = 0;
    for (const Record& record : records_) {
        const double area = record.rect.size.width * record.rect.size.height;
        if (area <= 0 || !pf::rectContainsPoint(record.rect, point))
            continue;
        // On equal areas the earlier zone keeps it.
        if (!best || area < bestArea) {
            best = &record;
            bestArea = area;
        }
    }
    // With no zone hit the result is -1, which updateCursorForPoint takes as the sign to reset.
    return best ? best->type : -1;
}

void VXCursorMap::updateCursorForPoint(pf::Point point)
{
    const int32_t type = cursorTypeAtPoint(point);
    if (type < 0) {
        resetCursor();
        return;
    }
    const pf::ui::Cursor cursor = VXCursorForCursorType(type);
    // Moving from zone to zone replaces the entry already pushed; a second push would outlive the
    // single pop in resetCursor.
    if (didPush_) {
        pf::ui::CursorStack::setTop(cursor);
        return;
    }
    pf::ui::CursorStack::push(cursor);
    didPush_ = true;
}

void VXCursorMap::resetCursor()
{
    if (!didPush_)
        return;
    pf::ui::CursorStack::pop();
    didPush_ = false;
}
