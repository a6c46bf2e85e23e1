#pragma once
// The window's four sort commands over whichever editor holds the
// selection (text or table): ascending and descending with the default
// options cut as the editor prefers, the last advanced sort again, and the
// advanced sort through the sort dialog, which stores what it sorted with.
// The dialog belongs to the window; it reaches the commands through
// VXSortingDialogRunner.

#include "pf/Object.h"

#include <cstdint>

class VXSortingOptions;

class VXSortingEditor {
public:
    virtual ~VXSortingEditor() = default;
    virtual bool canSort() const = 0;
    // The item kind this selection sorts by (VXSortItem… codes).
    virtual int32_t preferredSortItemDelimiter() const = 0;
    virtual void sortSelectionWithOptions(const VXSortingOptions* options) = 0;
};

class VXSortingDialogRunner {
public:
    virtual ~VXSortingDialogRunner() = default;
    // The options the user sorts with, or none when cancelled; `table`
    // offers the table's item kinds.
    virtual pf::Ref<VXSortingOptions> runDialogWithSortingOptionsForTable(const VXSortingOptions* options,
                                                                          bool table) = 0;
};

namespace VXSortCommands {
void sortAscending(VXSortingEditor* editor);
void sortDescending(VXSortingEditor* editor);
// Nothing when no advanced sort was stored.
void repeatLastSort(VXSortingEditor* editor);
// Starts from the stored options, or the default ascending ones.
void advancedSort(VXSortingEditor* editor, VXSortingDialogRunner* dialog);
} // namespace VXSortCommands
