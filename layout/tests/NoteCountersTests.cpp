// Numbering notes per stream through a flow, and the lists of notes and
// note chunks waiting for their place.

#include "layout/testing/NoteLayoutTestSupport.h"

#include "layout/engine/VXEngineStateSnapshotImp.h"
#include "layout/notes/VXEndnoteArray.h"
#include "layout/notes/VXNoteChunkArray.h"
#include "layout/notes/VXNoteState.h"

#include "foundation/testing/LogCapture.h"
#include "strikes/lines/VXStringGlyphGlypher.h"
#include "structures/notes/VXNoteStreamContainer.h"

#include <gtest/gtest.h>

namespace {

using namespace notelayouttest;

// A note symbol as a line holds it: the note and the number it was set with.
pf::Ref<pf::Object> numbered(VXNote* note, uint64_t index)
{
    // The result is widened to pf::Object so that several symbols can stand together in the plain
    // pf::Array that stepThroughNotes takes as a line.
    return VXNoteSymbolGlypher::initWithNote(pf::Ref<VXNote>(note), index, nullptr, 0, false, false);
}

// One stream of each indexing type, in a container.
struct FourStreams {
    // The streams differ only in name and indexing type, so a counter that behaves differently in
    // a test does so because of that type.
    pf::Ref<VXNoteStream> continuous = noteStream("C", 0, VXNoteIndexingContinuous);
    pf::Ref<VXNoteStream> perPage = noteStream("P", 0, VXNoteIndexingRestartEachPage);
    pf::Ref<VXNoteStream> perSection = noteStream("S", 0, VXNoteIndexingRestartEachSection);
    pf::Ref<VXNoteStream> perRange = noteStream("R", 0, VXNoteIndexingRestartEachPageRange);
    // Members are initialised in the order they are declared, so the container has to stay below
    // the four streams it is built from.
    pf::Ref<VXNoteStreamContainer> container = VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({continuous, perPage, perSection, perRange}).get(), nullptr, nullptr, nullptr, nullptr,
        nullptr);
    // The order is fixed: the expected values in the tests are looked up by position in this list.
    // The pointers are borrowed and hold only while the struct lives.
    std::vector<VXNoteStream*> all() const { return {continuous.get(), perPage.get(), perSection.get(), perRange.get()}; }
};

// Three notes of every stream, then the boundary: the index the next note
// of each stream gets.
TEST(VXNoteState, eachBoundaryRestartsTheIndexingTypesThatAskForIt)
{
    // The boundary is a pointer to a member function, so one loop body can run all three of them.
    struct Case {
        const char* boundary;
        void (VXNoteState::*start)();
        std::vector<uint64_t> next;   // continuous, per page, per section, per range
    };
    // Each stream has used the indexes 0, 1 and 2 by then, so 3 means the numbering ran on and 0
    // means it restarted. The boundaries nest: a new section also restarts the per-page stream,
    // and a new page range restarts all but the continuous one.
    const Case cases[] = {
        {"page", &VXNoteState::startNewPageAndStoreState, {3, 0, 3, 3}},
        {"section", &VXNoteState::startNewSectionAndStoreState, {3, 0, 0, 3}},
        {"page range", &VXNoteState::startNewPageRangeAndStoreState, {3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boundary);
        // Streams and state are built anew for each boundary, otherwise the counters of one case
        // would run on into the next.
        FourStreams streams;
        pf::Ref<VXNoteState> state = VXNoteState::initWithStreamContainer(streams.container.get());
        for (VXNoteStream* stream : streams.all())
            for (uint64_t i = 0; i < 3; ++i)
                EXPECT_EQ(state->stepNote(stream), i);
        (state.get()->*c.start)();
        // stepNote returns the index first and then moves the counter, so after this loop each
        // counter stands one past the value checked, for example at 4 after returning 3.
        for (size_t s = 0; s < 4; ++s)
            EXPECT_EQ(state->stepNote(streams.all()[s]), c.next[s]) << s;
        // The boundary stored the counters: measuring a line and going back
        // returns to them.
        state->restoreState();
        // counterForStream reads without stepping. Without the restore it would give 4 and 1 here
        // in place of 3 and 0.
        for (size_t s = 0; s < 4; ++s)
            EXPECT_EQ(state->counterForStream(streams.all()[s]), c.next[s]) << s;
    }
}

TEST(VXNoteState, aSnapshotFreezesTheCountersAndCrossingPagesRestartsOnlyPerPageNumbering)
{
    FourStreams streams;
    pf::Ref<VXNoteState> state = VXNoteState::initWithStreamContainer(streams.container.get());
    for (VXNoteStream* stream : streams.all())
        state->stepNote(stream);
    // The snapshot is taken while every counter stands at 1; the live state then goes on to 2.
    pf::Ref<VXEngineStateSnapshotImp> snapshot =
        VXEngineStateSnapshotImp::initWithNoteStateListStatusLastLine(state.get(), nullptr, nullptr);
    // Numbering goes on after the flachta began; the snapshot does not move.
    for (VXNoteStream* stream : streams.all())
        state->stepNote(stream);
    VXNoteState* frozen = snapshot->noteState();
    // The snapshot needs a state of its own. If it shared the live one, the steps just made would
    // show in it as 2.
    ASSERT_NE(frozen, state.get());
    for (VXNoteStream* stream : streams.all())
        EXPECT_EQ(frozen->counterForStream(stream), 1u);
    // Notes were stepped before the snapshot was taken, yet its copy does not count as having
    // processed any.
    EXPECT_FALSE(frozen->didProcessNotes());

    // Crossing pages changes the snapshot's copy alone: its per-page counter falls from 1 to 0,
    // while the live per-page counter checked at the end stays at 2.
    snapshot->didCrossPages();
    EXPECT_EQ(frozen->counterForStream(streams.continuous.get()), 1u);
    EXPECT_EQ(frozen->counterForStream(streams.perPage.get()), 0u);
    EXPECT_EQ(frozen->counterForStream(streams.perSection.get()), 1u);
    EXPECT_EQ(frozen->counterForStream(streams.perRange.get()), 1u);
    EXPECT_EQ(state->counterForStream(streams.perPage.get()), 2u);
}

TEST(VXNoteState, steppingThroughALineTellsWhetherItsNumbersStillHold)
{
    FourStreams streams;
    pf::Ref<VXNoteState> state = VXNoteState::initWithStreamContainer(streams.container.get());
    pf::Ref<VXNoteLayoutImp> a = layoutNote(streams.continuous.get());
    pf::Ref<VXNoteLayoutImp> b = layoutNote(streams.continuous.get());
    // Two notes use the indexes 0 and 1, and storing here makes 2 the value that restoreState
    // returns to further down.
    state->stepNote(streams.continuous.get());
    state->stepNote(streams.continuous.get());
    state->storeState();

    // The line's references were numbered 3 and 4 (indexes 2 and 3)…
    auto line = pf::Array::withObjects({numbered(a.get(), 2), numbered(b.get(), 3)});
    // …but a note was added above: the counters now give 4 and 5.
    state->stepNote(streams.continuous.get());
    // The symbols carry 2 and 3 but the counters give 3 and 4, hence false. The walk does not stop
    // at the first mismatch: both notes are counted, taking the counter from 3 to 5. Passing true
    // also stamps the offset 120 on the notes.
    EXPECT_FALSE(state->stepThroughNotesStampOffsetLineOffset(line.get(), true, 120));
    EXPECT_EQ(state->counterForStream(streams.continuous.get()), 5u);
    EXPECT_EQ(a->lastRenderedTextLocation().rootOffset, 120u);

    // Stepping back takes off just the line's two references, 5 to 3, and keeps the note added
    // above. Restoring goes further, to the stored 2, from where the line's numbers 2 and 3 match
    // again.
    state->stepBackThroughNotes(line.get());
    EXPECT_EQ(state->counterForStream(streams.continuous.get()), 3u);
    state->restoreState();
    EXPECT_TRUE(state->stepThroughNotesStampOffsetLineOffset(line.get(), false, 0));
    // A line without notes has no number that could be wrong, so null answers true.
    EXPECT_TRUE(state->stepThroughNotesStampOffsetLineOffset(nullptr, false, 0));
}

TEST(VXNoteState, aStreamWithoutCounterIsLoggedAndNumberedZero)
{
    LogCapture log;
    // Without a container the state has no counters at all, so any stream is unknown to it.
    pf::Ref<VXNoteState> state = VXNoteState::initWithStreamContainer(nullptr);
    pf::Ref<VXNoteStream> stranger = noteStream("X", 0);
    EXPECT_EQ(state->stepNote(stranger.get()), 0u);
    // The second call gives 0 again: the first one did not set up a counter for the unknown
    // stream.
    EXPECT_EQ(state->stepNote(stranger.get()), 0u);
    // The failed steps still mark the state as having processed notes.
    EXPECT_TRUE(state->didProcessNotes());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("(E) stepNote: No such note stream")));
}

TEST(VXEndnoteArray, notesAreGroupedByStreamInTheOrderTheyCameAndNeverTwice)
{
    pf::Ref<VXNoteStream> a = noteStream("A", 2);
    pf::Ref<VXNoteStream> b = noteStream("B", 2);
    pf::Ref<VXNoteStream> unlisted = noteStream("U", 2);
    pf::Ref<VXNoteLayoutImp> b1 = layoutNote(b.get()), a1 = layoutNote(a.get()), b2 = layoutNote(b.get());
    pf::Ref<VXNoteLayoutImp> u1 = layoutNote(unlisted.get());
    pf::Ref<VXEndnoteArray> notes = VXEndnoteArray::create();
    // The unlisted stream's note goes in first, so that only the sort can bring it to the end.
    notes->addEndnoteNoteIndexNoteStream(u1.get(), 0, unlisted.get());
    notes->addEndnoteNoteIndexNoteStream(b1.get(), 0, b.get());
    notes->addEndnoteNoteIndexNoteStream(a1.get(), 0, a.get());
    notes->addEndnoteNoteIndexNoteStream(b2.get(), 1, b.get());
    // This note is already in the array; adding it again changes nothing, so the size is 4 and not
    // 5.
    notes->addEndnoteNoteIndexNoteStream(b1.get(), 0, b.get());
    EXPECT_EQ(notes->logicalSize(), 4u);

    // The list decides the order of the streams, here A before B although B came first. Within a
    // stream the order of arrival stays: b1 before b2.
    notes->sortNotesByStream(pf::Array::withObjects({a, b}).get());
    std::vector<VXNote*> order;
    for (const VXEndnoteRecord& record : notes->sortedArray())
        order.push_back(record.note);
    // A note of a stream not listed is still laid out, last.
    EXPECT_EQ(order, (std::vector<VXNote*>{a1.get(), b1.get(), b2.get(), u1.get()}));
    notes->clear();
    EXPECT_EQ(notes->logicalSize(), 0u);
}

// Chunks of three notes: lines of 1, 2 and 3 characters each.
struct PendingChunks {
    // The first and third notes share a stream and the second lies between them, so grouping by
    // stream has to move records. The notes are built from the streams, which therefore come
    // first.
    pf::Ref<VXNoteStream> foot = noteStream("F", 0);
    pf::Ref<VXNoteStream> other = noteStream("O", 0);
    pf::Ref<VXNoteLayoutImp> n1 = layoutNote(foot.get()), n2 = layoutNote(other.get()), n3 = layoutNote(foot.get());
    pf::Ref<VXNoteChunkArray> array = VXNoteChunkArray::create();
    PendingChunks()
    {
        // The casts give the list one element type. Nine records result: 0 to 2 belong to n1, 3 to
        // 5 to n2 and 6 to 8 to n3.
        for (VXNote* note : {static_cast<VXNote*>(n1.get()), static_cast<VXNote*>(n2.get()), static_cast<VXNote*>(n3.get())})
            array->addNoteChunkArrayNote(
                pf::Array::withObjects({exactLine({.length = 1}), exactLine({.length = 2}), exactLine({.length = 3})}).get(),
                note);
    }
    std::vector<VXNote*> notes() const
    {
        // There is one entry per chunk, so a note with three chunks appears three times in a row.
        std::vector<VXNote*> out;
        for (const VXNoteChunkRecord& record : array->array())
            out.push_back(record.note);
        return out;
    }
};

TEST(VXNoteChunkArray, chunksOfANoteRunOnFromItsStart)
{
    PendingChunks pending;
    ASSERT_EQ(pending.array->count(), 9u);
    const VXNoteChunkRecord* records = pending.array->array().data();
    // Offsets add up the lengths before a chunk within its own note: 0, then 1, then 1 + 2 = 3.
    // The count starts afresh at record 3 because n2 begins there.
    EXPECT_EQ(records[3].logicalOffset, 0u);
    EXPECT_EQ(records[4].logicalOffset, 1u);
    EXPECT_EQ(records[5].logicalOffset, 3u);
    EXPECT_TRUE(records[3].isFirstChunkOfNote);
    EXPECT_FALSE(records[4].isFirstChunkOfNote);
}

TEST(VXNoteChunkArray, removingANoteInTheMiddleClosesTheGapInOrder)
{
    PendingChunks pending;
    // This is the last chunk in front of the gap; it must still be at index 2 once n2's three
    // records are gone.
    pf::Object* lastOfFirst = pending.array->array()[2].chunk.get();
    pending.array->removeChunksForNotes(pf::Array::withObjects({pending.n2}).get());
    EXPECT_EQ(pending.notes(), (std::vector<VXNote*>{pending.n1.get(), pending.n1.get(), pending.n1.get(),
                                                     pending.n3.get(), pending.n3.get(), pending.n3.get()}));
    EXPECT_EQ(pending.array->array()[2].chunk.get(), lastOfFirst);

    LogCapture log;
    // Six records are left, so a range of two from index 5 runs past the end. It is refused as a
    // whole: record 5 stays too, and the log gets a line.
    pending.array->removeChunksInRange(pf::Range{5, 2});
    EXPECT_EQ(pending.array->count(), 6u);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("(E) removeLinesInRange: Bad range")));
    // Records 1 and 2 lie inside the array, so 6 becomes 4.
    pending.array->removeChunksInRange(pf::Range{1, 2});
    EXPECT_EQ(pending.array->count(), 4u);
}

TEST(VXNoteChunkArray, sortingGroupsByStreamAndTheLastLineOfAStreamIsFoundFromTheEnd)
{
    PendingChunks pending;
    // The chunks are remembered by address before the sort, since their indexes change with it.
    pf::Object* lastOfN3 = pending.array->array()[8].chunk.get();
    pf::Object* lastOfN2 = pending.array->array()[5].chunk.get();
    EXPECT_EQ(pending.array->lastLineOfNoteStream(pending.other.get()), lastOfN2);
    // The stream's chunks lie on both sides of n2's; the answer is n3's last chunk, not n1's.
    EXPECT_EQ(pending.array->lastLineOfNoteStream(pending.foot.get()), lastOfN3);

    pending.array->sortNotesByStream(pf::Array::withObjects({pending.other, pending.foot}).get());
    EXPECT_EQ(pending.notes(), (std::vector<VXNote*>{pending.n2.get(), pending.n2.get(), pending.n2.get(),
                                                     pending.n1.get(), pending.n1.get(), pending.n1.get(),
                                                     pending.n3.get(), pending.n3.get(), pending.n3.get()}));
    EXPECT_EQ(pending.array->array()[0].noteStream, pending.other.get());
    // n2's chunks now stand at the front, with its last one at index 2, and the search still finds
    // it behind those of the other stream.
    EXPECT_EQ(pending.array->lastLineOfNoteStream(pending.other.get()), lastOfN2);
    // A stream with no chunk in the array answers null.
    EXPECT_EQ(pending.array->lastLineOfNoteStream(noteStream("none", 0).get()), nullptr);
}

} // namespace
