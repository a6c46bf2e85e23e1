#pragma once
// The formats a whole document is exported in, one row each: what names
// the format (its id for code, its name for --format, the file extension
// that chooses it when no name is given, the window's command and its title
// in the Export menu) and its one entry point, which reads the format's
// options from the document (VXDocumentExports.h). The Export menu lists the
// rows in their order; the window's export commands and every program that
// exports without a window go through them, so a new format is a new row
// and its exporter (and, in the window, the panel that asks its options).

#include "docx/formats/VXDocumentExports.h"

#include <QString>

#include <vector>

enum class VXExportFormatID { PlainText, RTF, DOCX, OPML, PDF, EPUB };

struct VXExportFormat {
    VXExportFormatID id;
    const char* name;
    const char* extension;
    const char* command;
    const char* menuTitle;
    bool (*exportDocument)(VXExportSource& source, const VXExportChoices& choices, const QString& path,
                           pf::Ref<pf::Error>* outError);
};

const std::vector<VXExportFormat>& VXExportFormats();
const VXExportFormat& VXExportFormatWithID(VXExportFormatID id);
// The row named so, or the row of the path's extension when the name is
// empty; none when neither fits.
const VXExportFormat* VXExportFormatFor(const QString& name, const QString& outputPath);
