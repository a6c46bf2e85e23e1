/*
 * Gives the offset a container's lines count from, bypassing subclass overrides of logicalOffset
 * for a VXStrikeBox.
 */
#include "text-editing/accessors/VXLineCoordinateOrigin.h"

#include "strikes/box/VXStrikeBox.h"

int64_t VXLineCoordinateOrigin(const VXStrikeContainer* container)
{
    if (auto* box = dynamic_cast<const VXStrikeBox*>(container))
        return int64_t(box->VXStrikeBox::logicalOffset());
    return int64_t(container->logicalOffset());
}
