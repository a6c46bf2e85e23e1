#include "document/flow/VXPageThumbnailRenderer.h"

#include <atomic>

namespace {

std::atomic<const VXPageThumbnailRenderer*> registeredPageThumbnailRenderer{nullptr};

} // namespace

const VXPageThumbnailRenderer* VXPageThumbnailRenderer::shared()
{
    return registeredPageThumbnailRenderer.load(std::memory_order_acquire);
}

void VXPageThumbnailRenderer::registerShared(const VXPageThumbnailRenderer* renderer)
{
    registeredPageThumbnailRenderer.store(renderer, std::memory_order_release);
}
