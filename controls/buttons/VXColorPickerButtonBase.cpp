/*
 * Shows a subclass's value and offers three ways to pick a colour: a popover, a menu, and the
 * shared colour panel reached from either. Menu and panel colours end in the subclass's
 * setEffectiveColor, while the popover works through the controller the subclass supplies. All
 * buttons share the one panel, so panelOwner records whose action it carries. The popover and its
 * controller are held from handleClick until disposePopover lets both go.
 */
#include "controls/buttons/VXColorPickerButtonBase.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/images/VXControlImage.h"
#include "controls/popovers/VXPopoverWindow.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/ColorPanel.h"
#include "pf/ui/Window.h"

#include <stdexcept>

namespace {

// The button the colour panel sends its colours to: the last one that
// brought it up, until that one goes.
VXColorPickerButtonBase* panelOwner = nullptr;

// Being marked as never returning lets the base versions with a result end in this call without a
// return statement.
[[noreturn]] void pickerNotImplemented(const char* name)
{
    throw std::logic_error(std::string(name) + " not implemented by subclass");
}

} // namespace

VXColorPickerButtonBase::VXColorPickerButtonBase(const pf::Rect& frame) : VXBlockBasedButton(frame)
{
    setDrawBlock([this](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        return drawPicker(state, rect, context);
    });
    // Registered without naming a controller, as none exists yet; the handler sorts out the
    // notifications of its own.
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXColorPickerControllerBase::showColorPanelNotificationName(), nullptr,
        [this](const pf::Notification& notification) { showColorPanelNotification(notification); });
}

VXColorPickerButtonBase::~VXColorPickerButtonBase()
{
    // The panel's action holds a bare pointer to this button, so it must be cleared before the
    // button goes. If another button has taken the panel over, its action has to stay.
    if (panelOwner == this) {
        pf::ui::ColorPanel::shared().setAction(nullptr);
        panelOwner = nullptr;
    }
    pf::NotificationCenter::defaultCenter().removeObserver(observer_);
}

std::vector<pf::Ref<pf::Object>> VXColorPickerButtonBase::selectedColors() const
{
    VXColor* color = effectiveColor();
    if (!color)
        return {};
    return {pf::Ref<pf::Object>(color)};
}

bool VXColorPickerButtonBase::useMenuVarient() const { return VXPopoverWindow::isPopoverWindow(window()); }

std::optional<QString> VXColorPickerButtonBase::drawButtonLabelInContentRectBigStateDarkModeRtl(
    pf::GraphicsContext&, const pf::Rect&, bool, int, bool, bool)
{
    pickerNotImplemented("drawButtonLabelInContentRect:big:state:darkMode:rtl:");
}

VXColorPickerControllerBase* VXColorPickerButtonBase::pickerPopoverController()
{
    pickerNotImplemented("pickerPopoverController");
}

void VXColorPickerButtonBase::disposePickerPopover() { pickerNotImplemented("disposePickerPopover"); }
void VXColorPickerButtonBase::setEffectiveColor(VXColor*) { pickerNotImplemented("setEffectiveColor:"); }
VXColor* VXColorPickerButtonBase::effectiveColor() const { pickerNotImplemented("effectiveColor"); }
void VXColorPickerButtonBase::addPrefixItemsToMenu(pf::ui::Menu&) { pickerNotImplemented("addPrefixItemsToMenu:"); }

VXColorPickerButtonBase::Layout VXColorPickerButtonBase::layoutInRect(const pf::Rect& r, bool big, bool rtl)
{
    const double arrowWidth = big ? 22 : 16;
    const pf::Rect arrow = pf::makeRect(rtl ? r.origin.x : pf::maxX(r) - arrowWidth, r.origin.y, arrowWidth, r.size.height);
    // A big button 100 wide has its arrow at 78 to 100 and its content at 8 to 78; mirrored, the
    // arrow is at 0 to 22 and the content at 22 to 92. A small one uses 16 for the arrow and 6 for
    // the margin.
    const pf::Rect content = pf::makeRect(r.origin.x + (rtl ? (big ? 22 : 16) : (big ? 8 : 6)), r.origin.y,
                                          r.size.width - (big ? 30 : 22), r.size.height);
    return {arrow, content};
}

bool VXColorPickerButtonBase::drawPicker(int state, const pf::Rect& rect, pf::GraphicsContext& context)
{
    if (state == VXBlockButtonDrawStateDisabled)
        return false;
    // The size class comes from the button's own height, not from the rectangle passed in: 18 is
    // still small.
    const bool big = bounds().size.height > 18;
    const bool dark = pf::ui::Appearance::isDark();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const bool pressed = state == VXBlockButtonDrawStatePressed;
    const Layout layout = layoutInRect(rect, big, rtl);
    VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, rect, big ? 6 : 5, pressed);

    // Saved around the subclass's drawing so that a colour or clip it sets does not carry over to
    // the text and arrow.
    context.saveGState();
    const std::optional<QString> label =
        drawButtonLabelInContentRectBigStateDarkModeRtl(context, layout.content, big, state, dark, rtl);
    context.restoreGState();
    if (label) {
        // Text stands a little higher in a big button (y grows upwards).
        pf::Rect text = layout.content;
        if (big)
            text = pf::makeRect(text.origin.x, text.origin.y + 3, text.size.width, text.size.height - 3);
        pf::TextLabel::Run attributes = VXInterfaceTextAttributes(big ? 13 : 11);
        VXSetTextColor(attributes, VXFColor_ButtonLabel(pressed, dark));
        VXDrawStringInRectTruncatingIfNeeded(context, *label, text, attributes);
    }
    VXDrawButtonImageNamed(&context, QStringLiteral("popup_arrow_single"),
                           {pf::midX(layout.arrow), pf::midY(layout.arrow)}, pressed ? 2 : 1, dark);
    return true;
}

void VXColorPickerButtonBase::handleClick()
{
    if (useMenuVarient()) {
        std::unique_ptr<pf::ui::Menu> menu = buildMenu();
        // Below the button, centred on it.
        const double width = menu->popUpSize().width;
        // A menu wider than the button sticks out evenly: 100 over a button 60 wide starts at -20.
        menu->popUp(*this, {pf::midX(bounds()) - width / 2, -4});
        return;
    }
    // A click while the popover is up changes nothing; disposePopover empties the pointer and so
    // allows the next one.
    if (popover_)
        return;
    popover_ = std::make_unique<VXPopover>();
    popover_->setAllowOverPalettes(true);
    VXColorPickerControllerBase* controller = pickerPopoverController();
    // This is a plain pointer: the subclass owns the controller until disposePickerPopover.
    presentedPopoverController_ = controller;
    popover_->setContentView(controller->rootView());
    popover_->setParentView(this);
    popover_->setRectInParent(bounds());
    popover_->setAbortBlock([this] { disposePopover(); });
    popover_->show();
}

std::unique_ptr<pf::ui::Menu> VXColorPickerButtonBase::buildMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    addPrefixItemsToMenu(*menu);
    menu->addSeparator();
    VXColorPickerControllerBase::addColorMenuToMenuSelectedColorsAllowAnyValueColorImageSize(
        *menu, selectedColors(), allowsAnyValue_, {bounds().size.width, 16},
        [this](pf::ui::MenuItem&) { showColorPanelAction(); },
        [this](pf::ui::MenuItem& item) { applyColorAction(item); });
    return menu;
}

void VXColorPickerButtonBase::showColorPanelAction()
{
    pf::ui::ColorPanel& panel = pf::ui::ColorPanel::shared();
    // While this flag is set changeColor drops what it is given, so a colour reported during the
    // set-up is not taken for the user's pick.
    ignorePanelColorSetting_ = true;
    double rgba[4];
    // Without a colour, or with one that yields no RGBA, the panel keeps the colour it had.
    if (VXColor* color = effectiveColor(); color && VXFColorGetRGBA(color->fColor(), rgba))
        panel.setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    makeFirstResponder();
    panelOwner = this;
    // This replaces the action of whichever button used the panel before, so only the latest one
    // receives its colours.
    panel.setAction([this](double red, double green, double blue, double alpha) {
        changeColor(VXColor::colorWithRedGreenBlueAlpha(red, green, blue, alpha).get());
    });
    panel.orderFront();
    didConnectWithColorPanel_ = true;
    ignorePanelColorSetting_ = false;
}

void VXColorPickerButtonBase::applyColorAction(pf::ui::MenuItem& item)
{
    // An item that carries no colour object gives null here, which the subclass receives as no
    // colour.
    setEffectiveColor(dynamic_cast<VXColor*>(item.representedObject.get()));
}

void VXColorPickerButtonBase::changeColor(VXColor* color)
{
    if (!ignorePanelColorSetting_)
        setEffectiveColor(color);
}

void VXColorPickerButtonBase::adjustColorPanel()
{
    double rgba[4];
    VXColor* color = effectiveColor();
    // All of these must hold: the panel was brought up from here, no other button has taken it
    // since, and the colour can be given as RGBA. Otherwise this would overwrite a colour shown
    // for another button.
    if (!didConnectWithColorPanel_ || panelOwner != this || !color || !VXFColorGetRGBA(color->fColor(), rgba))
        return;
    ignorePanelColorSetting_ = true;
    pf::ui::ColorPanel::shared().setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    ignorePanelColorSetting_ = false;
}

void VXColorPickerButtonBase::disposePopover()
{
    // The popover calls this while it hides, perhaps from a press in its
    // controller's view: both go once that is done.
    pf::Ref<VXColorPickerControllerBase> controller(presentedPopoverController_);
    // Releasing empties popover_ at once, so a new popover can open before the old one is deleted.
    // The captured reference keeps the controller alive until then, although the subclass drops
    // its own below. Without an application there is no later turn, and the popover is deleted
    // here.
    if (VXPopover* gone = popover_.release()) {
        if (pf::ui::Application* app = pf::ui::Application::shared())
            app->performLater([gone, controller] { delete gone; });
        else
            delete gone;
    }
    // Cleared before the subclass lets the controller go, so the plain pointer is never left
    // pointing at a deleted one.
    presentedPopoverController_ = nullptr;
    disposePickerPopover();
}

void VXColorPickerButtonBase::showColorPanelNotification(const pf::Notification& notification)
{
    // Every button hears the notification of any controller and answers only its own. The null
    // test keeps a button with no popover from matching a notification that has no object.
    if (presentedPopoverController_ && notification.object == presentedPopoverController_)
        showColorPanelAction();
}
