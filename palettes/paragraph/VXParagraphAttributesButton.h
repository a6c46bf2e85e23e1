#pragma once
// The attributes button for paragraph attributes: the style's name and the
// alignment with the space above and below ("Align Left, above 6 pt"),
// opening the paragraph attributes popover. Every change made in the popover
// becomes the button's attributes at once and sends its action.

#include "controls/buttons/VXAttributesButton.h"

class VXParagraphAttributesButton : public VXAttributesButton {
public:
    using VXAttributesButton::VXAttributesButton;

    std::unique_ptr<VXAttributesPopover> makePopover() override;
    std::shared_ptr<const VXControlImage> attributesButtonIcon() const override;
    // The null style's name for a mixed style; "+" marks overrides.
    QString styleName() const override;
    // Resolved through the style; a space is told only when above 0.
    std::optional<QString> attributesDescription() const override;
    QString buttonCaption() const override;
};
