/*
 * Maps note positions 2 to 4 onto position 2, leaving others unchanged.
 */
#include "attributes/enums/VXNoteEnums.h"

VXNotePosition* VXNotePosition::notePositionByLimitingForOldValues() const
{
    if (value() >= 2 && value() <= 4)
        return notePositionWithValue(2);
    // Returns this very shared instance, so comparison by identity still holds.
    return const_cast<VXNotePosition*>(this);
}
