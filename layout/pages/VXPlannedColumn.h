#pragma once
// One column of a planned flachta: its main-text lines from the top, its
// note frames, the wrappable objects placed in it and the zones text must
// avoid, with a running status of the height used. The engine adds lines it
// has found to fit; note chunks and the lines of balancing are accepted or
// refused by the column itself. Keep rules, tables and balancing pull lines
// and notes back out, leaving the status as if they had never come.

#include "layout/pages/VXColumnStatus.h"
#include "layout/frames/VXLayoutColumn.h"
#include "layout/frames/VXNoteAreaLimits.h"

#include "layout/wrap/VXColumnWrappingZones.h"
#include "layout/wrap/VXWrappableInlinesContainer.h"

#include "foundation/records/VXOffsetShift.h"
#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class VXCitationMap;
class VXLineNumberingState;
class VXLineStrike;
class VXNote;
class VXNoteStream;
class VXPlannedNoteFrame;
class VXStoryPointMap;
class VXXRefMap;

class VXPlannedColumn : public pf::Object, public VXLayoutColumn {
public:
    // The note area keeps within the limits.
    static pf::Ref<VXPlannedColumn> initWithColumnFrameSize(pf::Size size, const VXNoteAreaLimits& noteArea,
                                                            bool belongsToFirstFlachta,
                                                            pf::Ref<VXColumnWrappingZones> wrappingZones,
                                                            bool mayPullAllColumnLines);

    VXColumnStatus columnStatus() const { return status_; }
    double columnWidth() const { return status_.fWidth; }

    // ---- main lines (line strikes)
    // The engine has found that the line fits.
    void addLineLogicalOffsetLineFlags(pf::Ref<VXLineStrike> line, uint64_t logicalOffset, uint32_t lineFlags);
    // Balancing: the column takes the line when it fits below maxAdvance and
    // the column's height (or stands out by less than 60 % of its height
    // with roundToLastLineHeight); an empty column takes any first line.
    bool tryToPushLineLogicalOffsetMaxAdvanceAllowedLineFlags(pf::Ref<VXLineStrike> line, uint64_t logicalOffset,
                                                               double maxAdvanceAllowed, uint32_t lineFlags);

    // ---- notes
    bool pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
        pf::Ref<pf::Object> chunk, VXNote* note, bool isFirstChunkOfNote, int32_t notePosition,
        bool firstEndnoteChunk, uint64_t logicalOffset);
    double getPreviousSpaceAfterForNote(const VXNote* note) const;
    pf::Object* lastLineOfNoteStream(const VXNoteStream* stream) const;
    // Around the chunks of one note: a restore takes them back out.
    void snapshotColumnState();
    void restoreStateToSnapshot();

    // ---- pulling back (lines in order; notes of their references appended)
    bool canPullLastParagraph() const;
    pf::Ref<pf::Array> pullLastParagraphNotesEmptiedColumn(uint64_t* removedLength, pf::MutableArray* notes,
                                                           bool* emptiedColumn);
    pf::Ref<pf::Array> pullAllLinesNotes(uint64_t* removedLength, pf::MutableArray* notes);
    // Takes back the line pushed last, with the frames of its references'
    // notes set after it.
    void pullLastLine();
    bool canPullLastLines(uint64_t count) const { return count < lineCount(); }
    pf::Ref<pf::Array> pullLastLinesRemovedLogicalLengthNotesPulledExtraLinesEmptiedColumn(
        uint64_t count, uint64_t* removedLength, pf::MutableArray* notes, bool* pulledExtraLines, bool* emptiedColumn);
    // Drops the lines of the last table; its notes are collected when asked.
    uint64_t pullLastTable(pf::Ref<pf::MutableArray>* notes);
    uint64_t removeAndCollectLinesNotesLeftoverNoteFramesLeftoverEndnoteFrames(pf::MutableArray* lines,
                                                                               pf::MutableArray* notes,
                                                                               pf::MutableArray* leftoverNoteFrames,
                                                                               pf::MutableArray* leftoverEndnoteFrames);
    void pullNoteLines(const pf::Array* references);
    void collectEndnoteFrames(pf::MutableArray* frames);
    void recalcColumnStatusAndMore();

    // ---- wrappable objects and zones
    bool addWrapableInlineRtl(pf::Object* inlineElement, bool rtl);
    void pullWrappableInlinesAfter(uint64_t offset);
    pf::Ref<VXLineWrappingZones> probeForWrappingZoneHeight(double top, double height) const;
    pf::Ref<VXLineWrappingZones> probeForExactSkipZoneAtLocationHeightBlockWouldHaveBeenTable(double top, double height,
                                                                                          bool wouldHaveBeenTable) const;
    VXWrappableInlinesContainer* wrappableInlines() const { return wrappableInlines_.get(); }

    // ---- settings of the flachta and the column provider
    void setColumnHeight(double height) { status_.fHeight = height; }
    void setForceAcceptLines(bool flag) { forceAcceptLines_ = flag; }
    void setIgnoreLimitationFit(bool flag) { ignoreLimitationFit_ = flag; }
    void setRoundToLastLineHeight(bool flag) { roundToLastLineHeight_ = flag; }
    void setBelongsToExperimentalFlachta(bool flag) { belongsToExperimentalFlachta_ = flag; }
    // How far below the top edge of its page the column starts: objects
    // whose documents place them from the page's top count from it.
    void setTopOnPage(double top) { topOnPage_ = top; }
    bool belongsToExperimentalFlachta() const { return belongsToExperimentalFlachta_; }
    void setNominalLogicalOffset(uint64_t offset);
    // A column of a page kept from the last flow, where the text before it
    // grew or shrank by delta (its page moves the notes placed in it).
    void moveMainFrameLogicalOffsetBy(int64_t delta);
    // The column's offset follows the shift of the pages kept after edits
    // (none: it keeps the offset it has now).
    void followOffsetShift(VXOffsetShift* shift, int64_t movedAlready = 0);
    // Gives the main lines the offsets they stand at in the whole text now,
    // from the column's start: a line the line cache handed back, or one of
    // a kept page, still holds the offset of the flow that set it. Carets,
    // hit tests and the arrow keys find lines by these offsets, so whatever
    // draws the column places them first (the lines may be shared by
    // several renderings; each placing gives the same offsets).
    void placeLinesAtTheirTextOffsets() const;

    // ---- after the flow
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMap(VXXRefMap* xrefMap, VXCitationMap* citationMap,
                                                                     VXStoryPointMap* storyPointMap);
    // Numbers the main lines; answers whether any line's number changed.
    bool resolveLineNumbers(VXLineNumberingState* lineNumberingState);
    void clearSpellingMarksRendering();

    // ---- queries
    uint64_t logicalOffset() const { return mainFrameLogicalOffset_.value(); }
    uint64_t logicalLength() const;
    VXLineOffset startLineOffset() const override;
    VXLineOffset endLineOffset() const override;
    VXLayoutLine* const* getMainFrameLinesSkankyArray(uint64_t* count) const override;
    // Lines set where a placed line begins against other zones (before an
    // object of the line was placed, or at another height) and not placed:
    // a later flow that meets those zones there takes one again instead of
    // setting it. Kept with the column while it lasts.
    void addLineTriedBefore(VXLineStrike* placed, VXLineStrike* tried);
    std::vector<VXLayoutLine*> linesTriedBefore(const VXLayoutLine* placed) const override;
    uint64_t countLines() const;
    // None until the first line came, and again after all were pulled.
    pf::Array* mainFrameLines() const { return mainFrameLines_.get(); }
    pf::Array* plannedNoteFrames() const { return plannedNoteFrames_.get(); }
    VXLineStrike* lastLine() const;
    double lastLineHeight() const;
    bool isTerminatedByColumnBreak() const;
    bool hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const;
    VXPlannedNoteFrame* plannedNoteFrameForNoteWithRuntimeID(uint64_t runtimeID) const;

    const char* className() const override { return "VXPlannedColumn"; }

    // Use initWithColumnFrameSize; public only for pf::make.
    VXPlannedColumn() = default;

private:
    uint64_t lineCount() const { return mainFrameLines_ ? mainFrameLines_->count() : 0; }
    VXLineStrike* lineAt(uint64_t index) const;
    double tableRoundingExtra(VXLineStrike* line, uint32_t lineFlags, uint64_t linesBefore) const;
    double measureNextLine(VXLineStrike* line, uint32_t lineFlags, bool firstInColumn);
    void appendMeasuredLine(pf::Ref<VXLineStrike> line, double height, uint32_t lineFlags);
    void turnOnContentFlags(uint32_t flags, bool withAnnotations);
    double noteChunkHeight(pf::Object* chunk, VXNote* note, int32_t position, bool firstEndnoteChunk,
                           uint32_t chunkFlags) const;
    bool noteChunkIsAccepted(pf::Object* chunk, int32_t position, double height) const;
    void removeLastNoteChunks(uint64_t count);
    VXPlannedNoteFrame* lastFrameOfStream(const VXNoteStream* stream) const;
    void collectLineNotes(VXLineStrike* line, pf::MutableArray* notes) const;
    // Removes the lines from `first` on, returns them, and puts the status right.
    pf::Ref<pf::Array> removeLinesFrom(uint64_t first, pf::MutableArray* notes, uint64_t* removedLength);
    void invalidateLength() { cachedLogicalLengthValid_ = false; }
    void refreshHasWrappingZones();

    VXShiftedOffset mainFrameLogicalOffset_;
    VXColumnStatus status_;
    pf::Ref<pf::MutableArray> mainFrameLines_;
    mutable std::vector<VXLayoutLine*> layoutLines_;   // the lines as VXLayoutLine, for readers of the interface
    pf::Ref<pf::MutableArray> plannedNoteFrames_;
    pf::Ref<VXWrappableInlinesContainer> wrappableInlines_;
    pf::Ref<VXColumnWrappingZones> wrappingZones_;
    bool belongsToFirstFlachta_ = false;
    bool mayPullAllColumnLines_ = false;
    VXPlannedNoteFrame* currPlannedNoteFrame_ = nullptr;   // owned by plannedNoteFrames_
    VXNote* currNote_ = nullptr;
    bool forceAcceptLines_ = false;
    bool ignoreLimitationFit_ = false;
    bool roundToLastLineHeight_ = false;
    bool belongsToExperimentalFlachta_ = false;
    std::optional<double> topOnPage_;
    mutable bool cachedLogicalLengthValid_ = true;   // an empty column's length is known: 0
    mutable uint64_t cachedLogicalLength_ = 0;
    mutable uint64_t cachedStartSecondaryOffset_ = 0;
    mutable uint64_t cachedEndSecondaryOffset_ = 0;
    struct LineTriedBefore {
        const VXLayoutLine* placed;
        pf::Ref<pf::Object> placedHolder;   // so that no other line takes its address
        VXLayoutLine* tried;
        pf::Ref<pf::Object> triedHolder;
    };
    std::vector<LineTriedBefore> linesTriedBefore_;
    // The status at the last snapshot, made at the first: only columns that
    // take notes split between paragraphs ever take one, and every column
    // of a flowed document is kept.
    std::unique_ptr<VXColumnStatus> snapshot_columnStatus_;
    uint64_t snapshot_noteChunkCount_ = 0;
};
