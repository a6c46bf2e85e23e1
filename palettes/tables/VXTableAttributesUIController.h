#pragma once
// The controls of a table's attributes: its grid size, direction, the
// width of the selected columns, its horizontal position, its header,
// footer, leading and trailing counts and which header rows repeat, the
// colour alternation of its rows, the background, borders, vertical
// alignment, inner padding, outer paddings and corner radii of the
// selected cells, and the character and paragraph attributes of their
// texts. The controller knows which attribute each control shows
// and writes, and nothing more: every read and every write goes to its
// owner. A write does not refresh the controls; the owner's editor applies
// it with undo and has them adjusted again.
//
// The controls are made into views the owner gives, so that the owner
// decides where each group is shown.

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace pf::ui {
class TextField;
class View;
}
class VXCharacterAttributesButton;
class VXParagraphAttributesButton;
class VXColorAlternationAttributesPickerButton;
class VXCornerRadiusCornerSelector;
class VXDirectionButton;
class VXFillAttributesPickerButton;
class VXLabelView;
class VXMeasureUnitFormatter;
class VXOuterPaddingEdgeSelector;
class VXCellPaddingPopup;
class VXCellVerticalAlignmentPopup;
class VXParagraphStepper;
class VXRepeatingHeaderModePopup;
class VXRelativeTablePositionCombo;
class VXStrokeAttributesPickerButton;
class VXTableAttributesUIControllerOwner;

class VXTableAttributesUIController {
public:
    // The count fields, each with a stepper beside it.
    enum class Count { Rows, Columns, HeaderRows, FooterRows, LeadingColumns, TrailingColumns };
    // The cell measures that go to chosen edges or corners.
    enum class CellMeasure { OuterPadding, CornerRadius };

    VXTableAttributesUIController();
    ~VXTableAttributesUIController();
    VXTableAttributesUIController(const VXTableAttributesUIController&) = delete;
    VXTableAttributesUIController& operator=(const VXTableAttributesUIController&) = delete;

    VXTableAttributesUIControllerOwner* owner() const { return owner_; }
    void setOwner(VXTableAttributesUIControllerOwner* owner) { owner_ = owner; }

    // Makes the table's and the cells' controls in `table` from the given
    // row down, the cells' alignment and paddings and their corner radius in
    // `paddings`, the header and footer counts in `headers`. Once.
    void buildControls(pf::ui::View* table, double firstRow, pf::ui::View* paddings, pf::ui::View* headers);
    bool isLoaded() const { return rowCountField_ != nullptr; }

    // Every control from the owner; nothing before the controls are made.
    void adjust();
    // Both selectors choose every edge and corner again.
    void resetSelectors();
    void adjustCellAttributes(bool directionIsRTL, bool uiEnabled);
    void adjustToCellMeasure(CellMeasure which, const pf::Dictionary* cells, bool directionIsRTL, bool uiEnabled);

    // ---- the actions, one per control ----
    void countAction(Count count, bool fromStepper);
    void directionButtonAction();
    void colorAlternationAttributesPickerButtonAction();
    void cellBorderAttributesPickerAction();
    void cellBackgroundAttributesPickerAction();
    void repeatingHeaderModePopupAction();
    void cellVerticalAlignmentPopupAction();
    void cellInnerPaddingPopupAction();
    void cellMeasureSelectorAction(CellMeasure which);
    void cellMeasureValueAction(CellMeasure which, bool fromStepper);
    void widthFieldAction();
    void positionComboAction();
    void characterAttributesButtonAction();
    void paragraphAttributesButtonAction();

    // The caption over the width field for that many selected columns.
    static QString widthCaptionForSelectionWidth(int64_t columns);
    static QString keyOfCount(Count count);

    // ---- the controls, for the owner's layout and the tests ----
    pf::ui::TextField* countField(Count count) const { return countFields_[int(count)]; }
    VXParagraphStepper* countStepper(Count count) const { return countSteppers_[int(count)]; }
    VXDirectionButton* directionButton() const { return directionButton_; }
    VXColorAlternationAttributesPickerButton* colorAlternationAttributesPickerButton() const { return alternation_; }
    VXStrokeAttributesPickerButton* cellBorderAttributesPicker() const { return borderPicker_; }
    VXFillAttributesPickerButton* cellBackgroundAttributesPicker() const { return backgroundPicker_; }
    VXRepeatingHeaderModePopup* repeatingHeaderModePopup() const { return repeatingHeaderMode_; }
    VXCellVerticalAlignmentPopup* cellVerticalAlignmentPopup() const { return verticalAlignment_; }
    VXCellPaddingPopup* cellInnerPaddingPopup() const { return innerPadding_; }
    VXOuterPaddingEdgeSelector* cellOuterPaddingBorderSelector() const { return outerPaddingSelector_; }
    VXCornerRadiusCornerSelector* cellCornerRadiusCornerSelector() const { return cornerSelector_; }
    pf::ui::TextField* cellMeasureField(CellMeasure which) const { return measureFields_[int(which)]; }
    VXParagraphStepper* cellMeasureStepper(CellMeasure which) const { return measureSteppers_[int(which)]; }
    pf::ui::TextField* widthField() const { return widthField_; }
    VXLabelView* widthFieldCaption() const { return widthCaption_; }
    VXRelativeTablePositionCombo* positionCombo() const { return positionCombo_; }
    // The character and the paragraph attributes of the cell texts.
    VXCharacterAttributesButton* characterAttributesButton() const { return characterAttributesButton_; }
    VXParagraphAttributesButton* paragraphAttributesButton() const { return paragraphAttributesButton_; }
    // Fields are editable exactly while they are on.
    bool isFieldEnabled(const pf::ui::TextField* field) const;

private:
    // The names screen readers read for the controls no label beside them
    // names (fields and steppers stand between their label and the next).
    void nameControls();
    bool uiEnabled();
    void setFieldEnabled(pf::ui::TextField* field, bool enabled);
    void showText(pf::ui::TextField* field, const QString& text);
    // The field still reads what the controller last wrote into it.
    bool isUnchanged(const pf::ui::TextField* field) const;
    void showCount(Count count, uint64_t value, bool enabled);
    // The model keys of the chosen edges or corners; none when none is chosen.
    std::optional<QStringList> measureKeys(CellMeasure which) const;
    void setMeasureSelectorEnabledRTL(CellMeasure which, bool enabled, bool rtl);
    // The field's measure in points; none, with the refusal shown at the
    // field, when it reads as none or lies outside least..most.
    std::optional<double> typedMeasure(pf::ui::TextField* field, double least = -HUGE_VAL, double most = HUGE_VAL) const;
    void addConfiguration(const QString& key, const pf::Ref<pf::Object>& value);

    VXTableAttributesUIControllerOwner* owner_ = nullptr;
    pf::Ref<VXMeasureUnitFormatter> measureFormatter_;
    pf::Ref<VXMeasureUnitFormatter> widthFormatter_;
    pf::ui::TextField* rowCountField_ = nullptr;
    pf::ui::TextField* countFields_[6] = {};
    VXParagraphStepper* countSteppers_[6] = {};
    VXDirectionButton* directionButton_ = nullptr;
    VXColorAlternationAttributesPickerButton* alternation_ = nullptr;
    VXStrokeAttributesPickerButton* borderPicker_ = nullptr;
    VXFillAttributesPickerButton* backgroundPicker_ = nullptr;
    VXRepeatingHeaderModePopup* repeatingHeaderMode_ = nullptr;
    VXCellVerticalAlignmentPopup* verticalAlignment_ = nullptr;
    VXCellPaddingPopup* innerPadding_ = nullptr;
    VXOuterPaddingEdgeSelector* outerPaddingSelector_ = nullptr;
    VXCornerRadiusCornerSelector* cornerSelector_ = nullptr;
    pf::ui::TextField* measureFields_[2] = {};
    VXParagraphStepper* measureSteppers_[2] = {};
    pf::ui::TextField* widthField_ = nullptr;
    VXLabelView* widthCaption_ = nullptr;
    VXRelativeTablePositionCombo* positionCombo_ = nullptr;
    VXCharacterAttributesButton* characterAttributesButton_ = nullptr;
    VXParagraphAttributesButton* paragraphAttributesButton_ = nullptr;
    std::unordered_map<const pf::ui::TextField*, QString> shownText_;
    std::unordered_map<const pf::ui::TextField*, bool> fieldsEnabled_;
};
