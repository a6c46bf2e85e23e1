#pragma once
// The items of a pop-up menu and its selection, without a widget: titles,
// the value each item stands for, separators and disabled items. The
// language menus share one scheme for a value that is not among the
// choices: a separator and one extra item at the end that shows it, so a
// document's deleted language or an uninstalled dictionary stays visible
// and selected.

#include "attributes/language/VXTextLanguage.h"

#include "pf/Object.h"

#include <QString>

#include <vector>

class VXPopupMenuModel {
public:
    struct Item {
        QString title;
        pf::Ref<pf::Object> value;   // none for a separator
        bool separator = false;
        bool enabled = true;
        pf::Ref<VXInterfaceImage> image;
    };

    void removeAllItems();
    void addItem(const QString& title, pf::Ref<pf::Object> value, pf::Ref<VXInterfaceImage> image = nullptr);
    void addSeparator();
    void setItemEnabled(size_t index, bool enabled) { items_[index].enabled = enabled; }

    const std::vector<Item>& items() const { return items_; }
    // -1 when nothing is selected.
    int selectedIndex() const { return selected_; }
    void selectIndex(int index) { selected_ = index; }
    // The selected item's value, or none.
    pf::Object* selectedValue() const;
    // The first item (not a separator) whose value equals the given one.
    int indexOfValue(const pf::Object* value) const;

    // Selects the item of the value; a value no item has gets the extra
    // item, made at the end after a separator the first time and reused
    // after. Selecting a listed value removes the extra item and its
    // separator.
    void selectValueOrShowExtraItem(pf::Ref<pf::Object> value, const QString& extraTitle,
                                    pf::Ref<VXInterfaceImage> extraImage = nullptr);
    bool hasExtraItem() const { return extra_ >= 0; }

private:
    std::vector<Item> items_;
    int selected_ = -1;
    int extra_ = -1;
};
