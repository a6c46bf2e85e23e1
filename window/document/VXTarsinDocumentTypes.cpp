/*
 * Maps a path to a type identifier, by extension first. Only the two extensions the program writes
 * need a look at the disk, where a directory, an old archive and any other file give three
 * different types.
 */
#include "window/document/VXTarsinDocumentTypes.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool startsAsOldArchive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A shorter file just yields fewer bytes, and an empty one matches nothing. The first marker
    // must open the file; the other two may follow a few leading bytes, and at 11 characters fit
    // up to offset 5.
    const QByteArray head = file.read(16);
    return head.startsWith("bplist00") || head.contains("streamtyped") || head.contains("typedstream");
}

} // namespace

bool VXIsTemplateDocumentType(const QString& type)
{
    return type == VXTarsinTemplateDocumentType || type == VXTarsinZippedTemplateDocumentType ||
           type == VXTarsinTemplateDocumentType_OLD;
}

QString VXDocumentTypeForFileAtPath(const QString& path)
{
    const QFileInfo info(path);
    // Only the part after the last dot counts, in any case: "notes.v2.DOCX" gives "docx".
    const QString extension = info.suffix().toLower();
    if (extension == VXTarsinDocumentExtension || extension == VXTarsinTemplateExtension) {
        const bool isTemplate = extension == VXTarsinTemplateExtension;
        // Asked before the content check, because a directory can't be opened and read as a file.
        if (info.isDir())
            return isTemplate ? VXTarsinTemplateDocumentType : VXTarsinDocumentDocumentType;
        // Only a file that starts as an old archive is an older document;
        // anything else is read as a package, which says what is wrong with it.
        if (startsAsOldArchive(path))
            return isTemplate ? VXTarsinTemplateDocumentType_OLD : VXTarsinDocumentDocumentType_OLD;
        // A missing or unreadable file ends here too, since startsAsOldArchive answers false when
        // opening fails.
        return isTemplate ? VXTarsinZippedTemplateDocumentType : VXTarsinZippedDocumentDocumentType;
    }
    if (extension == QLatin1String("rtf"))
        return VXRTFDocumentType;
    if (extension == QLatin1String("docx"))
        return VXDOCXDocumentType;
    if (extension == QLatin1String("doc"))
        return VXWordDocumentType;
    if (extension == QLatin1String("opml"))
        return VXOPMLDocumentType;
    if (extension == QLatin1String("html") || extension == QLatin1String("htm"))
        return VXHTMLDocumentType;
    if (extension == QLatin1String("rtfd"))
        return VXRTFDDocumentType;
    if (extension == QLatin1String("txt") || extension == QLatin1String("text"))
        return VXPlainTextDocumentType;
    // An unknown or absent extension gives a null string, which callers can test with isEmpty().
    return QString();
}
