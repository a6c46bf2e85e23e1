#pragma once
// The type identifiers a document is read as, beside the package types the
// preview programs share, and the file extensions the document writes.

#include "preview/loader/VXDocumentTypeIdentifiers.h"

#include <QString>

inline const QString VXTarsinDocumentDocumentType_OLD = VXTarsinBinaryDocumentType;
inline const QString VXTarsinTemplateDocumentType_OLD = QStringLiteral("com.vindar.tarsin.binary.template");
inline const QString VXOPMLDocumentType = QStringLiteral("com.vindar.opml");
inline const QString VXWordDocumentType = QStringLiteral("com.microsoft.word.doc");
inline const QString VXDOCXDocumentType = QStringLiteral("org.openxmlformats.wordprocessingml.document");
// The desktop's uniform types of the formats read through the platform.
inline const QString VXPlainTextDocumentType = QStringLiteral("public.plain-text");
inline const QString VXRTFDocumentType = QStringLiteral("public.rtf");
inline const QString VXHTMLDocumentType = QStringLiteral("public.html");
inline const QString VXRTFDDocumentType = QStringLiteral("com.apple.rtfd");

inline const QString VXTarsinDocumentExtension = QStringLiteral("tarsin");
inline const QString VXTarsinTemplateExtension = QStringLiteral("tartem");

bool VXIsTemplateDocumentType(const QString& type);
// The type of a file as its name and first bytes tell it: what the desktop
// would say when it hands us a file to open.
QString VXDocumentTypeForFileAtPath(const QString& path);
