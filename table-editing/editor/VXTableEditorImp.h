#pragma once
// The editor that is current while the user works on a table as a whole:
// in cell mode on a rectangle of selected cells, in object mode on the
// table as one object (every cell). It keeps the selection as two cell
// indices, never as a rectangle, so the selected rectangle follows the grid
// through every change; it batches selection refreshes and status
// adjustments behind a trigger level; and it performs the table commands
// (VXTableEditorImpCommands.cpp) through its adapter, each as one change of
// the document.
//
// Every change takes the same road, the change tail: the table obtained for
// editing (which tells the owner first), the grid changed, triggers
// disabled, the table written back, the selection adjusted, the status
// adjusted, triggers enabled again.
//
// It is the table palette's client while it is focused: the palette reads
// and sets the selected cells (every cell in object mode) through it, is told
// to read it again with each status adjustment, and loses it when the editor
// stops working.
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/editor/VXTableEditor.h"
#include "table-editing/editor/VXTableCellPasteboard.h"
#include "table-editing/editor/VXTableCommands.h"
#include "table-editing/editor/VXTableEditorImpOwner.h"
#include "table-editing/editor/VXTableStyleUIClient.h"
#include "table-editing/editor/VXTableUIClient.h"
#include "table-editing/grid/VXTableBorderSet.h"
#include "structures/shared/VXContextualActionItem.h"
#include "structure-operations/sorting/VXSortCommands.h"
#include "text/commands/VXCommand.h"

#include "pf/Dictionary.h"

#include <functional>
#include <optional>

class VXChangeAuthor;
class VXEditableTable;
class VXNewTableCell;
namespace pf {
class FileWrapper;
}
class VXString;

// A cell selection as undo snapshots keep it.
class VXTableEditorSelectionSpec : public pf::Object {
public:
    VXTableEditorSelectionSpec(uint64_t anchor, uint64_t end) : selectionAnchor_(anchor), selectionEnd_(end) {}
    static pf::Ref<VXTableEditorSelectionSpec> selectionSpecWithAnchorEnd(uint64_t anchor, uint64_t end)
    {
        return pf::make<VXTableEditorSelectionSpec>(anchor, end);
    }
    uint64_t selectionAnchor() const { return selectionAnchor_; }
    uint64_t selectionEnd() const { return selectionEnd_; }
    const char* className() const override { return "VXTableEditorSelectionSpec"; }

private:
    uint64_t selectionAnchor_;
    uint64_t selectionEnd_;
};

class VXAutotitleConfiguration;
class VXCharacterStyle;
class VXParagraphStyle;
class VXStyleSet;
class VXTableStyle;
struct VXDocumentStatistics;

class VXTableEditorImp : public pf::Object,
                         public VXTableEditor,
                         public VXSortingEditor,
                         public VXContextualActionTarget,
                         public VXTableUIClient,
                         public VXTableStyleUIClient {
public:
    VXTableEditorImp(VXTableEditorImpOwner* owner, bool objectMode);
    static pf::Ref<VXTableEditorImp> initWithOwnerObjectMode(VXTableEditorImpOwner* owner, bool objectMode)
    {
        return pf::make<VXTableEditorImp>(owner, objectMode);
    }

    // ---- model ----
    // Attaches the table and clears the selection, without a refresh.
    void setModelFocusedSectionHint(pf::Ref<VXNewTableEditorAdapter> model, uint64_t hint) override;
    void setFocusedSectionHint(uint64_t hint) { focusedSectionHint_ = hint; }
    uint64_t focusedSectionHint() const override { return focusedSectionHint_; }
    VXNewTableEditorAdapter* adapter() const override { return model_.get(); }
    VXDocumentTextRange* tableRange() const override { return model_ ? model_->tableRange() : nullptr; }
    bool objectMode() const override { return objectMode_; }
    // The editable table; for editing the owner hears of the edit first.
    // None without a model or when the table is no longer in the document.
    VXEditableTable* tableRepresentation(bool forEditing) override;

    // ---- selection ----
    bool hasSelection() const override;
    uint64_t selectionAnchor() const override { return selectionAnchor_; }
    // The whole grid in object mode; the rectangle of the anchor and end
    // cells with every cell it crosses in cell mode; a zero rectangle
    // without a table or selection.
    VXGridRect selectionGridRect() override;
    void selectGridRect(VXGridRect rect);
    void setSelectionAnchorSelectionEnd(uint64_t anchor, uint64_t end) override;
    // False (nothing stored) when both are the stored ones.
    bool rawSetSelectionAnchorSelectionEnd(uint64_t anchor, uint64_t end);
    pf::Range selectedRange() const override;
    void setSelectedRange(pf::Range range) override;
    uint64_t selectionEnd() const override;
    void setSelectionEndExtend(uint64_t index, bool extend) override;
    void markOffsetAsSelectionEnd(uint64_t index) override;
    // Specs absolute in the text part; empty while triggers are disabled or
    // without a selection.
    std::vector<pf::Ref<VXCellSpec>> selectionAsAbsoluteSpecs() override;
    pf::Ref<pf::Dictionary> snapshotDictionary() const;
    void setSnapshotDictionary(const pf::Dictionary* snapshot);
    // Specs absolute in the text part, as views find cells.
    void userClickedCell(const VXCellSpec* spec);
    void userDraggedToCell(const VXCellSpec* spec);
    void selectAllCellsStartingFrom(const VXCellSpec* spec) override;

    // ---- cells ----
    void scanCellsInGridRect(VXGridRect rect, const std::function<void(VXNewTableCell*)>& block);
    void scanSelectedCells(const std::function<void(VXNewTableCell*)>& block);
    // Edits each selected cell's text through a wrapper (tracked under the
    // owner's author) and writes the table back; false when there was
    // nothing to edit.
    bool modifySelectedCellsContents(const std::function<void(VXString*)>& block);

    // ---- triggers ----
    void disableEditorTriggers() override;
    void enableEditorTriggers() override;
    void triggerSelectionRefresh();
    void triggerStatusAdjust() override;
    void triggerSettingSelection(const VXTableEditorSelectionSpec* spec);
    // Makes the editor the table palette's front client once the triggers
    // are let go.
    void triggerTablePaletteRegistration();
    int64_t triggerNestingLevel() const override { return triggerNestingLevel_; }

    // ---- focus and work ----
    bool isFocused() const { return focused_; }
    void setIsFocused(bool focused) override;
    bool isWorking() const override { return working_; }
    void startWorking() override;
    void stopWorking(bool refresh) override;
    void renderingFinished() { triggerStatusAdjust(); }

    // ---- actions ----
    // Object mode: the owner deletes the table and the range it held is
    // answered. Cell mode: the selected cells' texts are emptied.
    pf::Range clear();
    void deleteSelectedCellsContent();
    void deleteAction();
    void deleteBackward() override;
    void deleteForward() override;
    void insertEnter();
    // Return: only what the owner makes of it (true when it did something).
    bool insertNewline() override;
    void editElement();
    // The object overlay's buttons: delete the table, edit its attributes.
    bool respondsToContextualCommand(VXCommand command) const override;
    bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item) override;
    bool canCut();
    bool editingEnabled();

    // Command-B, -I and -U (the keycap as typed, Shift already applied):
    // bold, italic or underline of the selected cells, on when the first
    // cell lacks it. False for any other key, or without Command.
    bool performKeyEquivalent(QChar keycap, bool command);
    void convertCurrentFontFaceToBold(bool bold);
    void convertCurrentFontFaceToItalic(bool italic);

    // ---- table commands (VXTableEditorImpCommands.cpp) ----
    bool canPerformTableCommand(int32_t command) override;
    void performTableCommand(int32_t command) override;
    void insertRowsColumnsWithDetails(const VXTableRowColumnAdditionDetails& details);
    VXGridSize tableGridSize() override;
    void setTableGridSize(VXGridSize size) override;
    // (-1, -1) in object mode.
    VXGridSize tableSelectionGridSize() override;
    // The selected columns' width in points.
    double tableSelectionPointWidth() override;
    // A width in points, or with `relative` a percentage: of the selected
    // columns, or of the drawn table when every column is selected.
    void setTableSelectionPointWidth(double value, bool relative) override;
    double relativeTablePosition() override;
    void setRelativeTablePosition(double position) override;

    // ---- cell text attributes, table attributes and styles
    //      (VXTableEditorImpAttributes.cpp) ----
    // Writers change every selected cell's whole text but its end-of-text
    // character, tracked under the owner's author, as one change.
    void setCurrentCharacterAttributeValueSmart(const QString& key, const pf::Ref<pf::Object>& value, bool smart);
    void setCurrentCharacterAttributeValue(const QString& key, const pf::Ref<pf::Object>& value)
    {
        setCurrentCharacterAttributeValueSmart(key, value, false);
    }
    void setCurrentParagraphAttributeValueSmart(const QString& key, const pf::Ref<pf::Object>& value, bool smart);
    void setCurrentParagraphAttributeValue(const QString& key, const pf::Ref<pf::Object>& value)
    {
        setCurrentParagraphAttributeValueSmart(key, value, true);
    }
    // None removes the attribute.
    void setCurrentTextLanguage(const pf::Ref<pf::Object>& language);
    void applyMarker(const pf::Ref<pf::Object>& marker);
    void setCellCharacterAttributes(const pf::Dictionary* attributes) override;
    void setCellParagraphAttributes(const pf::Dictionary* attributes) override;
    // The attributes at the start of the selection's first cell as shown,
    // the table style's cell formatting included; none without a selection.
    pf::Ref<pf::Dictionary> firstCellTextAttributes();
    pf::Ref<pf::Dictionary> cellCharacterAttributes() override;
    pf::Ref<pf::Dictionary> cellParagraphAttributes() override;
    VXStyleEnvironment* styleEnvironment() override;
    // Every marker of the selected cells' shown texts, in scan order.
    std::vector<pf::Ref<pf::Object>> selectedMarkings();

    pf::Ref<pf::Dictionary> tableConfigurationAttributes() override;
    void addTableConfigurationAttributes(const pf::Dictionary* attributes) override;
    pf::Ref<pf::Dictionary> tableStylingAttributes() override;
    void addTableStylingAttributes(const pf::Dictionary* attributes) override;
    void hasEdgesVerticalHorizontal(bool* vertical, bool* horizontal) override;
    std::vector<pf::Ref<VXCellBorder>> cellBordersInBorderSet(VXTableBorderSet set) override;
    // Keeps the table's horizontal position, whatever the borders do to
    // its width.
    void applyCellBordersOnBordersInSet(const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification,
                                        VXTableBorderSet set) override;
    pf::Ref<pf::Dictionary> multicellAttributes() override;
    void addMulticellAttributes(const pf::Dictionary* attributes) override;
    VXTableStyle* tableStyle();
    bool hasTableStyleChanges() override;
    void applyTableStyle(VXTableStyle* style) override;
    // Folds the cells' formatting into the table style; false (nothing
    // changed) without any, or (after the owner's alert) in a locked set.
    bool saveTableStyleChanges() override;
    // The table's style; `overridden` (when given) receives the same when
    // the table overrides it.
    pf::Ref<pf::Array> selectedTableStyles(pf::Ref<pf::Array>* overridden) override;
    // The table's style when the style set does not hold it; none.
    pf::Ref<pf::Array> privateTableStyles() override;
    void showLockedStyleSetAlert() override;
    // ---- styles from the selection and spelling (VXTableEditorImpStyles.cpp) ----
    // Folds the first selected cell's paragraph (character) overrides into
    // its style, renamed when a name is given; false (a beep without
    // overrides, the owner's alert for a locked style set) when nothing
    // changed.
    bool saveParagraphStyleChanges(const QString& newName);
    bool saveCharacterStyleChanges(const QString& newName);
    // A style made from the first selected cell's style and overrides, added
    // to the style set and given to the selected cells. Without a name the
    // owner's style editor names it (none when cancelled); made from a
    // private style, that style itself takes the new attributes and joins
    // the set.
    pf::Ref<VXParagraphStyle> createNewParagraphStyle(const QString& name);
    pf::Ref<VXCharacterStyle> createNewCharacterStyle(const QString& name);
    // The table's style with the table's overrides, added to the style set
    // and given to the table; "… copy" when made from a style of the set.
    pf::Ref<VXTableStyle> createNewTableStyleOpenEditor(bool openEditor);
    // The suggested style is not needed: the table's own style is the start.
    pf::Ref<VXTableStyle> createNewTableStyleWithSuggestedStyleOpenEditor(VXTableStyle*, bool openEditor) override;
    // Marks the misspelled words of the selected cells (every cell in object
    // mode) with the owner's spelling checker.
    void checkSpellingInSelection();

    // Adds the stored texts of the selected cells (every cell in object
    // mode), each over its whole length, to the record.
    void collectGeneralStatisticsInSelection(VXDocumentStatistics* statistics,
                                             const VXAutotitleConfiguration* configuration, uint32_t options);

    // ---- copy and paste of cells (VXTableEditorImpPasteboard.cpp) ----
    // Rows that hold the top of a selected cell, each with the cells that
    // start in it, in scan order.
    std::vector<std::vector<VXNewTableCell*>> selectionAsRowArrayOfCells();
    // The same with each cell's text as shown.
    pf::Ref<pf::Array> selectionAsRowArrayOfStrings();
    // Writes the selection as a cell array, as rich text (the table itself
    // in object mode) and as plain text; the text forms with tracked
    // changes accepted.
    void copyToPasteboardPlainTextOnly(VXTableCellPasteboard* pasteboard, bool plainTextOnly) override;
    void cutToPasteboard(VXTableCellPasteboard* pasteboard) override;
    // The first cell's character (paragraph) attributes as the only content.
    void copyCharacterAttributesToPasteboard(VXTableCellPasteboard* pasteboard);
    void copyParagraphAttributesToPasteboard(VXTableCellPasteboard* pasteboard);
    // True when something was pasted; a cell array that cannot be read is
    // refused and changes nothing.
    bool pasteFromPasteboard(VXTableCellPasteboard* pasteboard) override;
    // Row by row, cell by cell, as far as both the rows and the selection
    // reach; each cell keeps only what differs from its own formatting.
    bool pasteRowArrayIntoSelection(const pf::Array* rows);
    // The cell array form of a row array, and back: none for data that is
    // not one.
    static QByteArray cellArrayDataWithRows(const pf::Array* rows);
    static pf::Ref<pf::Array> rowsWithCellArrayDataEnvironment(const QByteArray& data, pf::Object* environment);
    // The same from the package the data holds.
    static pf::Ref<pf::Array> rowsWithCellArrayPackageEnvironment(const pf::FileWrapper* package, pf::Object* environment);

    // ---- sorting rows and columns (VXTableEditorImpSorting.cpp) ----
    // The window's sort commands reach the table editor as a sorting editor.
    bool canSort() const override;
    // Table rows for a one-column selection, else table columns.
    int32_t preferredSortItemDelimiter() const override;
    // One item per run of rows (columns) that no merged cell crosses, keyed
    // by its cell in the selection's first column (top row). Header and
    // footer rows are not sorted with the body: they stay where they are.
    // Table sort items (VXSortItem); the options' type 6 cuts columns, any
    // other rows.
    pf::Ref<pf::MutableArray> fetchSelectedSortItemsWithOptions(const VXSortingOptions* options);
    // Through the sorting engine the text editor uses too. A key cell that
    // names its text language collates in it.
    void sortSelectionWithOptions(const VXSortingOptions* options) override;
    void applySortItemsOnSelectionOptions(const pf::Array* items, const VXSortingOptions* options);
    // The text as it reads: tracked deletions, placeholders and the
    // end-of-text character left out.
    static QString convertCellContentsToPlainText(const pf::AttributedString* contents);

    const char* className() const override { return "VXTableEditorImp"; }

private:
    void doRefreshSelection();
    void doStatusAdjust();
    VXTableUI* tablePalette();
    VXTableStyleUI* tableStylePalette();
    pf::Ref<VXCellSpec> relativeSpec(const VXCellSpec* absolute) const;
    void equalizeRowHeights(VXEditableTable* table, VXGridRect selection);
    void removeTextFormatting();
    // Writes the table back with triggers disabled and selects `rect` in cell
    // mode when given.
    void flushAndSelect(const std::optional<VXGridRect>& rect);
    // Triggers disabled around the write-back, then the status adjusted.
    void changeTail();
    VXChangeAuthor* changeAuthor();
    // Runs the block on each selected cell's text without its end-of-text
    // character.
    void modifySelectedTexts(const std::function<void(VXString*, pf::Range)>& block);
    bool pasteAttributesOfType(VXTableCellPasteboard* pasteboard, const QString& type);
    VXStyleSet* styleSet() const;
    // A locked set takes no new or changed styles: the owner tells the
    // person so, and the answer is true.
    bool alertIfStyleSetLocked(const VXStyleSet* set);
    void postStylesModified();

    VXTableEditorImpOwner* owner_;   // the owner outlives its editors
    pf::Ref<VXNewTableEditorAdapter> model_;
    uint64_t focusedSectionHint_ = 0;
    uint64_t selectionAnchor_ = VXTableEditorNotFound;
    uint64_t selectionEnd_ = VXTableEditorNotFound;
    bool objectMode_;
    bool working_ = false;
    bool focused_ = false;
    int64_t triggerNestingLevel_ = 0;
    bool selectionRefresh_ = false;
    bool statusAdjustment_ = false;
    bool settingSelection_ = false;
    bool tablePaletteRegistration_ = false;
    pf::Ref<VXTableEditorSelectionSpec> lastSelectionSpec_;
};
