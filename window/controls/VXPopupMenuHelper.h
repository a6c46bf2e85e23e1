#pragma once
// Pops a menu up at a mouse event and answers which item was chosen. Every
// item is pointed at the helper, which only records the choice, so a menu
// shown this way is shown once; callers build a new menu each time.

#include "pf/ui/Events.h"
#include "pf/ui/Menu.h"
#include "pf/ui/View.h"

#include <cstdint>

class VXPopupMenuHelper {
public:
    // The chosen item's index, or -1 when the menu was dismissed. The menu
    // opens at the event's location with the given item there.
    static int64_t popupMenuInViewWithEventSelectedItemIndex(pf::ui::Menu& menu, const pf::ui::View& view,
                                                            const pf::ui::MouseEvent& event, int64_t selectedIndex);
    // What an item does once pointed at the helper.
    void itemAction(pf::ui::MenuItem& sender) { lastSender_ = &sender; }
    pf::ui::MenuItem* lastSender() const { return lastSender_; }

    // Points the menu's items at the helper (kept alive by the items).
    static std::shared_ptr<VXPopupMenuHelper> pointItemsOfMenu(pf::ui::Menu& menu);
    // The index of the recorded item, or -1.
    static int64_t indexOfChoice(const pf::ui::Menu& menu, const VXPopupMenuHelper& helper);

private:
    pf::ui::MenuItem* lastSender_ = nullptr;
};
