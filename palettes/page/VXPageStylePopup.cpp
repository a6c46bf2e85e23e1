/*
 * Lists the page styles of a style set as items that carry the styles themselves, so the choice is
 * read back from the selected item. Changing the set or the none item rebuilds the menu without a
 * shown style; setPageStyle rebuilds it around a style and then selects that.
 */
#include "palettes/page/VXPageStylePopup.h"

#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "controls/popups/VXEnumMenu.h"

#include "pf/ui/Menu.h"

VXPageStylePopup::VXPageStylePopup(const pf::Rect& frame) : PopUpButton(frame)
{
    buildMenu(nullptr);
    observer_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXStyleSetManagerChangedPageStyleContainmentNotification, nullptr,
        [this](const pf::Notification&) { setPageStyle(pageStyle()); });
}

// The observer's callback captures this object, so it must be removed before the pop-up is gone.
VXPageStylePopup::~VXPageStylePopup() { pf::NotificationCenter::defaultCenter().removeObserver(observer_); }

QString VXPageStylePopup::noneItemString() const
{
    return noneItemString_.isEmpty() ? VXLocalizedString("None") : noneItemString_;
}

void VXPageStylePopup::setStyleSet(VXStyleSet* styleSet)
{
    if (styleSet == styleSet_.get())
        return;
    styleSet_ = pf::Ref<VXStyleSet>(styleSet);
    buildMenu(nullptr);
}

void VXPageStylePopup::setShowsNoneItemItemString(bool show, const QString& title)
{
    showNoneItem_ = show;
    noneItemString_ = title;
    buildMenu(nullptr);
}

void VXPageStylePopup::buildMenu(const VXPageStyle* shownStyle)
{
    pf::ui::Menu& items = menu();
    items.removeAllItems();
    if (showNoneItem_) {
        items.addItemWithTitle(noneItemString());
        items.addSeparator();
    }
    const VXStyleSetStyleArray* styles = styleSet_ ? styleSet_->pageStylesArray() : nullptr;
    for (size_t i = 0; styles && i < styles->count(); ++i) {
        auto* style = dynamic_cast<VXPageStyle*>(styles->styleAtIndex(i));
        // Entries that are not page styles are left out.
        if (!style)
            continue;
        if (style->styleName() == QStringLiteral("-"))
            items.addSeparator();
        else
            VXAddValueItem(items, style->uiName(styleSet_.get()), pf::Ref<pf::Object>(style));
    }
    // A style the set does not hold (a private one) still shows.
    if (shownStyle && !(styles && styles->containsStyle(shownStyle))) {
        items.addSeparator();
        VXAddValueItem(items, shownStyle->uiName(styleSet_.get()),
                       pf::Ref<pf::Object>(const_cast<VXPageStyle*>(shownStyle)));
    }
}

VXPageStyle* VXPageStylePopup::pageStyle() const
{
    const pf::ui::MenuItem* item = selectedItem();
    return item ? dynamic_cast<VXPageStyle*>(item->representedObject.get()) : nullptr;
}

void VXPageStylePopup::setPageStyle(const VXPageStyle* style)
{
    // A missing set is only logged: the menu is still built, with the given style as its one
    // value.
    if (!styleSet_)
        VXLog_imp(1, "VXPageStylePopup: no style set set");
    buildMenu(style);
    // The index is looked up after the rebuild, since the rebuild replaces all items. For no
    // style, index 0 is the none item if it is shown, otherwise the first entry.
    selectItemAtIndex(style ? indexOfItemWithRepresentedObject(style) : 0);
}
