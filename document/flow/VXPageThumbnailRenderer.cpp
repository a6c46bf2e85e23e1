/*
 * Holds one slot for the whole program, created on first use, through which renderers are
 * installed and looked up.
 */
#include "document/flow/VXPageThumbnailRenderer.h"

VXPageThumbnailRenderer::Slot& VXPageThumbnailRenderer::slot()
{
    static Slot installedAndActive;
    return installedAndActive;
}

const VXPageThumbnailRenderer* VXPageThumbnailRenderer::shared()
{
    return slot().current();
}

void VXPageThumbnailRenderer::registerShared(const VXPageThumbnailRenderer* renderer)
{
    slot().install(renderer);
}
