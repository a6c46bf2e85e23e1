/*
 * Turns a pop-up menu into a call that answers with an index. Each item's action is replaced by
 * one that records the item, the menu is popped up, and the recorded pointer is then looked up in
 * the item list.
 */
#include "window/controls/VXPopupMenuHelper.h"

#include <memory>

std::shared_ptr<VXPopupMenuHelper> VXPopupMenuHelper::pointItemsOfMenu(pf::ui::Menu& menu)
{
    auto helper = std::make_shared<VXPopupMenuHelper>();
    for (const std::unique_ptr<pf::ui::MenuItem>& item : menu.items())
        item->action = [helper](pf::ui::MenuItem& sender) { helper->itemAction(sender); };
    return helper;
}

int64_t VXPopupMenuHelper::indexOfChoice(const pf::ui::Menu& menu, const VXPopupMenuHelper& helper)
{
    const auto& items = menu.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == helper.lastSender())
            return int64_t(i);
    return -1;
}

int64_t VXPopupMenuHelper::popupMenuInViewWithEventSelectedItemIndex(pf::ui::Menu& menu, const pf::ui::View& view,
                                                                    const pf::ui::MouseEvent& event, int64_t selectedIndex)
{
    std::shared_ptr<VXPopupMenuHelper> helper = pointItemsOfMenu(menu);
    const auto& items = menu.items();
    // An index below 0 or past the last item gives null, so the menu opens with no item named for
    // the pointer's place.
    const pf::ui::MenuItem* positioned =
        selectedIndex >= 0 && size_t(selectedIndex) < items.size() ? items[size_t(selectedIndex)].get() : nullptr;
    menu.popUp(view, event.location, positioned);
    return indexOfChoice(menu, *helper);
}
