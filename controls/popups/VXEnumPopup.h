#pragma once
// A pop-up button over the values of any enumerated class, with an optional
// item for no value and an optional edit item (which stands for no value).

#include "controls/popups/VXEnumMenu.h"

#include "pf/ui/PopUpButton.h"

class VXEnumPopup : public pf::ui::PopUpButton {
public:
    using PopUpButton::PopUpButton;

    // The marker the edit item stands for ("VXEnumPopupEditItemTag").
    static pf::Object* editItemMarker();

    void setupWithEnumClass(const VXEnumClass& enumClass, const QString& nilItem = QString(),
                            bool separateNilItem = false, const QString& editItem = QString());
    // The selected value; none for the nil item, the edit item or no selection.
    VXEnum* enumValue() const;
    // Selects the value's item (none when missing); without a value the first
    // item, logging an error when that item stands for a value.
    void setEnumValue(const VXEnum* value);
    bool editItemSelected() const;
};
