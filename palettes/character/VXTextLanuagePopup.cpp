/*
 * Shows a language menu model as a pop-up button. The model holds the items and the selection, and
 * the button's menu is a copy rebuilt after each change made through the setters. A choice in the
 * button goes back to the model by value, through the item's represented object.
 */
#include "palettes/character/VXTextLanuagePopup.h"

#include "libraries/languages/VXTextLanguageRegistry.h"

VXTextLanuagePopup::VXTextLanuagePopup(const pf::Rect& frame, VXTextLanguageRegistry* registry)
    : PopUpButton(frame), model_(registry ? registry : VXTextLanguageRegistry::shared())
{
    model_.configureMenu();
    mirrorModel();
}

void VXTextLanuagePopup::setAllowNilValue(bool allow)
{
    if (allow == allowNilValue_)
        return;
    allowNilValue_ = allow;
    // Taken before the model's menu changes, so the choice can be set again afterwards.
    pf::Ref<pf::Object> kept(model_.textLanguage());
    model_.setAllowNilValue(allow);
    if (kept)
        model_.setTextLanguage(kept.get());
    mirrorModel();
}

void VXTextLanuagePopup::setTextLanguage(pf::Object* language)
{
    model_.setTextLanguage(language);
    mirrorModel();
}

// The menu is the model's, item for item; a choice selects the model's
// item of that value.
void VXTextLanuagePopup::mirrorModel()
{
    removeAllItems();
    const std::vector<VXPopupMenuModel::Item>& items = model_.menu().items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].separator) {
            // Positions must match the model's, separators included, because the selection is
            // copied by index at the end.
            menu().addSeparator();
            continue;
        }
        pf::ui::MenuItem* item = menu().addItemWithTitle(items[i].title, [this](pf::ui::MenuItem& chosen) {
            model_.setTextLanguage(chosen.representedObject.get());
        });
        item->representedObject = items[i].value;
        item->enabled = items[i].enabled;
    }
    selectItemAtIndex(model_.menu().selectedIndex());
}
