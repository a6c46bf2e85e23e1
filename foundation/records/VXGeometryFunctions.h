#pragma once
// Point, size, rectangle and range helpers of the layout, rendering and
// interface code. Rectangles are read as x, y, width, height with y upward.
// The NS… and CG… spellings name the same function; both are kept because
// callers use both.

#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

namespace pf { class Object; }

struct VXAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// Transforms applied one after the other: first, then second.
inline VXAffineTransform VXAffineTransformConcat(const VXAffineTransform& first, const VXAffineTransform& second)
{
    VXAffineTransform t;
    t.a = first.a * second.a + first.b * second.c;
    t.b = first.a * second.b + first.b * second.d;
    t.c = first.c * second.a + first.d * second.c;
    t.d = first.c * second.b + first.d * second.d;
    t.tx = first.tx * second.a + first.ty * second.c + second.tx;
    t.ty = first.tx * second.b + first.ty * second.d + second.ty;
    return t;
}

inline VXAffineTransform VXAffineTransformMakeTranslation(pf::Point by)
{
    VXAffineTransform t;
    t.tx = by.x;
    t.ty = by.y;
    return t;
}

// Both missing, the same object, or equal by isEqual.
bool VXObjectsOrNilsEqual(const pf::Object* a, const pf::Object* b);
// The range between two offsets given in any order.
pf::Range NSMakeRangeWithOffsets(uint64_t a, uint64_t b);
// The value held inside [min, max]; with beep set, the system beep sounds
// when the value had to be changed.
int64_t VXLimitInteger(int64_t value, int64_t min, int64_t max, bool beep);
double VXLimitFloat(double value, double min, double max, bool beep);
// The range after the text in change (before the edit) was replaced by text
// delta units longer: moved when the change lies before it, and, when the
// change overlaps it, moved and resized in proportion to where the change
// lies.
pf::Range NSRangeAdjustForChangeInRange(pf::Range range, int64_t delta, pf::Range change);
double CGAffineTransformExtractScaling(const VXAffineTransform& t);
// The smallest rect enclosing both; a rect without area is left out.
pf::Rect VXUnionRect(pf::Rect a, pf::Rect b);

inline pf::Size CGToNSSize(pf::Size s) { return s; }
inline pf::Size NSToCGSize(pf::Size s) { return s; }
inline pf::Point CGToNSPoint(pf::Point p) { return p; }
inline pf::Point NSToCGPoint(pf::Point p) { return p; }
inline pf::Rect CGToNSRect(pf::Rect r) { return r; }
inline pf::Rect NSToCGRect(pf::Rect r) { return r; }

pf::Point CGAddPoints(pf::Point p, pf::Point q);
pf::Point CGSubPoints(pf::Point p, pf::Point q);
double CGDeltaPoints(pf::Point p, pf::Point q);
double CGRectArea(pf::Rect r);
pf::Rect CGRectScale(pf::Rect r, double factor);
pf::Size CGSizeScale(pf::Size s, double factor);
pf::Point CGPointScale(pf::Point p, double factor);
inline pf::Point NSAddPoints(pf::Point p, pf::Point q) { return CGAddPoints(p, q); }
inline pf::Point NSSubPoints(pf::Point p, pf::Point q) { return CGSubPoints(p, q); }
inline double NSDeltaPoints(pf::Point p, pf::Point q) { return CGDeltaPoints(p, q); }
inline double NSRectArea(pf::Rect r) { return CGRectArea(r); }
inline pf::Rect NSRectScale(pf::Rect r, double factor) { return CGRectScale(r, factor); }
inline pf::Size CGScaleSize(pf::Size s, double factor) { return CGSizeScale(s, factor); }
inline pf::Size NSSizeScale(pf::Size s, double factor) { return CGSizeScale(s, factor); }

// Where the point lies in the rect as fractions of its size, and back.
pf::Point CGRectRatioOfPoint(pf::Point p, pf::Rect r);
pf::Point CGRectPointORatio(pf::Point ratio, pf::Rect r);
pf::Point CGRectGetMaxPoint(pf::Rect r);
pf::Point CGRectGetMidPoint(pf::Rect r);

// How far the point lies from the rect's outline along the line to its
// middle; 0 inside or on the outline.
double CGDeltaPointToRect(pf::Point p, pf::Rect r);
inline double NSDeltaPointToRect(pf::Point p, pf::Rect r) { return CGDeltaPointToRect(p, r); }
// A signed distance to the nearest edge (negative inside), used to pick the
// nearest column or frame.
double VXClosestEdgeDelta(pf::Point p, pf::Rect r);

pf::Rect VXFlipRectRelativeToSize(pf::Rect r, pf::Size size);
pf::Rect VXFlipRectHorizontallyInBounds(pf::Rect r, pf::Rect bounds);
// The size shrunk, keeping its proportions, to fit within the maximum.
pf::Size VXLimitSize(pf::Size size, pf::Size maximum);
// The size scaled, up or down, to fit the target with its proportions.
pf::Size VXScaleSizeToFit(pf::Size size, pf::Size target);
// The rect moved, not resized, so that it is not wholly outside the bounds
// inset by the margin.
pf::Rect VXRectConstrainedToTouchRect(pf::Rect r, pf::Rect bounds, double margin);

// The range clipped to the limit and made relative to the limit's start.
pf::Range FitCharacterRange(pf::Range range, pf::Range limit);
uint64_t LimitCharacterOffset(uint64_t offset, uint64_t lower, uint64_t upper);
void SwapFloats(double* a, double* b);
QString NSStringFromCGRect(pf::Rect r);
