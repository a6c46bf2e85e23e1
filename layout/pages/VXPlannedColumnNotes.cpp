// The note area of a planned column: note chunks accepted or refused, the
// frames they go into, and the snapshot taken around one note's chunks.

#include "layout/pages/VXPlannedColumn.h"

#include "layout/notes/VXNoteReference.h"
#include "layout/notes/VXPlannedNoteFrame.h"

#include "foundation/logging/VXLog.h"
#include "structures/notes/VXNote.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/chunks/VXLineChunk.h"

namespace {

enum : uint32_t {
    kNoteChunkStartsParagraph = 0x1,
};

// The test is a range: a position counts as an endnote from VXNotePositionEndOfDocument upwards,
// so the order of the position values matters here and in collectEndnoteFrames.
bool isEndnotePosition(int32_t position) { return position >= VXNotePositionEndOfDocument; }

} // namespace

// The result holds only for the column as it stands now: it depends on fHasFootnotes and
// fHasBottomNotes, which the push sets once the chunk is in. Measuring the same chunk again after
// the push can give another height. An object that is not a VXLineChunk has height 0.
double VXPlannedColumn::noteChunkHeight(pf::Object* chunkObject, VXNote* note, int32_t position,
                                        bool firstEndnoteChunk, uint32_t chunkFlags) const
{
    auto* chunk = dynamic_cast<VXLineChunk*>(chunkObject);
    if (!chunk)
        return 0;
    if (firstEndnoteChunk) {
        const double divider = position == VXNotePositionEndOfDocument ? status_.fDocumentNoteDeviderHeight
                               : position == VXNotePositionEndOfSection ? status_.fSectionNoteDeviderHeight
                               : position == VXNotePositionEndOfPageRange ? status_.fPageRangeNoteDeviderHeight
                                                                          : 0;
        return chunk->calcChunkHeightPreviousSpaceAfter(true, 0) + divider;
    }
    // The first footnote of a column carries the addition once. With an addition of 12 and a chunk
    // of 30 it costs 42, while the next footnote finds fHasFootnotes set and goes on to the
    // collapsing case below.
    if (position == VXNotePositionBottomOfColumn && !status_.fHasFootnotes)
        return chunk->calcChunkHeightPreviousSpaceAfter(true, 0) + status_.fFirstFootnoteHeightAddition;
    if (position == VXNotePositionBelowText && !status_.fHasBottomNotes)
        return chunk->calcChunkHeightPreviousSpaceAfter(true, 0) + status_.fFirstBottomNoteHeightAddition;
    // A later note of the area: its space before collapses against the space
    // after of the note above it.
    const double previousSpaceAfter = (chunkFlags & kNoteChunkStartsParagraph) ? getPreviousSpaceAfterForNote(note) : 0;
    return chunk->calcChunkHeightPreviousSpaceAfter(false, previousSpaceAfter);
}

// Two questions are kept apart: whether the height fits in the room left, and whether the notes
// stay within fMaxTotalNoteHeight. Endnotes have no such limit, and ignoreLimitationFit_ lifts it
// for the other positions too.
bool VXPlannedColumn::noteChunkIsAccepted(pf::Object* chunkObject, int32_t position, double height) const
{
    const bool columnEmpty = status_.fAdvance == 0 && status_.fNoteAdvance == 0;
    const double room = status_.fHeight - status_.fAdvance;
    bool fits = room >= height;
    bool withinLimit;
    if (ignoreLimitationFit_)
        withinLimit = fits;
    else if (isEndnotePosition(position))
        withinLimit = true;
    else
        withinLimit = status_.fNoteAdvance + height <= status_.fMaxTotalNoteHeight || (fits && columnEmpty);
    if (!fits && roundToLastLineHeight_) {
        auto* chunk = dynamic_cast<VXLineChunk*>(chunkObject);
        auto* lastLine = chunk ? dynamic_cast<VXLayoutLine*>(chunk->lastLineOfChunk()) : nullptr;
        // The chunk may stand out by less than 0.6 of its last line's height. With a last line of
        // 10 and 20 of room, a chunk of 25 gives -5 > -6 and fits, while one of 26 gives -6 and
        // does not. Without a last line the whole chunk height is the measure.
        fits = room - height > -0.6 * (lastLine ? lastLine->lineHeight() : height);
        if (ignoreLimitationFit_)
            withinLimit = fits;
    }
    if (forceAcceptLines_)
        return true;
    // An empty column takes even a chunk that is too high; otherwise a note taller than a column
    // would be refused by one column after another.
    if (!fits)
        return columnEmpty;
    return withinLimit;
}

bool VXPlannedColumn::pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
    pf::Ref<pf::Object> chunkObject, VXNote* note, bool isFirstChunkOfNote, int32_t notePosition,
    bool firstEndnoteChunk, uint64_t logicalOffset)
{
    auto* chunk = dynamic_cast<VXLineChunk*>(chunkObject.get());
    if (!chunk || !note)
        return false;
    const uint32_t flags = chunk->lineChunkFlags();
    // Flags and height are read before the chunk is moved into the frame and before the status
    // changes. A refusal leaves the column untouched, so the caller can offer the chunk elsewhere.
    const double height = noteChunkHeight(chunkObject.get(), note, notePosition, firstEndnoteChunk, flags);
    if (!noteChunkIsAccepted(chunkObject.get(), notePosition, height))
        return false;
    // A run of chunks of one note shares a frame; another note, or a current frame cleared by a
    // restore, opens a new one.
    if (note != currNote_ || !currPlannedNoteFrame_) {
        pf::Ref<VXPlannedNoteFrame> frame = VXPlannedNoteFrame::initWithNote(note, notePosition, isFirstChunkOfNote,
                                                                             firstEndnoteChunk, logicalOffset);
        if (!plannedNoteFrames_)
            plannedNoteFrames_ = pf::MutableArray::withCapacity(4);
        plannedNoteFrames_->addObject(pf::Ref<pf::Object>(frame));
        currNote_ = note;
        currPlannedNoteFrame_ = frame.get();
    }
    const double added = currPlannedNoteFrame_->addChunkChunkHeightChunkFlags(std::move(chunkObject), height, flags);
    status_.fAdvance += added;
    status_.fNoteAdvance += added;
    snapshot_noteChunkCount_ += 1;
    turnOnContentFlags(flags, false);
    if (notePosition == VXNotePositionBottomOfColumn)
        status_.fHasFootnotes = true;
    else if (notePosition == VXNotePositionBelowText)
        status_.fHasBottomNotes = true;
    return true;
}

VXPlannedNoteFrame* VXPlannedColumn::lastFrameOfStream(const VXNoteStream* stream) const
{
    if (!plannedNoteFrames_)
        return nullptr;
    for (uint64_t i = plannedNoteFrames_->count(); i > 0; --i) {
        auto* frame = static_cast<VXPlannedNoteFrame*>(plannedNoteFrames_->objectAtIndex(i - 1));
        if (frame->note() && frame->note()->stream().get() == stream)
            return frame;
    }
    return nullptr;
}

double VXPlannedColumn::getPreviousSpaceAfterForNote(const VXNote* note) const
{
    VXPlannedNoteFrame* frame = note == currNote_ ? currPlannedNoteFrame_
                                                  : (note ? lastFrameOfStream(note->stream().get()) : nullptr);
    VXLineChunk* last = frame ? frame->lastChunk() : nullptr;
    return last ? last->spaceAfter() : 0;
}

pf::Object* VXPlannedColumn::lastLineOfNoteStream(const VXNoteStream* stream) const
{
    VXPlannedNoteFrame* frame = currNote_ && currNote_->stream().get() == stream ? currPlannedNoteFrame_
                                                                                 : lastFrameOfStream(stream);
    VXLineChunk* last = frame ? frame->lastChunk() : nullptr;
    return last ? last->lastLineOfChunk() : nullptr;
}

// Only the status and a chunk count are kept, not the frames. Restoring therefore works by taking
// chunks off the end of the note area, and counts only those pushed after this call.
void VXPlannedColumn::snapshotColumnState()
{
    if (snapshot_columnStatus_)
        *snapshot_columnStatus_ = status_;
    else
        snapshot_columnStatus_ = std::make_unique<VXColumnStatus>(status_);
    snapshot_noteChunkCount_ = 0;
}

void VXPlannedColumn::restoreStateToSnapshot()
{
    if (snapshot_noteChunkCount_ == 0)
        return;
    const uint64_t pushed = snapshot_noteChunkCount_;
    const uint64_t inFrame = currPlannedNoteFrame_ ? currPlannedNoteFrame_->chunkCount() : 0;
    // With 5 chunks in the frame and 2 pushed since the snapshot, the range {3, 2} goes and the
    // frame stays.
    if (pushed < inFrame) {
        currPlannedNoteFrame_->removeChunksInRange(pf::Range{inFrame - pushed, pushed});
    } else if (pushed == inFrame) {
        plannedNoteFrames_->removeObjectIdenticalTo(currPlannedNoteFrame_);
        // Clearing the current note makes the next chunk open a new frame; the space after of the
        // note above is then found through lastFrameOfStream.
        currPlannedNoteFrame_ = nullptr;
        currNote_ = nullptr;
    } else {
        // The chunks since the snapshot reach into earlier frames. Taking
        // them all back from the end keeps the frames in step with the
        // status that is restored below.
        VXLog_imp(1, "restoreStateToSnapshot snapshot_noteChunkCount is bigger then line count in planned note frame!");
        removeLastNoteChunks(pushed);
    }
    // Chunks pushed with no snapshot taken go back to an empty column's status.
    status_ = snapshot_columnStatus_ ? *snapshot_columnStatus_ : VXColumnStatus{};
    snapshot_noteChunkCount_ = 0;
}

// Takes whole frames off the end until the rest lies inside one. For 5 chunks over frames of 4 and
// 3, the last frame goes, then 2 of the 4 are cut, and that frame becomes current again.
void VXPlannedColumn::removeLastNoteChunks(uint64_t count)
{
    while (count > 0 && plannedNoteFrames_ && plannedNoteFrames_->count() > 0) {
        auto* frame = static_cast<VXPlannedNoteFrame*>(plannedNoteFrames_->lastObject());
        const uint64_t inFrame = frame->chunkCount();
        if (count < inFrame) {
            frame->removeChunksInRange(pf::Range{inFrame - count, count});
            count = 0;
        } else {
            plannedNoteFrames_->removeLastObject();
            count -= inFrame;
        }
    }
    currPlannedNoteFrame_ = plannedNoteFrames_ && plannedNoteFrames_->count()
                                ? static_cast<VXPlannedNoteFrame*>(plannedNoteFrames_->lastObject())
                                : nullptr;
    currNote_ = currPlannedNoteFrame_ ? currPlannedNoteFrame_->note() : nullptr;
}

// Drops one frame per reference, the newest of its note. The status and currPlannedNoteFrame_ are
// left stale, so callers follow up with recalcColumnStatusAndMore.
void VXPlannedColumn::pullNoteLines(const pf::Array* references)
{
    if (!references || !plannedNoteFrames_)
        return;
    for (uint64_t r = references->count(); r > 0; --r) {
        const VXNote* note = VXNoteOfReference(references->objectAtIndex(r - 1));
        for (uint64_t i = plannedNoteFrames_->count(); i > 0; --i) {
            auto* frame = static_cast<VXPlannedNoteFrame*>(plannedNoteFrames_->objectAtIndex(i - 1));
            if (frame->note() == note) {
                plannedNoteFrames_->removeObjectAtIndex(i - 1);
                break;
            }
        }
    }
}

void VXPlannedColumn::collectEndnoteFrames(pf::MutableArray* frames)
{
    if (!plannedNoteFrames_ || !frames)
        return;
    auto& all = plannedNoteFrames_->mutableObjects();
    for (auto it = all.begin(); it != all.end();) {
        if (isEndnotePosition(static_cast<VXPlannedNoteFrame*>(it->get())->notePosition())) {
            // The frame is added to the caller's list before the erase, so a reference to it
            // remains. Order is kept in both arrays.
            frames->addObject(*it);
            it = all.erase(it);
        } else {
            ++it;
        }
    }
}
