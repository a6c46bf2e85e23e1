#pragma once
// Scanning a DOCX file's temporary citations into formatted citations and a
// bibliography through the reference manager, and unscanning one. Each
// writes a new file beside the original ("paper.docx-scanned.docx",
// "paper.docx-unscanned.docx"), whole or not at all; the original is only
// read. The citation style is the one a scan of the file used before (kept
// in the custom document property "TarsinCitationStyle"), else the one
// given. The citations are in the file's default language, else in the
// locale given. Both run off the main thread: they read and write files and the
// scan waits for the formatter.

#include "libraries/references/VXReferenceManager.h"

#include <QString>

inline const QString kDXBSCitationStyleProperty = QStringLiteral("TarsinCitationStyle");

struct VXDocxCitationScanOutcome {
    bool written = false;
    QString path;      // the file written
    QString message;   // for the person: why nothing was written, or what to know
};

QString VXDocxScannedPath(const QString& path);
QString VXDocxUnscannedPath(const QString& path);

VXDocxCitationScanOutcome VXScanDocxCitations(const QString& path, VXReferenceManager& manager, const QString& styleName,
                                              const QString& locale = QStringLiteral("en-US"));
VXDocxCitationScanOutcome VXUnscanDocxCitations(const QString& path);
