/*
 * Lays the chunks of a note end to end from offset 0 and keeps their places in step with edits.
 * Damage moves the later records and empties those it touches, but leaves their slots, so count
 * and indexes do not change. Moved places reach the chunk objects only through the apply_offsets
 * call, and the fill call hands out the chunks that survived. The caller owns the block and must
 * release it.
 */
#include "layout/notes/VXNoteChunkRecords.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"
#include "paragraph/chunks/VXLineChunk.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"

namespace {

VXLineChunk* chunkOfRecord(const nc_chunk_record& record) { return dynamic_cast<VXLineChunk*>(record.chunk.get()); }

// A null block counts as empty, so it throws for whatever index is given.
void checkIndex(const nc_chunk_records_array* block, uint64_t index)
{
    if (!block || index >= block->records.size())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            pf::stringWithFormat("nc_chunk_records_array_logical_range_for_index: index out of bounds (%lu, %lu)",
                                                 index, uint64_t(block ? block->records.size() : 0)));
}

} // namespace

nc_chunk_records_array* nc_chunk_records_array_alloc(const pf::Array* chunks)
{
    auto* block = new nc_chunk_records_array;
    uint64_t location = 0;
    if (chunks) {
        for (const pf::Ref<pf::Object>& object : *chunks) {
            auto* chunk = dynamic_cast<VXLineChunk*>(object.get());
            // An object that is not a VXLineChunk gets a record of length 0, which keeps the
            // indexes equal to those of the array.
            const uint64_t length = chunk ? chunk->logicalLength() : 0;
            block->records.push_back(nc_chunk_record{location, length, object});
            location += length;
        }
    }
    return block;
}

// Deleting null does nothing, so an entry without a block needs no test before its release.
void nc_chunk_records_array_release(nc_chunk_records_array* block) { delete block; }

uint64_t nc_chunk_records_array_count(const nc_chunk_records_array* block) { return block ? block->records.size() : 0; }

const nc_chunk_record* nc_chunk_records_array_record_at_index(const nc_chunk_records_array* block, uint64_t index)
{
    checkIndex(block, index);
    return &block->records[index];
}

pf::Object* nc_chunk_records_array_chunk_for_index(const nc_chunk_records_array* block, uint64_t index)
{
    return nc_chunk_records_array_record_at_index(block, index)->chunk.get();
}

pf::Range nc_chunk_records_array_logical_range_for_index(const nc_chunk_records_array* block, uint64_t index)
{
    const nc_chunk_record* record = nc_chunk_records_array_record_at_index(block, index);
    return pf::Range{record->location, record->length};
}

void nc_chunk_records_array_apply_damage(nc_chunk_records_array* block, uint64_t prefixCount, VXTextModelDemage damage)
{
    if (!block)
        return;
    for (nc_chunk_record& record : block->records) {
        // A record emptied by earlier damage is passed over, so its location is no longer kept up
        // to date.
        if (!record.chunk)
            continue;
        const uint64_t editStart = prefixCount + damage.start;
        // With prefixCount 2 and damage from 10 to 15 with delta 3, the edit covers 12 to 17 here.
        // A chunk at 17 moves to 20; one at 5 of length 7 ends at 12 and is dropped; one at 2 of
        // length 9 ends at 11 and stays.
        if (record.location >= prefixCount + damage.end)
            record.location = uint64_t(int64_t(record.location) + damage.delta);
        else if (record.location + record.length >= editStart || damage.start == 0)
            // The chunk holds edited text, or ends where the edit begins (its
            // last line may take up text that the edit moved), or holds the
            // symbol's line, which an edit at the very start changes too.
            record.chunk = nullptr;
    }
}

void nc_chunk_records_array_apply_offsets(nc_chunk_records_array* block)
{
    if (!block)
        return;
    for (nc_chunk_record& record : block->records)
        if (VXLineChunk* chunk = chunkOfRecord(record))
            chunk->setLogicalOffset(record.location);
}

void nc_chunk_records_array_fill_nsarray(const nc_chunk_records_array* block, pf::MutableArray* array)
{
    if (!block || !array)
        return;
    // Appends to what the array already holds, in record order.
    for (const nc_chunk_record& record : block->records)
        if (record.chunk)
            array->addObject(record.chunk);
}

void nc_chunk_records_array_log_description(const nc_chunk_records_array* block)
{
    if (!block)
        return;
    for (size_t i = 0; i < block->records.size(); ++i) {
        const nc_chunk_record& record = block->records[i];
        const QString range = pf::stringWithFormat("{%lu, %lu}", record.location, record.length);
        const QString chunk = record.chunk ? record.chunk->description() : QStringLiteral("(null)");
        VXLog_imp(1, "%lu: range: %@ (%@)", uint64_t(i), range, chunk);
    }
}
