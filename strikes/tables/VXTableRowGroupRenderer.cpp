/*
 * Keeps the shared row group renderer in one slot, made on first use, for both installing and
 * lookup.
 */
#include "strikes/tables/VXTableRowGroupRenderer.h"

VXTableRowGroupRenderer::Slot& VXTableRowGroupRenderer::slot()
{
    static Slot installedAndActive;
    return installedAndActive;
}

const VXTableRowGroupRenderer* VXTableRowGroupRenderer::shared()
{
    return slot().current();
}

void VXTableRowGroupRenderer::registerShared(const VXTableRowGroupRenderer* renderer)
{
    slot().install(renderer);
}
