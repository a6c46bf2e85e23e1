#pragma once
// What the editor of one table cell's text needs of the editor that owns
// it (the multipart editor): the table-wide changes that reach outside the
// cell's text, each of which must bring the caret back into the cell.

#include "table-editing/editor/VXTableEditorImpOwner.h"

#include "foundation/records/VXGridRecords.h"

#include "pf/Dictionary.h"

#include <cstdint>

class VXPasteboard;
class VXTableCellEditor;

class VXTableCellEditorOwner {
public:
    virtual ~VXTableCellEditorOwner() = default;
    // Before a change the cell editor makes to the table.
    virtual void willPerformEditForTableCellEditor(VXTableCellEditor* editor) = 0;
    // Pastes copied cells from the edited cell towards the far corner of the
    // grid; true when something was pasted.
    virtual bool pasteFromPasteboardForTableCellEditor(VXPasteboard* pasteboard, VXTableCellEditor* editor) = 0;
    virtual bool canPerformTableCommandForTableCellEditor(int32_t command, VXTableCellEditor* editor) = 0;
    virtual void performTableCommandForTableCellEditor(int32_t command, VXTableCellEditor* editor) = 0;
    // The caret comes back into the same cell when it still exists.
    virtual void setTableGridSizeForTableCellEditor(VXGridSize size, VXTableCellEditor* editor) = 0;
    virtual void editTableAttributesForTableCellEditor(VXTableCellEditor*) {}
    // Percent of the table's free horizontal space before it (0 to 100).
    virtual double relativeTablePositionForTableCellEditor(VXTableCellEditor* editor) = 0;
    virtual void setRelativeTablePositionForTableCellEditor(double position, VXTableCellEditor* editor) = 0;
    virtual void addTableConfigurationAttributesForTableCellEditor(const pf::Dictionary* attributes,
                                                                   VXTableCellEditor* editor) = 0;
};
