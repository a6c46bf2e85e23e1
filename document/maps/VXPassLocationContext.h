#pragma once
// Where the pass over the planned pages stands while it records citations
// and story points: inside a note (at which anchor) and inside a table cell.
// A record found at an offset gets its main-text location (a note's anchor
// for anything in a note) and its location in the note's text.

#include "text/locations/VXTextLocation.h"

#include <QString>

#include <cstdint>
#include <vector>

struct VXPassRecordLocations {
    VXTextLocation mainLocation{};
    VXTextLocation noteLocation{};   // all zero outside notes
    bool inNote = false;
};

// Main locations first; at equal main locations, what lies outside a note
// comes before what lies in one, and two in notes compare their note
// locations.
int VXPassRecordLocationsCompare(const VXPassRecordLocations& a, const VXPassRecordLocations& b);

class VXPassLocationContext {
public:
    // `cellOutsideTableReason` is the reason of the exception raised when a
    // cell is entered outside a table.
    explicit VXPassLocationContext(QString cellOutsideTableReason);

    void enterNoteAtTextLocation(VXTextLocation anchor);
    void exitNote();
    void enterTableAtOffset(uint64_t offset);
    // Raises an internal-inconsistency exception outside a table.
    void enterCellAtIndex(uint64_t index);
    void exitTable();

    VXPassRecordLocations locationsAtOffset(uint64_t offset) const;

private:
    QString cellOutsideTableReason_;
    bool inNote_ = false;
    VXTextLocation noteTextLocation_;
    // A plain location at 0 outside tables, the cell's location inside one.
    VXTextLocation tableContext_;
};

// Keeps records in document order by their locations; a record at the
// position of one already held is the same object met twice and is dropped.
// Records arrive nearly in order, so the search starts at the end.
template <class Record> bool VXInsertPassRecord(std::vector<Record>& records, Record record)
{
    size_t at = records.size();
    while (at > 0) {
        int order = VXPassRecordLocationsCompare(records[at - 1].locations, record.locations);
        if (order == 0)
            return false;
        if (order < 0)
            break;
        --at;
    }
    records.insert(records.begin() + static_cast<ptrdiff_t>(at), std::move(record));
    return true;
}
