// The heights of a line under proportional and exact spacing, in the
// current and the older compatible style, and how the space before a
// paragraph collapses with the space after the one above it.

#include "strikes/lines/VXLineStrike.h"

#include <cmath>

namespace {

// The older style never collapses the space before and always counts it.
struct Spacing {
    // Values copied once from the line. L is a multiple of the font's heights under proportional
    // spacing but a distance under exact spacing, so a formula for one must not be used for the
    // other.
    double L, A, Aw, D, sa, sb;
};

} // namespace

// Gives the height of an exactly spaced line whose inline images may need more room. The third
// field stays 0 here, because computeHeight fills in the effective space before after the call.
VXLineStrike::HeightResult VXLineStrike::exactHeightWithImage(double countedSpaceBefore) const
{
    const double L = lineSpacingNumber_;
    // The spacing is divided at the baseline into a part below and the rest above, and each part
    // then grows on its own.
    const double plainBaseline = L / VXExactSpacingBaselineDivisor;
    double above = L - plainBaseline;
    double below = plainBaseline;
    // Whole lines are added, rounded up as single floats, so that the image
    // sits on the grid of the exact spacing.
    auto wholeLines = [L](double missing) { return double(std::ceil(float(missing / L))) * L; };
    const double imageAscent = maxInlineImageAscent(), imageDescent = maxInlineImageDescent();
    // With L 20 and 16 above the baseline, an image ascent of 30 lacks 14. That is 0.7 of a line,
    // rounded up to one, so the part above becomes 36. An equal ascent lacks 0 and adds nothing.
    if (above <= imageAscent)
        above += wholeLines(imageAscent - above);
    else if (imageDescent < below)
        return {L + countedSpaceBefore + spaceAfter_, plainBaseline + spaceAfter_, 0};
    if (below <= imageDescent)
        below += wholeLines(imageDescent - below);
    // The baseline is measured from the bottom of the line's box, so it includes the space after
    // as well as the part below.
    return {above + below + countedSpaceBefore + spaceAfter_, below + spaceAfter_, 0};
}

// Works out the height, baseline and effective space before without changing the line, so
// calcLineHeight can ask for a trial height and calcAndSetLineHeight can store the same result.
VXLineStrike::HeightResult VXLineStrike::computeHeight(bool top, double previousSpaceAfter, bool oldStyle) const
{
    const Spacing s{lineSpacingNumber_, lineAscent_, lineAscentWithoutLeading_, lineDescent_, spaceAfter_,
                    nominalSpaceBefore_};
    const bool proportional = flags_ & FlagProportionalSpacing;
    HeightResult r;
    if (oldStyle) {
        r.effectiveSpaceBefore = s.sb;
        if (proportional) {
            r.baseline = s.D * s.L + s.sa;
            r.height = s.sb + (top ? s.A : s.A * s.L) + r.baseline;
        } else {
            // Under exact spacing the baseline is a fixed share of the spacing, whatever the
            // font's descent.
            r.baseline = s.L / VXExactSpacingBaselineDivisor + s.sa;
            r.height = top ? s.sb + s.A + r.baseline : s.sb + s.L + s.sa;
        }
        return r;
    }

    // The gap between two paragraphs becomes the larger of the two spaces. With 6 after the
    // paragraph above and 10 before this one, 4 remain to add; with 12 above, nothing remains.
    double e = s.sb;
    if (!top && previousSpaceAfter > 0 && s.sb > 0)
        e = previousSpaceAfter <= s.sb ? s.sb - previousSpaceAfter : 0;
    // At the top of a column the space before adds to the height only if the flag asks for it,
    // though e still holds it in full.
    const double counted = top && !(flags_ & FlagSpaceBeforeAtTop) ? 0 : e;
    if (proportional) {
        r.baseline = s.D * s.L + s.sa;
        // A top line takes its ascent without leading and unscaled. A story point line is measured
        // like a line further down even at the top, so it adds e rather than the counted space.
        r.height = top && !isStoryPointLine() ? s.Aw + r.baseline + counted : s.A * s.L + e + r.baseline;
    } else if (flags_ & FlagImageAdjustsHeight) {
        r = exactHeightWithImage(counted);
    } else {
        r.baseline = s.L / VXExactSpacingBaselineDivisor + s.sa;
        r.height = s.L + counted + s.sa;
    }
    // This comes after the branches because the image branch replaces the whole result.
    r.effectiveSpaceBefore = e;
    return r;
}

double VXLineStrike::calcLineHeight(bool firstInColumn, double previousSpaceAfter, bool oldStyle) const
{
    return computeHeight(firstInColumn, previousSpaceAfter, oldStyle).height;
}

double VXLineStrike::calcAndSetLineHeight(bool firstInColumn, VXDivider* divider, double previousSpaceAfter,
                                          bool oldStyle)
{
    HeightResult r = computeHeight(firstInColumn, previousSpaceAfter, oldStyle);
    // The stored line height includes the divider, so it must be added before the comparison
    // below. The baseline doesn't move with it.
    if (divider)
        r.height += divider->height();
    // The older style neither compares nor stores the effective space, so a difference there does
    // not count as a change.
    const bool sameSpace = oldStyle || r.effectiveSpaceBefore == effectiveSpaceBefore();
    if (r.height == lineHeight() && r.baseline == baseline_ && sameSpace)
        return r.height;
    mutableBounds().size.height = r.height;
    baseline_ = r.baseline;
    if (!oldStyle)
        setEffectiveSpaceBefore(r.effectiveSpaceBefore);
    replaceDivider(pf::Ref<VXDivider>(divider));
    // The children were placed for the former height and baseline, so the line no longer counts as
    // laid out.
    flags_ &= ~uint8_t(FlagLaidOut);
    return r.height;
}

void VXLineStrike::storeHeightAndBaseline(double height, double baseline)
{
    mutableBounds().size.height = height;
    baseline_ = baseline;
    flags_ &= ~uint8_t(FlagLaidOut);
}

void VXLineStrike::setLineHeight(double height)
{
    // The baseline depends only on the spacing, the descent and the space after, so the caller
    // passes just the height.
    const double baseline = (flags_ & FlagProportionalSpacing)
                                ? lineDescent_ * lineSpacingNumber_ + spaceAfter_
                                : lineSpacingNumber_ / VXExactSpacingBaselineDivisor + spaceAfter_;
    if (height == lineHeight() && baseline == baseline_)
        return;
    mutableBounds().size.height = height;
    baseline_ = baseline;
    flags_ &= ~uint8_t(FlagLaidOut);
}

double VXLineStrike::calcLineHeightPreviousSpaceAfterOldStyle(bool firstInColumn, double previousSpaceAfter,
                                                             bool oldStyle)
{
    return calcLineHeight(firstInColumn, previousSpaceAfter, oldStyle);
}

double VXLineStrike::calcAndSetLineHeightDividerPreviousSpaceAfterOldStyle(bool firstInColumn, pf::Object* divider,
                                                                          double previousSpaceAfter, bool oldStyle)
{
    // An object of another type casts to null and is treated as no divider.
    return calcAndSetLineHeight(firstInColumn, dynamic_cast<VXDivider*>(divider), previousSpaceAfter, oldStyle);
}

double VXLineStrike::calcChunkHeightPreviousSpaceAfter(bool firstInColumn, double previousSpaceAfter)
{
    return calcLineHeight(firstInColumn, previousSpaceAfter, false);
}

double VXLineStrike::calcAndSetChunkHeightDividerPreviousSpaceAfter(bool firstInColumn, pf::Object* divider,
                                                                   double previousSpaceAfter)
{
    return calcAndSetLineHeightDividerPreviousSpaceAfterOldStyle(firstInColumn, divider, previousSpaceAfter, false);
}
