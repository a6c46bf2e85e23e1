// Keeping work safe: the timed autosave of documents that have a file, the
// backup copy in the application's support folder, and the idle beat.

#include "window/document/VXTarsinDocument.h"

#include "window/document/VXTarsinDocumentTypes.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/maps/VXCitationMap.h"
#include "document/maps/VXStoryPointMap.h"
#include "model/structures/crossrefs/VXXRefMap.h"
#include "model/structures/textmodel/VXEditableTextModel.h"

#include "pf/Array.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"

#include <QDir>
#include <QFileInfo>

void VXTarsinDocument::performAutosave(const pf::Notification&)
{
    // Only the timed mode saves on the beat, and never an untitled document.
    if (actualAutosaveMode() != kAutosaveTimed || closed_ || fileURL_.isEmpty() || !isDocumentEdited())
        return;
    saveDocument();
}

QString VXTarsinDocument::backupPath() const
{
    const QString folder = pf::applicationSupportDirectory() + QStringLiteral("/Backup");
    const QString name = fileURL_.isEmpty() ? QStringLiteral("untitled") : QFileInfo(fileURL_).completeBaseName();
    return folder + QLatin1Char('/') + name + QLatin1Char('~') + QLatin1Char('.') + VXTarsinDocumentExtension;
}

void VXTarsinDocument::performAutoBackup(const pf::Notification&)
{
    if (closed_ || !changesSinceLastBackup_)
        return;
    const QString path = backupPath();
    pf::Ref<pf::Error> error;
    if (!QDir().mkpath(QFileInfo(path).path()) ||
        !saveToURLOfTypeForSaveOperationError(path, VXTarsinDocumentDocumentType, kSaveToOperation, &error))
        VXLog_imp(1, "auto-backup to %@ failed: %@", path, error ? error->localizedDescription() : QString());
    // Cleared also when the write failed: the next change sets it again.
    // Only the first change of an undo step counts as a change here, so the
    // backup also ends the typing run, as an autosave does: the letters
    // typed after it start a step of their own and reach the next backup.
    changesSinceLastBackup_ = false;
    documentModel_->undoManager()->setIgnoreNextLeaveOpen(true);
}

void VXTarsinDocument::idleBeat()
{
    if (closed_)
        return;
    if (citationChangeCount_ != 0) {
        // The bibliography's panels refresh from the model when they come;
        // until then the count only gathers edits into one refresh.
        citationChangeCount_ = 0;
        return;
    }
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
