#pragma once
// One run of the registered layout over a document's main text, set up the
// same way by everyone who flows one (the document model, the preview's
// loader, benchmarks, fuzz targets and test fixtures): the line cache of the
// pages before (when there are any), a line provider over the text, a column
// provider over the page map and an engine over both, run once. The caller
// keeps its maps and makes its own pass over the pages afterwards.

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXPagesChange.h"

class VXOperationProgressNotifier;

struct VXFlowRunParameters {
    const VXFlowLayout* layout = nullptr;
    const pf::AttributedString* text = nullptr;
    VXEditableTextModel* textModel = nullptr;
    VXPageMap* pageMap = nullptr;
    VXLayoutProcessOwner* layoutOwner = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXNoteStreamContainer* noteStreams = nullptr;
    VXAutotitleMap* autotitleResolver = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    bool markNotesOnScreen = false;
    bool markNotesOnPrint = false;
    bool expandStoryPointsInline = false;

    // The pages of the flow before, whose lines come back where neither the
    // damage nor a refresh range touched them; none sets every line. An
    // editing document keeps a line cache even before its first pages
    // (cacheWithoutOldPages), which later flows build on.
    const pf::Array* oldPages = nullptr;
    VXTextModelDemage demage{};
    VXRefreshRangeArray* refreshRanges = nullptr;
    bool cacheWithoutOldPages = false;
    // oldPages, when the caller holds them alone and drops them after the
    // flow: the kept pages' references are then handed over from them to
    // the new array (left empty) instead of retained again and released
    // with them, one by one. Counted after all if something else holds
    // them when the flow ends (oldPages then stay as they were).
    pf::MutableArray* oldPagesGivenUp = nullptr;

    // The header or footer edited in place, and the floating element being
    // dragged (see VXColumnProviderParameters).
    const pf::AttributedString* editableHooterString = nullptr;
    uint64_t editableHooterPageIndex = 0;
    bool editableHooterIsHeader = false;
    double editableHooterHeight = 0;
    pf::Object* floatingElementOverride = nullptr;

    // Ends the flow early (see VXLayoutEngineParameters::stopWhen).
    std::function<bool(uint64_t pagesBegun)> stopWhen;
};

struct VXFlowRunResult {
    // The planned pages (VXPlannedPage) in page order; empty without a
    // layout.
    pf::Ref<pf::Array> pages;
    // Runs of those pages that are the old pages unchanged.
    std::vector<VXKeptPageRun> keptPageRuns;
    // Whether oldPagesGivenUp handed their kept pages over (and are empty).
    bool oldPagesHandedOver = false;
    // The pages at either end that are the old pages' own at the same
    // places (the old count is that of oldPages when the flow began).
    VXPagesChange pagesChange;
    bool didProcessNotes = false;
};

// The line provider's parameters of a run (for callers that only set lines).
VXLineProviderParameters VXFlowRunLineProviderParameters(const VXFlowRunParameters& parameters, VXLineCache* lineCache);

// Runs the layout once; the notifier may be none.
VXFlowRunResult VXRunFlow(const VXFlowRunParameters& parameters, VXOperationProgressNotifier* progress);
