#pragma once
// A small floating window for the page background image that the page
// style editor's picture shows: how opaque it is, typed in per cent or set
// with a slider, and where it stands on the page. It keeps no image of its
// own: each time it shows or changes something it reads the owner's image,
// and every change goes back to the owner as a changed copy of it. It
// stays usable while the modal page style editor runs.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <memory>

namespace pf::ui {
class Slider;
class TextField;
class Window;
}
class VXBackgroundImagePositioningPopup;
class VXPageBackgroundImage;
class VXPageBackgroundImageInspector;

class VXPageBackgroundImageInspectorOwner {
public:
    virtual ~VXPageBackgroundImageInspectorOwner() = default;
    // None when there is no image.
    virtual VXPageBackgroundImage* backgroundImageForInspector(VXPageBackgroundImageInspector& inspector) = 0;
    virtual void setBackgroundImageForInspector(VXPageBackgroundImage* image, VXPageBackgroundImageInspector& inspector) = 0;
};

class VXPageBackgroundImageInspector {
public:
    static constexpr double Width = 220;
    static constexpr double Height = 108;

    // The owner is not retained: it keeps the inspector and outlives it.
    explicit VXPageBackgroundImageInspector(VXPageBackgroundImageInspectorOwner& owner);
    ~VXPageBackgroundImageInspector();
    VXPageBackgroundImageInspector(const VXPageBackgroundImageInspector&) = delete;
    VXPageBackgroundImageInspector& operator=(const VXPageBackgroundImageInspector&) = delete;

    // Shows the window centred over the image (a rectangle of the screen,
    // y growing upwards), 10 points above its lower edge.
    void showWindowForImageRect(const pf::Rect& imageRectOnScreen);
    static pf::Point windowOriginForImageRect(const pf::Rect& imageRectOnScreen, pf::Size windowSize);
    void adjust();
    void hideWindow();
    bool isShown() const;

    // ---- the actions ----
    void opacityField();
    void opacitySlider();
    void positioningPopup();

    // ---- the controls, once shown; for the tests ----
    pf::ui::Window* window() const { return window_.get(); }
    pf::ui::TextField* opacityTextField() const { return opacityField_; }
    pf::ui::Slider* opacitySliderControl() const { return opacitySlider_; }
    VXBackgroundImagePositioningPopup* positioningPopupControl() const { return positioning_; }

private:
    void loadWindow();
    void sendOpacity(double percent);

    VXPageBackgroundImageInspectorOwner& owner_;
    std::unique_ptr<pf::ui::Window> window_;
    pf::ui::TextField* opacityField_ = nullptr;
    pf::ui::Slider* opacitySlider_ = nullptr;
    VXBackgroundImagePositioningPopup* positioning_ = nullptr;
};
