#pragma once
// One object that text keeps away from: its rectangle (top-down, in the
// coordinates of the page or column that holds it), the distance text keeps
// on every side, and how text may stand beside it.

#include "pf/Geometry.h"

#include <cmath>
#include <cstdint>

// Wrap types, as the graphic objects store them.
enum : int32_t {
    VXWrapTypeNone = 0,
    VXWrapTypeLeft = 1,           // text only to the left of the object
    VXWrapTypeRight = 2,          // text only to its right
    VXWrapTypeLeftAndRight = 3,   // text on both sides
    VXWrapTypeBiggerSide = 4,     // text on the wider side
    VXWrapTypeSkipCenter = 5,     // no text beside the object (5 to 7)
    VXWrapTypeSkipAlignLeft = 6,
    VXWrapTypeSkipAlignRight = 7,
};

struct VXWrapZone {
    pf::Rect rect;
    double extraSpace = 0;
    int32_t wrapType = VXWrapTypeNone;
};

inline bool VXWrapTypeSkipsLine(int32_t type) { return type >= VXWrapTypeSkipCenter && type <= VXWrapTypeSkipAlignRight; }

// The rectangle text must not enter: the object's, grown by the extra space
// on all four sides (a negative extra space shrinks it, never below empty).
inline pf::Rect VXWrapZoneGrownRect(const VXWrapZone& zone)
{
    const pf::Rect r = pf::standardizeRect(zone.rect);
    const double w = std::fmax(0.0, r.size.width + 2 * zone.extraSpace);
    const double h = std::fmax(0.0, r.size.height + 2 * zone.extraSpace);
    return pf::makeRect(r.origin.x - zone.extraSpace, r.origin.y - zone.extraSpace, w, h);
}

// A zone whose numbers are all finite; others come from damaged documents
// and are left out of every computation.
inline bool VXWrapZoneIsUsable(const VXWrapZone& zone)
{
    return std::isfinite(zone.rect.origin.x) && std::isfinite(zone.rect.origin.y) && std::isfinite(zone.rect.size.width)
           && std::isfinite(zone.rect.size.height) && std::isfinite(zone.extraSpace);
}
