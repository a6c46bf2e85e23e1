#pragma once
// Insets and corner radii by writing direction (leading is the start side of
// the line), and the pair of lengths that share one limit.

#include "pf/Geometry.h"

#include <QString>

struct VXInset {
    double top = 0;
    double bottom = 0;
    double leading = 0;
    double trailing = 0;
};

struct VXCornerRadius {
    double topLeading = 0;
    double bottomLeading = 0;
    double topTrailing = 0;
    double bottomTrailing = 0;
};

struct VXPairOfFloat {
    double first = 0;
    double second = 0;
};

VXInset VXInsetZero();
VXInset VXInsetMake(double top, double bottom, double leading, double trailing);
bool VXInsetEqual(VXInset a, VXInset b);
VXInset VXInsetFlip(VXInset i);
double VXInsetTotalWidth(VXInset i);
double VXInsetTotalHeight(VXInset i);
// Each pair (leading, trailing) and (top, bottom) limited to the limit as
// VXPairOfFloatsByLimitingProportionallyAndRounding does; a negative limit
// leaves the inset alone.
VXInset VXInsetLimit(VXInset i, double limit);
// The rect shrunk by the inset, leading at the minimum x side and bottom at
// the minimum y side (left to right, y upward).
pf::Rect VXNSRectInset(pf::Rect r, VXInset i);
QString VXInsetToString(VXInset i);

VXCornerRadius VXCornerRadiusMake(double topLeading, double bottomLeading, double topTrailing, double bottomTrailing);
VXCornerRadius VXCornerRadiusFlip(VXCornerRadius r);
// The radii made to fit the box that the inset leaves of the size: the two
// radii of each side together never exceed that side.
VXCornerRadius VXCornerRadiusLimitWithSizeAndInset(VXCornerRadius r, pf::Size size, VXInset inset);

VXPairOfFloat VXPairOfFloatMake(double first, double second);
VXPairOfFloat VXPairOfFloatFlip(VXPairOfFloat p);
QString VXPairOfFloatsToString(VXPairOfFloat p);
// Two lengths whose sum exceeds the limit, shrunk in proportion (the larger
// rounded to whole units) so that their sum is the limit.
VXPairOfFloat VXPairOfFloatsByLimitingProportionallyAndRounding(double first, double second, double limit);
