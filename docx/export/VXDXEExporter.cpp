/*
 * Assembles the package in a zip writer and, for a path, puts the finished file in place. The text
 * context hands over parts through two callbacks while the body is generated, and each callback
 * also records the part's content type. The zip takes one entry at a time, so parts arriving while
 * the main part is open are queued and added after it. The content types go in only once the
 * context has finished, since parts can register types until then.
 */
#include "docx/export/VXDXEExporter.h"

#include "docx/export/VXDXEContentTypesGenerator.h"
#include "docx/export/VXDXEElements.h"
#include "docx/export/VXDXEPartStream.h"
#include "docx/export/VXDXERelsGenerator.h"
#include "docx/export/VXDXETextContentGenerator.h"
#include "docx/export/VXDXETextContext.h"

#include "document/setup/VXTarsinDocumentSetup.h"
#include "foundation/zip/VXZipWriter.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "structures/textmodel/VXTextModel.h"

#include "pf/WholeFileWriter.h"

#include <QFileInfo>

#include <cstring>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Registered for the part name, because the plain default for the xml extension would not mark
// document.xml as the main document.
const QString kMainDocumentType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");

pf::Ref<pf::Error> exportError(const QString& path, const QString& reason)
{
    // Both values go into one arg call, so a "%2" inside the path is not taken for a placeholder.
    return pf::Error::make(VXDXEExporterErrorDomain, 1, QStringLiteral("%1: cannot be written (%2)").arg(path, reason));
}

} // namespace

// The model and the setup are held by reference count, but the variable provider is a plain
// pointer and must outlive the writing.
VXDXEExporter::VXDXEExporter(VXTextModel* textModel, VXTarsinDocumentSetup* documentSetup,
                             VXTextVariableProvider* variableProvider, VXDXEOptions options)
    : textModel_(textModel), documentSetup_(documentSetup), variableProvider_(variableProvider), options_(std::move(options))
{
}

bool VXDXEExporter::writeToZip(VXZipWriter* zip, VXOperationProgressNotifier* progress)
{
    // Collects failures without stopping the export: one refused part makes the final result false
    // while the remaining ones are still attempted.
    bool allAdded = true;
    VXDXEContentTypesGenerator contentTypes;
    VXDXERelsGenerator packageRelationships;
    contentTypes.addContentTypeForExtension(QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"),
                                            QStringLiteral("rels"));
    contentTypes.addContentTypeForExtension(QStringLiteral("application/xml"), QStringLiteral("xml"));
    // While the main part is being written into its entry, the parts its
    // text asks for (headers, footers, pictures) wait, in their order.
    bool streaming = false;
    std::vector<std::pair<QString, QByteArray>> waiting;
    // The call stands before && allAdded on purpose; the other way round, one earlier failure
    // would keep all later parts from being added.
    const auto add = [&](const QString& path, const QByteArray& data) {
        if (streaming)
            waiting.emplace_back(path, data);
        else
            allAdded = zip->addFileDataCompress(path, data, true) && allAdded;
    };

    VXDXETextContext context(textModel_.get(), documentSetup_.get(), variableProvider_, options_,
                             [&](const QByteArray& data, const QString& fileName, const QString& folder,
                                 const QString& contentType, bool override) {
                                 // For folder "media" and file "image1.png" the path is
                                 // "word/media/image1.png". An override is recorded under
                                 // "/word/media/image1.png", since part names start with a slash
                                 // and zip paths do not; otherwise the type is recorded for the
                                 // extension "png".
                                 const QString path = folder.isEmpty() ? QStringLiteral("word/%1").arg(fileName)
                                                                       : QStringLiteral("word/%1/%2").arg(folder, fileName);
                                 if (!contentType.isEmpty()) {
                                     if (override)
                                         contentTypes.addContentTypeForPartName(contentType, u'/' + path);
                                     else
                                         contentTypes.addContentTypeForExtension(contentType, QFileInfo(fileName).suffix());
                                 }
                                 add(path, data);
                             });
    context.setStreamedOutput([&](const QString& fileName, const QString& contentType,
                                  const std::function<void(const VXDXETextContext::PartWriter&)>& fill) {
        const QString path = QStringLiteral("word/%1").arg(fileName);
        contentTypes.addContentTypeForPartName(contentType, u'/' + path);
        if (streaming) {
            // Not while the main part's entry is open: gathered, it waits.
            QByteArray data;
            // Appending to memory is never refused, so this writer always reports success.
            fill([&data](const char* bytes, qsizetype length) {
                data.append(bytes, length);
                return true;
            });
            waiting.emplace_back(path, data);
            return;
        }
        bool written = zip->beginEntry(path, true);
        // After the first refused write, written stays false: later pieces are not sent to the
        // zip, and the filling code gets false for them.
        fill([&](const char* bytes, qsizetype length) { return written && (written = zip->writeEntryData(bytes, length)); });
        allAdded = written && zip->finishEntry() && allAdded;
    });
    // Both maps have to be set before the body is generated below, as that is when the context is
    // used.
    context.setReferenceResolver(referenceResolver_.get());
    context.setFloatingElementsMap(floatingElementsMap_.get());
    packageRelationships.addRelationship(QStringLiteral("officeDocument"), QStringLiteral("word/document.xml"));
    contentTypes.addContentTypeForPartName(kMainDocumentType, QStringLiteral("/word/document.xml"));

    if (progress)
        progress->phaseDidStart(QStringLiteral("Exporting main body"));
    allAdded = zip->beginEntry(QStringLiteral("word/document.xml"), true) && allAdded;
    // From here until the entry is finished, both callbacks queue their parts instead of touching
    // the zip.
    streaming = true;
    VXDXEStreamedPart part([&](const char* bytes, qsizetype length) { return zip->writeEntryData(bytes, length); });
    const pf::Ref<VXXMLWriterElement> root = VXDXEElements::root(QStringLiteral("w:document"), {}, {});
    const pf::Ref<VXXMLWriterElement> body = VXDXEElements::element(QStringLiteral("w:body"));
    part.begin(root.get(), body.get());
    VXDXETextContentGenerator::elementsForDocument(textModel_ ? textModel_->text() : nullptr, context, progress, &part);
    // A missing or empty text produces no block, and the body then gets one empty paragraph.
    if (part.topLevelBlocks() == 0)
        part.addElement(VXDXEElements::element(QStringLiteral("w:p")).get());
    // The part has to write its end before the entry is finished.
    allAdded = part.end() && allAdded;
    allAdded = zip->finishEntry() && allAdded;
    // Cleared before the loop: add would otherwise append to the very list being walked, which
    // invalidates the iteration, and nothing would reach the zip.
    streaming = false;
    for (const auto& [path, data] : waiting)
        add(path, data);
    waiting.clear();
    if (progress)
        progress->phaseDidFinish();

    // Runs with streaming off, so parts added now go straight into the zip, and before the content
    // types are serialised, so their types are still listed.
    context.finalizeExport();
    add(QStringLiteral("[Content_Types].xml"), VXDXEElements::partData(contentTypes.element().get()));
    add(QStringLiteral("_rels/.rels"), VXDXEElements::partData(packageRelationships.element().get()));
    return allAdded;
}

bool VXDXEExporter::writeToPath(const QString& path, VXOperationProgressNotifier* progress, pf::Ref<pf::Error>* outError)
{
    // Each early return through here happens before the commit, so the target has not been
    // replaced. outError may be null.
    const auto fail = [&](const QString& reason) {
        if (outError)
            *outError = exportError(path, reason);
        return false;
    };
    // The archive is written into a file with no name beside the target
    // (or a short hidden one), flushed and put in place only when whole.
    const QFileInfo target(path);
    // A path that does not exist yet passes both tests; the second one stops things such as
    // devices and sockets.
    if (target.isDir())
        return fail(QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("it is not a regular file"));
    // The system's reason of a failure of the file itself.
    const auto systemReason = [](const pf::Error* error) { return QString::fromLocal8Bit(std::strerror(int(error->code()))); };
    pf::WholeFileWriter file(path);
    pf::Ref<pf::Error> fileError;
    if (!file.open(&fileError))
        return fail(systemReason(fileError.get()));
    // The file must be open before this, since the zip writes to its temporary path.
    pf::Ref<VXZipWriter> zip = VXZipWriter::zipWriterWithDestFilePath(file.temporaryPath());
    bool written = false;
    try {
        written = writeToZip(zip.get(), progress);
    } catch (const std::exception& failure) {
        // A builder's std::logic_error, for instance for an unknown break code, ends here as an
        // ordinary error with its message; the zip is closed first.
        zip->close();
        return fail(QString::fromLocal8Bit(failure.what()));
    }
    // Closing completes the archive and can itself fail, so the status is judged only afterwards
    // and must be Closed.
    zip->close();
    if (!written || zip->status() == VXZipWriter::Failed || zip->status() != VXZipWriter::Closed) {
        const QString reason = zip->error() ? zip->error()->localizedDescription() : QStringLiteral("the archive could not be written");
        return fail(reason);
    }
    // The last step, reached only with a complete archive.
    if (!file.commit(&fileError))
        return fail(systemReason(fileError.get()));
    return true;
}
