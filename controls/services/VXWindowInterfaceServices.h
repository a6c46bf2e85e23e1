#pragma once
// What the foundation asks of the window system, answered by the interface
// layer: the desktop's beep, the appearance, and the interface's own named
// images (their dark variants in the dark appearance), drawn into the view
// drawing at the time. A program with windows installs it at start-up.

#include "foundation/ui/VXInterfaceServices.h"

class VXWindowInterfaceServices : public VXInterfaceServices {
public:
    void beep() override;
    bool applicationAppearanceIsDark() const override;
    bool drawingAppearanceIsDark() const override;
    pf::Ref<VXInterfaceImage> imageNamed(const QString& name) override;
    // The images are drawn whenever they are needed; nothing is kept.
    void forgetImageNamed(const QString&) override {}
    // The desktop gives no layout table for key codes here: callers fall back
    // on the characters the key event carries.
    QString translateKeyWithCommand(uint16_t, bool) const override { return QString(); }

    // Makes one instance the process's services (VXInterfaceServices::shared).
    static void install();
};
