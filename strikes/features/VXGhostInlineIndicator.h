#pragma once
// A small dot beside a line marking inline objects that have no visible
// form (index marks, story points), so that the user can find and pick
// them. The page view lights it while the pointer is over it.

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <cstdint>

class VXRenderingDelegate;

class VXGhostInlineIndicator : public pf::Object {
public:
    static pf::Ref<VXGhostInlineIndicator> initWithFrameDocumentTextRange(pf::Rect frame,
                                                                           pf::Ref<VXDocumentTextRange> range);
    VXGhostInlineIndicator(pf::Rect frame, pf::Ref<VXDocumentTextRange> range);

    pf::Rect frame() const { return frame_; }
    VXDocumentTextRange* documentTextRange() const { return range_.get(); }
    bool hilight() const { return hilight_; }
    void setHilight(bool on) { hilight_ = on; }

    // The dot fills the frame's ellipse; lit, it is outlined too.
    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions, VXRenderingDelegate* delegate);
    QString description() const override;

    const char* className() const override { return "VXGhostInlineIndicator"; }

private:
    pf::Rect frame_;
    pf::Ref<VXDocumentTextRange> range_;
    bool hilight_ = false;
};
