// Reads arbitrary bytes as a DOCX package, the way an imported file is read:
// through the package's relationships to its parts, and then imports it as
// a whole (body, styles, numbering, notes, comments, headers, pictures). Bytes that start like a
// zip archive are read as one; any other bytes are parts written as
// "--- name" lines each followed by the part's text, stored in a fresh
// archive, so that mutations reach the readers past the zip's checksums.
// Every lookup gives a path, a part or an error, never a crash; nothing
// outside the archive is ever read; an import gives a text ending in the
// end-of-text character, or an error.

#include "docx/document/VXDXIDocumentMaking.h"
#include "docx/import/VXDXIImporter.h"
#include "docx/package/VXDXIPackageAccessor.h"
#include "preview/startup/VXPreviewStartUp.h"

#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "foundation/zip/VXZipWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include "fuzz/OutsideLeaks.h"

#include <cstdlib>
#include <unistd.h>

namespace {

const QString& packagePath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_docx_package_%1.docx").arg(getpid());
    return path;
}

bool writeInput(const QByteArray& bytes)
{
    if (bytes.startsWith("PK")) {
        QFile file(packagePath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    QFile::remove(packagePath());
    auto writer = VXZipWriter::zipWriterWithDestFilePath(packagePath());
    for (const QByteArray& piece : bytes.split('\x1e')) {
        // "--- name\n" then the text, pieces separated by U+001E.
        const qsizetype newline = piece.indexOf('\n');
        if (!piece.startsWith("--- ") || newline < 0)
            continue;
        const QString name = QString::fromUtf8(piece.mid(4, newline - 4));
        if (!name.isEmpty())
            writer->addFileDataCompress(name, piece.mid(newline + 1), false);
    }
    writer->close();
    return true;
}

void readThroughRelationships(VXDXIPackageAccessor* accessor)
{
    pf::Ref<pf::Error> error;
    std::optional<QString> main =
        accessor->partPathForRelationshipOf(QString(), dxrel::kOfficeDocument, QString(), &error);
    if (!main)
        return;
    for (const QString& type : {dxrel::kSettings, dxrel::kStyles, dxrel::kNumbering, dxrel::kFootnotes,
                                dxrel::kEndnotes, dxrel::kComments})
        accessor->partDataForRelationshipOf(*main, type, QString(), &error);
    for (const char* id : {"rId1", "rId2", "rId3", "rId4", "rId5", "rId6", "rId7", "rId8"})
        accessor->partDataForRelationshipOf(*main, QString(), QString::fromLatin1(id), &error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!writeInput(bytes))
        return 0;
    auto accessor = VXDXIPackageAccessor::initWithPackagePath(packagePath());
    readThroughRelationships(accessor.get());

    static const pf::Ref<VXStyleSet> styleSet = [] {
        VXPreviewStartUp();
        VXDXIPrepareProgram();
        return VXDXIImportStyleSet();
    }();
    // Headings become autotitles of a configuration, as the converter's do.
    auto headings = VXAutotitleConfiguration::initWithAutotitleStyle(VXAutotitleStyle::defaultAutotitleStyle().get());
    pf::Ref<VXDXIImporter> importer = VXDXIMakeImporter(packagePath(), styleSet.get(), headings.get());
    const bool imported = importer->runImport();
    // A failed import always says why (a successful one may have noted a
    // piece it left out).
    if (!imported && !importer->error())
        std::abort();
    if (imported && (!importer->documentString() || !importer->documentString()->string().endsWith(QChar(0x0003))))
        std::abort();
    return 0;
}
