#pragma once
// The attributes button for section attributes: the style's name and the
// column count ("One Column", "3 Columns"), opening the section attributes
// popover. Every change made in the popover becomes the button's attributes
// at once and sends its action.

#include "controls/buttons/VXAttributesButton.h"

class VXSectionAttributesButton : public VXAttributesButton {
public:
    using VXAttributesButton::VXAttributesButton;

    std::unique_ptr<VXAttributesPopover> makePopover() override;
    std::shared_ptr<const VXControlImage> attributesButtonIcon() const override;
    // The null style's name for a mixed style; "+" marks overrides.
    QString styleName() const override;
    // The column count resolved through the style.
    std::optional<QString> attributesDescription() const override;
    QString buttonCaption() const override;
};
