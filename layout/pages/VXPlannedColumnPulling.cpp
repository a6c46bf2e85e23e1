// Taking lines back out of a planned column, for keep rules, tables and
// balancing: the lines leave with the note frames of their references, and
// the status is rebuilt from what stays.

#include "layout/pages/VXPlannedColumn.h"

#include "layout/notes/VXPlannedNoteFrame.h"

#include "strikes/lines/VXLineStrike.h"

namespace {

enum : uint32_t {
    kPullLineHasNotes = 0x80,
    kPullFirstTableLine = 0x100,
};

// Keep options: byte 2 is the number of lines of the next paragraph this
// paragraph keeps with.
uint32_t keepWithNextCount(const VXLineStrike* line) { return (line->layoutLineKeepOptions() >> 16) & 0xFF; }

} // namespace

void VXPlannedColumn::collectLineNotes(VXLineStrike* line, pf::MutableArray* notes) const
{
    if (notes && line->lineNotes())
        notes->addObjectsFromArray(line->lineNotes());
}

// The start index must not lie beyond the line count, and mainFrameLines_ must exist. References
// are gathered even when the caller wants none, because pullNoteLines needs them to find the
// frames that leave with the lines.
pf::Ref<pf::Array> VXPlannedColumn::removeLinesFrom(uint64_t first, pf::MutableArray* notes, uint64_t* removedLength)
{
    pf::Ref<pf::MutableArray> pulledNotes = pf::MutableArray::create();
    uint64_t length = 0;
    for (uint64_t i = first; i < lineCount(); ++i) {
        collectLineNotes(lineAt(i), pulledNotes.get());
        length += lineAt(i)->logicalLength();
    }
    auto& lines = mainFrameLines_->mutableObjects();
    // The copy holds references to the lines, which keeps them alive once the column erases its
    // own.
    pf::Ref<pf::Array> removed = pf::Array::withVector(std::vector<pf::Ref<pf::Object>>(lines.begin() + first, lines.end()));
    lines.erase(lines.begin() + first, lines.end());
    pullNoteLines(pulledNotes.get());
    recalcColumnStatusAndMore();
    invalidateLength();
    if (notes)
        notes->addObjectsFromArray(pulledNotes.get());
    if (removedLength)
        *removedLength = length;
    return removed;
}

bool VXPlannedColumn::canPullLastParagraph() const
{
    const uint64_t n = lineCount();
    if (n <= 1)
        return n == 1 && mayPullAllColumnLines_;
    // True when the last paragraph begins below the column's first line. With 10 lines, a last
    // line of index 3 gives 4 < 10; index 9 fills the column and index 12 began in an earlier one,
    // so both need mayPullAllColumnLines_.
    return lastLine()->layoutLineIndexInParagraph() + 1 < n || mayPullAllColumnLines_;
}

pf::Ref<pf::Array> VXPlannedColumn::pullLastParagraphNotesEmptiedColumn(uint64_t* removedLength,
                                                                       pf::MutableArray* notes, bool* emptiedColumn)
{
    const uint64_t n = lineCount();
    if (removedLength)
        *removedLength = 0;
    if (emptiedColumn)
        *emptiedColumn = false;
    if (n == 0)
        return nullptr;
    // k is the number of lines that stay and i the index of line k - 1 in its paragraph. With 10
    // lines ending in a paragraph of 3, k falls to 7 and stops there if the paragraph above has a
    // keep count of 0.
    uint64_t k = n;
    uint64_t i = lineAt(k - 1)->layoutLineIndexInParagraph();
    bool pulling = true;
    // A paragraph that starts the column stays, unless the column may give
    // all its lines; a paragraph kept with the next one goes with it.
    while (pulling && (k > i + 1 || (k > 0 && mayPullAllColumnLines_))) {
        // At a paragraph's first line, the line at k - 2 ends the paragraph above and decides
        // whether pulling goes on. The first line itself is still taken by the step below.
        if (i == 0 && k > 1)
            pulling = keepWithNextCount(lineAt(k - 2)) != 0;
        --k;
        i = k > 0 ? lineAt(k - 1)->layoutLineIndexInParagraph() : 0;
    }
    if (emptiedColumn)
        *emptiedColumn = k == 0;
    if (k == n)
        return nullptr;
    return removeLinesFrom(k, notes, removedLength);
}

pf::Ref<pf::Array> VXPlannedColumn::pullLastLinesRemovedLogicalLengthNotesPulledExtraLinesEmptiedColumn(
    uint64_t count, uint64_t* removedLength, pf::MutableArray* notes, bool* pulledExtraLines, bool* emptiedColumn)
{
    const uint64_t n = lineCount();
    if (removedLength)
        *removedLength = 0;
    if (pulledExtraLines)
        *pulledExtraLines = false;
    if (emptiedColumn)
        *emptiedColumn = false;
    if (n == 0 || count == 0 || count > n)
        return nullptr;
    const uint64_t i = lineAt(n - 1)->layoutLineIndexInParagraph();
    // A paragraph that began in an earlier column has no paragraph above it here, so the keep test
    // is skipped.
    if (i + 1 <= n) {
        const uint64_t paragraphStart = n - (i + 1);
        if (paragraphStart > 0) {
            // Pulling 3 of 4 lines leaves 1; if the paragraph above asks for 2, the pull by whole
            // paragraphs takes over. Pulling 2 leaves 2, and just those lines go.
            const uint32_t keep = keepWithNextCount(lineAt(paragraphStart - 1));
            // What would stay of the last paragraph is too little for the
            // paragraph above, which keeps with it: both go.
            if (keep != 0 && count <= i + 1 && (i + 1) - count < keep) {
                if (pulledExtraLines)
                    *pulledExtraLines = true;
                return pullLastParagraphNotesEmptiedColumn(removedLength, notes, emptiedColumn);
            }
        }
    }
    return removeLinesFrom(n - count, notes, removedLength);
}

// Walks up to and including the line flagged kPullFirstTableLine; with no such line the whole
// column is taken. The notes array is created only once a line brings references, so the caller's
// pointer can stay null.
uint64_t VXPlannedColumn::pullLastTable(pf::Ref<pf::MutableArray>* notes)
{
    const uint64_t n = lineCount();
    if (n == 0)
        return 0;
    uint64_t first = n;
    uint64_t length = 0;
    pf::Ref<pf::MutableArray> pulledNotes;
    while (first > 0) {
        VXLineStrike* line = lineAt(first - 1);
        length += line->logicalLength();
        if (notes && (line->layoutLineFlags() & kPullLineHasNotes) && line->lineNotes()) {
            if (!*notes)
                *notes = pf::MutableArray::create();
            // Kept apart from *notes, which may already hold references gathered by the caller;
            // only the frames of the notes of these lines may be pulled.
            if (!pulledNotes)
                pulledNotes = pf::MutableArray::create();
            pulledNotes->addObjectsFromArray(line->lineNotes());
        }
        --first;
        if (line->layoutLineFlags() & kPullFirstTableLine)
            break;
    }
    auto& lines = mainFrameLines_->mutableObjects();
    lines.erase(lines.begin() + first, lines.end());
    if (pulledNotes) {
        pullNoteLines(pulledNotes.get());
        (*notes)->addObjectsFromArray(pulledNotes.get());
    }
    recalcColumnStatusAndMore();
    invalidateLength();
    return length;
}

pf::Ref<pf::Array> VXPlannedColumn::pullAllLinesNotes(uint64_t* removedLength, pf::MutableArray* notes)
{
    if (removedLength)
        *removedLength = 0;
    if (!mainFrameLines_)
        return nullptr;
    pf::Ref<pf::Array> lines = removeLinesFrom(0, notes, removedLength);
    mainFrameLines_ = nullptr;
    recalcColumnStatusAndMore();
    invalidateLength();
    return lines;
}

// The lists are appended to, so several columns can be emptied into the same ones in turn.
uint64_t VXPlannedColumn::removeAndCollectLinesNotesLeftoverNoteFramesLeftoverEndnoteFrames(
    pf::MutableArray* lines, pf::MutableArray* notes, pf::MutableArray* leftoverNoteFrames,
    pf::MutableArray* leftoverEndnoteFrames)
{
    uint64_t length = 0;
    pf::Ref<pf::MutableArray> pulledNotes = pf::MutableArray::create();
    for (uint64_t i = 0; i < lineCount(); ++i) {
        length += lineAt(i)->logicalLength();
        collectLineNotes(lineAt(i), pulledNotes.get());
    }
    if (mainFrameLines_ && lines)
        lines->addObjectsFromArray(mainFrameLines_.get());
    mainFrameLines_ = nullptr;
    if (plannedNoteFrames_ && plannedNoteFrames_->count()) {
        // Endnote frames are taken out first. pullNoteLines would otherwise drop those whose
        // references stand in the removed lines, and they would be missing from the leftovers.
        collectEndnoteFrames(leftoverEndnoteFrames);
        if (plannedNoteFrames_->count())
            pullNoteLines(pulledNotes.get());
        // What remains continues notes whose references stand in earlier columns.
        if (plannedNoteFrames_->count() && leftoverNoteFrames)
            leftoverNoteFrames->addObjectsFromArray(plannedNoteFrames_.get());
        plannedNoteFrames_->removeAllObjects();
    }
    if (notes)
        notes->addObjectsFromArray(pulledNotes.get());
    if (wrappableInlines_)
        wrappableInlines_->removeAllInlines(&wrappingZones_);
    recalcColumnStatusAndMore();
    invalidateLength();
    return length;
}

void VXPlannedColumn::recalcColumnStatusAndMore()
{
    // The former current frame may just have been removed, so it is set again from the frames that
    // remain.
    currPlannedNoteFrame_ = plannedNoteFrames_ && plannedNoteFrames_->count()
                                ? static_cast<VXPlannedNoteFrame*>(plannedNoteFrames_->lastObject())
                                : nullptr;
    currNote_ = currPlannedNoteFrame_ ? currPlannedNoteFrame_->note() : nullptr;
    // Only the sizes, limits and height additions outlive the rebuild. A field added to
    // VXColumnStatus that describes the column rather than its content must be copied here too, or
    // each pull resets it.
    VXColumnStatus rebuilt;
    rebuilt.fHeight = status_.fHeight;
    rebuilt.fWidth = status_.fWidth;
    rebuilt.fFirstFootnoteHeightAddition = status_.fFirstFootnoteHeightAddition;
    rebuilt.fFirstBottomNoteHeightAddition = status_.fFirstBottomNoteHeightAddition;
    rebuilt.fMaxTotalNoteHeight = status_.fMaxTotalNoteHeight;
    rebuilt.fSectionNoteDeviderHeight = status_.fSectionNoteDeviderHeight;
    rebuilt.fPageRangeNoteDeviderHeight = status_.fPageRangeNoteDeviderHeight;
    rebuilt.fDocumentNoteDeviderHeight = status_.fDocumentNoteDeviderHeight;
    status_ = rebuilt;
    refreshHasWrappingZones();
    for (uint64_t i = 0; i < lineCount(); ++i) {
        VXLineStrike* line = lineAt(i);
        const uint32_t flags = line->layoutLineFlags();
        // Line heights depend on position: the first line is measured as such, and each later one
        // against the space after recorded for the line above. Lines must be visited in order.
        const double height = line->calcLineHeight(i == 0, status_.fLastMainLineSpaceAfter, false) +
                              tableRoundingExtra(line, flags, i);
        status_.fAdvance += height;
        status_.fMainFlowLineCount += 1;
        status_.fLastMainLineSpaceAfter = (flags & 0x400) ? line->spaceAfter() : 0;
        turnOnContentFlags(flags, true);
    }
    if (plannedNoteFrames_) {
        for (const pf::Ref<pf::Object>& object : *plannedNoteFrames_) {
            auto* frame = static_cast<VXPlannedNoteFrame*>(object.get());
            status_.fAdvance += frame->totalHeight();
            status_.fNoteAdvance += frame->totalHeight();
            turnOnContentFlags(frame->chunkFeatureFlagUnion(), false);
            if (frame->notePosition() == VXNotePositionBottomOfColumn)
                status_.fHasFootnotes = true;
            else if (frame->notePosition() == VXNotePositionBelowText)
                status_.fHasBottomNotes = true;
        }
    }
}

// No keep rule is asked here, unlike when last lines are pulled by count. The frames of the line's
// notes go with it, and a sole line leaves the column without a line array.
void VXPlannedColumn::pullLastLine()
{
    const uint64_t n = lineCount();
    if (n == 0)
        return;
    if (n == 1) {
        pullAllLinesNotes(nullptr, nullptr);
        return;
    }
    removeLinesFrom(n - 1, nullptr, nullptr);
}
