/*
 * Builds note pointers as plain values; the empty one is the least pointer of identifier 0,
 * sharing its pf::NotFound location.
 */
#include "layout/notes/VXNotePointer.h"

#include "pf/Geometry.h"

VXNotePointer VXNotePointerMake(uint64_t runtimeID, VXTextLocation textLocation)
{
    return VXNotePointer{runtimeID, textLocation};
}

VXNotePointer VXNotePointerMakeEmpty() { return VXNotePointerMakeMin(0); }

VXNotePointer VXNotePointerMakeMin(uint64_t runtimeID)
{
    return VXNotePointer{runtimeID, VXTextLocationMakePlain(pf::NotFound)};
}
