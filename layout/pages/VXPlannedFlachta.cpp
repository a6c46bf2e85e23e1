/*
 * Builds a band of side-by-side columns and can spread its text over them again to even out their
 * heights. Balancing empties the columns from a start index into a line cache and leftover note
 * frames, which the balancing calls share, and then refills them at the height given. The start
 * call must come before any push and balancing_finish after the last, since the current column is
 * set only between them. Refused lines and note chunks move on to the next column, and the last
 * one is made to take them. finalizeFlachta then settles the column heights.
 */
#include "layout/pages/VXPlannedFlachta.h"

#include "foundation/logging/VXLog.h"
#include "layout/wrap/VXPageWrapZones.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "structures/notes/VXNoteStream.h"
#include "strikes/lines/VXLineStrike.h"
#include "paragraph/chunks/VXLineChunk.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// The note share of a blank page's column, which holds nothing.
constexpr double kDummyNoteHeightPercent = 50;

// Notes at these two positions must start in the column of their reference, so balancing sets them
// together with the line; notes at other positions are not pushed with it.
bool notePlacedWithItsReference(int32_t position)
{
    return position == VXNotePositionBottomOfColumn || position == VXNotePositionBelowText;
}

} // namespace

// Width left over by the columns is handed out one unit per gap, from the first gap on. For a
// width of 500, 3 columns of 160 and gutters of 9, 2 units are left, giving positions 0, 170 and
// 340, and the last column ends at 500.
double VXPlannedFlachta::columnPositionForColumnIndexColumnCountFlachtaWidthColumnOrderColumnWidthGutterWidth(
    uint64_t index, uint64_t count, double flachtaWidth, int32_t columnOrder, double columnWidth, double gutterWidth)
{
    const double n = static_cast<double>(count);
    const double i = static_cast<double>(index);
    const double leftover = count < 2 ? 0 : flachtaWidth - (n * columnWidth + (n - 1) * gutterWidth);
    const double extra = std::min(i, leftover);
    // Order 1 counts from the right edge: the same numbers give 340, 170 and 0 for indexes 0, 1
    // and 2.
    if (columnOrder == 1)
        return flachtaWidth - (columnWidth * (i + 1) + gutterWidth * i + extra);
    return (columnWidth + gutterWidth) * i + extra;
}

// sectionAttributes must not be null, while pageWrapZones may be and then gives columns without
// zones. boundingSize_ keeps the full height, space above included; only the columns are shortened
// by it.
pf::Ref<VXPlannedFlachta> VXPlannedFlachta::initWithSectionAttributesFlippedBoundingRectSpaceAboveColumnMaxNoteHeightPercentFootNoteDeviderHeightBottomNoteDeviderHeightSectionNoteDeviderHeightPageRangeNoteDeviderHeightDocumentNoteDeviderHeightPageWrapZonesIsTopFlachtaIsFirstOfSection(
    VXEffectiveSectionAttributes* sectionAttributes, pf::Rect flippedBoundingRect, double spaceAboveColumn,
    const VXNoteAreaLimits& noteArea, VXPageWrapZones* pageWrapZones, bool isTopFlachta, bool isFirstOfSection)
{
    auto flachta = pf::make<VXPlannedFlachta>();
    flachta->sectionAttributes_ = pf::Ref<VXEffectiveSectionAttributes>(sectionAttributes);
    flachta->spaceAboveColumn_ = spaceAboveColumn;
    flachta->isFirstOfSection_ = isFirstOfSection;
    flachta->boundingSize_ = flippedBoundingRect.size;

    // At least one column is made, because logicalOffset and the line offset getters read a column
    // without checking the count.
    const uint64_t count = std::max<uint64_t>(1, sectionAttributes->columnCount());
    const double columnWidth = static_cast<double>(sectionAttributes->calculatedColumnWidth());
    const double columnHeight = std::max(0.0, flippedBoundingRect.size.height - spaceAboveColumn);
    for (uint64_t i = 0; i < count; ++i) {
        const double x = columnPositionForColumnIndexColumnCountFlachtaWidthColumnOrderColumnWidthGutterWidth(
            i, count, flippedBoundingRect.size.width, sectionAttributes->columnOrder(), columnWidth,
            sectionAttributes->gutterWidth());
        const pf::Rect columnRect{{flippedBoundingRect.origin.x + x, flippedBoundingRect.origin.y + spaceAboveColumn},
                                  {columnWidth, columnHeight}};
        pf::Ref<VXColumnWrappingZones> zones = pageWrapZones ? pageWrapZones->columnWrapZoneForFlippedColumnRect(columnRect)
                                                             : nullptr;
        auto column =
            VXPlannedColumn::initWithColumnFrameSize(columnRect.size, noteArea, isTopFlachta, zones, i == 0 && !isTopFlachta);
        // The bounding rectangle is top-down from the page's top edge.
        column->setTopOnPage(columnRect.origin.y);
        flachta->columns_->addObject(column);
    }
    return flachta;
}

// A blank page still gets one column, of size 0 by 0, so offset queries work on it as on any
// other.
pf::Ref<VXPlannedFlachta> VXPlannedFlachta::initDummyFlachtaWithNominalLogicalOffset(uint64_t offset)
{
    auto flachta = pf::make<VXPlannedFlachta>();
    flachta->sectionAttributes_ = VXEffectiveSectionAttributes::initWithTextAttributes(nullptr);
    auto column = VXPlannedColumn::initWithColumnFrameSize(
        pf::Size{0, 0}, VXNoteAreaLimits{.maxNoteHeightPercent = kDummyNoteHeightPercent}, true, nullptr, false);
    column->setNominalLogicalOffset(offset);
    flachta->columns_->addObject(column);
    return flachta;
}

VXPlannedColumn* VXPlannedFlachta::columnAtIndex(uint64_t index) const
{
    return static_cast<VXPlannedColumn*>(columns_->objectAtIndex(index));
}

void VXPlannedFlachta::setNominalLogicalOffset(uint64_t offset)
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->setNominalLogicalOffset(offset);
}

uint64_t VXPlannedFlachta::logicalOffset() const { return columnAtIndex(0)->logicalOffset(); }

uint64_t VXPlannedFlachta::logicalLength() const
{
    uint64_t length = 0;
    for (uint64_t i = 0; i < columnCount(); ++i)
        length += columnAtIndex(i)->logicalLength();
    return length;
}

VXLineOffset VXPlannedFlachta::startLineOffset() const { return columnAtIndex(0)->startLineOffset(); }

VXLineOffset VXPlannedFlachta::endLineOffset() const { return columnAtIndex(columnCount() - 1)->endLineOffset(); }

uint64_t VXPlannedFlachta::countLines() const
{
    uint64_t lines = 0;
    for (uint64_t i = 0; i < columnCount(); ++i)
        lines += columnAtIndex(i)->countLines();
    return lines;
}

bool VXPlannedFlachta::hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        if (columnAtIndex(i)->hasNoteFrameOfNoteWithRuntimeID(runtimeID))
            return true;
    return false;
}

void VXPlannedFlachta::clearSpellingMarksRendering()
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->clearSpellingMarksRendering();
}

void VXPlannedFlachta::performPostRenderingPassWithXrefMapCitationMapStoryPointMap(VXXRefMap* xrefMap,
                                                                                   VXCitationMap* citationMap,
                                                                                   VXStoryPointMap* storyPointMap)
{
    containsNumberingChanges_ = false;
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->performPostRenderingPassWithXrefMapCitationMapStoryPointMap(xrefMap, citationMap, storyPointMap);
}

// ---- balancing

bool VXPlannedFlachta::canAndShouldBalanceColumns() const
{
    return sectionAttributes_ && sectionAttributes_->balanceColumns() && columnCount() > 1;
}

// An empty range with height 0 means nothing is to be balanced. Otherwise the range runs to the
// band's last column, including those after unfinishedColumn.
pf::Range VXPlannedFlachta::getRangeOfColumnsToBalanceAndCalculateHeightUnfinishedColumn(double* height,
                                                                                        uint64_t unfinishedColumn) const
{
    *height = 0;
    const uint64_t count = columnCount();
    if (count < 2 || !canAndShouldBalanceColumns() || unfinishedColumn >= count)
        return {0, 0};
    // Columns ended by a column break stay as they are.
    uint64_t start = 0;
    // The nearest break at or before the unfinished column puts the start right after it; a break
    // in column 0 makes balancing start at column 1.
    for (uint64_t i = unfinishedColumn + 1; i > 0; --i)
        if (columnAtIndex(i - 1)->isTerminatedByColumnBreak()) {
            start = i;
            break;
        }
    const uint64_t last = count - 1;
    if (start >= last || start > unfinishedColumn)
        return {0, 0};
    double total = 0;
    for (uint64_t i = start; i <= unfinishedColumn; ++i)
        total += columnAtIndex(i)->columnStatus().fAdvance;
    const uint64_t columnsToFill = count - start;
    // Advances of 600 and 301 spread over three columns give 901 / 3, rounded up to 301. Rounding
    // up keeps the columns together tall enough for the total.
    const double balanced = std::ceil(total / static_cast<double>(columnsToFill));
    const VXColumnStatus unfinished = columnAtIndex(unfinishedColumn)->columnStatus();
    if (balanced >= unfinished.fHeight)
        return {0, 0};
    // A full last column gains nothing unless it has room for a line.
    if (unfinishedColumn == last && unfinished.fHeight - unfinished.fAdvance <= columnAtIndex(start)->lastLineHeight())
        return {0, 0};
    *height = balanced;
    return {start, columnsToFill};
}

// Returns the logical length taken out. The band's end offset less that length is the offset of
// the first removed line: an end of 1000 with 400 removed starts at 600.
uint64_t VXPlannedFlachta::balancing_startAtColumnColumnHeightFlachtaEndOffset(uint64_t start, double columnHeight,
                                                                              uint64_t flachtaEndOffset)
{
    balancing_lineCache_ = pf::MutableArray::create();
    balancing_leftoverNoteFrames_ = pf::MutableArray::create();
    balancing_leftoverEndnoteFrames_ = pf::MutableArray::create();
    uint64_t removed = 0;
    for (uint64_t i = start; i < columnCount(); ++i)
        removed += columnAtIndex(i)->removeAndCollectLinesNotesLeftoverNoteFramesLeftoverEndnoteFrames(
            balancing_lineCache_.get(), nullptr, balancing_leftoverNoteFrames_.get(),
            balancing_leftoverEndnoteFrames_.get());
    balancing_flachtaStartOffset_ = flachtaEndOffset >= removed ? flachtaEndOffset - removed : 0;
    bi_dropLeftoversOfNotesSetAgain();

    // Offsets of the removed lines, for the lookups of the engine in text order.
    balancing_lineOffsets_.clear();
    // Entry n of balancing_lineOffsets_ belongs to line n of the cache; balancing_lineForOffset
    // relies on the two having the same order and count.
    uint64_t logical = balancing_flachtaStartOffset_;
    for (const pf::Ref<pf::Object>& object : *balancing_lineCache_) {
        auto* line = static_cast<VXLineStrike*>(object.get());
        balancing_lineOffsets_.push_back({logical, line->secondaryOffset()});
        logical += line->logicalLength();
    }
    lfo_cache_lineIndex_ = 0;

    balancing_columnHeight_ = columnHeight;
    balancing_numOfColumns_ = columnCount();
    balancing_columnIndex_ = start;
    balancing_currColumn_ = columnAtIndex(start);
    // The full height is read before the column is set to the balanced one. The line push later
    // falls back to it for a line whose notes need more room.
    balancing_maxAdvanceAllowed_ = balancing_currColumn_->columnStatus().fHeight;
    balancing_currColumn_->setColumnHeight(columnHeight);
    balancing_currColumn_->setIgnoreLimitationFit(true);
    // The first column's last line may stand out a little below the height.
    balancing_currColumn_->setRoundToLastLineHeight(true);
    return removed;
}

// A note continued from a removed line's column comes back whole with that
// line; only the continuations of notes referenced before the balanced
// columns are leftovers to set first.
void VXPlannedFlachta::bi_dropLeftoversOfNotesSetAgain()
{
    std::unordered_set<const VXNote*> setAgain;
    for (const pf::Ref<pf::Object>& object : *balancing_lineCache_)
        if (pf::Array* references = static_cast<VXLineStrike*>(object.get())->lineNotes())
            for (uint64_t r = 0; r < references->count(); ++r)
                setAgain.insert(VXNoteOfReference(references->objectAtIndex(r)));
    auto& frames = balancing_leftoverNoteFrames_->mutableObjects();
    // bi_pushNotesOfLine sets the chunks of such a note again from its first one, so a frame kept
    // here would set part of it twice.
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [&](const pf::Ref<pf::Object>& frame) {
                                    return setAgain.count(static_cast<VXPlannedNoteFrame*>(frame.get())->note()) > 0;
                                }),
                 frames.end());
}

// In the last column there is nowhere to go, so the column is made to accept everything from now
// on and the index stays.
void VXPlannedFlachta::bi_nextColumn()
{
    if (balancing_columnIndex_ + 1 >= balancing_numOfColumns_) {
        balancing_currColumn_->setForceAcceptLines(true);
        return;
    }
    // When the first column's last line stood out, the others follow it.
    const VXColumnStatus status = balancing_currColumn_->columnStatus();
    // Only column 0 can raise the height. At 301 with an advance of 306.5, the columns after it
    // get 307.
    if (balancing_columnIndex_ == 0 && status.fAdvance > status.fHeight)
        balancing_columnHeight_ = std::ceil(status.fAdvance);
    ++balancing_columnIndex_;
    balancing_currColumn_ = columnAtIndex(balancing_columnIndex_);
    balancing_currColumn_->setColumnHeight(balancing_columnHeight_);
    balancing_currColumn_->setIgnoreLimitationFit(true);
    balancing_currColumn_->setRoundToLastLineHeight(false);
}

bool VXPlannedFlachta::bi_pushChunk(pf::Ref<pf::Object> chunk, VXNote* note, bool firstOfNote, int32_t position,
                                    bool firstEndnote, uint64_t logicalOffset)
{
    // A refused chunk goes to the next column; the last column, once it has
    // refused, is told to take all.
    for (bool lastRefused = false;;) {
        // The chunk is passed as a copy of the reference, because the push consumes its argument
        // and a refused chunk is offered again.
        if (balancing_currColumn_->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
                chunk, note, firstOfNote, position, firstEndnote, logicalOffset))
            return true;
        // The last column gets a second try after bi_nextColumn has set it to accept all lines. A
        // second refusal means the chunk cannot be taken at all, for instance because it has no
        // note, and ends the loop.
        if (balancing_columnIndex_ + 1 >= balancing_numOfColumns_) {
            if (lastRefused)
                return false;
            lastRefused = true;
        }
        bi_nextColumn();
    }
}

void VXPlannedFlachta::bi_pushPlannedNoteFrames(const pf::Array* frames)
{
    if (!frames)
        return;
    for (const pf::Ref<pf::Object>& object : *frames) {
        auto* frame = static_cast<VXPlannedNoteFrame*>(object.get());
        uint64_t offset = frame->logicalOffset();
        for (uint64_t i = 0; i < frame->chunkCount(); ++i) {
            // Only the first chunk can open the note or the endnote area, and only if its frame
            // did so before; a continuation stays a continuation.
            const bool first = i == 0;
            pf::Ref<pf::Object> chunk(frame->chunks()->objectAtIndex(i));
            if (!bi_pushChunk(chunk, frame->note(), first && frame->isFirstFrameInNote(), frame->notePosition(),
                              first && frame->isFirstEndnoteFrame(), offset))
                VXLog_imp(1, "VXPlannedFlachta: a note chunk found no column while balancing");
            offset += frame->chunkAtIndex(i)->logicalLength();
        }
    }
}

void VXPlannedFlachta::balancing_pushLeftoverNoteFrames() { bi_pushPlannedNoteFrames(balancing_leftoverNoteFrames_.get()); }

void VXPlannedFlachta::balancing_pushLeftoverEndNoteFrames()
{
    bi_pushPlannedNoteFrames(balancing_leftoverEndnoteFrames_.get());
}

// Finds a line only by its exact offset, walking from the last hit, which is short when lookups go
// in text order. With logical offsets 600, 640 and 700, asking for 650 passes 640, meets 700 and
// gives null. The cache keeps owning the line, so the pointer can be relied on until
// balancing_finish or the next start.
VXLineStrike* VXPlannedFlachta::balancing_lineForOffset(VXLineOffset offset)
{
    const uint64_t count = balancing_lineOffsets_.size();
    if (count == 0)
        return nullptr;
    uint64_t index = std::min(lfo_cache_lineIndex_, count - 1);
    while (balancing_lineOffsets_[index] < offset) {
        if (++index == count)
            return nullptr;
        if (balancing_lineOffsets_[index] > offset)
            return nullptr;
    }
    while (balancing_lineOffsets_[index] > offset) {
        if (index == 0)
            return nullptr;
        --index;
        if (balancing_lineOffsets_[index] < offset)
            return nullptr;
    }
    lfo_cache_lineIndex_ = index;
    return static_cast<VXLineStrike*>(balancing_lineCache_->objectAtIndex(index));
}

bool VXPlannedFlachta::balancing_tryToPushLineLogicalOffsetLineFlags(pf::Ref<VXLineStrike> line, uint64_t logicalOffset,
                                                                    uint32_t lineFlags)
{
    // The plain pointer is needed after the reference is moved away. Since pullLastLine drops the
    // column's own reference, the line must be held elsewhere too, as balancing_lineCache_ does
    // for the lines found there.
    VXLineStrike* pushed = line.get();
    const bool wasEmpty = balancing_currColumn_->columnStatus().fAdvance == 0;
    if (!balancing_currColumn_->tryToPushLineLogicalOffsetMaxAdvanceAllowedLineFlags(
            std::move(line), logicalOffset, balancing_maxAdvanceAllowed_, lineFlags)) {
        // The line was not set; the caller has to offer it again, to the next column or to the
        // last one, which now accepts everything.
        bi_nextColumn();
        return false;
    }
    if (bi_pushNotesOfLine(pushed))
        return true;
    // A note set with its reference must start in the reference's column:
    // when the notes do not fit below the line, both go on to the next
    // column. A column that held nothing keeps them, as an empty column
    // takes any line; so does the last, which takes everything.
    if (wasEmpty || balancing_columnIndex_ + 1 >= balancing_numOfColumns_) {
        // The line is pulled first, which also takes out those of its notes that did get in;
        // pushing on top of them would set them twice.
        balancing_currColumn_->pullLastLine();
        balancing_currColumn_->setForceAcceptLines(true);
        const bool pushedAll = balancing_currColumn_->tryToPushLineLogicalOffsetMaxAdvanceAllowedLineFlags(
                                   pf::Ref<VXLineStrike>(pushed), logicalOffset, balancing_maxAdvanceAllowed_, lineFlags)
                               && bi_pushNotesOfLine(pushed);
        // Outside the last column the forced acceptance holds for this line only, so the next one
        // is measured again.
        if (balancing_columnIndex_ + 1 < balancing_numOfColumns_)
            balancing_currColumn_->setForceAcceptLines(false);
        return pushedAll;
    }
    balancing_currColumn_->pullLastLine();
    // Where the whole column's height holds them, the line and its notes
    // stay, the column standing out of the balance, as the flow had them;
    // the next line goes on to the next column.
    balancing_currColumn_->setColumnHeight(balancing_maxAdvanceAllowed_);
    const bool fitsTheColumn = balancing_currColumn_->tryToPushLineLogicalOffsetMaxAdvanceAllowedLineFlags(
        pf::Ref<VXLineStrike>(pushed), logicalOffset, balancing_maxAdvanceAllowed_, lineFlags);
    if (fitsTheColumn && bi_pushNotesOfLine(pushed)) {
        balancing_currColumn_->setColumnHeight(balancing_columnHeight_);
        return true;
    }
    // Pulls only what was just pushed. Had the line been refused, an earlier line would be the
    // last one and would be lost.
    if (fitsTheColumn)
        balancing_currColumn_->pullLastLine();
    balancing_currColumn_->setColumnHeight(balancing_columnHeight_);
    bi_nextColumn();
    return false;
}

// Stops at the first refused chunk and leaves the earlier ones in the column; the caller clears
// them by pulling the line. A line without references counts as a success.
bool VXPlannedFlachta::bi_pushNotesOfLine(VXLineStrike* line)
{
    // The line holds references (the symbols it was set with), not notes.
    pf::Array* references = line->lineNotes();
    for (uint64_t r = 0; references && r < references->count(); ++r) {
        auto* note = dynamic_cast<VXNoteLayoutImp*>(VXNoteOfReference(references->objectAtIndex(r)));
        if (!note || !note->stream() || !notePlacedWithItsReference(note->stream()->notePosition()))
            continue;
        const pf::Array* chunks = note->grabLastNoteChunkCache();
        uint64_t offset = 0;
        for (uint64_t i = 0; chunks && i < chunks->count(); ++i) {
            pf::Ref<pf::Object> chunk(chunks->objectAtIndex(i));
            auto* lineChunk = dynamic_cast<VXLineChunk*>(chunk.get());
            const uint64_t length = lineChunk ? lineChunk->logicalLength() : 0;
            if (!balancing_currColumn_->pushNoteChunkNoteIsFirstChunkOfNoteNotePositionFirstEndnoteChunkLogicalOffset(
                    std::move(chunk), note, i == 0, note->stream()->notePosition(), false, offset))
                return false;
            offset += length;
        }
    }
    return true;
}

// An object the column refuses moves balancing on to the next column, so lines pushed later go
// there too. In the last column the refused object is logged and left out.
void VXPlannedFlachta::balancing_addWrappableInlineRtl(pf::Object* inlineElement, bool rtl)
{
    while (!balancing_currColumn_->addWrapableInlineRtl(inlineElement, rtl)) {
        if (balancing_columnIndex_ + 1 >= balancing_numOfColumns_) {
            VXLog_imp(1, "VXPlannedFlachta: a wrapped object found no column while balancing");
            return;
        }
        bi_nextColumn();
    }
}

// With the current column null, nothing more can be pushed until balancing is started again.
void VXPlannedFlachta::balancing_finish()
{
    balancing_lineCache_ = nullptr;
    balancing_lineOffsets_.clear();
    balancing_leftoverNoteFrames_ = nullptr;
    balancing_leftoverEndnoteFrames_ = nullptr;
    balancing_currColumn_ = nullptr;
}

void VXPlannedFlachta::bi_compactAllColumns(double height)
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->setColumnHeight(height);
}

// Compact finishing fits the band to its fullest column, rounded up. With a bounding height of
// 700, 20 above the columns and a fullest advance of 412.3, the columns become 413 and the band
// 433, and the result is true as 413 is below 680. Without compact the columns get the full 680
// and the result is false.
bool VXPlannedFlachta::finalizeFlachta(bool compact)
{
    const double bandHeight = boundingSize_.height - spaceAboveColumn_;
    if (!compact) {
        bi_compactAllColumns(bandHeight);
        return false;
    }
    double fullest = 0;
    for (uint64_t i = 0; i < columnCount(); ++i)
        fullest = std::max(fullest, columnAtIndex(i)->columnStatus().fAdvance);
    const double height = std::ceil(fullest);
    bi_compactAllColumns(height);
    boundingSize_.height = height + spaceAboveColumn_;
    return height < bandHeight;
}
