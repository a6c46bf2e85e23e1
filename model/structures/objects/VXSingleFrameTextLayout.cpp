/*
 * Keeps one process-wide layout behind an atomic pointer, so threads can register and read it
 * without a lock.
 */
#include "model/structures/objects/VXSingleFrameTextLayout.h"

#include <atomic>

namespace {
std::atomic<const VXSingleFrameTextLayout*> registeredSingleFrameLayout{nullptr};
}

const VXSingleFrameTextLayout* VXSingleFrameTextLayout::shared()
{
    // Null until a layout is registered.
    return registeredSingleFrameLayout.load();
}

void VXSingleFrameTextLayout::registerShared(const VXSingleFrameTextLayout* layout)
{
    // Only the pointer is kept, so the layout must outlive its use.
    registeredSingleFrameLayout.store(layout);
}
