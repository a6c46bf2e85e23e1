/*
 * Keeps the note and table position of a running pass and turns a plain offset into a pair of
 * locations that can be ordered. The enter and exit calls only change state, and locationsAtOffset
 * reads that state without altering it. Note and table state are independent, so leaving a note
 * does not leave a table. A table has to be entered before its cells, since a cell takes its root
 * offset from the table state.
 */
#include "document/maps/VXPassLocationContext.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Geometry.h"

namespace {

VXTextLocation passOutsideNoteAnchor()
{
    return VXTextLocationMakePlain(pf::NotFound);
}

} // namespace

int VXPassRecordLocationsCompare(const VXPassRecordLocations& a, const VXPassRecordLocations& b)
{
    int order = VXTextLocationsCompare(a.mainLocation, b.mainLocation);
    if (order != 0)
        return order;
    if (a.inNote != b.inNote)
        return a.inNote ? 1 : -1;
    // Outside notes noteLocation takes no part, so equal main locations alone make two records
    // tie.
    return a.inNote ? VXTextLocationsCompare(a.noteLocation, b.noteLocation) : 0;
}

VXPassLocationContext::VXPassLocationContext(QString cellOutsideTableReason)
    : cellOutsideTableReason_(std::move(cellOutsideTableReason)), noteTextLocation_(passOutsideNoteAnchor()),
      tableContext_(VXTextLocationMakePlain(0))
{
}

void VXPassLocationContext::enterNoteAtTextLocation(VXTextLocation anchor)
{
    inNote_ = true;
    noteTextLocation_ = anchor;
}

void VXPassLocationContext::exitNote()
{
    inNote_ = false;
    noteTextLocation_ = passOutsideNoteAnchor();
}

void VXPassLocationContext::enterTableAtOffset(uint64_t offset)
{
    tableContext_ = VXTextLocationMakeTableCell(offset, 0, 0);
}

void VXPassLocationContext::enterCellAtIndex(uint64_t index)
{
    if (!tableContext_.inTableCell)
        throw pf::Exception(VXInternalInconsistencyExceptionName, cellOutsideTableReason_);
    // The root offset carries over from cell to cell, so one table entry serves all its cells.
    tableContext_ = VXTextLocationMakeTableCell(tableContext_.rootOffset, index, 0);
}

void VXPassLocationContext::exitTable()
{
    tableContext_ = VXTextLocationMakePlain(0);
}

VXPassRecordLocations VXPassLocationContext::locationsAtOffset(uint64_t offset) const
{
    VXTextLocation here = VXTextLocationMakeByChangingFineOffset(offset, tableContext_);
    if (inNote_)
        return {noteTextLocation_, here, true};
    return {here, VXTextLocation{}, false};
}
