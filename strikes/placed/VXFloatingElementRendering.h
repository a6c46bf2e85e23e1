#pragma once
// A floating element as a page draws it: a framed object's rendering at a
// point of the page, known by the element's identification.

#include "foundation/records/VXGeometryFunctions.h"
#include "strikes/placed/VXPlacedElementRendering.h"

#include <QString>

class VXFloatingElementRendering : public VXPlacedElementRendering {
public:
    static pf::Ref<VXFloatingElementRendering> initWithGraphicObjectRenderingIdentificationOrigin(
        pf::Ref<VXGraphicObjectRendering> rendering, const QString& identification, pf::Point origin);
    VXFloatingElementRendering(pf::Ref<VXGraphicObjectRendering> rendering, const QString& identification,
                               pf::Point origin);

    const QString& identification() const { return identification_; }
    pf::Point origin() const { return origin_; }
    pf::Point placedOrigin() const override { return origin_; }
    // From the element's space to the page's.
    VXAffineTransform contentTransform() const;

    const char* className() const override { return "VXFloatingElementRendering"; }

private:
    QString identification_;
    pf::Point origin_;
};
