// Tables seen from the pane's editor: what the table editor and the cell
// editor ask of their owner, and what neither can do alone — deleting a
// table as text, passing from a caret in a cell to a cell selection for the
// commands that need one, adding rows and columns around the cell being
// typed in, structural changes of a whole table as one undoable change with
// the caret put back into its cell, and the table's place in its frame.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"

#include "multipart-editing/tablecell/VXTableCellEditor.h"
#include "multipart-editing/tables/VXTableCellPasteboardOverPasteboard.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structures/tables/VXCellSpec.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableGrid.h"
#include "text/ranges/VXQuantizing.h"
#include "strikes/base/VXStrikeContainer.h"
#include "strikes/box/VXNewTableCellRendering.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "unicode/database/VXUDB.h"
#include "object-editing/tables/VXTableEditorPresentation.h"
#include "table-editing/editor/VXTableCommands.h"
#include "table-editing/editor/VXTableEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "table-editing/grid/VXEditableTable.h"

#include <algorithm>
#include <cmath>

namespace {

// Resolves the document part that holds a location. A null range, or a range without a part, falls
// back to the main column, so callers always have a part to search for a table run.
pf::Ref<VXDocumentPart> tableServicesPartOf(const VXDocumentTextRange* range)
{
    return range && range->documentPart() ? pf::Ref<VXDocumentPart>(range->documentPart())
                                          : VXDocumentPart::mainColumnPart();
}

// A whole number of percent, halves away from zero.
double tableServicesRoundedPercent(double value) { return std::round(value); }

} // namespace

// ---- passed on to the owner ----

const VXAutotitleConfiguration* VXMultipartEditor::autotitleConfigurationForTableEditor(VXTableEditorImp*)
{
    return owner_ ? owner_->autotitleConfigurationForMultipartEditor(this) : nullptr;
}

// The table editor announces its edits here and the cell editor through
// willPerformEditForTableCellEditor. Both end in the same owner call, so the owner cannot tell
// which of the two is about to change the table.
void VXMultipartEditor::willPerformEditForTableEditor(VXTableEditorImp*)
{
    if (owner_)
        owner_->willPerformEditForMultipartEditor(this);
}

void VXMultipartEditor::adjustStatusForTableEditor(VXTableEditorImp*)
{
    if (owner_)
        owner_->adjustToStatusForMultipartEditor(this);
}

VXStyleEnvironment* VXMultipartEditor::styleEnvironmentForTableEditor(VXTableEditorImp*)
{
    return styleEnvironmentForTextEditor(nullptr);
}

VXTableUI* VXMultipartEditor::tablePaletteForTableEditor(VXTableEditorImp*)
{
    // Two steps can come up empty: there may be no owner, and the owner may have no provider.
    // Either gives a null palette, so callers must be ready to work without one.
    VXEditUIProvider* provider = owner_ ? owner_->editUIProviderForMultipartEditor(this) : nullptr;
    return provider ? provider->tableUI() : nullptr;
}

VXTableStyleUI* VXMultipartEditor::tableStylePaletteForTableEditor(VXTableEditorImp*)
{
    VXEditUIProvider* provider = owner_ ? owner_->editUIProviderForMultipartEditor(this) : nullptr;
    return provider ? provider->tableStylesUI() : nullptr;
}

// Two table editors can ask, one for a table selected as an object and one for a selection of
// cells. The identity pointer decides which presentation redraws; an editor that matches neither
// is ignored.
void VXMultipartEditor::refreshSelectionForTableEditor(VXTableEditorImp* editor)
{
    // A null editor must stop here, because it would compare equal to an identity that is itself
    // null and refresh the wrong presentation.
    if (!editor)
        return;
    if (editor == tableObjectEditor_.identity)
        tableObjectPresentation_->doRefreshSelection();
    else if (editor == tableEditor_.identity)
        tablePresentation_->doRefreshSelection();
}

bool VXMultipartEditor::editingEnabledForTableEditor(VXTableEditorImp*)
{
    // Without an owner editing counts as enabled; only an owner can turn it off.
    return !owner_ || owner_->editingEnabledForMultipartEditor(this);
}

void VXMultipartEditor::editTableObjectForEditor(VXTableEditorImp*)
{
    // The object to edit is taken from the current selection, not from the table editor that asks,
    // so nothing happens when there is no current range.
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (owner_ && current)
        owner_->editObjectAtLocationForMultipartEditor(current.get(), this);
}

VXTableRowColumnAdditionDetails VXMultipartEditor::promptForRowColumnAdditionDetailsForTableEditor(VXTableEditorImp*)
{
    return owner_ ? owner_->promptForRowColumnAdditionDetailsForMultipartEditor(this) : VXTableRowColumnAdditionDetails{};
}

void VXMultipartEditor::willPerformEditForTableCellEditor(VXTableCellEditor*)
{
    if (owner_)
        owner_->willPerformEditForMultipartEditor(this);
}

void VXMultipartEditor::editTableAttributesForTableCellEditor(VXTableCellEditor*)
{
    if (owner_)
        owner_->editTableAttributesForMultipartEditor(this);
}

// ---- deleting a table ----

VXTableEditor* VXMultipartEditor::tableEditorNamed(const VXTableEditorImp* editor) const
{
    // Maps the implementation pointer that callbacks carry to the VXTableEditor that has the range
    // and the adapter. Null is tested first so that it cannot match an empty slot. Callers must
    // handle a null result, which means the asking editor is neither of the two held here.
    if (editor && editor == tableEditor_.identity)
        return tableEditor_.editor;
    if (editor && editor == tableObjectEditor_.identity)
        return tableObjectEditor_.editor;
    return nullptr;
}

// Deletes the table as text: it works out the character range, selects it so that a suitable
// editor becomes current, and lets that editor clear it. The result is the range clear() returns,
// or NotFound with length 0 when there is no table, no text or no selection.
pf::Range VXMultipartEditor::deleteTableForTableEditor(VXTableEditorImp* asked)
{
    VXTableEditor* editor = tableEditorNamed(asked);
    if (!editor || !editor->tableRange())
        return pf::makeRange(pf::NotFound, 0);
    if (owner_)
        owner_->willPerformEditForMultipartEditor(this);
    if (VXUndoManager* undo = owner_ ? owner_->undoManagerForMultipartEditor(this) : nullptr)
        undo->willChange();
    pf::Ref<VXDocumentTextRange> range(editor->tableRange());
    pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(range.get());
    if (!text)
        return pf::makeRange(pf::NotFound, 0);
    const pf::Range table = range->fineRange();
    const uint64_t end = pf::maxRange(table);
    // The string is indexed with the same offsets as the range. The test for location 0 must come
    // first, since there is no character before the table to look at then.
    const bool startsParagraph =
        table.location == 0 || VXUDBCharacterIsParagraphBreak(text->string().at(qsizetype(table.location - 1)).unicode());
    // A table alone in its paragraph takes its paragraph break along: no
    // empty paragraph is left where it stood.
    if (startsParagraph && end + 1 < text->length() && text->string().at(qsizetype(end)).unicode() == 0x000D)
        range = range->locationBySettingRangeLength(table.length + 1);
    // Selecting may replace currentEditor_, so the pointer is tested after the selection and not
    // before it.
    if (!selectDocumentTextRangeScroll(range.get(), 0) || !currentEditor_)
        return pf::makeRange(pf::NotFound, 0);
    return currentEditor_->clear();
}

// ---- the table's place in its frame ----

VXNewTableRowGroupRendering* VXMultipartEditor::tableRowGroupRenderingForTableLocation(const VXDocumentTextRange* location)
{
    // Goes from a text location to the table drawn there: the frame that shows the offset, the
    // strike at that offset, then its glypher. Each link may be missing, and the casts give null
    // when the offset holds something other than a table, so null means that no table is rendered
    // at this location.
    if (!owner_ || !location)
        return nullptr;
    pf::Ref<VXTextFrameAccessorProvider> provider = owner_->textFrameAccessorProviderForLocationForMultipartEditor(location, this);
    pf::Ref<VXTextFrameAccessorImp> frame = provider ? provider->textFrameAccessorAtOffset(location->fineOffset()) : nullptr;
    VXStrikeContainer* strikes = frame ? frame->strikeContainer() : nullptr;
    auto* run = strikes ? dynamic_cast<VXCGStrike*>(strikes->strikeAtOffset(location->fineOffset())) : nullptr;
    return run ? dynamic_cast<VXNewTableRowGroupRendering*>(run->glypher()) : nullptr;
}

// Reads the position back from the layout as the share of the slack that lies before the table.
// With a leading space of 30 and a slack of 120 the result is 25.
double VXMultipartEditor::relativeTablePositionForTableAtLocation(const VXDocumentTextRange* location)
{
    VXNewTableRowGroupRendering* rendering = tableRowGroupRenderingForTableLocation(location);
    const double slack = rendering ? rendering->calculateSlack() : 0;
    // Written as a negated comparison so that zero, negative and NaN slack all give 0, and the
    // division below never has a zero divisor.
    if (!(slack > 0) || !rendering->grid())
        return 0;
    return tableServicesRoundedPercent(rendering->grid()->leadingSpace() / slack * 100);
}

// Reverse of relativeTablePositionForTableAtLocation. The slack comes from the table as currently
// rendered, while the result goes into the editable table; the caller still has to write that
// table back to the document.
void VXMultipartEditor::setTablePositionWithEditableTable(const VXDocumentTextRange* location, double position,
                                                          VXEditableTable* table)
{
    VXNewTableRowGroupRendering* rendering = tableRowGroupRenderingForTableLocation(location);
    const double slack = rendering ? rendering->calculateSlack() : 0;
    // The position is clamped to 0 to 100 and the space rounded to a whole unit. For position 50
    // and slack 101 this gives 50.5, rounded to 51, which reads back as 50 percent. A table
    // without slack gets no leading space.
    const double leading = slack > 0 ? std::round(std::clamp(position, 0.0, 100.0) * slack / 100) : 0;
    if (table && table->grid())
        table->grid()->setLeadingSpace(leading);
}

// Looks up the drawn height and row span of the cells named by the specs. No value means that the
// table or one of its renderings was not found; an empty vector means that the specs led to no
// cell. The result can be shorter than the list of specs, so the two must not be matched by index.
std::optional<std::vector<VXRenderedCellHeight>> VXMultipartEditor::renderedCellsForSpecsForTableEditor(
    const std::vector<pf::Ref<VXCellSpec>>& specs, VXTableEditorImp* asked)
{
    VXTableEditor* editor = tableEditorNamed(asked);
    const VXDocumentTextRange* table = editor ? editor->tableRange() : nullptr;
    if (!table)
        return std::nullopt;
    std::vector<VXRenderedCellHeight> heights;
    std::vector<const VXNewTableCellRendering*> seen;
    VXNewTableRowGroupRendering* rendering = nullptr;
    // Starts at NotFound so that the first spec triggers a lookup. After that, neighbouring specs
    // with the same table offset share one rendering.
    uint64_t renderingOffset = pf::NotFound;
    for (const pf::Ref<VXCellSpec>& spec : specs) {
        if (!spec)
            continue;
        if (spec->tableOffset() != renderingOffset) {
            renderingOffset = spec->tableOffset();
            rendering = tableRowGroupRenderingForTableLocation(
                table->documentTextRangeBySettingFineRange(pf::makeRange(renderingOffset, 0)).get());
            // One missing rendering gives up the whole answer, including the heights already
            // collected, so a caller never takes a partial list for a complete one.
            if (!rendering) {
                VXLog_imp(1, "%s find table", "renderedCellsForSpecs:");
                return std::nullopt;
            }
        }
        const VXNewTableCellRendering* cell = rendering->cellAtGridPoint(spec->gridRect().origin);
        // Several specs can land on the same rendered cell, for instance two grid points inside
        // one cell that spans two rows. The cell is then reported once, with its full height and a
        // row span of 2.
        if (!cell || std::find(seen.begin(), seen.end(), cell) != seen.end())
            continue;
        seen.push_back(cell);
        heights.push_back({cell->box().size.height, cell->gridRect().size.height});
    }
    return heights;
}

std::optional<double> VXMultipartEditor::renderedTableWidthForTableEditor(VXTableEditorImp* asked)
{
    VXTableEditor* editor = tableEditorNamed(asked);
    const VXDocumentTextRange* table = editor ? editor->tableRange() : nullptr;
    VXNewTableRowGroupRendering* rendering = table ? tableRowGroupRenderingForTableLocation(table) : nullptr;
    // No value is returned when the table is not rendered, which callers can tell apart from a
    // real width of 0.
    if (!rendering || !rendering->grid())
        return std::nullopt;
    return rendering->grid()->totalColumnsWidth();
}

double VXMultipartEditor::relativeTablePositionForTableEditor(VXTableEditorImp* asked)
{
    VXTableEditor* editor = tableEditorNamed(asked);
    return editor && editor->tableRange() ? relativeTablePositionForTableAtLocation(editor->tableRange()) : 0;
}

void VXMultipartEditor::setRelativeTablePositionForTableEditor(double position, VXTableEditorImp* asked)
{
    VXTableEditor* editor = tableEditorNamed(asked);
    VXNewTableEditorAdapter* adapter = editor ? editor->adapter() : nullptr;
    VXEditableTable* table = adapter ? adapter->editableTable() : nullptr;
    // This test also covers an unknown editor and a missing adapter, so the editor and adapter are
    // known to exist in the two calls that follow.
    if (!table)
        return;
    setTablePositionWithEditableTable(editor->tableRange(), position, table);
    // The new leading space exists only in the editable table until this flush, so it has to come
    // after the position is set.
    adapter->flushChangesInEditableTable();
}

double VXMultipartEditor::relativeTablePositionForTableCellEditor(VXTableCellEditor*)
{
    if (!tableCellEditorAdapter_)
        return 0;
    // The cell location points into the cell's own text. Stepping out of the table gives the
    // location in the surrounding text, which is where the table's rendering can be found.
    return relativeTablePositionForTableAtLocation(tableCellEditorAdapter_->tableCellLocation()->locationBySteppingOutOfTable().get());
}

void VXMultipartEditor::setRelativeTablePositionForTableCellEditor(double position, VXTableCellEditor*)
{
    if (!tableCellEditorAdapter_)
        return;
    pf::Ref<VXDocumentTextRange> outside = tableCellEditorAdapter_->tableCellLocation()->locationBySteppingOutOfTable();
    // The adapter supplies the editable table and takes care of applying the change, so there is
    // no explicit flush here as there is for the table editor. The outer location is computed
    // beforehand and the cell's grid rectangle is not needed.
    tableCellEditorAdapter_->applyTableModification([&](VXNewTableEditorAdapter* table, VXGridRect) {
        setTablePositionWithEditableTable(outside.get(), position, table->editableTable());
    });
}

// ---- Return on a table selected as an object ----

bool VXMultipartEditor::tableEditorDoCommand(VXTableEditorImp*, VXCommand command)
{
    // The owner has the first say on each command. Only when it declines is Return handled here,
    // and every other command is reported as not handled.
    if (owner_ && owner_->doCommandForMultipartEditor(command, this))
        return true;
    if (command != VXCommand::InsertNewline)
        return false;
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current || current->inlineType() != kILT_TableObject)
        return false;
    // Leaves the object selection and enters the cell with index 0 at that table offset, so Return
    // on a selected table puts the caret into its text.
    selectDocumentTextRangeScroll(current->locationBySteppingOutOfInline()->locationByMakingTableCellWithIndex(0).get(), 1);
    return true;
}

// ---- from a caret in a cell to a cell selection ----

bool VXMultipartEditor::selectTableOfCurrentCell(const VXDocumentTextRange* cell)
{
    // Switches from typing in a cell to the cell selection editor. True guarantees that
    // tableEditor_.editor is the current table editor, which the callers rely on when they use it
    // without another test.
    const pf::Ref<VXDocumentPart> part = tableServicesPartOf(cell);
    const pf::Range run = tableRangeForOffsetDocumentPart(cell->tableOffset(), part.get());
    if (run.location == pf::NotFound)
        return false;
    // A range of length 0 at the start of the table run is enough to bring up the table editor;
    // the callers then choose the cells themselves.
    pf::Ref<VXDocumentTextRange> cells = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        part, VXTextLocationRangeMake(VXTextLocationMakeTableInline(run.location, 0), 0));
    return selectDocumentTextRangeScroll(cells.get(), 1) && currentTableEditor_ == tableEditor_.editor;
}

bool VXMultipartEditor::pasteFromPasteboardForTableCellEditor(VXPasteboard* pasteboard, VXTableCellEditor*)
{
    if (!pasteboard || !tableCellEditorAdapter_)
        return false;
    // Keeps its own reference to the location, because the selection changes below and the cell is
    // needed again at the end to put the caret back.
    const pf::Ref<VXDocumentTextRange> cell(tableCellEditorAdapter_->tableCellLocation());
    pf::Ref<VXCellSpec> spec = cellSpecFromDocumentTextRange(cell.get());
    // The spec is derived while the cell is still being edited. If it cannot be made, the method
    // returns before the selection is touched.
    if (!spec || !selectTableOfCurrentCell(cell.get()))
        return false;
    tableEditor_.editor->selectAllCellsStartingFrom(spec.get());
    VXTableCellPasteboardOverPasteboard cells(pasteboard);
    const bool pasted = tableEditor_.editor->pasteFromPasteboard(&cells);
    // The caret returns to its cell (the table's row groups are new).
    selectDocumentTextRangeScroll(cell->locationBySettingFineRange(pf::makeRange(0, 0)).get(), 1);
    return pasted;
}

// Answers by command alone, without looking at the cell or the table. The list must stay in step
// with the cases of performTableCommandForTableCellEditor, or a command would be offered that does
// nothing.
bool VXMultipartEditor::canPerformTableCommandForTableCellEditor(int32_t command, VXTableCellEditor*)
{
    switch (command) {
    case VXTableCommandSelectRow:
    case VXTableCommandSelectColumn:
    case VXTableCommandSelectAllCells:
    case VXTableCommandAddRowAbove:
    case VXTableCommandAddRowBelow:
    case VXTableCommandAddColumnBefore:
    case VXTableCommandAddColumnAfter:
    case VXTableCommandAddRowsOrColumns:
        return true;
    default:
        return false;
    }
}

// The select commands hand over to the table editor and leave a cell selection behind. The add
// commands change the table around the caret, which stays in the cell.
void VXMultipartEditor::performTableCommandForTableCellEditor(int32_t command, VXTableCellEditor*)
{
    if (!tableCellEditorAdapter_)
        return;
    switch (command) {
    case VXTableCommandSelectRow:
    case VXTableCommandSelectColumn:
    case VXTableCommandSelectAllCells: {
        const pf::Ref<VXDocumentTextRange> cell(tableCellEditorAdapter_->tableCellLocation());
        pf::Ref<VXCellSpec> spec = cellSpecFromDocumentTextRange(cell.get());
        if (!spec || !selectTableOfCurrentCell(cell.get()))
            return;
        // The edited cell alone selected, then the command around it.
        VXEditableTable* table = tableEditor_.editor->tableRepresentation(false);
        // Cell specs count table offsets in the document, while the table representation counts
        // from the table's first row. For a table at offset 40 and a cell at 42 the relative
        // offset is 2. A missing representation leaves the spec null and ends the command below.
        pf::Ref<VXCellSpec> relative =
            table ? spec->cellSpecWithOffset(spec->tableOffset() - tableEditor_.editor->tableRange()->fineOffset()) : nullptr;
        const std::optional<uint64_t> index = relative ? table->indexOfCellSpec(relative.get()) : std::nullopt;
        if (!index)
            return;
        tableEditor_.editor->setSelectionAnchorSelectionEnd(*index, *index);
        tableEditor_.editor->performTableCommand(command);
        return;
    }
    // The details are the count, whether rows are added, and the place: 0 before the cell, 1 after
    // it, 2 at the end of the table.
    case VXTableCommandAddRowAbove: insertRowsColumnsWithDetails({1, true, 0}); return;
    case VXTableCommandAddRowBelow: insertRowsColumnsWithDetails({1, true, 1}); return;
    case VXTableCommandAddColumnBefore: insertRowsColumnsWithDetails({1, false, 0}); return;
    case VXTableCommandAddColumnAfter: insertRowsColumnsWithDetails({1, false, 1}); return;
    case VXTableCommandAddRowsOrColumns: {
        const VXTableRowColumnAdditionDetails details =
            owner_ ? owner_->promptForRowColumnAdditionDetailsForMultipartEditor(this) : VXTableRowColumnAdditionDetails{};
        // A count of 0 from the prompt means there is nothing to add, and the table stays as it
        // is.
        if (details.count > 0)
            insertRowsColumnsWithDetails(details);
        return;
    }
    default:
        return;
    }
}

// ---- rows and columns around the edited cell ----

void VXMultipartEditor::insertRowsColumnsWithDetails(const VXTableRowColumnAdditionDetails& details)
{
    if (details.count == 0 || !tableCellEditorAdapter_)
        return;
    const pf::Ref<VXDocumentTextRange> cell(tableCellEditorAdapter_->tableCellLocation());
    // Adding at the end only enlarges the grid: two rows added to a grid 4 wide and 3 high make it
    // 4 by 5. This goes through the whole-table path, which announces the edit and restores the
    // caret itself, so the steps below are skipped.
    if (details.insertionPlace == 2) {
        applyTableStructureModificationForTableWithCellAtLocationBlock(cell.get(), [&](VXEditableTable* table) {
            VXGridSize size = table->gridSize();
            if (details.addRows)
                size.height += int64_t(details.count);
            else
                size.width += int64_t(details.count);
            table->setGridSize(size);
        });
        return;
    }
    const bool after = details.insertionPlace == 1;
    if (owner_)
        owner_->willPerformEditForMultipartEditor(this);
    // Triggers are held until the caret location and the cell editor agree with the new table.
    // Code added between here and enableTriggers must not return early, or they would stay
    // disabled.
    disableTriggers();
    // The spec is needed only for columns and must be taken before the insertion, while the old
    // cell location still matches the table.
    pf::Ref<VXCellSpec> spec = details.addRows ? nullptr : cellSpecFromDocumentTextRange(cell.get());
    const bool inserted = tableCellEditorAdapter_->applyTableModification([&](VXNewTableEditorAdapter* adapter, VXGridRect g) {
        VXEditableTable* table = adapter->editableTable();
        const bool rows = details.addRows;
        const int64_t first = rows ? g.origin.y : g.origin.x;
        const int64_t last = rows ? VXGridRectMaxY(g) : VXGridRectMaxX(g);
        // For a cell in row 2 that is one row high, first is 2 and last is 3, so a row above goes
        // in at edge 2 and one below at edge 3. The table is asked for the contiguous edge, since
        // the cell's own edge may run through a cell that spans it.
        const uint64_t edge = table->contiguousEdgeForEdgeIndexHorizontalLeanForward(uint64_t(after ? last : first), rows, after);
        table->insertRowOrColumnAtIndexCountHorizontalLeanForward(edge, details.count, rows, !after);
    });
    if (inserted && !after) {
        // The caret stays in its cell, which moved down or to the side.
        if (details.addRows) {
            // Each row takes one position in the text, so adding two rows above moves a cell from
            // table offset 10 to 12. Its cell index within the row does not change.
            tableCellEditorAdapter_->setTableCellLocation(cell->locationBySettingTableOffset(cell->tableOffset() + details.count));
        } else if (spec) {
            // New columns leave the row offset alone but can change the cell's index in the row.
            // The location is therefore found again from the shifted grid rectangle: a cell at
            // column 1 with two columns inserted before it is looked up at column 3.
            VXGridRect moved = spec->gridRect();
            moved.origin.x += int64_t(details.count);
            pf::Ref<VXCellSpec> shifted = VXCellSpec::cellSpecWithTableOffsetGridRect(spec->tableOffset(), moved);
            if (pf::Ref<VXDocumentTextRange> at = documentTextRangeFromCellSpecDocumentPart(shifted.get(), tableServicesPartOf(cell.get()).get()))
                tableCellEditorAdapter_->setTableCellLocation(at->locationBySettingFineRange(cell->fineRange()));
        }
    }
    // Must follow the correction of the cell location, so that the cell editor adapts to the cell
    // it was editing and not to the one now in its former place.
    if (inserted)
        tableCellEditor_->adaptToNewString(false);
    enableTriggers();
}

// Rebuilds the whole table: the row groups are read into an editable table, the block changes it,
// and all rows are replaced in the document. The block runs before the edit is announced and must
// touch only the table it is given. Nothing is changed when the location is not in a table cell or
// its table or text cannot be found.
void VXMultipartEditor::applyTableStructureModificationForTableWithCellAtLocationBlock(
    const VXDocumentTextRange* cellLocation, const std::function<void(VXEditableTable*)>& block)
{
    if (!cellLocation || !cellLocation->inTableCell())
        return;
    const pf::Ref<VXDocumentPart> part = tableServicesPartOf(cellLocation);
    const pf::Range run = tableRangeForOffsetDocumentPart(cellLocation->tableOffset(), part.get());
    if (run.location == pf::NotFound)
        return;
    pf::Ref<VXDocumentTextRange> range = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, run);
    pf::Ref<pf::AttributedString> text = currentAttributedStringAtLocation(range.get());
    if (!text)
        return;
    const VXTableRowGroupArray groups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(text.get(), run.location);
    // Row offsets are relative to the table here. With the table at 20 and the cell at table
    // offset 22, the cell is looked up in row 2.
    const VXGridRect old = VXNewTableRowGroup::cellGridRectWithRowGroupArrayRowOffsetCellIndex(
        groups, cellLocation->tableOffset() - run.location, cellLocation->cellIndex());
    pf::Ref<VXEditableTable> table = VXEditableTable::initWithRowGroups(groups);
    // The description identifies the cell independently of its place in the grid. It has to be
    // taken before the block runs, so that the cell can be found again afterwards even if it has
    // moved.
    const VXCellDescription description = table->cellDescriptionForCellGridRect(old);
    block(table.get());
    const VXGridRect now = table->cellGridRectForCellDescription(description);
    if (owner_)
        owner_->willPerformEditForMultipartEditor(this);
    if (VXUndoManager* undo = owner_ ? owner_->undoManagerForMultipartEditor(this) : nullptr)
        undo->willChange();
    // The current editor works on text that is about to be replaced, so it is stopped before the
    // rows are written.
    stopCurrentEditor(true);
    const VXTableRowGroupArray written = table->rowGroups();
    documentEditor_->replaceTableRowsInRangeWithTableRows(range.get(), written);
    pf::Ref<VXDocumentTextRange> target;
    // A width of 0 means that the cell no longer exists, for example after the grid shrank past
    // it. The target then stays empty and the table as a whole is selected below.
    if (now.size.width != 0) {
        const VXTableCellLocation at = VXNewTableRowGroup::tableCellLocationWithCellGridRectRowGroupArray(now, written);
        // The offset found is relative to the first written row and is added to the table's start:
        // table at 20 and row offset 1 put the caret at offset 21, in the cell with the index
        // found.
        if (at.tableOffset != pf::NotFound)
            target = range->locationBySettingFineOffset(run.location + at.tableOffset)->locationBySettingRangeLength(0)
                         ->locationByMakingTableCellWithIndex(at.cellIndex);
    }
    if (!target)
        target = range->locationByMakingInline(kILT_TableObject)->locationBySettingRangeLength(0);
    selectDocumentTextRangeScroll(target.get(), 1);
}

void VXMultipartEditor::setTableGridSizeForTableCellEditor(VXGridSize size, VXTableCellEditor*)
{
    if (!tableCellEditorAdapter_)
        return;
    // The reference keeps the cell location alive while the rebuild stops the current editor and
    // selects anew.
    const pf::Ref<VXDocumentTextRange> cell(tableCellEditorAdapter_->tableCellLocation());
    applyTableStructureModificationForTableWithCellAtLocationBlock(cell.get(), [&](VXEditableTable* table) { table->setGridSize(size); });
}

void VXMultipartEditor::addTableConfigurationAttributesForTableCellEditor(const pf::Dictionary* attributes,
                                                                          VXTableCellEditor*)
{
    if (!tableCellEditorAdapter_ || !attributes)
        return;
    const pf::Ref<VXDocumentTextRange> cell(tableCellEditorAdapter_->tableCellLocation());
    // The attributes belong to the whole table, so they take the same rebuilding path as a change
    // of grid size, which also brings the caret back into the cell.
    applyTableStructureModificationForTableWithCellAtLocationBlock(
        cell.get(), [&](VXEditableTable* table) { table->addTableConfigurationAttributes(attributes); });
}
