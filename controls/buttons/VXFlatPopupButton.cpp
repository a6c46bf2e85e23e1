/*
 * Paints a flat button and runs its menu from mouseDown, which keeps the click highlight on until
 * popUpMenu returns and then sends the action. Drawing takes the first look that applies: square
 * button, image, then title. isActive decides the dimming and whether a highlight shows, while
 * enabled_ alone decides whether a press is taken.
 */
#include "controls/buttons/VXFlatPopupButton.h"

#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <cmath>

VXFlatPopupButton::VXFlatPopupButton(const pf::Rect& frame) : View(frame)
{
    titleTextAttributes_ = VXInterfaceTextAttributes(11);
}

void VXFlatPopupButton::setImage(std::shared_ptr<const VXControlImage> image)
{
    image_ = std::move(image);
    setNeedsDisplay();
}

void VXFlatPopupButton::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXFlatPopupButton::setShowsMouseOver(bool shows)
{
    if (showsMouseOver_ == shows)
        return;
    showsMouseOver_ = shows;
    // Clears a highlight that is already showing at once, without waiting for mouseExited.
    if (!shows)
        setMouseOver(false);
    setTracksMouseMoves(shows);
}

void VXFlatPopupButton::setMouseOver(bool over)
{
    if (mouseOver_ == over)
        return;
    mouseOver_ = over;
    setNeedsDisplay();
}

void VXFlatPopupButton::setClickHilight(bool hilight)
{
    if (clickHilight_ == hilight)
        return;
    clickHilight_ = hilight;
    setNeedsDisplay();
}

bool VXFlatPopupButton::isActive() const
{
    const pf::ui::Window* w = window();
    // A button without a window counts as active, as does one in a window that cannot become main.
    return enabled_ && (!w || !w->canBecomeMain() || w->isMainWindow());
}

void VXFlatPopupButton::mouseDown(const pf::ui::MouseEvent&)
{
    // This tests enabled_ and not isActive(), so a press in a window that is not main still opens
    // the menu.
    if (!enabled_)
        return;
    setClickHilight(true);
    popUpMenu();
    setClickHilight(false);
    // The pointer may have left while the menu was up, so the highlight is dropped. The action
    // follows even when popUpMenu found nothing to show.
    setMouseOver(false);
    if (action_)
        action_(*this);
}

void VXFlatPopupButton::popUpMenu()
{
    // The supplied menu lives until this method returns. A block that returns null falls back to
    // popupMenu_.
    std::unique_ptr<pf::ui::Menu> supplied = menuSupplyBlock_ ? menuSupplyBlock_(*this) : nullptr;
    pf::ui::Menu* menu = supplied ? supplied.get() : popupMenu_.get();
    if (!menu || menu->items().empty())
        return;
    // A pull-down lists every item but the first, its title; the title item
    // is put back as it was once the menu has closed.
    const QString titleItem = menu->items().front()->title;
    // popupMenu_ is kept between presses, so the title must go back: with items "", A and B, a
    // press lists A and B, and without the reinsertion the next would list B alone. Just the title
    // string is carried over, in a new item.
    menu->removeItemAtIndex(0);
    menu->popUp(*this, {5, 0});
    menu->insertItem(std::make_unique<pf::ui::MenuItem>(titleItem), 0);
}

std::shared_ptr<const VXControlImage> VXFlatPopupButton::imageToDraw(bool dark) const
{
    // A given image wins in both modes. For a base name, dark mode tries the dark variant first
    // and falls back to the plain picture.
    if (image_)
        return image_;
    if (baseImageName_.isEmpty())
        return nullptr;
    if (dark)
        if (auto variant = VXControlImage::named(VXControlImage::darkImageNameForImageName(baseImageName_)))
            return variant;
    return VXControlImage::named(baseImageName_);
}

void VXFlatPopupButton::drawHighlight(pf::GraphicsContext& context) const
{
    if (!isActive() || !(clickHilight_ || mouseOver_))
        return;
    context.setFillColor(0, 0, 0, clickHilight_ ? 0.2 : 0.1);
    VXFillRoundedRect(&context, 4, bounds());
}

void VXFlatPopupButton::drawImage(pf::GraphicsContext& context, const VXControlImage& image) const
{
    drawHighlight(context);
    const pf::Size size = image.size();
    // Rounding keeps the picture on whole units: 17 wide in a button of 24 gives 3.5, drawn at 4.
    const double x = std::round((bounds().size.width - size.width) / 2);
    const double y = std::round((bounds().size.height - size.height) / 2);
    context.saveGState();
    // Inside the half opacity layer of drawRect, an inactive image comes out at 0.5 * 0.5 = 0.25.
    context.setAlpha(isActive() ? 1 : 0.5);
    context.beginTransparencyLayer();
    image.drawInRect(context, pf::makeRect(x, y, size.width, size.height));
    context.endTransparencyLayer();
    context.restoreGState();
}

void VXFlatPopupButton::drawTitle(pf::GraphicsContext& context, bool dark) const
{
    const pf::Rect b = bounds();
    // In a 100 by 22 button s is 16, the arrow spans 80 to 96 and the title gets 76. Starting at
    // 4, the title ends at 80, where the arrow begins.
    const double s = b.size.height - 6;
    const pf::Rect arrow = pf::makeRect(pf::maxX(b) - (s + 4), 3, s, s);
    const double titleWidth = b.size.width - (s + 8);
    drawHighlight(context);
    VXDrawButtonImageNamed(&context, QStringLiteral("popup_arrow_double"), {pf::midX(arrow), pf::midY(arrow)},
                           isActive() ? 1 : 0, dark);
    pf::TextLabel::Run run = titleTextAttributes_;
    run.start = 0;
    run.length = int(title_.size());
    pf::TextLabel::Layout layout;
    // A button narrower than s + 8 would give a negative width, so the layout gets at least 1.
    layout.width = std::max(1.0, titleWidth);
    layout.ellipsize = true;
    layout.rtl = pf::ui::Appearance::interfaceIsRTL();
    const pf::TextLabel label(title_, {run}, layout);
    // The rectangle's origin is the baseline's.
    const double baseline = 3 + s / 4;
    label.draw(&context, {4, baseline + label.firstBaseline()});
}

void VXFlatPopupButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    // An inactive button is drawn at half opacity as one picture; its image
    // is dimmed once more inside.
    const bool active = isActive();
    context.saveGState();
    // The active state is read once, so the layer begun here is ended below under the same
    // condition.
    if (!active) {
        context.setAlpha(0.5);
        context.beginTransparencyLayer();
    }
    if (drawAsSquareButton_) {
        VXUIDrawing::drawSquareButtonInRect(&context, bounds(), baseImageName_, false, false, false, false,
                                            clickHilight_);
    } else if (auto image = imageToDraw(dark)) {
        // A base name whose picture is not found draws nothing, even when there is a title.
        drawImage(context, *image);
    } else if (baseImageName_.isEmpty() && !title_.isEmpty()) {
        drawTitle(context, dark);
    }
    if (!active)
        context.endTransparencyLayer();
    context.restoreGState();
}

pf::ui::AccessibleControl VXFlatPopupButton::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::PopUpButton;
    control.name = title_;
    // Reports enabled_, so the button stays enabled for accessibility while its window is not
    // main.
    control.enabled = enabled_;
    return control;
}
