#pragma once
// The table commands as menus show them: each command's title (a
// localization key) and image name, and the items of the "Table Commands"
// submenu in their order, separators between the groups.
#include "structures/shared/VXContextualActionItem.h"
#include "text/commands/VXCommand.h"

#include <functional>
#include <vector>

// The command's localization key and image name; empty for a number that
// is no command.
QString VXTableCommandTitleKey(int32_t command);
QString VXTableCommandImageName(int32_t command);

// The submenu's entries in order: command numbers, 0 for a separator.
const std::vector<int32_t>& VXTableCommandMenuOrder();

// The submenu's items: one per command, titled with its localized title,
// with its image, the target and command and the command number as the
// represented object, enabled as `validation` answers (always without one);
// a separator item where the order has one. The interface puts them under
// an item titled with the localized "Table Commands".
std::vector<pf::Ref<VXContextualActionItem>> VXTableCommandItemsWithTargetCommandValidation(
    pf::Object* target, VXCommand command, const std::function<bool(int32_t)>& validation);
