// Reading a font's layout table in place. Every read is checked against the
// table's length: offsets and counts come from the font file and may point
// anywhere, so a read outside the table answers 0, which every reader treats
// as "nothing here" (an empty list, an unknown format, a null offset).
#pragma once

#include <cstddef>
#include <cstdint>

struct VXOTBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Faults already logged for this table (VXOTFault bits): a damaged table
    // is reported once, not once per glyph.
    uint32_t* loggedFaults = nullptr;

    bool contains(size_t at, size_t length) const { return at <= size && length <= size - at; }
    uint16_t u16(size_t at) const
    {
        return at < size && size - at >= 2 ? uint16_t((data[at] << 8) | data[at + 1]) : 0;
    }
    int16_t s16(size_t at) const { return int16_t(u16(at)); }
    uint32_t u32(size_t at) const { return (uint32_t(u16(at)) << 16) | u16(at + 2); }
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
