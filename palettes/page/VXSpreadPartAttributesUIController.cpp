#include "palettes/page/VXSpreadPartAttributesUIController.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "controls/buttons/VXCheckboxButton.h"

#include "pf/ui/View.h"

namespace {

constexpr double sppWidth = 200;
constexpr double sppHeight = 64;

bool sppIsOn(const VXBool* flag) { return flag && flag->value() != 0; }

} // namespace

VXSpreadPartAttributesUIController::VXSpreadPartAttributesUIController(VXSpreadPartAttributesUIControllerOwner* owner)
    : owner_(owner)
{
    build();
}

VXSpreadPartAttributesUIController::~VXSpreadPartAttributesUIController() = default;

void VXSpreadPartAttributesUIController::build()
{
    keptView_ = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, sppWidth, sppHeight));
    view_ = keptView_.get();
    auto checkbox = [this](double y, const char* title, void (VXSpreadPartAttributesUIController::*action)()) {
        auto* made = static_cast<VXCheckboxButton*>(view_->addSubview(
            std::make_unique<VXCheckboxButton>(pf::makeRect(8, y, sppWidth - 16, 22), VXLocalizedString(title))));
        made->setAction([this, action](VXBlockBasedButton&) { (this->*action)(); });
        made->setAccessibleName(VXLocalizedString(title));
        return made;
    };
    header_ = checkbox(sppHeight - 30, "Header", &VXSpreadPartAttributesUIController::headerAction);
    footer_ = checkbox(sppHeight - 56, "Footer", &VXSpreadPartAttributesUIController::footerAction);
}

std::unique_ptr<pf::ui::View> VXSpreadPartAttributesUIController::takeView() { return std::move(keptView_); }

void VXSpreadPartAttributesUIController::setSpreadPartAttributesSeparateOddEvenEnable(
    const VXSpreadPartAttributes* attributes, bool separateOddEven, bool enable)
{
    separateOddEven_ = separateOddEven;
    header_->setEnabled(enable);
    header_->setOn(attributes && sppIsOn(attributes->hasHeader()));
    footer_->setEnabled(enable);
    footer_->setOn(attributes && sppIsOn(attributes->hasFooter()));
}

void VXSpreadPartAttributesUIController::send(const QString& key, bool on)
{
    if (owner_)
        owner_->setCurrentPageAttributeValueForSpreadPartAttributesUIController(
            key, pf::Ref<pf::Object>(VXBool::boolWithValue(on ? 1 : 0)), *this);
}

void VXSpreadPartAttributesUIController::headerAction()
{
    send(hooterVisibilityOverrideKeyForPageTypeHeader(1, true), header_->isOn());
}

void VXSpreadPartAttributesUIController::footerAction()
{
    send(hooterVisibilityOverrideKeyForPageTypeHeader(1, false), footer_->isOn());
}
