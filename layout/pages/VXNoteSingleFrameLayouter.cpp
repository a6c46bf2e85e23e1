/*
 * Lays a note's text out by feeding lines from a line provider to a single-frame engine at the
 * request's width, then reads the chunks and heights off the engine. The layout function reaches
 * the notes as a callback registered with VXNoteLayoutImp, so the register call has to run before
 * that class can use it.
 */
#include "layout/pages/VXNoteSingleFrameLayouter.h"

#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXSingleFrameLayoutEngine.h"
#include "paragraph/chunks/VXLineChunk.h"

VXNoteChunkLayout VXLayOutNoteChunksInSingleFrame(const VXNoteChunkLayoutRequest& request)
{
    VXLineProviderParameters parameters;
    parameters.text = request.renderedText;
    // The provider takes lines again only from the main text's cache; the
    // lines an edit of the note left are not offered to it yet.
    parameters.lineCache = nullptr;
    parameters.layoutOwner = request.layoutOwner;
    parameters.variableProvider = request.variableProvider;
    parameters.xrefResolver = request.xrefResolver;
    parameters.useOldStyleLineSpacing = request.oldStyleLineSpacing;
    parameters.expandStoryPointsInline = request.expandStoryPointsInline;
    parameters.baseTextLocationForLines = VXTextLocationMakePlain(0);
    pf::Ref<VXLineProviderImp> provider = VXLineProviderImp::initWithParameters(parameters);
    pf::Ref<VXSingleFrameLayoutEngine> engine =
        VXSingleFrameLayoutEngine::initWithFrameWidthLineProviderPageInfoProvider(request.frameWidth, provider.get(),
                                                                                 nullptr);
    // The provider was given the same flag above, so the two have to be changed together; this one
    // has to be set before runLayout.
    engine->setUseOldStyleLineSpacing(request.oldStyleLineSpacing);
    engine->runLayout(nullptr);
    VXNoteChunkLayout layout;
    layout.chunks = engine->buildLineChunks();
    // No chunks, or a first object that is not a VXLineChunk, give a first chunk height of 0.
    auto* first = layout.chunks && layout.chunks->count() ? dynamic_cast<VXLineChunk*>(layout.chunks->objectAtIndex(0))
                                                         : nullptr;
    layout.firstChunkHeight = first ? first->chunkHeight() : 0;
    layout.firstParagraphHeight = engine->firstParagraphHeight();
    layout.totalHeight = engine->verticalAdvance();
    return layout;
}

void VXRegisterSingleFrameNoteChunkLayouter()
{
    VXNoteLayoutImp::registerChunkLayouter(&VXLayOutNoteChunksInSingleFrame);
}
