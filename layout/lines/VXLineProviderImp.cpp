#include "layout/lines/VXLineProviderImp.h"

#include "document/flow/VXLayoutProcessOwner.h"
#include "document/maps/VXAutotitleMap.h"
#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "layout/lines/VXLineFlags.h"
#include "layout/frames/VXTableLineHeaders.h"
#include "layout/frames/VXTableRowGroupLayouter.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "text/ranges/VXParagraphRanges.h"
#include "strikes/makers/GG_ResolveAllNotes.h"
#include "strikes/lines/VXStringGlyphGlypher.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/tables/VXTableLineStrike.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"
#include "typesetting/hyphenation/VXHyphenationResult.h"
#include "typesetting/hyphenation/VXHyphenator.h"
#include "paragraph/generation/VXParagraphGlyphs.h"
#include "paragraph/generation/VXParagraphStretches.h"

#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

VXLineProviderImp::VXLineProviderImp(const VXLineProviderParameters& p)
    : text_(const_cast<pf::AttributedString*>(p.text)),
      layoutOwner_(p.layoutOwner),
      variableProvider_(p.variableProvider),
      noteStreams_(p.noteStreams),
      autotitleResolver_(p.autotitleResolver),
      xrefResolver_(p.xrefResolver),
      markNotesOnScreen_(p.markNotesOnScreen),
      markNotesOnPrint_(p.markNotesOnPrint),
      doAutotitlesInTables_(p.doAutotitlesInTables),
      useOldStyleLineSpacing_(p.useOldStyleLineSpacing),
      resolveNotesPerParagraph_(p.resolveNotesPerParagraph),
      expandStoryPointsInline_(p.expandStoryPointsInline),
      baseTextLocationForLines_(p.baseTextLocationForLines),
      currParagraphGlyphs_(GG_Alloc()),
      lineSetter_(VXLineSetter::initWithLayoutOwner(p.layoutOwner)),
      collectedNotes_(pf::MutableArray::create())
{
    if (!text_)
        text_ = pf::AttributedString::create(QString(), pf::Dictionary::create());
    if (p.lineCache) {
        lineCache_ = pf::Ref<VXLineCacheImp>(dynamic_cast<VXLineCacheImp*>(p.lineCache));
        if (!lineCache_)
            VXLog_imp(1, "VXLineProviderImp: a line cache of class %s is not used", p.lineCache->className());
    }
}

VXLineProviderImp::~VXLineProviderImp()
{
    GG_Dispose(currParagraphGlyphs_);
}

pf::Ref<VXLineProviderImp> VXLineProviderImp::initWithParameters(const VXLineProviderParameters& parameters)
{
    if (parameters.resolveNotesPerParagraph && parameters.lineCache)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("VXLineProviderImp: resolveNotesPerParagraph=YES with a line cache"));
    return pf::make<VXLineProviderImp>(parameters);
}

void VXLineProviderImp::lineProviderStart()
{
    currParagarphAttributes_ = nullptr;
    currParagraphHyphenator_ = nullptr;
    GG_RemoveAllGlyphs(currParagraphGlyphs_);
    currParagraphStart_ = currParagraphEnd_ = currParagraphGlyphCount_ = 0;
    heldInStretches_ = false;
    heldStart_ = heldEnd_ = 0;
    heldStretches_.clear();
    lastParagraphStartOffsetValid_ = false;
    lastParagraphStartOffset_ = 0;
    forbiddenRangeStart_ = forbiddenRangeEnd_ = 0;
}

void VXLineProviderImp::setColumnWidth(double width)
{
    columnWidth_ = width;
    lineSetter_->setFrameWidth(width);
}

// ---- getting a line ----

pf::Ref<VXLineStrike> VXLineProviderImp::lineForOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandomLineFlags(
    uint64_t offset, VXNoteState* noteState, VXLineStrike* lastLine, VXLineWrappingZones* wrappingZones,
    VXPageInfoProvider* pageInfoProvider, bool mayBeRandom, uint32_t* lineFlags)
{
    const uint64_t secondary = lastLine && lastLine->logicalLength() == 0 ? lastLine->secondaryOffset() + 1 : 0;
    const VXLineOffset lineOffset{offset, secondary};

    lineToRenumber_ = nullptr;
    renumberedNotes_ = nullptr;
    bool recalculationAsked = false;
    pf::Ref<VXLineStrike> line;
    if (lineCache_ && !(forbiddenRangeStart_ <= offset && offset < forbiddenRangeEnd_))
        line = cachedLineAtOffset(lineOffset, noteState, wrappingZones, &recalculationAsked);
    if (!line) {
        line = buildLineAtOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandom(
            lineOffset, noteState, lastLine, wrappingZones, pageInfoProvider, mayBeRandom);
        // A changed autotitle may change the breaks of the whole paragraph.
        if (recalculationAsked) {
            forbiddenRangeStart_ = currParagraphStart_;
            forbiddenRangeEnd_ = currParagraphEnd_;
        }
    }
    adoptLineFlags(line.get(), offset, lastLine);
    if (lineFlags)
        *lineFlags = line->layoutLineFlags();
    return line;
}

pf::Ref<VXLineStrike> VXLineProviderImp::lineSetAgainForOffsetNoteStateLastLineWrappingZonesPageInfoProviderLineFlags(
    uint64_t offset, VXNoteState* noteState, VXLineStrike* lastLine, VXLineWrappingZones* wrappingZones,
    VXPageInfoProvider* pageInfoProvider, uint32_t* lineFlags)
{
    const uint64_t secondary = lastLine && lastLine->logicalLength() == 0 ? lastLine->secondaryOffset() + 1 : 0;
    lineToRenumber_ = nullptr;
    renumberedNotes_ = nullptr;
    pf::Ref<VXLineStrike> line = buildLineAtOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandom(
        {offset, secondary}, noteState, lastLine, wrappingZones, pageInfoProvider, false);
    adoptLineFlags(line.get(), offset, lastLine);
    if (lineFlags)
        *lineFlags = line->layoutLineFlags();
    return line;
}

pf::Ref<pf::Array> VXLineProviderImp::renumberedNotesOfSameWidth(const VXLineStrike* cached, VXNoteState* noteState) const
{
    const pf::Array* references = cached->lineNotes();
    if (!references)
        return nullptr;
    auto renumbered = pf::MutableArray::create();
    bool sameWidths = true;
    for (const pf::Ref<pf::Object>& reference : *references) {
        auto* symbol = dynamic_cast<VXNoteSymbolGlypher*>(reference.get());
        VXNote* note = symbol ? symbol->note() : nullptr;
        if (!note) {
            sameWidths = false;
            break;
        }
        const uint64_t index = noteState->stepNote(note->stream().get());
        if (index == symbol->noteIndex()) {
            renumbered->addObject(reference);
            continue;
        }
        pf::Ref<VXNoteSymbolGlypher> again = symbol->renumbered(index);
        if (again->getGlyphWidth(VXGGNoteSymbolGlyph) != symbol->getGlyphWidth(VXGGNoteSymbolGlyph)) {
            sameWidths = false;
            break;
        }
        renumbered->addObject(pf::Ref<pf::Object>(again));
    }
    noteState->restoreState();
    return sameWidths ? pf::Ref<pf::Array>(renumbered) : nullptr;
}

pf::Ref<VXLineStrike> VXLineProviderImp::cachedLineAtOffset(VXLineOffset offset, VXNoteState* noteState,
                                                            VXLineWrappingZones* wrappingZones, bool* recalculationAsked)
{
    auto* cached = dynamic_cast<VXLineStrike*>(lineCache_->getLineAtOffset(offset));
    // Set against other zones than these: a line the last flow tried there
    // against these may stand in for it.
    if (cached && !VXObjectsOrNilsEqual(wrappingZones, cached->wrappingZones()))
        for (VXLayoutLine* tried : lineCache_->linesTriedBeforeLastAnswer())
            if (auto* line = dynamic_cast<VXLineStrike*>(tried); line && line->secondaryOffset() == cached->secondaryOffset() &&
                                                                VXObjectsOrNilsEqual(wrappingZones, line->wrappingZones())) {
                cached = line;
                break;
            }
    if (!cached)
        cached = alikeTableLineInDamage(offset);
    // A page number or the page count was set into the line for the page
    // it stood on; the line may go to another page now.
    if (!cached || (cached->layoutLineFlags() & VXLineFlagPageNumbers))
        return nullptr;
    if (autotitleResolver_ && autotitleResolver_->shouldRecalculateLine({offset.logicalOffset, cached->logicalLength()})) {
        *recalculationAsked = true;
        return nullptr;
    }
    // A line whose notes would now get other numbers than it shows is set
    // again; the counters are stepped through its notes and put back.
    if (noteState && (cached->layoutLineFlags() & VXLineFlagNotes)) {
        const bool sameNumbers = noteState->stepThroughNotesStampOffsetLineOffset(cached->lineNotes(), false, 0);
        noteState->restoreState();
        if (!sameNumbers) {
            // A line with wrapped objects or a table's line is placed
            // otherwise than through its notes' numbers: set again.
            const bool mayRenumber = mayHandBackLinesToRenumber_ && !cached->wrappingZones() && !wrappingZones &&
                                     !cached->isTableLineStrike() &&
                                     !(cached->layoutLineFlags() & VXLineFlagWrappableInlines);
            pf::Ref<pf::Array> renumbered = mayRenumber ? renumberedNotesOfSameWidth(cached, noteState) : nullptr;
            if (!renumbered)
                return nullptr;
            lineToRenumber_ = pf::Ref<VXLineStrike>(cached);
            renumberedNotes_ = renumbered;
            return pf::Ref<VXLineStrike>(cached);
        }
    }
    if (!VXObjectsOrNilsEqual(wrappingZones, cached->wrappingZones()))
        return nullptr;
    if (cached->isTableLineStrike())
        refreshTableHeaderOfCachedLineAtOffset(cached, offset.logicalOffset);
    lineCache_->didReuseLine();
    return pf::Ref<VXLineStrike>(cached);
}

namespace {

// What a table line's rendering notes of its row group: the arrays of its
// heights and cells, and each cell, its text's content stamp, its overrides
// and its rectangle. A group in the text keeps its cells when one of their
// texts is typed into: the marks tell such a group from the one that was set.
constexpr size_t kTableLineMarksPerCell = 5;

std::array<uint64_t, kTableLineMarksPerCell> tableLineCellMark(const VXNewTableCell* cell)
{
    const VXGridRect rect = cell->gridRect();
    return {uint64_t(reinterpret_cast<uintptr_t>(cell)), cell->contents()->contentStamp(),
            uint64_t(reinterpret_cast<uintptr_t>(cell->overrides())),
            uint64_t(rect.origin.x) << 32 ^ uint64_t(rect.origin.y),
            uint64_t(rect.size.width) << 32 ^ uint64_t(rect.size.height)};
}

std::vector<uint64_t> tableLineMarksOfGroup(const VXNewTableRowGroup* group)
{
    std::vector<uint64_t> marks{uint64_t(reinterpret_cast<uintptr_t>(group->rowHeights())),
                                uint64_t(reinterpret_cast<uintptr_t>(group->cells())), group->cellCount()};
    marks.reserve(3 + kTableLineMarksPerCell * group->cellCount());
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        const auto mark = tableLineCellMark(group->cellAtIndex(i));
        marks.insert(marks.end(), mark.begin(), mark.end());
    }
    return marks;
}

// Whether the group is as the marks noted it, read in place.
bool tableLineGroupAsMarked(const std::vector<uint64_t>& marks, const VXNewTableRowGroup* group)
{
    if (!group || marks.size() != 3 + kTableLineMarksPerCell * group->cellCount() ||
        marks[0] != uint64_t(reinterpret_cast<uintptr_t>(group->rowHeights())) ||
        marks[1] != uint64_t(reinterpret_cast<uintptr_t>(group->cells())) || marks[2] != group->cellCount())
        return false;
    for (uint64_t i = 0; i < group->cellCount(); ++i) {
        const auto mark = tableLineCellMark(group->cellAtIndex(i));
        if (!std::equal(mark.begin(), mark.end(), marks.begin() + std::ptrdiff_t(3 + kTableLineMarksPerCell * i)))
            return false;
    }
    return true;
}

} // namespace

// An edit of a table gives every row group of it anew (each holds its place
// in the table), so the damage spans the whole table even when a single row
// was added. A row of the new text takes the old line of a row that sets
// alike: where the row stood before the edit, or that place moved by the
// edit's change of length (the rows after the edit). The lines of the rows
// that start or end the table depend on the text around it as well: the
// first is taken only where that text is as the old line met it.
VXLineStrike* VXLineProviderImp::alikeTableLineInDamage(VXLineOffset offset)
{
    const uint64_t at = offset.logicalOffset;
    if (offset.secondaryOffset != 0 || at < lineCache_->unchangedTextEnd() || at >= lineCache_->changedTextEnd() ||
        at >= text_->length() || text_->characterAtIndex(at).unicode() != VXTableRowGroupCharacter)
        return nullptr;
    auto* group = dynamic_cast<VXNewTableRowGroup*>(text_->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr));
    const VXTableRowGroupLayouter* layouter = VXTableRowGroupLayouter::shared();
    if (!group || !layouter)
        return nullptr;
    const int64_t moved = int64_t(at) - lineCache_->textDelta();
    const int64_t places[2] = {lastAlikeTableLineMoved_ ? moved : int64_t(at), lastAlikeTableLineMoved_ ? int64_t(at) : moved};
    const uint64_t oldStart = lineCache_->oldDamageStart(), oldEnd = lineCache_->oldDamageEnd();
    for (int i = 0; i < 2; ++i) {
        const int64_t place = places[i];
        if (place < int64_t(oldStart) || place >= int64_t(oldEnd) || (i == 1 && place == places[0]))
            continue;
        auto* line = dynamic_cast<VXTableLineStrike*>(lineCache_->getLineAtOldOffset({uint64_t(place), 0}));
        if (!line || line->logicalLength() != 1 || (line->layoutLineFlags() & VXLineFlagNotes) ||
            !tableEdgeLineMeetsTheSameText(line->layoutLineFlags(), place, at))
            continue;
        const VXNewTableRowGroupRendering* rendering = line->renderedTable();
        // The line's own group first, as it was set: a cell typed into
        // since leaves the group but not its marks. Texts as marked are
        // the texts last found plain, when they were.
        if (!rendering || rendering->size().width != columnWidth_ ||
            !tableLineGroupAsMarked(rendering->sourceCellMarks(), rendering->sourceRowGroup()))
            continue;
        const bool knownPlain = rendering->sourceCellsPlain() && group->cells() == rendering->sourceRowGroup()->cells();
        if (!layouter->rendersAlike(rendering->sourceRowGroup(), group, tableRowsAlikeMemo_.get(), knownPlain))
            continue;
        if (!tableLinesTakenInDamage_.take(line, at))
            continue;
        lastAlikeTableLineMoved_ = place != int64_t(at);
        // The line now stands for the new group: the next flow compares
        // with it, so every line of the table answers for one pair of
        // tables (the memo holds) and an unchanged group is told at once.
        // A group holding the very arrays of the one just found as marked
        // (a row that only moved) is as marked too.
        const VXNewTableRowGroup* source = rendering->sourceRowGroup();
        const bool sameArrays = group->cells() == source->cells() && group->rowHeights() == source->rowHeights();
        if (!sameArrays && !tableLineGroupAsMarked(rendering->sourceCellMarks(), group))
            line->renderedTable()->setSourceCellMarks(tableLineMarksOfGroup(group));
        // Found alike, the group's cells hold plain text only.
        line->renderedTable()->setSourceCellsPlain(true);
        line->renderedTable()->setSourceRowGroup(group, pf::Ref<pf::Object>(group));
        alikeTableLineGroup_ = {at, group};
        return line;
    }
    return nullptr;
}

// The first row's line is set by what precedes the table (whether it opens
// a paragraph, and so its margins and list symbol) and is followed by the
// next row's placeholder, which always ends it: it is taken when the text
// before the damage, unchanged, ends at the row and the old line stood at
// that very offset. A line with a list symbol is set again (its number
// counts the paragraphs the flow meets). The last row's line takes in the
// spaces and the paragraph break after the table, which lie in the damage
// (it reaches the paragraph's end): that line is set again. The row groups
// alike (rendersAlike) tell the rest, the start and end of the table
// included.
bool VXLineProviderImp::tableEdgeLineMeetsTheSameText(uint32_t lineFlags, int64_t oldPlace, uint64_t at) const
{
    if (lineFlags & VXLineFlagTableEnd)
        return false;
    if (!(lineFlags & VXLineFlagTableStart))
        return true;
    return !(lineFlags & VXLineFlagListSymbol) && oldPlace == int64_t(at) && at == lineCache_->unchangedTextEnd();
}

void VXLineProviderImp::TakenTableLines::clear()
{
    if (count_ == 0)
        return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
}

bool VXLineProviderImp::TakenTableLines::take(const VXLineStrike* line, uint64_t at)
{
    if (2 * (count_ + 1) > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    // Lines are heap objects: the low bits of their addresses say little.
    for (size_t i = (reinterpret_cast<uintptr_t>(line) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.line == line)
            return slot.at == at;
        if (!slot.line) {
            slot = {line, at};
            ++count_;
            return true;
        }
    }
}

void VXLineProviderImp::TakenTableLines::grow()
{
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    count_ = 0;
    for (const Slot& slot : old)
        if (slot.line)
            take(slot.line, slot.at);
}

void VXLineProviderImp::adoptLineFlags(VXLineStrike* line, uint64_t offset, VXLineStrike* lastLine)
{
    const uint32_t flags = line->layoutLineFlags();
    if (flags & VXLineFlagParagraphEnd) {
        lastParagraphStartOffset_ = offset + line->logicalLength();
        lastParagraphStartOffsetValid_ = true;
    }
    // The last line of a table is measured afresh where it is placed.
    if (flags & VXLineFlagTableEnd)
        if (auto* tableLine = dynamic_cast<VXTableLineStrike*>(line))
            tableLine->setHeightRoundingExtra(0);
    line->setIndexInParagraph((flags & VXLineFlagParagraphStart) || !lastLine ? 0 : lastLine->layoutLineIndexInParagraph() + 1);
    if (flags & VXLineFlagWrappableInlines)
        line->setWrappableInlinesLineOffset(offset);
}

// ---- loading a paragraph ----

namespace {
std::atomic<uint64_t> paragraphsShaped{0};
// A paragraph of more than 64 K characters is held in stretches of about
// 16 K: a few megabytes of glyph records at most, and a stretch is still
// hundreds of lines long, so a flow shapes each one once.
std::atomic<uint64_t> lineProviderLongParagraph{65536};
std::atomic<uint64_t> lineProviderStretchLength{16384};
} // namespace

uint64_t VXLineProviderImp::paragraphsShapedCount() { return paragraphsShaped.load(std::memory_order_relaxed); }

void VXLineProviderImp::setParagraphStretching(uint64_t longParagraph, uint64_t stretchLength)
{
    lineProviderLongParagraph.store(longParagraph, std::memory_order_relaxed);
    lineProviderStretchLength.store(std::max<uint64_t>(stretchLength, 1), std::memory_order_relaxed);
}

uint64_t VXLineProviderImp::longParagraphLength() { return lineProviderLongParagraph.load(std::memory_order_relaxed); }

void VXLineProviderImp::loadParagraphGlyphsForOffsetNoteState(uint64_t offset, VXNoteState* noteState)
{
    paragraphsShaped.fetch_add(1, std::memory_order_relaxed);
    const uint64_t length = text_->length();
    uint64_t start = lastParagraphStartOffsetValid_ && lastParagraphStartOffset_ <= offset
                         ? lastParagraphStartOffset_
                         : getParagraphStart(VXTextView(*text_), std::min(offset, length));
    // Notes numbered per paragraph are numbered as its glyphs are made, once.
    const uint64_t longParagraph = resolveNotesPerParagraph_ ? 0 : longParagraphLength();
    for (int attempt = 0; attempt < 2; ++attempt) {
        pf::Dictionary* attributes = length ? text_->attributesAtIndex(std::min(start, length - 1), nullptr) : nullptr;
        pf::Ref<pf::Dictionary> none;
        if (!attributes) {
            none = pf::Dictionary::create();
            attributes = none.get();
        }
        VXAutotitleMap* map = layoutOwner_ ? layoutOwner_->autotitleMap() : nullptr;
        currParagarphAttributes_ = VXEffectiveParagraphAttributes::initWithTextAttributesAutotitleConfiguration(
            attributes, map ? map->autotitleConfiguration() : nullptr);
        currParagraphHyphenator_ = currParagarphAttributes_->hyphenator();
        // The displayed text serves the hyphenator and the lines' characters.
        if (!currParagraphInlineAccessString_) {
            currParagraphInlineAccessString_ = VXInlineAccessString::initWithMainText(text_.get());
            lineSetter_->setDisplayedText(currParagraphInlineAccessString_.get());
        }
        currParagraphInlineAccessString_->clear();
        currParagraphStart_ = start;
        heldInStretches_ = longParagraph > 0 && start < length
                           && VXParagraphEndBefore(text_.get(), start, start + longParagraph + 1) > start + longParagraph;
        if (heldInStretches_) {
            currParagraphEnd_ = VXParagraphEndBefore(text_.get(), start, length);
            paragraphHasAnnotations_ = VXParagraphRangeHasAnnotations(text_.get(), start, currParagraphEnd_);
            stretchEnds_.clear();
            holdStretchesFrom(std::clamp(offset, start, currParagraphEnd_ - 1));
        } else {
            heldStart_ = start;
            currParagraphEnd_ =
                NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
                    VXParagraphGlyphsRequest{.string = text_.get(),
                                             .offset = start,
                                             .direction = currParagarphAttributes_->isRightToLeft() ? 3 : 0,
                                             .glyphs = currParagraphGlyphs_,
                                             .inlineAccessString = currParagraphInlineAccessString_.get(),
                                             .variableProvider = variableProvider_,
                                             .autotitleResolver = autotitleResolver_,
                                             .xrefResolver = xrefResolver_,
                                             .frameWidth = columnWidth_,
                                             .expandStoryPointsInline = expandStoryPointsInline_});
            heldEnd_ = currParagraphEnd_;
        }
        // A remembered start that the text has left behind (lines asked out
        // of order without saying so) would load the wrong paragraph.
        if (offset < currParagraphEnd_ || offset >= length || attempt == 1)
            break;
        start = getParagraphStart(VXTextView(*text_), offset);
        lastParagraphStartOffsetValid_ = false;
    }
    currParagraphGlyphCount_ = currParagraphGlyphs_->count;
    GG_ResetCharacterToGlyphOffsetCache(currParagraphGlyphs_);
    if (noteState && resolveNotesPerParagraph_)
        resolveParagraphNotes(noteState);
}

// ---- a long paragraph, stretch by stretch ----

uint64_t VXLineProviderImp::stretchEndAfter(uint64_t stretchStart)
{
    // Stretch ends are found from the paragraph's start on, so that a
    // stretch shaped again ends where it ended before.
    auto found = std::upper_bound(stretchEnds_.begin(), stretchEnds_.end(), stretchStart);
    if (found != stretchEnds_.end())
        return *found;
    uint64_t end = stretchEnds_.empty() ? currParagraphStart_ : stretchEnds_.back();
    const uint64_t stretchLength = lineProviderStretchLength.load(std::memory_order_relaxed);
    const bool rtl = currParagarphAttributes_->isRightToLeft();
    while (end <= stretchStart && end < currParagraphEnd_) {
        end = VXParagraphStretchEnd(text_.get(), end, currParagraphEnd_, stretchLength, rtl);
        stretchEnds_.push_back(end);
    }
    return end;
}

void VXLineProviderImp::holdStretchesFrom(uint64_t offset)
{
    stretchEndAfter(offset);
    auto containing = std::upper_bound(stretchEnds_.begin(), stretchEnds_.end(), offset);
    const uint64_t start = containing == stretchEnds_.begin() ? currParagraphStart_ : *(containing - 1);
    GG_ResetForCharacterPushing(currParagraphGlyphs_, currParagarphAttributes_->isRightToLeft() ? 3 : 0);
    currParagraphInlineAccessString_->clear();
    heldStretches_.clear();
    heldStart_ = heldEnd_ = start;
    holdNextStretch();
    // The lines learn it of the paragraph, not of the stretches held.
    GG_SetHasAnnotations(currParagraphGlyphs_, paragraphHasAnnotations_);
}

bool VXLineProviderImp::holdNextStretch()
{
    if (!heldInStretches_ || heldEnd_ >= currParagraphEnd_)
        return false;
    if (!stretchGlyphs_)
        stretchGlyphs_ = VXGlyphGeneratorOwner(GG_Alloc());
    const uint64_t end = stretchEndAfter(heldEnd_);
    const uint64_t shapedEnd =
        NEW_GetParagraphGlyphsAtOffsetDirectionGlyphsInlineAccessStringVariableProviderAutotitleResolverXrefResolverFrameWidthExpandStoryPointsInline(
            VXParagraphGlyphsRequest{.string = text_.get(),
                                     .offset = heldEnd_,
                                     .direction = currParagarphAttributes_->isRightToLeft() ? 3 : 0,
                                     .glyphs = stretchGlyphs_,
                                     .inlineAccessString = currParagraphInlineAccessString_.get(),
                                     .variableProvider = variableProvider_,
                                     .autotitleResolver = autotitleResolver_,
                                     .xrefResolver = xrefResolver_,
                                     .frameWidth = columnWidth_,
                                     .expandStoryPointsInline = expandStoryPointsInline_,
                                     .end = end,
                                     .keepsInlineTexts = true});
    heldStretches_.push_back({heldEnd_, currParagraphGlyphs_->count});
    GG_AppendStretchGlyphs(currParagraphGlyphs_, stretchGlyphs_,
                           heldEnd_ != currParagraphStart_ && VXParagraphSeamBreaksLine(text_.get(), heldEnd_));
    GG_RemoveAllGlyphs(stretchGlyphs_);
    // A stretch far longer than asked (a paragraph without a seam to end one
    // at) lets its scratch glyphs go rather than keep them for the next.
    if (stretchGlyphs_->capacity > 4 * lineProviderStretchLength.load(std::memory_order_relaxed))
        stretchGlyphs_ = VXGlyphGeneratorOwner();
    // The walk ends the paragraph at its break, wherever the scan put it.
    if (shapedEnd < end || shapedEnd <= heldEnd_) {
        currParagraphEnd_ = std::max(shapedEnd, heldEnd_ + 1);
        stretchEnds_.erase(std::upper_bound(stretchEnds_.begin(), stretchEnds_.end(), heldEnd_), stretchEnds_.end());
        stretchEnds_.push_back(currParagraphEnd_);
    }
    heldEnd_ = std::min(std::max(shapedEnd, end), currParagraphEnd_);
    currParagraphGlyphCount_ = currParagraphGlyphs_->count;
    GG_ResetCharacterToGlyphOffsetCache(currParagraphGlyphs_);
    return true;
}

void VXLineProviderImp::letGoOfStretchesBefore(uint64_t offset)
{
    size_t keep = 0;
    while (keep + 1 < heldStretches_.size() && heldStretches_[keep + 1].start <= offset)
        ++keep;
    if (keep == 0)
        return;
    const uint64_t glyphs = heldStretches_[keep].firstGlyph;
    GG_RemoveGlyphs(currParagraphGlyphs_, 0, glyphs);
    heldStretches_.erase(heldStretches_.begin(), heldStretches_.begin() + ptrdiff_t(keep));
    for (HeldStretch& stretch : heldStretches_)
        stretch.firstGlyph -= glyphs;
    heldStart_ = heldStretches_.front().start;
    currParagraphGlyphCount_ = currParagraphGlyphs_->count;
    GG_ResetCharacterToGlyphOffsetCache(currParagraphGlyphs_);
}

// Every note reference of the paragraph gets its numbered symbol at once,
// from a note state that numbers notes (note layout's does).
void VXLineProviderImp::resolveParagraphNotes(VXNoteState* noteState)
{
    auto* numbering = dynamic_cast<VXNoteNumbering*>(noteState);
    if (!numbering)
        return;
    pf::Ref<pf::MutableArray> glyphers;
    GG_ResolveAllNotes(currParagraphGlyphs_, noteStreams_, text_.get(), &glyphers, numbering);
    if (!glyphers)
        return;
    for (size_t i = 0; i < glyphers->count(); ++i)
        if (auto* symbol = dynamic_cast<VXNoteSymbolGlypher*>(glyphers->objectAtIndex(i)))
            collectedNotes_->addObject(pf::Ref<pf::Object>(symbol->note()));
}

// ---- setting a line ----

pf::Ref<VXLineStrike> VXLineProviderImp::buildLineAtOffsetNoteStateLastLineWrappingZonesPageInfoProviderMayBeRandom(
    VXLineOffset lineOffset, VXNoteState* noteState, VXLineStrike* lastLine, VXLineWrappingZones* zones,
    VXPageInfoProvider* pageInfoProvider, bool mayBeRandom)
{
    const uint64_t offset = lineOffset.logicalOffset;
    bool justLoaded = false;
    if (!currParagarphAttributes_ || offset < currParagraphStart_ || offset >= currParagraphEnd_) {
        if (mayBeRandom)
            lastParagraphStartOffsetValid_ = false;
        loadParagraphGlyphsForOffsetNoteState(offset, noteState);
        lineSetter_->startNewParagraphGlyphAttributesMayContainAnnotations(
            currParagarphAttributes_.get(), currParagraphGlyphs_->runs, currParagraphGlyphs_->hasAnnotations);
        justLoaded = true;
    } else if (heldInStretches_) {
        if (offset < heldStart_ || offset >= heldEnd_)
            holdStretchesFrom(offset);
        else
            letGoOfStretchesBefore(offset);
    }
    if (zones && zones->isSkipZone())
        return buildSkipLine(lineOffset, zones, lastLine);

    startLine(offset, justLoaded, lastLine);
    firstGlyphOfLineSeen_ = false;
    // A zone without a free segment is a skip zone; one that reports
    // neither is set as a plain line rather than as a line of nothing.
    const uint64_t segments = zones ? zones->segmentCount() : 0;
    const bool segmented = segments > 0;
    lineSetter_->setIsSegmented(segmented);
    const bool rtl = currParagarphAttributes_->isRightToLeft();
    const LineRequest request{offset, noteState, lastLine, pageInfoProvider, segmented};

    uint64_t segmentStart = offset;
    bool lineEnded = false;
    for (uint64_t i = 0; i < std::max<uint64_t>(segments, 1); ++i) {
        if (segmented)
            lineSetter_->startSegmentWithRangeOffset(zones->segmentAtIndexRtlFrameWidth(i, rtl, columnWidth_),
                                                     segmentStart);
        if (!lineEnded)
            lineEnded = pushGlyphsFrom(request, segmentStart, i + 1 >= segments) == PushEnd::Line;
        if (segmented) {
            segmentStart += lineSetter_->segmentCharacterCount();
            lineSetter_->finalizeSegment(segmentStart);
        }
    }
    if (segmented) {
        // The line reaches past the zone that closes it.
        const VXFloatRange closing = zones->terminatingZoneWithFrameWidthRtl(columnWidth_, rtl);
        if (closing.length > 0) {
            lineSetter_->startSegmentWithRangeOffset({closing.location + closing.length, 0}, segmentStart);
            lineSetter_->finalizeSegment(segmentStart);
        }
    }
    pf::Ref<VXLineStrike> line =
        lineSetter_->buildLineWrappingZonesSecondaryOffset(baseTextLocationForLines_, zones, lineOffset.secondaryOffset);
    line->setLogicalOffset(offset);
    if (noteState && !resolveNotesPerParagraph_)
        noteState->restoreState();
    placeholderGlyphers_.clear();
    hyphenation_ = nullptr;
    return line;
}

pf::Ref<VXLineStrike> VXLineProviderImp::buildSkipLine(VXLineOffset offset, VXLineWrappingZones* zones,
                                                       VXLineStrike* lastLine)
{
    double height = zones->skipZoneHeight();
    // Under exact spacing the skip is a whole number of lines, so that the
    // text below stays on the column's grid.
    const double spacing = currParagarphAttributes_->lineSpacingNumber();
    if (currParagarphAttributes_->lineSpacingMethod() == 1 && spacing > 0)
        height = std::ceil(height / spacing) * spacing;
    const bool wouldHaveBeenTable = !zones->blockWouldHaveBeenTable() && wouldHaveBeenTableAtOffset(offset.logicalOffset);
    return VXLineStrike::buildSkipLineAtOffset(offset, pf::Ref<pf::Object>(zones), height, columnWidth_, lastLine,
                                               wouldHaveBeenTable);
}

void VXLineProviderImp::startLine(uint64_t offset, bool paragraphJustLoaded, VXLineStrike* lastLine)
{
    if (offset == currParagraphStart_) {
        if (!paragraphJustLoaded)
            lineSetter_->startNewParagraphGlyphAttributesMayContainAnnotations(
                currParagarphAttributes_.get(), currParagraphGlyphs_->runs, currParagraphGlyphs_->hasAnnotations);
        return;
    }
    double startMargin = lineSetter_->nextStartMargin();
    uint8_t hyphenationLimitIndex = 0;
    if (lastLine)
        lastLine->getNextStartMargin(&startMargin, &hyphenationLimitIndex);
    lineSetter_->startNewLinePreviousHyphenationLimitIndex(startMargin, hyphenationLimitIndex);
}

uint64_t VXLineProviderImp::glyphIndexOfOffset(uint64_t offset)
{
    return GG_CharacterToGlyphOffset(currParagraphGlyphs_, offset - heldStart_);
}

// Asked of every glyph pushed, so defined before its one caller.
inline bool VXLineProviderImp::isLatePlaceholder(uint32_t character)
{
    return character == VXPageNumberVariableCharacter || character == VXTotalPagesVariableCharacter
           || character == VXGGNoteCharacter || character == VXTableRowGroupCharacter;
}

VXLineProviderImp::PushEnd VXLineProviderImp::pushGlyphsFrom(const LineRequest& request, uint64_t segmentStart,
                                                             bool lastSegment)
{
    hyphenation_ = nullptr;
    for (uint64_t g = glyphIndexOfOffset(segmentStart); g < currParagraphGlyphCount_ || holdNextStretch(); ++g) {
        // Glyph records are large: only a placeholder resolved now is copied.
        const VXGGGlyph* glyph = &currParagraphGlyphs_->glyphs[g];
        if (glyph->fForceBreakBefore && !lineSetter_->isEmpty())
            return PushEnd::Line;
        if (!firstGlyphOfLineSeen_) {
            firstGlyphOfLineSeen_ = true;
            const auto& runs = currParagraphGlyphs_->runs;
            lineSetter_->setStoryPointLineMode(runs && glyph->fGlyphRunIndex < runs->items.size()
                                               && runs->items[glyph->fGlyphRunIndex].isExpandedStoryPoint);
        }
        VXGGGlyph resolved;
        if (isLatePlaceholder(glyph->fGlyphUnicode)) {
            resolved = *glyph;
            if (!resolvePlaceholder(&resolved, request))
                return PushEnd::Line;
            glyph = &resolved;
        }
        if (!lineSetter_->pushGlyph(*glyph)) {
            const PushEnd end = glyphRefused(request, segmentStart, lastSegment, &g);
            if (end != PushEnd::Resume)
                return end;
            continue;
        }
        if (lineSetter_->segmentDone())
            return lineSetter_->lineDone() || !request.segmented ? PushEnd::Line : PushEnd::Segment;
        if (hyphenation_ && g + 1 == pendingHyphenGlyph_) {
            if (!lineSetter_->pushHyphenationPoint())
                return request.segmented ? PushEnd::Segment : PushEnd::Line;
            pendingHyphenGlyph_ = hyphenation_->nextHyphenGlyphOffset();
            if (pendingHyphenGlyph_ == VXHyphenationNoMoreOffsets) {
                lineSetter_->realiseLastHyphen();
                return request.segmented ? PushEnd::Segment : PushEnd::Line;
            }
        }
    }
    return PushEnd::Line;
}

// A glyph did not fit: the segment ends, unless hyphenating the word that
// did not fit is worth a try; then pushing resumes from the word's start
// (glyphIndex is left just before it) with its first point pending.
VXLineProviderImp::PushEnd VXLineProviderImp::glyphRefused(const LineRequest& request, uint64_t segmentStart,
                                                           bool lastSegment, uint64_t* glyphIndex)
{
    const PushEnd segmentEnds = request.segmented ? PushEnd::Segment : PushEnd::Line;
    VXHyphenator* hyphenator = currParagraphHyphenator_;
    if (!hyphenator || hyphenation_ || lineSetter_->isTerminatedBySoftHyphen())
        return segmentEnds;
    if (!request.segmented && lineSetter_->lessThenOneWordFitted()) {
        auto fromStart = hyphenator->newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
            request.offset - currParagraphStart_, paragraphString(), currParagraphGlyphs_, heldStart_ - currParagraphStart_, true);
        if (fromStart)
            lineSetter_->tryToHyphenateFromLineStartLineStartGlyphOffset(fromStart.get(), glyphIndexOfOffset(request.offset));
        return segmentEnds;
    }
    if (lastSegment || !request.segmented) {
        const uint8_t previousLimitIndex = request.lastLine ? request.lastLine->hyphenationLimitIndex() : 0;
        if (!(lineSetter_->horizontalLimit() > hyphenator->hyphenationZone()
              && previousLimitIndex < hyphenator->hyphenationLimit()))
            return segmentEnds;
    }
    const uint64_t wordStart = segmentStart + lineSetter_->segmentCharacterCount();
    pf::Ref<VXHyphenationResult> result = hyphenator->newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
        wordStart - currParagraphStart_, paragraphString(), currParagraphGlyphs_, heldStart_ - currParagraphStart_, false);
    const uint64_t firstPoint = result ? result->nextHyphenGlyphOffset() : VXHyphenationNoMoreOffsets;
    if (firstPoint == VXHyphenationNoMoreOffsets)
        return segmentEnds;
    hyphenation_ = result;
    pendingHyphenGlyph_ = firstPoint;
    lineSetter_->enterHyphenationMode(result->isHebrew());
    *glyphIndex = glyphIndexOfOffset(wordStart) - 1;   // the loop steps to the word's first glyph
    return PushEnd::Resume;
}

// Placeholders resolved only now. Answers NO when the line must end before
// the glyph.
bool VXLineProviderImp::resolvePlaceholder(VXGGGlyph* glyph, const LineRequest& request)
{
    switch (glyph->fGlyphUnicode) {
    case VXPageNumberVariableCharacter:
    case VXTotalPagesVariableCharacter: {
        const VXPageInfoProvider* page = request.pageInfoProvider;
        const QString number = !page ? QString()
                               : glyph->fGlyphUnicode == VXPageNumberVariableCharacter ? page->pageNumberString()
                                                                                 : page->totalPageNumberString();
        replaceWithStringGlyph(glyph, number);
        return true;
    }
    case VXGGNoteCharacter:
        if (request.noteState && !resolveNotesPerParagraph_)
            generateNoteGlyphNoteState(glyph, request.noteState);
        return true;
    case VXTableRowGroupCharacter:
        if (!lineSetter_->isEmpty())
            return false;
        generateTableGlyph(glyph, request);
        return true;
    default: return true;
    }
}

// A placeholder shown as a text. Nothing to show leaves a glyph of no width
// that still stands for its character, so the line's characters and the
// text's stay one to one.
void VXLineProviderImp::replaceWithStringGlyph(VXGGGlyph* glyph, const QString& string)
{
    if (string.isEmpty()) {
        glyph->fGlyphGlypher = nullptr;
        glyph->fGlyphGID = 0xFFFF;
        glyph->fGlyphX.fFloat = 0;
        glyph->fGlyphTrackingExtra.fFloat = 0;
        return;
    }
    pf::Ref<VXGlypher> glypher;
    *glyph = stringGlyphFromGlyphGGString(text_.get(), *glyph, string, &glypher);
    if (glypher)
        placeholderGlyphers_.push_back(glypher);
}

void VXLineProviderImp::generateNoteGlyphNoteState(VXGGGlyph* glyph, VXNoteState* noteState)
{
    const uint64_t at = glyph->fGlyphOffset;
    pf::Dictionary* attributes = at < text_->length() ? text_->attributesAtIndex(at, nullptr) : nullptr;
    auto* note = attributes ? dynamic_cast<VXNote*>(attributes->objectForKey(kInlineNoteKey)) : nullptr;
    if (!noteStreams_ || !note) {
        replaceWithStringGlyph(glyph, QStringLiteral("<missing note>"));
        return;
    }
    // Numbered as the line is set; the count is put back once the line is
    // built, and the engine steps it for good when it places the line.
    const pf::Ref<VXNoteStream> stream = note->stream();
    auto glypher = VXNoteSymbolGlypher::initWithNote(
        pf::Ref<VXNote>(note), noteState->stepNote(stream.get()), attributes, (glyph->fGlyphDirLevel & 1) ? 3 : 0,
        VXBool::isYes(noteStreams_->markNotesOnScreen()), VXBool::isYes(noteStreams_->markNotesOnPrint()));
    glyph->fGlyphGID = VXGGNoteSymbolGlyph;
    glyph->fGlyphGlypher = glypher.get();
    glyph->fGlyphX.fFloat = glypher->getGlyphWidth(VXGGNoteSymbolGlyph);
    placeholderGlyphers_.push_back(glypher);
}

// A row group is set as one glyph, its rendering for the column's width,
// carrying the header rows its table repeats.
void VXLineProviderImp::generateTableGlyph(VXGGGlyph* glyph, const LineRequest& request)
{
    const uint64_t at = glyph->fGlyphOffset;
    auto* group = at < text_->length()
                      ? dynamic_cast<VXNewTableRowGroup*>(text_->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr))
                      : nullptr;
    if (!group) {
        VXLog_imp(1, "Encountered table character without table data");
        return;
    }
    const VXTableRowGroupLayouter* layouter = VXTableRowGroupLayouter::shared();
    if (!layouter) {
        VXLog_imp(1, "No table layouter is registered: the table is left out");
        return;
    }
    VXTableRenderingContext context;
    context.noteStatus = request.noteState;
    context.variableProvider = variableProvider_;
    context.noteStreamContainer = noteStreams_;
    context.pageInfoProvider = request.pageInfoProvider;
    context.autotitleResolver = doAutotitlesInTables_ ? autotitleResolver_ : nullptr;
    context.xrefResolver = xrefResolver_;
    context.oldStyleLineSpacing = useOldStyleLineSpacing_;
    context.expandStoryPointsInline = expandStoryPointsInline_;
    context.layoutOwner = layoutOwner_;
    pf::Ref<VXNewTableRowGroupRendering> rendering = layouter->renderingForFrameWidth(group, columnWidth_, context);
    // Only a line's rendering keeps its group: the header rendering a table
    // definition caches must not hold the definition in turn.
    rendering->setSourceRowGroup(group, pf::Ref<pf::Object>(group));
    rendering->setSourceCellMarks(tableLineMarksOfGroup(group));
    rendering->setSourceCellsPlain(false);
    VXTableLineHeaders::forgetHeadersOfTableOnFirstMeeting(group, &tablesMetInFlow_);
    rendering->setRepeatingHeaderRendering(
        VXTableLineHeaders::headerForRowGroupFrameWidth(group, columnWidth_, text_.get(), at));
    glyph->fGlyphGID = VXGGInlineObjectGlyph;
    glyph->fGlyphGlypher = rendering.get();
    glyph->fGlyphX.fFloat = float(rendering->getGlyphWidth(VXGGInlineObjectGlyph));
    glyph->fGlyphScale = 1.0;
    glyph->fGlyphRunIndex = GRA_AddTableRenderingRunAtIndex(currParagraphGlyphs_->runs, glyph->fGlyphRunIndex,
                                                            rendering.get());
    placeholderGlyphers_.push_back(rendering);
}

// A table line taken from the last flow carries the header rows of this one.
void VXLineProviderImp::refreshTableHeaderOfCachedLineAtOffset(VXLineStrike* line, uint64_t at)
{
    auto* tableLine = dynamic_cast<VXTableLineStrike*>(line);
    VXNewTableRowGroupRendering* rendering = tableLine ? tableLine->renderedTable() : nullptr;
    if (!rendering)
        return;
    // A line just taken inside the damage was taken for the group found there.
    auto* group = alikeTableLineGroup_.group && alikeTableLineGroup_.at == at ? alikeTableLineGroup_.group
                  : at < text_->length()
                      ? dynamic_cast<VXNewTableRowGroup*>(text_->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr))
                      : nullptr;
    alikeTableLineGroup_ = {};
    if (group) {
        VXTableLineHeaders::forgetHeadersOfTableOnFirstMeeting(group, &tablesMetInFlow_);
        rendering->setRepeatingHeaderRendering(
            VXTableLineHeaders::headerForRowGroupFrameWidth(group, rendering->size().width, text_.get(), at));
    }
}

void VXLineProviderImp::flowStart()
{
    tablesMetInFlow_.clear();
    tableLinesTakenInDamage_.clear();
    alikeTableLineGroup_ = {};
    lastAlikeTableLineMoved_ = false;
    tableRowsAlikeMemo_ = std::make_unique<VXTableRowsAlikeMemo>();
}

bool VXLineProviderImp::wouldHaveBeenTableAtOffset(uint64_t offset) const
{
    return offset < text_->length() && text_->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr);
}

// The hyphenator reads no further than the paragraph's break, so it is
// handed the paragraph alone, with offsets from the paragraph's start.
const QString& VXLineProviderImp::paragraphString()
{
    if (paragraphStringStart_ != currParagraphStart_ || paragraphStringEnd_ != currParagraphEnd_) {
        const uint64_t end = std::min<uint64_t>(currParagraphEnd_, text_->length());
        const uint64_t start = std::min(currParagraphStart_, end);
        paragraphString_ = text_->substringWithRange(pf::makeRange(start, end - start));
        paragraphStringStart_ = currParagraphStart_;
        paragraphStringEnd_ = currParagraphEnd_;
    }
    return paragraphString_;
}
