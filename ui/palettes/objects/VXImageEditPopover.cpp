/*
 * Builds the popover's controls in code, fills them from the edited image and writes changes back
 * to it. loadEditorView makes the view tree, adjustToImage copies the image into the controls, and
 * the actions that edit the image finish in didChangeImage, which commits pending texts, refills
 * the controls and calls the apply block. shownTexts_ holds the text last shown or committed for a
 * field; a field counts as edited when its text differs from that. The control pointers are raw,
 * since the view tree owns the controls, and popoverContentView passes ownership of the tree to
 * its caller.
 */
#include "ui/palettes/objects/VXImageEditPopover.h"
#include "ui/palettes/objects/VXObjectPopoverFields.h"
#include "ui/palettes/objects/VXObjectPopoverLayout.h"

#include "model/attributes/enums/VXSettingsEnums.h"
#include "model/attributes/interface/VXLocalization.h"
#include "model/attributes/values/VXFillAttributes.h"
#include "model/attributes/values/VXFloat.h"
#include "model/attributes/values/VXStrokeAttributes.h"
#include "ui/controls/buttons/VXCheckboxButton.h"
#include "ui/controls/buttons/VXFillAttributesPickerButton.h"
#include "ui/controls/buttons/VXLinkButton.h"
#include "ui/controls/buttons/VXSquareButton.h"
#include "ui/controls/buttons/VXStrokeAttributesPickerButton.h"
#include "ui/controls/popups/VXAssignVirtualTargetPopup.h"
#include "ui/controls/views/VXLabelView.h"
#include "ui/controls/views/VXSimpleColorView.h"
#include "ui/controls/views/VXParagraphStepper.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Events.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

using pf::makeRect;

namespace {

using namespace objectpopover;

// A picture without a natural size scales as if it were one point square,
// so no division by zero reaches the frame.
double iepSide(double side) { return side > 0 ? side : 1; }

} // namespace

VXImageEditPopover::VXImageEditPopover() = default;

// The panes not on show and the editor view not yet handed out go first:
// their controls call back into this popover.
VXImageEditPopover::~VXImageEditPopover()
{
    ownedFloatingPane_.reset();
    ownedInlinePane_.reset();
    ownedEditorView_.reset();
}

std::unique_ptr<pf::ui::View> VXImageEditPopover::popoverContentView()
{
    // editorView_ stays set after ownership has moved out, so the tree is built once and the later
    // methods still reach it through the raw pointer. A further call returns an empty pointer.
    if (!editorView_)
        loadEditorView();
    return std::move(ownedEditorView_);
}

void VXImageEditPopover::willShowPopover() { adjustToImage(image()); }

void VXImageEditPopover::didShowPopover()
{
    objectpopover::letFieldsTakeReturn(*this, [this] { return endEditingOfFocusedField(); });
}

bool VXImageEditPopover::endEditingOfFocusedField()
{
    return objectpopover::endEditingOfFocusedField(fieldActions_, shownTexts_, editorView_);
}

void VXImageEditPopover::willCallCompletion()
{
    // Typing in the title field only sets titleChanged_. If the popover closes before that field
    // ends editing, the title is committed here.
    if (titleChanged_ && image())
        imageTitleFieldAction();
}

// ---- the editor view ----

pf::ui::TextField* VXImageEditPopover::addField(pf::ui::View* parent, const pf::Rect& frame, std::function<void()> action,
                                                VXMeasureUnitFormatter* formatter)
{
    auto* field = static_cast<pf::ui::TextField*>(parent->addSubview(std::make_unique<pf::ui::TextField>(frame)));
    // Registering the action is what brings the field into endEditing. A field without a formatter
    // must not be passed to typedNumber or show, because both look it up with at().
    fieldActions_[field] = action;
    if (formatter)
        formatters_[field] = formatter;
    field->didEndEditing = [this, field] {
        if (field->stringValue() != shownTexts_[field]) {
            // The new text is recorded before the action runs. The action usually reaches
            // didChangeImage and from there endEditing, which would otherwise still see a
            // difference and run the same action again.
            shownTexts_[field] = field->stringValue();
            fieldActions_[field]();
        }
    };
    field->textDidChange = [this, field] { controlTextDidChange(field); };
    return field;
}

pf::ui::View* VXImageEditPopover::addWrapPane(const std::vector<int32_t>& types, bool floating)
{
    // The pane is made wide enough for either set of buttons.
    auto pane = std::make_unique<pf::ui::View>(makeRect(0, 0, 11 * kButtonSide, kButtonSide));
    // wrapButtons_ holds the floating buttons first and the inline ones after them, so the index
    // starts at 0 or just past the floating types. The button numbers chosen in
    // adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace depend on this layout.
    size_t index = floating ? 0 : kFloatingWrapTypes.size();
    double x = 0;
    for (int32_t type : types) {
        auto* button = static_cast<VXSquareButton*>(
            pane->addSubview(std::make_unique<VXSquareButton>(makeRect(x, 0, kButtonSide, kButtonSide))));
        // The button carries its own wrap type, which wrapAroundAction reads back, so one action
        // serves all of these buttons.
        button->setRepresentedObject(pf::Ref<pf::Object>(VXWrapAroundType::wrapAroundTypeWithValue(type)));
        button->setAction([this](VXBlockBasedButton& sender) { wrapAroundAction(static_cast<VXSquareButton&>(sender)); });
        wrapButtons_[index++] = button;
        x += kButtonSide + 2;
    }
    // The pane stays in its owned pointer while it is off screen; the raw pointer returned remains
    // valid when ownership later moves into the view tree.
    auto* made = pane.get();
    (floating ? ownedFloatingPane_ : ownedInlinePane_) = std::move(pane);
    return made;
}

void VXImageEditPopover::loadEditorView()
{
    // The formatters exist before the fields that use them.
    sizeFormatter_ = VXMeasureUnitFormatter::create();
    // The last argument admits negative numbers, which the baseline offset needs in order to go
    // below the line; the spacing and percentage formatters pass false.
    offsetFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 3, true);
    spaceFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, false);
    // Opacity and scales are typed as plain percentages.
    percentFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, false, 1, false);

    // The local root is captured by value in the helpers below, which add each control to the tree
    // and keep only a raw pointer to it.
    ownedEditorView_ = std::make_unique<pf::ui::View>(makeRect(0, 0, kWidth, kHeight));
    editorView_ = ownedEditorView_.get();
    pf::ui::View* root = editorView_;
    auto label = [root](int row, double x, double width, const char* text) {
        return static_cast<VXLabelView*>(
            root->addSubview(std::make_unique<VXLabelView>(objectpopover::rowRect(kHeight, row, x, width), VXLocalizedString(text), 11, false)));
    };
    auto stepper = [root](int row, double x, std::function<void()> action) {
        auto* made = static_cast<VXParagraphStepper*>(root->addSubview(
            std::make_unique<VXParagraphStepper>(objectpopover::rowRect(kHeight, row, x, VXParagraphStepper::Width))));
        made->action = std::move(action);
        return made;
    };
    auto link = [root](int row, double x, const char* title, std::function<void()> action) {
        auto* made = static_cast<VXLinkButton*>(root->addSubview(std::make_unique<VXLinkButton>(objectpopover::rowRect(kHeight, row, x, 60))));
        made->setTitle(VXLocalizedString(title));
        made->setAction([action](VXBlockBasedButton&) { action(); });
        return made;
    };
    const double fieldX = kMargin + kLabelWidth;

    popoverTitle_ = static_cast<VXLabelView*>(
        root->addSubview(std::make_unique<VXLabelView>(objectpopover::rowRect(kHeight, 0, kMargin, 150), VXLocalizedString("Image"), 12, true)));
    editEquationButton_ = link(0, 200, "Edit Equation", [this] { editEquationAction(); });

    label(1, kMargin, kLabelWidth, "Width:");
    width_ = addField(root, objectpopover::rowRect(kHeight, 1, fieldX, 70), [this] { widthAction(); }, sizeFormatter_.get());
    constrainProportionsButton_ = static_cast<VXSquareButton*>(
        root->addSubview(std::make_unique<VXSquareButton>(makeRect(fieldX + 74, objectpopover::rowRect(kHeight, 1, 0, 1).origin.y - 2, 20, 24))));
    constrainProportionsButton_->setAction([this](VXBlockBasedButton&) { constrainProportionsAction(); });
    label(1, 180, 45, "Height:");
    height_ = addField(root, objectpopover::rowRect(kHeight, 1, 225, 70), [this] { heightAction(); }, sizeFormatter_.get());

    fittingTypePopup_ = static_cast<pf::ui::PopUpButton*>(
        root->addSubview(std::make_unique<pf::ui::PopUpButton>(objectpopover::rowRect(kHeight, 2, kMargin, 80))));
    fittingTypePopup_->menu().addItemWithTitle(VXLocalizedString("Scale"));
    fittingTypePopup_->menu().addItemWithTitle(VXLocalizedString("Crop"));
    fittingTypePopup_->action = [this](pf::ui::PopUpButton&) { fittingTypeAction(); };
    xScale_ = addField(root, objectpopover::rowRect(kHeight, 2, fieldX + 10, 55), [this] { xScaleAction(); }, percentFormatter_.get());
    label(2, fieldX + 67, 20, "%");
    yScale_ = addField(root, objectpopover::rowRect(kHeight, 2, 200, 55), [this] { yScaleAction(); }, percentFormatter_.get());
    label(2, 257, 20, "%");

    label(3, kMargin, kLabelWidth, "Frame:");
    frameStrokeAttributesPickerButton_ = static_cast<VXStrokeAttributesPickerButton*>(
        root->addSubview(std::make_unique<VXStrokeAttributesPickerButton>(objectpopover::rowRect(kHeight, 3, fieldX, 150))));
    frameStrokeAttributesPickerButton_->setAction([this](VXBlockBasedButton&) { frameStrokeAttributesAction(); });
    label(4, kMargin, kLabelWidth, "Fill:");
    fillAttributesPickerButton_ = static_cast<VXFillAttributesPickerButton*>(
        root->addSubview(std::make_unique<VXFillAttributesPickerButton>(objectpopover::rowRect(kHeight, 4, fieldX, 150))));
    fillAttributesPickerButton_->setAction([this](VXBlockBasedButton&) { fillAttributesAction(); });

    label(5, kMargin, kLabelWidth, "Opacity:");
    alphaField_ = addField(root, objectpopover::rowRect(kHeight, 5, fieldX, 50), [this] { alphaAction(); }, percentFormatter_.get());
    label(5, fieldX + 54, 20, "%");
    alphaSlider_ = static_cast<pf::ui::Slider*>(root->addSubview(
        std::make_unique<pf::ui::Slider>(objectpopover::rowRect(kHeight, 5, fieldX + 74, kWidth - fieldX - 74 - kMargin))));
    alphaSlider_->setMinValueMaxValue(0, 100);
    alphaSlider_->action = [this] { alphaSliderAction(); };
    label(6, kMargin, kLabelWidth, "Corner:");
    // The field passes no value, so cornerRadiusAction reads the typed text; the stepper passes
    // its own number. The stepper's callback reads the member when clicked, by which time it has
    // been assigned.
    cornerRadiusField_ = addField(root, objectpopover::rowRect(kHeight, 6, fieldX, 55), [this] { cornerRadiusAction(std::nullopt); }, spaceFormatter_.get());
    cornerRadiusStepper_ = stepper(6, fieldX + 56, [this] { cornerRadiusAction(cornerRadiusStepper_->doubleValue()); });

    popover_separator_ = static_cast<VXSimpleColorView*>(root->addSubview(std::make_unique<VXSimpleColorView>(
        makeRect(kMargin, objectpopover::rowRect(kHeight, 7, 0, 1).origin.y + kFieldHeight / 2, kWidth - 2 * kMargin, 1))));

    label(8, kMargin, kLabelWidth, "Placement:");
    const char* columns[] = {"Inline", "Floating"};
    for (int column = 0; column < 2; ++column) {
        placmentTypeRadio_[column] = static_cast<VXCheckboxButton*>(root->addSubview(
            std::make_unique<VXCheckboxButton>(objectpopover::rowRect(kHeight, 8, fieldX + column * 90, 85), VXLocalizedString(columns[column]))));
        placmentTypeRadio_[column]->setRadio(true);
        // The column is captured by value, as each button has to keep its own number after the
        // loop moves on.
        placmentTypeRadio_[column]->setAction([this, column](VXBlockBasedButton&) { placmentTypeRadioAction(column); });
    }

    adjustLineToFit_ = static_cast<VXCheckboxButton*>(root->addSubview(
        std::make_unique<VXCheckboxButton>(objectpopover::rowRect(kHeight, 9, kMargin, 130), VXLocalizedString("Adjust line to fit"))));
    adjustLineToFit_->setAction([this](VXBlockBasedButton&) { adjustLineToFitAction(); });
    label(9, 150, 55, "Baseline:");
    verticalPosition_ = addField(root, objectpopover::rowRect(kHeight, 9, 205, 80), [this] { verticalPositionAction(); }, offsetFormatter_.get());

    imageCausesWrapCheckbox_ = static_cast<VXCheckboxButton*>(root->addSubview(
        std::make_unique<VXCheckboxButton>(objectpopover::rowRect(kHeight, 10, kMargin, 200), VXLocalizedString("Wrap text around"))));
    imageCausesWrapCheckbox_->setAction([this](VXBlockBasedButton&) { imageCausesWrapAction(); });
    const pf::Rect paneRow = objectpopover::rowRect(kHeight, 11, kMargin, 11 * (kButtonSide + 2));
    // An empty holder that shows one wrap pane at a time. Both panes are made next but stay
    // outside the tree until they are attached.
    wrapAroundPane_ = root->addSubview(std::make_unique<pf::ui::View>(
        makeRect(paneRow.origin.x, pf::maxY(paneRow) - kButtonSide, paneRow.size.width, kButtonSide)));
    wrapAroundFloatingPane_ = addWrapPane({kFloatingWrapTypes.begin(), kFloatingWrapTypes.end()}, true);
    wrapAroundInlinePane_ = addWrapPane({kInlineWrapTypes.begin(), kInlineWrapTypes.end()}, false);

    label(12, kMargin, kLabelWidth, "Extra space:");
    wrapAroundExtraSpaceField_ =
        addField(root, objectpopover::rowRect(kHeight, 12, fieldX, 55), [this] { wrapAroundExtraSpaceAction(std::nullopt); }, spaceFormatter_.get());
    wrapAroundExtraSpaceStepper_ =
        stepper(12, fieldX + 56, [this] { wrapAroundExtraSpaceAction(wrapAroundExtraSpaceStepper_->doubleValue()); });

    label(13, kMargin, kLabelWidth, "Title:");
    imageTitleField_ = addField(root, objectpopover::rowRect(kHeight, 13, fieldX, kWidth - fieldX - kMargin), [this] { imageTitleFieldAction(); },
                                nullptr);
    label(14, kMargin, kLabelWidth, "Target ID:");
    // The action is empty on purpose: leaving this field does not change the image. An identifier
    // is committed only through xRefSetButtonAction, which checks that it is unique.
    xRefTargetIDField_ = addField(root, objectpopover::rowRect(kHeight, 14, fieldX, 150), [] {}, nullptr);
    xRefSetButton_ = link(14, fieldX + 156, "Set", [this] { xRefSetButtonAction(); });
    xRefNotUniqueCaption_ = label(15, fieldX, kWidth - fieldX - kMargin, "This identifier is already in use.");
    assignVirtualTargetID_ = static_cast<VXAssignVirtualTargetPopup*>(
        root->addSubview(std::make_unique<VXAssignVirtualTargetPopup>(objectpopover::rowRect(kHeight, 16, fieldX, 180))));
    assignVirtualTargetID_->action = [this](pf::ui::PopUpButton&) { assignVirtualTargetIDAction(); };

    // Has to come last, since it uses the controls and the inline pane made above.
    awakeFromNib();
}

void VXImageEditPopover::awakeFromNib()
{
    wrapAroundInlinePane_->setFrame(makeRect(0, 0, wrapAroundInlinePane_->frame().size.width, kButtonSide));
    // Starts with the inline pane attached and the floating one parked in ownedFloatingPane_.
    // adjustToImage swaps them if the image floats.
    wrapAroundPane_->addSubview(std::move(ownedInlinePane_));
    for (VXSquareButton* button : wrapButtons_)
        button->setIsToggle(true);

    wrapAroundExtraSpaceStepper_->setMinimumMaximumIncrement(0, 200, 1);
    cornerRadiusStepper_->setMinimumMaximumIncrement(0, 100, 1);
    popover_separator_->setBackgroundColorType(kSeparatorColorRole);

    // Decided once, while the view loads, so the image must be set before popoverContentView is
    // called. adjustToImage does not revisit the title or the equation link.
    if (image() && image()->isEquation())
        popoverTitle_->setText(VXLocalizedString("Equation"));
    else
        editEquationButton_->setHidden(true);

    // Inside a popover both pickers pop up their menus.
    fillAttributesPickerButton_->setMainTitle(VXLocalizedString("Image Fill"));
    fillAttributesPickerButton_->setNoneTitle(VXLocalizedString("No fill"));
    frameStrokeAttributesPickerButton_->setMainTitle(VXLocalizedString("Image Frame"));
    frameStrokeAttributesPickerButton_->setNoneTitle(VXLocalizedString("No frame"));
}

// ---- fields ----

std::optional<float> VXImageEditPopover::typedNumber(pf::ui::TextField* field) const
{
    pf::Ref<pf::Object> value;
    QString error;
    // Text the formatter rejects gives no value, and so does one it accepts without producing an
    // object. The callers then return without touching the image.
    if (!formatters_.at(field)->getObjectValueForStringErrorDescription(&value, field->stringValue(), &error) || !value)
        return std::nullopt;
    return float(objectpopover::numberOf(value.get()));
}

void VXImageEditPopover::show(pf::ui::TextField* field, double value, bool enabled)
{
    showText(field, formatters_.at(field)->stringForObjectValue(VXFloat::floatWithNumber(value).get()), enabled);
}

void VXImageEditPopover::showText(pf::ui::TextField* field, const QString& text, bool enabled)
{
    field->setStringValue(text);
    // Recording the formatted text keeps a filled field from counting as edited. It also means
    // that digits lost in formatting are not written back to the image, because texts are compared
    // and not numbers.
    shownTexts_[field] = text;
    field->setEditable(enabled);
}

void VXImageEditPopover::endEditing()
{
    // Commits each field whose text was typed but not yet taken over. The text is recorded before
    // its action for the same reason as in addField.
    for (auto& [field, action] : fieldActions_)
        if (field->stringValue() != shownTexts_[field]) {
            shownTexts_[field] = field->stringValue();
            action();
        }
}

// ---- filling the controls ----

int32_t VXImageEditPopover::wrapType() const
{
    // A missing image and a missing wrap type both count as 0, no wrapping.
    return image() && image()->wrapAroundType() ? image()->wrapAroundType()->value() : 0;
}

void VXImageEditPopover::adjustToImage(const VXInlineImage* image)
{
    // Does nothing before the view is loaded, so the control pointers used below are set.
    if (!image || !editorView_)
        return;
    show(width_, image->frameSize().width, true);
    show(height_, image->frameSize().height, true);
    constrainImageName_ = image->constrainProportions() ? QStringLiteral("constrain_proportions_locked")
                                                        : QStringLiteral("constrain_proportions_unlocked");
    constrainProportionsButton_->setImageBaseNameFromImageName(constrainImageName_);

    const int32_t wrap = image->wrapAroundType() ? image->wrapAroundType()->value() : 0;
    // Line fitting and the baseline offset apply only to an inline image without wrapping. In
    // other cases the controls show off and 0 and are disabled, while the image keeps its stored
    // values: show records the 0, so endEditing does not commit it.
    const bool fitsLine = !floating() && wrap == 0;
    adjustLineToFit_->setOn(fitsLine && image->adjustLineToFit());
    adjustLineToFit_->setEnabled(fitsLine);
    show(verticalPosition_, fitsLine ? image->verticalPosition() : 0, fitsLine);

    const pf::Size natural = image->imageSize();
    // A cropped image has a scaling of its own. Otherwise the percentages come from the frame: a
    // natural width of 300 in a frame 150 wide shows 50.
    if (image->fittingValue() != 0) {
        fittingTypePopup_->selectItemAtIndex(1);
        show(xScale_, image->scaling().width * 100, true);
        show(yScale_, image->scaling().height * 100, true);
    } else {
        fittingTypePopup_->selectItemAtIndex(0);
        show(xScale_, image->frameSize().width / iepSide(natural.width) * 100, true);
        show(yScale_, image->frameSize().height / iepSide(natural.height) * 100, true);
    }

    // An absent stroke type or colour becomes an empty list, not a list holding null.
    std::vector<pf::Ref<VXStrokeType>> types;
    if (image->frameStrokeType())
        types.push_back(pf::Ref<VXStrokeType>(image->frameStrokeType()));
    std::vector<pf::Ref<VXColor>> colors;
    if (image->frameLineColor())
        colors.push_back(pf::Ref<VXColor>(image->frameLineColor()));
    frameStrokeAttributesPickerButton_->setEnabled(true);
    frameStrokeAttributesPickerButton_->setStrokeAttributes(
        VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(types, {image->frameLineWidth()}, colors).get());
    fillAttributesPickerButton_->setEnabled(true);
    fillAttributesPickerButton_->setFillAttributes(
        VXFillAttributes::fillAttributesWithTypeColor(image->fillType(), image->fillColor()).get());

    // The image stores opacity as a fraction and the controls show a percentage, so 0.4 appears as
    // 40 in both field and slider.
    show(alphaField_, image->alpha() * 100, true);
    alphaSlider_->setEnabled(true);
    alphaSlider_->setDoubleValue(image->alpha() * 100);

    showText(xRefTargetIDField_, image->xRefTargetID(), true);
    // Each refill hides the warning and disables the Set button, so a caller that wants either
    // shown must do so after this call.
    xRefNotUniqueCaption_->setHidden(true);
    xRefSetButton_->setEnabled(false);
    assignVirtualTargetID_->setupWithXRefMap(xrefMap_.get());
    showText(imageTitleField_, image->imageTitle(), true);
    // The title field now matches the image, so there is nothing left for willCallCompletion to
    // commit.
    titleChanged_ = false;

    // The placement comes from floating(), the popover's own state, and not from the image passed
    // in.
    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), wrap, image->wrapAroundExtraSpace());
    if (isAllowedToFloat())
        selectPlacementColumn(floating() ? 1 : 0, true);
    else
        selectPlacementColumn(0, false);

    show(cornerRadiusField_, image->frameCornerRadius(), true);
    cornerRadiusStepper_->setDoubleValue(image->frameCornerRadius());
}

void VXImageEditPopover::selectPlacementColumn(int column, bool enabled)
{
    // The two radio buttons are set by hand, so selecting one here also clears the other.
    placementColumn_ = column;
    for (int each = 0; each < 2; ++each) {
        placmentTypeRadio_[each]->setOn(each == column);
        placmentTypeRadio_[each]->setEnabled(enabled);
    }
}

void VXImageEditPopover::adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(bool floating, int32_t type, double space)
{
    pf::ui::View* shown = floating ? wrapAroundFloatingPane_ : wrapAroundInlinePane_;
    pf::ui::View* other = floating ? wrapAroundInlinePane_ : wrapAroundFloatingPane_;
    // The pane leaving the holder goes back to its owned pointer before the other is attached, so
    // each pane has one owner and only one is on show. When the right pane is already in place,
    // neither branch runs and nothing moves.
    if (other->superview())
        (floating ? ownedInlinePane_ : ownedFloatingPane_) = other->removeFromSuperview();
    if (!shown->superview()) {
        shown->setFrame(makeRect(0, 0, shown->frame().size.width, kButtonSide));
        wrapAroundPane_->addSubview(std::move(floating ? ownedFloatingPane_ : ownedInlinePane_));
    }

    // Indices into allAlignmentButtons: waf_left 0 … waf_skip 4, wai_left 5 … wai_skip_right 10.
    int selected = -1;
    // The same type has a different button in each pane: type 2 selects button 2 when floating and
    // button 7 when inline.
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
    imageCausesWrapCheckbox_->setOn(type != 0);
    for (int index = 0; index < int(wrapButtons_.size()); ++index) {
        // Type 0 leaves selected at -1, so no button is pressed and all of them are disabled.
        wrapButtons_[index]->setToggleState(index == selected);
        wrapButtons_[index]->setEnabled(type != 0);
    }
    // Without wrapping the field shows 0, but the stored space is untouched and returns when
    // wrapping is turned on again.
    show(wrapAroundExtraSpaceField_, type != 0 ? space : 0, type != 0);
    wrapAroundExtraSpaceStepper_->setEnabled(type != 0);
    wrapAroundExtraSpaceStepper_->setDoubleValue(type != 0 ? space : 0);
}

void VXImageEditPopover::refillWrapControls()
{
    // Reads the placement, type and space afresh, so callers change those first. It needs an
    // image.
    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), wrapType(), image()->wrapAroundExtraSpace());
}

// ---- committing ----

void VXImageEditPopover::didChangeImage()
{
    // endEditing below may run further actions, and those come back here. They still change the
    // image, but return at this point, so the refill and the apply block happen once for the whole
    // batch.
    if (applyingChange_)
        return;
    applyingChange_ = true;
    // Pending texts are committed before the refill, which would overwrite them. Someone who types
    // a title and then clicks a checkbox keeps both changes.
    endEditing();
    adjustToImage(image());
    // Called after the refill, so the receiver finds the image and the controls in agreement.
    if (applyBlock())
        applyBlock()(*this);
    applyingChange_ = false;
}

pf::Size VXImageEditPopover::limitNewImageSizeOldSizeConstrainProportions(pf::Size newSize, pf::Size oldSize, bool constrain)
{
    // A size with both sides at or above the minimum passes unchanged.
    if (newSize.width >= kMinimumSide && newSize.height >= kMinimumSide)
        return newSize;
    if (constrain) {
        // The shorter side gets the minimum and the longer one follows the proportions of oldSize.
        // With an old size of 400 by 200, a landscape size that is too small becomes twice the
        // minimum wide and the minimum high.
        if (newSize.width > newSize.height)
            return {kMinimumSide * iepSide(oldSize.width) / iepSide(oldSize.height), kMinimumSide};
        return {kMinimumSide, kMinimumSide * iepSide(oldSize.height) / iepSide(oldSize.width)};
    }
    // Without the constraint each side is raised on its own, and a side that is large enough stays
    // as it is.
    return {std::max(newSize.width, kMinimumSide), std::max(newSize.height, kMinimumSide)};
}

void VXImageEditPopover::setFrameSizeLimited(pf::Size size)
{
    // The natural size is passed as the old size, so limiting restores the picture's own
    // proportions and not those of the present frame.
    image()->setFrameSize(limitNewImageSizeOldSizeConstrainProportions(size, image()->imageSize(), image()->constrainProportions()));
    didChangeImage();
}

// ---- control actions ----

void VXImageEditPopover::widthAction()
{
    auto typed = typedNumber(width_);
    if (!typed)
        return;
    const double width = objectpopover::roundToTenth(*typed);
    const pf::Size natural = image()->imageSize();
    // With proportions locked and a natural size of 300 by 200, typing 150 gives a height of 100.
    // Unlocked, the frame's height stays. The minimum is applied afterwards.
    const double height = image()->constrainProportions() ? width * natural.height / iepSide(natural.width)
                                                          : image()->frameSize().height;
    setFrameSizeLimited({width, height});
}

void VXImageEditPopover::heightAction()
{
    auto typed = typedNumber(height_);
    if (!typed)
        return;
    const double height = objectpopover::roundToTenth(*typed);
    const pf::Size natural = image()->imageSize();
    // The mirror of widthAction: for the same 300 by 200 picture, a typed height of 100 gives a
    // width of 150.
    const double width = image()->constrainProportions() ? height * natural.width / iepSide(natural.height)
                                                         : image()->frameSize().width;
    setFrameSizeLimited({width, height});
}

void VXImageEditPopover::constrainProportionsAction()
{
    image()->setConstrainProportions(!image()->constrainProportions());
    // Only locking resets the positioning; unlocking leaves it alone.
    if (image()->constrainProportions())
        image()->resetPositioning();
    didChangeImage();
}

void VXImageEditPopover::fittingTypeAction()
{
    const int32_t value = fittingTypePopup_->indexOfSelectedItem() >= 1 ? 1 : 0;
    // Choosing the item already in force is not a change and does not reach the apply block.
    if (value == image()->fittingValue())
        return;
    image()->setFittingType(VXImageFittingType::imageFittingTypeWithValue(value));
    didChangeImage();
}

void VXImageEditPopover::scaleAction(bool horizontal, pf::ui::TextField* field)
{
    auto typed = typedNumber(field);
    if (!typed)
        return;
    const double scale = *typed / 100.0;
    VXInlineImage* edited = image();
    const bool constrain = edited->constrainProportions();
    // A cropped image changes its inner scaling and keeps its frame. An image that is not cropped
    // has no separate scale to set, so the percentage is turned into a new frame size below.
    if (edited->fittingValue() != 0) {
        const pf::Size current = edited->scaling();
        if (constrain)
            edited->setScaling({scale, scale});
        else
            edited->setScaling(horizontal ? pf::Size{scale, current.height} : pf::Size{current.width, scale});
        didChangeImage();
        return;
    }
    const pf::Size natural = edited->imageSize();
    const pf::Size frame = edited->frameSize();
    pf::Size size{natural.width * scale, natural.height * scale};
    // For a natural size of 200 by 100 in a frame of 120 by 80, a horizontal 50 gives 100 by 80.
    // With proportions locked it gives 100 by 50.
    if (!constrain)
        size = horizontal ? pf::Size{natural.width * scale, frame.height} : pf::Size{frame.width, natural.height * scale};
    setFrameSizeLimited(size);
}

void VXImageEditPopover::xScaleAction() { scaleAction(true, xScale_); }

void VXImageEditPopover::yScaleAction() { scaleAction(false, yScale_); }

void VXImageEditPopover::frameStrokeAttributesAction()
{
    VXStrokeAttributes* applied = frameStrokeAttributesPickerButton_->appliedStrokeAttributes();
    if (!applied)
        return;
    // Only the first entry of each list is used, and an empty list leaves that property of the
    // image as it was.
    if (!applied->types().empty())
        image()->setFrameStrokeType(applied->types().front().get());
    if (!applied->widths().empty())
        image()->setFrameLineWidth(applied->widths().front());
    if (!applied->colors().empty())
        image()->setFrameLineColor(applied->colors().front().get());
    didChangeImage();
}

void VXImageEditPopover::fillAttributesAction()
{
    VXFillAttributes* fill = fillAttributesPickerButton_->fillAttributes();
    if (!fill)
        return;
    image()->setFillType(fill->fillType());
    image()->setFillColor(fill->fillColor());
    didChangeImage();
}

void VXImageEditPopover::alphaAction()
{
    if (auto typed = typedNumber(alphaField_)) {
        // The inverse of the percentage shown by adjustToImage: 25 is stored as 0.25.
        image()->setAlpha(*typed / 100.0);
        didChangeImage();
    }
}

void VXImageEditPopover::alphaSliderAction()
{
    image()->setAlpha(alphaSlider_->doubleValue() / 100.0);
    didChangeImage();
}

void VXImageEditPopover::cornerRadiusAction(std::optional<double> stepped)
{
    // A stepper value wins over the field; the typed text is read only when no value was passed.
    std::optional<double> value = stepped;
    if (!value)
        if (auto typed = typedNumber(cornerRadiusField_))
            value = *typed;
    if (value) {
        // A negative radius is stored as 0.
        image()->setFrameCornerRadius(std::max(0.0, *value));
        didChangeImage();
    }
}

void VXImageEditPopover::adjustLineToFitAction()
{
    image()->setAdjustLineToFit(adjustLineToFit_->isOn());
    didChangeImage();
}

void VXImageEditPopover::verticalPositionAction()
{
    if (auto typed = typedNumber(verticalPosition_)) {
        image()->setVerticalPosition(*typed);
        didChangeImage();
    }
}

void VXImageEditPopover::placmentTypeRadioAction(int column)
{
    selectPlacementColumn(column, true);
    // Must precede the conversion below, which asks floating() for the new placement.
    setFloating(column != 0);
    // An image without a wrap type is treated as type 0, so the conversion always has an object to
    // work on.
    VXWrapAroundType* type = image()->wrapAroundType() ? image()->wrapAroundType() : VXWrapAroundType::wrapAroundTypeWithValue(0);
    image()->setWrapAroundType(type->wrapAroundTypeSuitableForFloating(floating()));
    // Swaps the panes and shows the converted type, so it follows both the placement and the type
    // change.
    refillWrapControls();
    didChangeImage();
}

void VXImageEditPopover::imageCausesWrapAction()
{
    // Ticking the box starts with type 3, shown by button 1 when floating and button 6 when
    // inline; clearing it stores type 0.
    image()->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(imageCausesWrapCheckbox_->isOn() ? 3 : 0));
    refillWrapControls();
    didChangeImage();
}

void VXImageEditPopover::wrapAroundAction(VXSquareButton& button)
{
    // A button without a wrap type attached is ignored.
    auto* type = pf::as<VXWrapAroundType>(button.representedObject());
    if (!type)
        return;
    image()->setWrapAroundType(type);
    refillWrapControls();
    didChangeImage();
}

void VXImageEditPopover::wrapAroundExtraSpaceAction(std::optional<double> stepped)
{
    std::optional<double> value = stepped;
    if (!value)
        if (auto typed = typedNumber(wrapAroundExtraSpaceField_))
            value = *typed;
    if (!value)
        return;
    image()->setWrapAroundExtraSpace(*value);
    // The refill records the new number as the field's shown text. Without it, text still pending
    // in the field when the stepper is clicked would be committed by endEditing and replace the
    // stepped value.
    refillWrapControls();
    didChangeImage();
}

void VXImageEditPopover::controlTextDidChange(pf::ui::TextField* field)
{
    if (field == imageTitleField_) {
        // Only marks the title as pending; the image changes when editing ends or the popover
        // completes.
        titleChanged_ = true;
    } else if (field == xRefTargetIDField_ && image()) {
        // An empty text and an absent identifier count as different.
        const QString& current = image()->xRefTargetID();
        if (field->stringValue().isEmpty() || current.isEmpty() || field->stringValue() != current) {
            xRefNotUniqueCaption_->setHidden(true);
            xRefSetButton_->setEnabled(true);
        }
    }
}

void VXImageEditPopover::xRefSetButtonAction()
{
    const QString typed = xRefTargetIDField_->stringValue();
    // Without a map there is nothing to compare with and the identifier is accepted as typed. The
    // present identifier is passed along so the check knows which one is being replaced.
    if (!xrefMap_ || xrefMap_->verifyNewTargetIDUniqunessOriginalTargetID(typed, image()->xRefTargetID())) {
        image()->setXRefTargetID(typed);
        adjustToImage(image());
        didChangeImage();
        return;
    }
    // After a refused identifier the field returns to the stored one. The warning has to be shown
    // after this refill, which hides it.
    adjustToImage(image());
    xRefNotUniqueCaption_->setHidden(false);
    xRefTargetIDField_->selectText();
}

void VXImageEditPopover::assignVirtualTargetIDAction()
{
    const QString targetID = assignVirtualTargetID_->targetID();
    if (targetID.isEmpty())
        return;
    // The chosen identifier goes through the text field, so it passes the same uniqueness check as
    // a typed one. An empty choice has already returned above.
    xRefTargetIDField_->setStringValue(targetID);
    xRefSetButtonAction();
}

void VXImageEditPopover::imageTitleFieldAction()
{
    image()->setImageTitle(imageTitleField_->stringValue());
    // Cleared once the title is stored, so willCallCompletion does not commit it a second time.
    titleChanged_ = false;
    didChangeImage();
}

void VXImageEditPopover::editEquationAction()
{
    // Set before dismissing, so that code run during the dismissal already finds the request.
    wantsToEditEquation_ = true;
    dismiss();
}
