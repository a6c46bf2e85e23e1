/*
 * Holds one process-wide listener, which noting reads once, so clearing it meanwhile cannot lead
 * to a null call.
 */
#include "pf/WorkProgress.h"

#include <atomic>

namespace pf {

namespace {
std::atomic<WorkProgressListener> listener{nullptr};
}

void setWorkProgressListener(WorkProgressListener newListener) { listener.store(newListener); }

void noteWorkProgress()
{
    if (WorkProgressListener told = listener.load(std::memory_order_relaxed))
        told();
}

} // namespace pf
