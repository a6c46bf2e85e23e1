#include "layout/frames/VXTableRowGroupLayouter.h"

#include "foundation/services/VXProcessSlot.h"

namespace {

VXProcessSlot<const VXTableRowGroupLayouter*>& registeredSlot()
{
    static constinit VXProcessSlot<const VXTableRowGroupLayouter*> slot{"VXTableRowGroupLayouter"};
    return slot;
}

} // namespace

const VXTableRowGroupLayouter* VXTableRowGroupLayouter::shared() { return registeredSlot().load(); }

void VXTableRowGroupLayouter::registerShared(const VXTableRowGroupLayouter* layouter)
{
    registeredSlot().store(layouter);
}
