#pragma once
// The text editor of one table cell. It edits the cell's text like any text
// editor and answers the table palette, the table attributes and the
// context menu for the table around the cell: the grid size, the width of
// the cell's columns, the table's position, its attributes and style, the
// cell's borders, and the table commands that make sense for one cell
// (the others need a cell selection, which the owner switches to). Pasted
// cells go to the owner; pasted tables arrive as their text.

#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"
#include "multipart-editing/tablecell/VXTableCellEditorOwner.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXTextEditor.h"

#include "table-editing/grid/VXTableBorderSet.h"
#include "text/commands/VXCommand.h"

#include <functional>
#include <vector>

class VXCellBorder;
class VXStyleSet;
class VXTableStyle;

class VXTableCellEditor : public VXTextEditor, public VXTableUIClient, public VXTableStyleUIClient {
public:
    explicit VXTableCellEditor(VXTextEditorOwner* owner);
    static pf::Ref<VXTableCellEditor> initWithOwner(VXTextEditorOwner* owner);

    // Each time the selection enters a cell; none and none when it leaves.
    void setCellEditorOwnerAdapterAllowAutotitles(VXTableCellEditorOwner* owner, VXNewTableCellEditorAdapter* adapter,
                                                  bool allowAutotitles);
    VXTableCellEditorOwner* cellEditorOwner() const { return cellEditorOwner_; }
    VXNewTableCellEditorAdapter* cellAdapter() const { return cellAdapter_; }
    bool allowAutotitles() const { return allowAutotitles_; }

    // ---- the table around the cell ----
    VXGridSize tableGridSize() override;
    // Ignored unless both counts are positive.
    void setTableGridSize(VXGridSize size) override;
    // (0, 0) without a cell.
    VXGridSize tableSelectionGridSize() override;
    // The width of the cell's columns in points.
    double tableSelectionPointWidth() override;
    // A width in points, or with `relative` a percentage of the columns'
    // width; the table keeps its horizontal position.
    void setTableSelectionPointWidth(double value, bool relative) override;
    double relativeTablePosition() override;
    void setRelativeTablePosition(double position) override;
    pf::Ref<pf::Dictionary> tableConfigurationAttributes() override;
    void addTableConfigurationAttributes(const pf::Dictionary* attributes) override;
    pf::Ref<pf::Dictionary> tableStylingAttributes() override;
    void addTableStylingAttributes(const pf::Dictionary* attributes) override;
    void editTableAttributes();

    // ---- table commands ----
    bool canPerformTableCommand(int32_t command) override;
    void performTableCommand(int32_t command) override;

    // ---- the cell's borders and attributes ----
    // One cell has no inner edges.
    void hasEdgesVerticalHorizontal(bool* vertical, bool* horizontal) override;
    std::vector<pf::Ref<VXCellBorder>> cellBordersInBorderSet(VXTableBorderSet set) override;
    void applyCellBordersOnBordersInSet(const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification,
                                        VXTableBorderSet set) override;
    pf::Ref<pf::Dictionary> multicellAttributes() override;
    void addMulticellAttributes(const pf::Dictionary* attributes) override;

    // The character (paragraph) attributes at the start of the cell's text;
    // setting applies each over the whole text, under the owner's author.
    pf::Ref<pf::Dictionary> cellCharacterAttributes() override;
    void setCellCharacterAttributes(const pf::Dictionary* attributes) override;
    VXStyleEnvironment* styleEnvironment() override;
    pf::Ref<pf::Dictionary> cellParagraphAttributes() override;
    void setCellParagraphAttributes(const pf::Dictionary* attributes) override;

    // ---- the table style ----
    VXTableStyle* tableStyle();
    bool hasTableStyleChanges() override;
    pf::Ref<pf::Dictionary> tableStyleOverrides();
    void applyTableStyle(VXTableStyle* style) override;
    // Folds the table's overrides into its style (every table of the style
    // changes with it), in one step with the table; whether it did. A locked
    // style set only alerts.
    bool saveTableStyleChanges() override;
    // A style made from the table's with its overrides: a copy ("... copy")
    // when the set shares the table's style, else the table's own style
    // updated; shown to the user first when `openEditor`. It joins the set
    // and the table in one step; none when the set is locked or the user
    // cancels.
    pf::Ref<VXTableStyle> createNewTableStyleOpenEditor(bool openEditor);
    // The suggested style is not needed: the table's own style is the start.
    pf::Ref<VXTableStyle> createNewTableStyleWithSuggestedStyleOpenEditor(VXTableStyle*, bool openEditor) override;
    // The table's style (empty while not working); `overridden` (when given)
    // receives the same when the table overrides its style.
    pf::Ref<pf::Array> selectedTableStyles(pf::Ref<pf::Array>* overridden) override;
    // The table's style when the style set does not hold it; none.
    pf::Ref<pf::Array> privateTableStyles() override;
    // The text editor owner's alert.
    void showLockedStyleSetAlert() override;

    // ---- the context menu in a cell ----
    // "Edit Table Attributes", the table commands, a separator.
    void addTableContextActions(pf::MutableArray* items) override;
    bool respondsToContextualCommand(VXCommand command) const override;
    bool performContextualCommandWithItem(VXCommand command, VXContextualActionItem* item) override;

    // ---- the table palettes ----
    // They follow the editor: registered when it is focused, told to read
    // it again after each change, resigned when it stops working; both wait
    // while the triggers are held.
    void triggerTablePaletteAdjustment();
    void triggerTablePaletteRegistration();
    void enableEditorTriggers() override;
    void triggerStatusAdjust() override;
    void setIsFocused(bool focused) override;
    void stopWorking(bool leaving) override;

    // ---- paste ----
    bool pasteFromPasteboardSelect(VXPasteboard* pasteboard, bool select) override;
    void filterMutableAttributedStringForPaste(pf::MutableAttributedString* text) override;

    const char* className() const override { return "VXTableCellEditor"; }

private:
    bool inspect(const VXNewTableCellEditorAdapter::TableBlock& block) const;
    bool modify(const VXNewTableCellEditorAdapter::TableBlock& block);
    void announceEdit();
    // The style set, or none (after an alert) when it is locked.
    VXStyleSet* unlockedStyleSet();
    void postStylesModified();

    VXTextEditorOwner* textOwner_;                         // the multipart editor, not retained
    VXTableCellEditorOwner* cellEditorOwner_ = nullptr;   // the multipart editor, not retained
    VXNewTableCellEditorAdapter* cellAdapter_ = nullptr;  // held by the multipart editor
    bool allowAutotitles_ = false;
    bool tablePaletteAdjustment_ = false;
    bool tablePaletteRegistration_ = false;
};
