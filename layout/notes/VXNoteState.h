#pragma once
// The note counters of a flow: for each note stream, the index the next note
// of the stream gets, and a stored copy of it. The layout engine keeps one,
// the line provider steps it while it numbers note references and puts the
// stored counters back when it only measured, and engine snapshots freeze a
// copy (copy()). Counters restart at pages, sections or page ranges as each
// stream's indexing type asks.

#include "strikes/makers/GG_ResolveAllNotes.h"

#include "pf/Array.h"

class VXLineStrike;
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXNoteStream;
class VXNoteStreamContainer;

// Indexing types of a note stream.
enum : int32_t {
    VXNoteIndexingContinuous = 0,
    VXNoteIndexingRestartEachPage = 1,
    VXNoteIndexingRestartEachSection = 2,
    VXNoteIndexingRestartEachPageRange = 3,
};

struct VXNoteCounter {
    VXNoteStream* noteStream = nullptr;   // not owned: the container outlives the flow
    uint64_t counter = 0;                 // the index the next note of the stream gets
    uint64_t storedCounter = 0;
    int32_t indexingType = VXNoteIndexingContinuous;
};

class VXNoteState : public pf::Object, public VXNoteNumbering {
public:
    // One counter per stream of the container, in its order, all at 0.
    static pf::Ref<VXNoteState> initWithStreamContainer(const VXNoteStreamContainer* container);
    static pf::Ref<VXNoteState> initWithRecordsNoCopy(std::vector<VXNoteCounter> records);

    void reset();
    void storeState();
    void restoreState();
    // The counters that restart at the boundary go to 0 (stored too); the
    // others are stored as they are.
    virtual void startNewPageAndStoreState();
    void startNewSectionAndStoreState();
    void startNewPageRangeAndStoreState();

    // The stream's counter before it advances; 0 (logged) for a stream
    // without a counter.
    uint64_t stepNote(VXNoteStream* stream) override;
    // Steps the stream of each reference (note symbol glyphers, see
    // VXNoteReference.h) in order; answers whether every reference already
    // had the number the counters give it now. With
    // stampOffset each note remembers the line offset its reference stands at,
    // and, given the line placed, where in that line the reference stands.
    bool stepThroughNotesStampOffsetLineOffset(const pf::Array* references, bool stampOffset, uint64_t lineOffset,
                                               const VXLineStrike* line = nullptr);
    // Takes one step back for each reference.
    void stepBackThroughNotes(const pf::Array* references);
    bool didProcessNotes() const { return didProcessNotes_; }

    const std::vector<VXNoteCounter>& records() const { return records_; }
    uint64_t numOfRecords() const { return records_.size(); }
    // The counter of a stream, or pf::NotFound.
    uint64_t counterForStream(const VXNoteStream* stream) const;

    // A copy of the counters that has not processed notes yet.
    pf::Ref<pf::Object> copy() const override;
    bool isEqual(const pf::Object* other) const override;
    const char* className() const override { return "VXNoteState"; }

    // Use the factories; public for pf::make and for test doubles.
    VXNoteState() = default;
    explicit VXNoteState(std::vector<VXNoteCounter> records) : records_(std::move(records)) {}

private:
    void startBoundary(int32_t restartedTypesUpTo);
    VXNoteCounter* recordForStream(const VXNoteStream* stream);

    std::vector<VXNoteCounter> records_;
    bool didProcessNotes_ = false;
};
