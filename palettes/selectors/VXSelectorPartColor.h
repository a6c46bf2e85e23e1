#pragma once
// The colour the corner and padding selectors draw a part in, set as both
// fill and stroke: one role for a selected part and one for the others,
// dimmed when the control is disabled, dark in the dark appearance.

#include "pf/GraphicsContext.h"

void VXSetSelectorPartColor(pf::GraphicsContext& context, bool selected, bool enabled, bool darkMode);
