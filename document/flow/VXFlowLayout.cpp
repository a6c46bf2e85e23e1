/*
 * Holds the one slot that registering and looking up a layout share.
 */
#include "document/flow/VXFlowLayout.h"

VXFlowLayout::Slot& VXFlowLayout::slot()
{
    // Made on first use, so static initialisers elsewhere may register.
    static Slot installedAndActive;
    return installedAndActive;
}

const VXFlowLayout* VXFlowLayout::shared()
{
    return slot().current();
}

void VXFlowLayout::registerShared(const VXFlowLayout* layout)
{
    slot().install(layout);
}
