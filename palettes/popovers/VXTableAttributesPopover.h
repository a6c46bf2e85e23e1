#pragma once
// The table under the caret, or the table object selected, edited in a
// popover beside it: a style row (the table style, with save, new and
// delete) above the same table attributes controls the table palette
// shows, and the edge selector that chooses which borders the border
// picker edits. Every read and write of the controls goes straight to the
// popover's table editor; the writes that change what the controls show
// have the popover read everything again.

#include "controls/popovers/VXPopover.h"
#include "palettes/tables/VXTableAttributesUIController.h"
#include "palettes/tables/VXTableAttributesUIControllerOwner.h"
#include "palettes/tables/VXTableEdgeSelector.h"

#include <memory>

class VXBlockBasedButton;
class VXStyleNameCombo;
class VXTableStyleUIClient;
class VXTableUIClient;

class VXTableAttributesPopover : public VXPopoverController,
                                 public VXTableAttributesUIControllerOwner,
                                 public VXTableEdgeSelectorTarget {
public:
    VXTableAttributesPopover();
    ~VXTableAttributesPopover() override;
    VXTableAttributesPopover(const VXTableAttributesPopover&) = delete;
    VXTableAttributesPopover& operator=(const VXTableAttributesPopover&) = delete;

    // The editor of the table, through its two faces; not owned, and kept
    // alive by the caller while the popover shows.
    void setTableEditor(VXTableUIClient* table, VXTableStyleUIClient* styles);
    VXTableUIClient* tableEditor() const { return table_; }

    // Reads everything again; nothing before the controls are made.
    void adjust();

    // ---- the popover's own controls ----
    void border_edgeSelector(VXTableEdgeSelector& selector) override;
    void styleNameCombo();
    void saveStyleButton();
    void newStyleButton();
    void deleteStyleButton();

    // ---- the controls, once made; for the tests ----
    // Makes the controls without showing the popover.
    pf::ui::View* contentForTesting();
    VXTableAttributesUIController& tableAttributesUIController() { return controller_; }
    VXStyleNameCombo* styleCombo() const { return styleCombo_; }
    VXBlockBasedButton* saveButton() const { return saveButton_; }
    VXBlockBasedButton* newButton() const { return newButton_; }
    VXBlockBasedButton* deleteButton() const { return deleteButton_; }
    VXTableEdgeSelector* edgeSelector() const { return edgeSelector_; }

    // ---- what the controls ask of their owner ----
    bool uiEnabledForUIControllr(VXTableAttributesUIController* controller) override;
    VXGridSize tableGridSizeForUIController(VXTableAttributesUIController* controller) override;
    void setTableGridSizeForUIController(VXGridSize size, VXTableAttributesUIController* controller) override;
    VXGridSize tableSelectionGridSizeForUIController(VXTableAttributesUIController* controller) override;
    pf::Ref<pf::Object> tableSelectionPointWidthForUIController(VXTableAttributesUIController* controller) override;
    void setTableSelectionPointWidthForUIController(const pf::Object* width,
                                                    VXTableAttributesUIController* controller) override;
    double relativeTablePositionForUIController(VXTableAttributesUIController* controller) override;
    void setRelativeTablePositionForUIController(double position, VXTableAttributesUIController* controller) override;
    pf::Ref<pf::Dictionary> tableConfigurationAttributesForUIController(VXTableAttributesUIController* controller) override;
    void addTableConfigurationAttributesForUIController(const pf::Dictionary* attributes,
                                                        VXTableAttributesUIController* controller) override;
    pf::Ref<pf::Dictionary> tableStylingAttributesForUIController(VXTableAttributesUIController* controller) override;
    void addTableStylingAttributesForUIController(const pf::Dictionary* attributes,
                                                  VXTableAttributesUIController* controller) override;
    pf::Ref<pf::Dictionary> multicellAttributesForUIController(VXTableAttributesUIController* controller) override;
    void addMulticellellAttributesForUIController(const pf::Dictionary* attributes,
                                                  VXTableAttributesUIController* controller) override;
    std::vector<pf::Ref<VXCellBorder>> cellBordersForUIController(VXTableAttributesUIController* controller) override;
    void applyTableBordersForUIController(const BorderModification& modification,
                                          VXTableAttributesUIController* controller) override;
    VXStyleEnvironment* styleEnvironmentForUIController(VXTableAttributesUIController* controller) override;
    pf::Ref<pf::Dictionary> tableCellCharacterAttributesForUIController(VXTableAttributesUIController* controller) override;
    void setTableCellCharacterAttributesForUIController(const pf::Dictionary* attributes,
                                                        VXTableAttributesUIController* controller) override;
    pf::Ref<pf::Dictionary> tableCellParagraphAttributesForUIController(VXTableAttributesUIController* controller) override;
    void setTableCellParagraphAttributesForUIController(const pf::Dictionary* attributes,
                                                        VXTableAttributesUIController* controller) override;

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void willShowPopover() override { adjust(); }

private:
    void loadContent();
    // The first of the selected tables' styles, and whether any carries overrides.
    pf::Ref<pf::Object> currentStyle(bool* overridden) const;

    VXTableUIClient* table_ = nullptr;
    VXTableStyleUIClient* styles_ = nullptr;
    VXTableAttributesUIController controller_;
    std::unique_ptr<pf::ui::View> ownedContent_;
    pf::ui::View* content_ = nullptr;
    VXStyleNameCombo* styleCombo_ = nullptr;
    VXBlockBasedButton* saveButton_ = nullptr;
    VXBlockBasedButton* newButton_ = nullptr;
    VXBlockBasedButton* deleteButton_ = nullptr;
    VXTableEdgeSelector* edgeSelector_ = nullptr;
};
