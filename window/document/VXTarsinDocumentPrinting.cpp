// Printing a document: the desktop's print dialog chooses the printer, the
// copies and the pages (the printer and copies, kept with the document, are
// its first choice the next time); the pages are drawn as the window shows them into
// one PDF file (each page at its own size and orientation), which the print
// system takes. The file lives in a private temporary folder only while it
// is handed over.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXTarsinDocumentErrors.h"
#include "window/printing/VXDocumentPrintPanel.h"
#include "window/printing/VXStoredPrintChoices.h"
#include "window/sheets/VXProgressPanel.h"

#include "pdf/pdfexport/VXRenderedPageArray.h"
#include "pdf/pdfexport/VXTarsinPDFExporter.h"
#include "rendering/page/VXChangeMarks.h"
#include "rendering/page/VXPrintRenderingDelegate.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/zip/VXPrivateTemporaryFolder.h"
#include "foundation/zip/VXZipException.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/ui/Alert.h"
#include "pf/ui/Printing.h"

#include <algorithm>

namespace {

// Takes a document from the print command to the print system. printShowingPrintPanel() settles
// the job's settings, with or without the dialog, and hands them to printPages(), which draws the
// chosen pages to a PDF through VXPrintedPages and the exporter and then submits it. The dialog
// and the submission can each be replaced by a function kept in a static slot; an empty slot means
// the desktop's own. Page numbers are 1-based in the settings and 0-based in VXPrintedPages. The
// planned pages of the model are the shared source, so pending edits have to be flushed before
// they are counted.
VXTarsinDocument::PrintPanelRunner& printPanelRunner()
{
    static VXTarsinDocument::PrintPanelRunner runner;
    return runner;
}

// Empty until setPrintJobSubmitter() fills it; one slot serves all documents.
VXTarsinDocument::PrintJobSubmitter& printJobSubmitter()
{
    static VXTarsinDocument::PrintJobSubmitter submitter;
    return submitter;
}

// The pages from `first` (0-based) to `last` of the document's last flow.
class VXPrintedPages : public VXRenderedPageArray {
public:
    // Keeps plain pointers to the model and the change marks, so both must outlive this object.
    // The first page must not lie after the last, since the count is an unsigned difference.
    VXPrintedPages(VXTarsinDocumentModel* model, uint64_t first, uint64_t last, VXChangeMarks* changeMarks)
        : model_(model), first_(first), last_(last), changeMarks_(changeMarks)
    {
    }
    // Both ends belong to the range: first 2 and last 4 make 3 pages.
    uint64_t pageCount() override { return last_ - first_ + 1; }
    pf::Ref<VXRenderedPage> renderedPageWithIndex(uint64_t index) override
    {
        // The page list is asked for anew on each call and the index checked against its present
        // length, so a list that has become shorter gives null and not a read past its end.
        pf::Array* pages = model_->plannedPages();
        const uint64_t at = first_ + index;
        auto* page = pages && at <= last_ && at < pages->count() ? dynamic_cast<VXPlannedPage*>(pages->objectAtIndex(at))
                                                                  : nullptr;
        pf::Ref<VXRenderedPage> rendered = page ? page->makeRenderedPage(model_) : nullptr;
        // Marks are put on each page as it is made, with the same object the rendering delegate
        // uses.
        if (rendered)
            changeMarks_->markPage(rendered.get());
        return rendered;
    }

private:
    VXTarsinDocumentModel* model_;
    uint64_t first_;
    uint64_t last_;
    VXChangeMarks* changeMarks_;
};

// The room left of a printed page's comments, within what printers print.
constexpr double kPrintedAnnotationsPaneMargin = 18;

uint64_t plannedPageCount(VXTarsinDocumentModel* model)
{
    // Lays the text out only when there are no pages yet; an existing layout is counted as it
    // stands. The list is then fetched again, because the flow may have created it.
    if (!model->plannedPages() || model->plannedPages()->count() == 0)
        model->flowTextAndUpdateXrefs();
    return model->plannedPages() ? model->plannedPages()->count() : 0;
}

} // namespace

void VXTarsinDocument::setPrintPanelRunner(PrintPanelRunner runner) { printPanelRunner() = std::move(runner); }

void VXTarsinDocument::setPrintJobSubmitter(PrintJobSubmitter submitter) { printJobSubmitter() = std::move(submitter); }

VXDocumentPrintPanel& VXTarsinDocument::printPanelAccessory()
{
    // Made at the first printing and then kept with the document, so later dialogs use the same
    // accessory.
    if (!printPanelAccessory_)
        printPanelAccessory_ = std::make_unique<VXDocumentPrintPanel>();
    return *printPanelAccessory_;
}

void VXTarsinDocument::printShowingPrintPanel(bool showPanel)
{
    // Edits still pending must reach the model first, or the page count and the printout would
    // lack them.
    flushChanges();
    const uint64_t pageCount = plannedPageCount(documentModel_.get());
    pf::ui::PrintJobSettings settings;
    // The dialog needs a range with at least one page, even for an empty document. printPages()
    // counts again and refuses a document without pages.
    settings.lastPage = int(std::max<uint64_t>(pageCount, 1));
    // The printer and copies of the last printing, kept with the document.
    VXStoredPrintChoices::presetJobSettings(documentModel_->storedPrintInfo(), &settings);
    // Without the dialog all pages are printed, using the printer choices stored in the document.
    if (showPanel) {
        VXDocumentPrintPanel& accessory = printPanelAccessory();
        accessory.setPrintMarkers(documentModel_->printPrintMarkers());
        pf::ui::PrintPanelOptions options;
        options.title = VXLocalizedString("Print “%1”").arg(displayName());
        options.pageCount = settings.lastPage;
        options.accessory = accessory.view();
        options.accessoryTitle = VXLocalizedString("Document");
        const bool accepted = printPanelRunner() ? printPanelRunner()(this, options, &settings)
                                                 : pf::ui::runPrintPanel(textEditorWindow(), options, &settings);
        // A cancelled dialog leaves the document untouched, since its choices are written to the
        // model only below.
        if (!accepted)
            return;
        // Kept before the pages are drawn, so the choices are remembered even if the printing then
        // fails.
        documentModel_->setPrintPrintMarkers(accessory.printMarkers());
        documentModel_->setStoredPrintInfo(
            VXStoredPrintChoices::settingsWithJob(documentModel_->storedPrintInfo(), settings).get());
    }
    pf::Ref<pf::Error> error;
    if (printPages(settings, &error)) {
        noteDocumentWritten(QStringLiteral("printout"));
        return;
    }
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = VXLocalizedString("The document could not be printed");
    alert.informativeText = VXErrorReason(error.get());
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal(textEditorWindow());
}

bool VXTarsinDocument::printPages(pf::ui::PrintJobSettings settings, pf::Ref<pf::Error>* outError,
                                  VXOperationProgressNotifier* progress)
{
    // Logs the reason, fills the caller's error if one is wanted, and returns false, so that each
    // failing step can end with a single return statement.
    auto fail = [outError](const QString& reason) {
        VXLog_message(1, QStringLiteral("Printing error: %1").arg(reason));
        if (outError)
            *outError = VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError, reason);
        return false;
    };
    const uint64_t pageCount = plannedPageCount(documentModel_.get());
    if (pageCount == 0)
        return fail(VXLocalizedString("the document has no pages"));
    // A range past the end prints up to the last page.
    const int last = int(pageCount);
    // The end is clamped before the start, because the start is limited by the corrected end. In a
    // document of 12 pages, 15 to 20 becomes 12 to 12, and 5 to 3 becomes 3 to 3, so the range
    // holds at least one page.
    settings.lastPage = std::clamp(settings.lastPage, 1, last);
    settings.firstPage = std::clamp(settings.firstPage, 1, settings.lastPage);
    try {
        // Declared first and so destroyed last: the PDF has to exist until the submission below
        // has returned.
        VXPrivateTemporaryFolder folder;
        const QString pdf = folder.item(QStringLiteral("printed.pdf"));
        // Tracked changes print as the window shows them.
        VXChangeMarks changeMarks = VXChangeMarks::ofExportSource(*documentModel_);
        // Changes to 0-based pages: 3 to 5 in the settings is 2 to 4 here, which makes three
        // pages.
        VXPrintedPages pages(documentModel_.get(), uint64_t(settings.firstPage - 1), uint64_t(settings.lastPage - 1),
                             &changeMarks);
        VXTarsinPDFExporter exporter(&pages);
        exporter.setExportOutline(false);
        VXPrintRenderingDelegate delegate(documentModel_->printPrintMarkers());
        // The delegate and the page array share one set of marks, so page content and drawing
        // agree about the tracked changes.
        delegate.setChangeMarks(&changeMarks);
        exporter.setRenderingDelegate(&delegate);
        // The comments stand beside their pages as the window shows them.
        if (documentModel_->annotationsPaneVisible())
            exporter.setDrawAnnotationsPaneBeside(true, kPrintedAnnotationsPaneMargin,
                                                  [model = documentModel_.get()](const VXDocumentTextRange* range) {
                                                      return model->exportAnnotationLocations(range);
                                                  });
        exporter.setPrintingProgress(uint64_t(settings.firstPage));
        // A caller may watch the progress itself; otherwise the shared progress panel shows it.
        VXOperationProgressNotifier* notifier = progress ? progress : VXProgressPanel::sharedPanel();
        notifier->operationDidStart(VXLocalizedString("Printing"));
        const bool drawn = exporter.exportPDFToPath(pdf, notifier);
        // Reported before the result is looked at, so the progress display is ended for pages that
        // could not be drawn too.
        notifier->operationDidFinish();
        if (!drawn)
            return fail(exporter.error() ? VXErrorReason(exporter.error()) : VXLocalizedString("the pages could not be drawn"));
        QString reason;
        const bool sent = printJobSubmitter() ? printJobSubmitter()(pdf, displayName(), settings, &reason)
                                              : pf::ui::submitPDFPrintJob(pdf, displayName(), settings, &reason);
        // The submitter's own reason is preferred; the general sentence is used only when it gave
        // none.
        return sent || fail(reason.isEmpty() ? VXLocalizedString("the printer did not take the pages") : reason);
    } catch (const VXZipException& failure) {
        return fail(failure.reason());
    }
}
