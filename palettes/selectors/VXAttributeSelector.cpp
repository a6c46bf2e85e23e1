/*
 * Holds the selection mask and turns clicks into changes of it, leaving the parts and their
 * rectangles to virtual methods. A click runs from hit test to new mask to action, while drawing
 * walks the same list of parts.
 */
#include "palettes/selectors/VXAttributeSelector.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"

VXAttributeSelector::VXAttributeSelector(const pf::Rect& frame) : pf::ui::View(frame) {}

void VXAttributeSelector::setAttributeMask(uint64_t mask)
{
    attributeMask_ = mask;
    setNeedsDisplay();
}

void VXAttributeSelector::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

uint64_t VXAttributeSelector::hitTestAttributeMask(pf::Point point) const
{
    for (uint64_t mask : allAttributeMasks())
        if (pf::rectContainsPoint(attributeElementRectForAttributeMask(mask), point))
            return mask;
    return 0;
}

// Without Option, mask 5 hit by 4 gives 1 and hit by 2 gives 7; with Option, a hit of 2 gives 2
// whatever the old mask was.
uint64_t VXAttributeSelector::attributeMaskWithMaskHit(uint64_t hit, uint64_t oldMask, bool option) const
{
    if (option)
        return hit;
    return (oldMask & hit) ? oldMask & ~hit : oldMask | hit;
}

void VXAttributeSelector::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    drawAttributeElements(context, pf::ui::Appearance::isDark());
}

void VXAttributeSelector::drawAttributeElements(pf::GraphicsContext& context, bool darkMode)
{
    for (uint64_t mask : allAttributeMasks())
        drawAttributeElementForAttributeMask(context, mask, (attributeMask_ & mask) != 0, enabled_, darkMode);
}

void VXAttributeSelector::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_)
        return;
    const uint64_t hit = hitTestAttributeMask(event.location);
    if (hit == 0)
        return;
    const bool option = (event.modifiers & pf::ui::ModifierOption) != 0;
    // The mask is stored first, so the action reads the new selection from its sender;
    // setAttributeMask alone sends nothing.
    setAttributeMask(attributeMaskWithMaskHit(hit, attributeMask_, option));
    if (action_)
        action_(*this);
}
