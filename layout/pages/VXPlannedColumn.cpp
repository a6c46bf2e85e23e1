/*
 * Builds one column of a page line by line and keeps its running status in step with the lines it
 * holds. Each new line is measured first, against the lines above it and the space after the last
 * one, and only then appended, which raises the advance, the line count and the content flags. A
 * line comes in either unchecked or through a test against the height left. Offsets are not stored
 * per line here: the column holds its start offset, and line positions, its length and its end
 * offset follow from summing line lengths, with the sum cached. The later passes walk the main
 * lines first and then the note frames.
 */
#include "layout/pages/VXPlannedColumn.h"

#include "strikes/tables/VXTableLineStrike.h"

#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/notes/VXNoteLayoutImp.h"

#include "structures/notes/VXNote.h"
#include "strikes/lines/VXLineStrike.h"

#include <algorithm>
#include <cmath>

namespace {

// Room for a column's first lines. A flowed document keeps every column, and
// many hold a line or two (a heading on a page of its own, a chapter's last
// lines, a title page): room for 32 from the start cost them 200 bytes
// each; fuller columns double to the same room they reached before.
constexpr size_t kPlannedColumnFirstLinesRoom = 8;

// Bits tested in the flags of a line. A table set as a single line carries both the first and the
// last table bit, and the rounding of table heights then looks at no line above it.
enum : uint32_t {
    kColumnLineEndsWithColumnBreak = 0x20,
    kColumnFirstTableLine = 0x100,
    kColumnLastTableLine = 0x200,
    kColumnLineHasSpaceAfter = 0x400,
    kColumnHasXRef = 0x800,
    kColumnHasCitations = 0x1000,
    kColumnHasHyperlinks = 0x10000,
    kColumnMayHaveAnnotations = 0x20000,
    kColumnHasIndexMarks = 0x40000,
    kColumnHasStoryPoints = 0x80000,
    kColumnHasAutotitles = 0x100000,
};

} // namespace

pf::Ref<VXPlannedColumn> VXPlannedColumn::initWithColumnFrameSize(pf::Size size, const VXNoteAreaLimits& noteArea,
                                                                  bool belongsToFirstFlachta,
                                                                  pf::Ref<VXColumnWrappingZones> wrappingZones,
                                                                  bool mayPullAllColumnLines)
{
    auto column = pf::make<VXPlannedColumn>();
    VXColumnStatus& status = column->status_;
    status.fHeight = size.height;
    status.fWidth = size.width;
    status.fFirstFootnoteHeightAddition = noteArea.footNoteDeviderHeight;
    status.fFirstBottomNoteHeightAddition = noteArea.bottomNoteDeviderHeight;
    // The minimum keeps the note area within the column even for a percentage above 100: a height
    // of 600 gives 240 at 40 percent, and 600 rather than 900 at 150 percent.
    status.fMaxTotalNoteHeight = std::min(size.height, size.height * noteArea.maxNoteHeightPercent / 100.0);
    status.fSectionNoteDeviderHeight = noteArea.sectionNoteDeviderHeight;
    status.fPageRangeNoteDeviderHeight = noteArea.pageRangeNoteDeviderHeight;
    status.fDocumentNoteDeviderHeight = noteArea.documentNoteDeviderHeight;
    // Read before the zones are moved into the column on the next line; afterwards the parameter
    // no longer holds them.
    status.fHasWrappingZones = wrappingZones && wrappingZones->isNotEmpty();
    column->wrappingZones_ = std::move(wrappingZones);
    column->belongsToFirstFlachta_ = belongsToFirstFlachta;
    column->mayPullAllColumnLines_ = mayPullAllColumnLines;
    return column;
}

VXLineStrike* VXPlannedColumn::lineAt(uint64_t index) const
{
    // Neither the index nor the array is checked: callers stay below lineCount(), which is 0 while
    // there is no array.
    return static_cast<VXLineStrike*>(mainFrameLines_->objectAtIndex(index));
}

void VXPlannedColumn::moveMainFrameLogicalOffsetBy(int64_t delta)
{
    mainFrameLogicalOffset_.moveBy(delta);
}

void VXPlannedColumn::followOffsetShift(VXOffsetShift* shift, int64_t movedAlready)
{
    mainFrameLogicalOffset_.follow(shift, movedAlready);
}

void VXPlannedColumn::placeLinesAtTheirTextOffsets() const
{
    // The running offset advances by what setLogicalOffset returns for each line, so the lines
    // must be visited from the top.
    uint64_t offset = mainFrameLogicalOffset_.value();
    for (uint64_t i = 0; i < lineCount(); ++i)
        offset += lineAt(i)->setLogicalOffset(offset);
}

void VXPlannedColumn::addLineTriedBefore(VXLineStrike* placed, VXLineStrike* tried)
{
    if (!placed || !tried || placed == tried)
        return;
    // Each pair is kept once, so repeated flows over the same lines don't lengthen the list.
    for (const LineTriedBefore& known : linesTriedBefore_)
        if (known.placed == placed && known.tried == tried)
            return;
    // The raw pointers serve for comparison, while the references beside them keep both lines
    // alive as long as the entry lasts.
    linesTriedBefore_.push_back({placed, pf::Ref<pf::Object>(placed), tried, pf::Ref<pf::Object>(tried)});
}

std::vector<VXLayoutLine*> VXPlannedColumn::linesTriedBefore(const VXLayoutLine* placed) const
{
    std::vector<VXLayoutLine*> tried;
    for (const LineTriedBefore& known : linesTriedBefore_)
        if (known.placed == placed)
            tried.push_back(known.tried);
    return tried;
}

void VXPlannedColumn::setNominalLogicalOffset(uint64_t offset)
{
    // A column that already has lines keeps the offset its first line brought; the nominal one
    // only gives an empty column a place in the text, and the first line to come replaces it.
    if (lineCount() == 0)
        mainFrameLogicalOffset_.set(offset);
}

// ---- main lines

// A table set in a fixed line pitch fills a whole number of pitches, so the
// text after it stays on the grid: its last line takes up the remainder.
// `linesBefore` lines of the column stand above the line.
double VXPlannedColumn::tableRoundingExtra(VXLineStrike* line, uint32_t lineFlags, uint64_t linesBefore) const
{
    // Other lines of the table add nothing, since the total height is known only at its last line.
    if (!(lineFlags & kColumnLastTableLine) || line->lineSpacingMethod() != VXLineSpacingExact)
        return 0;
    const double pitch = line->lineSpacingNumber();
    // Written as a negation so that a pitch that is not a number is turned away along with zero
    // and negative ones, before the division below.
    if (!(pitch > 0))
        return 0;
    double tableHeight = line->calcLineHeight(false, 0, false);
    if (!(lineFlags & kColumnFirstTableLine)) {
        // Walks up to the line that opens the table, or to the top of the column when the table
        // has no first line here; then only the part in this column is rounded. Counting down to 1
        // and reading i - 1 keeps the unsigned index from wrapping.
        for (uint64_t i = linesBefore; i > 0; --i) {
            tableHeight += lineAt(i - 1)->lineHeight();
            if (lineAt(i - 1)->layoutLineFlags() & kColumnFirstTableLine)
                break;
        }
    }
    // With a pitch of 12 and table lines of 15 and 14, the height of 29 rounds up to 36, so the
    // last line gets 7 more. A table already at a multiple gets 0.
    return std::ceil(tableHeight / pitch) * pitch - tableHeight;
}

// The line's height as the next line of the column, stored in the line.
double VXPlannedColumn::measureNextLine(VXLineStrike* line, uint32_t lineFlags, bool firstInColumn)
{
    // A table line counts the extra below itself as part of its height.
    if (auto* tableLine = dynamic_cast<VXTableLineStrike*>(line)) {
        // Cleared first because the line may have been measured before: an old extra would count
        // as table height when the new one is worked out.
        tableLine->setHeightRoundingExtra(0);
        tableLine->setHeightRoundingExtra(tableRoundingExtra(line, lineFlags, lineCount()));
        return line->calcAndSetLineHeight(firstInColumn, nullptr, status_.fLastMainLineSpaceAfter, false);
    }
    const double extra = tableRoundingExtra(line, lineFlags, lineCount());
    double height = line->calcAndSetLineHeight(firstInColumn, nullptr, status_.fLastMainLineSpaceAfter, false);
    if (extra > 0) {
        height += extra;
        // Stored back so that the line's own height agrees with what the column adds to its
        // advance.
        line->setLineHeight(height);
    }
    return height;
}

void VXPlannedColumn::turnOnContentFlags(uint32_t flags, bool withAnnotations)
{
    // Flags are only ever turned on here; adding a line without a bit leaves what earlier lines
    // set.
    status_.fHasXRef |= bool(flags & kColumnHasXRef);
    status_.fHasCitations |= bool(flags & kColumnHasCitations);
    status_.fHasHyperlinks |= bool(flags & kColumnHasHyperlinks);
    status_.fHasIndexMarks |= bool(flags & kColumnHasIndexMarks);
    status_.fHasStoryPoints |= bool(flags & kColumnHasStoryPoints);
    status_.fHasAutotitles |= bool(flags & kColumnHasAutotitles);
    if (withAnnotations)
        status_.fMayHaveAnnotations |= bool(flags & kColumnMayHaveAnnotations);
}

// Expects the line array to exist and the height to come from measureNextLine for this very
// position, since that height already takes the previous line's space after into account.
void VXPlannedColumn::appendMeasuredLine(pf::Ref<VXLineStrike> line, double height, uint32_t lineFlags)
{
    const double spaceAfter = (lineFlags & kColumnLineHasSpaceAfter) ? line->spaceAfter() : 0;
    // The length known so far grows by the line, rather than being summed
    // again over every line at the next question.
    if (cachedLogicalLengthValid_) {
        const uint64_t length = line->logicalLength();
        // Asked before the line goes into the array, while a count of 0 still means that this is
        // the column's first line.
        if (lineCount() == 0)
            cachedStartSecondaryOffset_ = line->secondaryOffset();
        cachedLogicalLength_ += length;
        // A line without characters at secondary offset 2 makes the column end at 3; a line with
        // characters puts the end back to 0.
        cachedEndSecondaryOffset_ = length == 0 ? line->secondaryOffset() + 1 : 0;
    }
    mainFrameLines_->addObject(pf::Ref<pf::Object>(line));
    status_.fAdvance += height;
    status_.fMainFlowLineCount += 1;
    status_.fLastMainLineSpaceAfter = spaceAfter;
    turnOnContentFlags(lineFlags, true);
}

void VXPlannedColumn::addLineLogicalOffsetLineFlags(pf::Ref<VXLineStrike> line, uint64_t logicalOffset,
                                                    uint32_t lineFlags)
{
    if (!line)
        return;
    bool firstInColumn = false;
    if (!mainFrameLines_) {
        mainFrameLines_ = pf::MutableArray::withCapacity(kPlannedColumnFirstLinesRoom);
        mainFrameLogicalOffset_.set(logicalOffset);
        firstInColumn = true;
    }
    // Must come before the append: the line count is taken as the number of lines above, and the
    // last space after is still that of the line before.
    const double height = measureNextLine(line.get(), lineFlags, firstInColumn);
    appendMeasuredLine(std::move(line), height, lineFlags);
}

bool VXPlannedColumn::tryToPushLineLogicalOffsetMaxAdvanceAllowedLineFlags(pf::Ref<VXLineStrike> line,
                                                                          uint64_t logicalOffset,
                                                                          double maxAdvanceAllowed, uint32_t lineFlags)
{
    if (!line)
        return false;
    const bool empty = lineCount() == 0;
    // The height is stored in the line even if the column then refuses it, so a refused line has
    // to be measured again wherever it goes next.
    const double height = measureNextLine(line.get(), lineFlags, empty);
    // The advance also covers notes, so a column with no main lines but with notes in it still
    // tests its first line against the limits.
    const bool firstOfEmptyColumn = empty && status_.fAdvance == 0;
    if (!forceAcceptLines_ && !firstOfEmptyColumn) {
        if (maxAdvanceAllowed < status_.fAdvance + height)
            return false;
        // With a column height of 100, an advance of 90 and a line of 20, room is -10. That is
        // above -12, so the line is taken when rounding to the last line is on; at an advance of
        // 93 it is refused. The maximum advance tested above has no such tolerance.
        const double room = status_.fHeight - status_.fAdvance - height;
        const bool standsOutLittle = roundToLastLineHeight_ && room > -0.6 * height;
        if (room < 0 && !standsOutLittle)
            return false;
    }
    // Made only once the line is accepted, so a refusal leaves the column's lines, offset and
    // status untouched.
    if (!mainFrameLines_) {
        mainFrameLines_ = pf::MutableArray::withCapacity(kPlannedColumnFirstLinesRoom);
        mainFrameLogicalOffset_.set(logicalOffset);
    }
    appendMeasuredLine(std::move(line), height, lineFlags);
    return true;
}

// ---- queries

uint64_t VXPlannedColumn::logicalLength() const
{
    if (cachedLogicalLengthValid_)
        return cachedLogicalLength_;
    uint64_t length = 0;
    const uint64_t n = lineCount();
    for (uint64_t i = 0; i < n; ++i)
        length += lineAt(i)->logicalLength();
    cachedLogicalLength_ = length;
    cachedStartSecondaryOffset_ = n ? lineAt(0)->secondaryOffset() : 0;
    // A last line without characters (a skip line, a table row line) ends
    // the column at the next secondary offset of the same logical offset.
    cachedEndSecondaryOffset_ = n && lineAt(n - 1)->logicalLength() == 0 ? lineAt(n - 1)->secondaryOffset() + 1 : 0;
    cachedLogicalLengthValid_ = true;
    return length;
}

VXLineOffset VXPlannedColumn::startLineOffset() const
{
    // Called for its side effect: it fills the cached secondary offset when the cache is out of
    // date.
    logicalLength();
    return VXLineOffset{mainFrameLogicalOffset_.value(), cachedStartSecondaryOffset_};
}

VXLineOffset VXPlannedColumn::endLineOffset() const
{
    // Taken first, because the same call brings the cached end secondary offset up to date.
    const uint64_t length = logicalLength();
    return VXLineOffset{mainFrameLogicalOffset_.value() + length, cachedEndSecondaryOffset_};
}

VXLayoutLine* const* VXPlannedColumn::getMainFrameLinesSkankyArray(uint64_t* count) const
{
    // The array belongs to the column and is refilled at each call, so a pointer handed out
    // earlier must not be used after the next one. An empty column gives null and a count of 0.
    layoutLines_.clear();
    for (uint64_t i = 0; i < lineCount(); ++i)
        layoutLines_.push_back(lineAt(i));
    if (count)
        *count = layoutLines_.size();
    return layoutLines_.empty() ? nullptr : layoutLines_.data();
}

uint64_t VXPlannedColumn::countLines() const
{
    uint64_t lines = lineCount();
    if (plannedNoteFrames_)
        for (const pf::Ref<pf::Object>& frame : *plannedNoteFrames_)
            lines += static_cast<VXPlannedNoteFrame*>(frame.get())->countLines();
    return lines;
}

VXLineStrike* VXPlannedColumn::lastLine() const { return lineCount() ? lineAt(lineCount() - 1) : nullptr; }

double VXPlannedColumn::lastLineHeight() const { return lastLine() ? lastLine()->lineHeight() : 0; }

bool VXPlannedColumn::isTerminatedByColumnBreak() const
{
    return lastLine() && (lastLine()->layoutLineFlags() & kColumnLineEndsWithColumnBreak);
}

VXPlannedNoteFrame* VXPlannedColumn::plannedNoteFrameForNoteWithRuntimeID(uint64_t runtimeID) const
{
    if (plannedNoteFrames_)
        for (const pf::Ref<pf::Object>& object : *plannedNoteFrames_) {
            auto* frame = static_cast<VXPlannedNoteFrame*>(object.get());
            if (frame->note() && frame->note()->runtimeID() == runtimeID)
                return frame;
        }
    return nullptr;
}

bool VXPlannedColumn::hasNoteFrameOfNoteWithRuntimeID(uint64_t runtimeID) const
{
    return plannedNoteFrameForNoteWithRuntimeID(runtimeID) != nullptr;
}

// ---- after the flow

void VXPlannedColumn::performPostRenderingPassWithXrefMapCitationMapStoryPointMap(VXXRefMap* xrefMap,
                                                                                  VXCitationMap* citationMap,
                                                                                  VXStoryPointMap* storyPointMap)
{
    // The status flags gathered as lines came in spare columns without such content the whole
    // walk, note frames included.
    if (!status_.fHasXRef && !status_.fHasCitations && !status_.fHasStoryPoints)
        return;
    uint64_t offset = mainFrameLogicalOffset_.value();
    for (uint64_t i = 0; i < lineCount(); ++i) {
        VXLineStrike* line = lineAt(i);
        line->performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
            xrefMap, citationMap, storyPointMap, offset, 0);
        // Lines without any of this content are walked too, as their lengths are needed for the
        // offsets of those below.
        offset += line->logicalLength();
    }
    if (status_.fHasXRef && wrappableInlines_)
        wrappableInlines_->kambeaWithXRefMap(xrefMap);
    if (plannedNoteFrames_)
        for (const pf::Ref<pf::Object>& frame : *plannedNoteFrames_)
            static_cast<VXPlannedNoteFrame*>(frame.get())
                ->performPostRenderingPassWithXrefMapCitationMapStoryPointMap(xrefMap, citationMap, storyPointMap);
}

void VXPlannedColumn::clearSpellingMarksRendering()
{
    for (uint64_t i = 0; i < lineCount(); ++i)
        lineAt(i)->clearSpellingMarksRendering();
    if (plannedNoteFrames_)
        for (const pf::Ref<pf::Object>& frame : *plannedNoteFrames_)
            static_cast<VXPlannedNoteFrame*>(frame.get())->clearSpellingMarksRendering();
}

// ---- wrappable objects and zones

void VXPlannedColumn::refreshHasWrappingZones()
{
    // The status is handed out by value, so this flag has to be renewed after each change to the
    // zones.
    status_.fHasWrappingZones = wrappingZones_ && wrappingZones_->isNotEmpty();
}

bool VXPlannedColumn::addWrapableInlineRtl(pf::Object* inlineElement, bool rtl)
{
    // An object is forced in at the very top of a column of the first flachta, where nothing has
    // been set yet, or whenever the column accepts everything.
    const bool force = forceAcceptLines_ || (status_.fAdvance == 0 && belongsToFirstFlachta_);
    if (!wrappableInlines_) {
        wrappableInlines_ = VXWrappableInlinesContainer::initWithColumnWidth(status_.fWidth);
        // The top is passed on only when the container is made, so setTopOnPage has to come before
        // the first object.
        wrappableInlines_->setColumnTopOnPage(topOnPage_);
    }
    // Notes are taken off both values: with a height of 700 and an advance of 300, of which 100
    // are notes, the object sees 600 of height and text down to 200. The zones go in by address,
    // so the container can change which zones the column holds.
    const bool added = wrappableInlines_->addWrapableInlineRtlForceFittingHeightTextAdvanceWrappingZones(
        inlineElement, rtl, force, status_.fHeight - status_.fNoteAdvance, status_.fAdvance - status_.fNoteAdvance,
        &wrappingZones_);
    refreshHasWrappingZones();
    return added;
}

void VXPlannedColumn::pullWrappableInlinesAfter(uint64_t offset)
{
    if (wrappableInlines_)
        wrappableInlines_->pullWrappableInlinesAfterWrappingZones(offset, &wrappingZones_);
    refreshHasWrappingZones();
}

pf::Ref<VXLineWrappingZones> VXPlannedColumn::probeForWrappingZoneHeight(double top, double height) const
{
    // No zones and no result look alike to the caller: both are null.
    return wrappingZones_ ? wrappingZones_->lineWrappingZonesAtLocationHeight(top, height) : nullptr;
}

pf::Ref<VXLineWrappingZones> VXPlannedColumn::probeForExactSkipZoneAtLocationHeightBlockWouldHaveBeenTable(
    double top, double height, bool wouldHaveBeenTable) const
{
    return wrappingZones_ ? wrappingZones_->skipZoneAtLocationStartingHeightBlockWouldHaveBeenTable(top, height,
                                                                                                   wouldHaveBeenTable)
                          : nullptr;
}
