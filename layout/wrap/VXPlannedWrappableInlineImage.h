#pragma once
// An image placed as a wrappable inline object. It is a cross-reference
// target: the pass after a flow records where it ended up, with the
// information a reference to it shows.

#include "layout/wrap/VXPlannedWrappableInlineGraphicObject.h"

#include <QString>

class VXInlineImage;

class VXPlannedWrappableInlineImage : public VXPlannedWrappableInlineGraphicObject, public VXXRefTargetRendering {
public:
    static pf::Ref<VXPlannedWrappableInlineImage> initWithGraphicObjectOffsetInLineKimboaInfo(
        const pf::Ref<VXGraphicObject>& graphicObject, uint64_t offsetInLine, const pf::Ref<pf::Object>& kimboaInfo)
    {
        return pf::make<VXPlannedWrappableInlineImage>(graphicObject, offsetInLine, kimboaInfo);
    }

    // The image's rendering at its content size (without cross-reference
    // information), placed at the frame; none without a renderer.
    pf::Ref<pf::Object> newRenderingWithOrigin(pf::Point origin) override;
    VXXRefTargetRendering* xrefTarget() override { return this; }

    int32_t xRefItemType() const override { return 6; }
    QString xRefTargetID() const override;
    QString imageTitle() const override;
    pf::Object* kimboaInfo() const override { return kimboaInfo_.get(); }
    // YES when it replaced a different value, NO when the two were equal.
    bool setKimboaInfo(pf::Ref<pf::Object> kimboaInfo) override;

    const char* className() const override { return "VXPlannedWrappableInlineImage"; }

    VXPlannedWrappableInlineImage(const pf::Ref<VXGraphicObject>& graphicObject, uint64_t offsetInLine,
                                  const pf::Ref<pf::Object>& kimboaInfo);

private:
    VXInlineImage* inlineImage() const;

    pf::Ref<pf::Object> kimboaInfo_;
};

// YES when the two cross-reference informations differ (either may be none).
bool VXKimboaInfoDiffers(const pf::Object* a, const pf::Object* b);
