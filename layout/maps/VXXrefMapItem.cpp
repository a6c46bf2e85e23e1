/*
 * Supplies the fallback answers for item kinds that lack an override: each logs the gap, then
 * returns null, zero or false, or ignores the value given.
 */
#include "layout/maps/VXXrefMapItem.h"

#include "foundation/logging/VXLog.h"

pf::Object* VXXrefMapItem::kimboaInfo() const
{
    VXLog_imp(1, "VXXrefMapItem: kimboaInfo not implemented by subclass");
    return nullptr;
}

int32_t VXXrefMapItem::xRefItemType() const
{
    VXLog_imp(1, "VXXrefMapItem: xRefItemType not implemented by subclass");
    // Zero equals none of the item types, which start at 1.
    return 0;
}

bool VXXrefMapItem::isPotentiallyProblemetaicReference() const
{
    VXLog_imp(1, "VXXrefMapItem: isPotentiallyProblemetaicReference not implemented by subclass");
    return false;
}

void VXXrefMapItem::setIsPotentiallyProblematicReference(bool)
{
    VXLog_imp(1, "VXXrefMapItem: setIsPotentiallyProblematicReference not implemented by subclass");
}
