#pragma once
// Makes the renderings of wrapped and floating graphic objects. The
// renderings (images, text boxes and the frames that place them) belong to
// the rendering library, which registers its maker at start-up; until then,
// and in programs that draw nothing, no rendering is made.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXInlineImage;
class VXTextBox;

class VXWrapRenderingMaker {
public:
    virtual ~VXWrapRenderingMaker() = default;

    // A text box's rendering at the frame size, or at its own.
    virtual pf::Ref<pf::Object> newTextBoxRenderingWithTextBoxFrameSize(VXTextBox* textBox, pf::Size frameSize) = 0;
    virtual pf::Ref<pf::Object> newTextBoxRenderingWithTextBox(VXTextBox* textBox) = 0;
    // An image's rendering at the frame size, or at its own.
    virtual pf::Ref<pf::Object> newInlineImageRenderingWithInlineImageKimboaInfoFrameSize(VXInlineImage* image,
                                                                                        pf::Object* kimboaInfo,
                                                                                        pf::Size frameSize) = 0;
    virtual pf::Ref<pf::Object> newInlineImageRenderingWithInlineImageKimboaInfo(VXInlineImage* image,
                                                                               pf::Object* kimboaInfo) = 0;
    // Places an object's rendering as a wrapped inline (frame bottom-up, the
    // text offset of its character) or as a floating element of a page.
    virtual pf::Ref<pf::Object> newWrappableInlineElementRenderingWithGraphicObjectRenderingFrameOffset(
        pf::Object* rendering, pf::Rect frame, uint64_t offset) = 0;
    virtual pf::Ref<pf::Object> newFloatingElementRenderingWithGraphicObjectRenderingIdentificationOrigin(
        pf::Object* rendering, const QString& identification, pf::Point origin) = 0;

    // Not owned; it must outlive every use. None unregisters.
    static void registerMaker(VXWrapRenderingMaker* maker);
    static VXWrapRenderingMaker* registeredMaker();
};
