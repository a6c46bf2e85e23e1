/*
 * Measures a text by running it through a single-frame engine with no owner, notes or page
 * information, and returns the frame's height with one width for each line.
 */
#include "layout/pages/VXSingleFrameTextLayoutImp.h"

#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "strikes/lines/VXLineStrike.h"

const VXSingleFrameTextLayoutImp* VXSingleFrameTextLayoutImp::shared()
{
    static const VXSingleFrameTextLayoutImp layout;
    return &layout;
}

VXSingleFrameTextLayout::Result VXSingleFrameTextLayoutImp::layoutTextInFrameWidth(const pf::AttributedString* text,
                                                                                   double width) const
{
    Result result;
    if (!text || text->length() == 0)
        return result;
    VXLineProviderParameters parameters;
    parameters.text = text;
    pf::Ref<VXLineProviderImp> provider = VXLineProviderImp::initWithParameters(parameters);
    pf::Ref<VXSingleFrameLayoutEngine> engine =
        VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(width, provider.get(), nullptr);
    engine->runLayout(nullptr);
    result.height = engine->frameHeight();
    pf::Ref<pf::MutableArray> lines = engine->detacheLines();
    for (size_t i = 0; i < lines->count(); ++i) {
        auto* line = dynamic_cast<VXLineStrike*>(lines->objectAtIndex(i));
        if (!line)
            continue;
        // In a frame with a width the engine leaves the slop on, and the advance would count it,
        // so it has to go before the width is read.
        line->removeSlop();
        result.lineWidths.push_back(line->advance().width);
    }
    return result;
}
