#pragma once
// The options a search is made with, and the texts of a document it visits.

#include <cstdint>

// Of these the matcher reads ignore case, ignore diacritics and whole
// words; every bit is handed to the nodes unchanged.
using VXMatchOptions = uint16_t;
enum : VXMatchOptions {
    VXMatchIgnoreCase = 1,
    VXMatchIgnoreDiacritics = 2,
    VXMatchLiteral = 4,
    VXMatchWholeWords = 8,
    VXMatchSearchFromTop = 16,
};

using VXMatchLocation = uint16_t;
enum : VXMatchLocation {
    VXMatchLocationMainText = 1,
    VXMatchLocationNotes = 2,
    VXMatchLocationAutotitles = 4,
    VXMatchLocationHeadersAndFooters = 8,
    VXMatchLocationCitations = 16,
    VXMatchLocationHyperlinks = 32,
    VXMatchLocationComments = 64,
    VXMatchLocationTextBoxes = 128,
    VXMatchLocationAll = 255,
    VXMatchLocationSelection = 0x4000,
};

// Stored values: the options cut to 16 bits; a location that is not one of
// the single values, all or the selection reads as all.
inline VXMatchOptions VXMatchOptionsValidate(uint32_t value) { return VXMatchOptions(value & 0xFFFF); }
inline VXMatchLocation VXMatchLocationValidate(uint32_t value)
{
    switch (value) {
    case 1: case 2: case 4: case 8: case 16: case 32: case 64: case 128: case 255: case 0x4000:
        return VXMatchLocation(value);
    default:
        return VXMatchLocationAll;
    }
}
