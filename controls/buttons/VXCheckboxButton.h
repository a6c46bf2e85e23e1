#pragma once
// A checkbox with its title after the box, mirrored in a right-to-left
// interface; a click toggles it, then sends the action. Made a radio
// button, it draws a round frame with a dot, and a click turns it on
// rather than toggling it: the group's owner turns the others off.

#include "controls/buttons/VXBlockBasedButton.h"

#include <QString>

class VXCheckboxButton : public VXBlockBasedButton {
public:
    VXCheckboxButton(const pf::Rect& frame, const QString& title);
    bool isOn() const { return on_; }
    // Turning it on or off ends a mixed state.
    void setOn(bool on);
    // Shown as a dash while the values it stands for differ (a selection
    // over paragraphs with it on and off); a click then turns it on.
    bool isMixed() const { return mixed_; }
    void setMixed(bool mixed);
    QString title() const { return title_; }
    void setTitle(const QString& title);
    bool isRadio() const { return radio_; }
    void setRadio(bool radio);
    void handleClick() override;

    // A check box (or radio button) named by its title.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    bool drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const;
    QString title_;
    bool on_ = false;
    bool mixed_ = false;
    bool radio_ = false;
};
