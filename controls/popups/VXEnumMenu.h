#pragma once
// Menus whose items stand for enumerated values: each item's represented
// object is the value's shared instance (found by identity), titled by its
// description.

#include "attributes/enums/VXEnum.h"
#include "pf/ui/Menu.h"

namespace pf::ui {
class PopUpButton;
}

#include <QString>

// Empties the menu and fills it with the class's values in table order. A
// nil-item title puts an item standing for no value before the first value
// (and a separator after it when asked); an edit-item title puts a separator
// and that item, standing for the marker, after them. A class without
// values gives no items at all.
void VXFillEnumMenu(pf::ui::Menu& menu, const VXEnumClass& enumClass, const QString& nilItem, bool separateNilItem,
                    const QString& editItem, pf::Object* editMarker);

// Gives the pop-up the menu's value items and separators (title, value,
// enabled flag, tag), in place of its own, and chooses the item at `index`:
// a table column's cell shows itself so in each row.
void VXShowMenuInPopUp(const pf::ui::Menu& menu, int index, pf::ui::PopUpButton& popup);

// Adds an item titled and standing for the value.
pf::ui::MenuItem* VXAddValueItem(pf::ui::Menu& menu, const QString& title, pf::Ref<pf::Object> value);

// The item standing for "any value" of a mixed selection (the null object),
// then a separator.
void VXAddAnyValueItem(pf::ui::Menu& menu, const QString& title);
