/*
 * Binds the abstract flow factories of the document model to this library's concrete page, line,
 * column and engine classes. registerShared() puts one instance in the VXFlowLayout slot, and a
 * flow that asks that instance for a part reaches a make method here, which passes its arguments
 * on unchanged. The class adds no fields, so one const instance serves every flow: what belongs to
 * a single flow travels in the arguments and the returned objects.
 */
#include "layout/engine/VXTarsinFlowLayout.h"

#include "document/flow/VXLineNumberingState.h"
#include "document/maps/VXAutotitleMap.h"
#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/maps/VXXRefKimboaServices.h"
#include "layout/maps/VXXRefMapConcrete.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/pages/VXColumnProviderImp.h"
#include "layout/pages/VXNoteSingleFrameLayouter.h"
#include "layout/pages/VXPageMapImp.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "layout/tables/VXTarsinTableRowGroupRenderer.h"

// The function-local static is built on the first call and keeps its address afterwards, so
// callers may hold the pointer but must not delete it. Fetching it registers nothing.
const VXTarsinFlowLayout* VXTarsinFlowLayout::sharedInstance()
{
    static const VXTarsinFlowLayout layout;
    return &layout;
}

// Does not look whether another layout holds the slot; VXTarsinLayoutServices::install() makes
// that check before it calls here.
void VXTarsinFlowLayout::registerShared()
{
    VXNoteLayoutImp::registerAsConcreteNoteClass();
    VXRegisterSingleFrameNoteChunkLayouter();
    VXTarsinTableRowGroupRenderer::registerShared();
    VXXRefTargetServices::registerServices(VXXRefKimboaServices::shared());
    // Bookmarks, autotitles and other inline elements draw through strikes.
    VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    // Comes last, so that code which finds this layout in the slot also finds the note class,
    // renderers and makers its flows rely on.
    VXFlowLayout::registerShared(sharedInstance());
}

pf::Ref<VXPageMap> VXTarsinFlowLayout::makePageMap() const { return VXPageMapImp::create(); }

// The numbering map itself: it depends on the model only. (Its create()
// asks the registered layout, so it cannot be called here.)
pf::Ref<VXAutotitleMap> VXTarsinFlowLayout::makeAutotitleMap() const { return pf::make<VXAutotitleMap>(); }

pf::Ref<VXXRefMap> VXTarsinFlowLayout::makeXRefMap(const pf::Dictionary* mapItems, VXXRefMapOwner* owner,
                                                   uint64_t lastBookmarkCount) const
{
    return VXXRefMapConcrete::initWithMapItemsOwnerLastBookmarkCount(mapItems, owner, lastBookmarkCount);
}

// Each call gives a separate, default-constructed state, so numbering carries from one flow to
// another only if the caller hands on the same object.
pf::Ref<VXLineNumberingState> VXTarsinFlowLayout::makeLineNumberingState() const
{
    return pf::make<VXLineNumberingState>();
}

pf::Ref<VXLineCache> VXTarsinFlowLayout::makeLineCache(const pf::Array* plannedPages, VXTextModelDemage demage,
                                                       VXRefreshRangeArray* refreshRanges) const
{
    return VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(plannedPages, demage, refreshRanges);
}

pf::Ref<VXLineProvider> VXTarsinFlowLayout::makeLineProvider(const VXLineProviderParameters& parameters) const
{
    return VXLineProviderImp::initWithParameters(parameters);
}

pf::Ref<VXColumnProvider> VXTarsinFlowLayout::makeColumnProvider(const VXColumnProviderParameters& parameters) const
{
    return VXColumnProviderImp::initWithParameters(parameters);
}

pf::Ref<VXLayoutEngine> VXTarsinFlowLayout::makeLayoutEngine(const VXLayoutEngineParameters& parameters) const
{
    return VXNewLayoutEngine::initWithParameters(parameters);
}
