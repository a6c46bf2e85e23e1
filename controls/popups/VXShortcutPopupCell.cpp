/*
 * Keeps a menu of characters and one chosen index, and turns the index into a character and back
 * through the strings the items stand for. The titles carry the modifier text, so no character is
 * ever read out of a title.
 */
#include "controls/popups/VXShortcutPopupCell.h"

#include "controls/popups/VXEnumMenu.h"

#include "pf/String.h"
#include "pf/ui/PopUpButton.h"

VXShortcutPopupCell::VXShortcutPopupCell(const QString& modifiers, const QStringList& characters)
    : menu_(std::make_unique<pf::ui::Menu>())
{
    VXAddValueItem(*menu_, QStringLiteral("-"), pf::String::make(QString()));
    for (const QString& character : characters)
        VXAddValueItem(*menu_, modifiers + character, pf::String::make(character));
}

QString VXShortcutPopupCell::objectValue() const
{
    const auto& items = menu_->items();
    // setIndex takes any number, so the range is checked here: -1 or an index past the last item
    // reads as no character.
    if (index_ < 0 || index_ >= int(items.size()))
        return QString();
    const auto* character = dynamic_cast<const pf::String*>(items[size_t(index_)]->representedObject.get());
    return character ? character->value() : QString();
}

void VXShortcutPopupCell::setObjectValue(const QString& character)
{
    // The first item whose string equals the character wins, so a character listed twice gives the
    // lower index.
    const auto& items = menu_->items();
    for (size_t i = 0; i < items.size(); ++i)
        if (const auto* candidate = dynamic_cast<const pf::String*>(items[i]->representedObject.get());
            candidate && candidate->value() == character) {
            index_ = int(i);
            return;
        }
}

void VXShortcutPopupCell::showInPopUp(pf::ui::PopUpButton& popup) const { VXShowMenuInPopUp(*menu_, index_, popup); }

void VXShortcutPopupCell::takeChoiceOf(const pf::ui::PopUpButton& popup)
{
    // Nothing chosen (the menu dismissed) keeps the old value.
    if (popup.indexOfSelectedItem() >= 0)
        index_ = popup.indexOfSelectedItem();
}
