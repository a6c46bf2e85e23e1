#pragma once
// Draws the decoded image of an inline image. The drawing itself belongs to
// the rendering layer, which registers its concrete renderer at start-up;
// until then (and in programs that draw nothing) the base renderer is made,
// and it draws nothing.

#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/values/VXImageDecoding.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

class VXImageRenderer : public pf::Object {
public:
    using ConcreteMaker = pf::Ref<VXImageRenderer> (*)(VXImage* image);
    // Remembers the maker of the concrete renderer (none forgets it).
    static void setConcreteSubclass(ConcreteMaker maker);
    // A renderer of the registered concrete class for the image, or the base.
    static pf::Ref<VXImageRenderer> initWithImage(VXImage* image);

    explicit VXImageRenderer(VXImage* image) : image_(image) {}
    VXImage* image() const { return image_.get(); }
    // Draws the image into the rectangle of the context, scaled or cropped
    // to the source rectangle; the base does nothing.
    virtual void drawImageInContextRectFittingTypeSourceRectOnScreenDarkMode(pf::GraphicsContext* context, pf::Rect rect,
                                                                             VXImageFittingType* fittingType,
                                                                             pf::Rect sourceRect, bool onScreen,
                                                                             bool darkMode);
    const char* className() const override { return "VXImageRenderer"; }

private:
    pf::Ref<VXImage> image_;
};
