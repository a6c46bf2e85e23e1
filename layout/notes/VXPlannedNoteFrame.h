#pragma once
// The piece of one note that a column carries: the note's chunks placed in
// that column, with the heights they were placed with. A note split over
// columns has one frame in each; only the first starts with the symbol.

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXCitationMap;
class VXDivider;
class VXLineChunk;
class VXNoteFrame;
class VXNote;
class VXStoryPointMap;
class VXXRefMap;

class VXPlannedNoteFrame : public pf::Object {
public:
    static pf::Ref<VXPlannedNoteFrame> initWithNote(VXNote* note, int32_t notePosition, bool isFirstFrameInNote,
                                                    bool isFirstEndnoteFrame, uint64_t logicalOffset);

    VXNote* note() const { return note_; }
    int32_t notePosition() const { return notePosition_; }
    bool isFirstFrameInNote() const { return isFirstFrameInNote_; }
    bool isFirstEndnoteFrame() const { return isFirstEndnoteFrame_; }
    pf::Array* chunks() const { return chunks_.get(); }
    double totalHeight() const { return totalHeight_; }
    uint32_t chunkFeatureFlagUnion() const { return chunkFeatureFlagUnion_; }
    uint64_t logicalOffset() const { return logicalOffset_; }

    // Answers the height really added: the last line of a table may grow to
    // keep the text after it on the line grid.
    double addChunkChunkHeightChunkFlags(pf::Ref<pf::Object> chunk, double height, uint32_t flags);
    void removeChunksInRange(pf::Range range);
    uint64_t chunkCount() const { return chunks_->count(); }
    VXLineChunk* chunkAtIndex(uint64_t index) const;
    VXLineChunk* lastChunk() const;
    double addedHeightOfChunkAtIndex(uint64_t index) const { return chunkHeights_[index]; }
    // The frame's end in the note's own text.
    uint64_t adjustedLogicalEnd() const;

    // The frame as drawn: its lines stacked in a box of the column's width.
    // The divider, when given, stands above the first line; otherwise the
    // first line's space before collapses against previousSpaceAfter.
    pf::Ref<VXNoteFrame> makeNoteFramePreviousSpaceAfterColumnWidth(VXDivider* divider, double previousSpaceAfter,
                                                                  double columnWidth);

    void performPostRenderingPassWithXrefMapCitationMapStoryPointMap(VXXRefMap* xrefMap, VXCitationMap* citationMap,
                                                                     VXStoryPointMap* storyPointMap);
    uint64_t countLines() const;
    void clearSpellingMarksRendering();

    const char* className() const override { return "VXPlannedNoteFrame"; }

    // Use initWithNote; public only for pf::make.
    VXPlannedNoteFrame(VXNote* note, int32_t notePosition, bool isFirstFrameInNote, bool isFirstEndnoteFrame,
                       uint64_t logicalOffset);

private:
    double handleLastTableLine(VXLineChunk* chunk, double height, uint32_t lineFlags);

    VXNote* note_;   // not owned: the note outlives the layout
    int32_t notePosition_;
    bool isFirstFrameInNote_;
    bool isFirstEndnoteFrame_;
    pf::Ref<pf::MutableArray> chunks_;
    std::vector<double> chunkHeights_;   // the height each chunk was added with
    uint64_t logicalOffset_;
    uint32_t chunkFeatureFlagUnion_ = 0;
    double totalHeight_ = 0;
};
