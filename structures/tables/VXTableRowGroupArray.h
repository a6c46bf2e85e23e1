#pragma once
// The row groups of one table, in order: what the table's text holds as its
// run of row-group placeholders.

#include "pf/Object.h"

#include <vector>

class VXNewTableRowGroup;
// The row groups of one table, in order.
using VXTableRowGroupArray = std::vector<pf::Ref<VXNewTableRowGroup>>;
