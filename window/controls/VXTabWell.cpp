/*
 * Draws a row of sample tab stops and turns the mouse on them into a selected type, a drag or a
 * request to the delegate. Slots count from 1, with 0 for none, and kSlotTypes maps each to its
 * type value. Drawing, hit testing, tool tips and the drag's offset all take a slot's place from
 * getTabPosition, so they move together. mouseDown finds the slot first, then tells a double click
 * from a plain click or a drag.
 */
#include "window/controls/VXTabWell.h"

#include "window/controls/VXTabDrawer.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"

#include "window/views/VXMouseWaiting.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

// The slots' types from the left: combo, indent, regular, centre, reverse,
// decimal.
constexpr int32_t kSlotTypes[VXTabWell::kSlotCount] = {0, 3, 2, 5, 4, 6};
// The order must match kSlotTypes, as both tables are read with the same index.
const char* const kSlotDragStrings[VXTabWell::kSlotCount] = {"VXComboTabDrag",   "VXStrongTabDrag",
                                                            "VXRegularTabDrag", "VXCenterTabDrag",
                                                            "VXOppositeTabDrag", "VXDecimalTabDrag"};

} // namespace

VXTabWell::VXTabWell() : VXTabWell(pf::makeRect(0, 0, 68, 22)) {}

VXTabWell::VXTabWell(const pf::Rect& frame) : pf::ui::View(frame)
{
    setOpaque(false);
    // mouseMoved picks the tool tip, so the view needs moves with no button down.
    setTracksMouseMoves(true);
}

void VXTabWell::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXTabWell::setIsRTL(bool rtl)
{
    if (rtl == isRTL_)
        return;
    isRTL_ = rtl;
    setNeedsDisplay();
}

void VXTabWell::setSelectedTabType(int32_t typeValue)
{
    if (typeValue == selectedTabType_)
        return;
    selectedTabType_ = typeValue;
    setNeedsDisplay();
}

int32_t VXTabWell::tabTypeForTabWellTabType(int32_t slot)
{
    // A slot out of range, 0 included, gives the regular type 2; the double click in mouseDown
    // relies on this.
    return slot >= 1 && slot <= kSlotCount ? kSlotTypes[slot - 1] : 2;
}

QString VXTabWell::pasteboardStringForSlot(int32_t slot)
{
    return slot >= 1 && slot <= kSlotCount ? QString::fromLatin1(kSlotDragStrings[slot - 1]) : QString();
}

int32_t VXTabWell::tabTypeForPasteboardString(const QString& string)
{
    for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
        if (string == QLatin1String(kSlotDragStrings[slot - 1]))
            return kSlotTypes[slot - 1];
    }
    // The answer for an unknown string is -1 because 0 is a real type, the combo stop.
    return -1;
}

pf::Rect VXTabWell::activeBounds() const
{
    const pf::Rect b = bounds();
    // For the default well of 68 by 22 this runs from 7 to 60 across and from 4 to 19 in height.
    return pf::makeRect(b.origin.x + 7, b.origin.y + 4, b.size.width - 15, 15);
}

pf::Point VXTabWell::getTabPosition(int32_t slot) const
{
    if (slot < 1 || slot > kSlotCount)
        return {0, 0};
    const pf::Rect active = activeBounds();
    // In the default well a segment is 53 / 6, about 8.83 wide, which puts slot 1 at about 11.42
    // and slot 2 at 22.25.
    const double segment = active.size.width / kSlotCount;
    // The single stops stand a little right of their segment's middle, clear
    // of the wider combo pair.
    const double x = active.origin.x + (slot - 1) * segment + segment / 2 + (slot > 1 ? 2 : 0);
    return {x, active.origin.y + 1};
}

int32_t VXTabWell::hitTestTabWell(pf::Point point) const
{
    const pf::Rect active = activeBounds();
    if (point.x < active.origin.x || point.x > active.origin.x + active.size.width || point.y < active.origin.y
        || point.y > active.origin.y + active.size.height)
        return 0;
    int32_t nearest = 0;
    double nearestDistance = 0;
    for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
        const double distance = std::fabs(getTabPosition(slot).x - point.x);
        // A tie keeps the lower slot. Any point inside the active bounds gets a slot: in the
        // default well x 16 is 4.58 from slot 1 and 6.25 from slot 2, so slot 1 wins.
        if (nearest == 0 || distance < nearestDistance) {
            nearest = slot;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QString VXTabWell::toolTipForPoint(pf::Point point) const
{
    const pf::Rect active = activeBounds();
    if (point.y < active.origin.y || point.y > active.origin.y + active.size.height)
        return {};
    for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
        // The zone is 7 points wide, from 3 left of the stop to 4 right of it. Unlike
        // hitTestTabWell this leaves gaps: in the default well nothing shows between about 15.42
        // and 19.25.
        const double left = getTabPosition(slot).x - 3;
        if (point.x >= left && point.x <= left + 7)
            return VXTabType::tabTypeWithValue(tabTypeForTabWellTabType(slot))->stringDescription();
    }
    return {};
}

bool VXTabWell::isDimmed() const
{
    pf::ui::Window* w = window();
    // Only a window that could be main but is not counts as inactive; a panel that can never be
    // main does not dim the well.
    const bool inactive = w && w->canBecomeMain() && !w->isMainWindow();
    return !enabled_ || inactive;
}

void VXTabWell::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool dimmed = isDimmed();
    context.saveGState();
    context.setLineWidth(1);
    VXFColorSetFillIn(&context, VXFColor_ControlFill(dark, false, dimmed));
    VXFColorSetStrokeIn(&context, VXFColor_ControlBorder(dark, dimmed));
    const pf::Rect b = bounds();
    VXFillAndStrokeRoundedRect(&context, 4.5,
                               pf::makeRect(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1, b.size.height - 1));
    const double alpha = dimmed ? 0.5 : 1.0;
    // The drawer stands a stop on the line one point above the y it is given.
    for (int32_t slot = 1; slot <= kSlotCount; ++slot) {
        const pf::Point at = getTabPosition(slot);
        const double x = std::round(at.x);
        const double line = at.y - 1;
        const int32_t type = tabTypeForTabWellTabType(slot);
        if (type == 0) {
            // Types 0 and 1 are the two halves of one combo stop, so either one marks the whole
            // pair as selected.
            const bool selected = selectedTabType_ < 2;
            VXTabDrawer::drawTab(context, 0, x - 3, line, selected, false, alpha, dark);
            VXTabDrawer::drawTab(context, 1, x + 3, line, selected, false, alpha, dark);
            const double gray = dark ? double(0xC0C0) / 0xFFFF : double(0x4A4A) / 0xFFFF;
            // drawTab restores the graphics state, so the bar joining the two halves needs its own
            // colour and width.
            context.setStrokeColor(gray, gray, gray, alpha);
            context.setLineWidth(1);
            context.strokeLineSegment({x - 3, line + 8.5}, {x + 3, line + 8.5});
        } else {
            VXTabDrawer::drawTab(context, type, x, line, selectedTabType_ == type, isRTL_, alpha, dark);
        }
    }
    context.restoreGState();
}

void VXTabWell::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_)
        return;
    const int32_t slot = hitTestTabWell(event.location);
    // The double click is handled before the test for slot 0, since it counts outside the slots
    // too.
    if (event.clickCount == 2) {
        // Anywhere in the well: outside the slots the regular type is
        // proposed.
        if (delegate_)
            delegate_->populateRulerWithTabOfType(tabTypeForTabWellTabType(slot));
        return;
    }
    if (slot == 0)
        return;
    // The press does nothing until it is known how it goes on: a release selects the type, a drag
    // leaves the selection as it was, and any other result is dropped.
    const VXMouseWaitResult result = VXWaitForMouseWithEventTimeout(*this, event, -1);
    if (result == VXMouseWaitReleased) {
        setSelectedTabType(tabTypeForTabWellTabType(slot));
        return;
    }
    if (result != VXMouseWaitDragged)
        return;
    pf::ui::MemoryPasteboard contents;
    // tabTypeForPasteboardString turns this string back into the slot's type.
    contents.setStringForType(pasteboardStringForSlot(slot), VXTabPasteboardType);
    const std::unique_ptr<pf::GraphicsContext> image = getTabImage(slot, pf::ui::Appearance::isDark());
    // The picture stands where the slot's marker does, under the pointer.
    const pf::Point at = getTabPosition(slot);
    // These widths must match the images made in getTabImage. For slot 2 of the default well the
    // left edge comes to 22 + 0.5 - 2.5 = 20.
    const double width = slot == 1 ? 10 : 5;
    const pf::Point origin{std::round(std::round(at.x) + 0.5 - width / 2), at.y + 1};
    beginDragging(contents, image.get(), {event.location.x - origin.x, event.location.y - origin.y});
}

std::unique_ptr<pf::GraphicsContext> VXTabWell::getTabImage(int32_t slot, bool dark) const
{
    if (slot < 1 || slot > kSlotCount)
        return nullptr;
    const int32_t type = tabTypeForTabWellTabType(slot);
    std::unique_ptr<pf::GraphicsContext> image = pf::GraphicsContext::createImage(type == 0 ? 10 : 5, 10);
    // The drawer stands a stop one point above the line it is given.
    if (type == 0) {
        // The halves stand 6 points apart, as in drawRect. The picture is always drawn unselected
        // and at full alpha, whatever the well shows.
        VXTabDrawer::drawTab(*image, 0, 2, -1, false, false, 1, dark);
        VXTabDrawer::drawTab(*image, 1, 8, -1, false, false, 1, dark);
        image->setStrokeColor(0.267, 0.267, 0.267, 1);
        image->setLineWidth(1);
        image->strokeLineSegment({2, 8.5}, {8, 8.5});
    } else {
        VXTabDrawer::drawTab(*image, type, 2.5, -1, false, isRTL_, 1, dark);
    }
    return image;
}

void VXTabWell::mouseMoved(const pf::ui::MouseEvent& event)
{
    const QString tip = toolTipForPoint(event.location);
    // Moves within one zone give the same text, so the tip is set only when it changes.
    if (tip != toolTip())
        setToolTip(tip);
}
