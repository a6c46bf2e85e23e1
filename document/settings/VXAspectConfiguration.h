#pragma once
// The zoom and page arrangement of one editing pane of a document window,
// stored with the document. An immutable value.
//
// The nominal zoom is a percentage, or 1 for "fit width", or 2 for "fit
// page"; the view size is the pane's extent along the split in points (0
// when never measured).

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Number.h"

class VXSpreadMode;
class VXXMLDecoder;
class VXXMLObjectBuilding;
class VXZoomMode;

class VXAspectConfiguration : public pf::Object, public VXXMLCoding {
public:
    // No spread mode is spread mode 0.
    VXAspectConfiguration(double nominalZoomValue, VXSpreadMode* spreadMode, double viewSize);
    static pf::Ref<VXAspectConfiguration> initWithNominalZoomValueSpreadModeViewSize(double nominalZoomValue,
                                                                                     VXSpreadMode* spreadMode, double viewSize)
    {
        return pf::make<VXAspectConfiguration>(nominalZoomValue, spreadMode, viewSize);
    }
    static pf::Ref<VXAspectConfiguration> aspectConfigurationWithNominalZoomValueSpreadModeViewSize(
        double nominalZoomValue, VXSpreadMode* spreadMode, double viewSize)
    {
        return initWithNominalZoomValueSpreadModeViewSize(nominalZoomValue, spreadMode, viewSize);
    }
    // The nominal value is the mode's value for "fit width" and "fit page",
    // else the zoom value.
    static pf::Ref<VXAspectConfiguration> initWithZoomModeZoomValueSpreadModeViewSize(VXZoomMode* zoomMode,
                                                                                      const pf::Number* zoomValue,
                                                                                      VXSpreadMode* spreadMode, double viewSize);
    static pf::Ref<VXAspectConfiguration> aspectConfigurationWithZoomModeZoomValueSpreadMode(VXZoomMode* zoomMode,
                                                                                             const pf::Number* zoomValue,
                                                                                             VXSpreadMode* spreadMode)
    {
        return initWithZoomModeZoomValueSpreadModeViewSize(zoomMode, zoomValue, spreadMode, 0);
    }
    // 100 %, spread mode 0, never measured.
    static pf::Ref<VXAspectConfiguration> aspectConfiguration();

    double nominalZoomValue() const { return nominalZoomValue_; }
    VXSpreadMode* spreadMode() const { return spreadMode_; }
    double viewSize() const { return viewSize_; }
    // Fit width (1) or fit page (2) by the nominal value, else explicit (0).
    VXZoomMode* zoomMode() const;
    // The percentage: the nominal value, or 100 when the pane fits.
    pf::Ref<pf::Number> zoomValue() const;

    pf::Ref<VXAspectConfiguration> aspectConfigurationBySettingNominalZoomValue(double nominalZoomValue) const;
    pf::Ref<VXAspectConfiguration> aspectConfigurationBySettingSpreadMode(VXSpreadMode* spreadMode) const;
    pf::Ref<VXAspectConfiguration> aspectConfigurationBySettingViewSize(double viewSize) const;

    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXAspectConfiguration"; }
    QString description() const override;

    // "zoom-mode", "zoom-value", "spread-mode", "view-size", in this order.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    double nominalZoomValue_;
    VXSpreadMode* spreadMode_;   // a shared enumerated value
    double viewSize_;
};
