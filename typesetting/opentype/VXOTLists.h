// Small growable lists in which the layout tables answer questions: tags
// (VXTA), lookup or type indices (VXIA, optionally kept sorted), a feature
// with its lookups (VXFI) and a list of those (VXFIL).
#pragma once

#include <cstdint>
#include <vector>

struct VXTA {
    std::vector<uint32_t> tags;
};
VXTA* VXTA_Allocate();
void VXTA_Dispose(VXTA* list);
void VXTA_InsertTag(VXTA* list, uint32_t tag, uint16_t index);
void VXTA_AppendTag(VXTA* list, uint32_t tag);
void VXTA_RemoveTagAtIndex(VXTA* list, uint16_t index);   // an index past the end changes nothing
void VXTA_RemoveTag(VXTA* list, uint32_t tag);            // the first equal tag
void VXTA_AddTagIfNotPresent(VXTA* list, uint32_t tag);
bool VXTA_ContainsTag(const VXTA* list, uint32_t tag);

struct VXIA {
    std::vector<uint16_t> indices;
    bool sorted;
};
VXIA* VXIA_Allocate(bool sorted);
void VXIA_Dispose(VXIA* list);
void VXIA_InsertIndice(VXIA* list, uint16_t value, uint16_t index);
// Sorted: after every entry not greater than the value; unsorted: appended.
void VXIA_AddIndice(VXIA* list, uint16_t value);

struct VXFI {
    uint32_t tag;
    uint16_t featureIndex;
    VXIA* lookups;   // sorted
};
VXFI* VXFI_Allocate(uint32_t tag, uint16_t featureIndex);
void VXFI_Dispose(VXFI* info);

struct VXFIL {
    std::vector<VXFI*> features;
};
VXFIL* VXFIL_Allocate();
void VXFIL_Dispose(VXFIL* list);   // disposes the members too
void VXFIL_AddFeatureInfo(VXFIL* list, VXFI* info);
