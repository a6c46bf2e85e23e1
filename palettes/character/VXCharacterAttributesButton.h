#pragma once
// The attributes button for character attributes: the style's name and a
// short description of font and size ("Times Bold 12pt"), opening the
// character attributes popover. Every change made in the popover becomes
// the button's attributes at once and sends its action.

#include "controls/buttons/VXAttributesButton.h"

class VXCharacterAttributesButton : public VXAttributesButton {
public:
    using VXAttributesButton::VXAttributesButton;

    std::unique_ptr<VXAttributesPopover> makePopover() override;
    std::shared_ptr<const VXControlImage> attributesButtonIcon() const override;
    // The null style's name for a mixed style; "+" marks overrides.
    QString styleName() const override;
    // "Family Face 12pt" from the attributes resolved through the style;
    // none when the font or the size is missing.
    std::optional<QString> attributesDescription() const override;
    QString buttonCaption() const override;
};
