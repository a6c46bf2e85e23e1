/*
 * Holds one shared maker, looked up anew for each renderer, so a registration affects only
 * renderers made after it.
 */
#include "structures/objects/VXImageRenderer.h"

#include "foundation/services/VXProcessSlot.h"

#include <atomic>

namespace {
// Initialised at compile time, so a maker stored during another file's static initialisation is
// not overwritten.
constinit VXProcessSlot<VXImageRenderer::ConcreteMaker> concreteImageRendererMaker{"VXImageRenderer"};
}

void VXImageRenderer::setConcreteSubclass(ConcreteMaker maker)
{
    concreteImageRendererMaker.store(maker);
}

pf::Ref<VXImageRenderer> VXImageRenderer::initWithImage(VXImage* image)
{
    // Loaded once, so the maker tested is the one called even if another is stored meanwhile.
    if (ConcreteMaker maker = concreteImageRendererMaker.load())
        return maker(image);
    return pf::make<VXImageRenderer>(image);
}

void VXImageRenderer::drawImageInContextRectFittingTypeSourceRectOnScreenDarkMode(pf::GraphicsContext*, pf::Rect,
                                                                                  VXImageFittingType*, pf::Rect, bool,
                                                                                  bool)
{
}
