/*
 * Builds a floating panel for line numbering and keeps it in step with an owner that holds the
 * numbering. showPanel creates the window on first use; adjust then reads the owner's numbering
 * and fills the controls. An edit goes the other way: a handler reads its control, derives new
 * attributes from currentAttributes and passes them to the owner through hand, while the start
 * number goes to the owner directly. The panel keeps no numbering of its own, only the text last
 * shown in each field, which tells real typing from a field that was merely left. The handlers do
 * nothing until the panel exists.
 */
#include "palettes/page-panels/VXLineNumberingAttributesPanel.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXStrokeAttributes.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXStrokeAttributesPickerButton.h"
#include "controls/formatters/VXMeasureRefusal.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popups/VXEnumPopup.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXParagraphStepper.h"
#include "controls/windows/VXTarsinBorderlessWindow.h"
#include "palettes/character/VXCharacterAttributesButton.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

#include <QStringList>

#include <functional>
#include <optional>

// The user defaults key under which saveFrame writes the panel's position and restoreFrame looks
// for it. A changed key loses the positions already stored.
const QString VXLineNumberingAttributesPanel::frameName = QStringLiteral("LineNumberingAttributes");

namespace {

constexpr double kLnpWidth = 320;
// Has to cover the highest row loadPanel places, row 11 counted from 0, because the panel's height
// follows from it.
constexpr double kLnpRows = 12;
constexpr double kLnpRow = 28;
constexpr double kLnpInset = 12;
// 2 * 12 + 12 * 28 = 360.
constexpr double kLnpHeight = 2 * kLnpInset + kLnpRows * kLnpRow;
constexpr double kLnpCaption = 84;
// 12 + 84 + 4 = 100, the left edge shared by the fields and popups that follow a caption.
constexpr double kLnpValueX = kLnpInset + kLnpCaption + 4;
// 160 + 6 = 166. With columns 142 wide, the left one spans 12 to 154 and the right one 166 to 308,
// which leaves 12 between them and at the edge.
constexpr double kLnpSecondX = kLnpWidth / 2 + 6;

// Dragged by its background; the place it is dropped at is kept.
class LnpSurface : public VXTarsinBorderlessWindowFrameView {
public:
    LnpSurface(const pf::Rect& frame, std::function<void()> moved)
        : VXTarsinBorderlessWindowFrameView(frame), moved_(std::move(moved))
    {
    }
    void mouseDown(const pf::ui::MouseEvent& event) override
    {
        // The base class handles the press first, so that the callback reads the window's place
        // afterwards.
        VXTarsinBorderlessWindowFrameView::mouseDown(event);
        moved_();
    }
    // Goes straight to VXSimpleColorView and so passes over whatever
    // VXTarsinBorderlessWindowFrameView would do on a frame change.
    void frameDidChange() override { VXSimpleColorView::frameDidChange(); }

private:
    // Called after every press on the background, whether or not the window moved.
    std::function<void()> moved_;
};

pf::Ref<VXBool> lnpBool(bool on) { return pf::Ref<VXBool>(VXBool::boolWithValue(on ? 1 : 0)); }

// An attribute that is not set reads as off.
bool lnpBoolValue(const VXBool* value) { return value && value->boolValue(); }

// The fallback stands in for a number that is not set; the counts below use 1.
int64_t lnpInteger(const pf::Number* number, int64_t fallback) { return number ? number->longLongValue() : fallback; }

// A distance or weight that is not set reads as 0 points.
double lnpPoints(const VXFloat* value) { return value ? value->number() : 0; }

} // namespace

// Only the reference is kept, so the owner has to outlive the panel. No window is made before
// showPanel.
VXLineNumberingAttributesPanel::VXLineNumberingAttributesPanel(VXLineNumberingAttributesPanelOwner& owner)
    : owner_(owner)
{
}

// Defaulted here, where pf::ui::Window is a complete type, as the unique_ptr in panel_ needs to
// delete it.
VXLineNumberingAttributesPanel::~VXLineNumberingAttributesPanel() = default;

void VXLineNumberingAttributesPanel::showPanel()
{
    // Later calls reuse the window, so it comes back where it was left.
    if (!panel_) {
        loadPanel();
        // Centring comes before restoring: if no usable position is stored, restoreFrame returns
        // early and the panel stays centred.
        VXCentreWindowOnMainScreen(*panel_);
        restoreFrame();
    }
    // The controls are refilled before the window appears, since the numbering may have changed
    // while it was hidden.
    adjust(true);
    panel_->show();
}

// Makes the window and its controls once. The surface owns the controls and the members only point
// to them, so those pointers are good as long as panel_ lives. The formatters are made here too,
// and adjustToAttributes relies on them.
void VXLineNumberingAttributesPanel::loadPanel()
{
    // The distances are always points, whatever the user's unit.
    distanceFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, false);
    seperatorFormatter_ = VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, true, true, 1, false);

    panel_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, kLnpWidth, kLnpHeight), pf::ui::Window::Floating | pf::ui::Window::KeepsKeyboard,
                                              VXLocalizedString("Line Numbering"));
    auto* surface = static_cast<LnpSurface*>(panel_->setContentView(
        std::make_unique<LnpSurface>(pf::makeRect(0, 0, kLnpWidth, kLnpHeight), [this] { saveFrame(); })));
    surface->setBackgroundColorType(11);
    // Answering false keeps the window from closing; it is only ordered out. The control pointers
    // stay valid for the next showPanel.
    panel_->shouldClose = [this] {
        saveFrame();
        panel_->orderOut();
        return false;
    };
    // Escape drops what a field holds unsent, then closes the panel.
    VXAnswerReturnAndEscape(*panel_, nullptr, [this] {
        // Refilling first makes each field's text equal to what was last shown, so an end of
        // editing caused by hiding the panel sends nothing. Passing the popup's own state keeps a
        // disabled panel disabled.
        adjust(restartMode_->isEnabled());
        saveFrame();
        panel_->orderOut();
    });

    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    // Turns a row counted from the top into a rectangle whose y grows upwards, and mirrors x for
    // right-to-left interfaces. Row 0 at height 22 gives y = 360 - 12 - 0 - 22 = 326. A field at x
    // 100 and width 60 moves to 320 - 100 - 60 = 160 when mirrored.
    auto place = [rtl](double row, double x, double width, double height = 22) {
        const double y = kLnpHeight - kLnpInset - row * kLnpRow - height;
        return pf::makeRect(rtl ? kLnpWidth - x - width : x, y, width, height);
    };
    auto caption = [&](double row, double x, double width, const QString& text) {
        return static_cast<VXLabelView*>(
            surface->addSubview(std::make_unique<VXLabelView>(place(row, x, width, 18), text, 11, false)));
    };
    // The action runs whenever editing ends, even if nothing was typed. That is why the field
    // handlers ask isUnchanged before they send.
    auto field = [&](double row, double x, double width, std::function<void()> action) {
        auto* made = static_cast<pf::ui::TextField*>(surface->addSubview(std::make_unique<pf::ui::TextField>(place(row, x, width))));
        made->setRightToLeft(rtl);
        // Return ends the editing too: one call, so one step per entry.
        made->didEndEditing = std::move(action);
        return made;
    };
    // The limits are in the unit the handler sends: whole numbers for the counts, points for the
    // distances.
    auto stepper = [&](double row, double x, double minimum, double maximum, double step, std::function<void()> action) {
        auto* made = static_cast<VXParagraphStepper*>(
            surface->addSubview(std::make_unique<VXParagraphStepper>(place(row, x, VXParagraphStepper::Width))));
        made->setMinimumMaximumIncrement(minimum, maximum, step);
        made->action = std::move(action);
        return made;
    };
    // The button passed to the callback is dropped; each handler reads its popup through the
    // member instead.
    auto popup = [&](double row, double x, double width, const VXEnumClass& values, std::function<void()> action) {
        auto* made = static_cast<VXEnumPopup*>(surface->addSubview(std::make_unique<VXEnumPopup>(place(row, x, width))));
        made->setupWithEnumClass(values);
        made->action = [action = std::move(action)](pf::ui::PopUpButton&) { action(); };
        return made;
    };
    // The title is the untranslated text, looked up here, so callers must not localize it first.
    auto checkbox = [&](double row, double x, const char* title, std::function<void()> action) {
        auto* made = static_cast<VXCheckboxButton*>(surface->addSubview(
            std::make_unique<VXCheckboxButton>(place(row, x, kLnpWidth / 2 - kLnpInset - 6), VXLocalizedString(title))));
        made->setAction([action = std::move(action)](VXBlockBasedButton&) { action(); });
        return made;
    };

    caption(0, kLnpInset, kLnpCaption, VXLocalizedString("Numbering"));
    // Made without the popup helper because this one needs an extra None item, which stands for no
    // numbering at all.
    restartMode_ = static_cast<VXEnumPopup*>(surface->addSubview(std::make_unique<VXEnumPopup>(place(0, kLnpValueX, 180))));
    restartMode_->setupWithEnumClass(VXLineNumberingRestartMode::enumClassInfo(), VXLocalizedString("None"), true);
    restartMode_->action = [this](pf::ui::PopUpButton&) { restartModePopup(); };

    startAtCaption_ = caption(1, kLnpInset, kLnpCaption, VXLocalizedString("Start at"));
    startAtField_ = field(1, kLnpValueX, 60, [this] { startAtField(); });
    // The field is 60 wide, so an offset of 61 leaves a gap of one point before the stepper.
    startAtStepper_ = stepper(1, kLnpValueX + 61, -1e9, 1e9, 1, [this] { startAtStepper(); });

    caption(2, kLnpInset, kLnpCaption, VXLocalizedString("Increment"));
    incrementField_ = field(2, kLnpValueX, 60, [this] { incrementField(); });
    incrementStepper_ = stepper(2, kLnpValueX + 61, 1, 1000, 1, [this] { incrementStepper(); });

    caption(3, kLnpInset, kLnpCaption, VXLocalizedString("Type"));
    numberingType_ = popup(3, kLnpValueX, 180, VXNumericNotationType::enumClassInfo(), [this] { numberingTypePopup(); });

    // This row has no caption; two popups of 142 share it, one in each column.
    channel_ = popup(4, kLnpInset, kLnpWidth / 2 - kLnpInset - 6, VXLineNumberingChannel::enumClassInfo(),
                     [this] { numberingChannelPopup(); });
    numberWhat_ = popup(4, kLnpSecondX, kLnpWidth / 2 - kLnpInset - 6, VXLineNumberingWhat::enumClassInfo(),
                        [this] { numberWhatPopup(); });

    caption(5, kLnpInset, kLnpCaption, VXLocalizedString("Display every"));
    displayEveryField_ = field(5, kLnpValueX, 60, [this] { displayEveryField(); });
    displayEveryStepper_ = stepper(5, kLnpValueX + 61, 1, 1000, 1, [this] { displayEveryStepper(); });
    // Kept in a member because adjustToAttributes switches its text between lines and paragraphs.
    displayEveryCaption_ = caption(5, kLnpValueX + 80, 100, VXLocalizedString("Lines"));

    alwaysFirst_ = checkbox(6, kLnpInset, "Always display first", [this] { alwaysDisplayFirstCheckbox(); });
    alwaysLast_ = checkbox(6, kLnpSecondX, "Always display last", [this] { alwaysDisplayLastCheckbox(); });
    onlyNumbered_ = checkbox(7, kLnpInset, "Only count numbered", [this] { onlyCountNumberedCheckbox(); });
    ignoreEmpty_ = checkbox(7, kLnpSecondX, "Ignore empty lines", [this] { ignoreEmptyLinesCheckbox(); });

    caption(8, kLnpInset, kLnpCaption, VXLocalizedString("Position"));
    position_ = popup(8, kLnpValueX, 180, VXLineNumberingPosition::enumClassInfo(), [this] { numberingPositionPopup(); });

    caption(9, kLnpInset, kLnpCaption, VXLocalizedString("Distance"));
    distanceField_ = field(9, kLnpValueX, 60, [this] { numberingDistanceFromLineField(); });
    distanceStepper_ = stepper(9, kLnpValueX + 61, 0, 1000, 1, [this] { numberingDistanceFromLineStepper(); });
    // The width is what remains up to the right inset: 320 - 100 - 80 - 12 = 128, so the popup
    // ends at 308.
    alignment_ = popup(9, kLnpValueX + 80, kLnpWidth - kLnpValueX - 80 - kLnpInset, VXLineNumberingAlignment::enumClassInfo(),
                       [this] { numberingAlignmentPopup(); });

    // The separator's stroke and its distance share this row. The distance field and stepper can
    // be used only while a line is chosen.
    seperator_ = static_cast<VXStrokeAttributesPickerButton*>(surface->addSubview(
        std::make_unique<VXStrokeAttributesPickerButton>(place(10, kLnpInset, kLnpWidth / 2 - kLnpInset - 6))));
    seperator_->setMainTitle(VXLocalizedString("Separator Line"));
    seperator_->setNoneTitle(VXLocalizedString("No line"));
    seperator_->setAction([this](VXBlockBasedButton&) { seperatorLinePickerButtonAction(); });
    seperatorDistanceField_ = field(10, kLnpSecondX, 60, [this] { seperatorDistanceFromLineField(); });
    seperatorDistanceStepper_ = stepper(10, kLnpSecondX + 61, 0, 1000, 1, [this] { seperatorDistanceFromLineStepper(); });

    characterAttributes_ = static_cast<VXCharacterAttributesButton*>(surface->addSubview(
        std::make_unique<VXCharacterAttributesButton>(place(11, kLnpInset, kLnpWidth - 2 * kLnpInset, 24))));
    characterAttributes_->setNoStyle(true);
    characterAttributes_->setAction([this](VXAttributesButton&) { characterAttributesButton(); });
}

// Stores the origin of the content rectangle as two numbers with a space between them, such as
// "120 340". Dragging, closing and Escape all come through here.
void VXLineNumberingAttributesPanel::saveFrame() const
{
    if (!panel_)
        return;
    const pf::Rect frame = panel_->contentRect();
    pf::UserDefaults::standard()->setStringForKey(QStringLiteral("%1 %2").arg(frame.origin.x).arg(frame.origin.y), frameName);
}

// Reads what saveFrame wrote. Anything other than two numbers separated by a single space is
// ignored, and the window stays where it is.
void VXLineNumberingAttributesPanel::restoreFrame()
{
    const QStringList parts = pf::UserDefaults::standard()->stringForKey(frameName).split(QLatin1Char(' '));
    // A key that was never stored gives an empty text, which splits into one part and ends here.
    if (parts.size() != 2)
        return;
    bool okX = false, okY = false;
    const double x = parts[0].toDouble(&okX), y = parts[1].toDouble(&okY);
    if (!okX || !okY)
        return;
    // Only the origin is replaced. The size stays as the layout constants made it, whatever was
    // stored.
    pf::Rect frame = panel_->contentRect();
    frame.origin = pf::Point{x, y};
    panel_->setContentRect(frame);
}

// ---- showing ----

void VXLineNumberingAttributesPanel::adjust(bool enable)
{
    // Before the first showPanel there are no controls to fill, so the call is dropped.
    if (!panel_)
        return;
    // This reference keeps the numbering alive for the whole call, because attributes below is
    // only a bare pointer into it.
    pf::Ref<VXLineNumbering> numbering = owner_.getCurrentLineNumbering();
    VXLineNumberingAttributes* attributes = numbering ? numbering->attributes() : nullptr;
    restartMode_->setEnabled(enable);
    // Numbering without attributes is treated like no numbering.
    if (attributes) {
        restartMode_->setEnumValue(attributes->restartMode());
        adjustToAttributes(attributes, enable);
    } else {
        // No numbering: what turning it on would give, untouchable.
        restartMode_->selectItemAtIndex(0);
        // The temporary reference holds the defaults until the call returns. Passing false leaves
        // the restart popup as the one control that can still turn numbering on.
        adjustToAttributes(VXLineNumberingAttributes::defaultLineNumberingAttributes().get(), false);
    }
}

void VXLineNumberingAttributesPanel::showText(pf::ui::TextField* field, const QString& text)
{
    // The text is recorded along with being shown. Text set on a field without this call would
    // look like typing to isUnchanged.
    field->setStringValue(text);
    shownText_[field] = text;
}

bool VXLineNumberingAttributesPanel::isUnchanged(const pf::ui::TextField* field) const
{
    // A field that has never been filled has no entry and so counts as changed.
    const auto it = shownText_.find(field);
    return it != shownText_.end() && it->second == field->stringValue();
}

void VXLineNumberingAttributesPanel::adjustToAttributes(const VXLineNumberingAttributes* a, bool enable)
{
    if (!panel_ || !a)
        return;
    // The owner decides whether a start number applies. If not, the caption, field and stepper are
    // hidden and keep their old contents.
    const bool startAt = owner_.canModifyStartAt();
    for (pf::ui::View* view : {static_cast<pf::ui::View*>(startAtField_), static_cast<pf::ui::View*>(startAtStepper_),
                               static_cast<pf::ui::View*>(startAtCaption_)})
        view->setHidden(!startAt);
    if (startAt) {
        // The start number comes from the owner, not from the attributes, and goes back the same
        // way in startAtField and startAtStepper.
        const int64_t start = owner_.lineNumberingStartAt();
        startAtField_->setEditable(enable);
        showText(startAtField_, QString::number(start));
        startAtStepper_->setEnabled(enable);
        startAtStepper_->setDoubleValue(double(start));
    }

    // A missing increment is shown as 1; nothing is written back to the attributes.
    const int64_t increment = lnpInteger(a->increment(), 1);
    incrementField_->setEditable(enable);
    showText(incrementField_, QString::number(increment));
    incrementStepper_->setEnabled(enable);
    incrementStepper_->setDoubleValue(double(increment));
    numberingType_->setEnabled(enable);
    numberingType_->setEnumValue(a->numberingType());
    channel_->setEnabled(enable);
    channel_->setEnumValue(a->numberingChannel());
    numberWhat_->setEnabled(enable);
    numberWhat_->setEnumValue(a->numberWhat());

    const int64_t every = lnpInteger(a->displayEvery(), 1);
    displayEveryField_->setEditable(enable);
    showText(displayEveryField_, QString::number(every));
    displayEveryStepper_->setEnabled(enable);
    displayEveryStepper_->setDoubleValue(double(every));
    // A numberWhat value of 1 changes the caption to paragraphs; a missing one leaves it at lines.
    const bool paragraphs = a->numberWhat() && a->numberWhat()->value() == 1;
    displayEveryCaption_->setText(VXLocalizedString(paragraphs ? "Paragraphs" : "Lines"));

    // Where every line is numbered, which to show first or last and which
    // to count mean nothing.
    const bool sparse = every >= 2;
    // With 5 in "Display every" the three checkboxes can be used and show the stored values. With
    // 1 they are disabled and shown as off, although the stored values stay as they are.
    alwaysFirst_->setEnabled(enable && sparse);
    alwaysFirst_->setOn(sparse && lnpBoolValue(a->alwaysDisplayFirst()));
    alwaysLast_->setEnabled(enable && sparse);
    alwaysLast_->setOn(sparse && lnpBoolValue(a->alwaysDisplayLast()));
    onlyNumbered_->setEnabled(enable && sparse);
    onlyNumbered_->setOn(sparse && lnpBoolValue(a->onlyCountNumbered()));

    ignoreEmpty_->setEnabled(enable);
    ignoreEmpty_->setOn(lnpBoolValue(a->ignoreEmptyLines()));
    position_->setEnabled(enable);
    position_->setEnumValue(a->numberingPosition());
    distanceField_->setEditable(enable);
    // The temporary VXFloat lives until the end of this statement, which is long enough for the
    // formatter to read it.
    showText(distanceField_, distanceFormatter_->stringForObjectValue(VXFloat::floatWithNumber(lnpPoints(a->numberingDistanceFromLine())).get()));
    distanceStepper_->setEnabled(enable);
    distanceStepper_->setDoubleValue(lnpPoints(a->numberingDistanceFromLine()));
    alignment_->setEnabled(enable);
    alignment_->setEnumValue(a->numberingAlignment());

    VXStrokeType* type = a->seperatorLineType();
    // No stroke type and a type of value 0 both mean that there is no line.
    const bool line = type && type->value() != 0;
    seperator_->setEnabled(enable);
    // Without a line the button gets a plain type 0 stroke, so a weight or colour still stored in
    // the attributes does not show.
    if (line)
        seperator_->setStrokeAttributes(
            VXStrokeAttributes::strokeAttributesWithTypeWidthColor(type, lnpPoints(a->seperatorWeight()), a->seperatorColor()).get());
    else
        seperator_->setStrokeAttributes(VXStrokeAttributes::strokeAttributesWithType(VXStrokeType::strokeTypeWithValue(0)).get());
    // The distance is still shown without a line, but cannot be edited.
    seperatorDistanceField_->setEditable(enable && line);
    showText(seperatorDistanceField_,
             seperatorFormatter_->stringForObjectValue(VXFloat::floatWithNumber(lnpPoints(a->seperatorDistanceFromLine())).get()));
    seperatorDistanceStepper_->setEnabled(enable && line);
    seperatorDistanceStepper_->setDoubleValue(lnpPoints(a->seperatorDistanceFromLine()));

    adjustCharacterAttributesWidgets(a, enable);
}

void VXLineNumberingAttributesPanel::adjustCharacterAttributesWidgets(const VXLineNumberingAttributes* a, bool enable)
{
    if (!panel_ || !a)
        return;
    characterAttributes_->setEnabled(enable);
    characterAttributes_->setNoStyle(true);
    // Shows the resolved attributes, not only the stored differences. characterAttributesButton
    // makes the opposite step and strips them down again before storing.
    characterAttributes_->setAttributes(a->resolvedCharacterAttributes().get());
}

// ---- the edits ----

pf::Ref<VXLineNumberingAttributes> VXLineNumberingAttributesPanel::currentAttributes() const
{
    // The base for every attribute edit. It is read from the owner each time, so an edit builds on
    // the current numbering and not on what the panel showed earlier.
    pf::Ref<VXLineNumbering> numbering = owner_.getCurrentLineNumbering();
    if (numbering && numbering->attributes())
        return pf::Ref<VXLineNumberingAttributes>(numbering->attributes());
    // Without numbering the defaults are the base, the same ones adjust displays in that case.
    return VXLineNumberingAttributes::defaultLineNumberingAttributes();
}

// Passes edited attributes to the owner. Existing numbering is the base of the new one; without
// any, a new numbering is made around the attributes, so handing attributes over also turns
// numbering on. The controls are not refilled here; adjust does that.
void VXLineNumberingAttributesPanel::hand(const pf::Ref<VXLineNumberingAttributes>& attributes)
{
    pf::Ref<VXLineNumbering> numbering = owner_.getCurrentLineNumbering();
    owner_.setCurrentLineNumbering(numbering ? numbering->lineNumberingBySettingAttributes(attributes)
                                             : VXLineNumbering::lineNumberingWithAttributes(attributes));
}

void VXLineNumberingAttributesPanel::restartModePopup()
{
    if (!panel_)
        return;
    auto* mode = pf::as<VXLineNumberingRestartMode>(restartMode_->enumValue());
    // The None item carries no mode, so choosing it ends up here and removes the numbering.
    if (!mode) {
        owner_.setCurrentLineNumbering(VXLineNumbering::noLineNumbering());
        return;
    }
    // A mode on a section without numbering turns it on with the defaults.
    hand(currentAttributes()->lineNumberingAttributesBySettingRestartMode(mode));
}

// Reads a whole number and returns false if the text is no number, after telling the user and
// refilling the panel. Callers must send the value only on true.
bool VXLineNumberingAttributesPanel::typedInteger(pf::ui::TextField* field, int64_t* value)
{
    bool ok = false;
    // Surrounding spaces do not count. The text is copied before the refusal below refills the
    // field, so the message can still quote it.
    const QString text = field->stringValue().trimmed();
    *value = text.toLongLong(&ok);
    if (!ok) {
        // Decimal and exponent forms are accepted and cut towards zero: "2.7" becomes 2 and "1e3"
        // becomes 1000.
        const double number = text.toDouble(&ok);
        if (ok && number >= -9.2e18 && number <= 9.2e18)
            *value = int64_t(number);
    }
    if (!ok) {
        // The refusal comes before the refill, while the field still holds the rejected text.
        VXRefuseTypedMeasure(*field, pf::stringWithFormat(VXLocalizedString("\u201c%@\u201d is not a number."), text));
        adjust(true);
    }
    return ok;
}

// Reads a distance in points. The result is written only on success; otherwise the field is
// refused, the panel refilled and the caller sends nothing.
bool VXLineNumberingAttributesPanel::typedPoints(pf::ui::TextField* field, const VXMeasureUnitFormatter& formatter, double* points)
{
    // A number and at most one unit it knows (pt, cm, mm, in), never negative.
    QString why;
    const std::optional<double> typed = formatter.pointsForTypedMeasure(field->stringValue(), &why);
    // A measure such as "-3 pt" can be read as a number but is refused with its own message. 0
    // passes.
    if (typed && *typed < 0)
        why = VXLocalizedString("The value cannot be negative.");
    const bool ok = typed && *typed >= 0;
    if (ok)
        *points = *typed;
    if (!ok) {
        // If the formatter gave no reason, a general one is made from the field's text.
        VXRefuseTypedMeasure(*field, why.isEmpty() ? VXMeasureReadingRefusal(formatter, field->stringValue()) : why);
        adjust(true);
    }
    return ok;
}

void VXLineNumberingAttributesPanel::startAtField()
{
    int64_t value = 0;
    // The order of the tests matters: an untouched field must not reach typedInteger, which can
    // refuse the text and refill the panel.
    if (panel_ && !isUnchanged(startAtField_) && typedInteger(startAtField_, &value))
        owner_.setCurrentLineNumberingStartAt(value);
}

void VXLineNumberingAttributesPanel::startAtStepper()
{
    // The stepper needs no check for unchanged text, since its action comes from a press and its
    // value is already a number.
    if (panel_)
        owner_.setCurrentLineNumberingStartAt(int64_t(startAtStepper_->doubleValue()));
}

// The common end of the field and the stepper, so both store an increment in the same way.
void VXLineNumberingAttributesPanel::sendIncrement(int64_t value)
{
    hand(currentAttributes()->lineNumberingAttributesBySettingIncrement(pf::num(value).get()));
}

void VXLineNumberingAttributesPanel::incrementField()
{
    int64_t value = 0;
    // Leaving the field untouched sends nothing, so it does not hand over the same numbering
    // again.
    if (panel_ && !isUnchanged(incrementField_) && typedInteger(incrementField_, &value))
        sendIncrement(value);
}

void VXLineNumberingAttributesPanel::incrementStepper()
{
    if (panel_)
        sendIncrement(int64_t(incrementStepper_->doubleValue()));
}

void VXLineNumberingAttributesPanel::numberingTypePopup()
{
    // A missing panel and an item without a value of the expected class both give null, and then
    // nothing is sent. The other attribute popups follow the same pattern.
    if (auto* type = panel_ ? pf::as<VXNumericNotationType>(numberingType_->enumValue()) : nullptr)
        hand(currentAttributes()->lineNumberingAttributesBySettingNumberingType(type));
}

void VXLineNumberingAttributesPanel::numberingChannelPopup()
{
    if (auto* channel = panel_ ? pf::as<VXLineNumberingChannel>(channel_->enumValue()) : nullptr)
        hand(currentAttributes()->lineNumberingAttributesBySettingNumberingChannel(channel));
}

void VXLineNumberingAttributesPanel::numberWhatPopup()
{
    if (auto* what = panel_ ? pf::as<VXLineNumberingWhat>(numberWhat_->enumValue()) : nullptr)
        hand(currentAttributes()->lineNumberingAttributesBySettingNumberWhat(what));
}

void VXLineNumberingAttributesPanel::sendDisplayEvery(int64_t value)
{
    // The checkboxes for first, last and counted lines depend on this number; they follow at the
    // next adjust.
    hand(currentAttributes()->lineNumberingAttributesBySettingDisplayEvery(pf::num(value).get()));
}

void VXLineNumberingAttributesPanel::displayEveryField()
{
    int64_t value = 0;
    if (panel_ && !isUnchanged(displayEveryField_) && typedInteger(displayEveryField_, &value))
        sendDisplayEvery(value);
}

void VXLineNumberingAttributesPanel::displayEveryStepper()
{
    if (panel_)
        sendDisplayEvery(int64_t(displayEveryStepper_->doubleValue()));
}

void VXLineNumberingAttributesPanel::alwaysDisplayFirstCheckbox()
{
    // The checkbox is read after the click, so isOn is already the state to store. The other three
    // checkboxes work alike.
    if (panel_)
        hand(currentAttributes()->lineNumberingAttributesBySettingAlwaysDisplayFirst(lnpBool(alwaysFirst_->isOn()).get()));
}

void VXLineNumberingAttributesPanel::alwaysDisplayLastCheckbox()
{
    if (panel_)
        hand(currentAttributes()->lineNumberingAttributesBySettingAlwaysDisplayLast(lnpBool(alwaysLast_->isOn()).get()));
}

void VXLineNumberingAttributesPanel::onlyCountNumberedCheckbox()
{
    if (panel_)
        hand(currentAttributes()->lineNumberingAttributesBySettingOnlyCountNumbered(lnpBool(onlyNumbered_->isOn()).get()));
}

void VXLineNumberingAttributesPanel::ignoreEmptyLinesCheckbox()
{
    if (panel_)
        hand(currentAttributes()->lineNumberingAttributesBySettingIgnoreEmptyLines(lnpBool(ignoreEmpty_->isOn()).get()));
}

void VXLineNumberingAttributesPanel::numberingPositionPopup()
{
    if (auto* position = panel_ ? pf::as<VXLineNumberingPosition>(position_->enumValue()) : nullptr)
        hand(currentAttributes()->lineNumberingAttributesBySettingNumberingPosition(position));
}

void VXLineNumberingAttributesPanel::sendNumberingDistance(double points)
{
    hand(currentAttributes()->lineNumberingAttributesBySettingNumberingDistanceFromLine(VXFloat::floatWithNumber(points).get()));
}

void VXLineNumberingAttributesPanel::numberingDistanceFromLineField()
{
    double points = 0;
    // The shown text may have fewer digits than the stored distance. Without isUnchanged, merely
    // leaving the field could replace the exact value with the shown one.
    if (panel_ && !isUnchanged(distanceField_) && typedPoints(distanceField_, *distanceFormatter_, &points))
        sendNumberingDistance(points);
}

void VXLineNumberingAttributesPanel::numberingDistanceFromLineStepper()
{
    // The stepper's value is in points already and skips the formatter; its minimum of 0 matches
    // the rule for typed distances.
    if (panel_)
        sendNumberingDistance(distanceStepper_->doubleValue());
}

void VXLineNumberingAttributesPanel::numberingAlignmentPopup()
{
    if (auto* alignment = panel_ ? pf::as<VXLineNumberingAlignment>(alignment_->enumValue()) : nullptr)
        hand(currentAttributes()->lineNumberingAttributesBySettingNumberingAlignment(alignment));
}

void VXLineNumberingAttributesPanel::seperatorLinePickerButtonAction()
{
    if (!panel_)
        return;
    // The picker reports only what the user changed; the rest stays.
    pf::Ref<VXLineNumberingAttributes> attributes = currentAttributes();
    // Type, width and colour are taken over one by one, each step building on the result of the
    // one before. If only the colour was changed, the type and weight come from the current
    // attributes.
    if (VXStrokeAttributes* applied = seperator_->appliedStrokeAttributes()) {
        // The picker can report several values for each part, but a separator has one, so the
        // first is used.
        if (!applied->types().empty())
            attributes = attributes->lineNumberingAttributesBySettingSeperatorLineType(applied->types().front().get());
        if (!applied->widths().empty())
            attributes = attributes->lineNumberingAttributesBySettingSeperatorWeight(
                VXFloat::floatWithNumber(applied->widths().front()).get());
        if (!applied->colors().empty())
            attributes = attributes->lineNumberingAttributesBySettingSeperatorColor(applied->colors().front().get());
    }
    // Also reached when the picker reports nothing; the attributes then go back as they were read.
    hand(attributes);
}

void VXLineNumberingAttributesPanel::sendSeperatorDistance(double points)
{
    hand(currentAttributes()->lineNumberingAttributesBySettingSeperatorDistanceFromLine(VXFloat::floatWithNumber(points).get()));
}

void VXLineNumberingAttributesPanel::seperatorDistanceFromLineField()
{
    double points = 0;
    // Uses the separator's own formatter, the same one that produced the shown text.
    if (panel_ && !isUnchanged(seperatorDistanceField_) && typedPoints(seperatorDistanceField_, *seperatorFormatter_, &points))
        sendSeperatorDistance(points);
}

void VXLineNumberingAttributesPanel::seperatorDistanceFromLineStepper()
{
    if (panel_)
        sendSeperatorDistance(seperatorDistanceStepper_->doubleValue());
}

void VXLineNumberingAttributesPanel::characterAttributesButton()
{
    if (!panel_)
        return;
    // Only what differs from the numbers' character style is stored.
    pf::Ref<pf::MutableDictionary> attributes = characterAttributes_->attributes()->mutableCopy();
    // The style has to be looked up before its key is removed below, because it decides which of
    // the other entries are redundant.
    if (auto* style = pf::as<VXStyle>(attributes->objectForKey(kCharacterStyleKey))) {
        // Holds the style while entries are taken out of the dictionary it was found in.
        pf::Ref<VXStyle> kept(style);
        // A null result means that there is nothing to take out.
        if (pf::Ref<pf::Array> redundant = kept->collectRedundentOverrideKeys(attributes.get()))
            attributes->removeObjectsForKeys(redundant.get());
    }
    // The style itself is not stored with the differences; its key goes even if the value under it
    // was no VXStyle.
    attributes->removeObjectForKey(kCharacterStyleKey);
    hand(currentAttributes()->lineNumberingAttributesBySettingNumberingCharacterAttributes(attributes.get()));
}
