/*
 * Holds one process-wide maker pointer in an atomic slot: registering replaces the earlier
 * pointer, and a lookup gives null until something is registered.
 */
#include "layout/engine/VXWrapRenderingMaker.h"

#include <atomic>

namespace {

std::atomic<VXWrapRenderingMaker*>& registeredSlot()
{
    static std::atomic<VXWrapRenderingMaker*> slot{nullptr};
    return slot;
}

} // namespace

void VXWrapRenderingMaker::registerMaker(VXWrapRenderingMaker* maker)
{
    registeredSlot().store(maker);
}

VXWrapRenderingMaker* VXWrapRenderingMaker::registeredMaker()
{
    return registeredSlot().load();
}
