/*
 * Writes a loaded document as PDF or EPUB and picks the format for a request. Each table row pairs
 * a name and an extension with an export function; VXExportFormatFor finds the row, and the caller
 * runs its function. Both functions first have the loader plan its pages, give up if it holds a
 * loading error, then gather what their exporter needs from the loader and write to the requested
 * path. The loader belongs to the caller and must outlive the run.
 */
#include "exchange/rtf-html-pdf/tools/export/VXExportFormats.h"

#include "exchange/rtf-html-pdf/epub/VXEPUBExporter.h"
#include "exchange/rtf-html-pdf/epub/VXEPUBSetupPreparation.h"
#include "exchange/rtf-html-pdf/pdfexport/VXTarsinPDFExporter.h"
#include "exchange/rtf-html-pdf/tools/export/VXLoaderRenderedPages.h"

#include "exchange/docx/export/VXDXEFloatingElementsMap.h"

#include "extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "document/setup/VXTarsinDocumentInfo.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "model/structures/crossrefs/VXXRefMap.h"
#include "model/structures/revisions/VXAnnotationCollection.h"
#include "model/structures/textmodel/VXEditableTextModel.h"
#include "model/text/locations/VXDocumentTextRange.h"

#include <QFileInfo>

namespace {

// The comments and changes in a stretch of the main text a page shows.
// Those of headers, footers, notes, table cells and text boxes are not
// looked for.
VXTarsinPDFExporter::AnnotationCollector mainTextAnnotations(VXTarsinDocumentLoaderAndRenderer* loader)
{
    // The loader is captured as a plain pointer and its text model is fetched at each call, so the
    // collector may be used only while the loader lives.
    return [loader](const VXDocumentTextRange* range) -> std::vector<pf::Ref<VXAnnotationLocation>> {
        VXEditableTextModel* model = loader->textModel();
        VXDocumentPart* part = range ? range->documentPart() : nullptr;
        if (!model || !part || !part->isMainColumn() || range->inlineType() != kILT_None || range->isTableLocation())
            return {};
        // A text location is not used as an offset directly: its fine offset is taken out first,
        // and with the length it makes the plain range that is searched in the model's text.
        const VXTextLocationRange plain = range->range();
        return collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
            model->text(), pf::makeRange(VXTextLocationGetFineOffset(plain.location), plain.length), part,
            model->autotitleConfiguration());
    };
}

QString exportPDF(const VXExportRequest& request)
{
    VXTarsinDocumentLoaderAndRenderer* loader = request.loader;
    // Called for its effect, as the loader arrives read but not laid out. The error check comes
    // after it, so a failure recorded while reading or since then stops the export.
    loader->plannedPages();
    if (pf::Error* error = loader->loadingError())
        return error->localizedDescription();
    VXLoaderRenderedPages pages(loader);
    VXTarsinPDFExporter exporter(&pages);
    exporter.setOutlineSources(loader->autotitleMap(), loader->xrefMap() ? loader->xrefMap()->bookmarksMap() : nullptr,
                               loader);
    exporter.setIncludeBookmarks(request.outlineIncludesBookmarks);
    if (request.comments)
        exporter.setExportAnnotations(true, mainTextAnnotations(loader));
    if (!exporter.exportPDFToPath(request.output, nullptr))
        return exporter.error()->localizedDescription();
    return QString();
}

// The document's EPUB setup completed for this export, and the book.
QString exportEPUB(const VXExportRequest& request)
{
    VXTarsinDocumentLoaderAndRenderer* loader = request.loader;
    loader->plannedPages();
    if (pf::Error* error = loader->loadingError())
        return error->localizedDescription();
    VXEPUBSetupSources sources;
    sources.stored = loader->epubSetup();
    sources.documentText = loader->documentAttributedString();
    sources.noteStreamContainer = loader->noteStreamContainer();
    sources.styleSet = loader->textModel() ? loader->textModel()->styleSet() : nullptr;
    sources.documentFilePath = request.document;
    if (VXTarsinDocumentInfo* info = loader->documentInfo()) {
        sources.author = info->variableWithIndex(2);
        sources.category = info->category();
    }
    sources.bindingDirection = loader->documentSetup() ? loader->documentSetup()->bindingDirection() : nullptr;
    // The export input below holds bare pointers to this setup and to the floating-object map, so
    // both references must stay in scope until exportToPath returns.
    pf::Ref<VXEPUBSetup> setup = VXPreparedEPUBSetup(sources);
    VXEPUBExportInput input;
    input.setup = setup.get();
    input.documentText = sources.documentText;
    input.styleSet = sources.styleSet;
    input.referencePaperSize = loader->documentSetup() ? loader->documentSetup()->paperSize() : pf::Size{612, 792};
    input.autotitleConfiguration = loader->autotitleConfiguration();
    input.autotitleMap = loader->autotitleMap();
    input.variableProvider = loader;
    input.noteStreamContainer = sources.noteStreamContainer;
    // A floating object goes before the first paragraph of its page, as in
    // a DOCX file.
    const pf::Ref<VXOffsetMappedArray> floating =
        VXDXEFloatingElementsMap::textHasFloatingElements(input.documentText)
            ? VXDXEFloatingElementsMap::mapForText(input.documentText, loader->pageMap(), loader->plannedPages())
            : nullptr;
    input.floatingElementsMap = floating.get();
    VXEPUBExporter exporter(input);
    pf::Ref<pf::Error> error;
    if (!exporter.exportToPath(request.output, &error))
        return error->localizedDescription();
    return QString();
}

} // namespace

const std::vector<VXExportFormat>& VXExportFormats()
{
    // The table is built on first use and lives until the program ends, so pointers to its rows
    // stay valid.
    static const std::vector<VXExportFormat> formats = {
        {"pdf", "pdf", exportPDF},
        {"epub", "epub", exportEPUB},
    };
    return formats;
}

const VXExportFormat* VXExportFormatFor(const QString& name, const QString& outputPath)
{
    const QString extension = QFileInfo(outputPath).suffix().toLower();
    for (const VXExportFormat& format : VXExportFormats())
        if (name.isEmpty() ? extension == QLatin1String(format.extension) : name == QLatin1String(format.name))
            return &format;
    return nullptr;
}
