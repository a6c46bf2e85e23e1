/*
 * Holds note chunks in one flat list, where addNoteChunkArrayNote puts the chunks of a note side
 * by side as a run. Removal by note, sorting and the search for a last line walk these runs by
 * comparing the note pointers of neighbours. Sorting writes each note's stream into its records
 * and rebuilds the list from them, while lastLineOfNoteStream asks the note itself and so needs no
 * sort beforehand.
 */
#include "layout/notes/VXNoteChunkArray.h"

#include "layout/notes/VXNoteReference.h"

#include "foundation/logging/VXLog.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "paragraph/chunks/VXLineChunk.h"

VXLineChunk* VXNoteChunkRecord::lineChunk() const { return dynamic_cast<VXLineChunk*>(chunk.get()); }

void VXNoteChunkArray::addNoteChunkArrayNote(const pf::Array* chunks, VXNote* note)
{
    if (!chunks || !note)
        return;
    const pf::Ref<VXNoteStream> stream = note->stream();
    const int32_t position = stream ? stream->notePosition() : 0;
    records_.reserve(records_.size() + chunks->count() + 1);
    // Chunks of logical length 10, 15 and 5 get the offsets 0, 10 and 25. An object that is not a
    // VXLineChunk is still recorded but does not advance the offset.
    uint64_t offset = 0;
    for (size_t i = 0; i < chunks->count(); ++i) {
        VXNoteChunkRecord record;
        record.chunk = pf::Ref<pf::Object>(chunks->objectAtIndex(i));
        record.logicalOffset = offset;
        record.isFirstChunkOfNote = i == 0;
        record.notePosition = position;
        record.note = note;
        if (VXLineChunk* chunk = record.lineChunk())
            offset += chunk->logicalLength();
        records_.push_back(std::move(record));
    }
}

void VXNoteChunkArray::addNoteChunkRecord(const VXNoteChunkRecord& record) { records_.push_back(record); }

void VXNoteChunkArray::removeChunksInRange(pf::Range range)
{
    // Comparing the length with what is left after location avoids the sum of the two, which could
    // overflow; the first test keeps the subtraction from wrapping.
    if (range.location > records_.size() || range.length > records_.size() - range.location) {
        VXLog_message(0, QStringLiteral("removeLinesInRange: Bad range"));
        return;
    }
    records_.erase(records_.begin() + range.location, records_.begin() + range.location + range.length);
}

void VXNoteChunkArray::removeChunksForNotes(const pf::Array* references)
{
    if (!references)
        return;
    auto named = [&](const VXNote* note) {
        for (const pf::Ref<pf::Object>& reference : *references)
            if (VXNoteOfReference(reference.get()) == note)
                return true;
        return false;
    };
    size_t i = 0;
    while (i < records_.size()) {
        size_t runEnd = i + 1;
        while (runEnd < records_.size() && records_[runEnd].note == records_[i].note)
            ++runEnd;
        // After an erase i stays where it is, because the next run has moved down to that index.
        if (named(records_[i].note))
            records_.erase(records_.begin() + i, records_.begin() + runEnd);
        else
            i = runEnd;
    }
}

namespace {

// Without streams nothing counts as listed, so sorting then appends the records in the order they
// already had.
bool streamIsListed(const pf::Array* streams, const VXNoteStream* stream)
{
    if (streams)
        for (const pf::Ref<pf::Object>& listed : *streams)
            if (listed.get() == static_cast<const pf::Object*>(stream))
                return true;
    return false;
}

// Pending chunks are never dropped: those of a stream the caller did not
// list keep their order after the listed ones.
void appendRecordsOfOtherStreams(const std::vector<VXNoteChunkRecord>& records, const pf::Array* streams,
                                 std::vector<VXNoteChunkRecord>& sorted)
{
    for (const VXNoteChunkRecord& record : records)
        if (!streamIsListed(streams, record.noteStream))
            sorted.push_back(record);
}

} // namespace

void VXNoteChunkArray::sortNotesByStream(const pf::Array* streams)
{
    // The stream is asked once per run of records of one note.
    for (size_t i = 0; i < records_.size(); ++i) {
        if (i > 0 && records_[i].note == records_[i - 1].note)
            records_[i].noteStream = records_[i - 1].noteStream;
        else
            records_[i].noteStream = records_[i].note ? records_[i].note->stream().get() : nullptr;
    }
    std::vector<VXNoteChunkRecord> sorted;
    sorted.reserve(records_.size());
    if (streams)
        for (const pf::Ref<pf::Object>& stream : *streams)
            for (const VXNoteChunkRecord& record : records_)
                if (static_cast<pf::Object*>(record.noteStream) == stream.get())
                    sorted.push_back(record);
    // A shortfall means that some record's stream was not listed, or that no streams were given.
    if (sorted.size() < records_.size()) {
        VXLog_message(0, QStringLiteral("sortNotesByStream: line count mismatch"));
        appendRecordsOfOtherStreams(records_, streams, sorted);
    }
    records_ = std::move(sorted);
    records_.shrink_to_fit();
}

pf::Object* VXNoteChunkArray::lastLineOfNoteStream(const VXNoteStream* stream) const
{
    size_t end = records_.size();
    // Goes backwards a run at a time, so a note with many chunks is asked for its stream once.
    while (end > 0) {
        const VXNoteChunkRecord& last = records_[end - 1];
        if (last.note && last.note->stream().get() == stream) {
            // Only the run's last record is tried: if it holds no line chunk the answer is null,
            // without looking further back.
            VXLineChunk* chunk = last.lineChunk();
            return chunk ? chunk->lastLineOfChunk() : nullptr;
        }
        while (end > 0 && records_[end - 1].note == last.note)
            --end;
    }
    return nullptr;
}
