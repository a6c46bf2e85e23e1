#pragma once
// The formats a whole document is exported in, one row each: what names
// the format (its id for code and menus, its name for --format, the file
// extension that chooses it when no name is given) and its one entry point,
// which reads the format's options from the document (VXDocumentExports.h).
// The window's export commands and every program that exports without a
// window go through these rows; a new format is a new row and its exporter.

#include "docx/formats/VXDocumentExports.h"

#include <QString>

#include <vector>

enum class VXExportFormatID { RTF, DOCX, PDF, EPUB, PlainText, OPML };

struct VXExportFormat {
    VXExportFormatID id;
    const char* name;
    const char* extension;
    bool (*exportDocument)(VXExportSource& source, const VXExportChoices& choices, const QString& path,
                           pf::Ref<pf::Error>* outError);
};

const std::vector<VXExportFormat>& VXExportFormats();
const VXExportFormat& VXExportFormatWithID(VXExportFormatID id);
// The row named so, or the row of the path's extension when the name is
// empty; none when neither fits.
const VXExportFormat* VXExportFormatFor(const QString& name, const QString& outputPath);
