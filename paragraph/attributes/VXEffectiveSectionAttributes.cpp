/*
 * Resolves a section's dictionary and section style into column, gutter and line numbering values,
 * then fits the columns to a frame. Resolving leaves the column count and gutter as stored, apart
 * from raising the count to at least 1. The fitting step overwrites both and sets the column
 * width, so it must run before layout relies on these three values.
 */
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structure-operations/editing/VXStringBibliography.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "foundation/logging/VXLog.h"

#include "pf/String.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNarrowestColumn = 5;
// Far wider than any page; keeps the whole-point arithmetic inside integers.
constexpr double kWidestFrame = 1e9;

} // namespace

pf::Ref<VXEffectiveSectionAttributes> VXEffectiveSectionAttributes::initWithTextAttributes(const pf::Dictionary* attributes)
{
    auto result = pf::make<VXEffectiveSectionAttributes>();
    const auto text = [&](const QString& key) { return attributes ? attributes->objectForKey(key) : nullptr; };
    const VXSectionStyle* style = pf::as<VXSectionStyle>(text(kSectionStyleKey));
    if (!style) {
        VXLog_imp(1, "VXEffectiveSectionAttributes: no section style, the default used");
        style = VXSectionStyle::defaultSectionStyle();
    }
    const auto value = [&](const QString& key, pf::Object* fromStyle) -> pf::Object* {
        pf::Object* own = text(key);
        return own ? own : fromStyle;
    };

    result->columnOrder_ = VXAttributeEnumValue(text(kColumnOrderKey));
    // The floor of 1 is applied while the number is still signed; a negative count would otherwise
    // turn into a huge unsigned one.
    result->columnCount_ = uint64_t(std::max<int64_t>(1, VXAttributeIntegerValue(value(kColumnCountOverride, style->columnCount()))));
    result->balanceColumns_ = VXAttributeBoolValue(value(kBalanceColumnOverride, style->balanceColumns()));
    result->gutterWidth_ = VXAttributeFloatValue(value(kColumnGutterWidthOverride, style->gutterWidth()));
    result->gutterLineType_ = VXAttributeEnumValue(value(kColumnGutterLineTypeOverride, style->gutterLineType()));
    result->gutterLineColor_ = pf::as<VXColor>(value(kColumnGutterLineColorOverride, style->gutterLineColor()));
    result->gutterLineWidth_ = VXAttributeFloatValue(value(kColumnGutterLineWidthOverride, style->gutterLineWidth()));
    result->gutterLineTopDistance_ =
        VXAttributeFloatValue(value(kColumnGutterLineTopDistanceOverride, style->gutterLineTopDistance()));
    result->gutterLineBottomDistance_ =
        VXAttributeFloatValue(value(kColumnGutterLineBottomDistanceOverride, style->gutterLineBottomDistance()));
    result->backgroundColor_ = pf::as<VXBackgroundColor>(value(kColumnBackColorOverride, style->backgroundColor()));
    result->spaceAboveColumns_ = VXAttributeFloatValue(value(kSpaceAboveColumns, style->spaceAboveColumn()));

    const QString tag = pf::stringValue(text(kSectionTagKey));
    result->bibliographySection_ = tag == VXBibliographySectionTag || tag == VXSubBibliographySectionTag;
    // With no line numbering in the section or its style, the attributes stay null.
    if (auto* numbering = pf::as<VXLineNumbering>(value(kLineNumbering, style->lineNumbering())))
        result->lineNumberingAttributes_ = numbering->attributes();
    result->lineNumberingStartAt_ = VXAttributeIntegerValue(text(kLineNumberingStartAt), 1);
    result->sectionStartOn_ = VXAttributeEnumValue(text(kSectionStartOnKey));
    return result;
}

// Works from the current count and gutter, which an earlier call may already have reduced: columns
// dropped for a narrow frame do not come back when the same object is fitted to a wider one.
uint64_t VXEffectiveSectionAttributes::adjustAndLimitForFrameWidth(double frameWidth)
{
    // Written as a negated comparison so that NaN lands here too. The answer is then 5 points,
    // even though the frame is narrower.
    if (!(frameWidth >= kNarrowestColumn)) {
        VXLog_imp(1, "%@", VXFrameTooNarrowMessage);
        columnCount_ = 1;
        gutterWidth_ = 0;
        return calculatedColumnWidth_ = uint64_t(kNarrowestColumn);
    }
    const double available = std::floor(std::min(frameWidth, kWidestFrame));
    const auto oneColumn = [&] {
        columnCount_ = 1;
        gutterWidth_ = 0;
        return calculatedColumnWidth_ = uint64_t(available);
    };
    if (columnCount_ <= 1)
        return oneColumn();

    double n = double(columnCount_);
    // A negative, infinite or NaN gutter counts as zero. The shortcut below takes off whole points
    // only, so it lands where the single steps would: a gutter of 250.5 in 100 points becomes
    // 99.5.
    double gutter = std::isfinite(gutterWidth_) ? std::max(0.0, gutterWidth_) : 0.0;
    // A gutter as wide as the frame leaves no room whatever the count; skip
    // the one-point steps that cannot succeed (a stored huge gutter would
    // otherwise take forever).
    if (gutter > available)
        gutter = std::max(0.0, gutter - std::ceil(gutter - available));
    // Reads n and gutter by reference, so each call sees their latest values. For 501 points, 3
    // columns and a gutter of 20 it gives (501 - 40) / 3, about 153.67.
    const auto columnWidth = [&] { return (available - (n - 1) * gutter) / n; };
    double width = columnWidth();
    // The gutter gives way before any column does. For 100 points, 10 columns and a gutter of 12,
    // it shrinks to 5, where the width is 5.5. With no gutter, 30 columns in 100 points drop
    // straight to 20.
    while (width < kNarrowestColumn) {
        if (gutter > 0) {
            gutter = std::max(0.0, gutter - 1);
        } else {
            // Without a gutter, dropping columns one by one stops at the
            // largest count whose columns are wide enough.
            n = std::min(n - 1, std::max(1.0, std::floor(available / kNarrowestColumn)));
            if (n <= 1)
                return oneColumn();
        }
        width = columnWidth();
    }
    columnCount_ = uint64_t(n);
    // Rounding down may leave a few points unused, which are not turned into a gutter: 3 columns
    // in 100 points are 33 wide with 1 point left over.
    if (gutter == 0) {
        gutterWidth_ = 0;
        return calculatedColumnWidth_ = uint64_t(std::floor(width));
    }
    const double up = std::ceil(width);
    const double down = std::floor(width);
    // Rounding up is allowed only if at least 1 point per gutter remains. Dividing by n - 1 is
    // possible because a single column has already returned.
    const bool roomForUp = (available - n * up) / (n - 1) >= 1;
    // Takes the nearer whole width, and the lower one on a tie. In the 501-point example, 154 is
    // nearer than 153.
    const double chosen = roomForUp && n * width - n * down > n * up - n * width ? up : down;
    // The gutter is worked out again from what the rounded columns leave: (501 - 462) / 2 = 19.5,
    // cut to 19.
    gutterWidth_ = std::floor((available - n * chosen) / (n - 1));
    return calculatedColumnWidth_ = uint64_t(chosen);
}
