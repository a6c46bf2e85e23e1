/*
 * Hands out activation tokens from one atomic counter, so threads get distinct numbers without a
 * lock.
 */
#include "foundation/services/VXServiceSlot.h"

uint64_t VXNextServiceActivationToken()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
