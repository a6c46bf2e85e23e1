#pragma once
// What the note counters and columns ask of a note reference standing in a
// line: the note and the number it was set with. The note symbols of a
// line's notes answer it; a bare note found among a line's notes stands for
// itself without a number.

#include "pf/Object.h"

#include <cstdint>

class VXNote;

class VXNoteReference {
public:
    virtual ~VXNoteReference() = default;
    virtual VXNote* note() const = 0;
    virtual uint64_t noteIndex() const = 0;
};

// The note of a reference object (a VXNoteReference or a VXNote), or none.
VXNote* VXNoteOfReference(const pf::Object* reference);
