/*
 * Builds the controls that edit a text box in place, fills them from the box and writes each edit
 * back to it. The view is built once, wired up in awakeFromNib, then filled by adjustToTextBox. A
 * control's action parses or reads its value, sets it on the box and calls didChangeTextBox, which
 * writes other pending typing, refills the controls and runs the apply block once. Three maps
 * keyed by field hold the action, the formatter and the text last shown; a field counts as edited
 * when its text differs from the last one. The two wrap panes take turns in one container, and the
 * one out of view is owned by this popover.
 */
#include "ui/palettes/objects/VXTextBoxEditPopover.h"
#include "ui/palettes/objects/VXObjectPopoverFields.h"
#include "ui/palettes/objects/VXObjectPopoverLayout.h"

#include "model/attributes/enums/VXSettingsEnums.h"
#include "model/attributes/interface/VXLocalization.h"
#include "model/attributes/values/VXFillAttributes.h"
#include "model/attributes/values/VXFloat.h"
#include "model/attributes/values/VXStrokeAttributes.h"
#include "ui/controls/buttons/VXCheckboxButton.h"
#include "ui/controls/buttons/VXFillAttributesPickerButton.h"
#include "ui/controls/buttons/VXSquareButton.h"
#include "ui/controls/buttons/VXStrokeAttributesPickerButton.h"
#include "ui/controls/views/VXLabelView.h"
#include "ui/controls/views/VXSimpleColorView.h"
#include "ui/controls/views/VXParagraphStepper.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Events.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

using pf::makeRect;

using namespace objectpopover;

VXTextBoxEditPopover::VXTextBoxEditPopover() = default;

// The panes not on show and the editor view not yet handed out go first:
// their buttons call back into this popover.
VXTextBoxEditPopover::~VXTextBoxEditPopover()
{
    ownedFloatingPane_.reset();
    ownedInlinePane_.reset();
    ownedEditorView_.reset();
}

std::unique_ptr<pf::ui::View> VXTextBoxEditPopover::popoverContentView()
{
    // The raw editorView_ doubles as the built flag. The first call moves ownership to the caller,
    // so later calls return null while editorView_ still points at the view.
    if (!editorView_)
        loadEditorView();
    return std::move(ownedEditorView_);
}

// The view must have been built by now: adjustToTextBox returns without filling anything while
// editorView_ is null.
void VXTextBoxEditPopover::willShowPopover() { adjustToTextBox(textbox()); }

void VXTextBoxEditPopover::didShowPopover()
{
    objectpopover::letFieldsTakeReturn(*this, [this] { return endEditingOfFocusedField(); });
}

bool VXTextBoxEditPopover::endEditingOfFocusedField()
{
    return objectpopover::endEditingOfFocusedField(fieldActions_, shownTexts_, editorView_);
}

// The refill puts the box's values back into the fields, so typing still pending here is dropped,
// not written. The shown texts are reset with it, so the fields no longer count as edited.
void VXTextBoxEditPopover::willCallCompletion() { adjustToTextBox(textbox()); }

std::array<VXSquareButton*, 11> VXTextBoxEditPopover::allAlignmentButtons() const { return wrapButtons_; }

// ---- the editor view ----

pf::ui::TextField* VXTextBoxEditPopover::addField(pf::ui::View* parent, const pf::Rect& frame, std::function<void()> action)
{
    // The parent owns the field, and the maps use its raw pointer as key. The formatter is not set
    // here: awakeFromNib must add one before show or typedNumber is called for the field.
    auto* field = static_cast<pf::ui::TextField*>(parent->addSubview(std::make_unique<pf::ui::TextField>(frame)));
    fieldActions_[field] = action;
    // Return ends the editing too, and leaves the popover open.
    field->didEndEditing = [this, field] {
        // Leaving a field untouched must write nothing, because the text can be coarser than the
        // value. An opacity of 0.254 shows as 25; without this test, tabbing through would turn it
        // into 0.25.
        if (field->stringValue() != shownTexts_[field]) {
            // Recorded before the action runs: the action reaches endEditing through
            // didChangeTextBox, which would otherwise find this field still edited and run its
            // action a second time.
            shownTexts_[field] = field->stringValue();
            fieldActions_[field]();
        }
    };
    return field;
}

pf::ui::View* VXTextBoxEditPopover::addWrapPane(const std::vector<int32_t>& types, bool floating)
{
    auto pane = std::make_unique<pf::ui::View>(makeRect(0, 0, 11 * kButtonSide, kButtonSide));
    // Both panes share one array, with the inline buttons following the floating ones. The order
    // of the two type lists therefore fixes the indices that the switch in
    // adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace picks from.
    size_t index = floating ? 0 : kFloatingWrapTypes.size();
    double x = 0;
    for (int32_t type : types) {
        auto* button = static_cast<VXSquareButton*>(
            pane->addSubview(std::make_unique<VXSquareButton>(makeRect(x, 0, kButtonSide, kButtonSide))));
        button->setIsToggle(true);
        // The button carries its wrap type, so wrapAroundAction can serve the buttons of both
        // panes without knowing an index.
        button->setRepresentedObject(pf::Ref<pf::Object>(VXWrapAroundType::wrapAroundTypeWithValue(type)));
        button->setAction([this](VXBlockBasedButton& sender) { wrapAroundAction(static_cast<VXSquareButton&>(sender)); });
        wrapButtons_[index++] = button;
        x += kButtonSide + 2;
    }
    // Taken before the move. The pane stays at the same address whoever owns it, so the pointer
    // remains good while the pane goes in and out of the container.
    auto* made = pane.get();
    (floating ? ownedFloatingPane_ : ownedInlinePane_) = std::move(pane);
    return made;
}

void VXTextBoxEditPopover::loadEditorView()
{
    ownedEditorView_ = std::make_unique<pf::ui::View>(makeRect(0, 0, kWidth, kHeight));
    editorView_ = ownedEditorView_.get();
    pf::ui::View* root = editorView_;
    auto label = [root](int row, double x, double width, const char* text) {
        root->addSubview(std::make_unique<VXLabelView>(objectpopover::rowRect(kHeight, row, x, width), VXLocalizedString(text), 11, false));
    };
    // The action takes no argument; each caller's lambda reads the stepper's value itself and
    // passes it on as the stepped value.
    auto stepper = [root](int row, double x, std::function<void()> action) {
        auto* made = static_cast<VXParagraphStepper*>(root->addSubview(
            std::make_unique<VXParagraphStepper>(objectpopover::rowRect(kHeight, row, x, VXParagraphStepper::Width))));
        made->action = std::move(action);
        return made;
    };
    const double fieldX = kMargin + kLabelWidth;

    label(0, kMargin, kLabelWidth, "Width:");
    width_ = addField(root, objectpopover::rowRect(kHeight, 0, fieldX, 70), [this] { widthAction(); });
    label(0, 160, 45, "Height:");
    height_ = addField(root, objectpopover::rowRect(kHeight, 0, 205, 70), [this] { heightAction(); });

    label(1, kMargin, kLabelWidth, "Frame:");
    frameStrokeAttributesPickerButton_ = static_cast<VXStrokeAttributesPickerButton*>(
        root->addSubview(std::make_unique<VXStrokeAttributesPickerButton>(objectpopover::rowRect(kHeight, 1, fieldX, 150))));
    frameStrokeAttributesPickerButton_->setAction([this](VXBlockBasedButton&) { frameStrokeAttributesAction(); });
    label(2, kMargin, kLabelWidth, "Fill:");
    fillAttributesPickerButton_ = static_cast<VXFillAttributesPickerButton*>(
        root->addSubview(std::make_unique<VXFillAttributesPickerButton>(objectpopover::rowRect(kHeight, 2, fieldX, 150))));
    fillAttributesPickerButton_->setAction([this](VXBlockBasedButton&) { fillAttributesAction(); });

    label(3, kMargin, kLabelWidth, "Opacity:");
    // Field and slider both work in percent from 0 to 100, while the box stores a fraction; the
    // division by 100 is made in the two actions.
    alphaField_ = addField(root, objectpopover::rowRect(kHeight, 3, fieldX, 50), [this] { alphaAction(alphaField_); });
    label(3, fieldX + 54, 20, "%");
    alphaSlider_ = static_cast<pf::ui::Slider*>(root->addSubview(
        std::make_unique<pf::ui::Slider>(objectpopover::rowRect(kHeight, 3, fieldX + 74, kWidth - fieldX - 74 - kMargin))));
    alphaSlider_->setMinValueMaxValue(0, 100);
    alphaSlider_->action = [this] { alphaSliderAction(); };

    label(4, kMargin, kLabelWidth, "Padding:");
    // An empty optional tells the action to parse the field's text; the stepper's lambda passes a
    // number instead. Corner radius and extra space work the same way.
    paddingField_ = addField(root, objectpopover::rowRect(kHeight, 4, fieldX, 55), [this] { paddingAction(std::nullopt); });
    paddingStepper_ = stepper(4, fieldX + 56, [this] { paddingAction(paddingStepper_->doubleValue()); });
    // The padding's limits belong to the layout, not to the set-up.
    paddingStepper_->setMinimumMaximumIncrement(-100, 100, 1);
    label(4, 170, 45, "Corner:");
    cornerRadiusField_ = addField(root, objectpopover::rowRect(kHeight, 4, 215, 55), [this] { cornerRadiusAction(std::nullopt); });
    cornerRadiusStepper_ = stepper(4, 271, [this] { cornerRadiusAction(cornerRadiusStepper_->doubleValue()); });

    popover_separator_ = static_cast<VXSimpleColorView*>(
        root->addSubview(std::make_unique<VXSimpleColorView>(makeRect(kMargin, objectpopover::rowRect(kHeight, 5, 0, 1).origin.y + kFieldHeight / 2,
                                                                       kWidth - 2 * kMargin, 1))));

    label(6, kMargin, kLabelWidth, "Placement:");
    // Column 0 is inline and column 1 floating. adjustToTextBox and placmentTypeRadioAction rely
    // on these numbers, so the order can't change here alone.
    const char* columns[] = {"Inline", "Floating"};
    for (int column = 0; column < 2; ++column) {
        placmentTypeRadio_[column] = static_cast<VXCheckboxButton*>(root->addSubview(
            std::make_unique<VXCheckboxButton>(objectpopover::rowRect(kHeight, 6, fieldX + column * 90, 85), VXLocalizedString(columns[column]))));
        placmentTypeRadio_[column]->setRadio(true);
        // The column is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        placmentTypeRadio_[column]->setAction([this, column](VXBlockBasedButton&) { placmentTypeRadioAction(column); });
    }

    adjustLineToFit_ = static_cast<VXCheckboxButton*>(root->addSubview(
        std::make_unique<VXCheckboxButton>(objectpopover::rowRect(kHeight, 7, kMargin, 130), VXLocalizedString("Adjust line to fit"))));
    adjustLineToFit_->setAction([this](VXBlockBasedButton&) { adjustLineToFitAction(); });
    label(7, 150, 55, "Baseline:");
    verticalPosition_ = addField(root, objectpopover::rowRect(kHeight, 7, 205, 70), [this] { verticalPositionAction(); });

    causesWrapCheckbox_ = static_cast<VXCheckboxButton*>(root->addSubview(
        std::make_unique<VXCheckboxButton>(objectpopover::rowRect(kHeight, 8, kMargin, 200), VXLocalizedString("Wrap text around"))));
    causesWrapCheckbox_->setAction([this](VXBlockBasedButton&) { causesWrapAction(); });
    const pf::Rect paneRow = objectpopover::rowRect(kHeight, 9, kMargin, 11 * (kButtonSide + 2));
    // Lined up with the row's upper y bound, so a difference between button height and row height
    // shows only at the other edge.
    wrapAroundPane_ = root->addSubview(std::make_unique<pf::ui::View>(
        makeRect(paneRow.origin.x, pf::maxY(paneRow) - kButtonSide, paneRow.size.width, kButtonSide)));
    // Both panes are made detached and wait in their owning members. awakeFromNib then puts the
    // inline one into the container.
    wrapAroundFloatingPane_ = addWrapPane({kFloatingWrapTypes.begin(), kFloatingWrapTypes.end()}, true);
    wrapAroundInlinePane_ = addWrapPane({kInlineWrapTypes.begin(), kInlineWrapTypes.end()}, false);

    label(10, kMargin, kLabelWidth, "Extra space:");
    wrapAroundExtraSpaceField_ = addField(root, objectpopover::rowRect(kHeight, 10, fieldX, 55), [this] { wrapAroundExtraSpaceAction(std::nullopt); });
    wrapAroundExtraSpaceStepper_ =
        stepper(10, fieldX + 56, [this] { wrapAroundExtraSpaceAction(wrapAroundExtraSpaceStepper_->doubleValue()); });

    // Has to come last, as it uses the fields, steppers, separator, pickers and panes made above.
    awakeFromNib();
}

void VXTextBoxEditPopover::awakeFromNib()
{
    // The map holds plain pointers, and the Ref members keep the formatters alive. Each field made
    // by addField needs an entry, because the lookups use at(), which throws for a missing key.
    sizeFormatter_ = VXMeasureUnitFormatter::create();
    formatters_[width_] = formatters_[height_] = sizeFormatter_.get();
    // Baseline offset and padding may go below zero, which matches the padding stepper's range of
    // -100 to 100. Extra space and corner radius use a formatter without negative values and
    // steppers that start at 0.
    offsetFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 3, true);
    formatters_[verticalPosition_] = formatters_[paddingField_] = offsetFormatter_.get();

    // One pane is in the container from the start. After that,
    // adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace swaps them whenever the
    // placement asks for the other.
    wrapAroundInlinePane_->setFrame(makeRect(0, 0, wrapAroundInlinePane_->frame().size.width, kButtonSide));
    wrapAroundPane_->addSubview(std::move(ownedInlinePane_));

    wrapAroundExtraSpaceStepper_->setMinimumMaximumIncrement(0, 200, 1);
    spaceFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, false);
    formatters_[wrapAroundExtraSpaceField_] = formatters_[cornerRadiusField_] = spaceFormatter_.get();
    cornerRadiusStepper_->setMinimumMaximumIncrement(0, 100, 1);
    // Opacity is typed as a whole percentage.
    percentFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, false, 0, false);
    formatters_[alphaField_] = percentFormatter_.get();

    popover_separator_->setBackgroundColorType(kSeparatorColorRole);

    // Inside a popover both pickers pop up their menus.
    fillAttributesPickerButton_->setMainTitle(VXLocalizedString("Text Box Fill"));
    fillAttributesPickerButton_->setNoneTitle(VXLocalizedString("No fill"));
    frameStrokeAttributesPickerButton_->setMainTitle(VXLocalizedString("Text Box Frame"));
    frameStrokeAttributesPickerButton_->setNoneTitle(VXLocalizedString("No frame"));
}

// ---- fields ----

std::optional<float> VXTextBoxEditPopover::typedNumber(pf::ui::TextField* field) const
{
    // An empty result means the text could not be read as a number. The actions then leave the box
    // as it is and don't call didChangeTextBox.
    pf::Ref<pf::Object> value;
    QString error;
    if (!formatters_.at(field)->getObjectValueForStringErrorDescription(&value, field->stringValue(), &error) || !value)
        return std::nullopt;
    return float(objectpopover::numberOf(value.get()));
}

void VXTextBoxEditPopover::show(pf::ui::TextField* field, double value, bool enabled)
{
    const QString text = formatters_.at(field)->stringForObjectValue(VXFloat::floatWithNumber(value).get());
    field->setStringValue(text);
    // Field text and recorded text are set together, so a refill never looks like typing. It also
    // means that whatever stood in the field is lost, which is why didChangeTextBox ends the
    // editing first.
    shownTexts_[field] = text;
    enableField(field, enabled);
}

void VXTextBoxEditPopover::enableField(pf::ui::TextField* field, bool enabled) { field->setEditable(enabled); }

void VXTextBoxEditPopover::endEditing()
{
    // Runs while applyingChange_ is set, so the didChangeTextBox inside each action returns at
    // once and no full refill wipes the fields still to come. The order follows pointer values and
    // must not matter: with 100 typed as width and 50 as height, either order ends at 100 by 50,
    // because each action keeps the box's other side.
    for (auto& [field, action] : fieldActions_)
        if (field->stringValue() != shownTexts_[field]) {
            shownTexts_[field] = field->stringValue();
            action();
        }
}

// ---- filling the controls ----

void VXTextBoxEditPopover::adjustToTextBox(const VXTextBox* box)
{
    if (!box || !editorView_)
        return;
    show(width_, box->frameSize().width, true);
    show(height_, box->frameSize().height, true);

    // A box without a wrap type is treated as type 0, no wrapping.
    const int32_t wrapType = box->wrapAroundType() ? box->wrapAroundType()->value() : 0;
    // Line fitting and baseline apply only to an inline box that text doesn't wrap around.
    // Otherwise the controls show off and 0 and are disabled, but the box keeps its own values: a
    // baseline of 3 shows as 0 while floating and as 3 again once the box is inline without wrap.
    const bool fitsLine = !floating() && wrapType == 0;
    adjustLineToFit_->setOn(fitsLine && box->adjustLineToFit());
    adjustLineToFit_->setEnabled(fitsLine);
    show(verticalPosition_, fitsLine ? box->verticalPosition() : 0, fitsLine);

    // The picker takes lists, so the box's single stroke becomes lists of at most one entry. A
    // missing type or colour gives an empty list, not a null entry.
    std::vector<pf::Ref<VXStrokeType>> types;
    if (box->frameStrokeType())
        types.push_back(pf::Ref<VXStrokeType>(box->frameStrokeType()));
    std::vector<pf::Ref<VXColor>> colors;
    if (box->frameLineColor())
        colors.push_back(pf::Ref<VXColor>(box->frameLineColor()));
    frameStrokeAttributesPickerButton_->setEnabled(true);
    frameStrokeAttributesPickerButton_->setStrokeAttributes(
        VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(types, {box->frameLineWidth()}, colors).get());

    fillAttributesPickerButton_->setEnabled(true);
    fillAttributesPickerButton_->setFillAttributes(
        VXFillAttributes::fillAttributesWithTypeColor(box->fillType(), box->fillColor()).get());

    // The stored fraction is shown in percent: 0.4 appears as 40 in both the field and the slider.
    show(alphaField_, box->alpha() * 100, true);
    alphaSlider_->setEnabled(true);
    alphaSlider_->setDoubleValue(box->alpha() * 100);
    show(paddingField_, box->padding(), true);
    paddingStepper_->setEnabled(true);
    paddingStepper_->setDoubleValue(box->padding());

    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), wrapType, box->wrapAroundExtraSpace());

    // Where floating isn't allowed, Inline is selected and both radio buttons are disabled.
    if (isAllowedToFloat())
        selectPlacementColumn(floating() ? 1 : 0, true);
    else
        selectPlacementColumn(0, false);

    show(cornerRadiusField_, box->frameCornerRadius(), true);
    cornerRadiusStepper_->setDoubleValue(box->frameCornerRadius());
}

void VXTextBoxEditPopover::selectPlacementColumn(int column, bool enabled)
{
    placementColumn_ = column;
    // Both buttons are set on each call, which keeps exactly one of them on.
    for (int each = 0; each < 2; ++each) {
        placmentTypeRadio_[each]->setOn(each == column);
        placmentTypeRadio_[each]->setEnabled(enabled);
    }
}

void VXTextBoxEditPopover::adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(bool floating, int32_t type,
                                                                                      double space)
{
    pf::ui::View* shown = floating ? wrapAroundFloatingPane_ : wrapAroundInlinePane_;
    pf::ui::View* other = floating ? wrapAroundInlinePane_ : wrapAroundFloatingPane_;
    // Removing a pane hands its ownership back, and the matching member has to take it, or the
    // pane and its buttons would be destroyed while wrapButtons_ still points at them.
    if (other->superview())
        (floating ? ownedInlinePane_ : ownedFloatingPane_) = other->removeFromSuperview();
    if (!shown->superview()) {
        shown->setFrame(makeRect(0, 0, shown->frame().size.width, kButtonSide));
        wrapAroundPane_->addSubview(std::move(floating ? ownedFloatingPane_ : ownedInlinePane_));
    }

    // Indices into allAlignmentButtons: waf_left 0 … waf_skip 4, wai_left 5 … wai_skip_right 10.
    int selected = -1;
    // Turns a wrap type into a button index for the current placement: type 3 is button 1 when
    // floating and 6 when inline. Type 4 has a button only in the floating pane, types 6 and 7
    // only in the inline one. Type 0 and unknown types leave -1, so no button is on.
    switch (type) {
    case 1: selected = floating ? 0 : 5; break;
    case 2: selected = floating ? 2 : 7; break;
    case 3: selected = floating ? 1 : 6; break;
    case 4: selected = 3; break;
    case 5: selected = floating ? 4 : 9; break;
    case 6: selected = 8; break;
    case 7: selected = 10; break;
    default: break;
    }
    causesWrapCheckbox_->setOn(type != 0);
    // Goes over the buttons of both panes, the detached one included. Setting each state makes the
    // toggles act as a group: a click may switch one on, and this switches the others off.
    for (int index = 0; index < int(wrapButtons_.size()); ++index) {
        wrapButtons_[index]->setToggleState(index == selected);
        wrapButtons_[index]->setEnabled(type != 0);
    }
    // Without wrapping the space shows as 0 and can't be edited, but the box's own value isn't
    // touched, so it shows again when wrapping is turned on.
    show(wrapAroundExtraSpaceField_, type != 0 ? space : 0, type != 0);
    wrapAroundExtraSpaceStepper_->setEnabled(type != 0);
    wrapAroundExtraSpaceStepper_->setDoubleValue(type != 0 ? space : 0);
}

// ---- committing ----

void VXTextBoxEditPopover::didChangeTextBox()
{
    // Actions run by endEditing call back into here. They have already written to the box, so
    // returning is enough, and the outer call does the one refill and the one apply.
    if (applyingChange_)
        return;
    applyingChange_ = true;
    // Must come before the refill, which would overwrite typing in the other fields. A width
    // confirmed while a new height is still pending thus writes both before the apply block sees
    // the box.
    endEditing();
    adjustToTextBox(textbox());
    if (applyBlock())
        applyBlock()(*this);
    applyingChange_ = false;
}

// ---- control actions ----

void VXTextBoxEditPopover::widthAction()
{
    if (auto typed = typedNumber(width_)) {
        // Only the width is replaced, and the height is read back from the box at this moment. No
        // proportions are kept.
        textbox()->setFrameSize({objectpopover::roundToTenth(*typed), textbox()->frameSize().height});
        didChangeTextBox();
    }
}

void VXTextBoxEditPopover::heightAction()
{
    if (auto typed = typedNumber(height_)) {
        textbox()->setFrameSize({textbox()->frameSize().width, objectpopover::roundToTenth(*typed)});
        didChangeTextBox();
    }
}

void VXTextBoxEditPopover::frameStrokeAttributesAction()
{
    VXStrokeAttributes* applied = frameStrokeAttributesPickerButton_->appliedStrokeAttributes();
    if (!applied)
        return;
    // Only the first entry of each list is used, since the box has a single stroke. An empty list
    // leaves that part of the stroke as it was.
    if (!applied->types().empty())
        textbox()->setFrameStrokeType(applied->types().front().get());
    if (!applied->widths().empty())
        textbox()->setFrameLineWidth(applied->widths().front());
    if (!applied->colors().empty())
        textbox()->setFrameLineColor(applied->colors().front().get());
    didChangeTextBox();
}

void VXTextBoxEditPopover::fillAttributesAction()
{
    // Without fill attributes nothing is written; otherwise type and colour are set together,
    // followed by a single change.
    VXFillAttributes* fill = fillAttributesPickerButton_->fillAttributes();
    if (!fill)
        return;
    textbox()->setFillType(fill->fillType());
    textbox()->setFillColor(fill->fillColor());
    didChangeTextBox();
}

void VXTextBoxEditPopover::alphaAction(pf::ui::TextField* field)
{
    if (auto typed = typedNumber(field)) {
        // Typed as a percentage and stored as a fraction: 40 becomes 0.4.
        textbox()->setAlpha(*typed / 100.0);
        didChangeTextBox();
    }
}

void VXTextBoxEditPopover::alphaSliderAction()
{
    // The slider's value isn't rounded here: a knob at 33.3 stores 0.333, though the field shows
    // whole percent.
    textbox()->setAlpha(alphaSlider_->doubleValue() / 100.0);
    didChangeTextBox();
}

void VXTextBoxEditPopover::paddingAction(std::optional<double> stepped)
{
    // A stepped value wins and the field's text is then not read. With neither a step nor readable
    // text, nothing changes.
    std::optional<double> value = stepped;
    if (!value)
        if (auto typed = typedNumber(paddingField_))
            value = *typed;
    if (value) {
        textbox()->setPadding(*value);
        didChangeTextBox();
    }
}

void VXTextBoxEditPopover::cornerRadiusAction(std::optional<double> stepped)
{
    std::optional<double> value = stepped;
    if (!value)
        if (auto typed = typedNumber(cornerRadiusField_))
            value = *typed;
    if (value) {
        // A negative radius is raised to 0, so -3 would be stored as 0, and the refill then shows
        // the stored value.
        textbox()->setFrameCornerRadius(std::max(0.0, *value));
        didChangeTextBox();
    }
}

void VXTextBoxEditPopover::adjustLineToFitAction()
{
    textbox()->setAdjustLineToFit(adjustLineToFit_->isOn());
    didChangeTextBox();
}

void VXTextBoxEditPopover::verticalPositionAction()
{
    // The field is editable only while the box is inline and unwrapped; adjustToTextBox disables
    // it otherwise.
    if (auto typed = typedNumber(verticalPosition_)) {
        textbox()->setVerticalPosition(*typed);
        didChangeTextBox();
    }
}

void VXTextBoxEditPopover::placmentTypeRadioAction(int column)
{
    // A click on the selected column keeps it selected.
    selectPlacementColumn(column, true);
    // Set before the wrap type is converted, because the calls below read floating() and need the
    // new placement.
    setFloating(column != 0);
    VXWrapAroundType* type = textbox()->wrapAroundType() ? textbox()->wrapAroundType()
                                                         : VXWrapAroundType::wrapAroundTypeWithValue(0);
    // The type is converted to suit the new placement, as some types have a button in one pane
    // only. An unconverted type 6 on a floating box would select button 8, which sits in the
    // detached inline pane, and no visible button would be on.
    textbox()->setWrapAroundType(type->wrapAroundTypeSuitableForFloating(floating()));
    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), textbox()->wrapAroundType()->value(),
                                                                  textbox()->wrapAroundExtraSpace());
    didChangeTextBox();
}

void VXTextBoxEditPopover::causesWrapAction()
{
    // Turning wrap on starts with type 3, which selects button 1 when floating or 6 when inline.
    // Turning it off stores type 0, and an earlier choice of type isn't remembered.
    textbox()->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(causesWrapCheckbox_->isOn() ? 3 : 0));
    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), textbox()->wrapAroundType()->value(),
                                                                  textbox()->wrapAroundExtraSpace());
    didChangeTextBox();
}

void VXTextBoxEditPopover::wrapAroundAction(VXSquareButton& button)
{
    // A button whose represented object isn't a wrap type changes nothing.
    auto* type = pf::as<VXWrapAroundType>(button.representedObject());
    if (!type)
        return;
    textbox()->setWrapAroundType(type);
    // Brings the other toggles in line with the clicked button before the change is handed on.
    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), type->value(), textbox()->wrapAroundExtraSpace());
    didChangeTextBox();
}

void VXTextBoxEditPopover::wrapAroundExtraSpaceAction(std::optional<double> stepped)
{
    std::optional<double> value = stepped;
    if (!value)
        if (auto typed = typedNumber(wrapAroundExtraSpaceField_))
            value = *typed;
    if (!value)
        return;
    textbox()->setWrapAroundExtraSpace(*value);
    // As when filling the controls, a missing wrap type counts as 0, and the space is then shown
    // as 0 whatever was stored.
    const int32_t type = textbox()->wrapAroundType() ? textbox()->wrapAroundType()->value() : 0;
    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), type, *value);
    didChangeTextBox();
}
