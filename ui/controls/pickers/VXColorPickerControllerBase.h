#pragma once
// The base of the controllers whose popover picks a colour-bearing value: a
// title, the colour table and a button that brings up the desktop's colour
// panel (by a notification, which the picker button that opened the popover
// answers). Also builds the colour part of the picker buttons' menus.

#include "ui/controls/pickers/VXColorTableView.h"

#include "model/attributes/colors/VXColor.h"
#include "pf/Object.h"
#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXColorPickerControllerBase : public pf::Object {
public:
    // Posted with the controller as object when its colour-panel button is pressed.
    static QString showColorPanelNotificationName();

    explicit VXColorPickerControllerBase(QString title) : title_(std::move(title)) {}

    QString title() const { return title_; }
    // The view the popover shows, made on each call (the popover owns it);
    // the controller keeps track of the one made last.
    std::unique_ptr<pf::ui::View> rootView();
    VXColorTableView* colorTableView() const { return table_; }
    // Posts the notification, as the colour-panel button does.
    void showColorPanel();

    // "Show Colour Panel", a separator, then one item per colour of the table
    // ("any" first when allowed), each standing for its colour; the one
    // selected colour is on, several selected ones are mixed.
    static void addColorMenuToMenuSelectedColorsAllowAnyValueColorImageSize(
        pf::ui::Menu& menu, const std::vector<pf::Ref<pf::Object>>& selectedColors, bool allowAnyValue,
        pf::Size colorImageSize, std::function<void(pf::ui::MenuItem&)> showColorPanelAction,
        std::function<void(pf::ui::MenuItem&)> applyColorAction);

protected:
    // The colour the table marks, none for none.
    virtual VXColor* shownColor() const = 0;
    // A colour picked in the table.
    virtual void applyPickedColor(VXColor* color) = 0;
    // Marks the shown colour after the value changed.
    void adjustShownColor();
    // Controls of the value's other parts, added to a new root view (which
    // the controller may make taller: its subviews keep their place).
    virtual void addControlsToRootView(pf::ui::View&) {}

private:
    QString title_;
    VXColorTableView* table_ = nullptr;
};
