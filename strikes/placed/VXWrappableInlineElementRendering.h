#pragma once
// An object anchored in a paragraph with the text flowing around it: its
// framed rendering in a frame of the enclosing strike box, and the offset of
// its anchor character in that box's text. The box moves the frame when its
// height changes.

#include "strikes/placed/VXPlacedElementRendering.h"

#include <cstdint>

class VXWrappableInlineElementRendering : public VXPlacedElementRendering {
public:
    static pf::Ref<VXWrappableInlineElementRendering> initWithGraphicObjectRenderingFrameOffset(
        pf::Ref<VXGraphicObjectRendering> rendering, pf::Rect frame, uint64_t offset);
    VXWrappableInlineElementRendering(pf::Ref<VXGraphicObjectRendering> rendering, pf::Rect frame, uint64_t offset);

    uint64_t offset() const { return offset_; }
    pf::Rect placedFrame() const { return frame_; }
    void setFrameOrigin(pf::Point origin) { frame_.origin = origin; }
    pf::Point placedOrigin() const override { return frame_.origin; }

    const char* className() const override { return "VXWrappableInlineElementRendering"; }

private:
    pf::Rect frame_;
    uint64_t offset_;
};
