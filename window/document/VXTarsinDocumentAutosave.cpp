// Keeping work safe: the timed autosave of documents that have a file, the
// copy kept of unsaved changes in the folder of kept copies, and the idle
// beat.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXDocumentCitationFormatting.h"
#include "window/document/VXKeptCopies.h"
#include "window/document/VXSnapshotWriteProcess.h"
#include "window/document/VXTarsinDocumentErrors.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/zip/VXZippedFileWrappers.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/Array.h"
#include "pf/Dispatch.h"
#include "pf/Exception.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <optional>

void VXTarsinDocument::performAutosave(const pf::Notification&)
{
    // Only the timed mode saves on the beat, and never an untitled document.
    if (actualAutosaveMode() != kAutosaveTimed || closed_ || fileURL_.isEmpty() || !isDocumentEdited())
        return;
    saveDocument();
}

// What the worker is handed and gives back. The write runs in a child
// process that sees the document as it stood at the beat (or the person's
// Save); a package tree (made here only when the beat could make no child)
// is the archive's own: nothing on the main loop holds or changes it
// meanwhile.
struct VXTarsinDocument::AutosaveWrite {
    VXTarsinDocument* document = nullptr;   // read on the main loop only
    QString path;
    bool zipped = false;
    // The beat's write, or the person's Save or Save As, whose failure is
    // told under `shownName`.
    int32_t operation = kAutosaveOperation;
    QString type;
    QString shownName;
    // The edits counted and the change count at the fork.
    uint64_t countedEdits = 0;
    int64_t changeCount = 0;
    QString keptVersion;   // where the writer keeps the file as last saved first
    VXSnapshotWriteProcess process;
    pf::Ref<pf::FileWrapper> package;
    // The worker's outcome, read once `ended` is ready; `stalled` when the
    // child stood still and was killed.
    bool written = false;
    bool stalled = false;
    pf::Ref<pf::Error> error;
    std::promise<void> ending;
    std::shared_future<void> ended;
};

namespace {

// The child's whole write: archived, zipped when asked, and put whole in
// the file's place. A failure leaves its error, or the reason of what was
// thrown while zipping or writing.
bool writePackageFile(VXTarsinDocument* document, const QString& type, bool zipped, const QString& path,
                      pf::Ref<pf::Error>* error, std::optional<QString>* thrown)
{
    pf::Ref<pf::FileWrapper> package =
        document->fileWrapperOfTypeDocumentDictionarySupplementAsyncForceSaveAsPackageError(type, nullptr, false, true, error);
    if (!package)
        return false;
    try {
        pf::Ref<pf::FileWrapper> file = zipped ? fileWrapperByZipping(package.get()) : package;
        return VXWritePackageFileWrapperToPath(file.get(), path, error);
    } catch (const pf::Exception& caught) {
        *thrown = caught.reason();
        return false;
    }
}

// The beat's failure is logged with the plainest reason there is.
bool writePackage(VXTarsinDocument* document, const QString& type, bool zipped, const QString& path, QString* failure)
{
    pf::Ref<pf::Error> error;
    std::optional<QString> thrown;
    if (writePackageFile(document, type, zipped, path, &error, &thrown))
        return true;
    if (thrown)
        *failure = *thrown;
    else
        *failure = error ? error->localizedDescription() : QStringLiteral("the package could not be made");
    return false;
}

// The person's alert gives the reason as a save on the main loop would.
bool writePackageForPerson(VXTarsinDocument* document, const QString& type, bool zipped, const QString& path,
                           QString* failure)
{
    pf::Ref<pf::Error> error;
    std::optional<QString> thrown;
    if (writePackageFile(document, type, zipped, path, &error, &thrown))
        return true;
    if (thrown)
        error = VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentCannotZip, *thrown);
    *failure = VXErrorReason(error.get());
    return false;
}

} // namespace

void VXTarsinDocument::startAutosaveWrite()
{
    if (autosaveWrite_ || closed_)
        return;
    autosaveWaitingSince_ = -1;
    flushChanges();
    documentModel_->undoManager()->closeAllOpenGroups();
    pf::Ref<pf::Error> error;
    // The file as last saved is kept first, by the writer: copying a long
    // book's file is some tens of milliseconds. Without a copy the file is
    // not written.
    QString keep;
    if (savedVersionPath_.isEmpty() && (keep = newSavedVersionPath(&error)).isEmpty()) {
        VXLog_imp(1, "autosaving %@ failed: %@", fileURL_, error ? error->localizedDescription() : QString());
        return;
    }
    const QString type = writableTypesForSaveOperation(kAutosaveOperation).front();
    auto write = std::make_shared<AutosaveWrite>();
    write->document = this;
    write->path = fileURL_;
    write->zipped = type == VXTarsinZippedDocumentDocumentType;
    write->countedEdits = countedEdits_;
    write->keptVersion = keep;
    // The archive of a long book alone held the main loop for a tenth of a
    // second per thousand pages; the fork that freezes the document as it
    // stands takes a small part of that.
    QString failure;
    const int64_t program = QCoreApplication::applicationPid();
    const bool forked = write->process.start(
        [this, type, program, keep, zipped = write->zipped, path = write->path](QString* reason) {
            pf::Ref<pf::Error> kept;
            bool ownerWritten = false;
            if (!keep.isEmpty() && !copyFileAsSavedVersion(path, keep, program, &ownerWritten, &kept)) {
                *reason = kept ? kept->localizedDescription() : QStringLiteral("the file could not be kept");
                return false;
            }
            return writePackage(this, type, zipped, path, reason);
        },
        &failure);
    if (!forked) {
        // No child to be had: the copy and the tree are made here, where
        // the model lives, and the worker zips and writes the tree.
        VXLog_imp(1, "autosaving %@ archives on the main loop: no writing process (%@)", fileURL_, failure);
        write->keptVersion.clear();
        if (!keep.isEmpty() && !keepSavedVersion(&error)) {
            VXLog_imp(1, "autosaving %@ failed: %@", fileURL_, error ? error->localizedDescription() : QString());
            return;
        }
        write->package = fileWrapperOfTypeDocumentDictionarySupplementAsyncForceSaveAsPackageError(type, nullptr, false, true, &error);
        if (!write->package) {
            VXLog_imp(1, "autosaving %@ failed: %@", fileURL_, error ? error->localizedDescription() : QString());
            return;
        }
    }
    autosaveWrite_ = write;
    // The letters typed from now on start an undo step of their own, which
    // counts as an edit the file does not hold.
    documentModel_->undoManager()->setIgnoreNextLeaveOpen(true);
    waitForWriteOnWorker(write);
}

bool VXTarsinDocument::startPersonsSaveWrite(const QString& path, const QString& type, int32_t operation,
                                             const QString& shownName)
{
    waitForAutosaveWrite();
    auto write = std::make_shared<AutosaveWrite>();
    write->document = this;
    write->path = path;
    write->zipped = !saveDocumentsAsPackages();
    write->operation = operation;
    write->type = type;
    write->shownName = shownName;
    write->countedEdits = countedEdits_;
    write->changeCount = changeCount_;
    QString failure;
    const bool forked = write->process.start(
        [this, type, zipped = write->zipped, path](QString* reason) {
            return writePackageForPerson(this, type, zipped, path, reason);
        },
        &failure);
    if (!forked) {
        VXLog_imp(1, "saving %@ runs on the main loop: no writing process (%@)", path, failure);
        return false;
    }
    autosaveWrite_ = write;
    // What the person meets at the moment of saving stays where it was:
    // the history ends here, with the document the file receives, and the
    // letters typed from now on start a step of their own, counted as an
    // edit the file does not hold.
    endUndoStepsAtSave();
    waitForWriteOnWorker(write);
    return true;
}

void VXTarsinDocument::waitForWriteOnWorker(const std::shared_ptr<AutosaveWrite>& write)
{
    write->ended = write->ending.get_future().share();
    pf::dispatchAsyncGlobal([write] {
        if (write->package)
            writeTreeOnWorker(*write);
        else if (QString reason; !(write->written = write->process.wait(&reason))) {
            write->stalled = write->process.stalled();
            write->error = VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError, reason);
        }
        write->ending.set_value();
        pf::dispatchAsyncMain([write] {
            if (write->document)
                write->document->finishAutosaveWrite(write);
        });
    });
}

void VXTarsinDocument::writeTreeOnWorker(AutosaveWrite& write)
{
    try {
        pf::Ref<pf::FileWrapper> file = write.zipped ? fileWrapperByZipping(write.package.get()) : write.package;
        write.written = VXWritePackageFileWrapperToPath(file.get(), write.path, &write.error);
    } catch (const pf::Exception& failure) {
        write.error = VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentCannotZip, failure.reason());
    } catch (const std::exception& failure) {
        write.error = VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError, QString::fromUtf8(failure.what()));
    }
    write.package = nullptr;
}

void VXTarsinDocument::waitForAutosaveWrite()
{
    if (!autosaveWrite_)
        return;
    const std::shared_ptr<AutosaveWrite> write = autosaveWrite_;
    write->ended.wait();
    finishAutosaveWrite(write);
}

void VXTarsinDocument::finishAutosaveWrite(const std::shared_ptr<AutosaveWrite>& write)
{
    if (autosaveWrite_ != write)
        return;
    autosaveWrite_.reset();
    write->document = nullptr;
    if (write->operation != kAutosaveOperation) {
        finishPersonsSaveWrite(*write);
        return;
    }
    // The copy stands once made, whatever became of the write after it.
    if (!write->keptVersion.isEmpty() && QFileInfo::exists(write->keptVersion))
        savedVersionPath_ = write->keptVersion;
    if (!write->written) {
        // The old file stands whole; the edits wait for the next beat.
        VXLog_imp(1, "autosaving %@ failed: %@", write->path, write->error ? write->error->localizedDescription() : QString());
        return;
    }
    setFileType(write->zipped ? VXTarsinZippedDocumentDocumentType : VXTarsinDocumentDocumentType);
    rememberFileModificationDate();
    if (countedEdits_ == write->countedEdits)
        updateChangeCount(kChangeAutosaved);
    else if (changeCount_ == 0)
        changeCount_ = 1;   // edits undone since the archive: the file holds them, the window does not
}

void VXTarsinDocument::finishPersonsSaveWrite(const AutosaveWrite& write)
{
    if (write.stalled) {
        // Most likely it inherited a lock another thread held at the fork.
        // The person's Save must not fail for that: it is written here, as
        // when no child can be made, with the document as it stands now.
        VXLog_imp(1, "saving %@ runs on the main loop: %@", write.path, VXErrorReason(write.error.get()));
        pf::Ref<pf::Error> error;
        if (saveToURLOfTypeForSaveOperationError(write.path, write.type, write.operation, &error)) {
            noteDocumentWritten(QStringLiteral("tarsin"));
            return;
        }
        VXLog_imp(1, "saving %@ failed: %@", write.path, VXErrorReason(error.get()));
        if (!alertsHeld_)
            alertSaveFailed(write.shownName, error.get());
        return;
    }
    if (!write.written) {
        // The old file stands whole, and the document stays unsaved.
        VXLog_imp(1, "saving %@ failed: %@", write.path, VXErrorReason(write.error.get()));
        if (!alertsHeld_)
            alertSaveFailed(write.shownName, write.error.get());
        return;
    }
    takeSavedFile(write.path, !write.zipped, write.operation);
    // The file holds the document as it stood at the fork; what was done
    // since is still to save (counted from the fork, so undoing it back to
    // that state would still leave a change: a conservative mark, never a
    // lost one).
    if (countedEdits_ == write.countedEdits)
        changeCount_ = 0;
    else if ((changeCount_ -= write.changeCount) == 0)
        changeCount_ = 1;
    noteDocumentWritten(QStringLiteral("tarsin"));
}

QString VXTarsinDocument::backupPath() const
{
    if (keptCopyPath_.isEmpty())
        keptCopyPath_ = VXKeptCopies::newCopyPath();
    return keptCopyPath_;
}

bool VXTarsinDocument::keepCopyOfChanges()
{
    const QString path = backupPath();
    pf::Ref<pf::Error> error;
    // Written whole through a temporary and a rename: the copy before is
    // there until the new one has taken its place.
    if (!QDir().mkpath(QFileInfo(path).path()) ||
        !saveToURLOfTypeForSaveOperationError(path, VXTarsinDocumentDocumentType, kSaveToOperation, &error)) {
        VXLog_imp(1, "keeping a copy of %@ in %@ failed: %@", displayName(), path,
                  error ? error->localizedDescription() : QString());
        return false;
    }
    keptCopyWritten_ = true;
    VXKeptCopy copy;
    copy.path = path;
    copy.process = QCoreApplication::applicationPid();
    copy.file = fileURL_;
    copy.keptAt = QDateTime::currentSecsSinceEpoch();
    if (QString reason; !VXKeptCopies::writeInfo(copy, &reason))
        VXLog_imp(1, "describing the copy of %@ in %@ failed: %@", displayName(), path, reason);
    return true;
}

void VXTarsinDocument::removeKeptCopy()
{
    if (!keptCopyWritten_)
        return;
    VXKeptCopies::remove(keptCopyPath_);
    keptCopyWritten_ = false;
    // Edits made since the last beat are still to keep.
    if (isDocumentEdited())
        changesSinceLastBackup_ = true;
}

void VXTarsinDocument::performAutoBackup(const pf::Notification&)
{
    if (closed_ || !changesSinceLastBackup_)
        return;
    // Changes undone back to the file, or saved meanwhile: nothing to keep.
    if (!hasChangesNotSavedByPerson()) {
        removeKeptCopy();
        changesSinceLastBackup_ = false;
        return;
    }
    keepCopyOfChanges();
    // Cleared also when the write failed: the next change sets it again.
    // Only the first change of an undo step counts as a change here, so the
    // backup also ends the typing run, as an autosave does: the letters
    // typed after it start a step of their own and reach the next backup.
    changesSinceLastBackup_ = false;
    documentModel_->undoManager()->setIgnoreNextLeaveOpen(true);
}

namespace {

bool isDocumentPackageType(const QString& type)
{
    return type == VXTarsinDocumentDocumentType || type == VXTarsinZippedDocumentDocumentType;
}

} // namespace

pf::Ref<VXTarsinDocument> VXTarsinDocument::openKeptCopy(const VXKeptCopy& copy, pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    pf::Ref<VXTarsinDocument> document = create();
    const QString type = VXDocumentTypeForFileAtPath(copy.path);
    if (!isDocumentPackageType(type)) {
        document->close();
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentUndefinedError,
                                                                   QStringLiteral("It is not a document package.")));
        return nullptr;
    }
    if (!document->readFromURLOfTypeError(copy.path, type, outError)) {
        document->close();
        return nullptr;
    }
    // The document it was: its own file, when it had one that still stands
    // as a document, otherwise untitled; in either case edited, so that
    // closing asks and Save writes it where it belongs.
    const QString file = copy.file;
    const QString fileType = file.isEmpty() ? QString() : VXDocumentTypeForFileAtPath(file);
    if (!file.isEmpty() && (!QFileInfo::exists(file) || isDocumentPackageType(fileType))) {
        document->setFileURL(file);
        document->setFileType(QFileInfo::exists(file) ? fileType : VXTarsinZippedDocumentDocumentType);
        document->rememberFileModificationDate();
    } else {
        document->setFileURL(QString());
        document->setFileType(VXTarsinDocumentDocumentType);
    }
    document->originalFilePath_ = file;
    // The copy is this run's now, under a name of this run's: a start
    // meanwhile does not offer it.
    VXKeptCopy own = copy;
    own.path = VXKeptCopies::newCopyPath();
    own.process = QCoreApplication::applicationPid();
    if (!QFile::rename(copy.path, own.path))
        own.path = copy.path;
    QFile::remove(VXKeptCopies::infoPath(copy.path));
    if (QString reason; !VXKeptCopies::writeInfo(own, &reason))
        VXLog_imp(1, "describing the copy %@ failed: %@", own.path, reason);
    document->keptCopyPath_ = own.path;
    document->keptCopyWritten_ = true;
    document->updateChangeCount(kChangeDone);
    return document;
}

void VXTarsinDocument::idleBeat()
{
    if (closed_)
        return;
    if (citationChangeCount_ != 0) {
        // The edits gathered since the last beat make one formatting run.
        citationChangeCount_ = 0;
        citationFormatting().citationsMayHaveChanged();
        return;
    }
    citationFormatting().beat();
    if (!documentModel_->hasOutOfRangeFloaters())
        return;
    documentModel_->clearHasOutOfRangeFloaters();
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Informational;
    alert.messageText = QStringLiteral("Invisible Floating Elements Detected");
    alert.informativeText = QStringLiteral(
        "The document contains floating elements (images or text boxes) positioned beyond the last page of a page "
        "section. These elements cannot be displayed. Click \"Adjust Location\" to position these floating elements "
        "where they can be displayed. Click \"Delete Elements\" to delete them.");
    alert.buttons = {QStringLiteral("Adjust Location"), QStringLiteral("Delete Elements"), QStringLiteral("Ignore")};
    const int answer = alert.runModal(textEditorWindow());
    if (answer == 0)
        documentModel_->adjustOutOfRangeFloaters();
    else if (answer == 1)
        documentModel_->deleteOutOfRangeFloaters();
}

QString VXTarsinDocument::analyticsDocumentType() const
{
    if (originalFileType_ == VXPlainTextDocumentType)
        return QStringLiteral("plain");
    if (originalFileType_ == VXOPMLDocumentType)
        return QStringLiteral("opml");
    if (originalFileType_ == VXWordDocumentType || originalFileType_ == VXDOCXDocumentType)
        return QStringLiteral("doc");
    if (originalFileType_ == VXRTFDocumentType || originalFileType_ == VXRTFDDocumentType)
        return QStringLiteral("rtf");
    return QStringLiteral("tarsin");
}

QString VXTarsinDocument::analyticsDocumentLengthTier() const
{
    const uint64_t pages = documentModel_->plannedPages() ? documentModel_->plannedPages()->count() : 0;
    for (uint64_t threshold : {1, 5, 10, 20, 50, 100, 500, 1000, 5000, 10000})
        if (threshold >= pages)
            return QString::number(threshold);
    return QStringLiteral("infinity");
}

QString VXTarsinDocument::analyticsDocumentSophisticationTier() const
{
    int tier = 0;
    VXTarsinDocumentModel* model = documentModel_.get();
    tier += model->autotitleMap() && model->autotitleMap()->elementsCount() > 0;
    tier += model->storyPointsMap() && model->storyPointsMap()->recordCount() > 0;
    tier += model->citationMap() && model->citationMap()->recordCount() > 0;
    tier += model->bibLiveBibliographyOn();
    tier += model->xrefMap() && model->xrefMap()->hasItems();
    tier += model->textModel() && model->textModel()->documentIndexes() && model->textModel()->documentIndexes()->count() > 0;
    tier += model->hasNotes();
    return QString::number(tier);
}

pf::Ref<pf::Dictionary> VXTarsinDocument::analyticsLoadSaveDimentionsWithType(const QString& type) const
{
    return pf::Dictionary::withStringKeys({{QStringLiteral("dformat"), pf::String::make(type)},
                                           {QStringLiteral("dlt"), pf::String::make(analyticsDocumentLengthTier())},
                                           {QStringLiteral("dst"), pf::String::make(analyticsDocumentSophisticationTier())}});
}
