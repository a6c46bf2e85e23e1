/*
 * Draws a rounded corner mark in each corner of the control and turns the selected corners into
 * model keys. The base class drives hit tests and drawing through the masks and rectangles given
 * here. The mask bits speak of leading and trailing; isLeft alone turns them into left and right,
 * for the rectangles and the marks alike.
 */
#include "palettes/selectors/VXCornerRadiusCornerSelector.h"

#include "palettes/selectors/VXSelectorPartColor.h"

#include "pf/GraphicsContext.h"

namespace {
constexpr double kMarkInset = 1.5;
constexpr double kMarkRadius = 5;
constexpr double kMarkLineWidth = 1;
} // namespace

VXCornerRadiusCornerSelector::VXCornerRadiusCornerSelector(const pf::Rect& frame) : VXAttributeSelector(frame) {}

void VXCornerRadiusCornerSelector::setIsRTL(bool rtl)
{
    // Only the sides are swapped: the mask, and with it the model keys, stay as they are.
    isRTL_ = rtl;
    setNeedsDisplay();
}

std::optional<QStringList> VXCornerRadiusCornerSelector::effectiveModelKeys() const
{
    const uint64_t mask = attributeMask();
    if (mask == 0)
        return std::nullopt;
    // Keys follow this table's order, not that of the bits: mask 5, top and bottom leading, gives
    // the bottom key and then the top one.
    static const struct {
        uint64_t mask;
        const char* key;
    } kKeys[] = {
        {BottomLeading, "corner-radius-bottom-leading"},
        {BottomTrailing, "corner-radius-bottom-trailing"},
        {TopLeading, "corner-radius-top-leading"},
        {TopTrailing, "corner-radius-top-trailing"},
    };
    QStringList keys;
    for (const auto& entry : kKeys)
        if (mask & entry.mask)
            keys.append(QString::fromLatin1(entry.key));
    return keys;
}

std::vector<uint64_t> VXCornerRadiusCornerSelector::allAttributeMasks() const
{
    return {TopLeading, TopTrailing, BottomLeading, BottomTrailing};
}

bool VXCornerRadiusCornerSelector::isLeft(uint64_t mask) const
{
    const bool leading = mask == TopLeading || mask == BottomLeading;
    // Top trailing in a right-to-left layout is not leading, and false differs from true, so it
    // lies at the left.
    return leading != isRTL_;
}

pf::Rect VXCornerRadiusCornerSelector::attributeElementRectForAttributeMask(uint64_t mask) const
{
    // Just a single corner has a square; a combined mask such as 5 gets an empty rectangle, which
    // the drawing skips.
    if (mask != TopLeading && mask != TopTrailing && mask != BottomLeading && mask != BottomTrailing)
        return pf::makeRect(0, 0, 0, 0);
    const pf::Rect b = bounds();
    const bool top = mask == TopLeading || mask == TopTrailing;
    const double x = isLeft(mask) ? b.origin.x : pf::maxX(b) - kSquareSide;
    const double y = top ? pf::maxY(b) - kSquareSide : b.origin.y;
    return pf::makeRect(x, y, kSquareSide, kSquareSide);
}

void VXCornerRadiusCornerSelector::drawAttributeElementForAttributeMask(pf::GraphicsContext& context, uint64_t mask,
                                                                        bool selected, bool enabled, bool darkMode)
{
    const pf::Rect square = attributeElementRectForAttributeMask(mask);
    if (square.size.width == 0)
        return;
    const pf::Rect r = pf::insetRect(square, kMarkInset, kMarkInset);
    const bool left = isLeft(mask);
    const bool top = mask == TopLeading || mask == TopTrailing;
    // For the top left square of a 40-point control, from (0, 24) to (16, 40), the mark starts at
    // (1.5, 25.5), rounds the corner point (1.5, 38.5) and ends at (14.5, 38.5).
    const double cornerX = left ? r.origin.x : pf::maxX(r), farX = left ? pf::maxX(r) : r.origin.x;
    const double cornerY = top ? pf::maxY(r) : r.origin.y, farY = top ? r.origin.y : pf::maxY(r);
    // Up (or down) the side to the corner, round it, then along the other
    // side to its far end.
    VXSetSelectorPartColor(context, selected, enabled, darkMode);
    context.setLineWidth(kMarkLineWidth);
    context.beginPath();
    context.moveTo({cornerX, farY});
    context.addArcToPoint({cornerX, cornerY}, {farX, cornerY}, kMarkRadius);
    context.lineTo({farX, cornerY});
    context.strokePath();
}
