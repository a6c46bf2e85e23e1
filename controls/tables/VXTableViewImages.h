#pragma once
// The small pictures of the list views: the collapse mark of an editor box
// (light and dark), and the checkmark and mixed-state dash of the simple
// list, plain and inverted for selected rows. Drawn in code, like the
// interface's other symbols.

#include "controls/images/VXControlImage.h"

#include <memory>

std::shared_ptr<const VXControlImage> VXTableViewItemCollapseImage(bool dark);
// "table_view_checkmark", "table_view_minus" and their "_inv" forms.
std::shared_ptr<const VXControlImage> VXTableViewStateImage(bool mixed, bool inverted);
