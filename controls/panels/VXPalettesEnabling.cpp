/*
 * Keeps one handler for the whole program and passes enable and disable calls on to it.
 */
#include "controls/panels/VXPalettesEnabling.h"

std::function<void(bool enabled)>& VXPalettesEnabledHandler()
{
    static std::function<void(bool)> handler;
    return handler;
}

void VXSetPalettesEnabled(bool enabled)
{
    if (const auto& handler = VXPalettesEnabledHandler())
        handler(enabled);
}
