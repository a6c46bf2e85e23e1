#pragma once
// One document read for showing only, as the preview and thumbnail programs
// need it: no window, no undo, no editing, never saved. It reads a package
// (folder or zipped) or an old binary document, lays the text out once
// through the registered layout (twice when cross-references changed on the
// way) and draws the planned pages into a PDF or an image context. It
// answers what layout, rendering and the cross-reference map ask of a
// document itself.
//
// Reading never throws: what went wrong is kept (loadingError) and the
// loader then holds no text model, plans no page and draws nothing. Without
// a registered layout no page is planned either.

#include "document/flow/VXLayoutProcessOwner.h"
#include "document/model/VXDocumentExportSettings.h"
#include "document/flow/VXRenderedPage.h"
#include "document/flow/VXTextVariableProvider.h"
#include "document/flow/VXXRefMapOwner.h"
#include "document/model/VXExportSource.h"

#include "foundation/records/VXTextRecords.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/FileWrapper.h"
#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/Object.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

class VXAutotitleMap;
class VXEPUBSetup;
class VXDocumentStyleEnvironment;
class VXEditableTextModel;
class VXPageMap;
class VXRefreshRangeArray;
class VXTarsinDocumentInfo;
class VXTarsinDocumentSetup;
class VXTextModel;
class VXTrackChangesDisplayMode;
class VXXRefMap;

// What one document may lay out to be shown: laying text out costs about
// 160 bytes a character of ordinary text (a long paragraph no more: its
// glyphs are made a stretch at a time), so these keep a flow within about a
// gigabyte. The paragraph bound holds for every document; the text bound
// for a flow that lays the whole text out (every page shown, or pages that
// need the whole flow): the first pages of a longer document are laid out
// alone and shown. Past a bound the document is "too large to show".
// Paragraphs of real documents hold some thousands of characters.
inline constexpr uint64_t VXPreviewMaximumParagraphLength = 2'000'000;
inline constexpr uint64_t VXPreviewMaximumTextLength = 32'000'000;
// How much of a large main text's markup is read for each page shown (and
// the few after it that settle it) when only the first pages are shown: a
// page of a book takes some 10 KB.
inline constexpr uint64_t kShownTextBytesPerPage = 128 * 1024;

class VXTarsinDocumentLoaderAndRenderer : public pf::Object,
                                          public VXLayoutProcessOwner,
                                          public VXTextVariableProvider,
                                          public VXXRefMapOwner,
                                          public VXExportSource {
public:
    // What a page is drawn with: its background, then its content with the
    // bars of tracked changes; no editor marks.
    static constexpr uint32_t kRenderOptions =
        VXRenderOptionPageBackground | VXRenderOptionPageContent | VXRenderOptionRevisionBars;
    // The size answered when there is no page.
    static constexpr double kNoPageSide = 100;

    // Reads the document at the path (the program has run its start-up,
    // VXPreviewStartUp); the type identifier chooses between
    // the package and the old binary reading.
    static pf::Ref<VXTarsinDocumentLoaderAndRenderer> initWithFilePathUti(const QString& path, const QString& uti);
    // The same for showing only the first `pagesShown` pages (setPagesShown):
    // a large main text is then read only as far as they may need, and read
    // whole should the flow need more of it (VXShownTextCut.h).
    static pf::Ref<VXTarsinDocumentLoaderAndRenderer> initWithFilePathUtiPagesShown(const QString& path, const QString& uti,
                                                                                     uint64_t pagesShown);

    // Why nothing was read (the description names the file), or none.
    pf::Error* loadingError() const { return loadingError_.get(); }
    bool hasDocument() const { return textModel_ != nullptr; }

    // The pages, laid out on the first call and kept. None when the flow
    // they need would lay out more than the text bound: loadingError then
    // says so.
    pf::Array* plannedPages();
    // Says, before the first flow, that only the first `count` pages will be
    // drawn (0: every page, the default): the flow then stops once two more
    // pages have begun, where nothing later can change those pages, unless
    // they may show what only the whole flow knows (a reference to a target
    // further on, the number of pages), when the whole text is flowed.
    void setPagesShown(uint64_t count) { pagesShown_ = count; }
    // The most characters a flow of the whole text may lay out
    // (VXPreviewMaximumTextLength unless told otherwise).
    void setWholeFlowTextBound(uint64_t characters) { wholeFlowTextBound_ = characters; }
    // The first planned page's size in points; kNoPageSide square without one.
    pf::Size firstPageSize() { return pageSizeAtIndex(0); }
    // The same for the planned page at the zero-based index.
    pf::Size pageSizeAtIndex(uint64_t index);

    // Draws the pages, one PDF page each with its own size, at most the
    // limit (0: every page); answers how many were drawn.
    uint64_t renderToPDFContext(pf::GraphicsContext* context, uint64_t pageLimit);
    // The whole document into the PDF: every page, then the outline of its
    // headings and captions (and bookmarks when asked), each entry opening
    // its item's page; answers how many pages were drawn.
    uint64_t renderDocumentToPDFContext(pf::GraphicsContext* context, bool outlineIncludesBookmarks);
    // Draws the page at the zero-based index (the first by default) at the
    // origin of the context as the caller set it up (scaled, typically);
    // answers whether there was one.
    bool renderToThumbnailContext(pf::GraphicsContext* context, uint64_t pageIndex = 0);
    uint64_t renderPlannedPagesInContext(const pf::Array* pages, pf::GraphicsContext* context, uint64_t pageLimit,
                                         bool isPDFContext);
    // One layout of the text: the ranges to set again, the damage since the
    // old pages, and those pages (none for a first flow); with mayStopEarly
    // it ends once the pages shown are settled.
    pf::Ref<pf::Array> flowTextDemageOldPages(VXRefreshRangeArray* refreshRanges, VXTextModelDemage demage,
                                              const pf::Array* oldPages, bool mayStopEarly = false);

    // ---- VXLayoutProcessOwner ----
    uint64_t lastFlowPageCount() const override { return lastFlowPageCount_; }
    VXAutotitleMap* autotitleMap() const override { return autotitleMap_.get(); }
    VXNoteStreamContainer* noteStreamContainer() const override;

    // ---- VXTextVariableProvider ----
    QDateTime creationDate() const override { return creationDate_; }
    QDateTime openingDate() const override { return openingDate_; }
    QString getVariableStringWithIndex(uint64_t index) const override;
    // Nothing ever changes a document that is only shown.
    uint64_t changeCount() const override { return 0; }

    // ---- VXXRefMapOwner ----
    VXAutotitleConfiguration* autotitleConfiguration() const override;
    VXTextVariableProvider* variableProvider() override { return this; }
    QString pageNumberStringForOffset(uint64_t offset) const override;
    const pf::AttributedString* documentAttributedString() const override;

    VXEditableTextModel* textModel() const override { return textModel_.get(); }
    VXTarsinDocumentSetup* documentSetup() const override { return documentSetup_.get(); }
    VXTarsinDocumentInfo* documentInfo() const override { return documentInfo_.get(); }
    // The EPUB setup the document keeps; none when it has none.
    VXEPUBSetup* epubSetup() const { return epubSetup_.get(); }
    VXPageMap* pageMap() const override { return pageMap_.get(); }
    VXXRefMap* xrefMap() const override { return xrefMap_.get(); }

    // ---- VXExportSource ----
    VXDocumentExportSettings exportSettings() const override { return exportSettings_; }
    pf::Array* exportPages(pf::Ref<pf::Error>* outError) override;
    // The stored list of the document's authors while changes are tracked;
    // otherwise, or when it keeps none, the authors of the text's changes
    // in the order of their first change, so that changes the text holds
    // stay revisions of an exported file.
    const pf::Array* exportChangeAuthors() override;
    // The floating elements stay where the text holds them.
    pf::Ref<VXOffsetMappedArray> floatingElementsMapForExport() override;
    VXEPUBSetup* exportEPUBSetup() const override { return epubSetup_.get(); }
    VXTrackChangesDisplayMode* trackChangesDisplayMode() const override;
    pf::Ref<VXRenderedPage> exportRenderedPage(const VXPlannedPage* page) override;
    // Those of the main text; headers, footers, notes, table cells and text
    // boxes are not looked through.
    std::vector<pf::Ref<VXAnnotationLocation>> exportAnnotationLocations(const VXDocumentTextRange* range) override;
    std::vector<VXTableOfContentsPlace> exportTablesOfContents() override;

    const char* className() const override { return "VXTarsinDocumentLoaderAndRenderer"; }

private:
    void loadDocumentFromFileUti(const QString& path, const QString& uti);
    void loadDocumentFromFilePackage(const QString& path);
    void loadDocumentFromBinaryFile(const QString& path);
    void loadPackageWrapper(const pf::FileWrapper* package, const QString& path);
    struct PackageRead {
        pf::Ref<pf::MutableDictionary> dictionary;
        pf::Ref<VXDocumentStyleEnvironment> environment;
        pf::Ref<pf::Error> error;
        int64_t formatVersionDelta = 0;
        bool textWasCut = false;
        bool mayShowPageCount = true;
    };
    // One read of the package, its main text cut after about `textBudget`
    // bytes (0: whole).
    static PackageRead readPackage(const pf::FileWrapper* package, bool readInPieces, uint64_t textBudget);
    void readWholeText();
    void loadDocumentDictionary(const pf::Dictionary* dictionary, const VXTextModel* storedTextModel,
                                VXDocumentStyleEnvironment* environment);
    void setupMaps();
    void performPostRenderingPass(const pf::Array* pages);
    void fail(const QString& path, const QString& reason);
    // Whether the text read may be shown; when not, the loader fails.
    bool withinShowingBudget(const QString& path);
    // Before a flow of the whole text: whether the text is within the
    // bound; when not, loadingError says so (the text model stays).
    bool wholeTextMayBeLaidOut();

    pf::Ref<VXEditableTextModel> textModel_;
    QDateTime creationDate_;
    QDateTime openingDate_;
    pf::Ref<VXTarsinDocumentSetup> documentSetup_;
    pf::Ref<VXTarsinDocumentInfo> documentInfo_;
    pf::Ref<VXEPUBSetup> epubSetup_;
    VXDocumentExportSettings exportSettings_;
    pf::Ref<VXTrackChangesDisplayMode> trackChangesDisplayMode_;
    pf::Ref<pf::Array> storedChangeAuthors_;
    pf::Ref<pf::Array> changeAuthors_;   // made on first use
    pf::Ref<VXAutotitleMap> autotitleMap_;
    pf::Ref<VXXRefMap> xrefMap_;
    pf::Ref<VXPageMap> pageMap_;
    uint64_t lastFlowPageCount_ = 0;
    pf::Ref<pf::Array> plannedPages_;
    pf::Ref<pf::Error> loadingError_;
    uint64_t pagesShown_ = 0;
    uint64_t wholeFlowTextBound_ = VXPreviewMaximumTextLength;
    QString documentPath_;   // as the failures name it
    bool mayShowPageCount_ = true;
    QString documentUti_;
    // Whether the main text may be read in part (for the first pages shown),
    // and whether it was.
    bool mayCutText_ = false;
    bool textWasCut_ = false;
    bool flowStoppedEarly_ = false;   // the last flow ended before the text did

};
