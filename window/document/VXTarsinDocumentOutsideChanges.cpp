// What another program does to the document's files while it is open: its
// own file written over, or its style set changed in the style set store.
// The person's unsaved work is never thrown away without their answer.

#include "window/document/VXTarsinDocument.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "libraries/stylesets/VXStyleSetManager.h"

#include "pf/Dispatch.h"
#include "pf/Error.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"

#include <QFileInfo>

void VXTarsinDocument::checkFileChangedByAnotherProgram()
{
    if (closed_ || loading_ || fileURL_.isEmpty() || autosaveWrite_ || askingAboutOutsideChange_ || sheetBlocking_ ||
        !editingEnabled())
        return;
    if (pf::ui::Application* application = pf::ui::Application::shared(); application && application->isAskingPerson())
        return;
    if (!fileChangedOnDiskSinceReadOrSave()) {
        outsideVersionSeen_ = QDateTime();
        return;
    }
    const QDateTime onDisk = fileModificationDateOnDisk();
    if (onDisk == outsideVersionAnswered_)
        return;
    // Seen for the first time: the other program may still be writing it.
    if (onDisk != outsideVersionSeen_) {
        outsideVersionSeen_ = onDisk;
        return;
    }
    outsideVersionSeen_ = QDateTime();
    outsideVersionAnswered_ = onDisk;
    if (hasChangesNotSavedByPerson()) {
        pf::ui::Alert alert;
        alert.messageText = QStringLiteral("The file \"%1\" was changed by another program.").arg(displayName());
        alert.informativeText = QStringLiteral(
            "This document has changes that are not saved. Keep them and go on editing (saving will ask before "
            "writing over the other program's version), or reload the file as the other program saved it and lose "
            "the unsaved changes.");
        alert.buttons = {QStringLiteral("Keep My Changes"), QStringLiteral("Reload Document")};
        askingAboutOutsideChange_ = true;
        const int answer = alert.runModal(textEditorWindow());
        askingAboutOutsideChange_ = false;
        // Edited or closed while the question was open: the person's
        // version stands.
        if (answer != 1 || closed_ || fileModificationDateOnDisk() != onDisk)
            return;
    }
    // Read from what is on disk now (a copy kept of an earlier state is not
    // put back: the file changed since).
    flushChanges();
    pf::Ref<pf::Error> error;
    if (!revertToSavedFromURLOfTypeError(fileURL_, fileType_, &error)) {
        // The document stays as it was; the file is not asked about again
        // until it changes once more.
        VXLog_imp(1, "%@ was changed by another program and could not be read again: %@", fileURL_,
                  error ? error->localizedDescription() : QStringLiteral("unknown reason"));
        return;
    }
    VXLog_imp(2, "%@ was changed by another program and read again", fileURL_);
}

void VXTarsinDocument::styleSetLoaded(const QString& identifier)
{
    const VXStyleSet* set = documentModel_ ? documentModel_->styleSet() : nullptr;
    if (closed_ || !set || identifier.isEmpty() || set->stylesetID() != identifier || styleSetChangeScheduled_)
        return;
    // The store also tells of a set it read for the first time, or wrote
    // itself from this document: only a set that differs from the
    // document's is a change.
    VXStyleSetManager* store = VXStyleSetManager::existingManager();
    const VXStyleSet* loaded = store ? store->styleSetWithID(identifier) : nullptr;
    if (loaded && (loaded == set || loaded->isDeeplyEqualIgnoreStyleIDs(set, false)))
        return;
    styleSetChangeScheduled_ = true;
    pf::Ref<VXTarsinDocument> self(this);
    pf::dispatchAsyncMain([self] {
        self->styleSetChangeScheduled_ = false;
        if (!self->closed_)
            self->handleExternalStyleSetChange();
    });
}

void VXTarsinDocument::handleExternalStyleSetChange()
{
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Informational;
    alert.messageText = QStringLiteral("Style Set Changed");
    if (fileURL_.isEmpty()) {
        alert.informativeText = QStringLiteral("The document's style set was modified by another program. Close the "
                                               "document and reopen for changes to take effect.");
        alert.buttons = {QStringLiteral("OK")};
        alert.runModal(textEditorWindow());
        return;
    }
    alert.informativeText = QStringLiteral("The document's style set was modified by another program. Click \"Reload "
                                           "Document\" to re-open the document and apply the changes on the document.");
    alert.buttons = {QStringLiteral("Reload Document"), QStringLiteral("Ignore")};
    if (alert.runModal(textEditorWindow()) == 0 && !closed_)
        reloadDocument();
}

bool VXTarsinDocument::reloadDocument()
{
    if (closed_ || fileURL_.isEmpty())
        return false;
    flushChanges();
    // Saved first, so that nothing of the person's goes; the file then
    // reads with the style set as it is now.
    pf::Ref<pf::Error> error;
    const QString type = writableTypesForSaveOperation(kSaveOperation).front();
    if (!saveToURLOfTypeForSaveOperationError(fileURL_, type, kSaveOperation, &error)) {
        alertSaveFailed(displayName(), error.get());
        return false;
    }
    if (!revertToSavedFromURLOfTypeError(fileURL_, fileType_, &error)) {
        pf::ui::Alert alert;
        alert.messageText = QStringLiteral("The document \"%1\" could not be read again.").arg(displayName());
        alert.informativeText = error ? error->localizedDescription() : QString();
        alert.buttons = {QStringLiteral("OK")};
        alert.runModal(textEditorWindow());
        return false;
    }
    return true;
}
