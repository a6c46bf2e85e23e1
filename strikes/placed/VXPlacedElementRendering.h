#pragma once
// What a floating element and a wrapped inline object share: a framed
// object's rendering placed at a point, drawn inside the owner's hooks,
// with an arrow cursor over it and the links of its text passed on.

#include "strikes/graphics/VXGraphicObjectRendering.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <cstdint>

class VXRenderingDelegate;

class VXPlacedElementRendering : public pf::Object {
public:
    VXGraphicObjectRendering* graphicObjectRendering() const { return rendering_.get(); }
    // The outer corner of the object's frame.
    virtual pf::Point placedOrigin() const = 0;
    pf::Size frameSize() const;
    pf::Rect frame() const { return {placedOrigin(), frameSize()}; }

    // The rectangle is not used: a placed object is drawn whole.
    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions, VXRenderingDelegate* delegate);
    // Adds VXCursorRect and the owner's zones; the translation moves the
    // placement's space into the view's.
    void addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones, pf::Point viewTranslation,
                                                             VXRenderingDelegate* delegate);
    void setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                        pf::Point translation,
                                                                        VXRenderingDelegate* delegate);

protected:
    explicit VXPlacedElementRendering(pf::Ref<VXGraphicObjectRendering> rendering) : rendering_(std::move(rendering)) {}

private:
    pf::Ref<VXGraphicObjectRendering> rendering_;
};
