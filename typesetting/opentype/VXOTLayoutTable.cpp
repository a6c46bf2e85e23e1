/*
 * Walks a layout table from script to language system to feature to lookup, and manages the handle
 * that holds its bytes. Positions count from the table's start, and 0 can mean "none" because the
 * header sits there. VXOTFindLangSys begins the path, featureAt resolves the feature indices found
 * on it, and VXOTGetLookup with VXOTLookupSubtable completes it. The lists returned by the
 * VXOTGet...Array functions are new and the caller's to dispose.
 */
#include "typesetting/opentype/VXOTLayoutTable.h"


#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Callers pass this tag to ask for a script's default LangSys, and VXOTGetLanguageArray lists it
// when there is one.
constexpr uint32_t kDefaultLanguage = 0x21212121;   // '!!!!'

size_t scriptListOffset(const VXOTBytes& t) { return t.u16(4); }
size_t featureListOffset(const VXOTBytes& t) { return t.u16(6); }
size_t lookupListOffset(const VXOTBytes& t) { return t.u16(8); }

// The Script table of a tag, or 0.
size_t findScript(const VXOTBytes& t, uint32_t script)
{
    const size_t list = scriptListOffset(t);
    if (list == 0)
        return 0;
    const size_t count = t.recordsInside(list + 2, t.u16(list), 6);
    for (size_t i = 0; i < count; ++i) {
        // A record is a 4-byte tag and a 16-bit offset from the list's start: with the list at 10,
        // record 2 is at 24 and its offset at 28.
        size_t record = list + 2 + 6 * i;
        if (t.u32(record) == script) {
            uint16_t offset = t.u16(record + 4);
            return offset ? list + offset : 0;
        }
    }
    return 0;
}

// The Feature table that a feature index names, and its tag.
size_t featureAt(const VXOTBytes& t, uint16_t featureIndex, uint32_t* tag)
{
    const size_t list = featureListOffset(t);
    if (list == 0 || featureIndex >= t.recordsInside(list + 2, t.u16(list), 6))
        return 0;
    const size_t record = list + 2 + 6 * size_t(featureIndex);
    *tag = t.u32(record);
    // The tag is already set when a zero offset makes the result 0, so callers must test the
    // result before using the tag.
    uint16_t offset = t.u16(record + 4);
    return offset ? list + offset : 0;
}

}   // namespace

void VXOTLayoutTableInit(VXOTLayoutTable* table, uint8_t* bytes, size_t size)
{
    table->bytes = VXFontTableSpan(bytes, size);
    table->owned = bytes;
    table->loggedFaults = 0;
    // Accelerators hold positions and lists read from the previous bytes, so they cannot outlive
    // them. The handle's pointer must be null or valid by now, as its member default ensures.
    delete table->accelerators;
    table->accelerators = new VXOTAcceleratorCache;
}

void VXOTLayoutTableInitWithSpan(VXOTLayoutTable* table, VXFontTableSpan span)
{
    table->bytes = span;
    table->owned = nullptr;
    table->loggedFaults = 0;
    delete table->accelerators;
    table->accelerators = new VXOTAcceleratorCache;
}

uint8_t* VXOTLayoutTableMakeWritable(VXOTLayoutTable* table)
{
    // Copies only on the first call for a borrowed table; later calls return the same buffer. An
    // empty table is not copied and yields null.
    if (!table->owned && !table->bytes.empty()) {
        auto* copy = static_cast<uint8_t*>(std::malloc(table->bytes.size()));
        if (!copy)
            throw std::bad_alloc();
        std::memcpy(copy, table->bytes.data(), table->bytes.size());
        // Besides taking over the copy, this replaces the accelerators, so a list obtained earlier
        // from VXOTFeatureLookups is gone.
        VXOTLayoutTableInit(table, copy, table->bytes.size());
    }
    return table->owned;
}

void VXOTLayoutTableFree(VXOTLayoutTable* table)
{
    // Freeing null does nothing, so borrowed tables pass through here too, and so does a second
    // call.
    std::free(table->owned);
    table->owned = nullptr;
    table->bytes = VXFontTableSpan();
    delete table->accelerators;
    table->accelerators = nullptr;
}

size_t VXOTFindLangSys(const VXOTBytes& t, uint32_t script, uint32_t language)
{
    const size_t scriptTable = findScript(t, script);
    if (scriptTable == 0)
        return 0;
    if (language != kDefaultLanguage) {
        const size_t count = t.recordsInside(scriptTable + 4, t.u16(scriptTable + 2), 6);
        for (size_t i = 0; i < count; ++i) {
            size_t record = scriptTable + 4 + 6 * i;
            if (t.u32(record) == language) {
                uint16_t offset = t.u16(record + 4);
                if (offset)
                    return scriptTable + offset;
                // The first record with the language decides; if its offset is zero, the script's
                // default is used.
                break;
            }
        }
    }
    const uint16_t defaultLangSys = t.u16(scriptTable);
    return defaultLangSys ? scriptTable + defaultLangSys : 0;
}

VXTA* VXOTGetScriptArray(const VXOTBytes& t)
{
    VXTA* tags = VXTA_Allocate();
    const size_t list = scriptListOffset(t);
    const size_t count = list ? t.recordsInside(list + 2, t.u16(list), 6) : 0;
    for (size_t i = 0; i < count; ++i)
        VXTA_AppendTag(tags, t.u32(list + 2 + 6 * i));
    return tags;
}

VXTA* VXOTGetLanguageArray(const VXOTBytes& t, uint32_t script)
{
    VXTA* tags = VXTA_Allocate();
    const size_t scriptTable = findScript(t, script);
    if (scriptTable == 0)
        return tags;
    // The default comes first and only if the script has one, so each listed language can be
    // passed back to VXOTFindLangSys.
    if (t.u16(scriptTable) != 0)
        VXTA_AppendTag(tags, kDefaultLanguage);
    const size_t count = t.recordsInside(scriptTable + 4, t.u16(scriptTable + 2), 6);
    for (size_t i = 0; i < count; ++i)
        VXTA_AppendTag(tags, t.u32(scriptTable + 4 + 6 * i));
    return tags;
}

VXTA* VXOTGetFeatureArray(const VXOTBytes& t, uint32_t script, uint32_t language)
{
    VXTA* tags = VXTA_Allocate();
    const size_t langSys = VXOTFindLangSys(t, script, language);
    if (langSys == 0)
        return tags;
    const size_t count = t.recordsInside(langSys + 6, t.u16(langSys + 4), 2);
    for (size_t i = 0; i < count; ++i) {
        uint32_t tag = 0;
        // Feature indices past the list or without a table are skipped. A tag named by several
        // indices appears once for each.
        if (featureAt(t, t.u16(langSys + 6 + 2 * i), &tag))
            VXTA_AppendTag(tags, tag);
    }
    return tags;
}

VXFI* VXOTGetFeatureInfo(const VXOTBytes& t, uint32_t script, uint32_t language, uint32_t feature)
{
    const size_t langSys = VXOTFindLangSys(t, script, language);
    if (langSys == 0)
        return nullptr;
    const size_t count = t.recordsInside(langSys + 6, t.u16(langSys + 4), 2);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t featureIndex = t.u16(langSys + 6 + 2 * i);
        uint32_t tag = 0;
        const size_t featureTable = featureAt(t, featureIndex, &tag);
        // The first feature of this LangSys with the tag wins; later ones with the same tag are
        // not merged in.
        if (featureTable == 0 || tag != feature)
            continue;
        VXFI* info = VXFI_Allocate(tag, featureIndex);
        const size_t lookupCount = t.recordsInside(featureTable + 4, t.u16(featureTable + 2), 2);
        // Filling the vector directly bypasses VXIA_AddIndice, so the list is in order only after
        // the sort below. Duplicates stay: 7, 2, 7 becomes 2, 7, 7.
        std::vector<uint16_t>& lookups = info->lookups->indices;
        lookups.reserve(lookupCount);
        for (size_t k = 0; k < lookupCount; ++k)
            lookups.push_back(t.u16(featureTable + 4 + 2 * k));
        std::sort(lookups.begin(), lookups.end());   // what adding each to the sorted list gives
        return info;
    }
    return nullptr;
}

VXIA* VXOTGetLookupArray(const VXOTBytes& t, uint32_t script, uint32_t language, uint32_t feature)
{
    VXFI* info = VXOTGetFeatureInfo(t, script, language, feature);
    // A missing feature gives an empty list here, where VXOTGetFeatureInfo gives null.
    if (!info)
        return VXIA_Allocate(true);
    VXIA* lookups = info->lookups;
    // Detaching the list passes it to the caller; otherwise VXFI_Dispose would delete what is
    // about to be returned.
    info->lookups = nullptr;
    VXFI_Dispose(info);
    return lookups;
}

const std::vector<uint16_t>* VXOTFeatureLookups(VXOTLayoutTable& table, uint32_t script, uint32_t language,
                                                uint32_t feature)
{
    // The list belongs to the cache and must not be freed by the caller. It lasts until the table
    // is freed or initialised again.
    return table.accelerators ? table.accelerators->featureLookups(table.view(), script, language, feature) : nullptr;
}

bool VXOTHasFeature(const VXOTBytes& t, uint32_t script, uint32_t language, uint32_t feature)
{
    // A feature with no lookups still counts as present, which the empty list from
    // VXOTGetLookupArray cannot show.
    VXFI* info = VXOTGetFeatureInfo(t, script, language, feature);
    VXFI_Dispose(info);
    return info != nullptr;
}

uint16_t VXOTLookupCount(const VXOTBytes& t)
{
    const size_t list = lookupListOffset(t);
    return list ? uint16_t(t.recordsInside(list + 2, t.u16(list), 2)) : 0;
}

VXOTLookup VXOTGetLookup(const VXOTBytes& t, uint16_t lookupIndex)
{
    const size_t list = lookupListOffset(t);
    if (list == 0 || lookupIndex >= t.recordsInside(list + 2, t.u16(list), 2))
        return {0, 0, 0, 0};
    const uint16_t offset = t.u16(list + 2 + 2 * size_t(lookupIndex));
    if (offset == 0)
        return {0, 0, 0, 0};
    const size_t lookup = list + offset;
    // Type, flag and subtable count are followed by the subtable offsets at 6.
    return {lookup, t.u16(lookup), t.u16(lookup + 2), uint16_t(t.recordsInside(lookup + 6, t.u16(lookup + 4), 2))};
}

size_t VXOTLookupSubtable(const VXOTBytes& t, const VXOTLookup& lookup, uint16_t k)
{
    // The index is not checked here, so callers keep k below subtableCount. For a lookup at 100, k
    // = 2 reads at 110, and an offset of 40 there gives 140.
    const uint16_t offset = t.u16(lookup.offset + 6 + 2 * size_t(k));
    return offset ? lookup.offset + offset : 0;
}

VXIA* VXOTGetLookupAndSubtableTypes(const VXOTBytes& t, uint16_t lookupIndex, uint16_t extensionType)
{
    VXIA* types = VXIA_Allocate(false);
    const VXOTLookup lookup = VXOTGetLookup(t, lookupIndex);
    if (lookup.offset == 0)
        return types;
    VXIA_AddIndice(types, lookup.type);
    for (uint16_t k = 0; k < lookup.subtableCount; ++k) {
        size_t subtable = VXOTLookupSubtable(t, lookup, k);
        // An extension subtable holds a 32-bit offset, counted from itself, to the real subtable:
        // at 140 with offset 1000, the format is read at 1140. The type listed first stays the
        // extension type.
        if (lookup.type == extensionType && subtable)
            subtable += t.u32(subtable + 4);
        VXIA_AddIndice(types, t.u16(subtable));
    }
    return types;
}
