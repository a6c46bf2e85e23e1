#pragma once
// The TrueType 'kern' table: pair kerning for fonts without OpenType
// positioning. Both layouts are read: the older one (16-bit version 0 and
// table count, 6-byte subtable headers) and the newer one (32-bit version
// 0x00010000 and count, 8-byte headers). Format-0 subtables are kept as pair
// lists keyed by left × 65536 + right, sorted by key; other formats are kept
// by coverage only and never contribute.
//
// Every length, count and offset is checked against the table: a subtable
// header that does not fit, or whose length is shorter than its header, ends
// the list there; a format-0 subtable whose pair count runs past its bytes
// keeps the pairs that are there.

#include "typesetting/fonts/VXFontTableSpan.h"

#include <QString>

#include <cstdint>
#include <vector>

struct VXKernPair {
    uint32_t key;    // left × 65536 + right
    int16_t value;   // font units
};

struct VXKernSubtable {
    uint16_t coverage = 0;
    bool isFormat0 = false;
    std::vector<VXKernPair> pairs;   // format 0 only, sorted by key
};

struct VXKern {
    bool newFormat = false;
    bool valid = false;   // the font had kern bytes
    std::vector<VXKernSubtable> subtables;
};

// Reads a copy of the table; an empty span gives a table that is not valid.
VXKern* VXKern_New(VXFontTableSpan table);
void VXKern_Dispose(VXKern* kern);
bool VXKern_Valid(const VXKern* kern);
// The sum of the pair's values over every subtable that takes part, in font
// units (16-bit, as the table stores them).
int16_t VXKern_Kern(const VXKern* kern, uint16_t left, uint16_t right);
// The value of one format-0 subtable's pair; 0 when absent.
int16_t Format0_Kern(const VXKernSubtable& subtable, uint32_t key);
// Names the format, the number of tables and each subtable's coverage.
QString VXKern_Description(const VXKern* kern);
// Whether every format-0 subtable is in key order; logs the first fault
// (or that the check passed) when verbose logging is on.
bool VXKern_CheckOrder(const VXKern* kern);
