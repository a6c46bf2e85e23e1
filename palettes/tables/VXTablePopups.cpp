/*
 * Fills three pop-up menus whose items carry their value as represented object, and translates
 * between the selected item and that value. Getters read the object of the selected item, and
 * setters search the items for an equal one through tppSelectFirst(). The header mode menu depends
 * on the header row count and is rebuilt when that changes, while the other two are filled once in
 * their constructors.
 */
#include "palettes/tables/VXTablePopups.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"

#include "pf/Number.h"
#include "pf/ui/Menu.h"

namespace {

void tppAddItem(pf::ui::PopUpButton& popup, const QString& title, pf::Ref<pf::Object> value)
{
    popup.menu().addItemWithTitle(title)->representedObject = std::move(value);
}

// The first item whose value the test accepts; the selection stays when none does.
template <class Test> void tppSelectFirst(pf::ui::PopUpButton& popup, Test accepts, bool clearWhenNone)
{
    // Separators and items without a value are skipped, so the test is never called with null.
    for (int i = 0; i < popup.numberOfItems(); ++i) {
        const pf::ui::MenuItem* item = popup.itemAtIndex(i);
        if (!item->isSeparator && item->representedObject && accepts(item->representedObject.get())) {
            popup.selectItemAtIndex(i);
            return;
        }
    }
    if (clearWhenNone)
        popup.selectItemAtIndex(pf::ui::PopUpButton::NoSelection);
}

pf::Object* tppSelectedValue(const pf::ui::PopUpButton& popup)
{
    const pf::ui::MenuItem* item = popup.selectedItem();
    // The pointer is borrowed from the menu item and is only good while that item exists, unless
    // the caller takes a reference.
    return item ? item->representedObject.get() : nullptr;
}

} // namespace

// ---- repeating header rows ----

VXRepeatingHeaderModePopup::VXRepeatingHeaderModePopup(const pf::Rect& frame) : pf::ui::PopUpButton(frame)
{
    configureMenu();
}

void VXRepeatingHeaderModePopup::setHeaderRowCount(uint64_t count)
{
    if (count == headerRowCount_)
        return;
    headerRowCount_ = count;
    configureMenu();
}

void VXRepeatingHeaderModePopup::configureMenu()
{
    // Holds its own reference because removeAllItems() drops the items, and the mode with them if
    // nothing else keeps it.
    const pf::Ref<pf::Object> selected(repeatingHeaderMode());
    removeAllItems();
    auto addMode = [this](const pf::Ref<VXNewTableRepeatingHeaderMode>& mode) { tppAddItem(*this, mode->uiLabel(), mode); };
    addMode(VXNewTableRepeatingHeaderMode::none());
    // With 2 header rows the menu has six entries: no repeat, a separator, all, a separator, then
    // rows 1 and 2. With none it has just the first.
    if (headerRowCount_ > 0) {
        menu().addSeparator();
        addMode(VXNewTableRepeatingHeaderMode::all());
        menu().addSeparator();
        for (uint64_t row = 1; row <= headerRowCount_; ++row)
            addMode(VXNewTableRepeatingHeaderMode::repeatingHeaderModeWithNumber(int64_t(row)));
    }
    // The mode shown before stays shown while the new menu has it.
    selectItemAtIndex(0);
    // If row 3 was selected and the count drops to 2, no item matches and the first item, selected
    // just above, remains.
    if (auto* mode = pf::as<VXNewTableRepeatingHeaderMode>(selected.get()))
        setRepeatingHeaderMode(mode);
}

VXNewTableRepeatingHeaderMode* VXRepeatingHeaderModePopup::repeatingHeaderMode() const
{
    return pf::as<VXNewTableRepeatingHeaderMode>(tppSelectedValue(*this));
}

void VXRepeatingHeaderModePopup::setRepeatingHeaderMode(const VXNewTableRepeatingHeaderMode* mode)
{
    // A null mode or one not in the menu changes nothing, so the header row count should be set
    // before the mode.
    if (mode)
        tppSelectFirst(*this, [mode](const pf::Object* value) { return mode->isEqual(value); }, false);
}

// ---- inner padding ----

VXCellPaddingPopup::VXCellPaddingPopup(const pf::Rect& frame) : pf::ui::PopUpButton(frame)
{
    removeAllItems();
    tppAddItem(*this, VXLocalizedString("None"), pf::numDouble(0));
    menu().addSeparator();
    const struct {
        const char* title;
        double points;
    } paddings[] = {{"1 pt", 1}, {"2 pt", 2}, {"3 pt", 3}, {"4 pt", 4}, {"5 pt", 5}};
    for (const auto& padding : paddings)
        tppAddItem(*this, VXLocalizedString(padding.title), pf::numDouble(padding.points));
    selectItemAtIndex(0);
}

double VXCellPaddingPopup::cellPadding() const { return pf::doubleValue(tppSelectedValue(*this), 0); }

void VXCellPaddingPopup::setCellPadding(double padding)
{
    // The comparison is exact: 2.5 matches no item and the old selection stays. The fallback of -1
    // keeps an item without a number from passing for a padding of 0.
    tppSelectFirst(*this, [padding](const pf::Object* value) { return pf::doubleValue(value, -1) == padding; }, false);
}

// ---- vertical alignment ----

VXCellVerticalAlignmentPopup::VXCellVerticalAlignmentPopup(const pf::Rect& frame) : pf::ui::PopUpButton(frame)
{
    removeAllItems();
    const char* titles[] = {"Top", "Middle", "Bottom", "Justify"};
    // The index is both the alignment value and the place of its title, so the order of the titles
    // must follow the values.
    for (int32_t value = 0; value < 4; ++value)
        tppAddItem(*this, VXLocalizedString(titles[value]),
                   pf::Ref<pf::Object>(VXCellVerticalAlignment::cellVerticalAlignmentWithValue(value)));
    selectItemAtIndex(0);
}

VXCellVerticalAlignment* VXCellVerticalAlignmentPopup::cellVerticalAlignment() const
{
    return pf::as<VXCellVerticalAlignment>(tppSelectedValue(*this));
}

void VXCellVerticalAlignmentPopup::setCellVerticalAlignment(const VXCellVerticalAlignment* alignment)
{
    if (!alignment) {
        selectItemAtIndex(NoSelection);
        return;
    }
    // Unlike the other two pop-ups, an alignment found in no item clears the selection, as null
    // does above.
    tppSelectFirst(*this, [alignment](const pf::Object* value) { return alignment->isEqual(value); }, true);
}
