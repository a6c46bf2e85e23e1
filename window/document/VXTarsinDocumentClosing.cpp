// What happens to unsaved changes when their window closes, the program
// quits, the document reverts or the session ends: the person is asked
// whenever someone can be, and the changes are never dropped unasked.
// Autosave in place writes edits into the document's file; the file as the
// person last saved it is kept aside first, so that Don't Save and Revert
// still give that state back.

#include "window/document/VXTarsinDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "window/document/VXTarsinDocumentErrors.h"
#include "window/document/VXTarsinDocumentTypes.h"

#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/FileReplacement.h"
#include "pf/FileWrapper.h"
#include "pf/Paths.h"
#include "pf/ui/Alert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <cerrno>
#include <csignal>

bool VXTarsinDocument::canCloseDocument()
{
    if (closed_)
        return true;
    // A write in progress ends first: whether anything is left to save
    // depends on its outcome.
    waitForAutosaveWrite();
    // What a field is still editing counts as a change.
    flushChanges();
    if (!hasChangesNotSavedByPerson())
        return true;
    pf::ui::Alert alert;
    alert.messageText = QStringLiteral("Do you want to save the changes made to the document “%1”?").arg(displayName());
    alert.informativeText = QStringLiteral("Your changes will be lost if you don't save them.");
    alert.buttons = {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")};
    switch (alert.runModal(textEditorWindow())) {
    case 0:
        // A save panel cancelled or a failed save keeps the window.
        return saveDocumentNow();
    case 1:
        return giveUpUnsavedChanges();
    default:
        return false;
    }
}

bool VXTarsinDocument::giveUpUnsavedChanges()
{
    pf::Ref<pf::Error> error;
    if (putBackSavedVersion(&error))
        return true;
    pf::ui::Alert alert;
    alert.messageText =
        QStringLiteral("The document “%1” could not be put back as you last saved it.").arg(displayName());
    alert.informativeText = VXErrorReason(error.get());
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal(textEditorWindow());
    return false;
}

bool VXTarsinDocument::shouldRevertToSaved()
{
    waitForAutosaveWrite();
    flushChanges();
    if (!hasChangesNotSavedByPerson())
        return true;
    pf::ui::Alert alert;
    alert.messageText =
        QStringLiteral("Do you want to revert to the most recently saved version of the document “%1”?").arg(displayName());
    alert.informativeText = QStringLiteral("Your current changes will be lost.");
    alert.buttons = {QStringLiteral("Revert"), QStringLiteral("Cancel")};
    return alert.runModal(textEditorWindow()) == 0;
}

QString VXTarsinDocument::keepChangesAtSessionEnd()
{
    if (closed_)
        return QString();
    // Our own write in progress would pass for another program's.
    waitForAutosaveWrite();
    flushChanges();
    if (!isDocumentEdited())
        return QString();
    documentModel_->undoManager()->closeAllOpenGroups();
    // The copy kept of the changes stays for the next start to offer,
    // whatever else is written.
    const bool kept = keepCopyOfChanges();
    keepCopyAtClose_ = kept;
    pf::Ref<pf::Error> error;
    // Where autosave would write, it writes now: the document's own file,
    // unless another program changed it since.
    // The copy of the file as the person saved it stays in the support
    // folder.
    if (actualAutosaveMode() != kAutosaveOff && !fileURL_.isEmpty() && !fileChangedOnDiskSinceReadOrSave()) {
        const QString path = fileURL_;
        if (autosaveInPlace(&error))
            return path;
        VXLog_imp(1, "saving %@ at the session's end failed: %@", path, error ? error->localizedDescription() : QString());
    }
    if (!kept) {
        VXLog_imp(1, "keeping the changes of %@ at the session's end failed", displayName());
        return QString();
    }
    VXLog_imp(2, "the unsaved changes of %@ were kept in %@", displayName(), backupPath());
    return backupPath();
}

// ---- the file as the person saved it ----

bool VXTarsinDocument::autosaveInPlace(pf::Ref<pf::Error>* outError)
{
    waitForAutosaveWrite();
    if (savedVersionPath_.isEmpty() && !keepSavedVersion(outError))
        return false;
    return saveToURLOfTypeForSaveOperationError(fileURL_, writableTypesForSaveOperation(kAutosaveOperation).front(),
                                                kAutosaveOperation, outError);
}

namespace {

QString savedVersionsFolder() { return pf::applicationSupportDirectory() + QStringLiteral("/Saved Versions"); }

// Beside each copy: the process that keeps it and the document it is of,
// one a line, for telling at a later start whether it was left behind.
QString ownerRecordPath(const QString& copy) { return copy + QStringLiteral(".owner"); }
constexpr qint64 kOwnerRecordLimit = 8192;

} // namespace

bool VXTarsinDocument::keepSavedVersion(pf::Ref<pf::Error>* outError)
{
    const QString path = newSavedVersionPath(outError);
    if (path.isEmpty())
        return false;
    bool ownerWritten = false;
    if (!copyFileAsSavedVersion(fileURL_, path, QCoreApplication::applicationPid(), &ownerWritten, outError))
        return false;
    if (!ownerWritten)
        VXLog_imp(1, "the owner of the kept copy %@ could not be written", path);
    savedVersionPath_ = path;
    return true;
}

QString VXTarsinDocument::newSavedVersionPath(pf::Ref<pf::Error>* outError)
{
    // A name of its own, never the document's: two documents of one name
    // in different folders keep two copies.
    const QString folder = savedVersionsFolder();
    if (!QDir().mkpath(folder)) {
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(
                                   kVXTarsinDocumentUndefinedError,
                                   QStringLiteral("The folder “%1” could not be made.").arg(folder)));
        return QString();
    }
    return folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool VXTarsinDocument::copyFileAsSavedVersion(const QString& file, const QString& copy, int64_t owner,
                                              bool* ownerWritten, pf::Ref<pf::Error>* outError)
{
    pf::Ref<pf::FileWrapper> read = pf::FileWrapper::readFromPath(file, outError);
    if (!read || !read->writeToPath(copy, outError))
        return false;
    const QByteArray record = QByteArray::number(qint64(owner)) + '\n' + QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    *ownerWritten = pf::FileWrapper::regularFileWithContents(record)->writeToPath(ownerRecordPath(copy), nullptr);
    return true;
}

bool VXTarsinDocument::putBackSavedVersion(pf::Ref<pf::Error>* outError)
{
    waitForAutosaveWrite();
    if (savedVersionPath_.isEmpty() || fileURL_.isEmpty())
        return true;
    // Another program wrote the file since our autosave: its file stands,
    // and what the person saved before is older than it.
    if (fileChangedOnDiskSinceReadOrSave()) {
        dropSavedVersion();
        return true;
    }
    pf::Ref<pf::FileWrapper> kept = pf::FileWrapper::readFromPath(savedVersionPath_, outError);
    if (!kept || !VXWritePackageFileWrapperToPath(kept.get(), fileURL_, outError))
        return false;
    rememberFileModificationDate();
    dropSavedVersion();
    return true;
}

void VXTarsinDocument::dropSavedVersion()
{
    waitForAutosaveWrite();
    if (savedVersionPath_.isEmpty())
        return;
    pf::removeTree(savedVersionPath_);
    QFile::remove(ownerRecordPath(savedVersionPath_));
    savedVersionPath_.clear();
}

void VXTarsinDocument::putBackSavedVersionBeforeLeavingFile()
{
    pf::Ref<pf::Error> error;
    if (putBackSavedVersion(&error))
        return;
    // The copy stays where it is, for the person to find.
    VXLog_imp(1, "%@ could not be put back as last saved (%@); the copy stays in %@", fileURL_,
              error ? error->localizedDescription() : QString(), savedVersionPath_);
    savedVersionPath_.clear();
}

bool VXTarsinDocument::processIsRunning(qint64 processId)
{
    return processId > 0 && (::kill(pid_t(processId), 0) == 0 || errno == EPERM);
}

void VXTarsinDocument::removeSavedVersionsLeftBehind(const std::function<bool(qint64)>& programRuns)
{
    QStringList removed;
    const QFileInfoList items =
        QDir(savedVersionsFolder()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& copy : items) {
        QFile record(ownerRecordPath(copy.filePath()));
        // A copy of no known owner is nobody's to remove.
        if (copy.fileName().endsWith(QLatin1String(".owner")) || !record.open(QIODevice::ReadOnly))
            continue;
        // A process id and a path: a record longer than any path is not ours.
        const QList<QByteArray> lines = record.read(kOwnerRecordLimit).split('\n');
        bool isNumber = false;
        const qint64 owner = lines.value(0).toLongLong(&isNumber);
        const QFileInfo document(QString::fromUtf8(lines.value(1)));
        if (!isNumber || lines.value(1).isEmpty() || programRuns(owner) || openDocumentWithFile(document.filePath()))
            continue;
        // Autosave wrote the document after the copy was taken: its program
        // ended between an autosave and the person's answer.
        if (!document.exists() || document.lastModified() <= copy.lastModified())
            continue;
        pf::removeTree(copy.filePath());
        record.remove();
        removed << document.filePath();
    }
    if (!removed.isEmpty())
        VXLog_imp(2, "removed the kept copies of %@, written over by autosave before their program ended",
                  removed.join(QStringLiteral(", ")));
}
