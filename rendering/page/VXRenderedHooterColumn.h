#pragma once
// A page's header or footer as drawn: a strike box that remembers the height
// its text needs. A page may give the box less; the text then overflows and
// is cut at the box.

#include "strikes/box/VXStrikeBox.h"

class VXRenderedHooterColumn : public VXStrikeBox {
public:
    // The box's height at creation is the height the text needs.
    static pf::Ref<VXRenderedHooterColumn> initWithBoxStrikesFlags(const pf::Rect& box, pf::Ref<VXStrike> strikes,
                                                                   uint8_t flags);
    VXRenderedHooterColumn(const pf::Rect& box, pf::Ref<VXStrike> strikes, uint8_t flags);

    double unadjustedHeight() const { return unadjustedHeight_; }
    void setUnadjustedHeight(double height) { unadjustedHeight_ = height; }
    bool isFooter() const { return isFooter_; }
    void setIsFooter(bool isFooter) { isFooter_ = isFooter; }

    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions,
                                                           VXRenderingDelegate* delegate) override;

    const char* className() const override { return "VXRenderedHooterColumn"; }

private:
    double unadjustedHeight_;
    bool isFooter_ = false;
};
