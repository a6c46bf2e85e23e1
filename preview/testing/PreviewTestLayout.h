#pragma once
// A small layout standing in for the real engine in the tests of the
// loader and the programs: each stretch of the main text between page
// breaks is one page of the document's paper (or the text is cut into a
// given number of pages), and each rendered page draws its number, the page
// count of the last flow and the start of its text, so that a PDF's text
// shows which page was drawn. It counts its flows and can make the first
// flow's cross-references come out changed, as a reference to a page
// number does when the pages move.

#include "document/flow/VXFlowLayout.h"
#include "document/flow/VXPlannedPage.h"
#include "document/flow/VXRenderedPage.h"
#include "document/model/VXXRefMapImp.h"
#include "foundation/testing/ScopedRegistrations.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Geometry.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace previewtest {

class PreviewTestLayout : public VXFlowLayout {
public:
    // With a count, the text is cut into that many pages (the page breaks
    // are then passed over).
    uint64_t fixedPageCount = 0;
    // Sizes of the first pages, in page order; the others take the paper size.
    std::vector<pf::Size> pageSizes;
    // The first flow's cross-reference map reports changed references.
    bool changeReferencesInFirstFlow = false;

    // What happened: flows run, and for each line cache the count of old
    // pages it was given.
    mutable std::atomic<int> flowCount{0};
    mutable std::vector<uint64_t> lineCacheOldPageCounts;

    pf::Ref<VXPageMap> makePageMap() const override;
    pf::Ref<VXAutotitleMap> makeAutotitleMap() const override;
    pf::Ref<VXXRefMap> makeXRefMap(const pf::Dictionary* mapItems, VXXRefMapOwner* owner,
                                   uint64_t lastBookmarkCount) const override;
    pf::Ref<VXLineNumberingState> makeLineNumberingState() const override;
    pf::Ref<VXLineCache> makeLineCache(const pf::Array* plannedPages, VXTextModelDemage demage,
                                       VXRefreshRangeArray* refreshRanges) const override;
    pf::Ref<VXLineProvider> makeLineProvider(const VXLineProviderParameters& parameters) const override;
    pf::Ref<VXColumnProvider> makeColumnProvider(const VXColumnProviderParameters& parameters) const override;
    pf::Ref<VXLayoutEngine> makeLayoutEngine(const VXLayoutEngineParameters& parameters) const override;
};

// One planned page: its stretch of text, its size, and which flow made it.
class PreviewTestPage : public VXPlannedPage {
public:
    PreviewTestPage(const pf::AttributedString* text, uint64_t index, uint64_t offset, uint64_t length, pf::Size size,
                    int flow);
    uint64_t logicalOffset() const override { return offset_; }
    uint64_t logicalLength() const override { return length_; }
    QString pageNumberString() const override { return QString::number(index_ + 1); }
    void performPostRenderingPassWithXrefMapLineNumberingStateCitationMapStoryPointMap(VXXRefMap*, VXLineNumberingState*,
                                                                                      VXCitationMap*,
                                                                                      VXStoryPointMap*) override
    {
    }
    double generateHooterUnadjustedHeight(bool, VXTextVariableProvider*, VXLayoutProcessOwner*, uint64_t,
                                          VXAutotitleMap*) override
    {
        return 0;
    }
    pf::Ref<VXRenderedPage> makeRenderedPageForLayoutOwner(VXLayoutProcessOwner* owner,
                                                           VXTextVariableProvider* variableProvider) const override;
    int flow() const { return flow_; }

private:
    const pf::AttributedString* text_;   // the loader's, which outlives its pages
    uint64_t index_;
    uint64_t offset_;
    uint64_t length_;
    pf::Size size_;
    int flow_;
};

// Draws "Page N of M" and the first characters of the page's text, in the
// page's top left corner, black on what is there.
class PreviewTestRenderedPage : public VXRenderedPage {
public:
    PreviewTestRenderedPage(pf::Size size, QString caption) : size_(size), caption_(std::move(caption)) {}
    pf::Rect bounds() const override { return pf::Rect{pf::Point{0, 0}, size_}; }
    pf::Ref<VXDocumentTextRange> documentLocationIgnoringFloatersAtPoint(pf::Point) const override { return nullptr; }
    void renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions, VXRenderingDelegate* delegate) override;
    // The options of the last drawing.
    uint32_t lastRenderOptions = 0;

private:
    pf::Size size_;
    QString caption_;
};

// Reports changed references when asked to.
class PreviewTestXRefMap : public VXXRefMapImp {
public:
    explicit PreviewTestXRefMap(bool changed) : changed_(changed) {}
    bool hasChangedItems() const override { return changed_; }
    pf::Ref<VXRefreshRangeArray> processChangedItemsWithString(const pf::AttributedString* mainText) override;

private:
    bool changed_;
};

// Registers the layout, and the notes of documents it lays out, for the life
// of the object; then both are as they were.
class PreviewTestLayoutRegistration {
public:
    explicit PreviewTestLayoutRegistration(const PreviewTestLayout* layout)
    {
        VXFlowLayout::registerShared(layout);
        VXNoteLayoutImp::registerAsConcreteNoteClass();
    }

private:
    testsupport::ScopedRegistrations registrations_;
};

} // namespace previewtest
