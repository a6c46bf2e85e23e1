// The flow: the text laid out into planned pages by the registered layout,
// then one pass over the pages that rebuilds the cross-reference,
// line-numbering, citation and story-point maps. Cross-references whose text
// depends on where things landed are settled by flowing again.

#include "document/model/VXTarsinDocumentModel.h"

#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXCitationMap.h"
#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXFlowRun.h"
#include "document/flow/VXLineNumberingState.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "document/flow/VXPageMap.h"
#include "document/flow/VXPlannedPage.h"
#include "document/maps/VXStoryPointMap.h"
#include "document/model/VXXRefMapImp.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "document/adaptors/VXHooterAdaptor.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "foundation/containers/VXPrefetch.h"
#include "foundation/containers/VXRefreshRangeArray.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "foundation/ui/VXInterfaceServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// References still changing after this many flows are given up on.
constexpr int kMaximumXRefSettlingFlows = 5;
constexpr int kFlowTestRepetitions = 8;
constexpr int kReflowTestRepetitions = 200;
// The pages' changes told to views that missed some flows (a flow and the
// references it settles count several, then the views reload once).
constexpr size_t kRememberedPagesChanges = 16;

// A flow that set this many pages anew let as many old ones go at once.
constexpr uint64_t kPagesSetAnewBeforeSortingFreeMemory = 200;
// The allocator sorts at most 10,000 newly freed blocks into its bins at
// one allocation that misses its quick lists: one request for this many
// pages set anew sorts 250 blocks a page, more than a page of a long book
// was seen to leave (the next edit then costs what it costs after opening).
constexpr uint64_t kPagesSortedAtOneAllocation = 40;
// A request the allocator serves from its sorted bins, below the size it
// maps on its own, and of a size no freed block is likely to have.
constexpr size_t kFreeMemorySortingRequest = 64 * 1024 + 48;

// The old pages of a flow that set most of a long book anew come back to
// the allocator as a long list of free blocks it has not sorted yet, and
// each allocation that misses its quick lists walks up to 10,000 of them
// through cold memory: the next edit's first allocations paid tens of
// milliseconds for them on a long book. Requests that miss those lists,
// made now, walk the list in the flow that made it, a little time in a
// flow of every page. Each request is given back at once.
void sortFreeMemoryAfterAFlowThatSetManyPagesAnew(const VXPagesChange& change)
{
    const VXPagesChange limited = change.limited();
    const uint64_t setAnew = std::max(limited.oldCount, limited.newCount) - limited.sameAtStart - limited.sameAtEnd;
    if (setAnew < kPagesSetAnewBeforeSortingFreeMemory)
        return;
    for (uint64_t request = 0; request <= setAnew / kPagesSortedAtOneAllocation; ++request) {
        // Through a volatile pointer, so that the pair is not left out as unused.
        void* volatile block = std::malloc(kFreeMemorySortingRequest);
        std::free(block);
    }
}

} // namespace

void VXTarsinDocumentModel::flowTextAndUpdateXrefs()
{
    pf::Ref<VXRefreshRangeArray> refreshRanges;
    for (int pass = 0;;) {
        flowText(refreshRanges.get());
        // Targets beyond the pages laid out so far are not found yet: the
        // references settle after the last step.
        if (flowStoppedBeforeTheEnd_ || !xrefMap_ || !xrefMap_->hasChangedItems())
            break;
        refreshRanges = xrefMap_->processChangedItemsWithString(documentAttributedString());
        if (++pass == kMaximumXRefSettlingFlows) {
            xrefMap_->markChangedReferencesAsPotentiallyProblematic();
            break;
        }
    }
    if (owner_)
        owner_->documentModelDidFlowText(this);
}

void VXTarsinDocumentModel::flowText(VXRefreshRangeArray* refreshRanges)
{
    VXTextFlowProgressNotifier* progress = owner_ ? owner_->textFlowProgressNotifierForDocumentModel(this) : nullptr;
    if (owner_)
        owner_->documentModelWillRender(this);
    if (progress)
        progress->operationDidStart(VXLocalizedString("Document rendering"));

    const uint64_t previousPageCount = lastFlowPageCount_;
    const bool remeasureHooter = takeHooterChangeForFlow();

    VXTextModelDemage demage = textModel_ ? textModel_->getDemageAndClear() : VXTextModelDemage{};
    const bool textUntouched =
        demage.start == 0 && demage.end == 0 && demage.delta == 0 && !demage.isCosmetic;
    lastFlowOnlyContinued_ = flowStoppedBeforeTheEnd_ && textUntouched && !remeasureHooter && hooterNestingGuard_ == 0
                             && !refreshRanges;
    if (remeasureHooter || hooterNestingGuard_ > 0)
        demage = damageOfTheEditedHooter(demage);
    if (flowStoppedBeforeTheEnd_)
        demage = damageReachingTheEndOfThePages(demage);
    if (pageMap_)
        pageMap_->applyDemage(demage);
    prepareAutotitleMapForFlow(demage);

    pf::Ref<pf::Array> pages = runLayoutEngine(demage, refreshRanges, progress);
    const bool storyPointsChanged = performPostRenderingPass(pages.get(), lastFlowKeptPageRuns_);
    if (!pagesChanges_.empty())
        sortFreeMemoryAfterAFlowThatSetManyPagesAnew(pagesChanges_.back());

    if (owner_)
        owner_->documentModelDidRender(this);
    if (progress)
        progress->operationDidFinish();
    if (lastFlowPageCount_ != previousPageCount)
        tellOwner(kDMC_PageCountChanged);
    if (storyPointsChanged)
        tellOwner(kDMS_StoryPointsChanged);

    if (remeasureHooter)
        remeasureHooterAfterFlow();
    hasOutOfRangeFloaters_ = pageMap_ && pageMap_->hasOutOfRangeFloaters();
}

void VXTarsinDocumentModel::flowNextPages()
{
    flowTextAndUpdateXrefs();
}

VXTextModelDemage VXTarsinDocumentModel::damageReachingTheEndOfThePages(VXTextModelDemage demage) const
{
    // The text after the last flow's pages is not laid out: it counts as
    // changed, from the end of those pages on. The lines and pages before
    // it (and before an edit since) are kept.
    const pf::Array* pages = plannedPages_.get();
    if (!pages || pages->count() == 0 || demage.isCosmetic)
        return demage;
    const auto* last = static_cast<const VXPlannedPage*>(pages->objectAtIndex(pages->count() - 1));
    const uint64_t end = last->logicalOffset() + last->logicalLength();
    const bool edited = demage.start != 0 || demage.end != 0 || demage.delta != 0;
    if (!edited)
        return VXTextModelDemageMake(end, end, 0, false);
    if (end < demage.start)
        demage.start = end;
    return demage;
}

VXTextModelDemage VXTarsinDocumentModel::damageOfTheEditedHooter(VXTextModelDemage demage) const
{
    // A header or footer edited where it stands shows on its own page
    // alone; its text and room change nothing before that page, which a
    // flow from the document's start would walk through page by page.
    const bool textEdited = demage.start != 0 || demage.end != 0 || demage.delta != 0;
    VXDocumentPart* part = hooterAdaptor_ ? hooterAdaptor_->documentPart() : nullptr;
    if (textEdited || demage.isCosmetic || !part || !plannedPages_ || part->pageIndex() >= plannedPages_->count())
        return demage;
    const auto* page = static_cast<const VXPlannedPage*>(plannedPages_->objectAtIndex(part->pageIndex()));
    return VXTextModelDemageMake(page->logicalOffset(), page->logicalOffset(), 0, false);
}

void VXTarsinDocumentModel::prepareAutotitleMapForFlow(VXTextModelDemage demage)
{
    if (!autotitleMap_)
        return;
    autotitleMap_->setAutotitleConfiguration(textModel_ ? textModel_->autotitleConfiguration() : nullptr);
    autotitleMap_->setTrackChangesDisplayMode(trackChangesMode_ != kTrackChangesOff ? trackChangesDisplayMode_.get()
                                                                                    : nullptr);
    autotitleMap_->applyDemage(demage);
    autotitleMap_->resetPointers();
    const pf::AttributedString* text = documentAttributedString();
    autotitleMap_->setTotalTextLength(text ? text->length() : 0);
}

pf::Ref<pf::Array> VXTarsinDocumentModel::runLayoutEngine(VXTextModelDemage demage,
                                                          VXRefreshRangeArray* refreshRanges,
                                                          VXTextFlowProgressNotifier* progress)
{
    const VXFlowLayout* layout = services_.flowLayout;
    if (!layout || !textModel_) {
        rememberPagesChange({plannedPages_ ? plannedPages_->count() : 0, 0, 0, 0});
        lastFlowPageCount_ = 0;
        hasNotes_ = false;
        lastFlowKeptPageRuns_.clear();
        lastFlowTookOldPages_ = false;
        passFoundNothing_.clear();
        return pf::Array::create();
    }
    VXNoteStreamContainer* noteStreams = noteStreamContainer();
    VXFlowRunParameters flow;
    flow.layout = layout;
    flow.text = documentAttributedString();
    flow.textModel = textModel_.get();
    flow.pageMap = pageMap_.get();
    flow.layoutOwner = this;
    flow.variableProvider = this;
    flow.noteStreams = noteStreams;
    flow.autotitleResolver = autotitleMap_.get();
    flow.xrefResolver = xrefMap_.get();
    flow.markNotesOnScreen = noteStreams && VXBool::isYes(noteStreams->markNotesOnScreen());
    flow.markNotesOnPrint = noteStreams && VXBool::isYes(noteStreams->markNotesOnPrint());
    flow.expandStoryPointsInline = expandStoryPointsInline();
    flow.oldPages = plannedPages_.get();
    // Held by the model alone, the old pages hand their kept ones over to
    // the flow's array instead of each being retained there and released
    // here. An array someone else holds (a view, a map) stays whole.
    flow.oldPagesGivenUp = plannedPages_ && plannedPages_->retainCount() == 1 ? plannedPages_.get() : nullptr;
    // What the last pass found on each page, read against the old pages
    // before the flow may empty them.
    if (passFoundNothing_.pageCount() != (plannedPages_ ? plannedPages_->count() : 0))
        passFoundNothing_.clear();
    flow.demage = demage;
    flow.refreshRanges = refreshRanges;
    flow.cacheWithoutOldPages = true;
    flow.editableHooterString = getOverridingHooterIsHeaderHooterHeight(
        &flow.editableHooterPageIndex, &flow.editableHooterIsHeader, &flow.editableHooterHeight);
    flow.floatingElementOverride = floatingElementOverride_.get();
    // A page is settled once two pages after it have begun (lines kept
    // together or with the next move back at most a page); the next step
    // lays out the last pages again.
    bool stopped = false;
    if (flowStepPages_ > 0) {
        const uint64_t limit = lastFlowPageCount_ + flowStepPages_ + 2;
        flow.stopWhen = [&stopped, limit](uint64_t pagesBegun) { return pagesBegun > limit && (stopped = true); };
    }
    // An owner whose notifier also shows phases sees the engine's.
    VXFlowRunResult run = VXRunFlow(flow, dynamic_cast<VXOperationProgressNotifier*>(progress));
    hasNotes_ = run.didProcessNotes;
    lastFlowKeptPageRuns_ = std::move(run.keptPageRuns);
    lastFlowTookOldPages_ = run.oldPagesHandedOver;
    pf::Ref<pf::Array> pages = stopped ? withoutPagesBegunEmpty(run.pages.get()) : run.pages;
    VXPagesChange change = run.pagesChange;
    if (pages.get() != run.pages.get())
        change = VXPagesChange{change.oldCount, pages->count(), change.sameAtStart, 0}.limited();
    rememberPagesChange(change);
    lastFlowPageCount_ = pages->count();
    // A flow after a stopped one may also end early on pages it kept from
    // that one, which end where it stopped.
    flowStoppedBeforeTheEnd_ = (stopped || flowStoppedBeforeTheEnd_) && endOfPagesIsBeforeTheEndOfText(pages.get());
    return pages;
}

void VXTarsinDocumentModel::rememberPagesChange(const VXPagesChange& change)
{
    ++pagesFlow_;
    if (pagesChanges_.size() == kRememberedPagesChanges)
        pagesChanges_.erase(pagesChanges_.begin());
    pagesChanges_.push_back(change);
}

std::optional<VXPagesChange> VXTarsinDocumentModel::plannedPagesChangeSince(uint64_t since) const
{
    if (since > pagesFlow_ || pagesFlow_ - since > pagesChanges_.size())
        return std::nullopt;
    VXPagesChange change = VXPagesChange::none(plannedPages_ ? plannedPages_->count() : 0);
    if (since < pagesFlow_) {
        change = pagesChanges_[pagesChanges_.size() - (pagesFlow_ - since)];
        for (size_t i = pagesChanges_.size() - (pagesFlow_ - since) + 1; i < pagesChanges_.size(); ++i)
            change = change.followedBy(pagesChanges_[i]);
    }
    return change.limited();
}

pf::Ref<pf::Array> VXTarsinDocumentModel::withoutPagesBegunEmpty(pf::Array* pages)
{
    // Where the flow stopped, the page begun for the next line holds none:
    // it is no page of the text (its offset is not the text's there).
    uint64_t count = pages ? pages->count() : 0;
    while (count > 1 && static_cast<const VXPlannedPage*>(pages->objectAtIndex(count - 1))->logicalLength() == 0)
        --count;
    if (!pages || count == pages->count())
        return pf::Ref<pf::Array>(pages);
    pf::Ref<pf::MutableArray> kept = pf::MutableArray::create();
    for (uint64_t i = 0; i < count; ++i)
        kept->addObject(pf::Ref<pf::Object>(pages->objectAtIndex(i)));
    return kept;
}

bool VXTarsinDocumentModel::endOfPagesIsBeforeTheEndOfText(const pf::Array* pages) const
{
    const pf::AttributedString* text = documentAttributedString();
    if (!pages || pages->count() == 0 || !text)
        return false;
    const auto* last = static_cast<const VXPlannedPage*>(pages->objectAtIndex(pages->count() - 1));
    return last->logicalOffset() + last->logicalLength() < text->length();
}

pf::Ref<pf::MutableArray> VXTarsinDocumentModel::pagesToKeep(const pf::Array* pages)
{
    // The flow's own array, held by the flow alone (its one owner is the
    // caller), is kept as it is: a copy retained every page, and releasing
    // the flow's array after it visited every page again.
    if (auto* mutablePages = dynamic_cast<pf::MutableArray*>(const_cast<pf::Array*>(pages));
        mutablePages && mutablePages->retainCount() == 1 && mutablePages != plannedPages_.get())
        return pf::Ref<pf::MutableArray>(mutablePages);
    return pages->mutableCopy();
}

uint64_t VXTarsinDocumentModel::pagesPassFoundNothingOn(const pf::Array* pages, uint64_t index, uint64_t oldIndex,
                                                       uint64_t count) const
{
    if (oldIndex >= passFoundNothing_.pageCount() || index >= pages->count())
        return 0;
    // (the stretches end within the old pages they were told for)
    count = std::min(count, pages->count() - index);
    if (lastFlowTookOldPages_) {
        // The old pages handed their kept ones over: each lent stretch
        // stood at its place among them (VXSettleLentPages), and a kept
        // run's pages are among those lent.
        return passFoundNothing_.countFrom(oldIndex, count);
    }
    // Only the arrays are read, member by member in place: the same object
    // at the run's old index, and what the last pass wrote down for it.
    const pf::Array* old = plannedPages_.get();
    if (!old || oldIndex >= old->count())
        return 0;
    count = passFoundNothing_.countFrom(oldIndex, std::min(count, old->count() - oldIndex));
    const pf::Ref<pf::Object>* now = pages->objects().data() + index;
    const pf::Ref<pf::Object>* before = old->objects().data() + oldIndex;
    uint64_t same = 0;
    while (same < count && now[same].get() == before[same].get())
        ++same;
    return same;
}

bool VXTarsinDocumentModel::performPostRenderingPass(const pf::Array* pages, const std::vector<VXKeptPageRun>& keptRuns)
{
    const VXFlowLayout* layout = services_.flowLayout;
    const uint64_t lastBookmarkCount = xrefMap_ && xrefMap_->bookmarksMap() ? xrefMap_->bookmarksMap()->count() : 0;
    pf::Ref<VXXRefMap> xrefMap = layout ? layout->makeXRefMap(pf::Dictionary::create().get(), this, lastBookmarkCount)
                                        : pf::Ref<VXXRefMap>(pf::make<VXXRefMapImp>());
    pf::Ref<VXLineNumberingState> lineNumbering = VXLineNumberingState::create();
    pf::Ref<VXCitationMap> citationMap = VXCitationMap::create();
    pf::Ref<VXStoryPointMap> storyPointMap = VXStoryPointMap::create();
    // The old pages were emptied by handing their kept ones over: whoever
    // asks for the pages during the pass finds the new ones.
    if (lastFlowTookOldPages_)
        plannedPages_ = pagesToKeep(pages);
    VXPageStretches foundNothing(pages->count());
    // A page kept whole whose pass found nothing gives the maps nothing
    // again: most pages of a book, after an edit elsewhere. Such pages are
    // not even read, so that a keystroke does not reach every page.
    auto run = keptRuns.begin();
    xrefMap->startKimboa();
    for (size_t i = 0; i < pages->count(); ++i) {
        while (run != keptRuns.end() && run->start + run->count <= i)
            ++run;
        if (run != keptRuns.end() && run->start <= i) {
            // The stretch of the run stepped over at once; the page that
            // ends it (another object, or one the last pass found
            // something on) is visited.
            const uint64_t inRun = i - run->start;
            if (const uint64_t same = pagesPassFoundNothingOn(pages, i, run->oldStart + inRun, run->count - inRun)) {
                lineNumbering->didCrossPage();
                foundNothing.add(i, same);
                i += same - 1;
                continue;
            }
        }
        VXPrefetchMember(pages, i + kVXPrefetchDistance);
        auto* page = static_cast<VXPlannedPage*>(pages->objectAtIndex(i));
        page->performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(
            xrefMap.get(), lineNumbering.get(), citationMap.get(), storyPointMap.get());
        if (page->passFoundNothing())
            foundNothing.add(i, 1);
    }
    if (!lastFlowTookOldPages_)
        plannedPages_ = pagesToKeep(pages);
    passFoundNothing_ = std::move(foundNothing);
    xrefMap->finishKimboa();

    if (!citationMap->hasSameCitationsAsOtherMap(citationMap_.get()))
        citationsChanged_ = true;
    citationMap_ = citationMap;
    const bool storyPointsChanged = !storyPointMap->hasSameStoryPointsAsMap(storyPointsMap_.get());
    storyPointsMap_ = storyPointMap;
    xrefMap_ = xrefMap;
    return storyPointsChanged;
}

bool VXTarsinDocumentModel::takeHooterChangeForFlow()
{
    VXHooterAdaptor* adaptor = hooterAdaptor_.get();
    const bool changed = adaptor && adaptor->textChangeCount() != lastHooterChangeCount_ && hooterNestingGuard_ == 0;
    lastHooterChangeCount_ = adaptor ? adaptor->textChangeCount() : 0;
    return changed;
}

void VXTarsinDocumentModel::remeasureHooterAfterFlow()
{
    VXHooterAdaptor* adaptor = hooterAdaptor_.get();
    VXDocumentPart* part = adaptor ? adaptor->documentPart() : nullptr;
    // A flow can leave fewer pages than the edited one had; the header or
    // footer then keeps its height until its page is laid out again.
    if (!part || !plannedPages_ || part->pageIndex() >= plannedPages_->count())
        return;
    auto* page = static_cast<VXPlannedPage*>(plannedPages_->objectAtIndex(part->pageIndex()));
    const float needed = static_cast<float>(page->generateHooterUnadjustedHeight(
        part->type() == kDP_Header, this, this, lastFlowPageCount_, autotitleMap_.get()));
    if (!adaptor->setAutoHooterHeight(std::ceil(needed)))
        return;
    // The nested flow does not measure again, so at most one follows.
    ++hooterNestingGuard_;
    flowText(nullptr);
    --hooterNestingGuard_;
}

pf::AttributedString* VXTarsinDocumentModel::getOverridingHooterIsHeaderHooterHeight(uint64_t* pageIndex,
                                                                                    bool* isHeader,
                                                                                    double* hooterHeight) const
{
    *pageIndex = 0;
    *isHeader = false;
    *hooterHeight = 0;
    VXHooterAdaptor* adaptor = hooterAdaptor_.get();
    if (!adaptor || !adaptor->documentPart() || !adaptor->textWrapper())
        return nullptr;
    *pageIndex = adaptor->documentPart()->pageIndex();
    *isHeader = adaptor->documentPart()->type() == kDP_Header;
    *hooterHeight = adaptor->hooterHeight();
    return adaptor->textWrapper()->attributedString();
}

void VXTarsinDocumentModel::wrapChangesBlock(const LengthChangeBlock& block)
{
    disableTriggers();
    if (block)
        block(owner_ ? owner_->lengthChangeClientForDocumentModel(this) : nullptr);
    enableTriggers();
}

void VXTarsinDocumentModel::wrapAtomicChangesBlock(const AtomicLengthChangeBlock& block)
{
    VXAtomicElementLengthChangeNotificationClient* client =
        owner_ ? owner_->atomicLengthChangeClientForDocumentModel(this) : nullptr;
    disableTriggers();
    if (block) {
        block(client);
        if (client)
            client->applyAtomicLengthChange();
    }
    enableTriggers();
}

void VXTarsinDocumentModel::flowTest()
{
    if (!textModel_)
        return;
    for (int i = 0; i < kFlowTestRepetitions; ++i)
        textModel_->flowAllText(false);
}

void VXTarsinDocumentModel::reflowTest()
{
    if (!textModel_)
        return;
    for (int i = 0; i < kReflowTestRepetitions; ++i)
        textModel_->reflowAllText();
    VXInterfaceServices::shared().beep();
}

// ---- what layout asks of the document ----

VXAutotitleConfiguration* VXTarsinDocumentModel::autotitleConfiguration() const
{
    return textModel_ ? textModel_->autotitleConfiguration() : nullptr;
}

QString VXTarsinDocumentModel::pageNumberStringForOffset(uint64_t offset) const
{
    // The page map is the running flow's: the pass after a flow asks before
    // the flow's pages are kept. A layout whose map plans no page answers
    // from the pages of the last flow.
    if (pageMap_) {
        const QString number = pageMap_->pageNumberStringForOffset(offset);
        if (!number.isEmpty())
            return number;
    }
    if (!plannedPages_ || plannedPages_->count() == 0)
        return QString();
    uint64_t index = planned_page_index_for_offset_with_array(offset, plannedPages_.get());
    return static_cast<const VXPlannedPage*>(plannedPages_->objectAtIndex(index))->pageNumberString();
}

bool VXTarsinDocumentModel::expandStoryPointsInline()
{
    if (!lastExpandStoryPointsInline_valid_) {
        VXStory* story = textModel_ ? textModel_->story() : nullptr;
        lastExpandStoryPointsInline_ = story && story->expandStoryPointsInline();
        lastExpandStoryPointsInline_valid_ = true;
    }
    return lastExpandStoryPointsInline_;
}
