#pragma once
// A rollover button with one picture per mode; a missing pressed picture is
// shown as the normal one pressed.

#include "controls/buttons/VXRolloverButton.h"
#include "controls/images/VXControlImage.h"

#include <memory>

class VXRolloverImageButton : public VXRolloverButton {
public:
    using Image = std::shared_ptr<const VXControlImage>;
    using VXRolloverButton::VXRolloverButton;

    void setNormalImage(Image image) { normalImage_ = std::move(image); }
    void setRolloverImage(Image image) { rolloverImage_ = std::move(image); }
    void setPressedImage(Image image) { pressedImage_ = std::move(image); }
    void setAlternateImage(Image image) { alternateImage_ = std::move(image); }
    bool alternateState() const { return alternateState_; }
    void setAlternateState(bool state);

    // The picture of the mode; emulatePressed (when given) tells whether the
    // pressed look must be made from another picture.
    Image imageForMode(int mode, bool* emulatePressed = nullptr) const;

    void doDrawRect(pf::GraphicsContext& context, const pf::Rect& rect, int mode) override;
    pf::Size sizeForMode(int mode) const override;

private:
    Image normalImage_, rolloverImage_, pressedImage_, alternateImage_;
    bool alternateState_ = false;
};
