/*
 * Keeps the process-wide pointer through which line layout reaches the table layouter; the slot is
 * constant-initialized, so it is ready before any start-up code registers.
 */
#include "layout/frames/VXTableRowGroupLayouter.h"

#include "foundation/services/VXProcessSlot.h"

namespace {

VXProcessSlot<const VXTableRowGroupLayouter*>& registeredTableLayouterSlot()
{
    static constinit VXProcessSlot<const VXTableRowGroupLayouter*> slot{"VXTableRowGroupLayouter"};
    return slot;
}

} // namespace

const VXTableRowGroupLayouter* VXTableRowGroupLayouter::shared() { return registeredTableLayouterSlot().load(); }

void VXTableRowGroupLayouter::registerShared(const VXTableRowGroupLayouter* layouter)
{
    registeredTableLayouterSlot().store(layouter);
}
