/*
 * Builds the container for a story point in a line and passes drawing on to its base class only
 * while the story point is expanded.
 */
#include "strikes/lines/VXStoryPointStrikeContainer.h"

VXStoryPointStrikeContainer::VXStoryPointStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                         int16_t paragraphLevel)
    : VXInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel)
{
}

pf::Ref<VXStoryPointStrikeContainer> VXStoryPointStrikeContainer::initWithGlyphArrayNoCopy(
    VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel, pf::Ref<VXStoryPoint> storyPoint,
    int32_t marker, bool expanded)
{
    auto container = pf::make<VXStoryPointStrikeContainer>(glyphs, offsetInModel, paragraphLevel);
    // The constructor takes only the glyph arguments, so these fields are set here. Since
    // expanded_ starts as false, a container made without this step draws nothing.
    container->storyPoint_ = std::move(storyPoint);
    container->marker_ = marker;
    container->expanded_ = expanded;
    return container;
}

void VXStoryPointStrikeContainer::drawGlyphs(const VXGlyphDrawing& drawing)
{
    if (!expanded_)
        return;
    VXInlineTextSegmentGlypher::drawGlyphs(drawing);
}
