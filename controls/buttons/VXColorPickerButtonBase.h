#pragma once
// The framed button of a colour-bearing attribute (a stroke, a row colour
// alternation): the value's label and a pop-up arrow. A click opens the
// attribute's picker popover; inside a popover it pops up a menu of the
// attribute's own items and the colour table instead. The button also
// takes colours from the desktop's colour panel once the user brought the
// panel up from it. A subclass supplies the value, its label and its
// popover's controller.

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/pickers/VXColorPickerControllerBase.h"
#include "controls/popovers/VXPopover.h"

#include "attributes/colors/VXColor.h"
#include "pf/NotificationCenter.h"

#include <QString>

#include <memory>
#include <optional>

class VXColorPickerButtonBase : public VXBlockBasedButton {
public:
    explicit VXColorPickerButtonBase(const pf::Rect& frame);
    ~VXColorPickerButtonBase() override;

    bool allowsAnyValue() const { return allowsAnyValue_; }
    void setAllowsAnyValue(bool flag) { allowsAnyValue_ = flag; }
    bool didConnectWithColorPanel() const { return didConnectWithColorPanel_; }
    bool ignorePanelColorSetting() const { return ignorePanelColorSetting_; }
    void setIgnorePanelColorSetting(bool flag) { ignorePanelColorSetting_ = flag; }
    QString mainTitle() const { return mainTitle_; }
    void setMainTitle(const QString& title) { mainTitle_ = title; }
    QString noneTitle() const { return noneTitle_; }
    void setNoneTitle(const QString& title) { noneTitle_ = title; }
    QString anyPlaceholder() const { return anyPlaceholder_; }
    void setAnyPlaceholder(const QString& text) { anyPlaceholder_ = text; }
    VXPopover* popover() const { return popover_.get(); }
    VXColorPickerControllerBase* presentedPopoverController() const { return presentedPopoverController_; }

    // The current colour as a list: empty when there is none.
    std::vector<pf::Ref<pf::Object>> selectedColors() const;
    // Whether the button sits in a popover, where it pops up a menu.
    bool useMenuVarient() const;

    // What a subclass supplies; each throws std::logic_error naming itself
    // ("… not implemented by subclass") in the base.
    // Draws a graphic label and answers none, or answers a text to draw.
    virtual std::optional<QString> drawButtonLabelInContentRectBigStateDarkModeRtl(
        pf::GraphicsContext& context, const pf::Rect& contentRect, bool big, int state, bool darkMode, bool rtl);
    virtual VXColorPickerControllerBase* pickerPopoverController();
    virtual void disposePickerPopover();
    virtual void setEffectiveColor(VXColor* color);
    virtual VXColor* effectiveColor() const;
    virtual void addPrefixItemsToMenu(pf::ui::Menu& menu);

    // A click: the menu inside a popover, the popover elsewhere. The action
    // is sent when the value changes, not by the click.
    void handleClick() override;
    std::unique_ptr<pf::ui::Menu> buildMenu();
    void showColorPanelAction();
    // A menu item standing for a colour.
    void applyColorAction(pf::ui::MenuItem& item);
    // A colour picked in the colour panel.
    void changeColor(VXColor* color);
    // Shows the current colour in the panel, when the panel is this button's.
    void adjustColorPanel();
    void disposePopover();
    bool worksWhenModal() const { return true; }

    // The button's label and arrow rectangles within the rectangle.
    struct Layout {
        pf::Rect arrow;
        pf::Rect content;
    };
    static Layout layoutInRect(const pf::Rect& rect, bool big, bool rtl);

protected:
    // Sends the button's action: the owner reads the subclass's value.
    void sendAction() { VXBlockBasedButton::handleClick(); }

private:
    bool drawPicker(int state, const pf::Rect& rect, pf::GraphicsContext& context);
    void showColorPanelNotification(const pf::Notification& notification);

    bool allowsAnyValue_ = false;
    bool didConnectWithColorPanel_ = false;
    bool ignorePanelColorSetting_ = false;
    QString mainTitle_, noneTitle_, anyPlaceholder_;
    std::unique_ptr<VXPopover> popover_;
    VXColorPickerControllerBase* presentedPopoverController_ = nullptr;
    pf::NotificationCenter::Token observer_ = 0;
};
