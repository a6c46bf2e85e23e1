#pragma once
// A button that is only a named icon, shaded while pressed.

#include "controls/buttons/VXBlockBasedButton.h"

#include <QString>

class VXIconButton : public VXBlockBasedButton {
public:
    explicit VXIconButton(const pf::Rect& frame);
    QString imageName() const { return imageName_; }
    void setImageName(const QString& name) { imageName_ = name; }

private:
    bool drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const;
    QString imageName_;
};
