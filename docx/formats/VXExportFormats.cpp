/*
 * Holds the table of export formats and finds a row by id, by name or by file extension. The table
 * is built on the first call and kept until the program ends, so the references and pointers
 * handed out stay valid. An id without a row throws, while a name or extension that fits none
 * gives null.
 */
#include "docx/formats/VXExportFormats.h"

#include <QFileInfo>

#include <stdexcept>

const std::vector<VXExportFormat>& VXExportFormats()
{
    static const std::vector<VXExportFormat> formats = {
        {VXExportFormatID::PlainText, "txt", "txt", "tarsinExportPlainText:", "&Plain Text…", VXExportPlainText},
        {VXExportFormatID::RTF, "rtf", "rtf", "tarsinExportRTF:", "&RTF…", VXExportRTF},
        {VXExportFormatID::DOCX, "docx", "docx", "tarsinExportWordFormat:", "&Word Format…", VXExportDocx},
        {VXExportFormatID::OPML, "opml", "opml", "tarsinExportOpml:", "&OPML…", VXExportOPML},
        {VXExportFormatID::PDF, "pdf", "pdf", "tarsinExportPDF:", "P&DF…", VXExportPDF},
        {VXExportFormatID::EPUB, "epub", "epub", "tarsinExportEPUB:", "&EPUB…", VXExportEPUB},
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
    // Lowered so that "Report.PDF" finds the "pdf" row; a given name is compared exactly as it
    // stands.
    const QString extension = QFileInfo(outputPath).suffix().toLower();
    for (const VXExportFormat& format : VXExportFormats())
        if (name.isEmpty() ? extension == QLatin1String(format.extension) : name == QLatin1String(format.name))
            return &format;
    return nullptr;
}
