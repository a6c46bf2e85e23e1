#pragma once
// The autotitles met in a text, in text order, each with the stream it
// counts in and the numbers it received (an entry), and the operations the
// autotitle map and the table-of-contents map share on them: lookups by
// offset (starting at a hint, where the caller's counting pointer stands),
// insertion, damage, and the conversions between text offsets and map
// locations. A map location is an entry's index; the location one past the
// last entry stands for the end of the text. "Not found" is pf::NotFound.

#include "document/maps/VXAutotitleStatesPath.h"
#include "document/maps/VXAutotitleStreamTables.h"
#include "foundation/records/VXTextRecords.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <cstdint>
#include <vector>

class VXAutotitle;

struct VXAutotitleMapEntry {
    uint64_t offset = 0;
    uint64_t streamIndex = 0;
    uint64_t identification = 0;
    pf::Ref<VXAutotitle> autotitle;
    // The autotitle's title as last seen; held through the autotitle.
    const pf::AttributedString* title = nullptr;
    int32_t marker = 0;
    // Null until numbered.
    VXAutotitleStatesPath* statesPath = nullptr;
};

void ame_init(VXAutotitleMapEntry* entry, uint64_t offset, uint64_t streamIndex);
void ame_terminate(VXAutotitleMapEntry* entry);
// Holds the new autotitle and path (letting go of the old ones) and takes
// the autotitle's identification and title.
void ame_set(VXAutotitleMapEntry* entry, VXAutotitle* autotitle, VXAutotitleStatesPath* path, int32_t marker);

struct VXAutotitleMapElementArray {
    std::vector<VXAutotitleMapEntry> entries;   // sorted by offset
    uint64_t capacity = 0;
    uint64_t totalTextLength = 0;
    uint64_t count() const { return entries.size(); }
};

VXAutotitleMapElementArray* amea_new();
void amea_free(VXAutotitleMapElementArray* array);
void amea_clear(VXAutotitleMapElementArray* array);
void amea_set_total_text_length(VXAutotitleMapElementArray* array, uint64_t length);
// The entry at exactly the offset.
uint64_t amea_lookup(const VXAutotitleMapElementArray* array, uint64_t offset, uint64_t hint);
// The first entry with a larger offset (after equal ones).
uint64_t amea_lookup_insertion_index(const VXAutotitleMapElementArray* array, uint64_t offset, uint64_t hint);
// The last entry of the stream before the offset.
uint64_t lookup_location_for_stream_before_offset(const VXAutotitleMapElementArray* array, uint64_t streamIndex,
                                                  uint64_t offset);
// Grows by doubling, or by 16 when that is more (0, 16, 32, 64, …).
void amea_ensure_space(VXAutotitleMapElementArray* array);
// A new unnumbered entry at its sorted place; answers its location.
uint64_t amea_add_offset(VXAutotitleMapElementArray* array, uint64_t offset, uint64_t streamIndex, uint64_t hint);
void amea_assign_map_location(VXAutotitleMapElementArray* array, uint64_t location, VXAutotitleStatesPath* path,
                              VXAutotitle* autotitle, int32_t marker);
// An entry whose offset lies in [offset, offset + length).
uint64_t amea_lookup_location_for_offset_range(const VXAutotitleMapElementArray* array, uint64_t offset,
                                               uint64_t length, uint64_t hint);
// The first entry at or after the offset; the count when none.
uint64_t amea_lookup_location_at_or_after_offset(const VXAutotitleMapElementArray* array, uint64_t offset,
                                                 uint64_t hint);
void amea_delete_range(VXAutotitleMapElementArray* array, uint64_t location, uint64_t count);
// Entries inside the replaced text go; later ones (and one right at the old
// end) move by the delta. An insertion removes nothing.
void amea_apply_damage(VXAutotitleMapElementArray* array, VXTextModelDemage damage);

// What amea_next_relative_location looks for after a structure entry.
enum VXAutotitleRelativeLocationKind : int32_t {
    VXAutotitleNextStructure = 0,   // the next structure entry
    VXAutotitleNextSibling = 1,     // the next one at the same level or above
    VXAutotitleNextAunt = 2,        // the next one above
};
// After a caption or the last entry, the next location; after a structure
// entry, the one that ends the kind of run asked for (the count when none
// does). Not found for a location at or past the count.
uint64_t amea_next_relative_location(const VXAutotitleMapElementArray* array, const VXStreamInfoTable* infoTable,
                                     uint64_t location, int32_t kind);
// The last entry at or before the offset (binary search).
uint64_t amea_location_from_text_offset(const VXAutotitleMapElementArray* array, uint64_t offset);
// The entry's offset; the total text length for the count; a larger location
// raises an internal inconsistency.
uint64_t amea_offset_from_location(const VXAutotitleMapElementArray* array, uint64_t location);
// The text of the structure section that holds the offset: from its heading
// to the next heading of the same level or above.
pf::Range amea_text_range_of_autotitle_section_at_offset(const VXAutotitleMapElementArray* array,
                                                         const VXStreamInfoTable* infoTable, uint64_t offset);
pf::Range amea_location_range_from_text_range(const VXAutotitleMapElementArray* array,
                                              const VXStreamInfoTable* infoTable, pf::Range range);
pf::Range amea_text_range_from_location_range(const VXAutotitleMapElementArray* array, pf::Range range);
