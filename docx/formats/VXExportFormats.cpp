#include "docx/formats/VXExportFormats.h"

#include <QFileInfo>

#include <stdexcept>

const std::vector<VXExportFormat>& VXExportFormats()
{
    static const std::vector<VXExportFormat> formats = {
        {VXExportFormatID::RTF, "rtf", "rtf", VXExportRTF},
        {VXExportFormatID::DOCX, "docx", "docx", VXExportDocx},
        {VXExportFormatID::PDF, "pdf", "pdf", VXExportPDF},
        {VXExportFormatID::EPUB, "epub", "epub", VXExportEPUB},
        {VXExportFormatID::PlainText, "txt", "txt", VXExportPlainText},
        {VXExportFormatID::OPML, "opml", "opml", VXExportOPML},
    };
    return formats;
}

const VXExportFormat& VXExportFormatWithID(VXExportFormatID id)
{
    for (const VXExportFormat& format : VXExportFormats())
        if (format.id == id)
            return format;
    throw std::out_of_range("no export format of that id");
}

const VXExportFormat* VXExportFormatFor(const QString& name, const QString& outputPath)
{
    const QString extension = QFileInfo(outputPath).suffix().toLower();
    for (const VXExportFormat& format : VXExportFormats())
        if (name.isEmpty() ? extension == QLatin1String(format.extension) : name == QLatin1String(format.name))
            return &format;
    return nullptr;
}
