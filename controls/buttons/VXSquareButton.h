#pragma once
// A square tool button: its picture is the named image in a button-like
// frame, made again only when one of its settings changes and drawn in the
// appearance of the moment.

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/images/VXControlImage.h"

#include <QString>

#include <memory>

class VXSquareButton : public VXBlockBasedButton {
public:
    explicit VXSquareButton(const pf::Rect& frame);

    void setDirectionEnabled(bool enabled);
    void setIsRTL(bool rtl);
    void setIsToggle(bool toggle);
    void setToggleState(bool state);
    bool toggleState() const { return toggleState_; }
    void setImageBaseName(const QString& name);
    // The base name of an image named "name~variant…": its part before "~".
    void setImageBaseNameFromImageName(const QString& imageName);

    // Makes the picture from the settings now.
    void refreshImage();
    std::shared_ptr<const VXControlImage> image() const { return image_; }

private:
    template <class T>
    void change(T& field, const T& value);

    bool directionEnabled_ = false;
    bool isRTL_ = false;
    bool isToggle_ = false;
    bool toggleState_ = false;
    QString imageBaseName_;
    std::shared_ptr<const VXControlImage> image_;
};
