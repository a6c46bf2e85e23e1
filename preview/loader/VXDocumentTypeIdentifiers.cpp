#include "preview/loader/VXDocumentTypeIdentifiers.h"

#include <QFile>
#include <QFileInfo>

bool VXIsPackageDocumentType(const QString& typeIdentifier)
{
    return typeIdentifier == VXTarsinDocumentDocumentType || typeIdentifier == VXTarsinTemplateDocumentType ||
           typeIdentifier == VXTarsinZippedDocumentDocumentType || typeIdentifier == VXTarsinZippedTemplateDocumentType;
}

QString VXDocumentTypeIdentifierForPath(const QString& path)
{
    const QFileInfo item(path);
    if (item.isDir())
        return VXTarsinDocumentDocumentType;
    // Only a regular file is opened to look at its start: opening a pipe
    // would wait for a writer for ever. Anything else is refused when read.
    if (!item.isFile())
        return VXTarsinBinaryDocumentType;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4))
        return VXTarsinZippedDocumentDocumentType;
    return VXTarsinBinaryDocumentType;
}
