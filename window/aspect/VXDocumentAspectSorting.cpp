// The Sort menu's commands over the editor that has the selection.

#include "window/aspect/VXDocumentAspect.h"
#include "structure-operations/sorting/VXSortingOptions.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "structure-operations/sorting/VXSortCommands.h"
#include "table-editing/editor/VXTableEditor.h"

// Finds the editor a sort applies to, checks that the command can run and hands it to
// VXSortCommands. Validation and execution each ask for the editor anew instead of keeping it.
VXSortingEditor* VXDocumentAspect::sortingEditor() const
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor)
        return nullptr;
    // Cells selected as cells sort as table rows or columns.
    if (auto* table = dynamic_cast<VXSortingEditor*>(editor->currentTableEditor()))
        return table;
    return editor->currentEditor();
}

bool VXDocumentAspect::validateSortCommand(VXSortCommand command) const
{
    VXSortingEditor* editor = sortingEditor();
    if (!editor || !editor->canSort())
        return false;
    // Repeating also needs the options of an earlier sort; the other commands need only an editor
    // that can sort.
    return command != VXSortCommand::RepeatLastSort || VXSortingOptions::lastSortingOptions() != nullptr;
}

bool VXDocumentAspect::performSortCommand(VXSortCommand command, VXSortingDialogRunner* dialog)
{
    if (!validateSortCommand(command))
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    // Fetched after the owner's call, which may write pending edits into the model, so the sort
    // uses the editor current at that point.
    VXSortingEditor* editor = sortingEditor();
    switch (command) {
    case VXSortCommand::RepeatLastSort: VXSortCommands::repeatLastSort(editor); break;
    case VXSortCommand::SortAscending: VXSortCommands::sortAscending(editor); break;
    case VXSortCommand::SortDescending: VXSortCommands::sortDescending(editor); break;
    case VXSortCommand::AdvancedSort: VXSortCommands::advancedSort(editor, dialog); break;
    }
    // True means that the command was passed on, not that the order of anything changed.
    return true;
}
