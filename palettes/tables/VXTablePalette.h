#pragma once
// The application's one table attributes surface. It keeps the front table
// editor (the editor of the cell the caret is in registers when it is
// focused, asks for an adjust after each change and resigns when it stops),
// owns the table attributes controls and answers them from that editor, and
// adds what only the palette has: the edge selector that chooses which
// borders the border picker edits, the button of the table commands, and
// two buttons that open the outer
// padding and corner controls ("Alignment & Padding") and the header and
// footer counts ("Header & Footer") in popovers.
//
// Without a front client, or while the palette is disabled, every control
// is off and nothing is written.

#include "palettes/tables/VXTableAttributesUIController.h"
#include "palettes/tables/VXTableAttributesUIControllerOwner.h"
#include "palettes/tables/VXTableEdgeSelector.h"

#include "text-editing/attributes/VXEditUIProvider.h"

#include <memory>
#include <vector>

namespace pf::ui {
class View;
}
class VXPopover;
class VXPopoverButton;
class VXTableCommandPopupButton;

class VXTablePalette : public VXTableUI, public VXTableAttributesUIControllerOwner, public VXTableEdgeSelectorTarget {
public:
    static VXTablePalette& sharedPalette();
    VXTablePalette();
    ~VXTablePalette() override;
    VXTablePalette(const VXTablePalette&) = delete;
    VXTablePalette& operator=(const VXTablePalette&) = delete;

    VXTableUIClient* frontClient() const { return frontClient_; }
    // Made on the first request, showing the front client; its owner is
    // whoever shows it, or this palette while it is not shown.
    pf::ui::View* paletteSurface();

    // None clears the front client, as a resign does.
    void registerFrontTableUIClient(VXTableUIClient* client) override;
    void resignFrontTableUIClient(VXTableUIClient* client) override;
    void adjustForTableUIClient(VXTableUIClient* client) override;

    bool isPaletteEnabled() const { return paletteEnabled_; }
    // Adjusts only when the flag changes.
    void setPaletteEnabled(bool enabled);
    void adjust();

    // ---- the palette's own controls ----
    void border_edgeSelector(VXTableEdgeSelector& selector) override;
    // Sends the command chosen from the command button's menu.
    void command_button();
    void padding_and_corners_button();
    void headers_and_footers_button_action();
    void disposePaddingPopover();
    void disposeHeaderAndFooterPopover();

    // ---- the controls, for the tests ----
    VXTableAttributesUIController& attributesUIController() { return paletteSurface(), controller_; }
    VXTableEdgeSelector* borderEdgeSelector() { return paletteSurface(), edgeSelector_; }
    VXTableCommandPopupButton* commandButton() { return paletteSurface(), commandButton_; }
    VXPopoverButton* paddingAndCornersButton() { return paletteSurface(), paddingButton_; }
    VXPopoverButton* headersAndFootersButton() { return paletteSurface(), headersButton_; }
    VXPopover* paddingAndCornersPopover() const { return paddingPopover_.get(); }
    VXPopover* headersAndFootersPopover() const { return headersPopover_.get(); }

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
    pf::Ref<pf::Dictionary> tableCellCharacterAttributesForUIController(
        VXTableAttributesUIController* controller) override;
    void setTableCellCharacterAttributesForUIController(const pf::Dictionary* attributes,
                                                        VXTableAttributesUIController* controller) override;
    pf::Ref<pf::Dictionary> tableCellParagraphAttributesForUIController(
        VXTableAttributesUIController* controller) override;
    void setTableCellParagraphAttributesForUIController(const pf::Dictionary* attributes,
                                                        VXTableAttributesUIController* controller) override;

private:
    void buildSurface();
    void adjustForClient(VXTableUIClient* client);
    // Writes go to the client only while the palette may edit.
    VXTableUIClient* editableClient() const { return paletteEnabled_ ? frontClient_ : nullptr; }
    void showPopover(std::unique_ptr<VXPopover>& popover, VXPopoverButton* button,
                     std::unique_ptr<pf::ui::View>& content, void (VXTablePalette::*dispose)());
    void disposePopover(std::unique_ptr<VXPopover>& popover, std::unique_ptr<pf::ui::View>& kept, pf::ui::View* content);

    VXTableUIClient* frontClient_ = nullptr;
    bool paletteEnabled_ = true;
    VXTableAttributesUIController controller_;
    std::unique_ptr<pf::ui::View> keptSurface_;
    pf::ui::View* surface_ = nullptr;
    // Each popover's controls, kept here while their popover is not shown.
    std::unique_ptr<pf::ui::View> paddingView_;
    std::unique_ptr<pf::ui::View> headersView_;
    pf::ui::View* paddingContent_ = nullptr;
    pf::ui::View* headersContent_ = nullptr;
    VXTableEdgeSelector* edgeSelector_ = nullptr;
    VXTableCommandPopupButton* commandButton_ = nullptr;
    VXPopoverButton* paddingButton_ = nullptr;
    VXPopoverButton* headersButton_ = nullptr;
    std::unique_ptr<VXPopover> paddingPopover_;
    std::unique_ptr<VXPopover> headersPopover_;
    // Popovers gone from the screen, kept until no call of theirs is running.
    std::vector<std::unique_ptr<VXPopover>> retiredPopovers_;
};
