// What happens to unsaved changes when their window closes, the program
// quits, the document reverts or the session ends: the person is asked
// whenever someone can be, and the changes are never dropped unasked.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXTarsinDocumentTypes.h"

#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"

#include "pf/ui/Alert.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

bool VXTarsinDocument::canCloseDocument()
{
    if (closed_)
        return true;
    // What a field is still editing counts as a change.
    flushChanges();
    if (!isDocumentEdited())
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
        return true;
    default:
        return false;
    }
}

bool VXTarsinDocument::shouldRevertToSaved()
{
    flushChanges();
    if (!isDocumentEdited())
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
    flushChanges();
    if (!isDocumentEdited())
        return QString();
    documentModel_->undoManager()->closeAllOpenGroups();
    pf::Ref<pf::Error> error;
    // Where autosave would write, it writes now: the document's own file,
    // unless another program changed it since.
    if (actualAutosaveMode() != kAutosaveOff && !fileURL_.isEmpty() && !fileChangedOnDiskSinceReadOrSave()) {
        const QString path = fileURL_;
        if (saveToURLOfTypeForSaveOperationError(path, writableTypesForSaveOperation(kAutosaveOperation).front(),
                                                 kAutosaveOperation, &error))
            return path;
        VXLog_imp(1, "saving %@ at the session's end failed: %@", path, error ? error->localizedDescription() : QString());
    }
    // Otherwise a copy in the backup folder. Several untitled documents
    // would share one backup name: each later one gets a number.
    static QSet<QString> written;
    QString path = backupPath();
    const QFileInfo named(path);
    for (int n = 2; written.contains(path); ++n)
        path = named.path() + QLatin1Char('/') + named.completeBaseName() + QStringLiteral(" %1.").arg(n) + named.suffix();
    if (!QDir().mkpath(QFileInfo(path).path()) ||
        !saveToURLOfTypeForSaveOperationError(path, VXTarsinDocumentDocumentType, kSaveToOperation, &error)) {
        VXLog_imp(1, "keeping the changes of %@ at the session's end failed: %@", displayName(),
                  error ? error->localizedDescription() : QString());
        return QString();
    }
    written.insert(path);
    VXLog_imp(2, "the unsaved changes of %@ were kept in %@", displayName(), path);
    return path;
}
