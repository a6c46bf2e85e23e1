/*
 * Draws a centre piece with a mark on each side of it and turns the selected sides into model
 * keys. The rectangles derive from backgroundRect, which is centred in the bounds, so the marks
 * and the centre piece move together. A mark's rectangle is both its click target and its drawing
 * frame, and the layout direction is applied there alone.
 */
#include "palettes/selectors/VXOuterPaddingEdgeSelector.h"

#include "palettes/selectors/VXSelectorPartColor.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"

#include <cmath>

namespace {
// The sizes depend on each other: (35 - 13) / 2 is 11, the length of a mark, so changing either
// side means changing kMarkLength too.
constexpr double kBackgroundSide = 35;
constexpr double kCenterSide = 13;
// A mark spans the space between the background's edge and the centre
// piece, and is this wide across.
constexpr double kMarkLength = 11;
constexpr double kMarkWidth = 5;
constexpr int32_t kCenterRole = 20;
} // namespace

VXOuterPaddingEdgeSelector::VXOuterPaddingEdgeSelector(const pf::Rect& frame) : VXAttributeSelector(frame) {}

void VXOuterPaddingEdgeSelector::setIsRTL(bool rtl)
{
    isRTL_ = rtl;
    setNeedsDisplay();
}

std::optional<QStringList> VXOuterPaddingEdgeSelector::effectiveModelKeys() const
{
    const uint64_t mask = attributeMask();
    if (mask == 0)
        return std::nullopt;
    // Keys come in table order: mask 5, top and leading, gives the leading key before the top one.
    static const struct {
        uint64_t mask;
        const char* key;
    } kKeys[] = {
        {Leading, "outer-padding-leading"},
        {Trailing, "outer-padding-trailing"},
        {Top, "outer-padding-top"},
        {Bottom, "outer-padding-bottom"},
    };
    QStringList keys;
    for (const auto& entry : kKeys)
        if (mask & entry.mask)
            keys.append(QString::fromLatin1(entry.key));
    return keys;
}

pf::Rect VXOuterPaddingEdgeSelector::backgroundRect() const
{
    const pf::Rect b = bounds();
    const double half = kBackgroundSide / 2;
    // Rounding down keeps the square on whole points: in bounds from 0 to 40, 20 - 17.5 is 2.5,
    // which becomes 2, so the square runs from 2 to 37.
    return pf::makeRect(std::floor(pf::midX(b) - half), std::floor(pf::midY(b) - half), kBackgroundSide,
                        kBackgroundSide);
}

pf::Rect VXOuterPaddingEdgeSelector::centerRect() const
{
    // Taken from the square and not from the bounds, so that the margins stay equal: a square from
    // 2 to 37 has its middle at 19.5, and the piece runs from 13 to 26, leaving 11 on either side.
    const pf::Rect background = backgroundRect();
    const double half = kCenterSide / 2;
    return pf::makeRect(std::floor(pf::midX(background) - half), std::floor(pf::midY(background) - half),
                        kCenterSide, kCenterSide);
}

std::vector<uint64_t> VXOuterPaddingEdgeSelector::allAttributeMasks() const { return {Top, Bottom, Leading, Trailing}; }

pf::Rect VXOuterPaddingEdgeSelector::attributeElementRectForAttributeMask(uint64_t mask) const
{
    const pf::Rect background = backgroundRect();
    if (attributeElementIsVerticalForMask(mask)) {
        const double x = VXRoundToPixel(pf::midX(background) - kMarkWidth / 2);
        // y grows upwards, so the top mark hangs from the greater edge: 37 - 11 is 26, the upper
        // edge of the centre piece.
        const double y = mask == Top ? pf::maxY(background) - kMarkLength : background.origin.y;
        return pf::makeRect(x, y, kMarkWidth, kMarkLength);
    }
    if (mask != Leading && mask != Trailing)
        return pf::makeRect(0, 0, 0, 0);
    const bool left = (mask == Leading) != isRTL_;
    const double x = left ? background.origin.x : pf::maxX(background) - kMarkLength;
    const double y = VXRoundToPixel(pf::midY(background) - kMarkWidth / 2);
    return pf::makeRect(x, y, kMarkLength, kMarkWidth);
}

void VXOuterPaddingEdgeSelector::drawAttributeElementForAttributeMask(pf::GraphicsContext& context, uint64_t mask,
                                                                      bool selected, bool enabled, bool darkMode)
{
    const pf::Rect r = attributeElementRectForAttributeMask(mask);
    if (r.size.width == 0)
        return;
    VXSetSelectorPartColor(context, selected, enabled, darkMode);
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // Two caps and the stem between them, one point thick.
    if (attributeElementIsVerticalForMask(mask)) {
        context.fillRect(pf::makeRect(x, y, w, 1));
        // A mark from 17 to 22 has its middle at 19.5; rounded down, the stem fills 19 to 20 and
        // leaves 2 points on either side.
        context.fillRect(pf::makeRect(std::floor(pf::midX(r)), y + 1, 1, h - 2));
        context.fillRect(pf::makeRect(x, pf::maxY(r) - 1, w, 1));
    } else {
        context.fillRect(pf::makeRect(x, y, 1, h));
        context.fillRect(pf::makeRect(x + 1, std::floor(pf::midY(r)), w - 2, 1));
        context.fillRect(pf::makeRect(pf::maxX(r) - 1, y, 1, h));
    }
}

void VXOuterPaddingEdgeSelector::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(kCenterRole, dark ? uint32_t(VXInterfaceColorDark) : 0u));
    context.setLineWidth(1);
    context.beginPath();
    // The inset of half a point keeps the one-point outline within the centre piece.
    context.addRect(pf::insetRect(centerRect(), 0.5, 0.5));
    context.strokePath();
    drawAttributeElements(context, dark);
}
