#pragma once
// Note chunks waiting for room: the chunks of footnotes that did not fit in
// the column of their reference, each with its place in its note's rendered
// text, kept in the order the notes came and regrouped by stream when the
// engine flushes them.

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXNote;
class VXNoteStream;
class VXLineChunk;

struct VXNoteChunkRecord {
    pf::Ref<pf::Object> chunk;   // a VXLineChunk (a line chunk or a line strike)
    uint64_t logicalOffset = 0;  // in the note's rendered text
    bool isFirstChunkOfNote = false;
    int32_t notePosition = 0;
    VXNote* note = nullptr;               // not owned
    VXNoteStream* noteStream = nullptr;   // filled by sortNotesByStream

    VXLineChunk* lineChunk() const;
};

class VXNoteChunkArray : public pf::Object {
public:
    static pf::Ref<VXNoteChunkArray> create() { return pf::make<VXNoteChunkArray>(); }

    // The chunks of one note from its start, with running offsets.
    void addNoteChunkArrayNote(const pf::Array* chunks, VXNote* note);
    void addNoteChunkRecord(const VXNoteChunkRecord& record);
    const std::vector<VXNoteChunkRecord>& array() const { return records_; }
    uint64_t count() const { return records_.size(); }
    void removeAllChunks() { records_.clear(); }
    // Logs "removeLinesInRange: Bad range" and keeps everything for a
    // range that does not lie inside the array.
    void removeChunksInRange(pf::Range range);
    // Removes the records of every note that one of the references names.
    void removeChunksForNotes(const pf::Array* references);
    // Groups the records by the streams given, each group in its order.
    void sortNotesByStream(const pf::Array* streams);
    // The last line of the last chunk of the stream, or none.
    pf::Object* lastLineOfNoteStream(const VXNoteStream* stream) const;

    const char* className() const override { return "VXNoteChunkArray"; }

private:
    std::vector<VXNoteChunkRecord> records_;
};
