#pragma once
// A note named by its runtime identifier and the place of its reference in
// the text, as the editors and the maps refer to a note after a flow.

#include "model/text/locations/VXTextLocation.h"

#include <cstdint>

struct VXNotePointer {
    uint64_t runtimeID = 0;
    VXTextLocation textLocation;
};

VXNotePointer VXNotePointerMake(uint64_t runtimeID, VXTextLocation textLocation);
// No note: identifier 0 at the plain location pf::NotFound.
VXNotePointer VXNotePointerMakeEmpty();
// The least pointer of a note: its identifier at the plain location pf::NotFound.
VXNotePointer VXNotePointerMakeMin(uint64_t runtimeID);
