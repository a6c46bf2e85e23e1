#pragma once
// The names that archive writers and readers share. They are part of the
// stored format: never change their text.

#include <QString>

inline const QString VXXMLArchiveElementTag = QStringLiteral("archive");
inline const QString VXXMLPooledObjectsElementTag = QStringLiteral("pooled-objects");
inline const QString VXXMLRootElementTag = QStringLiteral("root");
inline const QString VXXMLPooledObjectIDAttribute = QStringLiteral("ref");
inline const QString VXXMLWriterVersion = QStringLiteral("writer-version");
inline const QString VXXMLCompatibilityVersion = QStringLiteral("compatibility-version");
inline const QString VXXMLCreator = QStringLiteral("creator");
inline const QString VXXMLValue = QStringLiteral("value");
inline const QString VXXMLKey = QStringLiteral("key");
inline const QString VXXMLYes = QStringLiteral("yes");
inline const QString VXXMLNo = QStringLiteral("no");
inline const QString VXXMLType = QStringLiteral("type");
inline const QString VXGenericArrayAlementTag = QStringLiteral("element");

// Keys of a binary descriptor {"object": data, "extension": file extension}.
inline const QString VXXMLBinaryObjectDictObjectKey = QStringLiteral("object");
inline const QString VXXMLBinaryObjectDictExtensionKey = QStringLiteral("extension");

// Name of the exceptions the archiver raises for programming errors.
inline const QString VXXMLArchiverError = QStringLiteral("VXXMLArchiverError");
