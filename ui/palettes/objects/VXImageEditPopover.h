#pragma once
// The popover that edits a picture or an equation in place: its frame size,
// proportions, fitting and scale, frame stroke, fill, opacity, corner
// radius, line fit and vertical position, its placement and how text wraps
// around it, its cross-reference target (typed, or an ID only references
// use, chosen in a popup) and its title. Every control writes
// the popover's copy of the image and hands it to the opener at once;
// closing writes only a title typed without Return.

#include "ui/palettes/objects/VXGraphicObjectEditPopover.h"

#include "model/attributes/measures/VXMeasureUnitFormatter.h"
#include "model/structures/crossrefs/VXXRefMap.h"
#include "model/structures/objects/VXInlineImage.h"

#include "pf/Object.h"
#include "pf/ui/View.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pf::ui {
class PopUpButton;
class Slider;
class TextField;
} // namespace pf::ui
class VXAssignVirtualTargetPopup;
class VXCheckboxButton;
class VXFillAttributesPickerButton;
class VXLabelView;
class VXLinkButton;
class VXParagraphStepper;
class VXSimpleColorView;
class VXSquareButton;
class VXStrokeAttributesPickerButton;

class VXImageEditPopover : public VXGraphicObjectEditPopover {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 470;
    // Frames are never typed smaller than this, in points.
    static constexpr double kMinimumSide = 2;

    VXImageEditPopover();
    ~VXImageEditPopover() override;

    VXInlineImage* image() const { return pf::as<VXInlineImage>(graphicObject()); }
    // Read by the set-up, so the opener sets it before the popover shows.
    VXXRefMap* xrefMap() const { return xrefMap_.get(); }
    void setXrefMap(VXXRefMap* map) { xrefMap_ = pf::Ref<VXXRefMap>(map); }
    bool wantsToEditEquation() const { return wantsToEditEquation_; }
    void setWantsToEditEquation(bool wants) { wantsToEditEquation_ = wants; }

    // The editor view, made and set up on the first call and handed to the
    // popover that shows it; later calls hand out nothing.
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    pf::ui::View* editorView() const { return editorView_; }
    void willShowPopover() override;
    // Return in a field ends its editing and leaves the popover open.
    void didShowPopover() override;
    // A title typed without Return is still written.
    void willCallCompletion() override;

    // Fills every control from the image.
    void adjustToImage(const VXInlineImage* image);
    void adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(bool floating, int32_t type, double space);
    // Ends pending typing, refills the controls and calls the apply block.
    void didChangeImage();
    // A size with a side below the minimum raised to it, keeping the
    // proportions of the natural size when they are constrained.
    static pf::Size limitNewImageSizeOldSizeConstrainProportions(pf::Size newSize, pf::Size oldSize, bool constrain);
    // The floating pane's five buttons, then the inline pane's six.
    std::array<VXSquareButton*, 11> allAlignmentButtons() const { return wrapButtons_; }

    // ---- outlets ----
    pf::ui::TextField* width() const { return width_; }
    pf::ui::TextField* height() const { return height_; }
    VXSquareButton* constrainProportionsButton() const { return constrainProportionsButton_; }
    const QString& constrainProportionsImageName() const { return constrainImageName_; }
    pf::ui::PopUpButton* fittingTypePopup() const { return fittingTypePopup_; }
    pf::ui::TextField* xScale() const { return xScale_; }
    pf::ui::TextField* yScale() const { return yScale_; }
    VXStrokeAttributesPickerButton* frameStrokeAttributesPickerButton() const { return frameStrokeAttributesPickerButton_; }
    VXFillAttributesPickerButton* fillAttributesPickerButton() const { return fillAttributesPickerButton_; }
    pf::ui::TextField* alphaField() const { return alphaField_; }
    pf::ui::Slider* alphaSlider() const { return alphaSlider_; }
    pf::ui::TextField* cornerRadiusField() const { return cornerRadiusField_; }
    VXParagraphStepper* cornerRadiusStepper() const { return cornerRadiusStepper_; }
    VXCheckboxButton* adjustLineToFit() const { return adjustLineToFit_; }
    pf::ui::TextField* verticalPosition() const { return verticalPosition_; }
    VXCheckboxButton* placmentTypeRadioCell(int column) const { return placmentTypeRadio_[column]; }
    int placmentTypeRadioSelectedColumn() const { return placementColumn_; }
    VXCheckboxButton* imageCausesWrapCheckbox() const { return imageCausesWrapCheckbox_; }
    pf::ui::View* wrapAroundPane() const { return wrapAroundPane_; }
    pf::ui::View* wrapAroundFloatingPane() const { return wrapAroundFloatingPane_; }
    pf::ui::View* wrapAroundInlinePane() const { return wrapAroundInlinePane_; }
    pf::ui::TextField* wrapAroundExtraSpaceField() const { return wrapAroundExtraSpaceField_; }
    VXParagraphStepper* wrapAroundExtraSpaceStepper() const { return wrapAroundExtraSpaceStepper_; }
    pf::ui::TextField* xRefTargetIDField() const { return xRefTargetIDField_; }
    VXLinkButton* xRefSetButton() const { return xRefSetButton_; }
    VXLabelView* xRefNotUniqueCaption() const { return xRefNotUniqueCaption_; }
    VXAssignVirtualTargetPopup* assignVirtualTargetID() const { return assignVirtualTargetID_; }
    pf::ui::TextField* imageTitleField() const { return imageTitleField_; }
    VXLinkButton* editEquationButton() const { return editEquationButton_; }
    VXLabelView* popoverTitle() const { return popoverTitle_; }

    // ---- control actions ----
    void widthAction();
    void heightAction();
    void constrainProportionsAction();
    void fittingTypeAction();
    void xScaleAction();
    void yScaleAction();
    void frameStrokeAttributesAction();
    void fillAttributesAction();
    void alphaAction();
    // Sent once the knob is let go, so a drag is one change.
    void alphaSliderAction();
    void cornerRadiusAction(std::optional<double> stepped);
    void adjustLineToFitAction();
    void verticalPositionAction();
    void placmentTypeRadioAction(int column);
    void imageCausesWrapAction();
    void wrapAroundAction(VXSquareButton& button);
    void wrapAroundExtraSpaceAction(std::optional<double> stepped);
    // Typing in a field; marks a new title, offers to set a new target.
    void controlTextDidChange(pf::ui::TextField* field);
    void xRefSetButtonAction();
    // A virtual target chosen in the popup is set as the target ID at once.
    void assignVirtualTargetIDAction();
    void imageTitleFieldAction();
    void editEquationAction();

private:
    void loadEditorView();
    void awakeFromNib();
    pf::ui::TextField* addField(pf::ui::View* parent, const pf::Rect& frame, std::function<void()> action,
                                VXMeasureUnitFormatter* formatter);
    pf::ui::View* addWrapPane(const std::vector<int32_t>& types, bool floating);
    std::optional<float> typedNumber(pf::ui::TextField* field) const;
    void show(pf::ui::TextField* field, double value, bool enabled);
    void showText(pf::ui::TextField* field, const QString& text, bool enabled);
    void endEditing();
    bool endEditingOfFocusedField();
    void selectPlacementColumn(int column, bool enabled);
    void setFrameSizeLimited(pf::Size size);
    void scaleAction(bool horizontal, pf::ui::TextField* field);
    int32_t wrapType() const;
    void refillWrapControls();

    pf::Ref<VXXRefMap> xrefMap_;
    bool wantsToEditEquation_ = false;
    bool applyingChange_ = false;
    bool titleChanged_ = false;
    std::unique_ptr<pf::ui::View> ownedEditorView_;
    pf::ui::View* editorView_ = nullptr;
    std::unique_ptr<pf::ui::View> ownedFloatingPane_, ownedInlinePane_;
    pf::Ref<VXMeasureUnitFormatter> sizeFormatter_, offsetFormatter_, spaceFormatter_, percentFormatter_;
    std::map<pf::ui::TextField*, VXMeasureUnitFormatter*> formatters_;
    std::map<pf::ui::TextField*, std::function<void()>> fieldActions_;
    std::map<pf::ui::TextField*, QString> shownTexts_;
    QString constrainImageName_;

    VXLabelView* popoverTitle_ = nullptr;
    pf::ui::TextField* width_ = nullptr;
    pf::ui::TextField* height_ = nullptr;
    VXSquareButton* constrainProportionsButton_ = nullptr;
    pf::ui::PopUpButton* fittingTypePopup_ = nullptr;
    pf::ui::TextField* xScale_ = nullptr;
    pf::ui::TextField* yScale_ = nullptr;
    VXStrokeAttributesPickerButton* frameStrokeAttributesPickerButton_ = nullptr;
    VXFillAttributesPickerButton* fillAttributesPickerButton_ = nullptr;
    pf::ui::TextField* alphaField_ = nullptr;
    pf::ui::Slider* alphaSlider_ = nullptr;
    pf::ui::TextField* cornerRadiusField_ = nullptr;
    VXParagraphStepper* cornerRadiusStepper_ = nullptr;
    VXCheckboxButton* adjustLineToFit_ = nullptr;
    pf::ui::TextField* verticalPosition_ = nullptr;
    std::array<VXCheckboxButton*, 2> placmentTypeRadio_{};
    int placementColumn_ = 0;
    VXCheckboxButton* imageCausesWrapCheckbox_ = nullptr;
    pf::ui::View* wrapAroundPane_ = nullptr;
    pf::ui::View* wrapAroundFloatingPane_ = nullptr;
    pf::ui::View* wrapAroundInlinePane_ = nullptr;
    std::array<VXSquareButton*, 11> wrapButtons_{};
    pf::ui::TextField* wrapAroundExtraSpaceField_ = nullptr;
    VXParagraphStepper* wrapAroundExtraSpaceStepper_ = nullptr;
    pf::ui::TextField* xRefTargetIDField_ = nullptr;
    VXLinkButton* xRefSetButton_ = nullptr;
    VXLabelView* xRefNotUniqueCaption_ = nullptr;
    VXAssignVirtualTargetPopup* assignVirtualTargetID_ = nullptr;
    pf::ui::TextField* imageTitleField_ = nullptr;
    VXLinkButton* editEquationButton_ = nullptr;
    VXSimpleColorView* popover_separator_ = nullptr;
};
