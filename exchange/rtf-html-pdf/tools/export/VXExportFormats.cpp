#include "exchange/rtf-html-pdf/tools/export/VXExportFormats.h"

#include "exchange/rtf-html-pdf/pdfexport/VXTarsinPDFExporter.h"
#include "exchange/rtf-html-pdf/tools/export/VXLoaderRenderedPages.h"

#include "extensions/preview/loader/VXTarsinDocumentLoaderAndRenderer.h"
#include "model/structures/crossrefs/VXXRefMap.h"

#include <QFileInfo>

namespace {

QString exportPDF(const VXExportRequest& request)
{
    VXTarsinDocumentLoaderAndRenderer* loader = request.loader;
    loader->plannedPages();
    if (pf::Error* error = loader->loadingError())
        return error->localizedDescription();
    VXLoaderRenderedPages pages(loader);
    VXTarsinPDFExporter exporter(&pages);
    exporter.setOutlineSources(loader->autotitleMap(), loader->xrefMap() ? loader->xrefMap()->bookmarksMap() : nullptr,
                               loader);
    exporter.setIncludeBookmarks(request.outlineIncludesBookmarks);
    if (!exporter.exportPDFToPath(request.output, nullptr))
        return exporter.error()->localizedDescription();
    return QString();
}

} // namespace

const std::vector<VXExportFormat>& VXExportFormats()
{
    static const std::vector<VXExportFormat> formats = {
        {"pdf", "pdf", exportPDF},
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
