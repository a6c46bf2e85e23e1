/*
 * Adapts the shared style popover to paragraph styles and acts as the client of its own paragraph
 * inspector. Making the pane creates a fresh controller with its controls; awakeFromNib() then
 * names the popover as the controller's target, so the pane must exist by that time. A control
 * change arrives in setCurrentParagraphAttribute() and goes on to addAttribute(), while
 * adjustAttributesController() refreshes the controls from the attributes. The remaining overrides
 * tell the base which key, styles and overrides belong to paragraphs.
 */
#include "palettes/paragraph/VXParagraphAttributesPopover.h"

#include "palettes/paragraph/VXParagraphAttributesUIController.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/values/VXOptional.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXEffectiveCharacterAttributes.h"

#include "pf/Null.h"

namespace {

// Held in a function's static, so that the alert is set up at its first use, whatever order other
// statics start in.
std::function<void()>& paragraphLockedStyleSetAlert()
{
    static std::function<void()> alert = VXParagraphAttributesPopover::runLockedStyleSetAlert;
    return alert;
}

} // namespace

VXParagraphAttributesPopover::VXParagraphAttributesPopover() = default;

VXParagraphAttributesPopover::~VXParagraphAttributesPopover() = default;

void VXParagraphAttributesPopover::setLockedStyleSetAlert(std::function<void()> alert)
{
    // An empty function brings back the shared alert, so the stored one can be called unchecked.
    paragraphLockedStyleSetAlert() = alert ? std::move(alert) : std::function<void()>(runLockedStyleSetAlert);
}

std::unique_ptr<pf::ui::View> VXParagraphAttributesPopover::makeAttributesPane()
{
    // Each showing has an inspector of its own.
    controller_ = std::make_unique<VXParagraphAttributesUIController>();
    return lendControls(controller_->surface());
}

void VXParagraphAttributesPopover::awakeFromNib()
{
    controller_->setTargetEditor(this);
}

bool VXParagraphAttributesPopover::adjustAttributesController()
{
    // Before the first pane is made there are no controls to refresh, and false tells the caller
    // so.
    if (!controller_)
        return false;
    controller_->adjust();
    return true;
}

const QString& VXParagraphAttributesPopover::styleKey() const { return xml_paragraph_style; }

VXStyle* VXParagraphAttributesPopover::editedStyle() const
{
    return pf::as<VXParagraphStyle>(attributes()->objectForKey(xml_paragraph_style));
}

VXStyleSetStyleArray* VXParagraphAttributesPopover::stylesArray(const VXStyleSet& set) const
{
    return set.paragraphStylesArray();
}

bool VXParagraphAttributesPopover::hasStyleOverrides(const pf::Dictionary* attributes) const
{
    return hasParagraphStyleOverrides(attributes);
}

void VXParagraphAttributesPopover::removeStyleOverrides(pf::MutableDictionary* attributes) const
{
    removeParagraphOverrides(attributes);
}

void VXParagraphAttributesPopover::applyOverrides(VXStyle& style, const pf::Dictionary* attributes) const
{
    static_cast<VXParagraphStyle&>(style).applyOverridesFromDictionary(attributes);
}

void VXParagraphAttributesPopover::prepareCopy(VXStyle& made) const
{
    // A shortcut names one style: the copy has none.
    static_cast<VXParagraphStyle&>(made).setShortcut(QString());
}

void VXParagraphAttributesPopover::showLockedStyleSetAlert() { paragraphLockedStyleSetAlert()(); }

pf::Ref<pf::Dictionary> VXParagraphAttributesPopover::paragraphAttributes() { return pf::Ref<pf::Dictionary>(attributes()); }

void VXParagraphAttributesPopover::setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value)
{
    addAttribute(key, value);
}

// With no text frame to measure, the inspector's frameWidth() falls back on FallbackFrameWidth.
pf::Ref<VXTextFrameAccessor> VXParagraphAttributesPopover::getParagraphTextFrameAccessor() { return nullptr; }

// A value that is no VXOptional, is empty, or holds something other than a character style leads
// to the system style.
VXCharacterStyle* VXParagraphAttributesPopover::associatedCharacterStyle() const
{
    if (auto* associated = pf::as<VXOptional>(resolveParagraphAttribute(attributes(), xml_x_associated_character_style)))
        if (auto* style = pf::as<VXCharacterStyle>(associated->object()))
            return style;
    return VXCharacterStyle::systemCharacterStyle();
}

double VXParagraphAttributesPopover::getAverageTextHeight()
{
    // Only the character style goes in, at scale 1. An ascent of 9, a descent of 3 and a leading
    // of 1 give 13, the height by which the inspector converts line spacing.
    pf::Ref<VXEffectiveCharacterAttributes> effective = VXEffectiveCharacterAttributes::initWithTextAttributesAdditionalScale(
        pf::Dictionary::withStringKeys({{kCharacterStyleKey, pf::Ref<pf::Object>(associatedCharacterStyle())}}).get(), 1.0);
    if (!effective)
        return 0;
    const VXFontMetrics& metrics = effective->fontMetrics();
    return metrics.ascent + metrics.descent + metrics.leading;
}
