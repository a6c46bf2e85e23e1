#pragma once
// A rollover button that is a title, with text attributes per mode: grey,
// blue under the pointer, black pressed and half transparent disabled when
// it is given none.

#include "controls/buttons/VXRolloverButton.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include <QString>

#include <optional>

class VXRolloverTextButton : public VXRolloverButton {
public:
    // 0 left, 1 right, 2 centre; other values as left.
    enum Alignment : int { Left = 0, Right = 1, Centre = 2 };
    using Attributes = std::optional<pf::TextLabel::Run>;
    using VXRolloverButton::VXRolloverButton;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    void setTitleTextAttributes(Attributes attributes) { titleTextAttributes_ = std::move(attributes); }
    void setPressedTextAttributes(Attributes attributes) { pressedTextAttributes_ = std::move(attributes); }
    void setMouseOverTextAttributes(Attributes attributes) { mouseOverTextAttributes_ = std::move(attributes); }
    void setAlignment(int alignment) { alignment_ = alignment; }

    pf::TextLabel::Run resolvedTitleAttributesWithMode(int mode) const;
    pf::Rect textBoundsForMode(int mode) const;

    void doDrawRect(pf::GraphicsContext& context, const pf::Rect& rect, int mode) override;
    pf::Size sizeForMode(int mode) const override;
    // A button named by its title.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    pf::Size titleSize(int mode) const;

    QString title_;
    Attributes titleTextAttributes_, pressedTextAttributes_, mouseOverTextAttributes_;
    int alignment_ = Left;
};
