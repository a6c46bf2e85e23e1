/*
 * Builds, fills and reads the controls that edit the frame, opacity, placement and text wrap of a
 * graphic object. The views are added first, then awakeFrameSection sets them up, then
 * adjustFrameSection fills them from the object. A control's action writes the popover's object
 * and calls didChangeObject, which collects pending typing, refills the controls and runs the
 * opener's block. Number fields compare their text with shownTexts_ to tell typing from text the
 * program put there. The two wrap panes take turns in one host view, and the popover owns
 * whichever is not hosted.
 */
#include "palettes/objects/VXFramedObjectEditPopover.h"
#include "palettes/objects/VXObjectPopoverFields.h"
#include "palettes/objects/VXObjectPopoverLayout.h"

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXStrokeAttributes.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXSquareButton.h"
#include "controls/formatters/VXMeasureRefusal.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXParagraphStepper.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/String.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"

#include <algorithm>

using pf::makeRect;

using namespace objectpopover;

// The pane on show belongs to wrapAroundPane_ and is not touched. The raw pointers to the released
// pane and its buttons stay set, so the wrap controls must not be refilled after this.
void VXFramedObjectEditPopover::releaseWrapPanes()
{
    ownedFloatingPane_.reset();
    ownedInlinePane_.reset();
}

// ---- number fields ----

pf::ui::TextField* VXFramedObjectEditPopover::addField(pf::ui::View* parent, const pf::Rect& frame,
                                                       std::function<void()> action, VXMeasureUnitFormatter* formatter)
{
    // The parent owns the field; the pointer kept here is also the key under which the maps hold
    // its action, formatter and texts.
    auto* field = static_cast<pf::ui::TextField*>(parent->addSubview(std::make_unique<pf::ui::TextField>(frame)));
    fieldActions_[field] = std::move(action);
    if (formatter)
        formatters_[field] = formatter;
    // Return ends the editing too, and leaves the popover open.
    field->didEndEditing = [this, field] {
        // Leaving a field without changing its text runs no action.
        if (field->stringValue() != shownTexts_[field]) {
            // Kept to be shown again should the typed text be refused.
            previousTexts_[field] = shownTexts_[field];
            // Recorded before the action runs, because the action can reach endEditing through
            // didChangeObject, and a field still differing from its shown text would have its
            // action run a second time. Going from "50" to "60" leaves "50" in previousTexts_ and
            // "60" here; a refusal then puts "50" back.
            shownTexts_[field] = field->stringValue();
            fieldActions_[field]();
        }
    };
    // Tested once, as the field is made: textDidChange_ has to be set before addField, or this
    // field never reports its typing.
    if (textDidChange_)
        field->textDidChange = [this, field] { textDidChange_(field); };
    return field;
}

// Reads the field in two stages, a strict check for measures and then the formatter's own reading;
// a failure in either ends in refuse. The field must have a formatter, since at() throws for one
// that has none.
std::optional<float> VXFramedObjectEditPopover::typedNumber(pf::ui::TextField* field)
{
    const VXMeasureUnitFormatter& formatter = *formatters_.at(field);
    const QString typed = field->stringValue();
    // A measure is read strictly (a word that is no unit is refused); a
    // scale, an angle or an opacity is a bare number.
    if (formatter.showsUnit())
        if (const QString why = VXStrictMeasureRefusal(formatter, typed); !why.isEmpty())
            return refuse(field, why);
    pf::Ref<pf::Object> value;
    QString error;
    if (!formatter.getObjectValueForStringErrorDescription(&value, typed, &error) || !value) {
        if (formatter.showsUnit())
            return refuse(field, VXMeasureReadingRefusal(formatter, typed));
        // The text is refused either way; this only picks the reason. Where negatives are not
        // allowed, "-5" is told it cannot be negative, while "abc" is told it is not a number.
        const bool negative = typed.trimmed().startsWith(QLatin1Char('-')) && !formatter.canBeNegative();
        return refuse(field, negative ? VXLocalizedString("The value cannot be negative.")
                                      : pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a number."),
                                                             typed.trimmed()));
    }
    return float(objectpopover::numberOf(value.get()));
}

// Returns an empty optional so that typedNumber can hand the refusal straight on, and the action
// that asked then leaves the object alone.
std::optional<float> VXFramedObjectEditPopover::refuse(pf::ui::TextField* field, const QString& why)
{
    VXRefuseTypedMeasure(*field, why);
    const QString old = previousTexts_[field];
    field->setStringValue(old);
    // Kept equal to the field's text, or the restored text would count as new typing.
    shownTexts_[field] = old;
    return std::nullopt;
}

// Needs a formatter for the field, as typedNumber does; showText is the way to fill a field
// without one.
void VXFramedObjectEditPopover::show(pf::ui::TextField* field, double value, bool enabled)
{
    showText(field, formatters_.at(field)->stringForObjectValue(VXFloat::floatWithNumber(value).get()), enabled);
}

void VXFramedObjectEditPopover::showText(pf::ui::TextField* field, const QString& text, bool enabled)
{
    field->setStringValue(text);
    // Marks the text as the program's own, so that neither didEndEditing nor endEditing takes it
    // for something typed.
    shownTexts_[field] = text;
    field->setEditable(enabled);
}

// Collects typing whose editing has not ended yet. didChangeObject calls it with applyingChange_
// set, so the actions run here write their values into the object without each starting a round of
// its own.
void VXFramedObjectEditPopover::endEditing()
{
    for (auto& [field, action] : fieldActions_)
        if (field->stringValue() != shownTexts_[field]) {
            // As in addField, the text is recorded before the action, so the field no longer
            // counts as changed while its action runs.
            shownTexts_[field] = field->stringValue();
            action();
        }
}

bool VXFramedObjectEditPopover::endEditingOfFocusedField(pf::ui::View* content)
{
    // The qualifier is needed: inside the class the plain name finds this member, not the shared
    // function that takes the maps.
    return objectpopover::endEditingOfFocusedField(fieldActions_, shownTexts_, content);
}

// ---- building the frame section ----

pf::ui::View* VXFramedObjectEditPopover::addLabel(pf::ui::View* root, double height, int row, double x, double width,
                                                  const char* text)
{
    return root->addSubview(
        std::make_unique<VXLabelView>(objectpopover::rowRect(height, row, x, width), VXLocalizedString(text), 11, false));
}

VXParagraphStepper* VXFramedObjectEditPopover::addStepper(pf::ui::View* root, double height, int row, double x,
                                                          std::function<void()> action)
{
    auto* made = static_cast<VXParagraphStepper*>(root->addSubview(
        std::make_unique<VXParagraphStepper>(objectpopover::rowRect(height, row, x, VXParagraphStepper::Width))));
    made->action = std::move(action);
    return made;
}

void VXFramedObjectEditPopover::addFramePickers(pf::ui::View* root, double height, int row, double fieldX)
{
    addLabel(root, height, row, kMargin, kLabelWidth, "Frame:");
    frameStrokeAttributesPickerButton_ = static_cast<VXStrokeAttributesPickerButton*>(
        root->addSubview(std::make_unique<VXStrokeAttributesPickerButton>(objectpopover::rowRect(height, row, fieldX, 150))));
    frameStrokeAttributesPickerButton_->setAction([this](VXBlockBasedButton&) { frameStrokeAttributesAction(); });
    addLabel(root, height, row + 1, kMargin, kLabelWidth, "Fill:");
    fillAttributesPickerButton_ = static_cast<VXFillAttributesPickerButton*>(
        root->addSubview(std::make_unique<VXFillAttributesPickerButton>(objectpopover::rowRect(height, row + 1, fieldX, 150))));
    fillAttributesPickerButton_->setAction([this](VXBlockBasedButton&) { fillAttributesAction(); });
}

void VXFramedObjectEditPopover::addOpacity(pf::ui::View* root, double width, double height, int row, double fieldX,
                                           VXMeasureUnitFormatter* formatter)
{
    addLabel(root, height, row, kMargin, kLabelWidth, "Opacity:");
    alphaField_ = addField(root, objectpopover::rowRect(height, row, fieldX, 50), [this] { alphaFieldAction(); }, formatter);
    addLabel(root, height, row, fieldX + 54, 20, "%");
    alphaSlider_ = static_cast<pf::ui::Slider*>(root->addSubview(
        std::make_unique<pf::ui::Slider>(objectpopover::rowRect(height, row, fieldX + 74, width - fieldX - 74 - kMargin))));
    // Field and slider both work in percent while the object holds a fraction: an alpha of 0.25 is
    // shown as 25, and 25 is divided by 100 on the way back.
    alphaSlider_->setMinValueMaxValue(0, 100);
    alphaSlider_->action = [this] { alphaSliderAction(); };
}

void VXFramedObjectEditPopover::addCornerRadius(pf::ui::View* root, double height, int row, double labelX,
                                                double labelWidth, double fieldX, VXMeasureUnitFormatter* formatter)
{
    addLabel(root, height, row, labelX, labelWidth, "Corner:");
    // An empty optional tells cornerRadiusAction to read the field's text; the stepper passes its
    // own value instead and so skips the parsing.
    cornerRadiusField_ = addField(root, objectpopover::rowRect(height, row, fieldX, 55),
                                  [this] { cornerRadiusAction(std::nullopt); }, formatter);
    // The lambda reaches the stepper through the member, which is still being assigned here; it is
    // read only when the stepper acts.
    cornerRadiusStepper_ =
        addStepper(root, height, row, fieldX + 56, [this] { cornerRadiusAction(cornerRadiusStepper_->doubleValue()); });
    cornerRadiusStepper_->setAccessibleName(VXLocalizedString("Corner stepper"));
}

// Takes six rows, from row to row + 5, so anything placed below starts at row + 6.
void VXFramedObjectEditPopover::addPlacementAndWrap(pf::ui::View* root, double width, double height, int row,
                                                    double baselineWidth, VXMeasureUnitFormatter* offsetFormatter,
                                                    VXMeasureUnitFormatter* spaceFormatter)
{
    const double fieldX = kMargin + kLabelWidth;
    // The line is 1 point high and sits half a field height into its row.
    popover_separator_ = static_cast<VXSimpleColorView*>(root->addSubview(std::make_unique<VXSimpleColorView>(
        makeRect(kMargin, objectpopover::rowRect(height, row, 0, 1).origin.y + kFieldHeight / 2, width - 2 * kMargin, 1))));

    addLabel(root, height, row + 1, kMargin, kLabelWidth, "Placement:");
    const char* columns[] = {"Inline", "Floating"};
    // The column number is also the meaning: placmentTypeRadioAction treats 0 as inline and
    // anything else as floating.
    for (int column = 0; column < 2; ++column) {
        placmentTypeRadio_[column] = static_cast<VXCheckboxButton*>(root->addSubview(std::make_unique<VXCheckboxButton>(
            objectpopover::rowRect(height, row + 1, fieldX + column * 90, 85), VXLocalizedString(columns[column]))));
        placmentTypeRadio_[column]->setRadio(true);
        placmentTypeRadio_[column]->setAction([this, column](VXBlockBasedButton&) { placmentTypeRadioAction(column); });
    }

    adjustLineToFit_ = static_cast<VXCheckboxButton*>(root->addSubview(std::make_unique<VXCheckboxButton>(
        objectpopover::rowRect(height, row + 2, kMargin, 130), VXLocalizedString("Adjust line to fit"))));
    adjustLineToFit_->setAction([this](VXBlockBasedButton&) { adjustLineToFitAction(); });
    addLabel(root, height, row + 2, 150, 55, "Baseline:");
    verticalPosition_ = addField(root, objectpopover::rowRect(height, row + 2, 205, baselineWidth),
                                 [this] { verticalPositionAction(); }, offsetFormatter);

    causesWrapCheckbox_ = static_cast<VXCheckboxButton*>(root->addSubview(std::make_unique<VXCheckboxButton>(
        objectpopover::rowRect(height, row + 3, kMargin, 200), VXLocalizedString("Wrap text around"))));
    causesWrapCheckbox_->setAction([this](VXBlockBasedButton&) { causesWrapAction(); });
    // The row lends only its position and width; the host is as high as a button and ends where
    // the row ends.
    const pf::Rect paneRow = objectpopover::rowRect(height, row + 4, kMargin, 11 * (kButtonSide + 2));
    wrapAroundPane_ = root->addSubview(std::make_unique<pf::ui::View>(
        makeRect(paneRow.origin.x, pf::maxY(paneRow) - kButtonSide, paneRow.size.width, kButtonSide)));
    // Both panes are made without a parent and wait in ownedFloatingPane_ and ownedInlinePane_.
    // awakeFrameSection puts the inline one into the host.
    wrapAroundFloatingPane_ = addWrapPane({kFloatingWrapTypes.begin(), kFloatingWrapTypes.end()}, true);
    wrapAroundInlinePane_ = addWrapPane({kInlineWrapTypes.begin(), kInlineWrapTypes.end()}, false);

    addLabel(root, height, row + 5, kMargin, kLabelWidth, "Extra space:");
    wrapAroundExtraSpaceField_ = addField(root, objectpopover::rowRect(height, row + 5, fieldX, 55),
                                          [this] { wrapAroundExtraSpaceAction(std::nullopt); }, spaceFormatter);
    wrapAroundExtraSpaceStepper_ = addStepper(root, height, row + 5, fieldX + 56, [this] {
        wrapAroundExtraSpaceAction(wrapAroundExtraSpaceStepper_->doubleValue());
    });
    wrapAroundExtraSpaceStepper_->setAccessibleName(VXLocalizedString("Extra space stepper"));
}

namespace {

// What a wrap button reads as: where the text goes beside the object.
QString wrapTypeName(int32_t type)
{
    // These numbers are the values of VXWrapAroundType, and
    // adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace maps the same ones to buttons,
    // so a new type needs a case in both. Type 0 and unknown numbers read as no wrap.
    switch (type) {
    case 1: return VXLocalizedString("Wrap on the left");
    case 2: return VXLocalizedString("Wrap on the right");
    case 3: return VXLocalizedString("Wrap on both sides");
    case 4: return VXLocalizedString("Wrap on the bigger side");
    case 5: return VXLocalizedString("Skip");
    case 6: return VXLocalizedString("Skip and align left");
    case 7: return VXLocalizedString("Skip and align right");
    default: return VXLocalizedString("No wrap");
    }
}

} // namespace

pf::ui::View* VXFramedObjectEditPopover::addWrapPane(const std::vector<int32_t>& types, bool floating)
{
    auto pane = std::make_unique<pf::ui::View>(makeRect(0, 0, 11 * kButtonSide, kButtonSide));
    // Both panes share one array: the floating buttons fill it from 0 and the inline ones follow
    // at 5, up to 10. The two type lists together must not exceed its 11 places, as the index is
    // not checked.
    size_t index = floating ? 0 : kFloatingWrapTypes.size();
    double x = 0;
    for (int32_t type : types) {
        auto* button = static_cast<VXSquareButton*>(
            pane->addSubview(std::make_unique<VXSquareButton>(makeRect(x, 0, kButtonSide, kButtonSide))));
        button->setIsToggle(true);
        button->setAccessibleName(wrapTypeName(type));
        // The button carries its type, so wrapAroundAction needs neither its index nor its pane.
        button->setRepresentedObject(pf::Ref<pf::Object>(VXWrapAroundType::wrapAroundTypeWithValue(type)));
        button->setAction([this](VXBlockBasedButton& sender) { wrapAroundAction(static_cast<VXSquareButton&>(sender)); });
        wrapButtons_[index++] = button;
        x += kButtonSide + 2;
    }
    // Taken before the move, after which the local pointer is empty.
    auto* made = pane.get();
    (floating ? ownedFloatingPane_ : ownedInlinePane_) = std::move(pane);
    return made;
}

// To be called once, after the pickers, the corner radius and the placement rows have been added,
// since it uses the views they make.
void VXFramedObjectEditPopover::awakeFrameSection(const QString& fillTitle, const QString& frameTitle)
{
    wrapAroundInlinePane_->setFrame(makeRect(0, 0, wrapAroundInlinePane_->frame().size.width, kButtonSide));
    // Gives the inline pane to the host and leaves ownedInlinePane_ empty; the floating pane stays
    // with the popover until it is wanted.
    wrapAroundPane_->addSubview(std::move(ownedInlinePane_));
    // The ranges hold for the steppers. For a typed radius, cornerRadiusAction adds only the lower
    // limit of 0.
    wrapAroundExtraSpaceStepper_->setMinimumMaximumIncrement(0, 200, 1);
    cornerRadiusStepper_->setMinimumMaximumIncrement(0, 100, 1);
    popover_separator_->setBackgroundColorType(kSeparatorColorRole);

    // Inside a popover both pickers pop up their menus.
    fillAttributesPickerButton_->setMainTitle(fillTitle);
    fillAttributesPickerButton_->setNoneTitle(VXLocalizedString("No fill"));
    frameStrokeAttributesPickerButton_->setMainTitle(frameTitle);
    frameStrokeAttributesPickerButton_->setNoneTitle(VXLocalizedString("No frame"));
}

// ---- filling the frame section ----

void VXFramedObjectEditPopover::adjustFrameSection(const VXGraphicObject* object)
{
    // An object without a wrap type is treated as type 0, no wrap.
    const int32_t wrapType = object->wrapAroundType() ? object->wrapAroundType()->value() : 0;
    // Line fit and baseline apply only to an inline object that text does not wrap around. In
    // other cases the checkbox shows off and the field a locked 0, while the object keeps its own
    // values.
    const bool fitsLine = !floating() && wrapType == 0;
    adjustLineToFit_->setOn(fitsLine && object->adjustLineToFit());
    adjustLineToFit_->setEnabled(fitsLine);
    show(verticalPosition_, fitsLine ? object->verticalPosition() : 0, fitsLine);

    // A missing stroke type or colour becomes an empty list. frameStrokeAttributesAction skips
    // empty lists in the same way, so what is absent here is not written back as a value.
    std::vector<pf::Ref<VXStrokeType>> types;
    if (object->frameStrokeType())
        types.push_back(pf::Ref<VXStrokeType>(object->frameStrokeType()));
    std::vector<pf::Ref<VXColor>> colors;
    if (object->frameLineColor())
        colors.push_back(pf::Ref<VXColor>(object->frameLineColor()));
    frameStrokeAttributesPickerButton_->setEnabled(true);
    frameStrokeAttributesPickerButton_->setStrokeAttributes(
        VXStrokeAttributes::strokeAttributesWithTypesWidthsColors(types, {object->frameLineWidth()}, colors).get());
    fillAttributesPickerButton_->setEnabled(true);
    fillAttributesPickerButton_->setFillAttributes(
        VXFillAttributes::fillAttributesWithTypeColor(object->fillType(), object->fillColor()).get());

    show(alphaField_, object->alpha() * 100, true);
    alphaSlider_->setEnabled(true);
    alphaSlider_->setDoubleValue(object->alpha() * 100);

    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), wrapType, object->wrapAroundExtraSpace());
    // An object that may not float shows Inline with both radio buttons locked.
    if (isAllowedToFloat())
        selectPlacementColumn(floating() ? 1 : 0, true);
    else
        selectPlacementColumn(0, false);

    show(cornerRadiusField_, object->frameCornerRadius(), true);
    cornerRadiusStepper_->setDoubleValue(object->frameCornerRadius());
}

// Changes only the radio buttons and the remembered column; the placement itself is changed by
// setFloating in placmentTypeRadioAction.
void VXFramedObjectEditPopover::selectPlacementColumn(int column, bool enabled)
{
    placementColumn_ = column;
    for (int each = 0; each < 2; ++each) {
        placmentTypeRadio_[each]->setOn(each == column);
        placmentTypeRadio_[each]->setEnabled(enabled);
    }
}

void VXFramedObjectEditPopover::adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(bool floating, int32_t type,
                                                                                           double space)
{
    pf::ui::View* shown = floating ? wrapAroundFloatingPane_ : wrapAroundInlinePane_;
    pf::ui::View* other = floating ? wrapAroundInlinePane_ : wrapAroundFloatingPane_;
    // removeFromSuperview hands the pane back to its caller. Keeping it is essential: dropped, it
    // would be destroyed along with the buttons that wrapButtons_ still points to.
    if (other->superview())
        (floating ? ownedInlinePane_ : ownedFloatingPane_) = other->removeFromSuperview();
    // A pane already in the host is left alone, for its owning pointer is empty then and there is
    // nothing to move.
    if (!shown->superview()) {
        shown->setFrame(makeRect(0, 0, shown->frame().size.width, kButtonSide));
        wrapAroundPane_->addSubview(std::move(floating ? ownedFloatingPane_ : ownedInlinePane_));
    }

    // Indices into allAlignmentButtons: waf_left 0 … waf_skip 4, wai_left 5 … wai_skip_right 10.
    int selected = -1;
    // Types found on both panes have two buttons: type 3 is button 1 when floating and 6 when
    // inline. Types 4, 6 and 7 have one button each, so the placement is not asked. Type 0 leaves
    // -1, which matches no button.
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
    // Goes through the buttons of both panes, so none keeps an old state while hidden. It also
    // settles the toggles after a click, leaving at most one on.
    for (int index = 0; index < int(wrapButtons_.size()); ++index) {
        wrapButtons_[index]->setToggleState(index == selected);
        wrapButtons_[index]->setEnabled(type != 0);
    }
    // Without wrap the field and stepper show 0, but the object's space is not written: a space of
    // 12 shows again once wrap is turned on.
    show(wrapAroundExtraSpaceField_, type != 0 ? space : 0, type != 0);
    wrapAroundExtraSpaceStepper_->setEnabled(type != 0);
    wrapAroundExtraSpaceStepper_->setDoubleValue(type != 0 ? space : 0);
}

// Brings the wrap controls in line with the object at once. The wrap actions cannot leave this to
// didChangeObject, which returns before refilling when a change is already being applied.
void VXFramedObjectEditPopover::refillWrapControls()
{
    VXGraphicObject* object = graphicObject();
    const int32_t type = object->wrapAroundType() ? object->wrapAroundType()->value() : 0;
    adjustWrapAroundForFloatingWrapAroundTypeWrapAroundExtraSpace(floating(), type, object->wrapAroundExtraSpace());
}

// ---- committing ----

void VXFramedObjectEditPopover::didChangeObject()
{
    // Stops the actions run by endEditing, and any change made from within the block, from
    // starting another round. With 40 typed for opacity and a new frame then picked, the frame's
    // call comes first, endEditing writes alpha 0.4, the nested call returns here, and the block
    // runs once with both changes.
    if (applyingChange_)
        return;
    applyingChange_ = true;
    // Has to come before the refill, which would overwrite text still being typed.
    endEditing();
    refillControls();
    if (applyBlock())
        applyBlock()(*this);
    applyingChange_ = false;
}

// ---- control actions ----

void VXFramedObjectEditPopover::frameStrokeAttributesAction()
{
    // Only the parts the picker supplies are written, each from the front of its list; with no
    // attributes at all nothing changes and the opener hears nothing.
    VXStrokeAttributes* applied = frameStrokeAttributesPickerButton_->appliedStrokeAttributes();
    if (!applied)
        return;
    if (!applied->types().empty())
        graphicObject()->setFrameStrokeType(applied->types().front().get());
    if (!applied->widths().empty())
        graphicObject()->setFrameLineWidth(applied->widths().front());
    if (!applied->colors().empty())
        graphicObject()->setFrameLineColor(applied->colors().front().get());
    didChangeObject();
}

void VXFramedObjectEditPopover::fillAttributesAction()
{
    VXFillAttributes* fill = fillAttributesPickerButton_->fillAttributes();
    if (!fill)
        return;
    graphicObject()->setFillType(fill->fillType());
    graphicObject()->setFillColor(fill->fillColor());
    didChangeObject();
}

void VXFramedObjectEditPopover::alphaFieldAction()
{
    // Refused text leaves the object as it was and sends nothing on; typedNumber has already
    // restored the field.
    if (auto typed = typedNumber(alphaField_)) {
        graphicObject()->setAlpha(*typed / 100.0);
        didChangeObject();
    }
}

void VXFramedObjectEditPopover::alphaSliderAction()
{
    graphicObject()->setAlpha(alphaSlider_->doubleValue() / 100.0);
    didChangeObject();
}

void VXFramedObjectEditPopover::cornerRadiusAction(std::optional<double> stepped)
{
    // A stepper value is used as it is; without one the field is read, and a refusal leaves the
    // optional empty. The test below asks whether there is a value, so a radius of 0 counts as
    // one.
    std::optional<double> value = stepped;
    if (!value)
        if (auto typed = typedNumber(cornerRadiusField_))
            value = *typed;
    if (value) {
        // Steps and typed numbers alike stop at 0: -3 is stored as 0.
        graphicObject()->setFrameCornerRadius(std::max(0.0, *value));
        didChangeObject();
    }
}

void VXFramedObjectEditPopover::adjustLineToFitAction()
{
    graphicObject()->setAdjustLineToFit(adjustLineToFit_->isOn());
    didChangeObject();
}

void VXFramedObjectEditPopover::verticalPositionAction()
{
    if (auto typed = typedNumber(verticalPosition_)) {
        // Written as typed, without the floor at 0 that the corner radius has.
        graphicObject()->setVerticalPosition(*typed);
        didChangeObject();
    }
}

void VXFramedObjectEditPopover::placmentTypeRadioAction(int column)
{
    // A click on the selected column keeps it selected.
    selectPlacementColumn(column, true);
    // Has to precede the choice of wrap type, which asks floating() for the new placement.
    setFloating(column != 0);
    VXGraphicObject* object = graphicObject();
    // The panes offer different types, so the present one is exchanged for one that suits the new
    // placement. An object with no type starts from type 0.
    VXWrapAroundType* type = object->wrapAroundType() ? object->wrapAroundType() : VXWrapAroundType::wrapAroundTypeWithValue(0);
    object->setWrapAroundType(type->wrapAroundTypeSuitableForFloating(floating()));
    refillWrapControls();
    didChangeObject();
}

void VXFramedObjectEditPopover::causesWrapAction()
{
    // Turning wrap on always gives type 3, both sides. The earlier type is not remembered: type 1
    // switched off and on again comes back as 3.
    graphicObject()->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(causesWrapCheckbox_->isOn() ? 3 : 0));
    refillWrapControls();
    didChangeObject();
}

void VXFramedObjectEditPopover::wrapAroundAction(VXSquareButton& button)
{
    auto* type = pf::as<VXWrapAroundType>(button.representedObject());
    // A button that carries no wrap type changes nothing.
    if (!type)
        return;
    graphicObject()->setWrapAroundType(type);
    refillWrapControls();
    didChangeObject();
}

void VXFramedObjectEditPopover::wrapAroundExtraSpaceAction(std::optional<double> stepped)
{
    // Takes its value as cornerRadiusAction does: the stepper's if given, else the typed one, and
    // a refusal ends the action before the object is touched.
    std::optional<double> value = stepped;
    if (!value)
        if (auto typed = typedNumber(wrapAroundExtraSpaceField_))
            value = *typed;
    if (!value)
        return;
    graphicObject()->setWrapAroundExtraSpace(*value);
    // Sets field and stepper to the same stored value, whichever of the two was used.
    refillWrapControls();
    didChangeObject();
}
