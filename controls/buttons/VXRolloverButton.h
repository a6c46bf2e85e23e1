#pragma once
// Buttons that change their look when the pointer passes over them. The base
// draws a coloured square per mode; image and text buttons draw their own.

#include "pf/Object.h"
#include "pf/ui/View.h"

#include <functional>

enum VXRolloverButtonMode : int {
    VXRolloverButtonModeDisabled = 0,
    VXRolloverButtonModeNormal = 1,
    VXRolloverButtonModeMouseOver = 2,
    VXRolloverButtonModePressed = 3,
};

class VXRolloverButton : public pf::ui::View {
public:
    using Action = std::function<void(VXRolloverButton& sender)>;

    explicit VXRolloverButton(const pf::Rect& frame);

    // What subclasses draw: the mode into the rectangle, and its size.
    virtual void doDrawRect(pf::GraphicsContext& context, const pf::Rect& rect, int mode);
    virtual pf::Size sizeForMode(int mode) const;
    // The largest width and the largest height over the four modes.
    void sizeToFit();

    int mode() const;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool mouseOver() const { return mouseOver_; }
    void setMouseOver(bool over);
    bool clickHilight() const { return clickHilight_; }
    void setClickHilight(bool hilight);
    void setAction(Action action) { action_ = std::move(action); }
    pf::Ref<pf::Object> representedObject() const { return representedObject_; }
    void setRepresentedObject(pf::Ref<pf::Object> object) { representedObject_ = std::move(object); }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseEntered(const pf::ui::MouseEvent&) override { setMouseOver(true); }
    void mouseExited(const pf::ui::MouseEvent&) override { setMouseOver(false); }
    void windowDidChangeMainStatus() override { setNeedsDisplay(); }

    // A push button named by its tooltip.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    Action action_;
    pf::Ref<pf::Object> representedObject_;
    bool enabled_ = true;
    bool mouseOver_ = false;
    bool clickHilight_ = false;
};
