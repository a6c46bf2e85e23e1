/*
 * Works out where a kept selection should go once the table or text under it has changed, and
 * answers null when it can stay. For a table, a location in a cell is checked from the outside in,
 * by row, cell, inline object and text, and is moved at the first level that no longer fits, while
 * a selection of whole cells is limited by the last cell's index. For a deletion, locations in
 * notes, page-bound parts and floating elements are checked against the main text first, and then
 * any location that lies in the deleted range itself.
 */
#include "multipart-editing/revalidation/VXDocumentTextRangeRevalidation.h"

#include "table-editing/grid/VXEditableTable.h"

#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/tables/VXNewTableCell.h"
#include "text/locations/VXTextLocationAccess.h"

namespace {

pf::Ref<VXDocumentTextRange> plainInPart(const VXDocumentTextRange* like, uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(pf::Ref<VXDocumentPart>(like->documentPart()),
                                                                          VXTextLocationMakePlain(offset));
}

// The index of the last character, so 5 gives 4. Empty text gives 0, where the subtraction would
// wrap.
uint64_t lastCharacter(uint64_t length) { return length == 0 ? 0 : length - 1; }

// A caret inside an inline object of a cell whose contents are now `cell`.
pf::Ref<VXDocumentTextRange> revalidatedInCellInline(const VXDocumentTextRange* location, const pf::AttributedString* cell)
{
    // The cell is unpacked from the location first, so that this offset counts in the cell's text
    // and can be compared with its length.
    const uint64_t placeholder = VXTextLocationInlineOffset(VXTextLocationMakeByUnpackingTableCell(location->location()));
    if (placeholder >= cell->length())
        return location->locationBySteppingOutOfInline()->locationBySettingFineOffset(lastCharacter(cell->length()));
    pf::Ref<pf::AttributedString> inlineText = attributedStringAtTextLocation(
        cell, VXTextLocationMakeByMakingInline(location->inlineType(), 0, VXTextLocationMakePlain(placeholder)));
    // No text for an inline object of this type at the placeholder means that the caret has
    // nothing left to be in, so it moves out into the cell's text.
    if (!inlineText)
        return location->locationBySteppingOutOfInline();
    const pf::Range fine = location->fineRange();
    // The end must lie strictly before the length: in a text of 5 a caret at 4 stays, while one at
    // 5 is moved to 4.
    if (fine.location + fine.length < inlineText->length())
        return nullptr;
    return location->locationBySettingFineOffset(lastCharacter(inlineText->length()));
}

pf::Ref<VXDocumentTextRange> revalidatedInCell(const VXDocumentTextRange* location, pf::Range table,
                                               const VXTableRowGroupArray& rowGroups)
{
    // Each row group takes one character of the text, so the distance from the table's start is
    // its index: offset 42 in a table at 40 is row group 2. The public function has already turned
    // away offsets before the table, so this cannot wrap.
    const uint64_t row = location->tableOffset() - table.location;
    if (row >= rowGroups.size())
        return plainInPart(location, table.location + rowGroups.size() - 1)->locationByMakingTableCellWithIndex(0);
    // A row that is gone becomes the first cell of the last row group: with a table at 40 and 2
    // groups left, that is offset 41. The subtraction relies on the array not being empty, which
    // is checked before this function is called.
    const VXNewTableRowGroup* group = rowGroups[row].get();
    const uint64_t cells = group ? group->cellCount() : 0;
    // A null or empty group has no cells, so every index ends up here and turns into cell 0. This
    // is also what keeps the group from being null further down.
    if (location->cellIndex() >= cells)
        return plainInPart(location, location->tableOffset())->locationByMakingTableCellWithIndex(cells == 0 ? 0 : cells - 1);
    VXNewTableCell* cell = group->cellAtIndex(location->cellIndex());
    const pf::AttributedString* contents = cell ? cell->contents() : nullptr;
    const uint64_t length = contents ? contents->length() : 0;
    if (location->inlineType() != kILT_None && contents)
        return revalidatedInCellInline(location, contents);
    const pf::Range fine = location->fineRange();
    if (fine.location + fine.length < length)
        return nullptr;
    // An empty cell always comes here as well, since no end is below a length of 0, and its caret
    // is set to 0.
    return location->locationBySettingFineOffset(lastCharacter(length));
}

// A selection of whole cells, as cell indexes in the table's order.
pf::Ref<VXDocumentTextRange> revalidatedCellSelection(const VXDocumentTextRange* location,
                                                      const VXTableRowGroupArray& rowGroups)
{
    pf::Ref<VXEditableTable> table = VXEditableTable::initWithRowGroups(rowGroups);
    const VXGridSize size = table->gridSize();
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    // The cell at the bottom right corner of the grid supplies the index that limits the
    // selection.
    pf::Ref<VXCellSpec> last = table->cellSpecAtGridPoint(VXGridPointMake(size.width - 1, size.height - 1));
    const std::optional<uint64_t> index = last ? table->indexOfCellSpec(last.get()) : std::nullopt;
    if (!index)
        return nullptr;
    const uint64_t end = *index;
    const pf::Range fine = location->fineRange();
    if (fine.location + fine.length <= end)
        return nullptr;
    return location->locationBySettingFineRange(end >= fine.location ? pf::makeRange(fine.location, end - fine.location)
                                                                     : pf::makeRange(end, 0));
}

bool deletedContainsPlain(const VXDocumentTextRange* deleted, uint64_t offset)
{
    return deleted->containsLocation(
        VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                       VXTextLocationMakePlain(offset))
            .get());
}

pf::Ref<VXDocumentTextRange> mainAt(uint64_t offset)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                          VXTextLocationMakePlain(offset));
}

} // namespace

pf::Ref<VXDocumentTextRange> VXLocationByEnsuringValidityAfterModifyingTableInRangeTableRows(
    const VXDocumentTextRange* location, const VXDocumentTextRange* tableRange, const VXTableRowGroupArray& rowGroups)
{
    if (!location || !tableRange || rowGroups.empty())
        return nullptr;
    const bool inCell = location->inTableCell();
    // Outside a cell, only a table-type location, which selects whole cells, can be affected by
    // new row groups.
    if (!inCell && location->inlineType() != kILT_Table)
        return nullptr;
    const pf::Range table = tableRange->fineRange();
    const uint64_t offset = location->tableOffset();
    // The end is exclusive, so a table of 3 row groups at 40 covers offsets 40 to 42.
    if (offset < table.location || offset >= table.location + table.length)
        return nullptr;
    return inCell ? revalidatedInCell(location, table, rowGroups) : revalidatedCellSelection(location, rowGroups);
}

pf::Ref<VXDocumentTextRange> VXLocationByEnsuringValidityAfterDeletionInRangeDocumentText(
    const VXDocumentTextRange* location, const VXDocumentTextRange* deleted, const pf::AttributedString* mainText)
{
    if (!location || !deleted || !mainText)
        return nullptr;
    VXDocumentPart* part = location->documentPart();
    // A part other than the main column is reached through a place in the main text, so a deletion
    // there can affect a location in a part that was not itself edited.
    if (deleted->documentPart() && deleted->documentPart()->isMainColumn() && part) {
        if (part->type() == kDP_Note) {
            // The search runs in the text as it is after the deletion, so an anchor that is not
            // found has gone with the deleted text.
            const VXTextLocation anchor = findNoteTextLocationWithDocumentPart(mainText, part);
            if (VXTextLocationNotFound(anchor)) {
                const VXTextLocation cached = part->notePointer().cache_noteTextLocation;
                // The cached place dates from before the deletion and may now lie outside the
                // text, so it is tested before it is used.
                if (validTextLocation(mainText, cached))
                    return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(VXDocumentPart::mainColumnPart(),
                                                                                          cached);
                return VXDocumentTextRange::zeroRange();
            }
            if (VXTextLocationIsTable(anchor) &&
                deleted->containsLocation(VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                                              VXDocumentPart::mainColumnPart(), anchor)
                                              .get()))
                return deleted->startLocation();
        }
        // A page range start of 0 is left out, which also keeps the subtraction of 1 below from
        // wrapping.
        const bool hooter = part->isHooterType() && part->pageRangeStart() != 0;
        const bool floating = part->type() == kDP_FloatingElement && part->pageRangeStart() != 0;
        if ((hooter || floating) && deletedContainsPlain(deleted, part->pageRangeStart() - 1)) {
            const uint64_t start = part->pageRangeStart();
            // A start at or past the end of the shortened text falls back to its last character:
            // 50 in a text of 30 becomes 29.
            return mainAt(start >= mainText->length() ? lastCharacter(mainText->length()) : start);
        }
    }
    // Last comes a location in the same part as the deletion, of whatever type, which collapses to
    // the place where the deleted text began.
    if (part && deleted->documentPart() && part->isEqualToDocumentPart(deleted->documentPart()) &&
        deleted->containsLocation(location))
        return deleted->startLocation();
    return nullptr;
}
