/*
 * Does arithmetic on plain value records; calls take copies and return new results, with no state
 * shared between them. The limiting functions for insets and for corner radii hand their values
 * over two at a time to VXPairOfFloatsByLimitingProportionallyAndRounding, which decides how an
 * excess is divided. Sides stay named by writing direction until a flip swaps leading with
 * trailing.
 */
#include "foundation/records/VXInsetRecords.h"

#include <cmath>

namespace {

// Rounded to the roundedInset whole number, halves away from zero.
double roundedInset(double v) { return std::round(v); }

} // namespace

VXInset VXInsetZero() { return {}; }
VXInset VXInsetMake(double top, double bottom, double leading, double trailing) { return {top, bottom, leading, trailing}; }

bool VXInsetEqual(VXInset a, VXInset b)
{
    return a.top == b.top && a.bottom == b.bottom && a.leading == b.leading && a.trailing == b.trailing;
}

VXInset VXInsetFlip(VXInset i) { return {i.top, i.bottom, i.trailing, i.leading}; }
double VXInsetTotalWidth(VXInset i) { return i.leading + i.trailing; }
double VXInsetTotalHeight(VXInset i) { return i.top + i.bottom; }

VXInset VXInsetLimit(VXInset i, double limit)
{
    if (limit < 0)
        return i;
    VXPairOfFloat horizontal = VXPairOfFloatsByLimitingProportionallyAndRounding(i.leading, i.trailing, limit);
    VXPairOfFloat vertical = VXPairOfFloatsByLimitingProportionallyAndRounding(i.top, i.bottom, limit);
    return {vertical.first, vertical.second, horizontal.first, horizontal.second};
}

pf::Rect VXNSRectInset(pf::Rect r, VXInset i)
{
    if (VXInsetEqual(i, VXInsetZero()))
        return r;
    // A 100 by 50 rect at (0, 0) with 20 leading, 30 trailing, 5 top and 10 bottom becomes 50 by
    // 35 at (20, 10).
    return pf::makeRect(r.origin.x + i.leading, r.origin.y + i.bottom, r.size.width - i.leading - i.trailing,
                        r.size.height - i.top - i.bottom);
}

QString VXInsetToString(VXInset i)
{
    return QString::asprintf("top=%f, bottom=%f, leading=%f, trailing=%f", i.top, i.bottom, i.leading, i.trailing);
}

VXCornerRadius VXCornerRadiusMake(double topLeading, double bottomLeading, double topTrailing, double bottomTrailing)
{
    return {topLeading, bottomLeading, topTrailing, bottomTrailing};
}

VXCornerRadius VXCornerRadiusFlip(VXCornerRadius r)
{
    return {r.topTrailing, r.bottomTrailing, r.topLeading, r.bottomLeading};
}

VXCornerRadius VXCornerRadiusLimitWithSizeAndInset(VXCornerRadius r, pf::Size size, VXInset inset)
{
    // An inset larger than the box leaves 0 here, not a negative limit.
    double availableWidth = std::max(0.0, size.width - (inset.leading + inset.trailing));
    double availableHeight = std::max(0.0, size.height - (inset.top + inset.bottom));
    VXPairOfFloat top = VXPairOfFloatsByLimitingProportionallyAndRounding(r.topLeading, r.topTrailing, availableWidth);
    VXPairOfFloat bottom =
        VXPairOfFloatsByLimitingProportionallyAndRounding(r.bottomLeading, r.bottomTrailing, availableWidth);
    // The width pass comes first and its results feed the height pass. This second pass can lower
    // a radius but not raise it, so the widths already fitted still hold.
    VXPairOfFloat leading = VXPairOfFloatsByLimitingProportionallyAndRounding(top.first, bottom.first, availableHeight);
    VXPairOfFloat trailing =
        VXPairOfFloatsByLimitingProportionallyAndRounding(top.second, bottom.second, availableHeight);
    return {leading.first, leading.second, trailing.first, trailing.second};
}

VXPairOfFloat VXPairOfFloatMake(double first, double second) { return {first, second}; }
VXPairOfFloat VXPairOfFloatFlip(VXPairOfFloat p) { return {p.second, p.first}; }
QString VXPairOfFloatsToString(VXPairOfFloat p) { return QString::asprintf("(%f,%f)", p.first, p.second); }

VXPairOfFloat VXPairOfFloatsByLimitingProportionallyAndRounding(double first, double second, double limit)
{
    if (first + second <= limit)
        return {first, second};
    bool secondIsBig = second > first;
    double big = secondIsBig ? second : first;
    double small = secondIsBig ? first : second;
    if (big + small == 0)   // only a negative limit gets here; nothing to share out
        return {first, second};
    double excess = big + small - limit;
    // The cut is rounded, not the resulting length: 10 and 5 against a limit of 8 are 7 over, the
    // larger's share of 4.67 becomes 5, and 10 drops to 5.
    double newBig = big - roundedInset(excess * big / (big + small));
    // The smaller gives up what is still over, here 5 + 5 - 8 = 2, and ends at 3. Where rounding
    // up has already removed the whole excess it stays as it is, so 10 and 0 against 9.5 give 9
    // and 0.
    double newSmall = small + newBig > limit ? small - (small + newBig - limit) : small;
    return secondIsBig ? VXPairOfFloat{newSmall, newBig} : VXPairOfFloat{newBig, newSmall};
}
