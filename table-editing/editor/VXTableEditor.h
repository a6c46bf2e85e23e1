#pragma once
// What the editors beside the table editor ask of it: the table it edits
// and its mode, whether it works and defers its triggers, the selection, the
// table for reading or editing with the adapter that writes it back, the
// section the user last worked in, and the cell selection a mouse drag
// makes. VXTableEditorImp answers it.

#include "structures/tables/VXCellSpec.h"

#include "foundation/records/VXGridRecords.h"

#include "pf/Geometry.h"

#include <cstdint>
#include <vector>

class VXDocumentTextRange;
class VXEditableTable;
class VXNewTableEditorAdapter;
class VXTableCellPasteboard;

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

    // ---- what the pane's editor, which owns the table editors, asks ----
    // Attaches the table (none: detaches it) and clears the selection.
    virtual void setModelFocusedSectionHint(pf::Ref<VXNewTableEditorAdapter> model, uint64_t hint) = 0;
    virtual void startWorking() = 0;
    virtual void stopWorking(bool refresh) = 0;
    virtual void setIsFocused(bool focused) = 0;
    virtual void disableEditorTriggers() = 0;
    virtual void enableEditorTriggers() = 0;
    // The selection as cell indices.
    virtual uint64_t selectionAnchor() const = 0;
    virtual uint64_t selectionEnd() const = 0;
    virtual pf::Range selectedRange() const = 0;
    virtual void setSelectedRange(pf::Range range) = 0;
    virtual void setSelectionAnchorSelectionEnd(uint64_t anchor, uint64_t end) = 0;
    virtual void setSelectionEndExtend(uint64_t index, bool extend) = 0;
    virtual void markOffsetAsSelectionEnd(uint64_t index) = 0;
    // A spec absolute in the text part: from that cell to the grid's far corner.
    virtual void selectAllCellsStartingFrom(const VXCellSpec* spec) = 0;
    virtual bool canPerformTableCommand(int32_t command) = 0;
    virtual void performTableCommand(int32_t command) = 0;
    virtual VXGridSize tableGridSize() = 0;
    virtual bool pasteFromPasteboard(VXTableCellPasteboard* pasteboard) = 0;
    // The selected cells onto a pasteboard (as plain text alone, or with the
    // cell array and rich text), and cut: copied, then emptied.
    virtual void copyToPasteboardPlainTextOnly(VXTableCellPasteboard* pasteboard, bool plainTextOnly) = 0;
    virtual void cutToPasteboard(VXTableCellPasteboard* pasteboard) = 0;
    virtual void deleteBackward() = 0;
    virtual void deleteForward() = 0;
    // True when the owner made something of Return.
    virtual bool insertNewline() = 0;
};
