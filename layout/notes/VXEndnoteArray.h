#pragma once
// The end notes waiting for the end of their range (document, section or
// page range): each note once, with the number it was given, then grouped by
// stream in the order of the document's streams when the range is flushed.
//
// The engine keeps what waits at the start of every page, so that a flow
// after an edit can take up there and can tell when a page begins as it did.
// A copy per page would cost the notes times the pages; instead the records
// stand in a log the array only appends to, and what waits at a point is a
// count of that log's first records (VXWaitingEndnotes), shared by every
// page of the range.

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class VXNote;
class VXNoteStream;

struct VXEndnoteRecord {
    VXNote* note = nullptr;               // not owned: the text keeps its notes
    uint64_t noteIndex = 0;
    VXNoteStream* noteStream = nullptr;   // not owned
};

// The notes waiting at one point of a flow: the first `count` records of
// the log.
struct VXWaitingEndnotes {
    std::shared_ptr<const std::vector<VXEndnoteRecord>> log;
    uint64_t count = 0;

    const VXEndnoteRecord* begin() const { return log ? log->data() : nullptr; }
    const VXEndnoteRecord* end() const { return begin() + count; }
    bool empty() const { return count == 0; }
    // The same notes with the same numbers, in the same order.
    bool isEqual(const VXWaitingEndnotes& other) const;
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
    uint64_t logicalSize() const { return count_; }
    void clear();

    // What waits now; it stays as it is whatever the array does later.
    VXWaitingEndnotes waiting() const { return {log_, count_}; }
    // Waits for what waited at the point: the log is copied before the
    // first note is added, as later points of the flow that made it still
    // read it.
    void takeUp(const VXWaitingEndnotes& waiting);

    const char* className() const override { return "VXEndnoteArray"; }

private:
    std::shared_ptr<std::vector<VXEndnoteRecord>> log_ = std::make_shared<std::vector<VXEndnoteRecord>>();
    uint64_t count_ = 0;
    bool appendsToLog_ = true;   // records after count_ in the log are no one else's
    std::vector<VXEndnoteRecord> sorted_;
};
