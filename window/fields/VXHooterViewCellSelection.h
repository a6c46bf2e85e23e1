#pragma once
// Cells of a table in the rich-text field selected as cells: a drag from one
// cell across others selects the rectangle of cells between them, through
// the table editor the pages select cells with, over the field's own text
// (the field is the table's host, so every change it makes is a step of the
// field's undo). While cells are selected neither of the field's text
// editors works: Delete empties the selected cells' texts, copy puts the
// cells on the clipboard, and the selected cells are tinted as the pages
// tint them.

#include "table-editing/editor/VXTableEditorImpOwner.h"
#include "table-editing/editor/VXTableEditorMaking.h"

#include "pf/GraphicsContext.h"
#include "pf/Object.h"

class VXDocumentTextRange;
class VXHooterView;
class VXTableEditorPresentation;

class VXHooterViewCellSelection final : public VXTableEditorImpOwner {
public:
    // The field outlives its cell selection.
    explicit VXHooterViewCellSelection(VXHooterView& field);
    ~VXHooterViewCellSelection() override;
    VXHooterViewCellSelection(const VXHooterViewCellSelection&) = delete;
    VXHooterViewCellSelection& operator=(const VXHooterViewCellSelection&) = delete;

    VXTableEditor* editor() const { return editor_.editor; }
    // Whether the table editor holds a table of the field (cells may be
    // selected in it).
    bool isActive() const;
    // Takes the table whose row-group placeholders the run covers, with no
    // cell selected yet; false (nothing changed) where the run holds no
    // table of the field's text.
    bool begin(pf::Range tableRun);
    // Lets the table go; the table editor stops working.
    void end();
    // The table the selection was made in is no longer in the text as it
    // was (undo put other rows there).
    bool isStale() const;
    // The tint behind a drawn cell of the selection; `location` is the cell
    // being drawn.
    void drawBackground(pf::Object* object, pf::GraphicsContext* context, uint32_t renderOptions,
                        const VXDocumentTextRange* location);

    // ---- VXTableEditorImpOwner ----
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override;
    void willPerformEditForTableEditor(VXTableEditorImp*) override {}
    void adjustStatusForTableEditor(VXTableEditorImp*) override;
    void refreshSelectionForTableEditor(VXTableEditorImp*) override;
    // Only cells are selected here, never the table as an object: nothing
    // deletes the table.
    pf::Range deleteTableForTableEditor(VXTableEditorImp*) override { return pf::makeRange(pf::NotFound, 0); }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override;
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return 0; }
    void setRelativeTablePositionForTableEditor(double, VXTableEditorImp*) override {}
    VXStyleEnvironment* styleEnvironmentForTableEditor(VXTableEditorImp*) override;
    void beepForTableEditor(VXTableEditorImp*) override;

private:
    VXHooterView& field_;
    VXMadeTableEditor editor_;
    pf::Ref<VXTableEditorPresentation> presentation_;
};
