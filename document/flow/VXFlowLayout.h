#pragma once
// What the document model's flow needs of layout, which stands above the
// document layer: the maps a document keeps between flows, and for each flow
// a line cache, a line provider, a column provider and the engine that plans
// the pages. Layout registers its implementation at start-up (each product
// does); until one is registered a document has no page, autotitle or
// cross-reference map of layout's making and a flow plans no page.

#include <functional>
#include <vector>

#include "document/flow/VXKeptPageRun.h"
#include "foundation/services/VXServiceSlot.h"
#include "text/locations/VXTextLocation.h"
#include "foundation/records/VXTextRecords.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

class VXAutotitleMap;
class VXEditableTextModel;
class VXLayoutProcessOwner;
class VXLineNumberingState;
class VXNoteStreamContainer;
class VXOperationProgressNotifier;
class VXPageMap;
class VXRefreshRangeArray;
class VXTextVariableProvider;
class VXXRefMap;
class VXXRefMapOwner;

// The lines of the last flow, handed back where neither the damage nor a
// refresh range touched them.
class VXLineCache : public pf::Object {
public:
    const char* className() const override { return "VXLineCache"; }
};

// Sets the main text's lines, one at a time, as the engine asks.
class VXLineProvider : public pf::Object {
public:
    const char* className() const override { return "VXLineProvider"; }
};

// Hands the engine one column after another and builds the planned pages.
class VXColumnProvider : public pf::Object {
public:
    // The planned pages (VXPlannedPage), in page order.
    virtual pf::Array* plannedPages() const = 0;
    // The runs of those pages kept unchanged from the flow before, in page
    // order; none where the provider does not tell.
    virtual std::vector<VXKeptPageRun> keptPageRuns() const { return {}; }
    // Kept pages lent by the old pages (VXColumnProviderParameters::
    // pagesThatLend): members of plannedPages that hold no count of their
    // own while the old array's hold theirs. The caller settles them
    // (VXSettleLentPages) before the old array or this provider's goes;
    // they are forgotten here. None where the provider borrows nothing.
    virtual std::vector<VXKeptPageRun> takeLentPages() { return {}; }
    // The last stretch lent, when it was recorded and not put into
    // plannedPages (the kept pages that end the flow's pages): the caller
    // appends it (VXSettleLentPages) before anyone reads the array, which
    // ends short of it until then. Take it before plannedPages: asked
    // first, plannedPages puts the stretch in itself. A count of none
    // where nothing is left out.
    virtual VXKeptPageRun takeLentTail() { return {}; }
    const char* className() const override { return "VXColumnProvider"; }
};

// Plans the whole main text into pages, once.
class VXLayoutEngine : public pf::Object {
public:
    // The notifier may be none.
    virtual void runLayout(VXOperationProgressNotifier* progress) = 0;
    // Whether the run placed notes.
    virtual bool didProcessNotes() const = 0;
    const char* className() const override { return "VXLayoutEngine"; }
};

struct VXLineProviderParameters {
    const pf::AttributedString* text = nullptr;
    VXLineCache* lineCache = nullptr;
    VXLayoutProcessOwner* layoutOwner = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXNoteStreamContainer* noteStreams = nullptr;
    VXAutotitleMap* autotitleResolver = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    bool markNotesOnScreen = false;
    bool markNotesOnPrint = false;
    bool doAutotitlesInTables = false;
    bool useOldStyleLineSpacing = false;
    bool resolveNotesPerParagraph = false;
    bool expandStoryPointsInline = false;
    // Where the lines' text locations start.
    VXTextLocation baseTextLocationForLines{};
};

struct VXColumnProviderParameters {
    VXEditableTextModel* textModel = nullptr;
    VXPageMap* pageMap = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    // The header or footer edited in place replaces the stored one on its
    // page; none when nothing is edited.
    const pf::AttributedString* editableHooterString = nullptr;
    uint64_t editableHooterPageIndex = 0;
    bool editableHooterIsHeader = false;
    double editableHooterHeight = 0;
    // The floating element being dragged, drawn where it is dragged to.
    pf::Object* floatingElementOverride = nullptr;
    // The old pages, when their holder gives them up to this flow: kept
    // pages that stand among them are put into the new array without being
    // retained (see takeLentPages). None retains each kept page.
    const pf::Array* pagesThatLend = nullptr;
};

struct VXLayoutEngineParameters {
    VXLineProvider* lineProvider = nullptr;
    VXColumnProvider* columnProvider = nullptr;
    VXNoteStreamContainer* noteStreams = nullptr;
    VXTextVariableProvider* variableProvider = nullptr;
    VXXRefMap* xrefResolver = nullptr;
    VXLayoutProcessOwner* layoutOwner = nullptr;
    bool expandStoryPointsInline = false;
    // Asked between the engine's passes with the number of pages begun;
    // true ends the flow there, the pages so far planned as far as they go
    // (a caller that shows only the first pages stops once later text can
    // no longer change them). None flows the whole text.
    std::function<bool(uint64_t pagesBegun)> stopWhen;
};

class VXFlowLayout {
public:
    virtual ~VXFlowLayout() = default;

    // ---- what a document keeps between flows ----
    virtual pf::Ref<VXPageMap> makePageMap() const = 0;
    virtual pf::Ref<VXAutotitleMap> makeAutotitleMap() const = 0;
    // A map holding the given items (identifier → item), reporting to the
    // owner; the last flow's bookmark count sizes its bookmarks map.
    virtual pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary* mapItems, VXXRefMapOwner* owner,
                                           uint64_t lastBookmarkCount) const = 0;
    virtual pf::Ref<VXLineNumberingState> makeLineNumberingState() const = 0;

    // ---- what one flow makes and drops ----
    // The last flow's planned pages, the damage since, and the ranges to set
    // again (none in an ordinary flow).
    virtual pf::Ref<VXLineCache> makeLineCache(const pf::Array* plannedPages, VXTextModelDemage demage,
                                               VXRefreshRangeArray* refreshRanges) const = 0;
    virtual pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const = 0;
    virtual pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters& parameters) const = 0;
    virtual pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const = 0;

    // The registered layout, or none.
    static const VXFlowLayout* shared();
    // Installs the layout (not owned); none removes it.
    static void registerShared(const VXFlowLayout* layout);
    // What programs install, and what a document activates for its own work on
    // this thread (the document's services; see VXServiceSlot).
    using Slot = VXServiceSlot<const VXFlowLayout*, VXFlowLayout>;
    static Slot& slot();
};
