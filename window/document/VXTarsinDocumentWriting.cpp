// Writing a document: only our own package format, as a folder or zipped
// (the preference decides), always whole or not at all: the new package is
// built beside the old one and takes its place in one step.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXTarsinDocumentErrors.h"
#include "window/document/VXTarsinDocumentTypes.h"
#include "window/sheets/VXDocumentProgressSheet.h"

#include "document/flow/VXPlannedPage.h"
#include "document/package/VXDocumentPackage.h"
#include "document/flow/VXRenderedPage.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/zip/VXZippedFileWrappers.h"

#include "pf/ui/Application.h"
#include "pf/ui/Alert.h"

#include "pf/Array.h"
#include "pf/GraphicsContext.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

std::function<QString(VXTarsinDocument*, bool)>& savePathChooser()
{
    static std::function<QString(VXTarsinDocument*, bool)> chooser;
    return chooser;
}

void alertOnWindow(VXTarsinDocument* document, const QString& message, const QString& informative)
{
    pf::ui::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal(document->textEditorWindow());
}

QDateTime modificationDateOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QDateTime();
    // A folder package changes inside: its newest item tells.
    return QFileInfo(info.isDir() ? info.filePath() + QStringLiteral("/main.xml") : info.filePath()).lastModified();
}

// The second half of a command, once the current event has finished its
// work (closing undo groups, ending edits); at once without a main loop.
void runAfterCurrentEvent(VXTarsinDocument* document, void (VXTarsinDocument::*half)())
{
    pf::Ref<VXTarsinDocument> self(document);
    if (pf::ui::Application* application = pf::ui::Application::shared())
        application->performLater([self, half] { (self.get()->*half)(); });
    else
        (document->*half)();
}

} // namespace

QStringList VXTarsinDocument::writableTypesForSaveOperation(int32_t)
{
    return {saveDocumentsAsPackages() ? VXTarsinDocumentDocumentType : VXTarsinZippedDocumentDocumentType};
}

void VXTarsinDocument::setSavePathChooser(std::function<QString(VXTarsinDocument*, bool)> chooser)
{
    savePathChooser() = std::move(chooser);
}

pf::Ref<pf::FileWrapper> VXTarsinDocument::fileWrapperOfTypeError(const QString& type, pf::Ref<pf::Error>* outError)
{
    return fileWrapperOfTypeDocumentDictionarySupplementAsyncForceSaveAsPackageError(type, nullptr, autosavesInPlace(),
                                                                                     false, outError);
}

pf::Ref<pf::FileWrapper> VXTarsinDocument::fileWrapperOfTypeDocumentDictionarySupplementAsyncForceSaveAsPackageError(
    const QString& type, const pf::Dictionary* supplement, bool, bool forcePackage, pf::Ref<pf::Error>* outError)
{
    if (type != VXTarsinDocumentDocumentType && type != VXTarsinZippedDocumentDocumentType)
        return nullptr;
    pf::Ref<pf::FileWrapper> wrapper;
    try {
        wrapper = documentModel_->archivedFileWrapperWithSupplementDict(supplement);
    } catch (const std::exception& failure) {
        VXLog_imp(1, "fileWrapperOfType, archiving failed: %s", failure.what());
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(
                                   kVXTarsinDocumentUndefinedError,
                                   QStringLiteral("The document holds something that cannot be written in a document.")));
        return nullptr;
    }
    // Zipped unless asked for a folder; the reader tells the two apart by
    // whether it meets a folder.
    if (forcePackage || saveDocumentsAsPackages())
        return wrapper;
    try {
        return fileWrapperByZipping(wrapper.get());
    } catch (const pf::Exception& failure) {
        VXLog_imp(1, "fileWrapperOfType, zipping failed: %@", failure.reason());
        pf::setError(outError, VXTarsinDocumentErrorWithCodeReason(kVXTarsinDocumentCannotZip, failure.reason()));
        return nullptr;
    }
}

void VXTarsinDocument::documentModelWillArchiveFileWrapper(VXTarsinDocumentModel* model)
{
    // Without a window the selections loaded or set last are saved again.
    pf::Ref<pf::Array> selections = windowSide_ ? windowSide_->selectionInEveryPane() : nullptr;
    if (model && selections && selections->count() > 0)
        model->setAspectSelections(std::move(selections));
    if (model && windowSide_)
        windowSide_->storeWindowStateInModel(*model);
}

bool VXTarsinDocument::fileChangedOnDiskSinceReadOrSave() const
{
    if (fileURL_.isEmpty() || !fileModificationDate_.isValid())
        return false;
    const QDateTime now = modificationDateOf(fileURL_);
    return now.isValid() && now != fileModificationDate_;
}

QDateTime VXTarsinDocument::fileModificationDateOnDisk() const { return modificationDateOf(fileURL_); }

void VXTarsinDocument::rememberFileModificationDate() { fileModificationDate_ = modificationDateOf(fileURL_); }

bool VXTarsinDocument::saveToURLOfTypeForSaveOperationError(const QString& path, const QString& type, int32_t operation,
                                                            pf::Ref<pf::Error>* outError)
{
    pf::setError(outError, nullptr);
    waitForAutosaveWrite();
    // Folder or zipped as the preference says, whichever package type is asked.
    pf::Ref<pf::FileWrapper> wrapper =
        fileWrapperOfTypeDocumentDictionarySupplementAsyncForceSaveAsPackageError(type, nullptr, false, false, outError);
    if (!wrapper)
        return false;
    if (!VXWritePackageFileWrapperToPath(wrapper.get(), path, outError))
        return false;
    if (operation == kSaveToOperation)
        return true;
    takeSavedFile(path, wrapper->isDirectory(), operation);
    updateChangeCount(operation == kAutosaveOperation ? kChangeAutosaved : kChangeCleared);
    return true;
}

void VXTarsinDocument::takeSavedFile(const QString& path, bool folder, int32_t operation)
{
    // The person's own save is now the state to go back to. Saved under
    // another name, the old file was never saved with the autosaved edits
    // by the person: it takes its kept copy back.
    if (operation == kSaveAsOperation && QFileInfo(path).absoluteFilePath() != QFileInfo(fileURL_).absoluteFilePath())
        putBackSavedVersionBeforeLeavingFile();
    else if (operation != kAutosaveOperation)
        dropSavedVersion();
    // Saved by the person: the copy kept of the changes has done its work.
    if (operation != kAutosaveOperation)
        removeKeptCopy();
    setFileURL(path);
    setFileType(folder ? VXTarsinDocumentDocumentType : VXTarsinZippedDocumentDocumentType);
    rememberFileModificationDate();
}

void VXTarsinDocument::saveDocument()
{
    flushChanges();
    documentModel_->undoManager()->closeAllOpenGroups();
    runAfterCurrentEvent(this, &VXTarsinDocument::doSaveDocument);
}

void VXTarsinDocument::saveDocumentAs()
{
    flushChanges();
    documentModel_->undoManager()->closeAllOpenGroups();
    runAfterCurrentEvent(this, &VXTarsinDocument::doSaveDocumentAs);
}

void VXTarsinDocument::doSaveDocument()
{
    if (!closed_)
        saveToOwnFile(true);
}

void VXTarsinDocument::doSaveDocumentAs()
{
    if (!closed_)
        saveToChosenPath(true);
}

std::function<void(const QString& format)>& VXTarsinDocument::didWriteDocument()
{
    static auto* observer = new std::function<void(const QString&)>();
    return *observer;
}

void VXTarsinDocument::noteDocumentWritten(const QString& format)
{
    if (didWriteDocument())
        didWriteDocument()(format);
}

bool VXTarsinDocument::saveDocumentNow()
{
    if (closed_)
        return false;
    flushChanges();
    documentModel_->undoManager()->closeAllOpenGroups();
    // The window closes or the program quits after it: nothing to type
    // meanwhile, and the answer is needed now.
    return saveToOwnFile(false);
}

bool VXTarsinDocument::saveToOwnFile(bool inBackground)
{
    if (fileURL_.isEmpty())
        return saveToChosenPath(inBackground);
    // Our own write in progress would pass for another program's.
    waitForAutosaveWrite();
    if (fileChangedOnDiskSinceReadOrSave()) {
        // Another program wrote the file since we read or saved it: saving
        // now would throw its work away unasked.
        pf::ui::Alert alert;
        alert.messageText = QStringLiteral("The file \"%1\" has been changed by another application.").arg(displayName());
        alert.informativeText = QStringLiteral("Do you want to keep your changes and overwrite the file, or keep the file "
                                               "as the other application saved it?");
        alert.buttons = {QStringLiteral("Save Anyway"), QStringLiteral("Cancel")};
        if (alert.runModal(textEditorWindow()) != 0)
            return false;
    }
    return writeForPerson(fileURL_, writableTypesForSaveOperation(kSaveOperation).front(), kSaveOperation,
                          displayName(), inBackground);
}

bool VXTarsinDocument::saveToChosenPath(bool inBackground)
{
    if (!savePathChooser())
        return false;
    // A write in progress ends first: the panel offers the file it leaves.
    waitForAutosaveWrite();
    QString path = savePathChooser()(this, false);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + VXTarsinDocumentExtension;
    return writeForPerson(path, writableTypesForSaveOperation(kSaveAsOperation).front(), kSaveAsOperation,
                          QFileInfo(path).fileName(), inBackground);
}

bool VXTarsinDocument::writeForPerson(const QString& path, const QString& type, int32_t operation,
                                      const QString& shownName, bool inBackground)
{
    if (inBackground && startPersonsSaveWrite(path, type, operation, shownName))
        return true;
    pf::Ref<pf::Error> error;
    if (saveToURLOfTypeForSaveOperationError(path, type, operation, &error)) {
        noteDocumentWritten(QStringLiteral("tarsin"));
        return true;
    }
    alertSaveFailed(shownName, error.get());
    return false;
}

void VXTarsinDocument::alertSaveFailed(const QString& shownName, const pf::Error* error)
{
    alertOnWindow(this, QStringLiteral("The document \"%1\" could not be saved.").arg(shownName), VXErrorReason(error));
}

bool VXTarsinDocument::revertToSavedFromURLOfTypeError(const QString& path, const QString& type, pf::Ref<pf::Error>* outError)
{
    if (windowSide_)
        windowSide_->selectDocumentStartInEveryPane();
    // The model changes only once the whole file has been read: a file that
    // no longer reads leaves the document as it was.
    // An autosave wrote over the file: what the person saved goes back first.
    const bool autosaved = !savedVersionPath_.isEmpty();
    if (!putBackSavedVersion(outError))
        return false;
    const QString keptPath = fileURL_;
    const QString keptType = fileType_;
    if (!readFromURLOfTypeError(path, type, outError)) {
        // The window's text is no longer what the file holds.
        if (autosaved)
            updateChangeCount(kChangeDone);
        return false;
    }
    if (fileURL_.isEmpty()) {
        fileURL_ = keptPath;
        fileType_ = keptType;
    }
    setFileURL(path);
    rememberFileModificationDate();
    updateChangeCount(kChangeCleared);
    return true;
}

std::unique_ptr<pf::GraphicsContext> VXTarsinDocument::previewForPageAtIndex(uint64_t index, VXRenderingDelegate* delegate)
{
    if (!documentModel_->plannedPages() || documentModel_->plannedPages()->count() == 0)
        documentModel_->flowTextAndUpdateXrefs();
    pf::Array* pages = documentModel_->plannedPages();
    auto* page = pages && index < pages->count() ? dynamic_cast<VXPlannedPage*>(pages->objectAtIndex(index)) : nullptr;
    pf::Ref<VXRenderedPage> rendered = page ? page->makeRenderedPage(documentModel_.get()) : nullptr;
    if (!rendered)
        return nullptr;
    const pf::Size size = rendered->bounds().size;
    std::unique_ptr<pf::GraphicsContext> image =
        pf::GraphicsContext::createImage(std::max(1, int(std::ceil(size.width))), std::max(1, int(std::ceil(size.height))));
    if (!image)
        return nullptr;
    image->setFillColor(1, 1, 1, 1);
    image->fillRect(pf::Rect{{0, 0}, size});
    // Drawn with the page's content and its background, as a page view of
    // the primary pane would be; the page's origin at the image's.
    rendered->renderInRectContextRenderOptionsRenderingDelegate(pf::Rect{{0, 0}, size}, image.get(),
                                                                VXRenderOptionPageBackground | VXRenderOptionPageContent,
                                                                delegate);
    return image;
}

VXDocumentProgressSheet* VXTarsinDocument::progressSheet()
{
    if (!progressSheet_)
        progressSheet_ = std::make_unique<VXDocumentProgressSheet>(textEditorWindow());
    return progressSheet_.get();
}

bool VXTarsinDocument::tarsinSaveAsTemplate()
{
    if (!savePathChooser())
        return false;
    QString path = savePathChooser()(this, true);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix() != VXTarsinTemplateExtension)
        path += QLatin1Char('.') + VXTarsinTemplateExtension;
    pf::Ref<pf::Error> error;
    // Templates are folders.
    pf::Ref<pf::FileWrapper> wrapper = fileWrapperOfTypeDocumentDictionarySupplementAsyncForceSaveAsPackageError(
        VXTarsinDocumentDocumentType, nullptr, false, true, &error);
    if (!wrapper || !VXWritePackageFileWrapperToPath(wrapper.get(), path, &error)) {
        pf::ui::Alert alert;
        alert.messageText = QStringLiteral("Could not save document as template.");
        alert.informativeText = error ? error->localizedDescription() : QString();
        alert.buttons = {QStringLiteral("OK")};
        alert.runModal(textEditorWindow());
        return false;
    }
    return true;
}
