#pragma once
// One flow of a text through the real engine, wired as a flow of the
// document wires it, for the tests that drive the engine themselves: a line
// cache over the previous flow's pages, a line provider, a column provider
// over the page map and the engine. Whatever a test does not give is left
// out of the flow.

#include "layout/engine/VXNewLayoutEngine.h"
#include "layout/lines/VXLineCacheImp.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/pages/VXColumnProviderImp.h"

#include "pf/Array.h"

namespace layouttest {

struct EngineFlow {
    const pf::AttributedString* text = nullptr;
    VXEditableTextModel* textModel = nullptr;
    VXPageMap* pageMap = nullptr;
    // The previous flow's pages, their damage and the ranges to refresh.
    const pf::Array* previousPages = nullptr;
    VXTextModelDemage damage{};
    VXRefreshRangeArray* refreshRanges = nullptr;
    VXNoteStreamContainer* noteStreams = nullptr;
    VXAutotitleMap* autotitleResolver = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    VXLayoutProcessOwner* layoutOwner = nullptr;
};

// The planned pages of the flow.
inline pf::Ref<pf::Array> flowThroughEngine(const EngineFlow& flow)
{
    auto cache = VXLineCacheImp::initWithPlannedPagesDemageRefreshRanges(flow.previousPages, flow.damage,
                                                                          flow.refreshRanges);
    VXLineProviderParameters lineParameters;
    lineParameters.text = flow.text;
    lineParameters.lineCache = cache.get();
    lineParameters.noteStreams = flow.noteStreams;
    lineParameters.autotitleResolver = flow.autotitleResolver;
    lineParameters.variableProvider = flow.variableProvider;
    lineParameters.xrefResolver = flow.xrefResolver;
    lineParameters.layoutOwner = flow.layoutOwner;
    auto lines = VXLineProviderImp::initWithParameters(lineParameters);
    VXColumnProviderParameters columnParameters;
    columnParameters.textModel = flow.textModel;
    columnParameters.pageMap = flow.pageMap;
    columnParameters.xrefResolver = flow.xrefResolver;
    auto columns = VXColumnProviderImp::initWithParameters(columnParameters);
    VXLayoutEngineParameters engineParameters;
    engineParameters.lineProvider = lines.get();
    engineParameters.columnProvider = columns.get();
    engineParameters.noteStreams = flow.noteStreams;
    engineParameters.variableProvider = flow.variableProvider;
    engineParameters.xrefResolver = flow.xrefResolver;
    engineParameters.layoutOwner = flow.layoutOwner;
    VXNewLayoutEngine::initWithParameters(engineParameters)->runLayout(nullptr);
    return pf::Ref<pf::Array>(columns->plannedPages());
}

} // namespace layouttest
