/*
 * Lists a manager's dictionaries and keeps a name that none of them has as an extra item. The
 * represented object tells the two kinds apart: a dictionary for a regular item, a string for the
 * extra one. Both the getter and removeCustomItem rely on that, so a regular item must never carry
 * a string.
 */
#include "palettes/paragraph/VXHyphenationDictionaryPopup.h"

#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"

#include "pf/String.h"
#include "pf/ui/Menu.h"

VXHyphenationDictionaryPopup::VXHyphenationDictionaryPopup(const pf::Rect& frame, VXHyphenationManager* manager)
    : pf::ui::PopUpButton(frame), manager_(manager ? manager : VXHyphenationManager::sharedManager())
{
    removeAllItems();
    for (const pf::Ref<VXHyphenationDictionary>& dictionary : manager_->hyphenatationDictionaries())
        menu().addItemWithTitle(dictionary->name())->representedObject = pf::Ref<pf::Object>(dictionary.get());
    selectItemAtIndex(numberOfItems() > 0 ? 0 : NoSelection);
}

void VXHyphenationDictionaryPopup::setHyphenationDictionaryName(const QString& name)
{
    const QString wanted = name.isEmpty() && numberOfItems() > 0 ? manager_->defaultHyphenationDictionaryName() : name;
    VXHyphenationDictionary* dictionary = manager_->hyphenationDictionaryWithName(wanted);
    // Done before a new extra item is added, so there is at most one and it is last, the only
    // place removeCustomItem looks.
    removeCustomItem();
    if (dictionary) {
        selectItemAtIndex(indexOfItemWithRepresentedObject(dictionary));
        return;
    }
    menu().addItemWithTitle(QStringLiteral("(%1)").arg(wanted))->representedObject = pf::str(wanted);
    selectItemAtIndex(numberOfItems() - 1);
}

QString VXHyphenationDictionaryPopup::hyphenationDictionaryName() const
{
    const pf::ui::MenuItem* item = selectedItem();
    if (!item)
        return QString();
    if (auto* dictionary = pf::as<VXHyphenationDictionary>(item->representedObject.get()))
        return dictionary->name();
    // The extra item's title has parentheses, so the bare name is read from its represented
    // object.
    return pf::stringValue(item->representedObject.get());
}

void VXHyphenationDictionaryPopup::removeCustomItem()
{
    const int last = numberOfItems() - 1;
    if (last >= 0 && pf::as<pf::String>(itemAtIndex(last)->representedObject.get())) {
        // Noted before the removal, after which the index can no longer tell.
        const bool wasSelected = indexOfSelectedItem() == last;
        menu().removeItemAtIndex(size_t(last));
        if (wasSelected)
            selectItemAtIndex(NoSelection);
    }
}
