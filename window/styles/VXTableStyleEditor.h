#pragma once
// The modal editor of one table style: a live sample of one of the style's
// templates, a choice of the cell type to edit (from its menu or by a click
// on the sample), and the table attribute controls embedded in the window
// (background, borders of the chosen border kinds, alignment and paddings,
// corner radii, the cells' character and paragraph attributes, and the
// template's grid, width, position, header and footer rows and leading and
// trailing columns). Cell attributes go into the chosen type's attributes
// of a private copy of the style, which goes into the style only on Save;
// the templates can be chosen, added and deleted. A type the shown
// template has no cells of is still edited, with a warning and a button
// that adds what it lacks. A style of a locked set shows but does not
// change: each change shows the alert.
//
// While a session runs the editor is the table palette's front client: the
// palette's controls edit the cells of the type the sample frames (all
// cells when its template has none of the chosen type), and what every
// such cell then shares becomes that type's attributes in the copy.

#include "window/styles/VXWindowedStyleEditor.h"

#include "palettes/tables/VXTableAttributesUIControllerOwner.h"
#include "palettes/tables/VXTableFormulaEditPopover.h"
#include "table-editing/editor/VXTableUIClient.h"
#include "structures/tables/VXTableCellType.h"

#include "attributes/styles/table/VXTableStyle.h"

#include <QString>

#include <functional>
#include <memory>

class VXAppearanceImageView;
class VXBlockBasedButton;
class VXDocumentStyleEnvironment;
class VXEditableTable;
class VXLabelView;
class VXMutableTableTemplate;
class VXResolvedTableCellAttributes;
class VXStyleSet;
class VXTableAttributesUIController;
class VXTableFormula;
class VXTableStyleBorderTypeSelector;
class VXTableStyleSampleView;

namespace pf::ui {
class PopUpButton;
class TextField;
class View;
}

// The user default: a dictionary from a table style's identifier to the
// index of the template last shown with it.
inline const QString VXTableStyleEditorDefaultTemplatesKey = QStringLiteral("VXTableStyleEditorDefaultTemplates");

class VXTableStyleEditor : public VXWindowedStyleEditor,
                           public VXTableAttributesUIControllerOwner,
                           public VXTableUIClient {
public:
    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXTableStyleEditor(VXTableStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXTableStyleEditor() override;
    // Makes the style-set session open this editor for table styles.
    static void registerWithStyleSetEditor();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    void saveChanges() override;
    void adjustToCurrentStyle() override;

    // The type whose attributes the controls edit; the sample frames all
    // cells instead when its template has none of it.
    VXTableCellType currentCellType() const { return currentCellType_; }
    void setCurrentCellType(VXTableCellType type);
    // The warning shown, empty when there is none.
    QString cellTypeWarning() const;
    // Raises the shown template's counts to what the current type needs.
    void addMissingRowsOrColumns();
    // Templates: chosen by index (past the end: nothing), a copy of the
    // shown one added under the name, the shown one deleted after asking
    // (the last one never: a beep).
    void chooseTemplate(uint64_t index);
    void newTemplate(const QString& name);
    void deleteTemplate();

    // The template index remembered for the style, limited to its templates.
    uint64_t defaultTemplateIndex() const;
    void setDefaultTemplateIndex(uint64_t index);

    // ---- VXTableAttributesUIControllerOwner (the embedded controls) ----
    bool uiEnabledForUIControllr(VXTableAttributesUIController*) override { return true; }
    VXGridSize tableGridSizeForUIController(VXTableAttributesUIController*) override;
    void setTableGridSizeForUIController(VXGridSize size, VXTableAttributesUIController*) override;
    VXGridSize tableSelectionGridSizeForUIController(VXTableAttributesUIController*) override { return {-1, -1}; }
    pf::Ref<pf::Object> tableSelectionPointWidthForUIController(VXTableAttributesUIController*) override;
    void setTableSelectionPointWidthForUIController(const pf::Object* width, VXTableAttributesUIController*) override;
    double relativeTablePositionForUIController(VXTableAttributesUIController*) override;
    void setRelativeTablePositionForUIController(double position, VXTableAttributesUIController*) override;
    pf::Ref<pf::Dictionary> tableConfigurationAttributesForUIController(VXTableAttributesUIController*) override;
    void addTableConfigurationAttributesForUIController(const pf::Dictionary* attributes,
                                                        VXTableAttributesUIController*) override;
    pf::Ref<pf::Dictionary> tableStylingAttributesForUIController(VXTableAttributesUIController*) override;
    void addTableStylingAttributesForUIController(const pf::Dictionary* attributes, VXTableAttributesUIController*) override;
    pf::Ref<pf::Dictionary> multicellAttributesForUIController(VXTableAttributesUIController*) override;
    void addMulticellellAttributesForUIController(const pf::Dictionary* attributes, VXTableAttributesUIController*) override;
    std::vector<pf::Ref<VXCellBorder>> cellBordersForUIController(VXTableAttributesUIController*) override;
    void applyTableBordersForUIController(const BorderModification& modification, VXTableAttributesUIController*) override;
    VXStyleEnvironment* styleEnvironmentForUIController(VXTableAttributesUIController*) override;
    pf::Ref<pf::Dictionary> tableCellCharacterAttributesForUIController(VXTableAttributesUIController*) override;
    void setTableCellCharacterAttributesForUIController(const pf::Dictionary* attributes,
                                                        VXTableAttributesUIController*) override;
    pf::Ref<pf::Dictionary> tableCellParagraphAttributesForUIController(VXTableAttributesUIController*) override;
    void setTableCellParagraphAttributesForUIController(const pf::Dictionary* attributes,
                                                        VXTableAttributesUIController*) override;

    // ---- VXTableUIClient (the table palette while a session runs) ----
    VXGridSize tableGridSize() override { return tableGridSizeForUIController(nullptr); }
    void setTableGridSize(VXGridSize size) override { setTableGridSizeForUIController(size, nullptr); }
    // The width edits concern the whole table, whatever cells are framed.
    VXGridSize tableSelectionGridSize() override { return {-1, -1}; }
    double tableSelectionPointWidth() override;
    void setTableSelectionPointWidth(double value, bool relative) override;
    double relativeTablePosition() override { return relativeTablePositionForUIController(nullptr); }
    void setRelativeTablePosition(double position) override { setRelativeTablePositionForUIController(position, nullptr); }
    pf::Ref<pf::Dictionary> tableConfigurationAttributes() override
    {
        return tableConfigurationAttributesForUIController(nullptr);
    }
    void addTableConfigurationAttributes(const pf::Dictionary* attributes) override
    {
        addTableConfigurationAttributesForUIController(attributes, nullptr);
    }
    pf::Ref<pf::Dictionary> tableStylingAttributes() override { return tableStylingAttributesForUIController(nullptr); }
    void addTableStylingAttributes(const pf::Dictionary* attributes) override
    {
        addTableStylingAttributesForUIController(attributes, nullptr);
    }
    // "Select All Cells", the four "Add Row/Column" commands (the sample
    // grows before its footer rows and trailing columns either way) and
    // "Remove Text Formatting"; no other.
    bool canPerformTableCommand(int32_t command) override;
    void performTableCommand(int32_t command) override;
    void hasEdgesVerticalHorizontal(bool* vertical, bool* horizontal) override;
    std::vector<pf::Ref<VXCellBorder>> cellBordersInBorderSet(uint64_t set) override;
    void applyCellBordersOnBordersInSet(const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification,
                                        uint64_t set) override;
    pf::Ref<pf::Dictionary> multicellAttributes() override;
    void addMulticellAttributes(const pf::Dictionary* attributes) override;
    VXStyleEnvironment* styleEnvironment() override { return styleEnvironmentForUIController(nullptr); }
    pf::Ref<pf::Dictionary> cellCharacterAttributes() override;
    void setCellCharacterAttributes(const pf::Dictionary* attributes) override;
    pf::Ref<pf::Dictionary> cellParagraphAttributes() override;
    void setCellParagraphAttributes(const pf::Dictionary* attributes) override;

    // A double click on a sample cell whose text holds a table formula: the
    // formula's popover edits its code, and a confirmed change goes into the
    // cell's text in the working copy's template (its first formula, where
    // a cell holds several).
    void editTableFormulaOfSampleCell(VXGridPoint cell);
    // A double click on another sample cell: a field over the cell edits its
    // text as plain text, each change written into the working copy's
    // template at once (in the attributes of the text's first character);
    // Return or the focus leaving closes it. A cell of several paragraphs
    // or with pictures is not opened (a beep).
    void editTextOfSampleCell(VXGridPoint cell);

    // ---- for the tests ----
    VXTableFormulaEditPopover* formulaEditorPopover() const { return formulaEditorPopover_.get(); }
    pf::ui::TextField* cellTextField() const { return cellTextField_; }
    VXTableStyle* workingCopy() const { return working_.get(); }
    VXTableStyleSampleView* sampleView() const { return sample_; }
    VXTableAttributesUIController* attributeWidgets() const { return attributeWidgets_.get(); }
    VXTableStyleBorderTypeSelector* borderTypeSelector() const { return borderTypes_; }
    pf::ui::PopUpButton* cellTypePopup() const { return cellTypePopup_; }
    VXAppearanceImageView* cellTypeIcon() const { return cellTypeIcon_; }
    pf::ui::PopUpButton* templatePopup() const { return templatePopup_; }
    // Asked before a template is deleted; true goes on (the alert unless set).
    std::function<bool(const QString& templateName)> confirmDeleteTemplate;
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXTableStyleEditor&)> didShow;

    const char* className() const override { return "VXTableStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override;
    void resignFromPalettes() override;
    void storeSampleSettings() override;
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    // False for a style of a locked set, whose alert then follows (one
    // for the changes of one event).
    bool mayChange();
    void didModifyStyle();
    // The shown template as a copy to change, and the copy put in its place.
    pf::Ref<VXMutableTableTemplate> mutableCurrentTemplate() const;
    void replaceCurrentTemplate(VXMutableTableTemplate* changed);
    // The cell-type override: the attributes into the current type's.
    void applyCellTypeAttributes(const pf::Dictionary* attributes);
    pf::Ref<VXResolvedTableCellAttributes> currentCellTypeAttributes() const;
    void rebuildCellTypePopup(bool isRTL, bool force);
    void rebuildTemplatesPopup();
    void showSample();
    // The palette's cell edits: the sample's type taken first, the edit run
    // on the sample's cells of it, and what those cells then share given
    // to the copy as that type's attributes.
    void editSampleCells(const std::function<void(VXEditableTable& table, VXGridRect region)>& edit);
    // The popover's confirmed formula into the cell, while the cell still
    // holds the formula it was opened on.
    void replaceTableFormulaOfSampleCell(VXGridPoint cell, const VXTableFormula* opened, const VXTableFormula* edited);
    void writeCellTextField();
    void closeCellTextField();
    void placeCellTextField();

    pf::Ref<VXTableStyle> original_;
    pf::Ref<VXTableStyle> working_;
    pf::Ref<VXDocumentStyleEnvironment> environment_;
    VXTableCellType currentCellType_ = VXTableCellTypeTable;
    bool cellTypePopupLastWasRTL_ = false;
    bool cellTypePopupBuilt_ = false;
    bool lockedAlertPending_ = false;
    VXTableStyleSampleView* sample_ = nullptr;
    pf::ui::PopUpButton* cellTypePopup_ = nullptr;
    VXLabelView* cellTypeDescription_ = nullptr;
    VXAppearanceImageView* cellTypeIcon_ = nullptr;
    VXLabelView* cellTypeWarningText_ = nullptr;
    VXBlockBasedButton* cellTypeWarningButton_ = nullptr;
    pf::ui::PopUpButton* templatePopup_ = nullptr;
    VXBlockBasedButton* newTemplateButton_ = nullptr;
    VXBlockBasedButton* deleteTemplateButton_ = nullptr;
    VXTableStyleBorderTypeSelector* borderTypes_ = nullptr;
    // Its controls stand in views of the window.
    std::unique_ptr<VXTableAttributesUIController> attributeWidgets_;
    pf::Ref<VXTableFormulaEditPopover> formulaEditorPopover_;
    // A subview of the sample while a cell's text is typed into.
    pf::ui::TextField* cellTextField_ = nullptr;
    VXGridPoint cellTextFieldCell_{0, 0};
    uint64_t cellTextFieldTemplate_ = 0;
    // Gone with the editor: a popover closing after it finds nothing to write to.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
