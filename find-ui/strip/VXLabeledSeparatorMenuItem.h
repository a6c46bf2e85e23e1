#pragma once
// A section title in a menu: an item that shows its title, does nothing and
// is never enabled. Code that re-enables a menu's items asks
// VXIsLabeledSeparatorMenuItem to leave these alone.

#include "pf/ui/Menu.h"

#include <QString>

#include <memory>

std::unique_ptr<pf::ui::MenuItem> VXLabeledSeparatorMenuItem(const QString& title);
bool VXIsLabeledSeparatorMenuItem(const pf::ui::MenuItem& item);
