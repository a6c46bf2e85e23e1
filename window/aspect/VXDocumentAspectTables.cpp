// The table commands of the window over the table editor that has the
// selection, and the dialog that asks how many rows or columns to add.

#include "window/aspect/VXDocumentAspect.h"

#include "editing/multipart/editor/VXMultipartEditor.h"
#include "editing/multipart/tablecell/VXTableCellEditor.h"
#include "ui/controls/panels/VXAddTableRowsOrColumnsDialog.h"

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

VXTableRowColumnAdditionDetails VXDocumentAspect::promptForRowColumnAdditionDetailsForEditorController(VXEditorController*)
{
    const VXAddTableRowsOrColumnsDetails asked = VXAddTableRowsOrColumnsDialog::promptForRowColumnAdditionDetails();
    return {asked.count, asked.addRows, asked.insertionPlace};
}
