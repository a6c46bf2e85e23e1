#pragma once
// The pop-up of a table column over an enumerated class: its object value is
// the represented object of the item at its index. A value no item stands
// for leaves the old one.

#include "controls/popups/VXEnumMenu.h"

#include <memory>

class VXEnumPopUpButtonCell {
public:
    VXEnumPopUpButtonCell();

    // The marker the edit item stands for ("VXEnumPopUpButtonCellEditItemTag").
    static pf::Object* editItemMarker();

    void setupWithEnumClass(const VXEnumClass& enumClass, const QString& nilItem = QString(),
                            bool separateNilItem = false, const QString& editItem = QString());
    pf::ui::Menu& menu() { return *menu_; }
    // Items are enabled by the owner, not by validation.
    bool autoenablesItems() const { return false; }

    // The value at the index; none for the edit item.
    pf::Object* objectValue() const;
    void setObjectValue(const pf::Object* value);
    bool editItemSelected() const;
    // The index the table stores for the row.
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

    // A row shows the cell as a pop-up of its own: the cell's items, the
    // cell's item chosen; the row's choice comes back through takeChoiceOf.
    void showInPopUp(pf::ui::PopUpButton& popup) const;
    void takeChoiceOf(const pf::ui::PopUpButton& popup);

private:
    const pf::ui::MenuItem* itemAtIndex() const;

    std::unique_ptr<pf::ui::Menu> menu_;
    int index_ = 0;
};
