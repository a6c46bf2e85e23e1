#pragma once
// The pop-up of a shortcut column (streams, style sets): "-" for no
// shortcut, then the modifier text before each character. Its object value
// is the character; a character it does not list leaves the old value.

#include "pf/ui/Menu.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pf::ui {
class PopUpButton;
}

class VXShortcutPopupCell {
public:
    VXShortcutPopupCell(const QString& modifiers, const QStringList& characters);

    pf::ui::Menu& menu() { return *menu_; }
    // The character of the item at the index ("" for "-").
    QString objectValue() const;
    void setObjectValue(const QString& character);
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

    // A row shows the cell as a pop-up of its own: the cell's items, the
    // cell's item chosen; the row's choice comes back through takeChoiceOf.
    void showInPopUp(pf::ui::PopUpButton& popup) const;
    void takeChoiceOf(const pf::ui::PopUpButton& popup);

private:
    std::unique_ptr<pf::ui::Menu> menu_;
    int index_ = 0;
};
