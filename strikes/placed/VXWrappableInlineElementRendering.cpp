/*
 * Builds the rendering of an object that text flows around, storing a frame whose size is separate
 * from the frameSize() the base takes from the rendering; setFrameOrigin moves both placedOrigin
 * and the inherited frame().
 */
#include "strikes/placed/VXWrappableInlineElementRendering.h"

pf::Ref<VXWrappableInlineElementRendering> VXWrappableInlineElementRendering::initWithGraphicObjectRenderingFrameOffset(
    pf::Ref<VXGraphicObjectRendering> rendering, pf::Rect frame, uint64_t offset)
{
    return pf::make<VXWrappableInlineElementRendering>(std::move(rendering), frame, offset);
}

VXWrappableInlineElementRendering::VXWrappableInlineElementRendering(pf::Ref<VXGraphicObjectRendering> rendering,
                                                                     pf::Rect frame, uint64_t offset)
    : VXPlacedElementRendering(std::move(rendering)), frame_(frame), offset_(offset)
{
}
