/*
 * Builds the character inspector's controls in code, shows a snapshot of attributes in them and
 * sends user changes to a client. Data runs one way in each direction: adjustToAppliedAttributes
 * stores the snapshot and redraws from it, while the actions read a control and pass a key and
 * value, or a font or feature request, to the client. The controls load on the first request for
 * the surface, and redraws before that do nothing. A null snapshot disables the controls. In
 * mixed-value mode the null object stands for "any"; otherwise further runs can be supplied, and
 * values that differ among them are blanked.
 */
#include "palettes/character/VXCharacterAttributesUIController.h"

#include "palettes/character/VXCharacterAttributePopups.h"
#include "palettes/framework/VXTPaletteHeap.h"

#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/buttons/VXPopoverButton.h"
#include "controls/buttons/VXStrokeAttributesRelativePickerButton.h"
#include "controls/popovers/VXPopover.h"
#include "controls/views/VXParagraphStepper.h"
#include "controls/popups/VXAttributePopups.h"
#include "controls/popups/VXFacePopup.h"
#include "controls/popups/VXFamilyPopup.h"
#include "controls/popups/VXSizePopup.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/features/VXOpenTypeFeatureBit.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXStrokeAttributesRelative.h"
#include "pf/Dictionary.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Menu.h"
#include "pf/ui/PopUpButton.h"
#include "pf/ui/Slider.h"
#include "pf/ui/TextField.h"

#include <algorithm>
#include <cmath>

namespace {

// The controls stand in rows from the top.
class CharacterInspectorSurface : public pf::ui::View {
public:
    using View::View;
    bool isFlipped() const override { return true; }
};

constexpr double kInspectorMargin = 8;
constexpr double kInspectorRowHeight = 22;
constexpr double kInspectorRowGap = 1;

struct CharacterFeatureItem {
    const char* title;
    uint32_t bit;  // 0 for a separator
};

// The menu follows this order, and a null title makes a separator. The clear entry carries its own
// constant in place of a feature bit, so code that reads the bits has to treat it apart.
constexpr CharacterFeatureItem kCharacterFeatureItems[] = {
    {"Clear All Features", VXCharacterAttributesUIController::ClearAllFeatures},
    {nullptr, 0},
    {"Discretionary Ligatures", VXOTFeatureBitDiscretionaryLigatures},
    {"Fractions", VXOTFeatureBitFractions},
    {"Ordinal", VXOTFeatureBitOrdinal},
    {"Swash", VXOTFeatureBitSwash},
    {"Small Capitals", VXOTFeatureBitSmallCapitals},
    {"Small Capitals From Capitals", VXOTFeatureBitSmallCapitalsFromCapitals},
    {"Petite Capitals", VXOTFeatureBitPetiteCapitals},
    {"Petite Capitals From Capitals", VXOTFeatureBitPetiteCapitalsFromCapitals},
    {"Titling Alternates", VXOTFeatureBitTitlingAlternates},
    {"Stylistic Alternates", VXOTFeatureBitStylisticAlternates},
    {"Justification Alternates", VXOTFeatureBitJustificationAlternates},
    {"Contextual Alternates", VXOTFeatureBitContextualAlternates},
    {"Historical Forms", VXOTFeatureBitHistoricalForms},
    {"Historical Ligatures", VXOTFeatureBitHistoricalLigatures},
    {nullptr, 0},
    {"Superscript/Superior", VXOTFeatureBitSuperscriptSuperior},
    {"Subscript/Inferior", VXOTFeatureBitSubscriptInferior},
    {"Numerator", VXOTFeatureBitNumerator},
    {"Denominator", VXOTFeatureBitDenominator},
    {nullptr, 0},
    {"Tabular Lining", VXOTFeatureBitTabularLining},
    {"Proportional Lining", VXOTFeatureBitProportionalLining},
    {"Proportional Old Style", VXOTFeatureBitProportionalOldStyle},
    {"Tabular Old Style", VXOTFeatureBitTabularOldStyle},
};

// The null object says "any value" and is sent to the client as such; an empty reference says that
// there is no value at all.
pf::Ref<pf::Object> inspectorNull() { return pf::Ref<pf::Object>(pf::Null::null()); }

// The family of a font as the popups take it: a string or the null object
// (mixed); none without a font.
pf::Ref<pf::Object> inspectorFamilyOf(const VXCharacterFont* font, bool mixed)
{
    if (mixed)
        return inspectorNull();
    return font ? pf::Ref<pf::Object>(font->family()) : pf::Ref<pf::Object>();
}

pf::Ref<pf::Object> inspectorFaceOf(const VXCharacterFont* font, bool mixed)
{
    if (mixed)
        return inspectorNull();
    return font ? pf::Ref<pf::Object>(font->face()) : pf::Ref<pf::Object>();
}

void inspectorSetPopupEnabled(pf::ui::PopUpButton* popup, bool enabled)
{
    if (popup)
        popup->setEnabled(enabled);
}

// Turns off editing only; the field is not disabled, and its text is set separately.
void inspectorSetFieldEnabled(pf::ui::TextField* field, bool enabled)
{
    if (field)
        field->setEditable(enabled);
}

void inspectorSetCheckbox(VXCheckboxButton* box, bool enabled, bool on)
{
    if (!box)
        return;
    box->setEnabled(enabled);
    box->setOn(on);
}

// A field is given a text only when it shows another: a redraw of the same
// values tells nobody (the accessibility clients hear every text change).
void inspectorShowText(pf::ui::TextField* field, const QString& text)
{
    if (field && field->stringValue() != text)
        field->setStringValue(text);
}

void inspectorShowFloat(pf::ui::TextField* field, float value)
{
    // An empty field is written even if its number seems to match: a field blanked for mixed runs
    // could read as 0, and a real 0 would then never appear.
    if (field && (field->stringValue().isEmpty() || field->floatValue() != value))
        field->setFloatValue(value);
}

QString inspectorSizeText(double size)
{
    // Keeps one decimal even for whole sizes: 12 reads "12.0 pt".
    return QString::number(size, 'f', 1) + QStringLiteral(" pt");
}

} // namespace

VXCharacterAttributesUIController::VXCharacterAttributesUIController() = default;

VXCharacterAttributesUIController::~VXCharacterAttributesUIController()
{
    // A shown popover holds our script options: they come back before both go.
    if (script_options_popover_) {
        // The abort block calls back into this controller, so it is removed before the popover is
        // taken down.
        script_options_popover_->setAbortBlock({});
        disposeScriptOptionsPopover();
    }
    // Destroys the popovers while the controller is still whole; the options view has been taken
    // back out of them by now.
    retiredPopovers_.clear();
}

pf::ui::View* VXCharacterAttributesUIController::surfaceView()
{
    // Tests the plain pointer and not the owner, so the controls are built once even after
    // takeSurfaceView has given the surface away.
    if (!loaded_) {
        loadControls();
        // Runs after loadControls, since it sets up the controls made there.
        awakeFromNib();
    }
    return loaded_;
}

// Passes ownership to the caller, while the controller goes on using the controls through its
// outlets. Only the first call yields the view; a later one returns null.
std::unique_ptr<pf::ui::View> VXCharacterAttributesUIController::takeSurfaceView()
{
    surfaceView();
    return std::move(surface_);
}

// Lays out the main surface first and the script options view second with the same helpers, then
// connects the actions. The views own the controls; the outlets are plain pointers to them.
void VXCharacterAttributesUIController::loadControls()
{
    surface_ = std::make_unique<CharacterInspectorSurface>(
        pf::makeRect(0, 0, VXTPaletteHeap::SurfaceWidth, VXTPaletteHeap::SurfaceHeight));
    loaded_ = surface_.get();
    const double width = VXTPaletteHeap::SurfaceWidth - 2 * kInspectorMargin;
    double top = kInspectorMargin;
    // The helpers below capture this variable and "top" by reference, so setting both anew is
    // enough to make them fill another view.
    pf::ui::View* into = surface_.get();
    // Puts the control at the column (0 to 1 of the width) of the row.
    const auto place = [&](auto control, double from, double to) {
        // With a width of 200, the column from 0.65 to 1 starts at 8 + 130 = 138 and is 70 - 2 =
        // 68 wide; the 2 points are the gap to the next column.
        control->setFrame(pf::makeRect(kInspectorMargin + from * width, top, (to - from) * width - 2,
                                       kInspectorRowHeight));
        // The parent view takes ownership of the control, and the cast gives the outlet its own
        // type back.
        return static_cast<decltype(control)>(into->addSubview(std::unique_ptr<pf::ui::View>(control)));
    };
    // A stepper at the trailing end of the column, its field before it.
    const auto placeStepper = [&](double to) {
        auto* stepper = new VXParagraphStepper(pf::makeRect(0, 0, 0, 0));
        // Ends 2 points before the end of its column, in line with the controls that "place" puts
        // there.
        stepper->setFrame(pf::makeRect(kInspectorMargin + to * width - 2 - VXParagraphStepper::Width, top,
                                       VXParagraphStepper::Width, kInspectorRowHeight));
        return static_cast<VXParagraphStepper*>(into->addSubview(std::unique_ptr<pf::ui::View>(stepper)));
    };
    // The stepper's width plus one point, as a share of the row. A field that ends this much
    // earlier leaves a gap of one point before its stepper.
    const double stepperShare = (VXParagraphStepper::Width + 1) / width;
    const auto nextRow = [&] { top += kInspectorRowHeight + kInspectorRowGap; };
    const pf::Rect zero = pf::makeRect(0, 0, 0, 0);
    Outlets& o = outlets_;

    o.main_font = place(new VXFamilyPopup(zero), 0, 1);
    nextRow();
    o.main_face = place(new VXFacePopup(zero), 0, 0.65);
    o.main_size = place(new VXSizePopup(zero), 0.65, 1);
    nextRow();
    o.second_script = place(new VXScriptPopup(zero), 0, 0.65);
    o.script_options_button = place(new VXPopoverButton(zero), 0.65, 1);
    nextRow();
    o.appear_line = place(new VXLineTypePopup(zero), 0, 0.5);
    o.line_stroke_attributes_picker = place(new VXStrokeAttributesRelativePickerButton(zero), 0.5, 1);
    nextRow();
    o.fill_attributes_picker = place(new VXFillAttributesPickerButton(zero), 0, 0.5);
    o.background_attributes_picker = place(new VXFillAttributesPickerButton(zero), 0.5, 1);
    nextRow();
    o.stroke_attributes_picker = place(new VXStrokeAttributesRelativePickerButton(zero), 0, 0.5);
    nextRow();
    o.appear_direction = place(new VXCharacterDirectionPopup(zero), 0, 0.5);
    o.appear_supersubType = place(new VXSupersubTypePopup(zero), 0.5, 1);
    nextRow();
    o.appear_baselineField = place(new pf::ui::TextField(zero), 0, 0.5 - stepperShare);
    o.appear_baselineStepper = placeStepper(0.5);
    o.appear_baseline_any = place(new VXCheckboxButton(zero, VXLocalizedString("Any shift")), 0.5, 1);
    nextRow();
    o.appear_trackingField = place(new pf::ui::TextField(zero), 0, 0.5 - stepperShare);
    o.appear_trackingStepper = placeStepper(0.5);
    o.appear_tracking_any = place(new VXCheckboxButton(zero, VXLocalizedString("Any tracking")), 0.5, 1);
    nextRow();
    o.appear_ligatures = place(new VXCheckboxButton(zero, VXLocalizedString("Ligatures")), 0, 0.5);
    o.appear_kashida = place(new VXCheckboxButton(zero, VXLocalizedString("Kashida")), 0.5, 1);
    nextRow();
    o.appear_caseType = place(new VXCaseTypePopup(zero), 0, 0.5);
    o.opentype_popup = place(new pf::ui::PopUpButton(zero), 0.5, 1);

    // The names screen readers read (the controls show values, not labels).
    const auto name = [](auto* control, const char* text) { control->setAccessibleName(VXLocalizedString(text)); };
    name(o.main_font, "Font");
    name(o.main_face, "Typeface");
    name(o.main_size, "Size");
    name(o.second_script, "Second script");
    name(o.script_options_button, "Script options");
    name(o.appear_line, "Underline");
    name(o.line_stroke_attributes_picker, "Line Stroke");
    name(o.fill_attributes_picker, "Text Fill");
    name(o.background_attributes_picker, "Text Background");
    name(o.stroke_attributes_picker, "Text Stroke");
    name(o.appear_direction, "Character direction");
    name(o.appear_supersubType, "Superscript and subscript");
    name(o.appear_baselineField, "Baseline shift");
    name(o.appear_baselineStepper, "Baseline shift stepper");
    name(o.appear_trackingField, "Tracking");
    name(o.appear_trackingStepper, "Tracking stepper");
    name(o.appear_caseType, "Case");
    name(o.opentype_popup, "OpenType features");

    // The secondary script's font, face and scale, shown by the options
    // button beside the script.
    constexpr int kScriptOptionRows = 4;
    // Four rows come to 2 * 8 + 4 * 22 + 3 * 1 = 107 points. The row count has to follow the rows
    // placed below, or the popover cuts them off or leaves a gap.
    script_options_popover_view_ = std::make_unique<CharacterInspectorSurface>(pf::makeRect(
        0, 0, VXTPaletteHeap::SurfaceWidth,
        2 * kInspectorMargin + kScriptOptionRows * kInspectorRowHeight + (kScriptOptionRows - 1) * kInspectorRowGap));
    // Stays valid while the view is handed to a popover, and is how the view is found again
    // afterwards.
    scriptOptionsContent_ = script_options_popover_view_.get();
    // From here on the helpers fill the options view, beginning again at its top margin.
    into = scriptOptionsContent_;
    top = kInspectorMargin;
    o.second_font = place(new VXFamilyPopup(zero), 0, 1);
    nextRow();
    o.second_face = place(new VXFacePopup(zero), 0, 0.65);
    o.second_sizeField = place(new pf::ui::TextField(zero), 0.65, 1);
    nextRow();
    o.second_sizeSlider = place(new pf::ui::Slider(zero), 0, 1);
    // These limits are set on the slider alone; a scale typed into the field is sent as entered.
    o.second_sizeSlider->setMinValueMaxValue(MinimumScaleOnSlider, MaximumScaleOnSlider);
    nextRow();
    o.second_size_any = place(new VXCheckboxButton(zero, VXLocalizedString("Any scale")), 0, 0.5);
    o.second_realSize = place(new pf::ui::TextField(zero), 0.5, 1);
    // Only displays the size worked out from the scale, so it looks and acts like a label.
    o.second_realSize->setEditable(false);
    o.second_realSize->setBordered(false);

    // The actions capture this controller, and the surface may belong to somebody else by now, so
    // no control may fire once the controller is gone.
    o.main_font->action = [this](pf::ui::PopUpButton&) { main_font(); };
    o.main_face->action = [this](pf::ui::PopUpButton&) { main_face(); };
    o.main_size->action = [this](pf::ui::PopUpButton&) { main_size(); };
    o.second_script->action = [this](pf::ui::PopUpButton&) { second_script(); };
    o.second_font->action = [this](pf::ui::PopUpButton&) { second_font(); };
    o.second_face->action = [this](pf::ui::PopUpButton&) { second_face(); };
    o.second_sizeField->action = [this] { second_sizeField(); };
    o.second_sizeSlider->action = [this] { second_sizeSlider(); };
    o.second_size_any->setAction([this](VXBlockBasedButton&) { second_size_any(); });
    o.appear_line->action = [this](pf::ui::PopUpButton&) { appear_line(); };
    o.fill_attributes_picker->setAction([this](VXBlockBasedButton&) { fill_attributes_picker_action(); });
    o.background_attributes_picker->setAction(
        [this](VXBlockBasedButton&) { background_attributes_picker_action(); });
    o.stroke_attributes_picker->setAction([this](VXBlockBasedButton&) { stroke_attributes_picker_action(); });
    o.line_stroke_attributes_picker->setAction(
        [this](VXBlockBasedButton&) { line_stroke_attributes_picker_action(); });
    o.appear_direction->action = [this](pf::ui::PopUpButton&) { appear_direction(); };
    o.appear_supersubType->action = [this](pf::ui::PopUpButton&) { appear_supersubType(); };
    o.appear_baselineField->action = [this] { appear_baselineField(); };
    o.appear_baselineStepper->action = [this] { appear_baselineStepper(); };
    o.appear_baseline_any->setAction([this](VXBlockBasedButton&) { appear_baseline_any(); });
    o.appear_trackingField->action = [this] { appear_trackingField(); };
    o.appear_trackingStepper->action = [this] { appear_trackingStepper(); };
    o.appear_tracking_any->setAction([this](VXBlockBasedButton&) { appear_tracking_any(); });
    o.appear_ligatures->setAction([this](VXBlockBasedButton&) { appear_ligatures(); });
    o.appear_kashida->setAction([this](VXBlockBasedButton&) { appear_kashida(); });
    o.appear_caseType->action = [this](pf::ui::PopUpButton&) { appear_caseType(); };
    o.script_options_button->setAction([this](VXBlockBasedButton&) { script_options_button(); });
    // The feature menu pulls down: its title item stays shown.
    o.opentype_popup->action = [](pf::ui::PopUpButton& popup) { popup.selectItemAtIndex(0); };
}

// Gives the fresh controls their menus, ranges and titles. It depends on loadControls having set
// the surface pointer, because adjustForAllowNilAttributes returns at once without it.
void VXCharacterAttributesUIController::awakeFromNib()
{
    setupOpentypeMenu();
    for (VXCheckboxButton* any : {outlets_.second_size_any, outlets_.appear_baseline_any, outlets_.appear_tracking_any})
        if (any)
            any->setHidden(true);
    // Sets the range before any value is shown, as adjustForAllowNilAttributes further down
    // already fills the steppers.
    if (VXParagraphStepper* baseline = outlets_.appear_baselineStepper)
        baseline->setMinimumMaximumIncrement(MinimumBaselineShift, MaximumBaselineShift, 1);
    if (VXParagraphStepper* tracking = outlets_.appear_trackingStepper)
        tracking->setMinimumMaximumIncrement(MinimumTracking, MaximumTracking, 1);
    adjustForAllowNilAttributes();
    if (VXPopoverButton* options = outlets_.script_options_button)
        options->setButtonTitle(VXLocalizedString("Options"));
    if (VXFillAttributesPickerButton* fill = outlets_.fill_attributes_picker) {
        fill->setAnyPlaceholder(VXLocalizedString("<any fill>"));
        fill->setMainTitle(VXLocalizedString("Text Fill"));
    }
    if (VXFillAttributesPickerButton* background = outlets_.background_attributes_picker) {
        background->setAnyPlaceholder(VXLocalizedString("<any background>"));
        background->setMainTitle(VXLocalizedString("Text Background"));
        background->setNoneTitle(VXLocalizedString("No background"));
    }
    // A relative weight of 100 % is the font size times the factor, in
    // points: a 72nd of the size for the glyphs' outline, a twentieth for
    // a line.
    if (VXStrokeAttributesRelativePickerButton* stroke = outlets_.stroke_attributes_picker) {
        stroke->setAnyPlaceholder(VXLocalizedString("<any stroke>"));
        stroke->setMainTitle(VXLocalizedString("Text Stroke"));
        stroke->setNoneTitle(VXLocalizedString("No stroke"));
        // For text of 72 points, 100 % is 72 / 72 = 1 point; for 12 points it is about 0.17.
        stroke->setWeightConvertionFactor(1.0 / 72);
    }
    if (VXStrokeAttributesRelativePickerButton* line = outlets_.line_stroke_attributes_picker) {
        line->setAnyPlaceholder(VXLocalizedString("<any stroke>"));
        line->setMainTitle(VXLocalizedString("Line Stroke"));
        line->setNoneTitle(VXLocalizedString("Default"));
        // For text of 12 points, 100 % is 12 * 0.05 = 0.6 points.
        line->setWeightConvertionFactor(0.05);
    }
}

// Builds the feature menu from the table. The menu is emptied first, so a second call does not
// double it.
void VXCharacterAttributesUIController::setupOpentypeMenu()
{
    pf::ui::PopUpButton* popup = outlets_.opentype_popup;
    if (!popup)
        return;
    popup->removeAllItems();
    pf::ui::Menu& menu = popup->menu();
    // The title of the pull-down. It carries no bit, so it is passed over when the check marks are
    // set.
    menu.addItemWithTitle(VXLocalizedString("Features"));
    for (const CharacterFeatureItem& feature : kCharacterFeatureItems) {
        if (!feature.title) {
            menu.addSeparator();
            continue;
        }
        const uint32_t bit = feature.bit;
        pf::ui::MenuItem* item = menu.addItemWithTitle(VXLocalizedString(feature.title),
                                                       [this, bit](pf::ui::MenuItem&) { setOpentypeFeatureAction(bit); });
        // The closure already knows the bit; the item carries it too, because the check marks are
        // set and read back by looking for it.
        item->representedObject = pf::Number::withUnsignedInteger(bit);
    }
    popup->selectItemAtIndex(0);
}

// Keeps a plain pointer to the client, which therefore has to outlive its use here or be replaced
// by null. The old snapshot is dropped, but the controls are redrawn only if the mixed-value
// setting changes; the caller is expected to supply new attributes.
void VXCharacterAttributesUIController::setTargetEditor(VXCharacterAttributesUIClient* client)
{
    targetEditor_ = client;
    lastAttributes_ = nullptr;
    const bool allowNil = client && client->supportsNilCharacterAttributes();
    if (allowNil != allowNilAttributes_) {
        allowNilAttributes_ = allowNil;
        adjustForAllowNilAttributes();
    }
}

// Switches the controls between plain and mixed-value mode. It runs once on loading and again
// whenever a new client changes the mode.
void VXCharacterAttributesUIController::adjustForAllowNilAttributes()
{
    if (!loaded_)
        return;
    const bool n = allowNilAttributes_;
    if (!n) {
        // The disabled controls show the default style's values.
        auto defaults = pf::MutableDictionary::create();
        defaults->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyle::defaultCharacterStyle()), kCharacterStyleKey);
        // Shows the defaults through the usual path, so for a moment they are the current
        // snapshot.
        adjustToAppliedAttributes(VXAppliedCharacterAttributes::appliedAttributesWithAttributes(defaults.get()).get());
        // Drops that snapshot again. Showing nothing disables the pop-ups but does not touch their
        // selection, which is why the defaults had to be shown first.
        adjustToAppliedAttributes(nullptr);
    }
    const Outlets& o = outlets_;
    for (VXCheckboxButton* any : {o.second_size_any, o.appear_baseline_any, o.appear_tracking_any})
        if (any)
            any->setHidden(!n);
    if (o.second_realSize) {
        // The size in points needs a known scale and font size, so in mixed mode it gives way to
        // the "any scale" box in the same row.
        o.second_realSize->setHidden(n);
        inspectorShowText(o.second_realSize, QString());
    }
    if (o.main_font)
        o.main_font->setAllowNilValue(n);
    if (o.main_face)
        o.main_face->setAllowNilValue(n);
    if (o.main_size)
        o.main_size->setAllowNilValue(n);
    if (o.second_script)
        o.second_script->setAllowNilValue(n);
    if (o.second_font)
        o.second_font->setAllowNilValue(n);
    if (o.second_face)
        o.second_face->setAllowNilValue(n);
    if (o.appear_direction)
        o.appear_direction->setAllowNilValue(n);
    if (o.appear_supersubType)
        o.appear_supersubType->setAllowNilValue(n);
    if (o.appear_caseType)
        o.appear_caseType->setAllowNilValue(n);
    if (o.appear_line)
        o.appear_line->setAllowNilValue(n);
    for (VXFillAttributesPickerButton* picker : {o.fill_attributes_picker, o.background_attributes_picker})
        if (picker)
            picker->setAllowsAnyValue(n);
    for (VXStrokeAttributesRelativePickerButton* picker : {o.stroke_attributes_picker, o.line_stroke_attributes_picker})
        if (picker)
            picker->setAllowsAnyValue(n);
}

// Stores references to both arguments before drawing, since later redraws and the actions rely on
// them. Null attributes mean that there is nothing to edit.
void VXCharacterAttributesUIController::adjustToAppliedAttributes(VXAppliedCharacterAttributes* attributes,
                                                                  pf::Array* otherRuns)
{
    lastAttributes_ = pf::Ref<VXAppliedCharacterAttributes>(attributes);
    lastOtherRuns_ = pf::Ref<pf::Array>(otherRuns);
    adjustToLastAttributes();
}

// Tells whether the given further runs equal those already shown, pair by pair in order. The first
// run is not part of the comparison, so the caller has to check that one itself.
bool VXCharacterAttributesUIController::showsOtherRuns(const pf::Array* otherRuns) const
{
    const size_t count = otherRuns ? otherRuns->count() : 0;
    // A missing array and an empty one both count as 0 and are therefore equal.
    if (count != (lastOtherRuns_ ? lastOtherRuns_->count() : 0))
        return false;
    for (size_t i = 0; i < count; ++i) {
        auto* shown = pf::as<VXAppliedCharacterAttributes>(lastOtherRuns_->objectAtIndex(i));
        auto* run = pf::as<VXAppliedCharacterAttributes>(otherRuns->objectAtIndex(i));
        // An entry of another type makes the answer false, which leads to one redraw too many
        // rather than one too few.
        if (!shown || !run || !shown->isEqualToAppliedCharacterAttributes(run))
            return false;
    }
    return true;
}

// Goes over controls that already show the first run and blanks those whose value is not shared by
// the others. With sizes 12, 12 and 14 the last run differs, so the size shows no item.
void VXCharacterAttributesUIController::adjustMixedValues()
{
    VXAppliedCharacterAttributes* first = lastAttributes_.get();
    // In mixed-value mode the snapshot itself says what is mixed, so further runs are not
    // consulted.
    if (!first || !lastOtherRuns_ || allowNilAttributes_)
        return;
    // Whether a further run's value differs from the first run's.
    auto differs = [&](auto read) {
        // Stops at the first run that differs. Entries of another type are skipped and do not
        // count as a difference.
        for (size_t i = 0; i < lastOtherRuns_->count(); ++i)
            if (auto* run = pf::as<VXAppliedCharacterAttributes>(lastOtherRuns_->objectAtIndex(i));
                run && !read(*first, *run))
                return true;
        return false;
    };
    auto same = [](const pf::Object* a, const pf::Object* b) { return pf::isEqual(a, b); };
    const Outlets& o = outlets_;
    auto noItemIf = [](bool none, pf::ui::PopUpButton* popup) {
        if (none && popup)
            popup->selectItemAtIndex(pf::ui::PopUpButton::NoSelection);
    };
    auto blankIf = [](bool blank, pf::ui::TextField* field) {
        if (blank && field)
            field->setStringValue(QString());
    };
    auto mixedIf = [](bool mixed, VXCheckboxButton* box) {
        if (mixed && box)
            box->setMixed(true);
    };
    // A missing font compares as an empty name, so two runs without a font agree.
    auto family = [](const VXCharacterFont* font) { return font ? font->familyName() : QString(); };
    auto face = [](const VXCharacterFont* font) { return font ? font->faceName() : QString(); };
    const bool mixedFamily = differs([&](auto& a, auto& b) { return family(a.mainFont()) == family(b.mainFont()); });
    noItemIf(mixedFamily, o.main_font);
    // Different families blank the face as well, even if both faces are called "Bold", because a
    // face belongs to its family.
    noItemIf(mixedFamily || differs([&](auto& a, auto& b) { return face(a.mainFont()) == face(b.mainFont()); }),
             o.main_face);
    if (differs([&](auto& a, auto& b) { return same(a.mainFontSize(), b.mainFontSize()); })) {
        // Forgets the first run's size, so that the next size action does not start from a value
        // that holds for only some of the text.
        lastSize_ = 0;
        noItemIf(true, o.main_size);
    }
    noItemIf(differs([&](auto& a, auto& b) { return same(a.lineType(), b.lineType()); }), o.appear_line);
    noItemIf(differs([&](auto& a, auto& b) { return same(a.direction(), b.direction()); }), o.appear_direction);
    noItemIf(differs([&](auto& a, auto& b) { return same(a.supersubType(), b.supersubType()); }), o.appear_supersubType);
    noItemIf(differs([&](auto& a, auto& b) { return same(a.caseType(), b.caseType()); }), o.appear_caseType);
    // Only the text is blanked; the stepper keeps the first run's value and counts on from there.
    blankIf(differs([&](auto& a, auto& b) { return same(a.baselineShift(), b.baselineShift()); }), o.appear_baselineField);
    blankIf(differs([&](auto& a, auto& b) { return same(a.tracking(), b.tracking()); }), o.appear_trackingField);
    mixedIf(differs([](auto& a, auto& b) { return a.ligatures() == b.ligatures(); }), o.appear_ligatures);
    mixedIf(differs([](auto& a, auto& b) { return a.kashida() == b.kashida(); }), o.appear_kashida);
}

// Redraws from the stored snapshot. Without one the controls stay disabled whatever is passed
// here.
void VXCharacterAttributesUIController::setEnabled(bool enabled)
{
    enabled_ = enabled;
    adjustToLastAttributes();
}

// The size that relative stroke weights are measured against; 12 stands in while there is no
// snapshot or it has no size.
double VXCharacterAttributesUIController::referenceFontSize() const
{
    const pf::Number* size = lastAttributes_ ? lastAttributes_->mainFontSize() : nullptr;
    return size ? size->doubleValue() : 12;
}

// The state without a snapshot: pickers, steppers and the shift and tracking fields go back to
// neutral values, while the pop-ups are disabled with their selection left alone.
void VXCharacterAttributesUIController::adjustToNothing()
{
    const Outlets& o = outlets_;
    // The list type is spelled out because the pop-ups are of different classes, from which a
    // common pointer type could not be deduced.
    for (pf::ui::PopUpButton* popup :
         std::initializer_list<pf::ui::PopUpButton*>{o.main_font, o.main_face, o.main_size, o.second_script,
                                                     o.second_font, o.second_face, o.appear_line, o.appear_direction,
                                                     o.appear_supersubType, o.appear_caseType, o.opentype_popup})
        inspectorSetPopupEnabled(popup, false);
    for (pf::ui::TextField* field : {o.second_sizeField, o.appear_baselineField, o.appear_trackingField})
        inspectorSetFieldEnabled(field, false);
    for (VXFillAttributesPickerButton* picker : {o.fill_attributes_picker, o.background_attributes_picker})
        if (picker) {
            picker->setEnabled(false);
            picker->setFillAttributes(VXFillAttributes::fillAttributes().get());
        }
    for (VXStrokeAttributesRelativePickerButton* picker : {o.stroke_attributes_picker, o.line_stroke_attributes_picker})
        if (picker) {
            picker->setEnabled(false);
            picker->setStrokeAttributes(VXStrokeAttributesRelative::strokeAttributes().get());
        }
    for (VXParagraphStepper* stepper : {o.appear_baselineStepper, o.appear_trackingStepper})
        if (stepper) {
            stepper->setEnabled(false);
            stepper->setDoubleValue(0);
        }
    if (o.second_sizeSlider)
        o.second_sizeSlider->setEnabled(false);
    if (o.script_options_button)
        o.script_options_button->setEnabled(false);
    inspectorShowFloat(o.appear_baselineField, 0);
    inspectorShowText(o.appear_trackingField, QStringLiteral("0"));
    inspectorSetCheckbox(o.appear_ligatures, false, false);
    inspectorSetCheckbox(o.appear_kashida, false, false);
    // No features set, so all the check marks go off.
    adjustOpenTypeFeatures(0);
}

// The one place where the stored snapshot reaches the controls; setEnabled and
// adjustToAppliedAttributes both end here. Outlets are tested one by one, so a missing control is
// skipped.
void VXCharacterAttributesUIController::adjustToLastAttributes()
{
    if (!loaded_)
        return;
    VXAppliedCharacterAttributes* a = lastAttributes_.get();
    if (!a) {
        adjustToNothing();
        return;
    }
    const bool e = enabled_;
    const bool n = allowNilAttributes_;
    const Outlets& o = outlets_;

    // With mixed values allowed, a value the snapshot lacks is mixed.
    VXCharacterFont* mainFont = a->mainFont();
    if (o.main_font) {
        o.main_font->setEnabled(e);
        o.main_font->setSelectedFamily(inspectorFamilyOf(mainFont, n && !mainFont).get());
    }
    if (o.main_face) {
        o.main_face->setEnabled(e);
        o.main_face->setFamily(inspectorFamilyOf(mainFont, n && !mainFont));
        o.main_face->setSelectedFace(inspectorFaceOf(mainFont, n && !mainFont).get());
    }
    const pf::Number* size = a->mainFontSize();
    // 0 means that no size is known. It has to be set before adjustSecondaryFont, which multiplies
    // it by the scale.
    lastSize_ = size ? size->doubleValue() : 0;
    if (o.main_size) {
        o.main_size->setEnabled(e);
        o.main_size->adjustToSize(lastSize_);
    }
    adjustSecondaryFont(a);

    if (o.appear_line) {
        o.appear_line->setEnabled(e);
        o.appear_line->setLineType(a->lineType() ? static_cast<pf::Object*>(a->lineType()) : pf::Null::null());
    }
    if (VXFillAttributesPickerButton* background = o.background_attributes_picker) {
        background->setEnabled(e);
        background->setFillAttributes(
            VXFillAttributes::fillAttributesWithTypeColor(a->backgroundType(), a->backgroundColor()).get());
    }
    if (VXFillAttributesPickerButton* fill = o.fill_attributes_picker) {
        fill->setEnabled(e);
        fill->setFillAttributes(VXFillAttributes::fillAttributesWithTypeColor(a->fillType(), a->fillColor()).get());
    }
    // With mixed values allowed, a part the snapshot lacks is the any value.
    const auto part = [n](pf::Object* value) { return value || !n ? value : pf::Null::null(); };
    // Handed to both stroke pickers, which need it to relate their weights in percent to points.
    const double referenceSize = referenceFontSize();
    if (VXStrokeAttributesRelativePickerButton* stroke = o.stroke_attributes_picker) {
        stroke->setEnabled(e);
        stroke->setWeightReferenceFontSize(referenceSize);
        stroke->setStrokeAttributes(VXStrokeAttributesRelative::strokeAttributesWithTypeWeightColor(
                                        part(a->strokeType()), part(a->strokeWeight()), part(a->strokeColor()))
                                        .get());
    }
    if (VXStrokeAttributesRelativePickerButton* line = o.line_stroke_attributes_picker) {
        line->setEnabled(e);
        line->setWeightReferenceFontSize(referenceSize);
        line->setStrokeAttributes(VXStrokeAttributesRelative::strokeAttributesWithTypeWeightColor(
                                      part(a->lineStrokeType()), part(a->lineStrokeWeight()), part(a->lineStrokeColor()))
                                      .get());
    }
    if (o.appear_direction) {
        o.appear_direction->setEnabled(e);
        o.appear_direction->setCharacterDirection(a->direction() ? static_cast<pf::Object*>(a->direction())
                                                                 : pf::Null::null());
    }
    if (o.appear_supersubType) {
        o.appear_supersubType->setEnabled(e);
        o.appear_supersubType->setSupersubType(a->supersubType());
    }
    // The shift keeps its fraction, while tracking on the next line is shown as a whole number.
    adjustFieldWithAny(o.appear_baselineField, o.appear_baselineStepper, o.appear_baseline_any, a->baselineShift(), false);
    adjustFieldWithAny(o.appear_trackingField, o.appear_trackingStepper, o.appear_tracking_any, a->tracking(), true);
    // A snapshot that takes mixed values carries no ligature, kashida or
    // feature values.
    inspectorSetCheckbox(o.appear_ligatures, e && !n, !n && a->ligatures());
    // Off and disabled in mixed mode, whatever the snapshot says.
    inspectorSetCheckbox(o.appear_kashida, e && !n, !n && a->kashida());
    inspectorSetPopupEnabled(o.opentype_popup, e && !n);
    adjustOpenTypeFeatures(a->opentypeFeatures());
    if (o.script_options_button)
        o.script_options_button->setEnabled(e);
    if (o.appear_caseType) {
        o.appear_caseType->setEnabled(e);
        o.appear_caseType->setCaseType(a->caseType() ? static_cast<pf::Object*>(a->caseType()) : pf::Null::null());
    }
    // Has to stay last: it blanks values that the lines above have just filled in from the first
    // run.
    adjustMixedValues();
}

// Shows the secondary script with its font, face and scale. The script stays available whenever
// the inspector is enabled, because choosing one is what switches the other controls on.
void VXCharacterAttributesUIController::adjustSecondaryFont(VXAppliedCharacterAttributes* a)
{
    const bool e = enabled_;
    const bool n = allowNilAttributes_;
    const Outlets& o = outlets_;
    VXScript* script = a->secondaryFontScript();
    if (o.second_script) {
        o.second_script->setEnabled(e);
        // The item is found by the object it carries; a snapshot without a script looks for the
        // null object.
        o.second_script->selectItemAtIndex(o.second_script->indexOfItemWithRepresentedObject(
            script ? static_cast<pf::Object*>(script) : pf::Null::null()));
    }
    // Without mixed values the secondary font means something only once a
    // script is chosen for it.
    const bool on = e && (n || (script && script->value() != 0));
    VXCharacterFont* font = a->secondaryFont();
    if (o.second_font) {
        o.second_font->setEnabled(on);
        o.second_font->setSelectedFamily(inspectorFamilyOf(font, n && !font).get());
    }
    if (o.second_face) {
        o.second_face->setEnabled(on);
        o.second_face->setFamily(inspectorFamilyOf(font, n && !font));
        o.second_face->setSelectedFace(inspectorFaceOf(font, n && !font).get());
    }
    const pf::Number* scale = a->secondaryFontScale();
    const bool mixedScale = n && !scale;
    // A missing scale is shown as 100, and dimmed when that means mixed, so that the field and the
    // slider have a number to stand on.
    const double shownScale = scale ? scale->doubleValue() : 100;
    inspectorSetFieldEnabled(o.second_sizeField, on);
    inspectorShowFloat(o.second_sizeField, float(shownScale));
    if (o.second_sizeField)
        o.second_sizeField->setTextDimmed(mixedScale);
    if (o.second_sizeSlider) {
        o.second_sizeSlider->setEnabled(on);
        o.second_sizeSlider->setDoubleValue(shownScale);
    }
    inspectorSetCheckbox(o.second_size_any, e, mixedScale);
    // A scale of 80 on a main size of 12 gives 80 * 12 / 100 and reads "9.6 pt". In mixed mode the
    // text is empty.
    inspectorShowText(o.second_realSize, n ? QString() : inspectorSizeText(shownScale * lastSize_ / 100));
}

// Shows one value in three controls: the field, its stepper and the box for any value. The shift
// comes as a VXFloat and tracking as a number, so both types are tried.
void VXCharacterAttributesUIController::adjustFieldWithAny(pf::ui::TextField* field, VXParagraphStepper* stepper,
                                                           VXCheckboxButton* any, pf::Object* value, bool integer)
{
    const bool mixed = allowNilAttributes_ && !value;
    double number = 0;
    // A cast of a null value gives null, so a missing value falls through both tests and leaves
    // the number at 0.
    if (auto* shift = dynamic_cast<VXFloat*>(value))
        number = shift->floatValue();
    else if (auto* count = dynamic_cast<pf::Number*>(value))
        number = count->doubleValue();
    if (field) {
        inspectorSetFieldEnabled(field, enabled_);
        field->setTextDimmed(mixed);
        // Rounds to the nearest whole number, with halves away from zero: 2.5 shows as 3 and -2.5
        // as -3.
        if (integer)
            inspectorShowText(field, QString::number(mixed ? 0 : qint64(std::llround(number))));
        else
            inspectorShowFloat(field, mixed ? 0.f : float(number));
    }
    if (stepper) {
        stepper->setEnabled(enabled_);
        // Gets the same rounded number as the field, so that the next step starts from what the
        // user sees.
        stepper->setDoubleValue(mixed ? 0 : integer ? double(std::llround(number)) : number);
    }
    // The box is ticked exactly when the value is missing in mixed mode.
    inspectorSetCheckbox(any, enabled_, mixed);
}

// Ticks the items whose bit is in the set. With features 5, an item carrying 4 is ticked (5 & 4 is
// 4) and one carrying 2 is not.
void VXCharacterAttributesUIController::adjustOpenTypeFeatures(uint32_t features)
{
    if (!outlets_.opentype_popup)
        return;
    for (const auto& item : outlets_.opentype_popup->menu().items()) {
        const auto* bit = dynamic_cast<const pf::Number*>(item->representedObject.get());
        // The title and the separators carry no number and have no check mark to set.
        if (!bit)
            continue;
        const uint32_t value = uint32_t(bit->unsignedIntegerValue());
        // The clear entry is a command and not a state, so it is kept from ever being ticked.
        const bool checked = value != ClearAllFeatures && (features & value) != 0;
        item->state = checked ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    }
}

// ---- actions ----

void VXCharacterAttributesUIController::send(const QString& key, const pf::Ref<pf::Object>& value)
{
    // Without a client the change is dropped. The null object and an empty reference are both
    // passed on, and the client decides what they mean.
    if (targetEditor_)
        targetEditor_->setCurrentCharacterAttribute(key, value);
}

// Does not go through send: the family alone is no complete font, so the client converts the font
// of the snapshot to it. That is why a snapshot is required here.
void VXCharacterAttributesUIController::main_font()
{
    if (lastAttributes_ && targetEditor_ && outlets_.main_font)
        targetEditor_->setMainFontFamily(outlets_.main_font->selectedFamily());
}

void VXCharacterAttributesUIController::main_face()
{
    if (!outlets_.main_font || !outlets_.main_face)
        return;
    // Both pop-ups together describe a complete font, so it can be sent as an ordinary attribute
    // without a conversion.
    send(kCharacterMainFontKey,
         VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(outlets_.main_font->selectedFamily()),
                                                      pf::Ref<pf::Object>(outlets_.main_face->selectedFace())));
}

void VXCharacterAttributesUIController::main_size()
{
    if (!outlets_.main_size)
        return;
    const double size = outlets_.main_size->getSizeWithCurrentSize(lastSize_);
    // A negative size means that there is nothing to apply; 0 is the choice of any size and goes
    // on.
    if (size < 0)
        return;
    // Remembered at once, so the next action starts from this size even if no redraw has come in
    // between.
    lastSize_ = size;
    // Choosing 14 sends the number 14; 0 sends the null object.
    send(kCharacterMainSizeKey, size == 0 ? inspectorNull() : pf::Number::withFloat(float(size)));
}

void VXCharacterAttributesUIController::second_script()
{
    // Sends the script the selected item carries, or an empty reference when nothing is selected.
    if (outlets_.second_script)
        send(kCharacterSecondaryFontScriptKey, pf::Ref<pf::Object>(outlets_.second_script->selectedItem()
                                                                        ? outlets_.second_script->selectedItem()->representedObject
                                                                        : nullptr));
}

// As with the main font, the client converts the snapshot's secondary font to the family.
void VXCharacterAttributesUIController::second_font()
{
    if (lastAttributes_ && targetEditor_ && outlets_.second_font)
        targetEditor_->setSecondaryFontFamily(outlets_.second_font->selectedFamily());
}

void VXCharacterAttributesUIController::second_face()
{
    if (!outlets_.second_font || !outlets_.second_face)
        return;
    // The face is sent with the family shown beside it, as one secondary font.
    send(kCharacterSecondaryFontKey,
         VXCharacterFont::characterFontWithFamilyFace(pf::Ref<pf::Object>(outlets_.second_font->selectedFamily()),
                                                      pf::Ref<pf::Object>(outlets_.second_face->selectedFace())));
}

// The typed scale also moves the slider.
void VXCharacterAttributesUIController::second_sizeField() { sendSecondaryScale(true); }

void VXCharacterAttributesUIController::second_sizeSlider()
{
    if (!outlets_.second_sizeSlider || !outlets_.second_sizeField)
        return;
    // The slider writes into the field first, since sendSecondaryScale reads the scale from there.
    // The slider is not set again, being where the value came from.
    outlets_.second_sizeField->setFloatValue(float(outlets_.second_sizeSlider->doubleValue()));
    sendSecondaryScale(false);
}

// Field and slider both send through here, and the field is the one source of the value.
// "moveSlider" is true only when the number was typed.
void VXCharacterAttributesUIController::sendSecondaryScale(bool moveSlider)
{
    if (!outlets_.second_sizeField)
        return;
    const float scale = outlets_.second_sizeField->floatValue();
    if (moveSlider && outlets_.second_sizeSlider)
        outlets_.second_sizeSlider->setDoubleValue(scale);
    send(kCharacterSecondaryFontScaleKey, pf::Number::withFloat(scale));
}

void VXCharacterAttributesUIController::second_size_any()
{
    // Ticking the box sends the null object for any scale. Clearing it has to name a scale again
    // and sends 100, the value also shown for a missing one.
    if (outlets_.second_size_any)
        send(kCharacterSecondaryFontScaleKey,
             outlets_.second_size_any->isOn() ? inspectorNull() : pf::Number::withFloat(100));
}

void VXCharacterAttributesUIController::appear_line()
{
    if (outlets_.appear_line)
        send(kCharacterLineTypeKey, pf::Ref<pf::Object>(outlets_.appear_line->lineType()));
}

void VXCharacterAttributesUIController::background_attributes_picker_action()
{
    const VXFillAttributes* fill =
        outlets_.background_attributes_picker ? outlets_.background_attributes_picker->fillAttributes() : nullptr;
    if (!fill)
        return;
    // The type and the colour are separate attributes, so one choice in the picker reaches the
    // client as two changes, the type first.
    send(kCharacterBackgroundTypeKey, pf::Ref<pf::Object>(fill->fillType()));
    send(kCharacterBackgroundColorKey, pf::Ref<pf::Object>(fill->fillColor()));
}

void VXCharacterAttributesUIController::fill_attributes_picker_action()
{
    const VXFillAttributes* fill =
        outlets_.fill_attributes_picker ? outlets_.fill_attributes_picker->fillAttributes() : nullptr;
    if (!fill)
        return;
    send(kCharacterFillTypeKey, pf::Ref<pf::Object>(fill->fillType()));
    send(kCharacterColorKey, pf::Ref<pf::Object>(fill->fillColor()));
}

// Shared by the glyph outline and the line stroke, which differ only in their keys. Type, weight
// and colour go out as three changes in that order; without a picker or a stroke nothing is sent.
void VXCharacterAttributesUIController::sendStroke(VXStrokeAttributesRelativePickerButton* picker,
                                                   const QString& typeKey, const QString& weightKey,
                                                   const QString& colorKey)
{
    const VXStrokeAttributesRelative* stroke = picker ? picker->strokeAttributes() : nullptr;
    if (!stroke)
        return;
    send(typeKey, pf::Ref<pf::Object>(stroke->type()));
    send(weightKey, pf::Ref<pf::Object>(stroke->weight()));
    send(colorKey, pf::Ref<pf::Object>(stroke->color()));
}

void VXCharacterAttributesUIController::stroke_attributes_picker_action()
{
    sendStroke(outlets_.stroke_attributes_picker, kCharacterStrokeTypeKey, kCharacterStrokeWeightKey,
               kCharacterStrokeColorKey);
}

void VXCharacterAttributesUIController::line_stroke_attributes_picker_action()
{
    // Tested before anything is sent, so that no underline appears when there is no stroke to go
    // with it.
    if (!outlets_.line_stroke_attributes_picker || !outlets_.line_stroke_attributes_picker->strokeAttributes())
        return;
    // A stroke for a line that is not there would show nothing.
    const VXLineType* line = lastAttributes_ ? lastAttributes_->lineType() : nullptr;
    // Only a line type known to be 0, "None" in the menu, is turned into 1, "Underline". A missing
    // line type is left alone.
    if (line && line->value() == 0)
        send(kCharacterLineTypeKey, pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(1)));
    sendStroke(outlets_.line_stroke_attributes_picker, kCharacterLineStrokeTypeKey, kCharacterLineStrokeWeightKey,
               kCharacterLineStrokeColorKey);
}

void VXCharacterAttributesUIController::appear_direction()
{
    if (outlets_.appear_direction)
        send(kCharacterDirectionKey, pf::Ref<pf::Object>(outlets_.appear_direction->characterDirection()));
}

void VXCharacterAttributesUIController::appear_supersubType()
{
    if (outlets_.appear_supersubType)
        send(kCharacterSupersubKey, pf::Ref<pf::Object>(outlets_.appear_supersubType->supersubType()));
}

void VXCharacterAttributesUIController::appear_ligatures()
{
    // Sends one of two boolean objects, not the null object, since this box has no "any" choice
    // for the client.
    if (outlets_.appear_ligatures)
        send(kCharacterLigaturesKey,
             pf::Ref<pf::Object>(outlets_.appear_ligatures->isOn() ? VXBool::yes() : VXBool::no()));
}

void VXCharacterAttributesUIController::appear_kashida()
{
    if (outlets_.appear_kashida)
        send(kCharacterKashidaKey, pf::Ref<pf::Object>(outlets_.appear_kashida->isOn() ? VXBool::yes() : VXBool::no()));
}

void VXCharacterAttributesUIController::appear_baselineField()
{
    // Sent as a VXFloat and so with its fraction, unlike tracking, which is a whole number.
    if (outlets_.appear_baselineField)
        send(kCharacterBaselineShiftKey, VXFloat::floatWithNumber(outlets_.appear_baselineField->floatValue()));
}

void VXCharacterAttributesUIController::appear_baselineStepper()
{
    // The value lies in the range given to the stepper in awakeFromNib.
    if (outlets_.appear_baselineStepper)
        send(kCharacterBaselineShiftKey, VXFloat::floatWithNumber(outlets_.appear_baselineStepper->doubleValue()));
}

void VXCharacterAttributesUIController::appear_baseline_any()
{
    // Clearing the box has to put a definite value in place of "any", and that is a shift of 0.
    if (outlets_.appear_baseline_any)
        send(kCharacterBaselineShiftKey,
             outlets_.appear_baseline_any->isOn() ? inspectorNull() : pf::Ref<pf::Object>(VXFloat::floatWithNumber(0)));
}

void VXCharacterAttributesUIController::appear_trackingField()
{
    if (!outlets_.appear_trackingField)
        return;
    const double typed = outlets_.appear_trackingField->floatValue();
    // The fraction is cut off towards zero and not rounded, so 12.9 becomes 12 and -3.7 becomes
    // -3; the result is then held within the tracking limits.
    const int64_t tracking = std::clamp<int64_t>(int64_t(typed), MinimumTracking, MaximumTracking);
    send(kCharacterTrackingKey, pf::Number::withInteger(tracking));
}

void VXCharacterAttributesUIController::appear_trackingStepper()
{
    // Rounded to the nearest whole number, so that a small error in the stepper's double cannot
    // lose a step.
    if (outlets_.appear_trackingStepper)
        send(kCharacterTrackingKey,
             pf::Number::withInteger(int64_t(std::llround(outlets_.appear_trackingStepper->doubleValue()))));
}

void VXCharacterAttributesUIController::appear_tracking_any()
{
    // The same rule as for the shift: the null object when ticked, tracking 0 when cleared.
    if (outlets_.appear_tracking_any)
        send(kCharacterTrackingKey, outlets_.appear_tracking_any->isOn() ? inspectorNull() : pf::Number::withInteger(0));
}

void VXCharacterAttributesUIController::appear_caseType()
{
    if (outlets_.appear_caseType)
        send(kCharacterCaseTypeKey, pf::Ref<pf::Object>(outlets_.appear_caseType->caseType()));
}

// Shows the secondary font controls in a popover at the button. The options view moves into the
// popover for this time and comes back through disposeScriptOptionsPopover.
void VXCharacterAttributesUIController::script_options_button()
{
    VXPopoverButton* button = outlets_.script_options_button;
    // While a popover is up the options view is inside it, so a second press has nothing to show
    // and returns.
    if (script_options_popover_ || !script_options_popover_view_ || !button)
        return;
    // Popovers closed earlier have finished hiding by now and can be destroyed.
    retiredPopovers_.clear();
    script_options_popover_ = std::make_unique<VXPopover>();
    script_options_popover_->setAllowOverPalettes(true);
    // The popover owns what it shows: it gets a holder of our controls,
    // which come back out when it goes.
    const pf::Size size = script_options_popover_view_->frame().size;
    auto holder = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, size.width, size.height));
    // Leaves the view's owning pointer null; until the popover closes, only scriptOptionsContent_
    // still points at the view.
    holder->addSubview(std::move(script_options_popover_view_));
    script_options_popover_->setContentView(std::move(holder));
    script_options_popover_->setParentView(button);
    script_options_popover_->setRectInParent(button->bounds());
    // Set before the popover is shown, so that the view comes back however soon it is dismissed.
    script_options_popover_->setAbortBlock([this] { disposeScriptOptionsPopover(); });
    script_options_popover_->show();
}

// Takes the options view back and retires the popover. A second call finds no popover and does
// nothing.
void VXCharacterAttributesUIController::disposeScriptOptionsPopover()
{
    if (!script_options_popover_)
        return;
    // Done before the popover is let go: its holder owns the controls, and destroying it with them
    // would leave the outlets dangling.
    if (!script_options_popover_view_ && scriptOptionsContent_ && scriptOptionsContent_->superview())
        script_options_popover_view_ = scriptOptionsContent_->removeFromSuperview();
    // Called while the popover's window hides: the popover itself goes
    // later, when the next one is shown or the controller goes.
    retiredPopovers_.push_back(std::move(script_options_popover_));
}

// Works as a toggle: reads the item's current check mark and asks the client for the opposite
// state.
void VXCharacterAttributesUIController::setOpentypeFeatureAction(uint32_t bit)
{
    if (!targetEditor_)
        return;
    if (bit == ClearAllFeatures) {
        // No bits with a mask over all the features asks for the whole set to be emptied.
        targetEditor_->setOpentypeFeatureBitsMask(0, ClearAllFeatures);
        return;
    }
    // A figure style or position form takes the mask of its whole group, so that choosing one
    // replaces another of that group. Any other feature stands alone and masks only its own bit.
    const uint32_t mask = (bit & VXOTFeatureBitsFigureStyles)    ? VXOTFeatureBitsFigureStyles
                          : (bit & VXOTFeatureBitsPositionForms) ? VXOTFeatureBitsPositionForms
                                                          : bit;
    bool checked = false;
    if (outlets_.opentype_popup)
        for (const auto& item : outlets_.opentype_popup->menu().items()) {
            const auto* value = dynamic_cast<const pf::Number*>(item->representedObject.get());
            // The check mark was set by the last redraw, so it reflects the snapshot that the user
            // sees.
            if (value && uint32_t(value->unsignedIntegerValue()) == bit)
                checked = item->state == pf::ui::ItemState::On;
        }
    // For a single bit 4, an unticked item sends bits 4 with mask 4, and a ticked one sends bits 0
    // with mask 4. The mark itself changes only with the next redraw.
    targetEditor_->setOpentypeFeatureBitsMask(checked ? 0 : bit, mask);
}
