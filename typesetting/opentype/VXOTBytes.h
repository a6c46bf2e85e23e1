// Reading a font's layout table in place, through the font's bounds-checked
// table span: offsets and counts come from the font file and may point
// anywhere, so a read outside the table answers 0, which every reader treats
// as "nothing here" (an empty list, an unknown format, a null offset).
#pragma once

#include "typesetting/fonts/VXFontTableSpan.h"

#include <cstddef>
#include <cstdint>

struct VXOTBytes {
    VXFontTableSpan span;
    // Faults already logged for this table (VXOTFault bits): a damaged table
    // is reported once, not once per glyph.
    uint32_t* loggedFaults = nullptr;

    bool contains(size_t at, size_t length) const { return span.contains(at, length); }
    uint16_t u16(size_t at) const { return span.u16(at); }
    int16_t s16(size_t at) const { return span.s16(at); }
    uint32_t u32(size_t at) const { return span.u32(at); }
    // How many of `declared` records of `recordSize` bytes from `first` lie
    // inside the table: a count is read from the font, and records past the
    // end would read as zeros (index 0, a null offset) that the table never
    // held, as many as 65,535 times over.
    size_t recordsInside(size_t first, size_t declared, size_t recordSize) const
    {
        if (first > span.size())
            return 0;
        const size_t room = (span.size() - first) / recordSize;
        return declared < room ? declared : room;
    }
};

// Kinds of damage, each logged once per table.
enum VXOTFault : uint32_t {
    VXOTFaultCoverageFormat = 1u << 0,
    VXOTFaultClassDefFormat = 1u << 1,
    VXOTFaultGSUBLookup = 1u << 2,
    VXOTFaultGPOSLookup = 1u << 3,
    VXOTFaultGDEFClassDef = 1u << 4,
    VXOTFaultGDEFMarkAttachClassDef = 1u << 5,
};

// True the first time a fault is met on a table (the caller then logs it).
inline bool VXOTFirstFault(const VXOTBytes& t, VXOTFault fault)
{
    if (!t.loggedFaults)
        return true;
    if (*t.loggedFaults & fault)
        return false;
    *t.loggedFaults |= fault;
    return true;
}
