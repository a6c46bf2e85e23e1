/*
 * Turns the button's section attributes into a style name, a column description and an icon, and
 * builds the popover that edits them. The texts are worked out from attributes() at each call, so
 * they follow a change the popover's apply block has written back.
 */
#include "palettes/section/VXSectionAttributesButton.h"

#include "palettes/section/VXSectionAttributesPopover.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyle.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "pf/Null.h"
#include "pf/ui/Appearance.h"

#include <algorithm>

// The attributes go in before the apply block is set, so loading them cannot come back as a
// change. The blocks capture this, so the button has to outlive the popover's use of them; made is
// a plain pointer because the popover owns the block that holds it.
std::unique_ptr<VXAttributesPopover> VXSectionAttributesButton::makePopover()
{
    auto popover = std::make_unique<VXSectionAttributesPopover>();
    popover->setStyleEnvironment(styleEnvironment());
    pf::Ref<pf::Dictionary> shown = attributes();
    popover->setAttributes(shown.get());
    popover->setClosedBlock([this] { dismissPopover(); });
    VXSectionAttributesPopover* made = popover.get();
    popover->setApplyBlock([this, made] { setAttributesNotify(made->attributes(), true); });
    return popover;
}

std::shared_ptr<const VXControlImage> VXSectionAttributesButton::attributesButtonIcon() const
{
    const QString name = QStringLiteral("attributes_button_icon_section");
    return VXControlImage::named(pf::ui::Appearance::isDark() ? VXControlImage::darkImageNameForImageName(name) : name);
}

// An entry of another class than a style gives an empty name. A style called Body reads "Body", or
// "Body+" when the attributes override it.
QString VXSectionAttributesButton::styleName() const
{
    pf::Ref<pf::Dictionary> shown = attributes();
    pf::Object* style = shown->objectForKey(kSectionStyleKey);
    if (pf::isNull(style))
        return nullStyleName();
    const auto* named = pf::as<VXStyle>(style);
    if (!named)
        return QString();
    return hasSectionStyleOverrides(shown.get()) ? named->styleName() + "+" : named->styleName();
}

std::optional<QString> VXSectionAttributesButton::attributesDescription() const
{
    pf::Ref<pf::Dictionary> shown = attributes();
    // As the layout reads it: fewer than one column is one.
    const int64_t count = VXAttributeIntegerValue(resolveSectionAttribute(shown.get(), kColumnCountOverride), 1);
    // Clamped while still signed: a count of -2 would otherwise become a huge unsigned number. So
    // 0 and -2 both read "One Column", and 3 reads "3 Columns".
    const auto columns = (unsigned long)std::max<int64_t>(1, count);
    if (columns == 1)
        return VXLocalizedString("One Column");
    return VXLocalizedStringWithFormat("%lu Columns", columns);
}

QString VXSectionAttributesButton::buttonCaption() const { return VXLocalizedString("Section Attributes"); }
