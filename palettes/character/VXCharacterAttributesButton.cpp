/*
 * Turns a dictionary of character attributes into the texts of a button and opens a popover that
 * edits the same attributes. The description joins a font part and a size part and exists only
 * when both do. The popover starts from the button's attributes, and its apply block writes each
 * result back.
 */
#include "palettes/character/VXCharacterAttributesButton.h"

#include "palettes/character/VXCharacterAttributesPopover.h"

#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyle.h"
#include "text/attributes/VXAttributeDictionaries.h"

#include "pf/Format.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/ui/Appearance.h"

#include <cmath>
#include <optional>

namespace {

// The order of the tests matters: the font open in both parts comes first, then the concrete font,
// so that below them just one part is open.
std::optional<QString> fontPart(const VXCharacterFont* font)
{
    if (!font)
        return std::nullopt;
    if (font->isNullFont())
        return VXLocalizedString("<any font>");
    if (!font->isGenericFont())
        return pf::stringWithFormat("%@ %@", font->familyName(), font->faceName());
    if (pf::isNull(font->family()))
        return VXLocalizedStringWithFormat("<any font> %@", font->faceName());
    return VXLocalizedStringWithFormat("%@ <any face> ", font->familyName());
}

std::optional<QString> sizePart(const pf::Object* size)
{
    if (!size)
        return std::nullopt;
    if (pf::isNull(size))
        return VXLocalizedString("<any size>");
    const auto* number = pf::as<pf::Number>(size);
    if (!number)
        return std::nullopt;
    // 12.0 gives "12" and 10.5 gives "10.5"; 11.96 is not whole, so it takes the one-decimal path
    // and reads "12.0".
    const double points = number->doubleValue();
    // Whole when rounding half away from zero keeps the value.
    if (std::round(points) == points)
        return pf::stringWithFormat("%ld", long(points));
    return pf::stringWithFormat("%.1f", points);
}

} // namespace

std::unique_ptr<VXAttributesPopover> VXCharacterAttributesButton::makePopover()
{
    auto popover = std::make_unique<VXCharacterAttributesPopover>();
    popover->setStyleEnvironment(styleEnvironment());
    pf::Ref<pf::Dictionary> shown = attributes();
    // Handed over before the apply block is installed, so the starting values cannot run it.
    popover->setAttributes(shown.get());
    popover->setClosedBlock([this] { dismissPopover(); });
    VXCharacterAttributesPopover* made = popover.get();
    // Holds plain pointers. The popover owns the block, so "made" lives as long as it does, but
    // the button must still exist whenever the block runs.
    popover->setApplyBlock([this, made] { setAttributesNotify(made->attributes(), true); });
    return popover;
}

std::shared_ptr<const VXControlImage> VXCharacterAttributesButton::attributesButtonIcon() const
{
    const QString name = QStringLiteral("attributes_button_icon_character");
    return VXControlImage::named(pf::ui::Appearance::isDark() ? VXControlImage::darkImageNameForImageName(name) : name);
}

QString VXCharacterAttributesButton::styleName() const
{
    pf::Ref<pf::Dictionary> shown = attributes();
    // The style is a plain pointer out of the dictionary; "shown" is kept in a local so that the
    // dictionary outlives its use.
    pf::Object* style = shown->objectForKey(kCharacterStyleKey);
    if (pf::isNull(style))
        return nullStyleName();
    const auto* named = pf::as<VXStyle>(style);
    if (!named)
        return QString();
    // A style named "Body" shows as "Body", or as "Body+" once an attribute overrides it.
    return hasCharacterStyleOverrides(shown.get()) ? named->styleName() + "+" : named->styleName();
}

std::optional<QString> VXCharacterAttributesButton::attributesDescription() const
{
    pf::Ref<pf::Dictionary> shown = attributes();
    const std::optional<QString> font =
        fontPart(pf::as<VXCharacterFont>(resolveCharacterAttribute(shown.get(), kCharacterMainFontKey)));
    const std::optional<QString> size = sizePart(resolveCharacterAttribute(shown.get(), kCharacterMainSizeKey));
    if (!font || !size)
        return std::nullopt;
    return pf::stringWithFormat("%@ %@pt", *font, *size);
}

QString VXCharacterAttributesButton::buttonCaption() const { return VXLocalizedString("Character Attributes"); }
