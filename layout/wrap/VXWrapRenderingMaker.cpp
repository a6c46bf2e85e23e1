/*
 * Holds the process-wide pointer to the one rendering maker; a later registration replaces the
 * earlier one.
 */
#include "layout/wrap/VXWrapRenderingMaker.h"

#include "foundation/services/VXProcessSlot.h"

#include <atomic>

namespace {

VXProcessSlot<VXWrapRenderingMaker*>& registeredSlot()
{
    // constinit sets the slot up before dynamic initialisers run, so registering from one of them
    // works.
    static constinit VXProcessSlot<VXWrapRenderingMaker*> slot{"VXWrapRenderingMaker"};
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
