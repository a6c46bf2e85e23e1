#pragma once
// A document of paragraphs of numbered words ("p3w07") with one text box
// standing in the second paragraph's line and one floating text box on the
// first page, around which the text skips. It is laid out on the real
// layout and shown in a headless document view; the fixture answers the
// editors and trackers as the document window does, and draws the saved
// document with the preview program.

#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "object-editing/tests/ObjectEditingTestSupport.h"
#include "object-editing/tests/ObjectDocumentTestBase.h"

#include <memory>

class VXTextBox;

namespace objectstest {

struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax; // from the page's top-left, y down
};

class ObjectDocumentTest : public DocumentTest,
                           public VXInlineElementEditorOwner,
                           public VXFloatingElementEditorOwner,
                           public VXRenderedPageContainer,
                           public VXGraphicObjectTrackerOwner {
public:
    static inline const QString kFloaterID = QStringLiteral("FE-box");
    static constexpr pf::Size kInlineSize{100, 40};
    static constexpr pf::Point kFloaterOrigin{200, 450};
    static constexpr pf::Size kFloaterSize{120, 80};

    // ---- inline element editor owner ----
    void adjustToEditorStatus(VXInlineElementEditor*) override { ++statusAdjustments; }
    VXUndoManager* undoManager() override;
    pf::Size limitingSizeForInlineObjectForInlineElementEditor(VXInlineElementEditor*) override { return {400, 600}; }
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForInlineElementEditor(
        const VXDocumentTextRange* location, VXInlineElementEditor*) override;

    // ---- floating element editor owner ----
    VXRenderedPageContainer* renderedPageContainerForFloatingElementEditor(VXFloatingElementEditor*) override
    {
        return this;
    }
    void deleteFloatingElementForEditor(VXFloatingElementEditor* editor) override;
    VXFloatingElementDocumentModel* documentModelForFloatingElementEditor(VXFloatingElementEditor*) override;
    void adjustToEditorStatus(VXFloatingElementEditor*) override { ++statusAdjustments; }

    // ---- the document view's pages ----
    VXTextShowingPage* renderedPageWithIndex(uint64_t pageIndex) override;
    uint64_t pageCount() override;
    VXTextShowingPage* renderedPageAtDocumentLocation(const VXDocumentTextRange* location) override;
    VXTransformAndView transformAndViewForPageAtIndex(uint64_t pageIndex) override;

    // ---- the document view running object trackers ----
    VXEditorView* graphicObjectTrackerView() override;
    VXTextShowingPage* pageRenderingAtPointForGraphicObjectTracker(pf::Point point, uint64_t* pageIndex) override;
    pf::Ref<pf::Array> possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
        uint64_t pageIndex, const std::optional<QString>& excludedID) override;
    void setTrackingGuideLocationsForPageIndexPlusOne(pf::Ref<pf::Array> guides, uint64_t pageIndexPlusOne) override;

protected:
    void SetUp() override;
    // Builds and lays out the document; the floater's wrap as given. The
    // text is set in the test style set's font, whose metrics the layout
    // here does not know (all zero), unless the text font is named: a
    // family installed with the tests, found by the font layer.
    void makeDocument(int32_t floaterWrap = 5, int32_t inlineWrap = 0, const QString& textFont = QString());
    void reflow();
    pf::Ref<VXDocumentTextRange> inlineLocation() const;
    pf::Ref<VXInlineElementEditor> inlineEditor();
    pf::Ref<VXFloatingElementEditor> floatingEditor();
    VXTextBox* inlineBox();
    pf::Ref<VXFloatingElement> floater();
    editingtest::RecordingView* view() const { return documentView_->view(); }
    // Runs a drag in the document view (view coordinates), an idle beat of
    // the undo manager after every event, as the event loop gives them.
    void runDrag(VXTracker* tracker, pf::Point from, const std::vector<pf::Point>& moves);
    // Saves, draws with the preview program and reads page 1's words; empty
    // when any step failed (with the failure reported).
    std::vector<PdfWord> drawnWordsOfFirstPage(double* pageHeight = nullptr);
    int undoSteps();

    pf::Ref<VXTarsinDocumentModel> model_;
    std::unique_ptr<editingtest::HeadlessDocumentView> documentView_;
    uint64_t inlineOffset_ = 0;
    int32_t inlineWrap_ = 0;
    int statusAdjustments = 0;
    int deletions = 0;
    std::vector<std::pair<pf::Ref<pf::Array>, uint64_t>> shownGuides;
};

} // namespace objectstest
