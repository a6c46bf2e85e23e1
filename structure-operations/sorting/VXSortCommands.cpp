/*
 * Runs the sort commands on whichever editor holds the selection, doing nothing when the editor is
 * missing or cannot sort. Only the advanced sort writes the stored options, so a plain ascending
 * or descending sort does not alter what the repeat command does.
 */
#include "structure-operations/sorting/VXSortCommands.h"
#include "structure-operations/sorting/VXSortingOptions.h"

namespace {

void sortWithDefaults(VXSortingEditor* editor, pf::Ref<VXSortingOptions> defaults)
{
    if (!editor || !editor->canSort())
        return;
    // The defaults are shared starting values; the editor's delimiter goes into a changed copy.
    const int32_t delimiter = editor->preferredSortItemDelimiter();
    editor->sortSelectionWithOptions(
        defaults->sortingOptionsBySetting([&](VXSortingOptions::Values& v) { v.sortItemDelimterType = delimiter; }).get());
}

} // namespace

void VXSortCommands::sortAscending(VXSortingEditor* editor)
{
    sortWithDefaults(editor, VXSortingOptions::defaultAscendingSortOptions());
}

void VXSortCommands::sortDescending(VXSortingEditor* editor)
{
    sortWithDefaults(editor, VXSortingOptions::defaultDescendingSortOptions());
}

void VXSortCommands::repeatLastSort(VXSortingEditor* editor)
{
    if (!editor || !editor->canSort())
        return;
    // The stored options are used as they are, including their delimiter, even if this editor
    // prefers another.
    if (pf::Ref<VXSortingOptions> last = VXSortingOptions::lastSortingOptions())
        editor->sortSelectionWithOptions(last.get());
}

void VXSortCommands::advancedSort(VXSortingEditor* editor, VXSortingDialogRunner* dialog)
{
    if (!editor || !dialog || !editor->canSort())
        return;
    pf::Ref<VXSortingOptions> start = VXSortingOptions::lastSortingOptions();
    if (!start)
        start = VXSortingOptions::defaultAscendingSortOptions();
    const int32_t delimiter = editor->preferredSortItemDelimiter();
    const bool table = delimiter == VXSortItemTableRow || delimiter == VXSortItemTableColumn;
    pf::Ref<VXSortingOptions> chosen = dialog->runDialogWithSortingOptionsForTable(start.get(), table);
    // Cancelling leaves both the selection and the stored options as they were.
    if (!chosen)
        return;
    editor->sortSelectionWithOptions(chosen.get());
    // Stored after the sort, so options whose sort throws are not kept for repeating.
    VXSortingOptions::setLastSortingOptions(chosen.get());
}
