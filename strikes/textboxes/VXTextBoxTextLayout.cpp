/*
 * Holds the one process-wide slot, built on the first call.
 */
#include "strikes/textboxes/VXTextBoxTextLayout.h"

VXTextBoxTextLayout::Slot& VXTextBoxTextLayout::slot()
{
    static Slot slot;
    return slot;
}
