#pragma once
// What the table editor needs of the editor that owns it (the multipart
// editor of a document window, or a headless owner in tests and tools):
// the document's answers about tracking and editing, and the table-wide
// actions that reach outside the table's row groups.
#include "text/commands/VXCommand.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

class VXAutotitleConfiguration;
class VXCellSpec;
class VXTableStyleUI;
class VXTableUI;
class VXSpellChecker;
class VXStyle;
class VXStyleEnvironment;
class VXTableEditorImp;
class VXTrackChangesInfoProvider;

// How many rows or columns to add and where: before the selection (0),
// after it (1) or at the end of the table (2). A count of 0 means the
// dialog was cancelled.
struct VXTableRowColumnAdditionDetails {
    uint64_t count = 0;
    bool addRows = true;
    int32_t insertionPlace = 0;
};

// A cell as layout drew it: its box height in points and the rows it spans.
struct VXRenderedCellHeight {
    double height = 0;
    int64_t rows = 1;
};

class VXTableEditorImpOwner {
public:
    virtual ~VXTableEditorImpOwner() = default;

    // The author of new edits is none while changes are not tracked.
    virtual VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp* editor) = 0;
    virtual const VXAutotitleConfiguration* autotitleConfigurationForTableEditor(VXTableEditorImp*) { return nullptr; }
    // Before every change of the table.
    virtual void willPerformEditForTableEditor(VXTableEditorImp* editor) = 0;
    // The selection or the table changed: palettes and the window follow.
    virtual void adjustStatusForTableEditor(VXTableEditorImp* editor) = 0;
    // The selection must be drawn again.
    virtual void refreshSelectionForTableEditor(VXTableEditorImp*) {}
    // The table palette the editor answers while it is focused; none in
    // tools and tests that show none.
    virtual VXTableUI* tablePaletteForTableEditor(VXTableEditorImp*) { return nullptr; }
    // The same for the table style palette.
    virtual VXTableStyleUI* tableStylePaletteForTableEditor(VXTableEditorImp*) { return nullptr; }
    // Removes the whole table from the document; answers the range it held.
    virtual pf::Range deleteTableForTableEditor(VXTableEditorImp* editor) = 0;
    virtual bool editingEnabledForTableEditor(VXTableEditorImp* editor) = 0;
    virtual void editTableObjectForEditor(VXTableEditorImp*) {}
    // Percent of the free space on the table's leading side (0 to 100).
    virtual double relativeTablePositionForTableEditor(VXTableEditorImp* editor) = 0;
    virtual void setRelativeTablePositionForTableEditor(double position, VXTableEditorImp* editor) = 0;
    virtual VXTableRowColumnAdditionDetails promptForRowColumnAdditionDetailsForTableEditor(VXTableEditorImp*)
    {
        return {};
    }
    // The drawn cells of the specs (absolute in the text), each once; none
    // when the text at a spec's table offset is not drawn as a table.
    virtual std::optional<std::vector<VXRenderedCellHeight>> renderedCellsForSpecsForTableEditor(
        const std::vector<pf::Ref<VXCellSpec>>&, VXTableEditorImp*)
    {
        return std::nullopt;
    }
    // The width the table is drawn at, in points; none when not drawn.
    virtual std::optional<double> renderedTableWidthForTableEditor(VXTableEditorImp*) { return std::nullopt; }
    // True when the owner handled the key command.
    virtual bool tableEditorDoCommand(VXTableEditorImp*, VXCommand) { return false; }

    // ---- styles and spelling ----
    virtual void beepForTableEditor(VXTableEditorImp*) {}
    virtual void showLockedStyleSetAlertForTableEditor(VXTableEditorImp*) {}
    // Opens the style editor on a style made from the selection; false when
    // the user cancelled (and without an editor).
    virtual bool editStyleForTableEditor(VXStyle*, VXTableEditorImp*) { return false; }
    // Where the document's styles come from; none without a document.
    virtual VXStyleEnvironment* styleEnvironmentForTableEditor(VXTableEditorImp*) { return nullptr; }
    virtual VXSpellChecker* spellCheckerForTableEditor(VXTableEditorImp*) { return nullptr; }
};
