#pragma once
// Fills layout's seams for drawn objects: the renderings of text boxes and
// the records that place a rendering as a wrapped inline or as a floating
// element of a page, and the single-frame layout of a text box's text.
// Programs that draw install both once at start-up (installShared); the
// tests install and remove them around themselves.

#include "layout/wrap/VXWrapRenderingMaker.h"
#include "strikes/textboxes/VXTextBoxTextLayout.h"

class VXPlacedRenderingMaker : public VXWrapRenderingMaker, public VXTextBoxTextLayout {
public:
    pf::Ref<pf::Object> newTextBoxRenderingWithTextBoxFrameSize(VXTextBox* textBox, pf::Size frameSize) override;
    pf::Ref<pf::Object> newTextBoxRenderingWithTextBox(VXTextBox* textBox) override;
    // Images have no rendering of their own yet: none, logged.
    pf::Ref<pf::Object> newInlineImageRenderingWithInlineImageKimboaInfoFrameSize(VXInlineImage* image,
                                                                                pf::Object* kimboaInfo,
                                                                                pf::Size frameSize) override;
    pf::Ref<pf::Object> newInlineImageRenderingWithInlineImageKimboaInfo(VXInlineImage* image,
                                                                       pf::Object* kimboaInfo) override;
    // None (logged) when the object given is not a framed object's rendering.
    pf::Ref<pf::Object> newWrappableInlineElementRenderingWithGraphicObjectRenderingFrameOffset(
        pf::Object* rendering, pf::Rect frame, uint64_t offset) override;
    pf::Ref<pf::Object> newFloatingElementRenderingWithGraphicObjectRenderingIdentificationOrigin(
        pf::Object* rendering, const QString& identification, pf::Point origin) override;

    // The text stacked line under line by the single-frame engine, with no
    // document around it (no owner, variables, page or notes).
    pf::Ref<VXStrike> layoutTextInFrameWidth(const pf::AttributedString* text, double width) const override;

    // One maker for the process, installed in both seams.
    static VXPlacedRenderingMaker& shared();
    static void installShared();
    static void uninstallShared();
};
