/*
 * Ties the field to a table editor that selects whole cells, and carries out the commands that act
 * on them. selectTableCells closes the cell's text, rests the field's editor and hands the table's
 * run to begin; from then on the selection counts as live for as long as the table editor has an
 * adapter, until end clears it. The table editor calls back through the owner methods, which
 * answer from the field. During drawing, the willRender calls record the current table and cell,
 * and renderedCellLocation turns that record into a location.
 */
#include "window/fields/VXHooterViewCellSelection.h"

#include "window/fields/VXHooterView.h"
#include "window/views/VXCommandTable.h"
#include "window/fields/VXHooterViewCellText.h"

#include "multipart-editing/tables/VXTableCellPasteboardOverPasteboard.h"
#include "object-editing/tables/VXTableEditorPresentation.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "strikes/box/VXNewTableCellRendering.h"
#include "table-editing/editor/VXTableEditor.h"

#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

// ---- the selection over the field's text

VXHooterViewCellSelection::VXHooterViewCellSelection(VXHooterView& field)
    : field_(field), editor_(VXMakeTableEditor(this, false))
{
    // The provider is asked for at each call rather than kept, and for the field's own editor,
    // because the table lies in the field's text and not in a cell's.
    presentation_ = pf::make<VXTableEditorPresentation>(editor_.editor, [this] {
        return field_.textFrameAccessorProviderForTextEditor(field_.editor());
    });
}

VXHooterViewCellSelection::~VXHooterViewCellSelection() { end(); }

bool VXHooterViewCellSelection::isActive() const { return editor_.editor->adapter() != nullptr; }

bool VXHooterViewCellSelection::begin(pf::Range tableRun)
{
    pf::Ref<VXNewTableEditorAdapter> adapter = VXNewTableEditorAdapter::initWithTableTextHostTableRange(
        &field_, VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                                 tableRun)
                     .get());
    if (!adapter)
        return false;
    // The earlier table is let go only once the new adapter exists, so a refused run leaves an
    // earlier selection as it was.
    end();
    editor_.editor->setModelFocusedSectionHint(adapter, 0);
    return true;
}

void VXHooterViewCellSelection::end()
{
    // The editor stops while it still has its adapter; clearing the adapter afterwards is what
    // makes isActive false. With no table held this only sets null again, so begin and the
    // destructor call it unconditionally.
    if (editor_.editor->isWorking())
        editor_.editor->stopWorking(false);
    editor_.editor->setModelFocusedSectionHint(nullptr, 0);
}

bool VXHooterViewCellSelection::isStale() const
{
    // isActive comes first because the adapter is null when no table is held.
    return isActive() && !editor_.editor->adapter()->isIntact();
}

void VXHooterViewCellSelection::drawBackground(pf::Object* object, pf::GraphicsContext* context,
                                               uint32_t renderOptions, const VXDocumentTextRange* location)
{
    // A stale selection no longer matches the table's cells, so nothing is tinted until it is
    // left.
    if (isActive() && !isStale())
        presentation_->drawBackgroundForObjectContextRenderOptionsDocumentTextRange(object, context, renderOptions,
                                                                                   location);
}

VXTrackChangesInfoProvider* VXHooterViewCellSelection::trackChangesInfoProviderForTableEditor(VXTableEditorImp*)
{
    return &field_;
}

void VXHooterViewCellSelection::adjustStatusForTableEditor(VXTableEditorImp*) { field_.triggerStatusAdjust(); }

void VXHooterViewCellSelection::refreshSelectionForTableEditor(VXTableEditorImp*) { field_.setNeedsDisplay(); }

bool VXHooterViewCellSelection::editingEnabledForTableEditor(VXTableEditorImp*) { return field_.isEnabled(); }

VXStyleEnvironment* VXHooterViewCellSelection::styleEnvironmentForTableEditor(VXTableEditorImp*)
{
    return field_.hooterViewStyleEnvironment();
}

void VXHooterViewCellSelection::beepForTableEditor(VXTableEditorImp*) { pf::ui::Application::beep(); }

// ---- the field's side

bool VXHooterView::hasCellSelection() const { return cellSelection_ && cellSelection_->isActive(); }

VXTableEditor* VXHooterView::cellSelectionEditor() const
{
    return hasCellSelection() ? cellSelection_->editor() : nullptr;
}

bool VXHooterView::selectTableCells(uint64_t tableOffset)
{
    // An offset at or past the end is not looked up: in a text of length 10, offset 10 gives a
    // NotFound run, and the method returns before changing anything.
    const pf::Range run = tableOffset < text_->length() ? text_->getTableRangeAtOffset(tableOffset)
                                                         : pf::makeRange(pf::NotFound, 0);
    if (run.location == pf::NotFound || run.length == 0)
        return false;
    disableTriggers();
    resetMarkedText();
    if (cellText_) {
        VXHooterViewNestedText::closeIn(*cellEditor_);
        cellText_ = nullptr;
    }
    if (editor_->isWorking())
        editor_->stopWorking(true);
    // The field's own selection rests at the table's place meanwhile.
    editor_->setSelectedRange(pf::makeRange(run.location, 0));
    // If begin refuses the run, the cell's text is already closed and the caret already at the
    // table's place; only the return value tells the caller.
    const bool begun = cellSelection_->begin(run);
    if (begun && enabled_ && isFirstResponder()) {
        cellSelection_->editor()->startWorking();
        // A field without a window counts as focused.
        cellSelection_->editor()->setIsFocused(!window() || window()->isKeyWindow());
    }
    accessibilityEditorChanged();
    triggerStatusAdjust();
    setNeedsDisplay();
    enableTriggers();
    return begun;
}

void VXHooterView::endCellSelection()
{
    // The caret is not moved here; leaveTableCell does that after calling this.
    if (!hasCellSelection())
        return;
    cellSelection_->end();
    setNeedsDisplay();
}

// The commands that act on the selected cells; every other command first
// ends the cell selection (the caret at the table's place) and then acts as
// it would there. Typing and inserting do nothing on selected cells.
bool VXHooterView::performCellSelectionCommand(const QString& selector)
{
    VXTableEditor* cells = cellSelection_->editor();
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    if (command == VXCommand::Copy) {
        copy();
        return true;
    }
    if (command == VXCommand::Cut) {
        cut();
        return true;
    }
    if (selector.startsWith(QLatin1String("delete"))) {
        // Only DeleteForward deletes forward; every other selector starting with "delete" goes
        // backward. A disabled field changes nothing but still answers true.
        if (enabled_)
            command == VXCommand::DeleteForward ? cells->deleteForward() : cells->deleteBackward();
        return true;
    }
    if (command == VXCommand::Paste || selector.startsWith(QLatin1String("insert"))) {
        pf::ui::Application::beep();
        return true;
    }
    // Undo and redo keep the selection; leaveCellSelectionIfStale drops it if the table did not
    // stay intact.
    if (command == VXCommand::Undo || command == VXCommand::Redo)
        return false;
    leaveTableCell(editor_->selectedRange());
    return false;
}

void VXHooterView::copyCells()
{
    pf::Ref<VXPasteboard> clipboard = VXPasteboard::generalPasteboard();
    VXTableCellPasteboardOverPasteboard cells(clipboard.get());
    cellSelection_->editor()->copyToPasteboardPlainTextOnly(&cells, false);
}

void VXHooterView::cutCells()
{
    pf::Ref<VXPasteboard> clipboard = VXPasteboard::generalPasteboard();
    VXTableCellPasteboardOverPasteboard cells(clipboard.get());
    disableTriggers();
    cellSelection_->editor()->cutToPasteboard(&cells);
    enableTriggers();
}

// After a change of the field's text (an undo) the table the cells were
// selected in may no longer be there as it was: the caret goes to the
// table's place.
void VXHooterView::leaveCellSelectionIfStale()
{
    if (hasCellSelection() && cellSelection_->isStale())
        leaveTableCell(pf::makeRange(editor_->selectedRange().location, 0));
}

// ---- which cell is being drawn

void VXHooterView::willRenderContainerWithRangeContainerOffsetCorrection(pf::Range, int64_t correction)
{
    // A cell's box counts in the cell's text; the table keeps the box's
    // correction.
    if (!renderingTable_)
        renderedOffsetCorrection_ = correction;
}

void VXHooterView::willRenderTableAtOffset(uint64_t offset)
{
    renderingTable_ = true;
    // The correction turns the drawn offset into one in the field's text: offset 40 with
    // correction 15 records 25, and with correction -15 records 55, hence the signed arithmetic.
    renderedTableOffset_ = uint64_t(int64_t(offset) - renderedOffsetCorrection_);
    renderedCellIndex_ = 0;
}

// Clearing the flag lets later containers set the correction again and makes renderedCellLocation
// answer null.
void VXHooterView::didRenderTable() { renderingTable_ = false; }

void VXHooterView::willRenderTableCellOfIndex(uint64_t index) { renderedCellIndex_ = index; }

pf::Ref<VXDocumentTextRange> VXHooterView::renderedCellLocation(pf::Object* object) const
{
    if (!renderingTable_ || !dynamic_cast<VXNewTableCellRendering*>(object))
        return nullptr;
    // The empty range at offset 0 names the cell itself, not a part of its text.
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeTableCell(renderedTableOffset_, renderedCellIndex_, 0), 0));
}
