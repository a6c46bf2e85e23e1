// The note steps of the layout engine: the chunks of a line's notes and the
// height that must stand with the line, chunks pushed into columns and
// carried over as leftovers in order, and notes collected for the end of a
// section, a page range or the document and flushed there.

#include "layout/engine/VXNewLayoutEngine.h"

#include "foundation/logging/VXLog.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/pages/VXPlannedColumn.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/chunks/VXLineChunk.h"

#include <algorithm>

namespace {

// The code compares these values only for equality with noteSplittingPermission(), so any other
// value is treated like kSplitNowhere and the whole note must stand with its line.
enum : int32_t { kSplitNowhere = 0, kSplitBetweenParagraphs = 1, kSplitAnywhere = 2 };

// Notes at these positions are not set beside their line. generateNotes only reports them, and
// pushEndnotes files them for a later flush. The two lists of positions must agree: one named here
// but not there would be neither set in the column nor collected.
bool isEndType(int32_t position)
{
    return position == VXNotePositionEndOfDocument || position == VXNotePositionEndOfSection
           || position == VXNotePositionEndOfPageRange;
}

VXLineChunk* chunkAt(const pf::Array* chunks, uint64_t index)
{
    // Yields null for an object of another type, so callers test the result; the index must
    // already be known to be in range.
    return dynamic_cast<VXLineChunk*>(chunks->objectAtIndex(index));
}

// The space after of the last line of a stream, as a line strike or chunk.
double spaceAfterOf(pf::Object* line)
{
    if (auto* strike = dynamic_cast<VXLineStrike*>(line))
        return strike->spaceAfter();
    if (auto* chunk = dynamic_cast<VXLineChunk*>(line))
        return chunk->spaceAfter();
    // A null line ends here too, since dynamic_cast of null gives null, so having no previous line
    // counts as no space.
    return 0;
}

// Only a line strike carries the flag. For a VXLineChunk the answer is false, although
// spaceAfterOf does read a chunk's space.
bool hasSpaceBelow(pf::Object* line)
{
    auto* strike = dynamic_cast<VXLineStrike*>(line);
    return strike && (strike->layoutLineFlags() & VXLineFlagSpaceAfter);
}

double firstLineSpaceBefore(VXLineChunk* chunk)
{
    auto* strike = chunk ? dynamic_cast<VXLineStrike*>(chunk->lineAtIndex(0)) : nullptr;
    return strike ? strike->spaceBefore() : 0;
}

} // namespace

// Measures a line's notes without placing them, so the caller can decide whether line and notes
// fit. requiredHeight receives the least note height that must stand with the line, and the result
// holds the chunks in reference order. The result is null when no note is set in the column, yet
// hasEndnotes may still be true then.
pf::Ref<VXNoteChunkArray> VXNewLayoutEngine::generateNotes(const pf::Array* references, VXPlannedColumn* column,
                                                           const VXColumnStatus& status, double* requiredHeight,
                                                           bool* hasFootnotes, bool* hasBottomNotes, bool* hasEndnotes)
{
    *requiredHeight = 0;
    *hasFootnotes = *hasBottomNotes = *hasEndnotes = false;
    if (!references || !column)
        return nullptr;
    pf::Ref<VXNoteChunkArray> result;
    double carry = 0;
    for (const pf::Ref<pf::Object>& reference : *references) {
        auto* note = dynamic_cast<VXNoteLayoutImp*>(VXNoteOfReference(reference.get()));
        uint64_t index = 0;
        if (!note || !VXNoteIndexOfReference(reference.get(), &index))
            continue;
        pf::Ref<VXNoteStream> stream = note->stream();
        // A note without a stream counts as a footnote, both here and in pushEndnotes, where it is
        // therefore not collected.
        const int32_t position = stream ? stream->notePosition() : VXNotePositionBottomOfColumn;
        if (isEndType(position)) {
            *hasEndnotes = true;
            continue;
        }
        double total = 0, firstChunk = 0, firstParagraph = 0;
        const pf::Array* chunks = note->generateChunksForIndexFrameWidth(
            VXNoteChunksAtWidth{.index = index,
                                .frameWidth = column->columnWidth(),
                                .variableProvider = variableProvider_,
                                .xrefResolver = xrefResolver_,
                                .layoutOwner = layoutOwner_,
                                .totalHeight = &total,
                                .firstChunkHeight = &firstChunk,
                                .firstParagraphHeight = &firstParagraph,
                                .expandStoryPointsInline = expandStoryPointsInline_});
        if (!chunks || chunks->count() == 0)
            continue;
        const bool footnote = position == VXNotePositionBottomOfColumn;
        // True when a note of the same kind comes earlier, either among this line's references or
        // already in the column. The two kinds are tracked apart, so a footnote does not make a
        // bottom note a follower.
        const bool followsOthers = footnote ? (*hasFootnotes || status.fHasFootnotes)
                                            : (*hasBottomNotes || status.fHasBottomNotes);
        VXLineChunk* first = chunkAt(chunks, 0);
        if (first && (followsOthers || firstLineSpaceBefore(first) > 0)) {
            // The nearest earlier line of the stream wins: first one from this line's own notes,
            // which would stand below whatever the column holds, and only then the column's last.
            pf::Object* previous = result ? result->lastLineOfNoteStream(stream.get()) : nullptr;
            const bool columnHasKind = footnote ? status.fHasFootnotes : status.fHasBottomNotes;
            if (!previous && columnHasKind)
                previous = column->lastLineOfNoteStream(stream.get());
            if ((previous && hasSpaceBelow(previous)) || followsOthers) {
                const double corrected =
                    first->calcChunkHeightPreviousSpaceAfter(!followsOthers, previous ? spaceAfterOf(previous) : 0);
                // The first chunk is part of all three heights, so each shifts by the same amount.
                // If it measured 14 and is 11 after the correction, a total of 40 becomes 37.
                const double difference = corrected - firstChunk;
                total += difference;
                firstChunk += difference;
                firstParagraph += difference;
            }
        }
        if (stream && stream->maySeparate()) {
            // Such a note requires no height by itself, but a later note that may not separate
            // pulls it in through carry, because notes keep their order.
            carry += total;
        } else {
            const int32_t split = stream ? stream->noteSplittingPermission() : kSplitNowhere;
            // Only the last note may run on into another column; each earlier one must be complete
            // before the next can begin. With two notes split anywhere, totals 50 and 30 and first
            // chunks 12 and 10, the first requires 12 and carries 38. The second adds 38 + 10, so
            // 60 is required and 20 may move on.
            const double withLine = split == kSplitAnywhere            ? firstChunk
                                    : split == kSplitBetweenParagraphs ? std::max(firstChunk, firstParagraph)
                                                                       : total;
            *requiredHeight += carry + withLine;
            carry = total - withLine;
        }
        if (!result)
            result = VXNoteChunkArray::create();
        result->addNoteChunkArrayNote(chunks, note);
        (footnote ? *hasFootnotes : *hasBottomNotes) = true;
    }
    return result;
}

// The chunks must not be null, though generateNotes may return null. What the column refuses joins
// the leftovers in order; without a current column that is everything.
void VXNewLayoutEngine::pushNoteChunks(const VXNoteChunkArray* chunks)
{
    const auto& records = chunks->array();
    uint64_t placed = 0;
    // Notes keep their order: behind waiting chunks, new ones wait too.
    if (!hasLeftoverNoteChunks())
        placed = pushNoteChunksIntoColumn(records.data(), records.size(), columnProvider_->currentColumn());
    for (uint64_t i = placed; i < records.size(); ++i)
        leftoverLines_->addNoteChunkRecord(records[i]);
}

void VXNewLayoutEngine::pushLeftoverNoteLines()
{
    if (!hasLeftoverNoteChunks())
        return;
    const auto& records = leftoverLines_->array();
    const uint64_t placed = pushNoteChunksIntoColumn(records.data(), records.size(), columnProvider_->currentColumn());
    // The records are a reference into leftoverLines_, so the removal has to wait until the push
    // has finished reading them.
    if (placed > 0)
        leftoverLines_->removeChunksInRange(pf::Range{0, placed});
}

// Returns how many records from the front now stand in the column; the caller keeps the rest
// waiting.
uint64_t VXNewLayoutEngine::pushNoteChunksIntoColumn(const VXNoteChunkRecord* records, uint64_t count,
                                                     VXPlannedColumn* column)
{
    if (!column)
        return 0;
    // Read before the first push, because the column's advance no longer tells this once a chunk
    // is in.
    const bool columnWasEmpty = statusOf(column).fAdvance <= 0;
    uint64_t placed = 0;
    uint64_t paragraphStart = 0;   // first record of the paragraph being pushed
    bool snapshotTaken = false;
    for (uint64_t i = 0; i < count; ++i) {
        const VXNoteChunkRecord& record = records[i];
        const bool firstOfNote = record.isFirstChunkOfNote;
        pf::Ref<VXNoteStream> stream = record.note ? record.note->stream() : nullptr;
        const bool byParagraph = stream && stream->noteSplittingPermission() == kSplitBetweenParagraphs;
        // A paragraph starts at a note's first chunk, after a chunk that ended one, or at record
        // 0, since leftovers can begin in the middle of a paragraph.
        if (byParagraph && (firstOfNote || i == 0 || (records[i - 1].lineChunk()
                                                      && records[i - 1].lineChunk()->lastChunkOfParagraph()))) {
            column->snapshotColumnState();
            snapshotTaken = true;
            paragraphStart = i;
        }
        if (column->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
                record.chunk, record.note, firstOfNote, record.notePosition, false, record.logicalOffset)) {
            ++placed;
            continue;
        }
        // Takes back the started paragraph so that it moves on whole. If records 2 to 4 form one
        // and 4 is refused, placed drops from 4 to 2. A paragraph that began at the top of an
        // empty column keeps its placed part; otherwise one taller than a column would never get
        // placed.
        if (byParagraph && snapshotTaken && !(columnWasEmpty && paragraphStart == 0)) {
            column->restoreStateToSnapshot();
            placed = paragraphStart;
        }
        // Stopping at the first refusal keeps a smaller later chunk from overtaking the refused
        // one.
        break;
    }
    return placed;
}

// Files each end-type note in the array for its position, to be set later by flushRangeNotes.
// Notes that stand in the column get no target and are passed over.
void VXNewLayoutEngine::pushEndnotes(const pf::Array* references)
{
    if (!references)
        return;
    for (const pf::Ref<pf::Object>& reference : *references) {
        VXNote* note = VXNoteOfReference(reference.get());
        uint64_t index = 0;
        if (!note || !VXNoteIndexOfReference(reference.get(), &index))
            continue;
        pf::Ref<VXNoteStream> stream = note->stream();
        const int32_t position = stream ? stream->notePosition() : VXNotePositionBottomOfColumn;
        VXEndnoteArray* target = position == VXNotePositionEndOfDocument  ? endNotes_.get()
                                 : position == VXNotePositionEndOfSection ? sectionNotes_.get()
                                 : position == VXNotePositionEndOfPageRange ? pageRangeNotes_.get()
                                                                            : nullptr;
        if (target)
            target->addEndnoteNoteIndexNoteStream(note, index, stream.get());
    }
}

void VXNewLayoutEngine::flushRangeNotes(VXEndnoteArray* notes)
{
    if (notes->logicalSize() == 0)
        return;
    notes->sortNotesByStream(noteStreams_ ? noteStreams_->streams() : nullptr);
    // The document's notes are set last: once a page begins among them as
    // the last flow's page did, the old pages from it on are kept (a keep
    // drops what waits, so the records are copied first).
    const bool mayKeepSettledPages = notes == endNotes_.get();
    const std::vector<VXEndnoteRecord> sorted = notes->sortedArray();
    bool firstOfFlush = true;
    for (uint64_t r = 0; r < sorted.size(); ++r) {
        const VXEndnoteRecord& record = sorted[r];
        auto* note = dynamic_cast<VXNoteLayoutImp*>(record.note);
        if (!note)
            continue;
        VXPlannedColumn* column = columnProvider_->currentColumn();
        double total = 0, firstChunk = 0, firstParagraph = 0;
        pf::Ref<pf::Array> chunks(note->generateChunksForIndexFrameWidth(
            VXNoteChunksAtWidth{.index = record.noteIndex,
                                .frameWidth = statusOf(column).fWidth,
                                .variableProvider = variableProvider_,
                                .xrefResolver = xrefResolver_,
                                .layoutOwner = layoutOwner_,
                                .totalHeight = &total,
                                .firstChunkHeight = &firstChunk,
                                .firstParagraphHeight = &firstParagraph,
                                .expandStoryPointsInline = expandStoryPointsInline_}));
        if (!chunks)
            continue;
        const int32_t position = record.noteStream ? record.noteStream->notePosition() : VXNotePositionEndOfDocument;
        uint64_t offset = 0;
        for (uint64_t i = 0; i < chunks->count(); ++i) {
            pf::Ref<pf::Object> chunk(chunks->objectAtIndex(i));
            // A refused chunk goes to the next column; a fresh column takes
            // any chunk, so two refusals in a row mean the column cannot.
            for (int attempt = 0;; ++attempt) {
                // The record number counts from one, so the first chunk of the third note is {3,
                // 0}. It is stored before every try, so it is current when flushColumn begins a
                // page.
                if (mayKeepSettledPages)
                    endnoteFlushPlace_ = {r + 1, i};
                column = columnProvider_->currentColumn();
                if (column
                    && column->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
                        chunk, note, i == 0, position, firstOfFlush, offset))
                    break;
                // Attempts run 0, 1, 2: three tries with a column change between them. After the
                // last refusal the loop goes on with the next chunk.
                if (attempt == 2) {
                    VXLog_imp(1, "VXNewLayoutEngine: a chunk of an end note found no column and is left out");
                    break;
                }
                flushColumn(mayKeepSettledPages);
                // The kept pages end the run, so no further chunk may be pushed behind them.
                if (settled_) {
                    endnoteFlushPlace_ = {};
                    return;
                }
                // Waiting column notes go into the new column before the end-note chunk is tried
                // there again.
                pushLeftoverNoteLines();
            }
            firstOfFlush = false;
            // The offset counts the note's text ahead of a chunk: lengths 120 and 80 put the third
            // chunk at 200. A chunk that was left out still counts, so those after it keep their
            // offsets.
            if (auto* lineChunk = dynamic_cast<VXLineChunk*>(chunk.get()))
                offset += lineChunk->logicalLength();
        }
    }
    endnoteFlushPlace_ = {};
    notes->clear();
}
