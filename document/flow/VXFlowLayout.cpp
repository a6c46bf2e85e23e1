#include "document/flow/VXFlowLayout.h"

#include <atomic>

namespace {

std::atomic<const VXFlowLayout*> registeredFlowLayout{nullptr};

} // namespace

const VXFlowLayout* VXFlowLayout::shared()
{
    return registeredFlowLayout.load(std::memory_order_acquire);
}

void VXFlowLayout::registerShared(const VXFlowLayout* layout)
{
    registeredFlowLayout.store(layout, std::memory_order_release);
}
