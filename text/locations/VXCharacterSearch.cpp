/*
 * Finds the next character of a set by scanning the root text and going down into table cells as
 * their placeholders are met. A start inside a cell first finishes that table, then the main loop
 * goes on from table to table in the root text. Both phases share searchCells, and a table without
 * a hit just sends the search on to the text after it.
 */
#include "text/locations/VXCharacterSearch.h"

#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "attributes/keys/VXTextAttributeKeys.h"

namespace {

VXTextLocation characterSearchNotFound()
{
    return VXTextLocationMakePlain(pf::NotFound);
}

// The first member of the set in the cells of the row group at the table
// offset, from the given cell and offset on.
bool searchCells(const pf::AttributedString* root, const VXCharacterSet& set, uint64_t tableOffset, uint64_t firstCell,
                 uint64_t firstOffset, VXTextLocation* found)
{
    auto* rowGroup = pf::as<VXTableRowGroupInterface>(root->attributeAtIndex(kInlineTableRowGroupKey, tableOffset, nullptr));
    if (!rowGroup)
        return false;
    for (uint64_t cell = firstCell; cell < rowGroup->cellCount(); ++cell) {
        VXTableCellInterface* tableCell = rowGroup->cellAtIndex(cell);
        const pf::AttributedString* text = tableCell ? tableCell->contents() : nullptr;
        if (!text)
            continue;
        const uint64_t from = cell == firstCell ? firstOffset : 0;
        // A start past the cell's end gives an empty range: offset 12 in a text of 9 makes the
        // length 9 - min(12, 9) = 0, where 9 - 12 would wrap round.
        const pf::Range hit = rangeOfCharacterFromSet(VXTextView(*text), set, pf::makeRange(from, text->length() - std::min(from, text->length())), false);
        if (hit.location != pf::NotFound) {
            *found = VXTextLocationMakeTableCell(tableOffset, cell, hit.location);
            return true;
        }
    }
    return false;
}

} // namespace

VXTextLocation searchForNextCharacterFromSetStartingAt(const pf::AttributedString* root, const VXCharacterSet& set,
                                                       VXTextLocation location)
{
    if (!root || VXTextLocationNotFound(location))
        return characterSearchNotFound();
    if (VXTextLocationIsInlineLocation(location))
        location = VXTextLocationStepOutOfInline(location);

    uint64_t offset = location.rootOffset;
    VXTextLocation found;
    if (location.inTableCell) {
        if (offset >= root->length())
            return characterSearchNotFound();
        if (searchCells(root, set, offset, location.locationInTable.cellIndex, location.locationInTable.offsetInCell, &found))
            return found;
        // The rest of this table is done, so step past its placeholder; otherwise the loop would
        // search its cells again from cell 0.
        ++offset;
    }

    // The root text, stopping at each table to look into its cells.
    const VXTextView text(*root);
    while (offset < root->length()) {
        const uint64_t hit =
            firstIndexInSetOrCharacter(text, set, VXTableRowGroupCharacter, pf::makeRange(offset, root->length() - offset));
        if (hit == pf::NotFound)
            break;
        const char16_t c = text.at(hit);
        // The set is asked first, so a set that holds the table character itself stops at the
        // placeholder and no cell is entered.
        if (set.contains(c))
            return VXTextLocationMakePlain(hit);
        if (searchCells(root, set, hit, 0, 0, &found))
            return found;
        offset = hit + 1;
    }
    return characterSearchNotFound();
}
