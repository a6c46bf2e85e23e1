/*
 * Implements the lists as thin wrappers over vectors, created and destroyed through paired
 * Allocate and Dispose functions. Ownership nests: disposing a VXFIL disposes its VXFI members,
 * and each of those its VXIA.
 */
#include "typesetting/opentype/VXOTLists.h"

#include <algorithm>

VXTA* VXTA_Allocate() { return new VXTA; }
void VXTA_Dispose(VXTA* list) { delete list; }

void VXTA_InsertTag(VXTA* list, uint32_t tag, uint16_t index)
{
    // An index past the end appends: index 9 in a list of three inserts at 3.
    size_t at = std::min<size_t>(index, list->tags.size());
    list->tags.insert(list->tags.begin() + at, tag);
}

void VXTA_AppendTag(VXTA* list, uint32_t tag) { list->tags.push_back(tag); }

void VXTA_RemoveTagAtIndex(VXTA* list, uint16_t index)
{
    if (index < list->tags.size())
        list->tags.erase(list->tags.begin() + index);
}

void VXTA_RemoveTag(VXTA* list, uint32_t tag)
{
    auto it = std::find(list->tags.begin(), list->tags.end(), tag);
    if (it != list->tags.end())
        list->tags.erase(it);
}

bool VXTA_ContainsTag(const VXTA* list, uint32_t tag)
{
    return list && std::find(list->tags.begin(), list->tags.end(), tag) != list->tags.end();
}

void VXTA_AddTagIfNotPresent(VXTA* list, uint32_t tag)
{
    if (!VXTA_ContainsTag(list, tag))
        list->tags.push_back(tag);
}

VXIA* VXIA_Allocate(bool sorted) { return new VXIA{{}, sorted}; }
void VXIA_Dispose(VXIA* list) { delete list; }

void VXIA_InsertIndice(VXIA* list, uint16_t value, uint16_t index)
{
    // The sorted flag is not consulted, so on a sorted list the caller must pick an index that
    // keeps the order VXIA_AddIndice searches by.
    size_t at = std::min<size_t>(index, list->indices.size());
    list->indices.insert(list->indices.begin() + at, value);
}

void VXIA_AddIndice(VXIA* list, uint16_t value)
{
    // Adding 5 to 2, 5, 9 puts it at index 2, after the equal entry.
    if (list->sorted)
        list->indices.insert(std::upper_bound(list->indices.begin(), list->indices.end(), value), value);
    else
        list->indices.push_back(value);
}

VXFI* VXFI_Allocate(uint32_t tag, uint16_t featureIndex) { return new VXFI{tag, featureIndex, VXIA_Allocate(true)}; }

void VXFI_Dispose(VXFI* info)
{
    if (!info)
        return;
    // The list is null once VXOTGetLookupArray has taken it, and deleting null does nothing.
    VXIA_Dispose(info->lookups);
    delete info;
}

VXFIL* VXFIL_Allocate() { return new VXFIL; }

void VXFIL_Dispose(VXFIL* list)
{
    if (!list)
        return;
    for (VXFI* f : list->features)
        VXFI_Dispose(f);
    delete list;
}

// The pointer itself is stored and the list now owns it, so an info must be added only once and
// not disposed separately.
void VXFIL_AddFeatureInfo(VXFIL* list, VXFI* info) { list->features.push_back(info); }
