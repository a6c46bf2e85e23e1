#include "palettes/page/VXSpreadPartAttributesUIController.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "attributes/values/VXFillAttributes.h"
#include "attributes/values/VXFloat.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "controls/buttons/VXCheckboxButton.h"
#include "controls/buttons/VXFillAttributesPickerButton.h"
#include "controls/views/VXParagraphStepper.h"

#include "pf/Number.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

namespace {

constexpr double sppWidth = 217;
constexpr double sppRowHeight = 22;
constexpr double sppRowStep = 29;
constexpr double sppInset = 8;
constexpr double sppFieldX = 96;
constexpr double sppFieldWidth = 64;

// Rows counted from the top of the view, whose coordinates grow upwards.
pf::Rect sppRowRect(int row, double x, double width)
{
    const double top = 4 + row * sppRowStep;
    return pf::makeRect(x, VXSpreadPartAttributesUIController::ViewHeight - top - sppRowHeight, width, sppRowHeight);
}

bool sppIsOn(const VXBool* flag) { return flag && flag->value() != 0; }

double sppPoints(const VXFloat* height) { return height ? std::max(0.0, height->floatValue()) : 0.0; }

} // namespace

VXSpreadPartAttributesUIController::VXSpreadPartAttributesUIController(VXSpreadPartAttributesUIControllerOwner* owner)
    : owner_(owner), formatter_(VXMeasureUnitFormatter::create())
{
    build();
    unitsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        VXMeasureUnitsChangedNotification, nullptr, [this](const pf::Notification&) { measureUnitsChanged(); });
    setSpreadPartAttributesSeparateOddEvenEnable(nullptr, false, false);
}

VXSpreadPartAttributesUIController::~VXSpreadPartAttributesUIController()
{
    pf::NotificationCenter::defaultCenter().removeObserver(unitsObserver_);
}

void VXSpreadPartAttributesUIController::build()
{
    keptView_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, sppWidth, ViewHeight));
    view_ = keptView_.get();
    auto checkbox = [this](int row, const char* title, void (VXSpreadPartAttributesUIController::*action)()) {
        auto* made = static_cast<VXCheckboxButton*>(view_->addSubview(
            std::make_unique<VXCheckboxButton>(sppRowRect(row, sppInset, sppFieldX - sppInset - 4), VXLocalizedString(title))));
        made->setAction([this, action](VXBlockBasedButton&) { (this->*action)(); });
        made->setAccessibleName(VXLocalizedString(title));
        return made;
    };
    auto field = [this](int row, const char* name, void (VXSpreadPartAttributesUIController::*action)()) {
        auto* made = static_cast<pf::ui::TextField*>(
            view_->addSubview(std::make_unique<pf::ui::TextField>(sppRowRect(row, sppFieldX, sppFieldWidth))));
        // Return ends the editing too: one signal, so one change per entry.
        made->didEndEditing = [this, action] { (this->*action)(); };
        made->setAccessibleName(VXLocalizedString(name));
        return made;
    };
    auto stepper = [this](int row, void (VXSpreadPartAttributesUIController::*action)()) {
        auto* made = static_cast<VXParagraphStepper*>(view_->addSubview(std::make_unique<VXParagraphStepper>(
            sppRowRect(row, sppFieldX + sppFieldWidth + 1, VXParagraphStepper::Width))));
        made->setMinimumMaximumIncrement(StepperMinimum, StepperMaximum, StepperIncrement);
        made->action = [this, action] { (this->*action)(); };
        return made;
    };
    header_ = checkbox(0, "Header", &VXSpreadPartAttributesUIController::headerAction);
    headerHeight_ = field(0, "Header height", &VXSpreadPartAttributesUIController::headerHeightAction);
    headerStepper_ = stepper(0, &VXSpreadPartAttributesUIController::headerHeightStepperAction);
    footer_ = checkbox(1, "Footer", &VXSpreadPartAttributesUIController::footerAction);
    footerHeight_ = field(1, "Footer height", &VXSpreadPartAttributesUIController::footerHeightAction);
    footerStepper_ = stepper(1, &VXSpreadPartAttributesUIController::footerHeightStepperAction);

    background_ = static_cast<VXFillAttributesPickerButton*>(
        view_->addSubview(std::make_unique<VXFillAttributesPickerButton>(sppRowRect(2, sppInset, sppWidth - 2 * sppInset))));
    background_->setMainTitle(VXLocalizedString("Page Background"));
    background_->setNoneTitle(VXLocalizedString("No background"));
    background_->setAccessibleName(VXLocalizedString("Page Background"));
    background_->setAction([this](VXBlockBasedButton&) { backgroundColorAction(); });
}

std::unique_ptr<pf::ui::View> VXSpreadPartAttributesUIController::takeView() { return std::move(keptView_); }

// ---- showing ----

void VXSpreadPartAttributesUIController::setSpreadPartAttributesSeparateOddEvenEnable(
    const VXSpreadPartAttributes* attributes, bool separateOddEven, bool enable)
{
    attributes_ = pf::Ref<VXSpreadPartAttributes>(const_cast<VXSpreadPartAttributes*>(attributes));
    separateOddEven_ = separateOddEven;
    enabled_ = enable;
    reAdjust();
}

void VXSpreadPartAttributesUIController::reAdjust()
{
    const VXSpreadPartAttributes* a = attributes_.get();
    const bool header = a && sppIsOn(a->hasHeader()), footer = a && sppIsOn(a->hasFooter());
    header_->setEnabled(enabled_);
    header_->setOn(header);
    footer_->setEnabled(enabled_);
    footer_->setOn(footer);
    showHeight(headerHeight_, headerStepper_, header, a ? sppPoints(a->headerHeight()) : 0);
    showHeight(footerHeight_, footerStepper_, footer, a ? sppPoints(a->footerHeight()) : 0);

    // White is no background: the page takes the paper's colour.
    VXColor* color = a ? a->backgroundColor() : nullptr;
    const bool none = !color || color->isWhite();
    background_->setEnabled(enabled_);
    background_->setFillAttributes(VXFillAttributes::fillAttributesWithTypeColor(
                                       VXFillType::fillTypeWithValue(none ? 0 : 1), color ? color : VXColor::whiteColor())
                                       .get());
}

void VXSpreadPartAttributesUIController::showHeight(pf::ui::TextField* field, VXParagraphStepper* stepper, bool on,
                                                    double points)
{
    // A header or footer that is off has no height to set.
    const double shown = on ? points : 0;
    field->setEditable(enabled_ && on);
    const QString text = formatter_->stringForObjectValue(VXFloat::floatWithNumber(shown).get());
    field->setStringValue(text);
    shownText_[field] = text;
    stepper->setEnabled(enabled_ && on);
    stepper->setDoubleValue(shown);
}

void VXSpreadPartAttributesUIController::measureUnitsChanged()
{
    // A value the new unit writes the same would not redraw; this one never is.
    for (pf::ui::TextField* field : {headerHeight_, footerHeight_})
        field->setStringValue(QStringLiteral("55555"));
    reAdjust();
}

// ---- the actions ----

void VXSpreadPartAttributesUIController::sendVisibility(const QString& key, bool on)
{
    if (owner_ && enabled_)
        owner_->setCurrentPageAttributeValueForSpreadPartAttributesUIController(
            key, pf::Ref<pf::Object>(VXBool::boolWithValue(on ? 1 : 0)), *this);
}

void VXSpreadPartAttributesUIController::headerAction()
{
    sendVisibility(hooterVisibilityOverrideKeyForPageTypeHeader(1, true), header_->isOn());
}

void VXSpreadPartAttributesUIController::footerAction()
{
    sendVisibility(hooterVisibilityOverrideKeyForPageTypeHeader(1, false), footer_->isOn());
}

void VXSpreadPartAttributesUIController::sendHeight(bool header, double points)
{
    if (owner_ && enabled_)
        owner_->setCurrentPageAttributeValueForSpreadPartAttributesUIController(
            hooterHeightOverrideKeyForPageTypeHeader(1, header), VXFloat::floatWithNumber(points), *this);
}

std::optional<double> VXSpreadPartAttributesUIController::typedMeasure(const pf::ui::TextField* field) const
{
    pf::Ref<pf::Object> value;
    QString error;
    if (!formatter_->getObjectValueForStringErrorDescription(&value, field->stringValue(), &error) || !value)
        return std::nullopt;
    if (auto* number = pf::as<VXFloat>(value.get()))
        return number->number();
    return pf::doubleValue(value.get(), 0);
}

void VXSpreadPartAttributesUIController::sendTypedHeight(bool header)
{
    pf::ui::TextField* field = header ? headerHeight_ : footerHeight_;
    const auto shown = shownText_.find(field);
    // Leaving a field without typing in it changes nothing.
    if (!enabled_ || (shown != shownText_.end() && shown->second == field->stringValue()))
        return;
    const std::optional<double> points = typedMeasure(field);
    if (!points || !(*points >= 0) || *points > StepperMaximum) {
        VXInterfaceServices::shared().beep();
        reAdjust();
        return;
    }
    sendHeight(header, *points);
}

void VXSpreadPartAttributesUIController::headerHeightAction() { sendTypedHeight(true); }
void VXSpreadPartAttributesUIController::footerHeightAction() { sendTypedHeight(false); }
void VXSpreadPartAttributesUIController::headerHeightStepperAction() { sendHeight(true, headerStepper_->doubleValue()); }
void VXSpreadPartAttributesUIController::footerHeightStepperAction() { sendHeight(false, footerStepper_->doubleValue()); }

void VXSpreadPartAttributesUIController::backgroundColorAction()
{
    VXFillAttributes* fill = background_->fillAttributes();
    if (!fill)
        return;
    VXFillType* type = fill->fillType();
    VXColor* color = fill->fillColor();
    // No fill and white are one setting: the paper's colour.
    pf::Ref<pf::Object> value(!type || type->value() == 0 || !color ? VXColor::whiteColor() : color);
    if (owner_ && enabled_)
        owner_->setCurrentPageAttributeValueForSpreadPartAttributesUIController(
            spreadPartKey(VXPageFamily::Odd, VXSpreadPartField::BackgroundColor), value, *this);
}
