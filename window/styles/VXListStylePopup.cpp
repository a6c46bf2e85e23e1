/*
 * Builds the pop-up menu of one style set's list styles and reports what the selected item stands
 * for. A new set or a changed option rebuilds the whole menu through buildMenu, so item pointers
 * and indexes hold only until the next rebuild. An item's represented object carries its meaning:
 * a VXListStyle for a style, a string for a command, nothing for the none item. setListStyle
 * rebuilds too, then selects the style's item and switches the save and delete commands to suit
 * it.
 */
#include "window/styles/VXListStylePopup.h"

#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"

#include "pf/Format.h"

namespace {

// Null stands both for no set and for a set without a list style array; the callers treat it as an
// empty list.
const pf::Array* listStylesOf(const VXStyleSet* set)
{
    const VXStyleSetStyleArray* array = set ? set->listStylesArray() : nullptr;
    return array ? array->styles() : nullptr;
}

// Compares by identity: a copy with equal attributes does not count as held, and a null style or
// list gives false.
bool setHolds(const pf::Array* styles, const VXListStyle* style)
{
    if (!styles || !style)
        return false;
    for (size_t i = 0; i < styles->count(); ++i)
        if (styles->objectAtIndex(i) == style)
            return true;
    return false;
}

} // namespace

VXListStylePopup::VXListStylePopup(const pf::Rect& frame) : PopUpButton(frame) { buildMenu(nullptr, false); }

void VXListStylePopup::setStyleSet(VXStyleSet* styleSet)
{
    // The same set again causes no rebuild, so styles added to or removed from it show only after
    // the next buildMenu or setListStyle.
    if (styleSet == styleSet_.get())
        return;
    styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    buildMenu(listStyle(), false);
}

void VXListStylePopup::setShowsNoneItem(bool shows, const QString& itemString)
{
    showNoneItem_ = shows;
    noneItemString_ = itemString;
    buildMenu(listStyle(), false);
}

void VXListStylePopup::setShowSaveItems(bool shows)
{
    showSaveItems_ = shows;
    buildMenu(listStyle(), false);
}

// Makes no selection itself; setListStyle does that afterwards. With a null current style no item
// gets the "+" mark and none is added after the set's own.
void VXListStylePopup::buildMenu(VXListStyle* current, bool hasOverrides)
{
    removeAllItems();
    if (showNoneItem_) {
        menu().addItemWithTitle(noneItemString_);
        menu().addSeparator();
    }
    const pf::Array* styles = listStylesOf(styleSet_.get());
    for (size_t i = 0; styles && i < styles->count(); ++i) {
        auto* style = dynamic_cast<VXListStyle*>(styles->objectAtIndex(i));
        if (!style)
            continue;
        // Tested before an item is made, so such an entry has no represented object and cannot be
        // found or chosen as a style.
        if (style->styleName() == QLatin1String("-")) {
            menu().addSeparator();
            continue;
        }
        const QString name = style->uiName(styleSet_.get());
        // The mark goes on the current style alone: with overrides "Bullets" reads "Bullets+",
        // while the other styles keep their plain names.
        pf::ui::MenuItem* item = menu().addItemWithTitle(
            style == current && hasOverrides ? pf::stringWithFormat(QStringLiteral("%@+"), name) : name);
        item->representedObject = pf::Ref<pf::Object>(style);
    }
    // A current style from outside the set gets an item of its own behind a separator, so that
    // setListStyle can still find and select it. It shows its styleName, not the uiName asked for
    // with the set.
    if (current && !setHolds(styles, current)) {
        menu().addSeparator();
        pf::ui::MenuItem* item = menu().addItemWithTitle(
            hasOverrides ? pf::stringWithFormat(QStringLiteral("%@+"), current->styleName()) : current->styleName());
        item->representedObject = pf::Ref<pf::Object>(current);
    }
    if (!showSaveItems_)
        return;
    menu().addSeparator();
    // The enabled values are those for no style: saving and deleting start off, and setListStyle
    // turns them on where they apply.
    const struct {
        const char* title;
        const QString& command;
        bool enabled;
    } commands[] = {{"Save Changes to Style", VXSaveChangesToListStyleCommand, false},
                    {"Create New List Style", VXCreateNewListStyleCommand, true},
                    {"Delete list style", VXDeleteListStyleCommand, false},
                    {"Edit List Style...", VXEditListStyleCommand, true}};
    for (const auto& entry : commands) {
        pf::ui::MenuItem* item = menu().addItemWithTitle(VXLocalizedString(entry.title));
        item->representedObject = pf::String::make(entry.command);
        item->enabled = entry.enabled;
    }
}

void VXListStylePopup::setListStyle(VXListStyle* style, bool hasOverrides)
{
    // Only logged: the menu is still built, with the given style as one from outside the set.
    if (!styleSet_)
        VXLog_imp(1, "%s", "VXListStylePopup: no style set set");
    buildMenu(style, hasOverrides);
    const int index = style ? indexOfItemWithRepresentedObject(style) : 0;
    // A null style takes index 0, the none item when it is shown. A style without an item, such as
    // one named "-", falls back to the same index.
    selectItemAtIndex(index == NoSelection ? 0 : index);
    if (!showSaveItems_)
        return;
    const pf::Array* styles = listStylesOf(styleSet_.get());
    // Must follow buildMenu, which has just replaced the command items and reset their enabled
    // state.
    if (pf::ui::MenuItem* save = commandItem(VXSaveChangesToListStyleCommand))
        save->enabled = style && hasOverrides;
    if (pf::ui::MenuItem* remove = commandItem(VXDeleteListStyleCommand))
        remove->enabled = setHolds(styles, style) && styles->count() > 1;
}

// Matches by string value, since each rebuild makes new string objects; style items fail the cast
// and are passed over. Null when the commands are not shown.
pf::ui::MenuItem* VXListStylePopup::commandItem(const QString& command) const
{
    for (int i = 0; i < numberOfItems(); ++i) {
        pf::ui::MenuItem* item = itemAtIndex(i);
        const auto* name = dynamic_cast<const pf::String*>(item->representedObject.get());
        if (name && name->value() == command)
            return item;
    }
    return nullptr;
}

VXListStyle* VXListStylePopup::listStyle() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXListStyle*>(item->representedObject.get()) : nullptr;
}

VXListStylePopup::Command VXListStylePopup::getCommand(pf::Object** representedObject) const
{
    const pf::ui::MenuItem* item = selectedItem();
    pf::Object* object = item ? item->representedObject.get() : nullptr;
    // Written before the kind is known, so the caller gets null here, not a stale pointer, when
    // nothing or the none item is selected. The object belongs to the menu item and is not
    // retained for the caller.
    if (representedObject)
        *representedObject = object;
    if (!object)
        return None;
    if (const auto* name = dynamic_cast<const pf::String*>(object)) {
        if (name->value() == VXSaveChangesToListStyleCommand)
            return SaveChanges;
        if (name->value() == VXCreateNewListStyleCommand)
            return CreateNew;
        if (name->value() == VXDeleteListStyleCommand)
            return Delete;
        if (name->value() == VXEditListStyleCommand)
            return Edit;
        return None;
    }
    return dynamic_cast<VXListStyle*>(object) ? Style : None;
}
