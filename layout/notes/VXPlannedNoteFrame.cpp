/*
 * Gathers the chunks of one note that a column takes, then turns them into the frame that is
 * drawn. Adding a chunk records its height, the running total and the union of its content flags;
 * removing chunks takes the heights back. Drawing measures the chunks again, with the divider or
 * the space left by the text above, so the drawn height comes from the stacked lines and not from
 * the running total. The pass over the cross-reference, citation and story point maps walks the
 * same chunks and is skipped when the flag union shows nothing for them.
 */
#include "layout/notes/VXPlannedNoteFrame.h"

#include "structures/crossrefs/VXXRefMap.h"
#include "strikes/tables/VXTableLineStrike.h"

#include "layout/notes/VXNoteFrame.h"
#include "layout/notes/VXNoteLayoutImp.h"

#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/chunks/VXLayoutLine.h"
#include "paragraph/chunks/VXLineChunk.h"

#include <cmath>

namespace {

constexpr uint32_t kFrameFirstTableLine = 0x100;
constexpr uint32_t kFrameLastTableLine = 0x200;
// Content that the maps record after a flow: references and targets,
// citations, story points.
constexpr uint32_t kFramePostPassFlags = 0x800 | 0x1000 | 0x80000;

} // namespace

pf::Ref<VXPlannedNoteFrame> VXPlannedNoteFrame::initWithNote(VXNote* note, int32_t notePosition,
                                                             bool isFirstFrameInNote, bool isFirstEndnoteFrame,
                                                             uint64_t logicalOffset)
{
    return pf::make<VXPlannedNoteFrame>(note, notePosition, isFirstFrameInNote, isFirstEndnoteFrame, logicalOffset);
}

VXPlannedNoteFrame::VXPlannedNoteFrame(VXNote* note, int32_t notePosition, bool isFirstFrameInNote,
                                       bool isFirstEndnoteFrame, uint64_t logicalOffset)
    : note_(note), notePosition_(notePosition), isFirstFrameInNote_(isFirstFrameInNote),
      isFirstEndnoteFrame_(isFirstEndnoteFrame), chunks_(pf::MutableArray::withCapacity(4)),
      logicalOffset_(logicalOffset)
{
}

VXLineChunk* VXPlannedNoteFrame::chunkAtIndex(uint64_t index) const
{
    return dynamic_cast<VXLineChunk*>(chunks_->objectAtIndex(index));
}

VXLineChunk* VXPlannedNoteFrame::lastChunk() const
{
    // The count is unsigned, so an empty frame must be caught before 1 is taken from it.
    return chunks_->count() ? chunkAtIndex(chunks_->count() - 1) : nullptr;
}

// A table set in a fixed line pitch fills a whole number of pitches, so the
// text after it stays on the grid: its last line takes up the remainder.
double VXPlannedNoteFrame::handleLastTableLine(VXLineChunk* chunk, double height, uint32_t lineFlags)
{
    // Only exact line spacing defines a grid; with other spacing methods the height stays as
    // given.
    auto* line = dynamic_cast<VXLineStrike*>(chunk->lastLineOfChunk());
    if (!line || line->lineSpacingMethod() != VXLineSpacingExact)
        return height;
    const double pitch = line->lineSpacingNumber();
    // Written as a negation so that NaN is refused along with zero and negative pitches, before
    // the division below.
    if (!(pitch > 0))
        return height;
    double tableHeight = height;
    // The chunk being added is not in chunks_ yet, so its height is the starting value and the
    // loop adds the earlier ones, back to the table's first line. A table that began in another
    // frame has no first line here, and then every chunk of this frame counts.
    if (!(lineFlags & kFrameFirstTableLine)) {
        for (uint64_t i = chunks_->count(); i > 0; --i) {
            tableHeight += chunkHeights_[i - 1];
            VXLineChunk* previous = chunkAtIndex(i - 1);
            if (previous && (previous->lineChunkFlags() & kFrameFirstTableLine))
                break;
        }
    }
    // With a pitch of 12 and a table height of 30, three pitches make 36 and the extra is 6; a
    // table that already fills whole pitches gets 0.
    const double extra = std::ceil(tableHeight / pitch) * pitch - tableHeight;
    // A table line keeps the extra below itself and measures it in.
    if (auto* tableLine = dynamic_cast<VXTableLineStrike*>(line)) {
        tableLine->setHeightRoundingExtra(extra);
        tableLine->calcAndSetLineHeight(false, tableLine->divider(), 0, false);
    } else {
        chunk->setChunkHeight(height + extra);
    }
    return height + extra;
}

double VXPlannedNoteFrame::addChunkChunkHeightChunkFlags(pf::Ref<pf::Object> chunk, double height, uint32_t flags)
{
    if (auto* lineChunk = dynamic_cast<VXLineChunk*>(chunk.get())) {
        // The rounding has to come before the bookkeeping below, so that the total and the stored
        // height both include the extra. The line's own flags tell whether it also starts the
        // table; the chunk's flags stand in when it is not a layout line.
        if (flags & kFrameLastTableLine) {
            auto* line = dynamic_cast<VXLayoutLine*>(lineChunk->lastLineOfChunk());
            height = handleLastTableLine(lineChunk, height, line ? line->layoutLineFlags() : flags);
        }
    }
    chunkFeatureFlagUnion_ |= flags & VXLineFlagContentMask;
    totalHeight_ += height;
    // chunks_ and chunkHeights_ run in parallel, so whatever changes one must change the other at
    // the same index.
    chunks_->addObject(chunk);
    chunkHeights_.push_back(height);
    return height;
}

void VXPlannedNoteFrame::removeChunksInRange(pf::Range range)
{
    // Comparing the length with what is left after the location avoids a sum that could wrap. With
    // 5 chunks, location 3 and length 3 fail because only 2 are left, and nothing is removed.
    if (range.location > chunks_->count() || range.length > chunks_->count() - range.location)
        return;
    // The heights are read before they are erased. The flag union is not narrowed, so it may still
    // hold flags of removed chunks.
    for (uint64_t i = range.location; i < range.location + range.length; ++i)
        totalHeight_ -= chunkHeights_[i];
    chunks_->removeObjectsInRange(range.location, range.length);
    chunkHeights_.erase(chunkHeights_.begin() + range.location, chunkHeights_.begin() + range.location + range.length);
}

uint64_t VXPlannedNoteFrame::adjustedLogicalEnd() const
{
    // The first endnote frame counts from 0 whatever its logicalOffset_ is. The note's prefix
    // characters are laid out but are not part of its own text, so they come off the end: from
    // offset 0, chunks of 40 and 25 with a prefix of 3 end at 62. An end inside the prefix gives
    // 0.
    uint64_t end = isFirstEndnoteFrame_ ? 0 : logicalOffset_;
    for (const pf::Ref<pf::Object>& object : *chunks_)
        if (auto* chunk = dynamic_cast<VXLineChunk*>(object.get()))
            end += chunk->logicalLength();
    auto* layoutNote = dynamic_cast<VXNoteLayoutImp*>(note_);
    const uint64_t prefix = layoutNote ? layoutNote->prefixCharacterCount() : 0;
    return end >= prefix ? end - prefix : 0;
}

void VXPlannedNoteFrame::performPostRenderingPassWithXrefMapCitationMapStoryPointMap(VXXRefMap* xrefMap,
                                                                                     VXCitationMap* citationMap,
                                                                                     VXStoryPointMap* storyPointMap)
{
    if (!(chunkFeatureFlagUnion_ & kFramePostPassFlags))
        return;
    auto* layoutNote = dynamic_cast<VXNoteLayoutImp*>(note_);
    const VXTextLocation anchor = layoutNote ? layoutNote->lastRenderedTextLocation() : VXTextLocation{};
    const uint64_t prefix = layoutNote ? layoutNote->prefixCharacterCount() : 0;
    // Each map is optional. Those given are put into the note before any chunk reports to them and
    // taken out after the last one, so a new early return between the two would leave them in this
    // note.
    if (xrefMap)
        xrefMap->setCurrentNote(note_);
    if (citationMap)
        citationMap->enterNoteAtTextLocation(anchor);
    if (storyPointMap)
        storyPointMap->enterNoteAtTextLocation(anchor);
    uint64_t offset = logicalOffset_;
    for (const pf::Ref<pf::Object>& object : *chunks_) {
        auto* chunk = dynamic_cast<VXLineChunk*>(object.get());
        if (!chunk)
            continue;
        // Chunks get their offset with the prefix counted in, plus a negative translation that
        // leads back to the note's own text. The prefix is made signed before it is negated, as an
        // unsigned negation would wrap.
        chunk->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
            xrefMap, citationMap, storyPointMap, offset, -int64_t(prefix));
        // Advance by the full length, prefix included, because the translation already takes the
        // prefix off for each chunk.
        offset += chunk->logicalLength();
    }
    if (xrefMap)
        xrefMap->setCurrentNote(nullptr);
    if (citationMap)
        citationMap->exitNote();
    if (storyPointMap)
        storyPointMap->exitNote();
}

pf::Ref<VXNoteFrame> VXPlannedNoteFrame::makeNoteFramePreviousSpaceAfterColumnWidth(VXDivider* divider,
                                                                                 double previousSpaceAfter,
                                                                                 double columnWidth)
{
    auto lines = pf::MutableArray::create();
    uint64_t offset = 0;
    double spaceAbove = previousSpaceAfter;
    for (uint64_t i = 0; i < chunks_->count(); ++i) {
        VXLineChunk* chunk = chunkAtIndex(i);
        if (!chunk)
            continue;
        // Offsets are set from the frame's start, not the note's; the returned length moves the
        // next chunk on.
        const uint64_t length = chunk->setLogicalOffset(offset);
        // The heights set here are those the cluster stacks the lines by.
        if (i == 0 && divider)
            chunk->calcAndSetChunkHeightDividerPreviousSpaceAfter(true, divider, 0);
        else
            chunk->calcAndSetChunkHeightDividerPreviousSpaceAfter(false, nullptr, spaceAbove);
        chunk->addChunkLinesToArray(lines.get());
        spaceAbove = chunk->spaceAfter();
        offset += length;
    }
    std::vector<pf::Ref<VXStrike>> strikes;
    for (const pf::Ref<pf::Object>& line : *lines)
        if (auto* strike = dynamic_cast<VXStrike*>(line.get()))
            strikes.emplace_back(strike);
    // By now offset is the summed length of all chunks, so the range starts at the frame's place
    // in the note and spans its text.
    pf::Ref<VXVerticalStrikeCluster> cluster =
        VXVerticalStrikeCluster::initWithStrikesNoCopyLogicalRange(std::move(strikes), pf::Range{logicalOffset_, offset});
    cluster->layout();
    // The advance is read after layout() has stacked the lines, and gives the box its height; the
    // width is the column's, however short the lines are.
    const double height = cluster->advance().height;
    const uint8_t flags = (chunkFeatureFlagUnion_ & 0x20000) ? VXStrikeBoxMayContainAnnotations : 0;
    pf::Ref<VXNoteFrame> frame =
        VXNoteFrame::initWithBoxStrikesFlags(pf::Rect{{0, 0}, {columnWidth, height}}, cluster, flags);
    frame->setNoteIsFirstFrame(note_, isFirstFrameInNote_);
    return frame;
}

uint64_t VXPlannedNoteFrame::countLines() const
{
    uint64_t lines = 0;
    for (const pf::Ref<pf::Object>& object : *chunks_)
        if (auto* chunk = dynamic_cast<VXLineChunk*>(object.get()))
            lines += chunk->chunkLineCount();
    return lines;
}

void VXPlannedNoteFrame::clearSpellingMarksRendering()
{
    for (const pf::Ref<pf::Object>& object : *chunks_)
        if (auto* chunk = dynamic_cast<VXLineChunk*>(object.get()))
            chunk->clearSpellingMarksRendering();
}
