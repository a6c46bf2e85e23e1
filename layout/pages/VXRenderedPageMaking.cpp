/*
 * Holds the one slot that installers and planned pages share.
 */
#include "layout/pages/VXRenderedPageMaking.h"

VXRenderedPageMaking::Slot& VXRenderedPageMaking::slot()
{
    // Built on the first call, so static initialisation order cannot matter.
    static Slot slot;
    return slot;
}
