// The table commands of the window over the table editor that has the
// selection, and the dialog that asks how many rows or columns to add.

#include "window/aspect/VXDocumentAspect.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "multipart-editing/tablecell/VXTableCellEditor.h"
#include "controls/panels/VXAddTableRowsOrColumnsDialog.h"
#include "palettes/popovers/VXTableAttributesPopover.h"
#include "window/views/VXTextDocumentView.h"
#include "table-editing/editor/VXTableEditor.h"

#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"

// While a cell is being edited its cell editor alone decides; otherwise the current table editor
// does, and without one no table command is valid.
bool VXDocumentAspect::validateTableCommand(int32_t command)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor || !editingEnabled())
        return false;
    if (editor->isEditingTableCell())
        return editor->cellEditor()->canPerformTableCommand(command);
    VXTableEditor* cells = editor->currentTableEditor();
    return cells && cells->canPerformTableCommand(command);
}

// Validating again here, whatever the caller checked, is what lets the branches below use the
// editors without null tests. True means that the command was passed on, not that the table
// changed.
bool VXDocumentAspect::performTableCommand(int32_t command)
{
    if (!validateTableCommand(command))
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXMultipartEditor* editor = multipartEditor();
    if (editor->isEditingTableCell())
        editor->cellEditor()->performTableCommand(command);
    else
        editor->currentTableEditor()->performTableCommand(command);
    return true;
}

void VXDocumentAspect::editTableAttributesForEditorController(VXEditorController*)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor || !editor->isEditingTableCell() || !documentView_)
        return;
    // An earlier popover is retired first, so that at most one is current.
    retireTableAttributesPopover();
    auto popover = std::make_unique<VXTableAttributesPopover>();
    VXTableCellEditor* cell = editor->cellEditor();
    popover->setTableEditor(cell, cell);
    // The block acts only for the popover that is still current. One being retired has already
    // left the member, so its own dismissal does not start a second retirement.
    popover->setCompletionBlock([this](VXPopoverController& closed) {
        if (&closed == tableAttributesPopover_.get())
            retireTableAttributesPopover();
    });
    popover->setFocusRectGetterBlock([this](VXPopoverController&) {
        // Worked out at each request, so the popover follows the paragraph as it moves.
        const pf::Rect paragraph = documentView_->currTypingParagraphRect(false);
        if (paragraph.size.width > 0 || paragraph.size.height > 0)
            return paragraph;
        // No caret paragraph to point at: the middle of what is shown.
        pf::ui::ScrollView* scroller = documentView_->enclosingScrollView();
        const pf::Rect shown = scroller ? scroller->documentVisibleRect() : documentView_->bounds();
        // A 2 by 2 square around the centre: a shown area of 800 by 600 at the origin gives a
        // square at 399, 299.
        return pf::makeRect(pf::midX(shown) - 1, pf::midY(shown) - 1, 2, 2);
    });
    tableAttributesPopover_ = std::move(popover);
    tableAttributesPopover_->showInParent(documentView_);
}

void VXDocumentAspect::retireTableAttributesPopover()
{
    if (!tableAttributesPopover_)
        return;
    VXTableAttributesPopover* closing = tableAttributesPopover_.get();
    // The list keeps the popover alive through its own dismissal, because its completion block may
    // be the very code that called this method.
    retiredTableAttributesPopovers_.push_back(std::move(tableAttributesPopover_));
    // Dismissing runs the completion block, which finds nothing current now.
    closing->dismiss();
    // The first task to run frees every popover retired so far; later ones find an empty list. The
    // `alive` test keeps a late task from touching a destroyed aspect.
    pf::ui::Application::shared()->performLater([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            retiredTableAttributesPopovers_.clear();
    });
}

VXTableRowColumnAdditionDetails VXDocumentAspect::promptForRowColumnAdditionDetailsForEditorController(VXEditorController*)
{
    const VXAddTableRowsOrColumnsDetails asked = VXAddTableRowsOrColumnsDialog::promptForRowColumnAdditionDetails();
    // The values fill the result by position, so their order must match the order of its fields.
    return {asked.count, asked.addRows, asked.insertionPlace};
}
