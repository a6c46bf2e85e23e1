/*
 * Keeps the one slot for the text layout: registerShared installs into it, and shared reads
 * whichever layout is current there.
 */
#include "structures/objects/VXSingleFrameTextLayout.h"

namespace {
}

VXSingleFrameTextLayout::Slot& VXSingleFrameTextLayout::slot()
{
    static Slot installedAndActive;
    return installedAndActive;
}

const VXSingleFrameTextLayout* VXSingleFrameTextLayout::shared()
{
    return slot().current();
}

void VXSingleFrameTextLayout::registerShared(const VXSingleFrameTextLayout* layout)
{
    slot().install(layout);
}
