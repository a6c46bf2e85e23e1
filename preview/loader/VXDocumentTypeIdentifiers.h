#pragma once
// The type identifiers of documents as the preview and thumbnail programs
// are told them. The four package types are read as packages (a folder, or
// the folder zipped); every other one, none included, as an old binary
// document.

#include <QString>

inline const QString VXTarsinDocumentDocumentType = QStringLiteral("com.vindar.tarsin.package.document");
inline const QString VXTarsinTemplateDocumentType = QStringLiteral("com.vindar.tarsin.package.template");
inline const QString VXTarsinZippedDocumentDocumentType = QStringLiteral("com.vindar.tarsin.zpackage.document");
inline const QString VXTarsinZippedTemplateDocumentType = QStringLiteral("com.vindar.tarsin.zpackage.template");
inline const QString VXTarsinBinaryDocumentType = QStringLiteral("com.vindar.tarsin.binary.document");

bool VXIsPackageDocumentType(const QString& typeIdentifier);

// What the desktop does not say on the command line, read from the item
// itself: a folder is a package, a file that starts as a zip archive a
// zipped package, anything else an old binary document.
QString VXDocumentTypeIdentifierForPath(const QString& path);
