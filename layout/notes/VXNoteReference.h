#pragma once
// What the note counters and columns read of a note reference standing in a
// line: the note symbol glypher that line setting made for it (its note and
// the number it was set with), or a bare note, which has no number.

#include "pf/Object.h"

#include <cstdint>

class VXNote;

// The note of a reference, or none.
VXNote* VXNoteOfReference(const pf::Object* reference);
// Whether the reference carries the number it was set with, and that number.
bool VXNoteIndexOfReference(const pf::Object* reference, uint64_t* noteIndex);
