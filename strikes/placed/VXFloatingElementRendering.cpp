/*
 * Places a graphic object's rendering at a fixed page point: the base keeps the rendering, and its
 * drawing, zone and link methods read the point back through placedOrigin.
 */
#include "strikes/placed/VXFloatingElementRendering.h"

pf::Ref<VXFloatingElementRendering> VXFloatingElementRendering::initWithGraphicObjectRenderingIdentificationOrigin(
    pf::Ref<VXGraphicObjectRendering> rendering, const QString& identification, pf::Point origin)
{
    return pf::make<VXFloatingElementRendering>(std::move(rendering), identification, origin);
}

VXFloatingElementRendering::VXFloatingElementRendering(pf::Ref<VXGraphicObjectRendering> rendering,
                                                       const QString& identification, pf::Point origin)
    : VXPlacedElementRendering(std::move(rendering)), identification_(identification), origin_(origin)
{
}

VXAffineTransform VXFloatingElementRendering::contentTransform() const
{
    // Only the translation is set: with origin (30, 40), the element's point (0, 0) moves by 30
    // and 40.
    VXAffineTransform transform;
    transform.tx = origin_.x;
    transform.ty = origin_.y;
    return transform;
}
