#pragma once
// The place of each chunk of a note's layout in the note's rendered text,
// kept beside the chunks so that an edit of the note can drop the chunks it
// touched, move those after it, and leave the rest for the next layout of
// the note to reuse.

#include "foundation/records/VXTextRecords.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXLineChunk;

struct nc_chunk_record {
    uint64_t location = 0;        // offset of the chunk in the rendered text
    uint64_t length = 0;          // its logical length
    pf::Ref<pf::Object> chunk;    // none once damaged
};

struct nc_chunk_records_array {
    std::vector<nc_chunk_record> records;
};

// A block over the chunks (objects that are VXLineChunk), in order.
nc_chunk_records_array* nc_chunk_records_array_alloc(const pf::Array* chunks);
void nc_chunk_records_array_release(nc_chunk_records_array* block);
uint64_t nc_chunk_records_array_count(const nc_chunk_records_array* block);
// Raise an internal-inconsistency exception for an index past the count.
const nc_chunk_record* nc_chunk_records_array_record_at_index(const nc_chunk_records_array* block, uint64_t index);
pf::Object* nc_chunk_records_array_chunk_for_index(const nc_chunk_records_array* block, uint64_t index);
pf::Range nc_chunk_records_array_logical_range_for_index(const nc_chunk_records_array* block, uint64_t index);
// The damage is in offsets of the note's own text; prefixCount characters
// (the symbol and its suffix) stand in front of it in the rendered text.
// Chunks after the edited range move by the change of length; those that
// reach the edit are dropped; those that end before it stay.
void nc_chunk_records_array_apply_damage(nc_chunk_records_array* block, uint64_t prefixCount, VXTextModelDemage damage);
void nc_chunk_records_array_apply_offsets(nc_chunk_records_array* block);
void nc_chunk_records_array_fill_nsarray(const nc_chunk_records_array* block, pf::MutableArray* array);
void nc_chunk_records_array_log_description(const nc_chunk_records_array* block);
