#pragma once
// What the image and text-box popovers share: number fields whose typed
// text takes effect when their editing ends, and the frame section — the
// frame's stroke and fill pickers, opacity, corner radius, placement
// (inline or floating), line fit and baseline, and how text wraps around
// the object. Each control writes the popover's copy of the object and
// then calls didChangeObject, which hands the copy to the opener.

#include "palettes/objects/VXGraphicObjectEditPopover.h"

#include "attributes/measures/VXMeasureUnitFormatter.h"

#include "pf/Geometry.h"
#include "pf/Object.h"
#include "pf/ui/View.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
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

class VXFramedObjectEditPopover : public VXGraphicObjectEditPopover {
public:
    // Shows the pane of the placement, selects the button of the wrap type
    // and enables the wrap controls unless the type is "none".
    void adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(bool floating, int32_t type, double space);
    // The floating pane's five buttons, then the inline pane's six.
    std::array<VXSquareButton*, 11> allAlignmentButtons() const { return wrapButtons_; }

    // ---- outlets of the frame section ----
    VXStrokeAttributesPickerButton* frameStrokeAttributesPickerButton() const { return frameStrokeAttributesPickerButton_; }
    VXFillAttributesPickerButton* fillAttributesPickerButton() const { return fillAttributesPickerButton_; }
    pf::ui::TextField* alphaField() const { return alphaField_; }
    pf::ui::Slider* alphaSlider() const { return alphaSlider_; }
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

    // ---- control actions of the frame section ----
    void frameStrokeAttributesAction();
    void fillAttributesAction();
    void alphaFieldAction();
    // Sent once the knob is let go, so a drag is one change.
    void alphaSliderAction();
    void cornerRadiusAction(std::optional<double> stepped);
    void adjustLineToFitAction();
    void verticalPositionAction();
    void placmentTypeRadioAction(int column);
    void causesWrapAction();
    void wrapAroundAction(VXSquareButton& button);
    void wrapAroundExtraSpaceAction(std::optional<double> stepped);

protected:
    // The object's copy changed: ends pending typing, refills the controls
    // and hands the copy to the opener (once, however the change came).
    void didChangeObject();
    // Fills every control from the popover's copy.
    virtual void refillControls() = 0;

    // The panes not on show go first: their buttons call back into the popover.
    void releaseWrapPanes();

    // ---- number fields ----
    // A field whose action runs when its editing ends with a text other than
    // the one last shown; read and shown through the formatter, when given.
    pf::ui::TextField* addField(pf::ui::View* parent, const pf::Rect& frame, std::function<void()> action,
                                VXMeasureUnitFormatter* formatter = nullptr);
    void setFormatter(pf::ui::TextField* field, VXMeasureUnitFormatter* formatter) { formatters_[field] = formatter; }
    // The field's number through its formatter; none when refused, with
    // the reason shown at the field (and the beep), which shows its old
    // text again.
    std::optional<float> typedNumber(pf::ui::TextField* field);
    void show(pf::ui::TextField* field, double value, bool enabled);
    void showText(pf::ui::TextField* field, const QString& text, bool enabled);
    // Runs the action of every field whose text differs from what it shows.
    void endEditing();
    // Ends the editing of the field that has the keyboard focus; false when none has.
    bool endEditingOfFocusedField(pf::ui::View* content);

    // ---- building the frame section ----
    // The frame and fill pickers, one row each from `row`.
    void addFramePickers(pf::ui::View* root, double height, int row, double fieldX);
    // Opacity as a field, "%" and a slider across the row.
    void addOpacity(pf::ui::View* root, double width, double height, int row, double fieldX,
                    VXMeasureUnitFormatter* formatter);
    // "Corner:", the corner radius field and its stepper.
    void addCornerRadius(pf::ui::View* root, double height, int row, double labelX, double labelWidth, double fieldX,
                         VXMeasureUnitFormatter* formatter);
    // From `row` on: the separator, the placement radio, line fit and
    // baseline, the wrap checkbox, the wrap panes and the extra space.
    void addPlacementAndWrap(pf::ui::View* root, double width, double height, int row, double baselineWidth,
                             VXMeasureUnitFormatter* offsetFormatter, VXMeasureUnitFormatter* spaceFormatter);
    // What the section sets once its views are made: the inline pane shown,
    // the steppers' ranges, the separator's colour and the pickers' titles.
    void awakeFrameSection(const QString& fillTitle, const QString& frameTitle);
    // A label of the popover's small type.
    static pf::ui::View* addLabel(pf::ui::View* root, double height, int row, double x, double width, const char* text);
    static VXParagraphStepper* addStepper(pf::ui::View* root, double height, int row, double x, std::function<void()> action);

    // ---- filling the frame section ----
    void adjustFrameSection(const VXGraphicObject* object);
    void selectPlacementColumn(int column, bool enabled);

    std::map<pf::ui::TextField*, std::function<void()>> fieldActions_;
    // The text each field was last given; a field left as shown sends nothing.
    std::map<pf::ui::TextField*, QString> shownTexts_;
    // What each field showed before the text whose editing last ended.
    std::map<pf::ui::TextField*, QString> previousTexts_;
    // Typing in a field, before its editing ends.
    std::function<void(pf::ui::TextField*)> textDidChange_;

private:
    std::optional<float> refuse(pf::ui::TextField* field, const QString& why);
    pf::ui::View* addWrapPane(const std::vector<int32_t>& types, bool floating);
    void refillWrapControls();

    bool applyingChange_ = false;
    std::map<pf::ui::TextField*, VXMeasureUnitFormatter*> formatters_;
    std::unique_ptr<pf::ui::View> ownedFloatingPane_, ownedInlinePane_;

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
    VXCheckboxButton* causesWrapCheckbox_ = nullptr;
    pf::ui::View* wrapAroundPane_ = nullptr;
    pf::ui::View* wrapAroundFloatingPane_ = nullptr;
    pf::ui::View* wrapAroundInlinePane_ = nullptr;
    std::array<VXSquareButton*, 11> wrapButtons_{};
    pf::ui::TextField* wrapAroundExtraSpaceField_ = nullptr;
    VXParagraphStepper* wrapAroundExtraSpaceStepper_ = nullptr;
    VXSimpleColorView* popover_separator_ = nullptr;
};
