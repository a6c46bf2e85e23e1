/*
 * Fills menus whose items carry a value in representedObject, and repeats such a menu inside a
 * pop-up. Value items go through VXAddValueItem, so title and value are set in one place, and the
 * other functions add separators around its calls. A caller typically fills a menu once with
 * VXFillEnumMenu and then hands it to VXShowMenuInPopUp with the index to choose.
 */
#include "controls/popups/VXEnumMenu.h"

#include "pf/Null.h"
#include "pf/ui/PopUpButton.h"

pf::ui::MenuItem* VXAddValueItem(pf::ui::Menu& menu, const QString& title, pf::Ref<pf::Object> value)
{
    auto item = std::make_unique<pf::ui::MenuItem>(title);
    item->representedObject = std::move(value);
    return menu.addItem(std::move(item));
}

void VXAddAnyValueItem(pf::ui::Menu& menu, const QString& title)
{
    VXAddValueItem(menu, title, pf::Ref<pf::Object>(pf::Null::null()));
    menu.addSeparator();
}

void VXFillEnumMenu(pf::ui::Menu& menu, const VXEnumClass& enumClass, const QString& nilItem, bool separateNilItem,
                    const QString& editItem, pf::Object* editMarker)
{
    menu.removeAllItems();
    bool first = true;
    for (const VXEnumInstance& row : enumClass.instances()) {
        // isNull decides here, not isEmpty, so an empty but non-null title still makes an item.
        if (first && !nilItem.isNull()) {
            VXAddValueItem(menu, nilItem, nullptr);
            if (separateNilItem)
                menu.addSeparator();
        }
        first = false;
        VXAddValueItem(menu, row.instance->stringDescription(), pf::Ref<pf::Object>(row.instance));
    }
    if (!editItem.isNull()) {
        menu.addSeparator();
        VXAddValueItem(menu, editItem, pf::Ref<pf::Object>(editMarker));
    }
}

void VXShowMenuInPopUp(const pf::ui::Menu& menu, int index, pf::ui::PopUpButton& popup)
{
    pf::ui::Menu& shown = popup.menu();
    shown.removeAllItems();
    for (const auto& item : menu.items()) {
        if (item->isSeparator) {
            shown.addSeparator();
            continue;
        }
        // The copy refers to the same represented object as the source item, so a lookup by
        // identity works in both menus.
        pf::ui::MenuItem* copy = VXAddValueItem(shown, item->title, item->representedObject);
        copy->enabled = item->enabled;
        copy->tag = item->tag;
    }
    // Separators were copied too, so an index counted in the source menu names the same item here.
    popup.selectItemAtIndex(index);
}
