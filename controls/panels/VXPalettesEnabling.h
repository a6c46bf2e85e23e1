#pragma once
// Modal panels of the controls disable every floating palette while they
// run. The palettes live above the controls, so their manager installs the
// function that does it; without one (tests, tools) nothing happens.

#include <functional>

// The installed function, empty until the palettes' owner sets it.
std::function<void(bool enabled)>& VXPalettesEnabledHandler();
// Calls the installed function, if any.
void VXSetPalettesEnabled(bool enabled);
