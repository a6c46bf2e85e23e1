#pragma once
// The lines of a note's previous layout that an edit left standing, offered
// to the line provider when the note is laid out again. Requests come in
// text order, so a cursor stays on the chunk of the last answer.

#include "document/flow/VXFlowLayout.h"
#include "paragraph/chunks/VXLineOffset.h"

#include "pf/Array.h"
#include "pf/Geometry.h"

#include <cstdint>

class VXLayoutLine;
class VXLineChunk;

class VXNoteLineCache : public VXLineCache {
public:
    // The chunks (VXLineChunk objects) in text order.
    static pf::Ref<VXNoteLineCache> initWithChunkArray(const pf::Array* chunks);

    // The line that starts at the offset, or none.
    VXLayoutLine* getLineAtOffset(VXLineOffset offset);

    const char* className() const override { return "VXNoteLineCache"; }

    // Use initWithChunkArray; public only for pf::make.
    explicit VXNoteLineCache(pf::Ref<pf::Array> chunks) : chunks_(std::move(chunks)) {}

private:
    VXLineChunk* chunkAt(uint64_t index) const;
    bool chunkContains(uint64_t index, VXLineOffset offset) const;
    VXLayoutLine* lineOfCurrentChunk(VXLineOffset offset) const;
    void moveTo(uint64_t index);

    pf::Ref<pf::Array> chunks_;
    uint64_t currChunkIndex_ = pf::NotFound;
    VXLineOffset currChunkStart_;
    VXLineOffset currChunkEnd_;
};
