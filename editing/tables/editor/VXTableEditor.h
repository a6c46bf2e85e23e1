#pragma once
// What the editors beside the table editor ask of it: the table it edits
// and its mode, whether it works and defers its triggers, the selection, the
// table for reading or editing with the adapter that writes it back, the
// section the user last worked in, and the cell selection a mouse drag
// makes. VXTableEditorImp answers it.

#include "editing/tables/editor/VXNewTableEditorAdapter.h"

#include "model/structures/tables/VXCellSpec.h"

#include "foundation/records/VXGridRecords.h"

#include <cstdint>
#include <vector>

class VXDocumentTextRange;
class VXEditableTable;

class VXTableEditor {
public:
    virtual ~VXTableEditor() = default;
    virtual VXDocumentTextRange* tableRange() const = 0;
    virtual bool objectMode() const = 0;
    virtual bool isWorking() const = 0;
    virtual int64_t triggerNestingLevel() const = 0;
    virtual bool hasSelection() const = 0;
    virtual VXGridRect selectionGridRect() = 0;
    // Each selected cell with its row group's offset in the text; none in
    // object mode.
    virtual std::vector<pf::Ref<VXCellSpec>> selectionAsAbsoluteSpecs() = 0;
    // Obtaining it for editing tells the owner of the edit first.
    virtual VXEditableTable* tableRepresentation(bool forEditing) = 0;
    virtual VXNewTableEditorAdapter* adapter() const = 0;
    virtual void triggerStatusAdjust() = 0;
    virtual uint64_t focusedSectionHint() const = 0;
    // A press on a cell selects it; a drag from there to another cell
    // selects the rectangle of both (specs absolute in the text part, as
    // views find cells under the mouse).
    virtual void userClickedCell(const VXCellSpec* spec) = 0;
    virtual void userDraggedToCell(const VXCellSpec* spec) = 0;
};
