/*
 * Gives the general attributes button its paragraph side: the popover it opens, its icon, and the
 * texts that sum up the current attributes. The popover starts from the button's attributes, and
 * its apply block writes the edited ones back with notification.
 */
#include "palettes/paragraph/VXParagraphAttributesButton.h"

#include "palettes/paragraph/VXParagraphAttributesPopover.h"

#include "attributes/enums/VXEnum.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/styles/VXStyle.h"
#include "attributes/values/VXFloat.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "pf/Null.h"
#include "pf/ui/Appearance.h"

std::unique_ptr<VXAttributesPopover> VXParagraphAttributesButton::makePopover()
{
    auto popover = std::make_unique<VXParagraphAttributesPopover>();
    popover->setStyleEnvironment(styleEnvironment());
    pf::Ref<pf::Dictionary> shown = attributes();
    popover->setAttributes(shown.get());
    popover->setClosedBlock([this] { dismissPopover(); });
    // A plain pointer for the apply block, since the unique_ptr is moved out on return. The block
    // is handed to the very popover it points to.
    VXParagraphAttributesPopover* made = popover.get();
    popover->setApplyBlock([this, made] { setAttributesNotify(made->attributes(), true); });
    return popover;
}

std::shared_ptr<const VXControlImage> VXParagraphAttributesButton::attributesButtonIcon() const
{
    const QString name = QStringLiteral("attributes_button_icon_paragraph");
    // The appearance is asked at each call, so an icon fetched after a switch to dark mode is the
    // dark one.
    return VXControlImage::named(pf::ui::Appearance::isDark() ? VXControlImage::darkImageNameForImageName(name) : name);
}

QString VXParagraphAttributesButton::styleName() const
{
    pf::Ref<pf::Dictionary> shown = attributes();
    pf::Object* style = shown->objectForKey(xml_paragraph_style);
    // No style gives the null style's name, and a value that is not a style gives an empty text. A
    // style "Body" reads "Body", or "Body+" when the attributes override it.
    if (pf::isNull(style))
        return nullStyleName();
    const auto* named = pf::as<VXStyle>(style);
    if (!named)
        return QString();
    return hasParagraphStyleOverrides(shown.get()) ? named->styleName() + "+" : named->styleName();
}

std::optional<QString> VXParagraphAttributesButton::attributesDescription() const
{
    pf::Ref<pf::Dictionary> shown = attributes();
    const auto* alignment = pf::as<VXEnum>(resolveParagraphAttribute(shown.get(), xml_alignment));
    QString description = VXLocalizedStringWithFormat("Align %@", alignment ? alignment->stringDescription() : QString());
    const pf::Ref<VXMeasureUnitFormatter> formatter = VXMeasureUnitFormatter::create();
    const auto length = [&](double points) {
        return formatter->stringForObjectValue(VXFloat::floatWithNumber(points).get());
    };
    const double above = VXAttributeFloatValue(resolveParagraphAttribute(shown.get(), xml_space_above));
    const double below = VXAttributeFloatValue(resolveParagraphAttribute(shown.get(), xml_space_below));
    // Only spacing greater than 0 is mentioned: 12 above and 0 below adds the "above" part alone.
    if (above > 0)
        description += VXLocalizedStringWithFormat(", above %@", length(above));
    if (below > 0)
        description += VXLocalizedStringWithFormat(", below %@", length(below));
    return description;
}

QString VXParagraphAttributesButton::buttonCaption() const { return VXLocalizedString("Paragraph Attributes"); }
