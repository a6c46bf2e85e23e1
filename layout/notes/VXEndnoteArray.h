#pragma once
// The end notes waiting for the end of their range (document, section or
// page range): each note once, with the number it was given, then grouped by
// stream in the order of the document's streams when the range is flushed.

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXNote;
class VXNoteStream;

struct VXEndnoteRecord {
    VXNote* note = nullptr;               // not owned: the text keeps its notes
    uint64_t noteIndex = 0;
    VXNoteStream* noteStream = nullptr;   // not owned
};

class VXEndnoteArray : public pf::Object {
public:
    static pf::Ref<VXEndnoteArray> create() { return pf::make<VXEndnoteArray>(); }

    // Nothing when the note is already waiting.
    void addEndnoteNoteIndexNoteStream(VXNote* note, uint64_t noteIndex, VXNoteStream* noteStream);
    // Groups the records by the streams given, each group in the order its
    // records were added; the result is sortedArray(). Records of a stream
    // not given follow, in their order.
    void sortNotesByStream(const pf::Array* streams);
    const std::vector<VXEndnoteRecord>& sortedArray() const { return sorted_; }
    const std::vector<VXEndnoteRecord>& array() const { return records_; }
    uint64_t logicalSize() const { return records_.size(); }
    void clear();

    const char* className() const override { return "VXEndnoteArray"; }

private:
    std::vector<VXEndnoteRecord> records_;
    std::vector<VXEndnoteRecord> sorted_;
};
