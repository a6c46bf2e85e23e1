/*
 * Lays out the border kinds in two button-like segments and turns clicks on them into a mask and
 * model keys. The table kKinds drives this: its order gives each element's index and so its place,
 * and its rows give the picture, the key and the tip. The base class runs hit tests and drawing
 * over the masks and rectangles supplied here. On a click, attributeMaskWithMaskHit keeps a
 * diagonal from standing together with another kind.
 */
#include "palettes/selectors/VXTableStyleBorderTypeSelector.h"

#include "palettes/selectors/VXBorderTypeImages.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXUIDrawing.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"

#include <cmath>

namespace {

// One kind: image has to be a name that VXBorderTypeImageNamed knows, or the element is left
// without a picture, and toolTip goes through VXLocalizedString before it is shown.
struct BorderTypeEntry {
    uint64_t mask;
    const char* image;
    const char* key;
    const char* toolTip;
};

// In element order, which is also mask order.
constexpr BorderTypeEntry kKinds[] = {
    {1, "style_border_type_selector_outer_horizontal", "cell-border-outer-horizontal", "Horizontal outer border"},
    {2, "style_border_type_selector_outer_vertical", "cell-border-outer-vertical", "Vertical outer border"},
    {4, "style_border_type_selector_inner_horizontal", "cell-border-inner-horizontal",
     "Horizontal border between cells"},
    {8, "style_border_type_selector_inner_vertical", "cell-border-inner-vertical", "Vertical border between cells"},
    {16, "style_border_type_selector_intertype_horizontal", "cell-border-intertype-horizontal",
     "Horizontal border with cells of a different type"},
    {32, "style_border_type_selector_intertype_vertical", "cell-border-intertype-vertical",
     "Vertical borders with cells of a different type"},
    {64, "style_border_type_selector_ascending_diagonal", "ascending-diagonal", "Ascending Diagonal"},
    {128, "style_border_type_selector_descending_diagonal", "descending-diagonal", "Descending Diagonal"},
};
constexpr uint64_t kDiagonals = 64 | 128;
// The number of rows ahead of the diagonals in kKinds; rows from this index on go to the second
// segment.
constexpr int kBorderElements = 6;
// Each segment is one point wider than its elements so that the last one
// reaches its frame's edge.
constexpr double kFirstSegmentWidth = kBorderElements * VXTableStyleBorderTypeSelector::elementWidth + 1;
// The widths come to 6 * 27 + 1 = 163 and 2 * 27 + 1 = 55, so bounds narrower than 218 make the
// segments overlap.
constexpr double kSecondSegmentWidth = 2 * VXTableStyleBorderTypeSelector::elementWidth + 1;
constexpr double kSegmentCornerRadius = 4;
constexpr int32_t kSelectedTintRole = 6;
constexpr int32_t kUnselectedTintRole = 34;

// Matches one whole mask, so 0 or a combination such as 3 gives null.
const BorderTypeEntry* kindForMask(uint64_t mask)
{
    for (const BorderTypeEntry& entry : kKinds)
        if (entry.mask == mask)
            return &entry;
    return nullptr;
}

} // namespace

VXTableStyleBorderTypeSelector::VXTableStyleBorderTypeSelector(const pf::Rect& frame) : VXAttributeSelector(frame)
{
    // mouseMoved relies on this to keep the tip up to date.
    setTracksMouseMoves(true);
}

std::optional<QStringList> VXTableStyleBorderTypeSelector::effectiveModelKeys() const
{
    const uint64_t mask = attributeMask();
    if (mask == 0)
        return std::nullopt;
    QStringList keys;
    for (const BorderTypeEntry& entry : kKinds)
        if (mask & entry.mask)
            keys.append(QString::fromLatin1(entry.key));
    return keys;
}

pf::Rect VXTableStyleBorderTypeSelector::segmentRectForSegmentIndex(int index) const
{
    const pf::Rect b = bounds();
    if (index == 0)
        return pf::makeRect(b.origin.x, b.origin.y, kFirstSegmentWidth, b.size.height);
    return pf::makeRect(pf::maxX(b) - kSecondSegmentWidth, b.origin.y, kSecondSegmentWidth, b.size.height);
}

pf::Rect VXTableStyleBorderTypeSelector::elementRectForIndex(int index) const
{
    const pf::Rect b = bounds();
    // The last element of each segment takes its extra point.
    if (index < kBorderElements)
        return pf::makeRect(b.origin.x + elementWidth * index, b.origin.y,
                            index == kBorderElements - 1 ? elementWidth + 1 : elementWidth, b.size.height);
    // Index 6 becomes 0 and 7 becomes 1. In bounds from 0 to 240 the segment starts at 185, so the
    // elements run from 185 to 212 and from 212 to 240.
    const int inSegment = index - kBorderElements;
    const double x = b.origin.x + elementWidth * inSegment + std::floor(pf::maxX(b) - kSecondSegmentWidth);
    return pf::makeRect(x, b.origin.y, inSegment == 1 ? elementWidth + 1 : elementWidth, b.size.height);
}

int VXTableStyleBorderTypeSelector::elementIndexForAttributeMask(uint64_t mask)
{
    for (int index = 0; index < int(std::size(kKinds)); ++index)
        if (kKinds[index].mask == mask)
            return index;
    // This fallback is also the index of a real kind, so a caller that must tell the two apart has
    // to check the mask first.
    return 0;
}

QString VXTableStyleBorderTypeSelector::imageNameForAttributeMask(uint64_t mask)
{
    const BorderTypeEntry* kind = kindForMask(mask);
    return kind ? QString::fromLatin1(kind->image) : QString();
}

QString VXTableStyleBorderTypeSelector::toolTipForAttributeMask(uint64_t mask)
{
    const BorderTypeEntry* kind = kindForMask(mask);
    return kind ? VXLocalizedString(kind->toolTip) : QString();
}

std::vector<uint64_t> VXTableStyleBorderTypeSelector::allAttributeMasks() const
{
    std::vector<uint64_t> masks;
    for (const BorderTypeEntry& entry : kKinds)
        masks.push_back(entry.mask);
    return masks;
}

pf::Rect VXTableStyleBorderTypeSelector::attributeElementRectForAttributeMask(uint64_t mask) const
{
    return elementRectForIndex(elementIndexForAttributeMask(mask));
}

void VXTableStyleBorderTypeSelector::drawAttributeElementForAttributeMask(pf::GraphicsContext& context, uint64_t mask,
                                                                          bool selected, bool, bool darkMode)
{
    const auto image = VXBorderTypeImageNamed(imageNameForAttributeMask(mask));
    if (!image)
        return;
    const pf::Rect element = attributeElementRectForAttributeMask(mask);
    const pf::Size size = image->size();
    // Centres the 17-point picture: the first element, 27 wide from 0, has its middle at 13.5, and
    // 13.5 - 8.5 puts the picture at 5.
    const pf::Rect rect = pf::makeRect(VXRoundToPixel(pf::midX(element) - size.width / 2),
                                       VXRoundToPixel(pf::midY(element) - size.height / 2), size.width, size.height);
    const VXFColor tint =
        VXFColor_InterfaceColor(selected ? kSelectedTintRole : kUnselectedTintRole, darkMode ? uint32_t(VXInterfaceColorDark) : 0u);
    image->drawTintedWithFColorInRect(context, tint, rect);
}

// From 63 a click on 64 gives 64, and one on 128 then gives 128; a second click on 128 keeps it,
// as a diagonal is not toggled off.
uint64_t VXTableStyleBorderTypeSelector::attributeMaskWithMaskHit(uint64_t hit, uint64_t oldMask, bool option) const
{
    // A diagonal excludes every other kind.
    if (hit & kDiagonals)
        return hit;
    // Whichever border kind was hit, with or without Option, 64 becomes 63 and not the hit alone.
    if (oldMask & kDiagonals)
        return kAllBorders;
    // Among border kinds the usual rule holds: 63 hit by 4 gives 59.
    return VXAttributeSelector::attributeMaskWithMaskHit(hit, oldMask, option);
}

void VXTableStyleBorderTypeSelector::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    // The frames come first, as the pictures stand on them.
    for (int segment : {0, 1})
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, segmentRectForSegmentIndex(segment),
                                                                  kSegmentCornerRadius, false);
    drawAttributeElements(context, pf::ui::Appearance::isDark());
}

void VXTableStyleBorderTypeSelector::mouseMoved(const pf::ui::MouseEvent& event)
{
    // Between the segments the hit is 0, which matches no kind, so the tip becomes empty there.
    const QString tip = toolTipForAttributeMask(hitTestAttributeMask(event.location));
    if (tip != toolTip())
        setToolTip(tip);
}
