#pragma once
// Writes a document's laid-out pages into a PDF file: one PDF page per page,
// each of its own size, drawn by our renderer as the page view shows it,
// with the links, cross-references and destinations the pages set, and,
// when asked, an outline of the headings and captions (and bookmarks) and
// the comments as notes a reader opens, each where its text begins.
//
// The file is written beside the destination under no name of its own (a
// hidden name where the file system has no unnamed files, which the next
// export of the destination clears if a kill left it) and takes the
// destination's place only once complete, so a failure, a full disk or a
// killed process leaves what stood there before. A failure is answered as
// such, with the reason in `error`.
//
// The exporter does not own its inputs; the caller keeps the pages and maps
// alive for the whole export.

#include "pdf/pdfexport/VXRenderedPageArray.h"

#include "pf/Error.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class VXAnnotationLocation;
class VXAutotitleMap;
class VXDocumentTextRange;
class VXBookmarksMap;
class VXOperationProgressNotifier;
class VXRenderingDelegate;
class VXTextVariableProvider;

inline const QString VXTarsinPDFExporterErrorDomain = QStringLiteral("VXTarsinPDFExporterErrorDomain");

class VXTarsinPDFExporter {
public:
    enum ErrorCode {
        NoError = 0,
        NoPDFContext = 1,          // nothing could be drawn into a file there
        ExistingFileNotDeleted = 2, // the destination cannot be replaced
        NotCopiedToDestination = 3, // the finished file could not be put in place
    };

    explicit VXTarsinPDFExporter(VXRenderedPageArray* pages) : pages_(pages) {}

    // What the outline is made from; without an autotitle map there is none.
    void setOutlineSources(VXAutotitleMap* autotitles, VXBookmarksMap* bookmarks, VXTextVariableProvider* variables)
    {
        autotitleMap_ = autotitles;
        bookmarksMap_ = bookmarks;
        variableProvider_ = variables;
    }
    void setRenderingDelegate(VXRenderingDelegate* delegate) { renderingDelegate_ = delegate; }
    void setExportOutline(bool on) { exportOutline_ = on; }
    void setIncludeBookmarks(bool on) { includeBookmarks_ = on; }
    // The headings under "Structure", each caption stream's captions and
    // the bookmarks in outline groups of their own.
    void setSeparateTagStreams(bool on) { separateTagStreams_ = on; }
    // The comments and changes of a text range a page shows (the document
    // model answers them); with it the comments become the pages' notes.
    using AnnotationCollector =
        std::function<std::vector<pf::Ref<VXAnnotationLocation>>(const VXDocumentTextRange* range)>;
    void setExportAnnotations(bool on, AnnotationCollector collector)
    {
        exportAnnotations_ = on;
        collectAnnotations_ = std::move(collector);
    }

    // Each page drawn scaled beside the column of its comments' and
    // changes' bubbles (the annotations pane, on its left, `margin` from the
    // page's edge), as the window shows them; the collector answers what a
    // page's texts hold.
    void setDrawAnnotationsPaneBeside(bool on, double margin, AnnotationCollector collector)
    {
        drawAnnotationsPane_ = on;
        annotationsPaneMargin_ = margin;
        collectAnnotations_ = std::move(collector);
    }
    // Printing: the progress phase is "Printing..." and names each page
    // ("Printing page %u"), counted from the first page's number.
    void setPrintingProgress(uint64_t firstPageNumber)
    {
        printingProgress_ = true;
        firstPageNumber_ = firstPageNumber;
    }

    // The whole export; on false, `error` says why and the destination is
    // as it was.
    bool exportPDFToPath(const QString& destination, VXOperationProgressNotifier* notifier);
    // Draws every page (and the outline) into the file at the path.
    bool drawPDFToPath(const QString& path, VXOperationProgressNotifier* notifier);

    pf::Error* error() const { return error_.get(); }
    // The message of a code, or empty for a code we do not have.
    static QString errorStringFromErrorCode(int code);

private:
    // Code 0 clears the error; the details follow the message in brackets.
    void setErrorCode(ErrorCode code, const QString& details = QString());
    bool drawPages(pf::GraphicsContext* context, VXOperationProgressNotifier* notifier);
    void addOutline(pf::GraphicsContext* context, VXOperationProgressNotifier* notifier);
    // The annotation locations of the texts the page shows, placed on it.
    std::vector<pf::Ref<VXAnnotationLocation>> annotationLocationsWithRenderedPage(VXRenderedPage* page) const;
    void addCommentNotes(pf::GraphicsContext* context, VXRenderedPage* page) const;
    void drawPageBesideAnnotationsPane(pf::GraphicsContext* context, VXRenderedPage* page) const;

    VXRenderedPageArray* pages_;
    VXAutotitleMap* autotitleMap_ = nullptr;
    VXBookmarksMap* bookmarksMap_ = nullptr;
    VXTextVariableProvider* variableProvider_ = nullptr;
    VXRenderingDelegate* renderingDelegate_ = nullptr;
    bool exportOutline_ = true;
    bool includeBookmarks_ = false;
    bool separateTagStreams_ = false;
    bool exportAnnotations_ = false;
    bool drawAnnotationsPane_ = false;
    double annotationsPaneMargin_ = 0;
    bool printingProgress_ = false;
    uint64_t firstPageNumber_ = 1;
    AnnotationCollector collectAnnotations_;
    pf::Ref<pf::Error> error_;
    QString details_;   // of the error, without its message
};
