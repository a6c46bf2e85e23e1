/*
 * Numbers notes with one counter for each note stream. Stepping over the references of a line
 * advances the counters and reports whether the numbers the references were set with still hold.
 * Each record also keeps a stored counter, so a caller can store the state, step through some
 * notes and restore it to try again. Page, section and page range boundaries restart the counters
 * whose indexing type asks for it and store the result.
 */
#include "layout/notes/VXNoteState.h"

#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/notes/VXNoteReference.h"
#include "strikes/lines/VXLineStrike.h"

#include "foundation/logging/VXLog.h"
#include "pf/Geometry.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"

// A null container, or one without streams, gives a state with no records. The indexing type is
// read once here, so a later change to the stream does not reach this state.
pf::Ref<VXNoteState> VXNoteState::initWithStreamContainer(const VXNoteStreamContainer* container)
{
    std::vector<VXNoteCounter> records;
    if (container && container->streams()) {
        for (const pf::Ref<pf::Object>& object : *container->streams()) {
            auto* stream = dynamic_cast<VXNoteStream*>(object.get());
            if (stream)
                records.push_back(VXNoteCounter{stream, 0, 0, stream->indexingType()});
        }
    }
    return pf::make<VXNoteState>(std::move(records));
}

pf::Ref<VXNoteState> VXNoteState::initWithRecordsNoCopy(std::vector<VXNoteCounter> records)
{
    return pf::make<VXNoteState>(std::move(records));
}

void VXNoteState::reset()
{
    for (VXNoteCounter& record : records_)
        record.counter = record.storedCounter = 0;
}

void VXNoteState::storeState()
{
    for (VXNoteCounter& record : records_)
        record.storedCounter = record.counter;
}

void VXNoteState::restoreState()
{
    // The stored counter is left as it is, so the same state can be restored repeatedly.
    for (VXNoteCounter& record : records_)
        record.counter = record.storedCounter;
}

// Indexing types 1 to restartedTypesUpTo restart at the boundary: a page
// restarts only per-page numbering, a section also per-section numbering, a
// page range all but continuous numbering.
void VXNoteState::startBoundary(int32_t restartedTypesUpTo)
{
    for (VXNoteCounter& record : records_) {
        const bool restarts = record.indexingType >= VXNoteIndexingRestartEachPage &&
                              record.indexingType <= restartedTypesUpTo;
        if (restarts)
            record.counter = 0;
        // Records that did not restart are stored too, so restoreState returns to this boundary
        // and not to an earlier point. A per-section counter at 4 stays 4 and is stored as 4 on a
        // new page; a new section makes both 0.
        record.storedCounter = record.counter;
    }
}

void VXNoteState::startNewPageAndStoreState() { startBoundary(VXNoteIndexingRestartEachPage); }
void VXNoteState::startNewSectionAndStoreState() { startBoundary(VXNoteIndexingRestartEachSection); }
void VXNoteState::startNewPageRangeAndStoreState() { startBoundary(VXNoteIndexingRestartEachPageRange); }

VXNoteCounter* VXNoteState::recordForStream(const VXNoteStream* stream)
{
    for (VXNoteCounter& record : records_)
        if (record.noteStream == stream)
            return &record;
    return nullptr;
}

uint64_t VXNoteState::counterForStream(const VXNoteStream* stream) const
{
    for (const VXNoteCounter& record : records_)
        if (record.noteStream == stream)
            return record.counter;
    // pf::NotFound keeps an unknown stream apart from one whose counter is still 0.
    return pf::NotFound;
}

uint64_t VXNoteState::stepNote(VXNoteStream* stream)
{
    didProcessNotes_ = true;
    VXNoteCounter* record = recordForStream(stream);
    if (!record) {
        VXLog_imp(1, "stepNote: No such note stream");
        return 0;
    }
    // The note gets the count before the step, so the first after a restart is number 0.
    return record->counter++;
}

// Returns whether every note reference carries the number it would get now. With the counter at 3,
// references set with 3 and 4 match and leave it at 5. A bare note has no number and counts as a
// mismatch; a null array matches.
bool VXNoteState::stepThroughNotesStampOffsetLineOffset(const pf::Array* references, bool stampOffset,
                                                        uint64_t lineOffset, const VXLineStrike* line)
{
    if (!references)
        return true;
    bool allMatched = true;
    for (const pf::Ref<pf::Object>& object : *references) {
        VXNote* note = VXNoteOfReference(object.get());
        if (!note)
            continue;
        const uint64_t index = stepNote(note->stream().get());
        uint64_t setWith = 0;
        // A mismatch does not end the loop: the remaining notes must still be counted and stamped.
        if (!VXNoteIndexOfReference(object.get(), &setWith) || setWith != index)
            allMatched = false;
        if (stampOffset)
            if (auto* layoutNote = dynamic_cast<VXNoteLayoutImp*>(note)) {
                // The line is asked by the reference object, not by the note. Without a line or a
                // location in it, the note keeps its earlier local location, while the global line
                // offset is set regardless.
                if (const VXTextLocation* inLine = line ? line->locationOfNoteReference(object.get()) : nullptr)
                    layoutNote->setRenderedLocalTextLocation(*inLine);
                layoutNote->setRenderedGlobalLineOffset(lineOffset);
            }
    }
    return allMatched;
}

// Takes back the counts of stepThroughNotesStampOffsetLineOffset for the same references: two
// notes stepped from 3 to 5 return to 3. Stored counters and the places stamped on the notes stay
// as they are.
void VXNoteState::stepBackThroughNotes(const pf::Array* references)
{
    if (!references)
        return;
    for (const pf::Ref<pf::Object>& object : *references) {
        VXNote* note = VXNoteOfReference(object.get());
        if (!note)
            continue;
        VXNoteCounter* record = recordForStream(note->stream().get());
        // The counter is unsigned, so going below 0 would wrap to a huge number.
        if (record && record->counter > 0)
            --record->counter;
    }
}

// Only the records are handed over; didProcessNotes_ is not.
pf::Ref<pf::Object> VXNoteState::copy() const { return pf::make<VXNoteState>(records_); }

// Records are compared by position, so the same streams in another order are unequal. Stored
// counters count as well, but didProcessNotes_ does not.
bool VXNoteState::isEqual(const pf::Object* other) const
{
    auto* state = dynamic_cast<const VXNoteState*>(other);
    if (!state || state->records_.size() != records_.size())
        return false;
    for (size_t i = 0; i < records_.size(); ++i) {
        const VXNoteCounter& a = records_[i];
        const VXNoteCounter& b = state->records_[i];
        if (a.noteStream != b.noteStream || a.counter != b.counter || a.storedCounter != b.storedCounter ||
            a.indexingType != b.indexingType)
            return false;
    }
    return true;
}
