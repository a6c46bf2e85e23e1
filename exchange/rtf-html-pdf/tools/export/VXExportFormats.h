#pragma once
// The formats the export program writes, one row each: the name given
// with --format, the file extension that chooses it when no format is
// given, and the export itself.

#include <QString>

#include <vector>

class VXTarsinDocumentLoaderAndRenderer;

struct VXExportRequest {
    VXTarsinDocumentLoaderAndRenderer* loader = nullptr;   // read, not laid out yet
    QString document;   // the path read
    QString output;
    bool outlineIncludesBookmarks = false;
    bool comments = false;   // the comments as notes of the pages (PDF)
};

struct VXExportFormat {
    const char* name;
    const char* extension;
    // Answers an empty string on success, otherwise the reason.
    QString (*run)(const VXExportRequest& request);
};

const std::vector<VXExportFormat>& VXExportFormats();
// The row named so, or the row of the path's extension when the name is
// empty; none when neither fits.
const VXExportFormat* VXExportFormatFor(const QString& name, const QString& outputPath);
