#pragma once
// The popover that edits a text box in place: its frame size, frame stroke,
// fill, opacity, padding, corner radius, line fit and vertical position,
// its placement and how text wraps around it. Every control writes the
// popover's copy of the box and hands it to the opener at once; closing
// writes nothing.

#include "ui/palettes/objects/VXGraphicObjectEditPopover.h"

#include "model/attributes/measures/VXMeasureUnitFormatter.h"
#include "model/structures/objects/VXTextBox.h"

#include "pf/Object.h"
#include "pf/ui/View.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pf::ui {
class Slider;
class TextField;
}
class VXCheckboxButton;
class VXFillAttributesPickerButton;
class VXParagraphStepper;
class VXSimpleColorView;
class VXSquareButton;
class VXStrokeAttributesPickerButton;

class VXTextBoxEditPopover : public VXGraphicObjectEditPopover {
public:
    static constexpr double kWidth = 300;
    static constexpr double kHeight = 310;

    VXTextBoxEditPopover();
    ~VXTextBoxEditPopover() override;

    VXTextBox* textbox() const { return pf::as<VXTextBox>(graphicObject()); }

    // The editor view, made and set up on the first call and handed to the
    // popover that shows it; later calls hand out nothing, the view being
    // placed already. editorView() stays valid while the popover lives.
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    pf::ui::View* editorView() const { return editorView_; }
    void willShowPopover() override;
    // Return in a field ends its editing and leaves the popover open.
    void didShowPopover() override;
    void willCallCompletion() override;

    // Fills every control from the box.
    void adjustToTextBox(const VXTextBox* box);
    // Shows the pane of the placement, selects the button of the wrap type
    // and enables the wrap controls unless the type is "none".
    void adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(bool floating, int32_t type, double space);
    // Ends pending typing, refills the controls and calls the apply block.
    void didChangeTextBox();
    // The floating pane's five buttons, then the inline pane's six.
    std::array<VXSquareButton*, 11> allAlignmentButtons() const;

    // ---- outlets ----
    pf::ui::TextField* width() const { return width_; }
    pf::ui::TextField* height() const { return height_; }
    VXStrokeAttributesPickerButton* frameStrokeAttributesPickerButton() const { return frameStrokeAttributesPickerButton_; }
    VXFillAttributesPickerButton* fillAttributesPickerButton() const { return fillAttributesPickerButton_; }
    pf::ui::TextField* alphaField() const { return alphaField_; }
    pf::ui::Slider* alphaSlider() const { return alphaSlider_; }
    pf::ui::TextField* paddingField() const { return paddingField_; }
    VXParagraphStepper* paddingStepper() const { return paddingStepper_; }
    pf::ui::TextField* cornerRadiusField() const { return cornerRadiusField_; }
    VXParagraphStepper* cornerRadiusStepper() const { return cornerRadiusStepper_; }
    VXCheckboxButton* adjustLineToFit() const { return adjustLineToFit_; }
    pf::ui::TextField* verticalPosition() const { return verticalPosition_; }
    // The two columns of the placement radio: inline, floating.
    VXCheckboxButton* placmentTypeRadioCell(int column) const { return placmentTypeRadio_[column]; }
    int placmentTypeRadioSelectedColumn() const { return placementColumn_; }
    VXCheckboxButton* causesWrapCheckbox() const { return causesWrapCheckbox_; }
    pf::ui::View* wrapAroundPane() const { return wrapAroundPane_; }
    pf::ui::View* wrapAroundFloatingPane() const { return wrapAroundFloatingPane_; }
    pf::ui::View* wrapAroundInlinePane() const { return wrapAroundInlinePane_; }
    pf::ui::TextField* wrapAroundExtraSpaceField() const { return wrapAroundExtraSpaceField_; }
    VXParagraphStepper* wrapAroundExtraSpaceStepper() const { return wrapAroundExtraSpaceStepper_; }
    VXSimpleColorView* popoverSeparator() const { return popover_separator_; }

    // ---- control actions ----
    void widthAction();
    void heightAction();
    void frameStrokeAttributesAction();
    void fillAttributesAction();
    void alphaAction(pf::ui::TextField* field);
    // Sent once the knob is let go, so a drag is one change.
    void alphaSliderAction();
    void paddingAction(std::optional<double> stepped);
    void cornerRadiusAction(std::optional<double> stepped);
    void adjustLineToFitAction();
    void verticalPositionAction();
    void placmentTypeRadioAction(int column);
    void causesWrapAction();
    void wrapAroundAction(VXSquareButton& button);
    void wrapAroundExtraSpaceAction(std::optional<double> stepped);

private:
    void loadEditorView();
    void awakeFromNib();
    pf::ui::TextField* addField(pf::ui::View* parent, const pf::Rect& frame, std::function<void()> action);
    pf::ui::View* addWrapPane(const std::vector<int32_t>& types, bool floating);
    // The field's number through its formatter; none when refused.
    std::optional<float> typedNumber(pf::ui::TextField* field) const;
    void show(pf::ui::TextField* field, double value, bool enabled);
    void enableField(pf::ui::TextField* field, bool enabled);
    // Runs the action of every field whose text differs from what it shows.
    void endEditing();
    void selectPlacementColumn(int column, bool enabled);
    // Ends the editing of the field that has the keyboard focus; false when none has.
    bool endEditingOfFocusedField();

    bool applyingChange_ = false;
    std::unique_ptr<pf::ui::View> ownedEditorView_;
    pf::ui::View* editorView_ = nullptr;
    std::unique_ptr<pf::ui::View> ownedFloatingPane_, ownedInlinePane_;
    pf::Ref<VXMeasureUnitFormatter> sizeFormatter_, offsetFormatter_, spaceFormatter_, percentFormatter_;
    std::map<pf::ui::TextField*, VXMeasureUnitFormatter*> formatters_;
    std::map<pf::ui::TextField*, std::function<void()>> fieldActions_;
    // The text each field was last given; a field left as shown sends nothing.
    std::map<pf::ui::TextField*, QString> shownTexts_;

    pf::ui::TextField* width_ = nullptr;
    pf::ui::TextField* height_ = nullptr;
    VXStrokeAttributesPickerButton* frameStrokeAttributesPickerButton_ = nullptr;
    VXFillAttributesPickerButton* fillAttributesPickerButton_ = nullptr;
    pf::ui::TextField* alphaField_ = nullptr;
    pf::ui::Slider* alphaSlider_ = nullptr;
    pf::ui::TextField* paddingField_ = nullptr;
    VXParagraphStepper* paddingStepper_ = nullptr;
    pf::ui::TextField* cornerRadiusField_ = nullptr;
    VXParagraphStepper* cornerRadiusStepper_ = nullptr;
    VXCheckboxButton* adjustLineToFit_ = nullptr;
    pf::ui::TextField* verticalPosition_ = nullptr;
    std::array<VXCheckboxButton*, 2> placmentTypeRadio_{};
    int placementColumn_ = 0;
    VXCheckboxButton* causesWrapCheckbox_ = nullptr;
    pf::ui::View* wrapAroundPane_ = nullptr;
    pf::ui::View* wrapAroundFloatingPane_ = nullptr;
    pf::ui::View* wrapAroundInlinePane_ = nullptr;
    std::array<VXSquareButton*, 11> wrapButtons_{};
    pf::ui::TextField* wrapAroundExtraSpaceField_ = nullptr;
    VXParagraphStepper* wrapAroundExtraSpaceStepper_ = nullptr;
    VXSimpleColorView* popover_separator_ = nullptr;
};
