/*
 * Supplies the section-specific answers the base's style pane asks for and serves as the
 * inspector's client. A control change enters through setCurrentSectionAttribute and is merged by
 * the base; the inspector reads the result back through getCurrentSectionAttributes.
 * makeAttributesPane has to run before awakeFromNib, which uses the controller it creates.
 */
#include "palettes/section/VXSectionAttributesPopover.h"

#include "palettes/section/VXSectionAttributesUIController.h"

#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXEffectiveSectionAttributes.h"

#include "pf/Null.h"

namespace {

// One alert shared by all popovers of this class, set up on first use.
std::function<void()>& sectionLockedStyleSetAlert()
{
    static std::function<void()> alert = VXSectionAttributesPopover::runLockedStyleSetAlert;
    return alert;
}

} // namespace

VXSectionAttributesPopover::VXSectionAttributesPopover() = default;

// Defined here, where the controller's class is complete; the header only declares it, and
// unique_ptr needs the full type to delete it.
VXSectionAttributesPopover::~VXSectionAttributesPopover() = default;

// An empty function brings the default back, so showLockedStyleSetAlert always has something to
// call.
void VXSectionAttributesPopover::setLockedStyleSetAlert(std::function<void()> alert)
{
    sectionLockedStyleSetAlert() = alert ? std::move(alert) : std::function<void()>(runLockedStyleSetAlert);
}

std::unique_ptr<pf::ui::View> VXSectionAttributesPopover::makeAttributesPane()
{
    // Each showing has an inspector of its own.
    controller_ = std::make_unique<VXSectionAttributesUIController>();
    return lendControls(controller_->surface());
}

void VXSectionAttributesPopover::awakeFromNib()
{
    controller_->setTargetEditor(this);
}

// False tells the base there is no inspector to adjust yet.
bool VXSectionAttributesPopover::adjustAttributesController()
{
    if (!controller_)
        return false;
    controller_->adjust();
    return true;
}

const QString& VXSectionAttributesPopover::styleKey() const { return kSectionStyleKey; }

VXStyle* VXSectionAttributesPopover::editedStyle() const
{
    return pf::as<VXSectionStyle>(attributes()->objectForKey(kSectionStyleKey));
}

VXStyleSetStyleArray* VXSectionAttributesPopover::stylesArray(const VXStyleSet& set) const
{
    return set.sectionStylesArray();
}

bool VXSectionAttributesPopover::hasStyleOverrides(const pf::Dictionary* attributes) const
{
    return hasSectionStyleOverrides(attributes);
}

void VXSectionAttributesPopover::removeStyleOverrides(pf::MutableDictionary* attributes) const
{
    removeSectionOverrides(attributes);
}

// The cast is unchecked and relies on the base passing only section styles: the one from
// editedStyle or a copy of it.
void VXSectionAttributesPopover::applyOverrides(VXStyle& style, const pf::Dictionary* attributes) const
{
    static_cast<VXSectionStyle&>(style).applyOverridesFromDictionary(attributes);
}

void VXSectionAttributesPopover::showLockedStyleSetAlert() { sectionLockedStyleSetAlert()(); }

pf::Ref<VXEffectiveSectionAttributes> VXSectionAttributesPopover::getCurrentSectionAttributes()
{
    return VXEffectiveSectionAttributes::effectiveSectionAttributesWithDictionary(attributes());
}

// A null value is dropped by addAttribute, so the inspector cannot remove an attribute this way.
void VXSectionAttributesPopover::setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    addAttribute(key, value);
}

VXColumnOrder* VXSectionAttributesPopover::defaultColumnOrder() { return VXColumnOrder::leftToRight(); }
