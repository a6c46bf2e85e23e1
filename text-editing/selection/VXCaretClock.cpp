/*
 * Holds the shared clock in an atomic pointer and never deletes what it points to.
 */
#include "text-editing/selection/VXCaretClock.h"

#include <atomic>

namespace {
std::atomic<VXCaretClock*> sharedCaretClock{nullptr};
}

VXCaretClock* VXCaretClock::shared() { return sharedCaretClock.load(); }

void VXCaretClock::setShared(VXCaretClock* clock) { sharedCaretClock.store(clock); }
