// What GSUB and GPOS share: a copy of the table owned by its handle, and the
// ScriptList, FeatureList and LookupList that lead from a script, language
// and feature to lookups.
#pragma once

#include "typesetting/opentype/VXOTBytes.h"
#include "typesetting/opentype/VXOTLists.h"
#include "typesetting/opentype/VXOTLookupAccelerator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct VXOTLayoutTable {
    VXFontTableSpan bytes;      // the font's table, or the owned copy
    uint8_t* owned = nullptr;   // malloc'd copy this handle owns, if any
    uint32_t loggedFaults = 0;
    VXOTAcceleratorCache* accelerators = nullptr;   // filled as lookups are first applied

    VXOTBytes view() { return {bytes, &loggedFaults}; }
};

// Takes over a malloc'd table.
void VXOTLayoutTableInit(VXOTLayoutTable* table, uint8_t* bytes, size_t size);
// Reads the font's table in place (it lives as long as the font).
void VXOTLayoutTableInitWithSpan(VXOTLayoutTable* table, VXFontTableSpan span);
// Makes the table a copy of its own, so that it can be changed.
uint8_t* VXOTLayoutTableMakeWritable(VXOTLayoutTable* table);
void VXOTLayoutTableFree(VXOTLayoutTable* table);

// The LangSys table for a script and language (the script's default LangSys
// when the language has none), or 0 when there is none. There is no fall-back
// to another script.
size_t VXOTFindLangSys(const VXOTBytes& t, uint32_t script, uint32_t language);

VXTA* VXOTGetScriptArray(const VXOTBytes& t);
VXTA* VXOTGetLanguageArray(const VXOTBytes& t, uint32_t script);
VXTA* VXOTGetFeatureArray(const VXOTBytes& t, uint32_t script, uint32_t language);
VXFI* VXOTGetFeatureInfo(const VXOTBytes& t, uint32_t script, uint32_t language, uint32_t feature);
VXIA* VXOTGetLookupArray(const VXOTBytes& t, uint32_t script, uint32_t language, uint32_t feature);
// The same as a list kept with the table (none when there is no such feature).
const std::vector<uint16_t>* VXOTFeatureLookups(VXOTLayoutTable& table, uint32_t script, uint32_t language,
                                                uint32_t feature);
bool VXOTHasFeature(const VXOTBytes& t, uint32_t script, uint32_t language, uint32_t feature);

// A lookup of the LookupList.
struct VXOTLookup {
    size_t offset;   // of the Lookup table; 0 for an index past the list
    uint16_t type;
    uint16_t flag;
    uint16_t subtableCount;   // those whose offsets lie inside the table
};
VXOTLookup VXOTGetLookup(const VXOTBytes& t, uint16_t lookupIndex);
size_t VXOTLookupSubtable(const VXOTBytes& t, const VXOTLookup& lookup, uint16_t k);
uint16_t VXOTLookupCount(const VXOTBytes& t);
// The lookup type followed by each subtable's format.
VXIA* VXOTGetLookupAndSubtableTypes(const VXOTBytes& t, uint16_t lookupIndex, uint16_t extensionType);
