// The 256-entry tables of the single-byte encodings: the code point of each
// byte, U+FFFD where the encoding has none. Made by
// generator/make_encoding_tables.py (VXEncodingTables.cpp).
#pragma once

#include <cstdint>

// A conversion to Unicode indexes one of these tables with the byte itself, and a conversion from
// Unicode searches the same table for the unit and takes its index, so a single array serves both
// directions. When a code point occurs twice, the search finds the lower byte. Entries are 16 bits
// wide, so no character beyond U+FFFF can occur. The order follows the encoding numbers that
// VXEncodingTableForValue maps to these names.
extern const uint16_t gRomanMacTable[256];
extern const uint16_t gRomanISOTable[256];
extern const uint16_t gRomanWindowsTable[256];
extern const uint16_t gHebrewMacTable[256];
extern const uint16_t gHebrewISOTable[256];
extern const uint16_t gHebrewWindowsTable[256];
extern const uint16_t gGreekMacTable[256];
extern const uint16_t gGreekISOTable[256];
extern const uint16_t gGreekWindowsTable[256];
extern const uint16_t gCyrillicMacTable[256];
extern const uint16_t gCyrillicISOTable[256];
extern const uint16_t gCyrillicWindowsTable[256];
extern const uint16_t gCentralEuropeanMacTable[256];
extern const uint16_t gCentralEuropeanISOTable[256];
extern const uint16_t gCentralEuropeanWindowsTable[256];
extern const uint16_t gArabicMacTable[256];
extern const uint16_t gArabicISOTable[256];
extern const uint16_t gArabicWindowsTable[256];
extern const uint16_t gFarsiMacTable[256];
extern const uint16_t gSymbolTable[256];
extern const uint16_t gTurkishMacTable[256];
extern const uint16_t gTurkishISOTable[256];
extern const uint16_t gTurkishWindowsTable[256];
extern const uint16_t gBalticISOTable[256];
extern const uint16_t gBalticWindowsTable[256];
extern const uint16_t gCroatianMacTable[256];
extern const uint16_t gIcelandicMacTable[256];
extern const uint16_t gRomanianMacTable[256];
extern const uint16_t gUkrainianISOTable[256];
extern const uint16_t gDingbatsTable[256];
