/*
 * Draws a toolbar item as picture, label and menu triangle, and turns a click into either the menu
 * or the action. The setters and validate change state and ask for a redraw; drawRect then works
 * everything out from the bounds, the display mode and that state. No setter applies the width
 * that sizeForSizeMode gives, so whoever places the view must ask for it again after the label or
 * the mode changes.
 */
#include "controls/buttons/VXToolbarItemContentView.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/images/VXControlImage.h"

#include "pf/ui/AccessibleControl.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

// The label's size, and the room beside it and between it and the picture.
constexpr double kLabelFontSize = 12;
constexpr double kLabelMargin = 4;
constexpr double kLabelGap = 2;
// The triangle of a menu item.
constexpr double kMenuTriangleWidth = 5;

// Rounded up so that the rectangle drawLabel makes from it is not narrower than the text, which
// would cut the label short: 40.2 becomes 41.
double labelWidth(const QString& label)
{
    return std::ceil(VXSizeOfString(label, VXInterfaceTextAttributes(kLabelFontSize)).width);
}

} // namespace

VXToolbarItemContentView::VXToolbarItemContentView(const QString& imageName, int sizeMode, bool hasMenu)
    : View(pf::makeRect(0, 0, sizeForSizeModeHasMenu(sizeMode, hasMenu).width,
                        sizeForSizeModeHasMenu(sizeMode, hasMenu).height)),
      hasMenu_(hasMenu), imageName_(imageName)
{
}

pf::Size VXToolbarItemContentView::sizeForSizeModeHasMenu(int sizeMode, bool hasMenu)
{
    const double side = sizeMode == SizeModeRegular ? 32 : 24;
    return {hasMenu ? side + kMenuTriangleWidth : side, side};
}

// With a label 40 wide, a regular item showing both and having a menu is 32 + 2 + 40 + 4 + 5 = 83
// wide; text alone without a menu is 4 + 40 + 4 = 48. An empty label in text mode leaves only the
// triangle's 5, or 0.
pf::Size VXToolbarItemContentView::sizeForSizeMode(int sizeMode) const
{
    const pf::Size picture = sizeForSizeModeHasMenu(sizeMode, false);
    double width = showsImage() ? picture.width : 0;
    if (showsLabel())
        width += (showsImage() ? kLabelGap : kLabelMargin) + labelWidth(label_) + kLabelMargin;
    if (hasMenu_)
        width += kMenuTriangleWidth;
    return {width, picture.height};
}

void VXToolbarItemContentView::setLabel(const QString& label)
{
    label_ = label;
    setNeedsDisplay();
}

void VXToolbarItemContentView::setDisplayMode(VXToolbarDisplayMode mode)
{
    displayMode_ = mode;
    setNeedsDisplay();
}

void VXToolbarItemContentView::setEnabled(bool enabled)
{
    // An unchanged state costs no redraw and tells assistive technologies nothing, however often
    // the toolbar validates.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
    pf::ui::postAccessibleControlChanged(*this);
}

void VXToolbarItemContentView::setClickHilight(bool hilight)
{
    if (clickHilight_ == hilight)
        return;
    clickHilight_ = hilight;
    setNeedsDisplay();
}

void VXToolbarItemContentView::setImageName(const QString& name)
{
    imageName_ = name;
    setNeedsDisplay();
}

pf::ui::AccessibleControl VXToolbarItemContentView::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    // The role follows the menu itself, as drawing and clicks do; hasMenu_ only reserves width.
    control.role = itemMenu_ ? pf::ui::AccessibleRole::PopUpButton : pf::ui::AccessibleRole::Button;
    control.name = accessibleName_;
    control.enabled = enabled_;
    return control;
}

void VXToolbarItemContentView::validate()
{
    // A menu item asks too: its entries are validated as it opens.
    if (!action_ && !itemMenu_) {
        setEnabled(true);
        return;
    }
    // Without a validation the item is enabled; with one that finds no receiver, the empty answer
    // counts as false.
    setEnabled(validation_ ? validation_().value_or(false) : true);
}

bool VXToolbarItemContentView::isDim() const
{
    const pf::ui::Window* w = window();
    // A window that cannot become main does not dim its items, and neither does a missing window.
    return !enabled_ || (w && w->canBecomeMain() && !w->isMainWindow());
}

void VXToolbarItemContentView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dim = isDim();
    const bool dark = pf::ui::Appearance::isDark();
    // The height alone picks the picture size: exactly 32 is big, any other height takes the
    // 24-point picture.
    const bool big = bounds().size.height == 32;
    const double side = big ? 32 : 24;
    // Pressed comes before dim, so a click in a window that is not main still shows the pressed
    // picture.
    if (showsImage())
        VXDrawButtonImageNamed(&context, QString("%1_%2").arg(imageName_, big ? "32" : "24"), {side / 2, side / 2},
                               clickHilight_ ? 2 : dim ? 0 : 1, dark);
    if (showsLabel())
        drawLabel(context, side, dim, dark);
    if (!itemMenu_)
        return;
    const QString name = QStringLiteral("toolbar_popup_triangle");
    auto triangle = VXControlImage::named(dark ? VXControlImage::darkImageNameForImageName(name) : name);
    if (!triangle)
        return;
    const pf::Size size = triangle->size();
    context.saveGState();
    context.setAlpha(dim ? 0.5 : 1);
    context.beginTransparencyLayer();
    triangle->drawInRect(context, pf::makeRect(pf::maxX(bounds()) - size.width, big ? 5 : 3, size.width, size.height));
    context.endTransparencyLayer();
    context.restoreGState();
}

void VXToolbarItemContentView::drawLabel(pf::GraphicsContext& context, double side, bool dim, bool dark) const
{
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(kLabelFontSize);
    // Pressed, the label darkens as the picture does.
    VXSetTextColor(attributes, VXFColor_ControlLabel(false, clickHilight_, dark, dim));
    const double x = showsImage() ? side + kLabelGap : kLabelMargin;
    VXDrawStringInRectTruncatingIfNeeded(context, label_, pf::makeRect(x, 0, labelWidth(label_), bounds().size.height),
                                         attributes);
}

void VXToolbarItemContentView::mouseDown(const pf::ui::MouseEvent&)
{
    if (!enabled_)
        return;
    if (itemMenu_) {
        // The highlight lasts exactly as long as the popUp call.
        setClickHilight(true);
        itemMenu_->popUp(*this, {1, -5.5});
        setClickHilight(false);
        return;
    }
    if (!action_)
        return;
    const bool inside = VXTrackPress(
        *this, [this](pf::Point p) { return pf::rectContainsPoint(bounds(), p); },
        [this](bool pressed) { setClickHilight(pressed); });
    if (inside)
        action_(*this);
}

void VXToolbarItemContentView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    pf::ui::View* row = superview();
    if (!row)
        return;
    pf::ui::MouseEvent inRow = event;
    // The location arrives in this view's coordinates, and the row reads it in its own.
    inRow.location = convertPointToView(event.location, row);
    row->rightMouseDown(inRow);
}
