// The caret in a table cell of the field. A cell's text is a string of its
// own (the cell's contents, rendered), so a second editor edits it while
// the field's editor rests: a click in a cell puts that editor's caret
// there (and a press held follows the mouse through the table tracker of
// the pages), the keys go to it, Tab goes on from cell to cell, and every
// change it makes is written back into the cell's contents inside the
// field's text, undoably.

#include "window/fields/VXHooterView.h"

#include "window/fields/VXHooterViewCellSelection.h"
#include "window/fields/VXHooterViewCellText.h"
#include "window/fields/VXHooterViewTextBoxText.h"
#include "window/trackers/VXTableCellAtPoint.h"
#include "window/trackers/VXTableTracker.h"
#include "window/trackers/VXWindowTrackingEvents.h"

#include "object-editing/tables/VXTableRowGroupLookup.h"
#include "table-editing/grid/VXEditableTable.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/tables/VXCellSpec.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

pf::Ref<VXDocumentTextRange> fieldCellLocation(uint64_t tableOffset, uint64_t cellIndex, pf::Range range)
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableOffset, cellIndex, range.location), range.length));
}

} // namespace

// ---- the cell's string

bool VXHooterViewCellText::isCellAt(uint64_t tableOffset, uint64_t cellIndex) const
{
    return cellLocation()->tableOffset() == tableOffset && cellLocation()->cellIndex() == cellIndex;
}

pf::Ref<VXResolvedTableCellAttributes> VXHooterViewCellText::cellAttributes() const
{
    auto* rowGroup = pf::as<VXNewTableRowGroup>(field_.text()->attributedString()->attributeAtIndex(
        kInlineTableRowGroupKey, cellLocation()->tableOffset(), nullptr));
    if (!rowGroup || cellLocation()->cellIndex() >= rowGroup->cellCount())
        return nullptr;
    return rowGroup->resolvedAttributesForCellAtIndex(cellLocation()->cellIndex());
}

pf::Ref<pf::AttributedString> VXHooterViewCellText::readContents() const
{
    VXNewTableCell* cell = field_.tableCellAtLocation(cellLocation());
    pf::Ref<VXResolvedTableCellAttributes> attributes = cell ? cellAttributes() : nullptr;
    if (!attributes)
        return nullptr;
    return attributes->renderCellContents(cell->contents());
}

bool VXHooterViewCellText::writeBack(pf::Range replaced, const pf::AttributedString* shown)
{
    pf::Ref<VXResolvedTableCellAttributes> attributes = cellAttributes();
    if (!attributes)
        return false;
    pf::Ref<pf::AttributedString> stored = attributes->unrenderCellContents(shown);
    return field_.replaceTextInRangeWithAttributedString(cellLocation()->locationBySettingFineRange(replaced).get(),
                                                         stored.get());
}

// ---- which editor, which cell

VXTextEditor* VXHooterView::currentEditor() const
{
    if (cellText_)
        return cellEditor_.get();
    return boxText_ ? boxEditor_.get() : editor_.get();
}

pf::Ref<VXDocumentTextRange> VXHooterView::currentCellRange() const
{
    if (!cellText_)
        return nullptr;
    return cellText_->cellLocation()->locationBySettingFineRange(cellEditor_->selectedRange());
}

VXNewTableCell* VXHooterView::tableCellAtLocation(const VXDocumentTextRange* location) const
{
    if (!location || !location->inTableCell() || location->tableOffset() >= text_->length())
        return nullptr;
    auto* rowGroup = pf::as<VXNewTableRowGroup>(
        text_->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, location->tableOffset(), nullptr));
    return rowGroup && location->cellIndex() < rowGroup->cellCount() ? rowGroup->cellAtIndex(location->cellIndex())
                                                                      : nullptr;
}

pf::Ref<pf::AttributedString> VXHooterView::attributedStringAtRange(const VXDocumentTextRange* location) const
{
    if (location && location->inTableCell()) {
        VXNewTableCell* cell = tableCellAtLocation(location);
        return cell ? pf::Ref<pf::AttributedString>(cell->contents()) : nullptr;
    }
    return pf::Ref<pf::AttributedString>(text_->attributedString());
}

pf::Ref<pf::AttributedString> VXHooterView::resolvedAttributedStringAtRange(const VXDocumentTextRange* location) const
{
    if (!location || !location->inTableCell())
        return attributedStringAtRange(location);
    auto* rowGroup = tableCellAtLocation(location)
        ? pf::as<VXNewTableRowGroup>(
              text_->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, location->tableOffset(), nullptr))
        : nullptr;
    VXNewTableCell* rendered = rowGroup ? rowGroup->renderedCellAtIndex(location->cellIndex()) : nullptr;
    return rendered ? pf::Ref<pf::AttributedString>(rendered->contents()) : nullptr;
}

bool VXHooterView::selectTableCellRange(const VXDocumentTextRange* location)
{
    VXNewTableCell* cell = tableCellAtLocation(location);
    if (!cell)
        return false;
    disableTriggers();
    endCellSelection();
    if (boxText_)
        leaveTextBox(pf::makeRange(location->tableOffset(), 0));
    const bool same = editingNestedTextAt(location);
    if (!same) {
        restFieldEditorAt(location->tableOffset(), *cellEditor_, cellText_ != nullptr);
        cellText_ = pf::make<VXHooterViewCellText>(*this, pf::Ref<VXDocumentTextRange>(const_cast<VXDocumentTextRange*>(location)));
        cellText_->openIn(*cellEditor_, flags_.allowMultipleParagraphs);
    }
    showNestedSelection(*cellEditor_, location->fineRange(), !same);
    enableTriggers();
    return true;
}

void VXHooterView::leaveTableCell(pf::Range selection)
{
    if (!cellText_ && !hasCellSelection())
        return;
    disableTriggers();
    resetMarkedText();
    endCellSelection();
    if (cellText_) {
        VXHooterViewNestedText::closeIn(*cellEditor_);
        cellText_ = nullptr;
    }
    returnToFieldText(selection);
    enableTriggers();
}

// After a change of the field's text (an undo, rows written back) the
// edited cell may be gone: the caret goes to the table's place.
void VXHooterView::leaveTableCellIfGone()
{
    if (cellText_ && !tableCellAtLocation(cellText_->cellLocation()))
        leaveTableCell(pf::makeRange(cellText_->cellLocation()->tableOffset(), 0));
}

// ---- writing a cell's text

bool VXHooterView::replaceTextInRangeWithAttributedString(const VXDocumentTextRange* location,
                                                          const pf::AttributedString* text)
{
    if (location && location->inlineType() != kILT_None) {
        // Of the objects in a field's text only a text box holds a text
        // this replacement reaches.
        if (location->inlineType() != kILT_TextBox)
            throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("unsupported location"));
        if (!text) {
            VXLog_imp(1, "%s", "VXHooterView: a replacement without text");
            return false;
        }
        return replaceTextInTextBox(location, text);
    }
    VXNewTableCell* cell = tableCellAtLocation(location);
    if (!cell || !text) {
        VXLog_imp(1, "%s", "VXHooterView: a replacement outside a table cell of the field is not supported");
        return false;
    }
    return replaceNestedContents(location, cell->contents(), text,
                                 {"the cell's", location->tableOffset(), [this, location, cell] {
                                      recomputeTableFormulasAfterCellChange(location->tableOffset(), cell);
                                  }});
}

// A cell whose text gained or lost its first formula changes the table's
// formula flag; a table with formulas is computed again.
void VXHooterView::recomputeTableFormulasAfterCellChange(uint64_t tableOffset, VXNewTableCell* cell)
{
    auto* rowGroup = pf::as<VXNewTableRowGroup>(
        text_->attributedString()->attributeAtIndex(kInlineTableRowGroupKey, tableOffset, nullptr));
    const bool flagsChanged = cell->updateFlags();
    if (rowGroup && (flagsChanged || rowGroup->tableDefinition()->containsFormulas())) {
        const pf::Range table = text_->getTableRangeAtOffset(tableOffset);
        const VXTableRowGroupArray rowGroups =
            VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(text_->attributedString(), table.location);
        if (flagsChanged)
            rowGroup->tableDefinition()->setContainsFormulas(VXNewTableRowGroup::scanForFormulas(rowGroups));
        if (rowGroup->tableDefinition()->containsFormulas())
            VXNewTableRowGroup::evaluateFormulasWithRowGroupArrayModifyACopy(rowGroups, false);
    }
}

// ---- moving from cell to cell

pf::Ref<VXDocumentTextRange> VXHooterView::adjacentCellInDirection(int32_t direction) const
{
    if (!cellText_)
        return nullptr;
    const VXDocumentTextRange* at = cellText_->cellLocation();
    const pf::AttributedString* text = text_->attributedString();
    const pf::Range table = text_->getTableRangeAtOffset(at->tableOffset());
    if (table.location == pf::NotFound)
        return nullptr;
    pf::Ref<VXEditableTable> grid =
        VXEditableTable::initWithRowGroups(VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(text, table.location));
    pf::Ref<VXCellSpec> spec = grid ? grid->cellSpecForCellIndex(cellIndexOfCellAtLocation(text, at->location())) : nullptr;
    pf::Ref<VXCellSpec> next = spec ? grid->getNextCellWithDirection(spec.get(), direction) : nullptr;
    if (!next)
        return nullptr;
    const bool rtl = grid->grid() && grid->grid()->isRTL();
    const bool backward = direction == VXEditableTableDirectionUp || (direction == 1 && rtl) || (direction == 2 && !rtl);
    pf::Ref<VXCellSpec> absolute = next->cellSpecWithOffset(next->tableOffset() + table.location);
    const VXTableCellLocation cell = tableCellLocationForCellSpec(text, absolute.get());
    if (cell.tableOffset == pf::NotFound)
        return nullptr;
    VXNewTableCell* target = grid->tableCellWithSpec(next.get());
    const uint64_t offset = backward && target ? VXHooterViewNestedText::editableLength(target->contents()) : 0;
    return fieldCellLocation(cell.tableOffset, cell.cellIndex, pf::makeRange(offset, 0));
}

bool VXHooterView::switchToAdjacentCellForward(bool forward)
{
    if (!cellText_ || !enabled_)
        return false;
    const pf::Ref<VXDocumentTextRange> from = currentCellRange();
    const pf::Range run = text_->getTableRangeAtOffset(from->tableOffset());
    pf::Ref<VXNewTableEditorAdapter> adapter = VXNewTableEditorAdapter::initWithTableTextHostTableRange(
        this, VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), run).get());
    VXEditableTable* table = adapter ? adapter->editableTable() : nullptr;
    if (!table)
        return false;
    const pf::AttributedString* text = text_->attributedString();
    pf::Ref<VXCellSpec> relative = table->cellSpecForCellIndex(cellIndexOfCellAtLocation(text, from->location()));
    if (!relative)
        return false;
    pf::Ref<VXCellSpec> next;
    if (forward) {
        next = table->getNextCell(relative.get());
        if (!next) {
            // Past the last cell the table grows by a row, a step of undo
            // of its own.
            undoManager_->closeAllOpenGroups();
            disableTriggers();
            const bool grown =
                table->insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t(table->gridSize().height), 1, true,
                                                                          false)
                && adapter->flushChangesInEditableTable() && (table = adapter->editableTable());
            enableTriggers();
            undoManager_->closeAllOpenGroups();
            if (!grown)
                return false;
            next = table->getNextCell(relative.get());
        }
    } else {
        next = table->getPrevCellRollOver(relative.get(), true);
    }
    if (!next)
        return false;
    pf::Ref<VXCellSpec> absolute = next->cellSpecWithOffset(next->tableOffset() + adapter->tableRange()->fineOffset());
    const VXTableCellLocation cell = tableCellLocationForCellSpec(text_->attributedString(), absolute.get());
    if (cell.tableOffset == pf::NotFound
        || !selectTableCellRange(fieldCellLocation(cell.tableOffset, cell.cellIndex, pf::makeRange(0, 0)).get()))
        return false;
    disableTriggers();
    cellEditor_->selectAll();
    enableTriggers();
    return true;
}

// The arrows in a cell: within its text, and out of it into the cell next
// to it in the direction moved (or, at the table's edge, out of the table).
// The keys of lines and of the document keep to the cell's own line and
// text, and an extension stays in the cell: where those find nowhere to go
// they beep.
void VXHooterView::moveSelectionEndInCell(int32_t direction, int32_t granularity, bool extend)
{
    disableTriggers();
    VXString* string = cellEditor_->stringModel();
    const pf::Range selected = cellEditor_->selectedRange();
    const VXCharacterEdge end = cellEditor_->selectionEndEdgeForMovementInDirectionUseHint(direction, extend);
    if (!string) {
        pf::ui::Application::beep();
    } else if (moveWithinNestedText(*cellEditor_, string, selected, end, direction, granularity, extend)) {
        if (extend || granularity == 2 || granularity == 4) {
            pf::ui::Application::beep();
        } else if (pf::Ref<VXDocumentTextRange> next = adjacentCellInDirection(direction)) {
            selectTableCellRange(next.get());
        } else {
            // At the table's edge the caret leaves it, before or after.
            const pf::Range run = text_->getTableRangeAtOffset(cellText_->cellLocation()->tableOffset());
            const bool backward = direction == 2 || direction == 3;
            leaveTableCell(pf::makeRange(backward ? run.location : pf::maxRange(run), 0));
        }
    }
    enableTriggers();
}

// ---- the mouse in a cell

bool VXHooterView::trackTableCellPress(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location,
                                       const VXDocumentTextRange* table, bool mouseWentUp)
{
    if (!location->inTableCell())
        return false;
    // A press in the cell being edited keeps its selection for the tracker's
    // click (Shift extends it); another cell takes the caret first.
    const bool sameCell = editingNestedTextAt(location);
    if (!sameCell
        && !selectTableCellRange(location->locationBySettingFineRange(pf::makeRange(location->fineOffset(), 0)).get()))
        return false;
    const uint64_t tableOffset = location->tableOffset();
    pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForTextEditor(editor_.get());
    pf::Ref<VXTextFrameAccessorImp> accessor = provider ? provider->textFrameAccessorAtOffset(tableOffset) : nullptr;
    if (!accessor)
        return true;
    VXTrackingEvent down = VXWindowTrackingEvents::trackingEventForMouseEvent(*this, event);
    uint32_t flags = 0;
    if (event.modifiers & pf::ui::ModifierShift)
        flags |= VXShiftKeyMask;
    down.modifierFlags = flags;
    const VXTableHitTestResult hit = accessor->hitTestTableAtPointRowGroupOffsetConstrain(
        VXWindowPointInAccessor(accessor.get(), down.locationInWindow), tableOffset, false);
    // A drag that leaves the first cell selects cells through the table
    // editor of the cell selection.
    auto tracker = pf::make<VXTableTracker>(provider, nullptr, table->fineRange(), cellSelection_->editor(),
                                            cellEditor_.get(),
                                            VXCellSpec::cellSpecWithTableOffsetGridRect(tableOffset, hit.gridRect),
                                            nullptr, this);
    if (mouseWentUp) {
        tracker->trackMouseInTableMouseWentUp(down, true, nullptr, nullptr);
        return true;
    }
    VXWindowTrackingEvents events(*this);
    tracker->trackMouseInTableMouseWentUp(down, false, &events, &events);
    return true;
}

pf::Ref<VXCellSpec> VXHooterView::findTableCellAtWindowPointExtraDataTableRange(pf::Point windowPoint, pf::Object*,
                                                                               pf::Range tableRange)
{
    pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForTextEditor(editor_.get());
    return VXNearestTableCellAtWindowPoint(provider.get(), tableRange, windowPoint);
}

void VXHooterView::tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(VXTableTracker*, bool cellEditor,
                                                                              uint64_t tableOffset, uint64_t cellIndex,
                                                                              pf::Object*)
{
    if (cellEditor) {
        selectTableCellRange(fieldCellLocation(tableOffset, cellIndex, pf::makeRange(0, 0)).get());
        return;
    }
    // Out of the first cell: the table's cells are selected as cells.
    selectTableCells(tableOffset);
}
