#include "find-ui/strip/VXLabeledSeparatorMenuItem.h"

namespace {

// Marks the section titles among a menu's items; no other item of the menus
// that hold them uses tags.
constexpr int kLabeledSeparatorTag = 0x5EC7;

} // namespace

std::unique_ptr<pf::ui::MenuItem> VXLabeledSeparatorMenuItem(const QString& title)
{
    auto item = std::make_unique<pf::ui::MenuItem>(title);
    item->enabled = false;
    item->tag = kLabeledSeparatorTag;
    return item;
}

bool VXIsLabeledSeparatorMenuItem(const pf::ui::MenuItem& item)
{
    return !item.isSeparator && item.tag == kLabeledSeparatorTag && !item.action;
}
