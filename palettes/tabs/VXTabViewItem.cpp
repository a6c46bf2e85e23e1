/*
 * Keeps one tab's state and draws its button: a frame when selected, the icon, and a title below
 * it when there is a name. Changes to visibility or icon are stored first and then reported to the
 * owner, which lays out and redraws; the button rect comes from the owner and serves both hit
 * testing and drawing.
 */
#include "palettes/tabs/VXTabViewItem.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"

#include "pf/ui/Appearance.h"

// The plain pointer is read from the held view, which is declared earlier and so is initialised
// first; swapping those two members would read an unset pointer. It keeps naming the content after
// takeView has emptied the holder.
VXTabViewItem::VXTabViewItem(std::unique_ptr<pf::ui::View> view, const QString& name, const QString& identifier,
                             std::shared_ptr<const VXControlImage> icon, VXTabViewItemOwner* owner)
    : owner_(owner), heldView_(std::move(view)), view_(heldView_.get()), name_(name), identifier_(identifier),
      icon_(std::move(icon))
{
}

void VXTabViewItem::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    // Stored before the owner is told, because the tab view counts the visible items again inside
    // that call.
    visible_ = visible;
    if (owner_)
        owner_->tabItemChangedVisibility(*this, visible);
}

void VXTabViewItem::setIcon(std::shared_ptr<const VXControlImage> icon)
{
    // Compares the image objects, not their pixels: a different object with the same picture still
    // causes a redraw.
    if (icon == icon_)
        return;
    icon_ = std::move(icon);
    if (owner_)
        owner_->tabItemNeedsDisplay(*this);
}

// Asks for no redraw; the tab view does that itself after it has moved the buttons.
void VXTabViewItem::setButtonRect(const pf::Rect& rect, bool firstTab)
{
    buttonRect_ = rect;
    firstTab_ = firstTab;
}

bool VXTabViewItem::hitTestButton(pf::Point point) const { return pf::rectContainsPoint(buttonRect_, point); }

void VXTabViewItem::drawButtonInContext(pf::GraphicsContext& context, bool selected, bool enabled) const
{
    const pf::Rect& b = buttonRect_;
    if (selected)
        VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, b, kSelectedFrameRadius, false);
    const pf::Size iconSize = icon_ ? icon_->size() : pf::Size{0, 0};
    // Icon, gap and title line are centred as one block; an icon alone is
    // centred by itself.
    const double half = name_.isEmpty() ? iconSize.height / 2 : (iconSize.height + kIconTitleGap + kTitleHeight) / 2;
    const double midX = pf::midX(b), midY = pf::midY(b);
    if (icon_) {
        // With a 16-point icon and a title, half is (16 + 4 + 14) / 2 = 17: the icon spans 1 to 17
        // above the middle and the title 3 to 17 below it.
        const pf::Point origin{VXRoundToPixel(midX - iconSize.width / 2), VXRoundToPixel(midY + half - iconSize.height)};
        context.saveGState();
        // Restored before the title is drawn, so the alpha reaches the icon alone.
        context.setAlpha(enabled ? 1 : 0.5);
        icon_->drawInRect(context, pf::makeRect(origin.x, origin.y, iconSize.width, iconSize.height));
        context.restoreGState();
    }
    if (name_.isEmpty())
        return;
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(kTitleFontSize);
    VXSetTextColor(attributes, VXFColor_ControlLabel(false, false, pf::ui::Appearance::isDark(), false));
    const pf::Rect titleRect = pf::makeRect(b.origin.x, VXRoundToPixel(midY - half), b.size.width, kTitleHeight);
    VXDrawStringInRectKerningIfNeeded(context, name_, titleRect, attributes, false);
}
