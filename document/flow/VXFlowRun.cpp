#include "document/flow/VXFlowRun.h"

#include "document/flow/VXLentPages.h"

#include <algorithm>

VXLineProviderParameters VXFlowRunLineProviderParameters(const VXFlowRunParameters& parameters, VXLineCache* lineCache)
{
    VXLineProviderParameters lines;
    lines.text = parameters.text;
    lines.lineCache = lineCache;
    lines.layoutOwner = parameters.layoutOwner;
    lines.variableProvider = parameters.variableProvider;
    lines.noteStreams = parameters.noteStreams;
    lines.autotitleResolver = parameters.autotitleResolver;
    lines.xrefResolver = parameters.xrefResolver;
    lines.markNotesOnScreen = parameters.markNotesOnScreen;
    lines.markNotesOnPrint = parameters.markNotesOnPrint;
    lines.expandStoryPointsInline = parameters.expandStoryPointsInline;
    lines.baseTextLocationForLines = VXTextLocationMakePlain(0);
    return lines;
}

namespace {

// The pages at either end that are the old ones at the same places. Where
// the old pages lent their kept ones, the stretches lent tell it (each page
// was compared with the old pages' member at its old index as it was put
// in): the old pages may be empty by now. Otherwise both arrays are read.
// tail: the lent stretch not put into pages yet, which ends them.
VXPagesChange pagesChangeOfFlow(const pf::Array* pages, const pf::Array* old, uint64_t oldCount,
                                const std::vector<VXKeptPageRun>& lent, const VXKeptPageRun& tail, bool lending)
{
    const uint64_t newCount = pages ? pages->count() + tail.count : 0;
    VXPagesChange change{oldCount, newCount, 0, 0};
    if (lending) {
        const VXKeptPageRun* first = !lent.empty() ? &lent.front() : tail.count ? &tail : nullptr;
        const VXKeptPageRun* last = tail.count ? &tail : !lent.empty() ? &lent.back() : nullptr;
        if (first && first->start == 0 && first->oldStart == 0)
            change.sameAtStart = first->count;
        if (last && last->start + last->count == newCount && last->oldStart + last->count == oldCount)
            change.sameAtEnd = last->count;
        return change.limited();
    }
    if (!old || !pages)
        return change;
    return VXPagesChange::betweenArrays(old, pages);
}

} // namespace

VXFlowRunResult VXRunFlow(const VXFlowRunParameters& parameters, VXOperationProgressNotifier* progress)
{
    VXFlowRunResult result;
    const VXFlowLayout* layout = parameters.layout;
    if (!layout) {
        result.pages = pf::Array::create();
        result.pagesChange.oldCount = parameters.oldPages ? parameters.oldPages->count() : 0;
        return result;
    }
    pf::Ref<VXLineCache> lineCache =
        parameters.oldPages || parameters.cacheWithoutOldPages
            ? layout->makeLineCache(parameters.oldPages, parameters.demage, parameters.refreshRanges)
            : nullptr;
    pf::Ref<VXLineProvider> lineProvider =
        layout->makeLineProvider(VXFlowRunLineProviderParameters(parameters, lineCache.get()));

    VXColumnProviderParameters columns;
    columns.textModel = parameters.textModel;
    columns.pageMap = parameters.pageMap;
    columns.xrefResolver = parameters.xrefResolver;
    columns.editableHooterString = parameters.editableHooterString;
    columns.editableHooterPageIndex = parameters.editableHooterPageIndex;
    columns.editableHooterIsHeader = parameters.editableHooterIsHeader;
    columns.editableHooterHeight = parameters.editableHooterHeight;
    columns.floatingElementOverride = parameters.floatingElementOverride;
    // The line cache holds the old pages through the flow, so that they
    // can lend the kept ones.
    if (parameters.oldPagesGivenUp && parameters.oldPagesGivenUp == parameters.oldPages && lineCache)
        columns.pagesThatLend = parameters.oldPagesGivenUp;
    pf::Ref<VXColumnProvider> columnProvider = layout->makeColumnProvider(columns);

    VXLayoutEngineParameters engine;
    engine.lineProvider = lineProvider.get();
    engine.columnProvider = columnProvider.get();
    engine.noteStreams = parameters.noteStreams;
    engine.variableProvider = parameters.variableProvider;
    engine.xrefResolver = parameters.xrefResolver;
    engine.layoutOwner = parameters.layoutOwner;
    engine.expandStoryPointsInline = parameters.expandStoryPointsInline;
    engine.stopWhen = parameters.stopWhen;
    pf::Ref<VXLayoutEngine> layoutEngine = layout->makeLayoutEngine(engine);
    layoutEngine->runLayout(progress);

    result.didProcessNotes = layoutEngine->didProcessNotes();
    // Taken first: asking for the pages would put the tail in.
    const VXKeptPageRun tail = columnProvider->takeLentTail();
    result.pages = pf::Ref<pf::Array>(columnProvider->plannedPages());
    if (result.pages)
        result.keptPageRuns = columnProvider->keptPageRuns();
    const std::vector<VXKeptPageRun> lent = columnProvider->takeLentPages();
    const uint64_t oldCount = parameters.oldPages ? parameters.oldPages->count() : 0;
    result.pagesChange = pagesChangeOfFlow(result.pages.get(), parameters.oldPages, oldCount, lent, tail,
                                           columns.pagesThatLend != nullptr);
    // The flow's objects go first: the line cache holds the old pages, and
    // only their giver may be left holding them when they hand pages over.
    layoutEngine = nullptr;
    columnProvider = nullptr;
    lineProvider = nullptr;
    lineCache = nullptr;
    // Until the settle the pages end short of the tail: nothing reads them
    // between (the flow's objects are gone, the result not handed out).
    if (!lent.empty() || tail.count > 0)
        result.oldPagesHandedOver = VXSettleLentPages(dynamic_cast<pf::MutableArray*>(result.pages.get()),
                                                      columns.pagesThatLend ? parameters.oldPagesGivenUp : nullptr, lent,
                                                      tail);
    if (!result.pages)
        result.pages = pf::Array::create();
    return result;
}
