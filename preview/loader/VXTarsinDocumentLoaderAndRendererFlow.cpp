// Laying the text out: one flow through the registered layout and the pass
// over its pages, a second flow only when a cross-reference came out with
// another text, and the answers the document owes layout and the maps.

#include "preview/loader/VXTarsinDocumentLoaderAndRenderer.h"

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXFlowRun.h"
#include "document/flow/VXLineNumberingState.h"
#include "document/flow/VXPageMap.h"
#include "document/flow/VXPlannedPage.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "attributes/values/VXEPUBSetup.h"
#include "foundation/containers/VXRefreshRangeArray.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditableTextModel.h"

pf::Array* VXTarsinDocumentLoaderAndRenderer::plannedPages()
{
    if (plannedPages_)
        return plannedPages_.get();
    const uint64_t length = documentAttributedString() ? documentAttributedString()->length() : 0;
    const VXTextModelDemage whole = VXTextModelDemageMake(0, length, 0, false);
    const bool mayStopEarly = pagesShown_ > 0 && !mayShowPageCount_;
    if (!mayStopEarly && !wholeTextMayBeLaidOut())
        return (plannedPages_ = pf::Array::create()).get();
    plannedPages_ = flowTextDemageOldPages(nullptr, whole, nullptr, mayStopEarly);
    // A text read only in part serves when the pages shown were settled
    // within it and name nothing further on; otherwise it is read whole and
    // laid out again.
    if (textWasCut_ && (!flowStoppedEarly_ || (xrefMap_ && !xrefMap_->allVirtualTargetKeys().empty()))) {
        readWholeText();
        return textModel_ ? plannedPages() : (plannedPages_ = pf::Array::create()).get();
    }
    // Stopped early, the first pages hold what the whole flow would give
    // them unless a reference there names a target that was not laid out:
    // then the whole text is flowed, as if there had been no stop.
    if (flowStoppedEarly_ && xrefMap_ && !xrefMap_->allVirtualTargetKeys().empty()) {
        if (!wholeTextMayBeLaidOut())
            return (plannedPages_ = pf::Array::create()).get();
        setupMaps();
        plannedPages_ = flowTextDemageOldPages(nullptr, whole, nullptr, false);
    }
    // Never a third flow: the second sets again only the paragraphs of the
    // changed references and hands back every other line from the first;
    // after a first flow that stopped early it stops where that one did,
    // rather than laying out the rest of the text from scratch.
    if (xrefMap_ && xrefMap_->hasChangedItems()) {
        const bool firstStoppedEarly = flowStoppedEarly_;
        pf::Ref<VXRefreshRangeArray> refreshRanges = xrefMap_->processChangedItemsWithString(documentAttributedString());
        pf::Ref<pf::Array> firstPages = plannedPages_;
        plannedPages_ = flowTextDemageOldPages(refreshRanges.get(), VXTextModelDemageMake(0, 0, 0, false),
                                               firstPages.get(), firstStoppedEarly);
    }
    return plannedPages_.get();
}

pf::Ref<pf::Array> VXTarsinDocumentLoaderAndRenderer::flowTextDemageOldPages(VXRefreshRangeArray* refreshRanges,
                                                                             VXTextModelDemage demage,
                                                                             const pf::Array* oldPages, bool mayStopEarly)
{
    flowStoppedEarly_ = false;
    const VXFlowLayout* layout = VXFlowLayout::shared();
    if (!layout || !textModel_) {
        lastFlowPageCount_ = 0;
        return pf::Array::create();
    }
    autotitleMap_->applyDemage(demage);
    autotitleMap_->resetPointers();
    pageMap_->applyDemage(demage);

    VXStory* story = textModel_->story();
    // A document that is only shown marks no notes and keeps the current
    // line spacing and numbering rules.
    VXFlowRunParameters flow;
    flow.layout = layout;
    flow.text = documentAttributedString();
    flow.textModel = textModel_.get();
    flow.pageMap = pageMap_.get();
    flow.layoutOwner = this;
    flow.variableProvider = this;
    flow.noteStreams = noteStreamContainer();
    flow.autotitleResolver = autotitleMap_.get();
    flow.xrefResolver = xrefMap_.get();
    flow.expandStoryPointsInline = story && story->expandStoryPointsInline();
    flow.oldPages = oldPages;
    flow.demage = demage;
    flow.refreshRanges = refreshRanges;
    // A page is settled once two pages after it have begun: lines kept
    // together or with the next move back at most one page.
    if (mayStopEarly) {
        const uint64_t settledAfter = pagesShown_ + 2;
        flow.stopWhen = [this, settledAfter](uint64_t pagesBegun) {
            return pagesBegun > settledAfter && (flowStoppedEarly_ = true);
        };
    }
    pf::Ref<pf::Array> pages = VXRunFlow(flow, nullptr).pages;
    lastFlowPageCount_ = pages->count();
    performPostRenderingPass(pages.get());
    return pages;
}

void VXTarsinDocumentLoaderAndRenderer::performPostRenderingPass(const pf::Array* pages)
{
    const VXFlowLayout* layout = VXFlowLayout::shared();
    const uint64_t lastBookmarkCount = xrefMap_ && xrefMap_->bookmarksMap() ? xrefMap_->bookmarksMap()->count() : 0;
    pf::Ref<VXXRefMap> xrefMap = layout->makeXRefMap(pf::Dictionary::create().get(), this, lastBookmarkCount);
    pf::Ref<VXLineNumberingState> lineNumbering = VXLineNumberingState::create();
    // No citation or story-point map: nothing shown here lists them.
    xrefMap->startKimboa();
    for (uint64_t i = 0; i < pages->count(); ++i)
        static_cast<VXPlannedPage*>(pages->objectAtIndex(i))
            ->performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(xrefMap.get(),
                                                                                           lineNumbering.get(),
                                                                                           nullptr, nullptr);
    xrefMap->finishKimboa();
    xrefMap_ = xrefMap;
}

VXNoteStreamContainer* VXTarsinDocumentLoaderAndRenderer::noteStreamContainer() const
{
    return textModel_ ? textModel_->noteStreamContainer() : nullptr;
}

QString VXTarsinDocumentLoaderAndRenderer::getVariableStringWithIndex(uint64_t index) const
{
    return documentInfo_ ? documentInfo_->variableWithIndex(index) : QString();
}

VXAutotitleConfiguration* VXTarsinDocumentLoaderAndRenderer::autotitleConfiguration() const
{
    return textModel_ ? textModel_->autotitleConfiguration() : nullptr;
}

QString VXTarsinDocumentLoaderAndRenderer::pageNumberStringForOffset(uint64_t offset) const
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
    const uint64_t index = planned_page_index_for_offset_with_array(offset, plannedPages_.get());
    return static_cast<const VXPlannedPage*>(plannedPages_->objectAtIndex(index))->pageNumberString();
}

const pf::AttributedString* VXTarsinDocumentLoaderAndRenderer::documentAttributedString() const
{
    return textModel_ ? textModel_->text() : nullptr;
}
