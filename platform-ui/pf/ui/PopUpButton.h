#pragma once
// A button that shows the chosen item of its menu and pops the menu up over
// itself when pressed, the chosen item under the pointer. Items stand for
// values through their represented objects; the button's value is the
// selected item's.

#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <functional>
#include <memory>

namespace pf::ui {

class PopUpButton : public View {
public:
    static constexpr int NoSelection = -1;

    explicit PopUpButton(const Rect& frame);
    ~PopUpButton() override;

    Menu& menu() { return *menu_; }
    const Menu& menu() const { return *menu_; }
    // A menu of another kind (one that rebuilds itself, say).
    void setMenu(std::unique_ptr<Menu> menu);

    int numberOfItems() const { return int(menu_->items().size()); }
    MenuItem* itemAtIndex(int index) const;
    int indexOfSelectedItem() const { return selected_; }
    MenuItem* selectedItem() const { return itemAtIndex(selected_); }
    // An index outside the items (NoSelection among them) selects nothing.
    void selectItemAtIndex(int index);
    // The first item standing for the object itself (by identity), or NoSelection.
    int indexOfItemWithRepresentedObject(const Object* object) const;
    void removeAllItems();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Sent after the user chose an item, or typed a value takesTyped took.
    std::function<void(PopUpButton&)> action;
    // A pop-up of numbers may also take one typed while its menu shows
    // (Menu::popUpTakingTyped); true when it took it (and selected it).
    std::function<bool(const QString&)> takesTyped;

    void drawRect(GraphicsContext& context, const Rect& dirtyRect) override;
    void mouseDown(const MouseEvent& event) override;
    // A pop-up whose value is the chosen item's title.
    AccessibleControl accessibleControl() const override;

private:
    std::unique_ptr<Menu> menu_;
    int selected_ = NoSelection;
    bool enabled_ = true;
};

} // namespace pf::ui
