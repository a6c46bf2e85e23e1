#pragma once
// The base of the controllers whose popover picks a colour-bearing value: a
// title, a swatch of the current (effective) colour, a button that brings up
// the desktop's colour panel (by a notification, which the picker button
// that opened the popover answers) and the colour table of the user's
// palette, whose delegate it is. Subclasses map the effective colour onto
// their value. Also builds the colour part of the picker buttons' menus.

#include "controls/pickers/VXColorList.h"
#include "controls/pickers/VXColorTableView.h"
#include "controls/views/VXSimpleBlockBasedView.h"

#include "attributes/colors/VXColor.h"
#include "pf/Object.h"
#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXColorPickerControllerBase : public pf::Object, public VXColorTableViewDelegate {
public:
    // Posted with the controller as object when its colour-panel button is pressed.
    static QString showColorPanelNotificationName();

    VXColorPickerControllerBase(QString title, bool allowsAnyValue, bool allowsNoneValue);
    ~VXColorPickerControllerBase() override;

    QString title() const { return title_; }
    bool allowsAnyValue() const { return allowsAnyValue_; }
    bool allowsNoneValue() const { return allowsNoneValue_; }
    // The view the popover shows, made on each call (the popover owns it);
    // the controller keeps track of the one made last.
    std::unique_ptr<pf::ui::View> rootView();
    VXColorTableView* colorTableView() const { return table_; }
    VXSimpleBlockBasedView* colorView() const { return colorView_; }
    // Made on first use: the any and none slots as the controller allows.
    VXColorList* colorList();

    // A VXColor, the shared null object for any colour, none for no colour.
    // The base logs that the subclass lacks them.
    virtual pf::Object* effectiveColor() const;
    virtual void setEffectiveColor(pf::Object* color);
    // Subclasses call it after their value changed.
    void effectiveColorChanged();

    // Posts the notification, as the colour-panel button does.
    void colorPanelButtonAction();
    // Appends the effective colour to the palette.
    void addToColorTableAction();
    // The swatch's menu: the colour panel, and adding the colour to the
    // palette (enabled only for a colour).
    std::unique_ptr<pf::ui::Menu> colorViewMenu();

    // An image of the colour's box at that size (none: the empty box).
    static std::shared_ptr<pf::GraphicsContext> menuImageForColorSize(const pf::Object* color, pf::Size size);
    // "Show Colour Panel", a separator, then one item per palette colour
    // ("<any colour>" first when allowed), each standing for its colour; the
    // one selected colour is on, several selected ones are mixed.
    static void addColorMenuToMenuSelectedColorsAllowAnyValueColorImageSize(
        pf::ui::Menu& menu, const std::vector<pf::Ref<pf::Object>>& selectedColors, bool allowAnyValue,
        pf::Size colorImageSize, std::function<void(pf::ui::MenuItem&)> showColorPanelAction,
        std::function<void(pf::ui::MenuItem&)> applyColorAction);

    // The table's delegate.
    size_t colorCountForColorTable(VXColorTableView*) override { return colorList()->colorCount(); }
    pf::Object* colorForColorIndexForColorTable(size_t index, VXColorTableView*) override
    {
        return colorList()->colorAtIndex(index);
    }
    void selectColorAtIndexForColorTable(size_t index, VXColorTableView* table) override;
    bool allowsAnyValueForColorTable(VXColorTableView*) override { return allowsAnyValue_; }
    bool allowsNoneValueForColorTable(VXColorTableView*) override { return allowsNoneValue_; }
    int64_t selectedColorIndexForColorTable(VXColorTableView*) override;
    bool setColorForColorIndexInsertForColorTable(VXColor* color, size_t index, bool insert,
                                                  VXColorTableView* table) override;

protected:
    // Controls of the value's other parts, added to a new root view (which
    // the controller may make taller: its subviews keep their place).
    virtual void addControlsToRootView(pf::ui::View&) {}
    // The root view went with its popover: subclasses drop their pointers
    // into it.
    virtual void rootViewDidGo() {}

private:
    class RootView;
    friend class RootView;
    // The views go with the popover: each side forgets the other when it
    // goes first.
    void rootViewGone(RootView* root);
    void cleanup();

    QString title_;
    bool allowsAnyValue_;
    bool allowsNoneValue_;
    bool selectedColorIndexValid_ = false;
    RootView* root_ = nullptr;
    VXColorTableView* table_ = nullptr;
    VXSimpleBlockBasedView* colorView_ = nullptr;
    int64_t selectedColorIndex_ = -1;
    pf::Ref<VXColorList> colorList_;
};
