#pragma once
// One band of a planned page: a section's columns side by side, with the
// section's settings, into which the engine places lines and notes. When
// the engine leaves a multi-column band it can balance it: the lines of the
// columns to balance are taken out and pushed in again column by column at
// a common height, so that the columns end level.
//
// Rectangles are top-down in page coordinates; heights are whole points.

#include "layout/pages/VXEngineStateSnapshot.h"
#include "layout/frames/VXLayoutFlachta.h"
#include "layout/pages/VXPlannedColumn.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXLineNumberingState;
class VXLineStrike;
class VXPageWrapZones;

class VXPlannedFlachta : public pf::Object, public VXLayoutFlachta {
public:
    // The section's column width must have been worked out for the band
    // (adjustAndLimitForFrameWidth).
    // Each column's note area keeps within the limits.
    static pf::Ref<VXPlannedFlachta> initWithSectionAttributesFlippedBoundingRectSpaceAboveColumnMaxNoteHeightPercentFootNoteDeviderHeightBottomNoteDeviderHeightSectionNoteDeviderHeightPageRangeNoteDeviderHeightDocumentNoteDeviderHeightPageWrapZonesIsTopFlachtaIsFirstOfSection(
        VXEffectiveSectionAttributes* sectionAttributes, pf::Rect flippedBoundingRect, double spaceAboveColumn,
        const VXNoteAreaLimits& noteArea, VXPageWrapZones* pageWrapZones, bool isTopFlachta, bool isFirstOfSection);
    // The band of a blank page: one empty column of no size at the offset.
    static pf::Ref<VXPlannedFlachta> initDummyFlachtaWithNominalLogicalOffset(uint64_t offset);

    // Where column i of n stands from the band's left edge: the points the
    // whole-point widths leave over go one each to the first columns' gaps;
    // order 1 runs right to left.
    static double columnPositionForColumnIndexColumnCountFlachtaWidthColumnOrderColumnWidthGutterWidth(
        uint64_t index, uint64_t count, double flachtaWidth, int32_t columnOrder, double columnWidth, double gutterWidth);

    VXEffectiveSectionAttributes* sectionAttributes() const { return sectionAttributes_.get(); }
    const pf::Array* columns() const override { return columns_.get(); }
    VXPlannedColumn* columnAtIndex(uint64_t index) const;
    uint64_t columnCount() const { return columns_->count(); }
    pf::Size boundingSize() const { return boundingSize_; }
    double spaceAboveColumn() const { return spaceAboveColumn_; }
    bool isFirstOfSection() const { return isFirstOfSection_; }
    bool containsNumberingChanges() const { return containsNumberingChanges_; }
    // The engine's state when the band was begun, as the column provider
    // was given it; a later flow may take up the text again from there.
    VXEngineStateSnapshot* engineStateSnapshot() const { return engineStateSnapshot_; }
    void setEngineStateSnapshot(VXEngineStateSnapshot* snapshot, pf::Ref<pf::Object> holder)
    {
        engineStateSnapshot_ = snapshot;
        engineStateSnapshotHolder_ = std::move(holder);
    }

    void setNominalLogicalOffset(uint64_t offset);
    uint64_t logicalOffset() const;
    uint64_t logicalLength() const;
    VXLineOffset startLineOffset() const override;
    VXLineOffset endLineOffset() const override;
    uint64_t countLines() const;
    bool hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const;
    void clearSpellingMarksRendering();
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMap(VXXRefMap* xrefMap, VXCitationMap* citationMap,
                                                                     VXStoryPointMap* storyPointMap);
    // Starts the section's numbering when the band is its first, then
    // numbers each column's lines if the section numbers lines; remembers
    // whether a number changed.
    void resolveLineNumbersWithState(VXLineNumberingState* lineNumberingState);

    // ---- balancing
    bool canAndShouldBalanceColumns() const;
    // The columns to balance (location, length) up to the unfinished one,
    // and the common height; an empty range when nothing gains.
    pf::Range getRangeOfColumnsToBalanceAndCalculateHeightUnfinishedColumn(double* height, uint64_t unfinishedColumn) const;
    // Takes the lines and note frames out of the columns from `start` on;
    // answers the text length taken out.
    uint64_t balancing_startAtColumnColumnHeightFlachtaEndOffset(uint64_t start, double columnHeight,
                                                                  uint64_t flachtaEndOffset);
    void balancing_pushLeftoverNoteFrames();
    void balancing_pushLeftoverEndNoteFrames();
    VXPlannedColumn* balancing_currentColumn() const { return balancing_currColumn_; }
    // The removed line at the offset, or none.
    VXLineStrike* balancing_lineForOffset(VXLineOffset offset);
    // Into the current column, or refused (the next column becomes current).
    bool balancing_tryToPushLineLogicalOffsetLineFlags(pf::Ref<VXLineStrike> line, uint64_t logicalOffset,
                                                        uint32_t lineFlags);
    void balancing_addWrappableInlineRtl(pf::Object* inlineElement, bool rtl);
    void balancing_finish();
    // compact: every column as high as the fullest; answers whether the band
    // came out lower. Otherwise every column gets the band's height.
    bool finalizeFlachta(bool compact);

    const char* className() const override { return "VXPlannedFlachta"; }

    // Use the initialisers; public only for pf::make.
    VXPlannedFlachta() = default;

private:
    void bi_nextColumn();
    void bi_dropLeftoversOfNotesSetAgain();
    void bi_pushPlannedNoteFrames(const pf::Array* frames);
    // The notes of the line's references that stand with it, into the
    // current column; false when one does not fit there.
    bool bi_pushNotesOfLine(VXLineStrike* line);
    bool bi_pushChunk(pf::Ref<pf::Object> chunk, VXNote* note, bool firstOfNote, int32_t position, bool firstEndnote,
                      uint64_t logicalOffset);
    void bi_compactAllColumns(double height);

    pf::Ref<VXEffectiveSectionAttributes> sectionAttributes_;
    pf::Size boundingSize_;
    double spaceAboveColumn_ = 0;
    bool isFirstOfSection_ = false;
    VXEngineStateSnapshot* engineStateSnapshot_ = nullptr;   // kept by the holder
    pf::Ref<pf::Object> engineStateSnapshotHolder_;
    bool containsNumberingChanges_ = false;
    pf::Ref<pf::MutableArray> columns_ = pf::MutableArray::create();

    pf::Ref<pf::MutableArray> balancing_lineCache_;
    std::vector<VXLineOffset> balancing_lineOffsets_;   // of each removed line
    pf::Ref<pf::MutableArray> balancing_leftoverNoteFrames_;
    pf::Ref<pf::MutableArray> balancing_leftoverEndnoteFrames_;
    uint64_t balancing_flachtaStartOffset_ = 0;
    uint64_t balancing_numOfColumns_ = 0;
    uint64_t balancing_columnIndex_ = 0;
    VXPlannedColumn* balancing_currColumn_ = nullptr;   // held by columns_
    double balancing_columnHeight_ = 0;
    double balancing_maxAdvanceAllowed_ = 0;
    uint64_t lfo_cache_lineIndex_ = 0;
};
