#pragma once
// A text box placed as a wrappable inline object.

#include "layout/wrap/VXPlannedWrappableInlineGraphicObject.h"

class VXPlannedWrappableInlineTextBox : public VXPlannedWrappableInlineGraphicObject {
public:
    static pf::Ref<VXPlannedWrappableInlineTextBox> initWithGraphicObjectOffsetInLine(
        const pf::Ref<VXGraphicObject>& graphicObject, uint64_t offsetInLine)
    {
        return pf::make<VXPlannedWrappableInlineTextBox>(graphicObject, offsetInLine);
    }

    // The box's rendering at its content size, placed at the frame; none
    // when the object is no text box or no renderer is registered.
    pf::Ref<pf::Object> newRenderingWithOrigin(pf::Point origin) override;
    const char* className() const override { return "VXPlannedWrappableInlineTextBox"; }

    using VXPlannedWrappableInlineGraphicObject::VXPlannedWrappableInlineGraphicObject;
};
