/*
 * Ties a text model to its file, window, undo history and autosaving. A document is in one shared
 * list from its construction until it closes or is destroyed, and the static functions walk that
 * list to find a document or to autosave those that are due. The first change of an undo step, and
 * each undo or redo, moves the change count; a save or autosave sets it back to zero. Autosaving
 * either writes at once or waits for a pause in editing. Closing waits for a write in progress
 * before it takes the document off the observers, the idle beat and the list.
 */
#include "window/document/VXTarsinDocument.h"

#include "libraries/stylesets/VXStyleSetManager.h"
#include "window/document/VXDocumentCitationFormatting.h"

#include "foundation/services/VXProcessSlot.h"

#include "pf/ui/Timer.h"

#include "text-editing/typing/VXTextEditorOwner.h"
#include "window/document/VXTarsinDocumentTypes.h"
#include "window/exports/VXDocumentExportPanels.h"
#include "window/printing/VXDocumentPrintPanel.h"
#include "window/sheets/VXDocumentProgressSheet.h"
#include "window/views/VXCommandTable.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXWriterStyleSet.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "foundation/undo/VXUndoManager.h"
#include "layout/engine/VXTarsinLayoutServices.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/Dispatch.h"

#include <QElapsedTimer>
#include "pf/String.h"

#include <QFileInfo>

#include <algorithm>
#include <set>

namespace {

// The documents open now, in the order they were made.
std::vector<VXTarsinDocument*>& openDocuments()
{
    // Bare pointers that own nothing: close() and the destructor must take a document out, or the
    // walks over the list would reach a dead one.
    static std::vector<VXTarsinDocument*> documents;
    return documents;
}

// The document's own commands, answered before the focused editor's.
bool isDocumentCommand(std::optional<VXCommand> command)
{
    // An empty optional equals none of these, so an unknown action name is not a document command.
    // performDocumentCommand() has a case for each command here; one added only here would be
    // announced by respondsToAction() and then answered with false.
    return command == VXCommand::SaveDocument || command == VXCommand::SaveDocumentAs ||
           command == VXCommand::RevertDocumentToSaved || command == VXCommand::SaveAsTemplate ||
           command == VXCommand::ShowStyleReplaceSheet || command == VXCommand::ExportOutline;
}

QString canonicalFile(const QString& path)
{
    // The canonical path is empty when the file does not exist, hence the absolute path as a
    // second choice. With links resolved, two ways to the same file give equal strings.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

pf::Ref<VXTarsinDocument> VXTarsinDocument::create() { return pf::make<VXTarsinDocument>(); }

VXTarsinDocument::VXTarsinDocument()
{
    initializeClass();
    // A new document has the writer's styles and headings; a document read
    // from a file replaces the model with its own.
    pf::Ref<VXStyleSet> styleSet = VXWriterStyleSet();
    pf::Ref<VXTextLanguage> language = VXEditGlobalDelegateManager::delegate()->defaultLanguage();
    pf::Ref<VXTarsinDocumentSetup> setup = VXTarsinDocumentSetup::defaultDocumentSetup();
    documentModel_ = VXTarsinDocumentModel::initWithText(
        tarsinAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
            QString(), styleSet.get(), setup->bindingDirection(), language.get(), true, true)
            .get(),
        VXTarsinLayoutServices::documentServices(), styleSet.get());
    documentModel_->setOwner(this);
    adjustUndoManagerToPreferences();
    openingDate_ = QDateTime::currentDateTimeUtc();
    // Comes after the model is made, since the undo and redo observers are bound to the model's
    // undo manager.
    addObservers();
    VXIdleBeatManager::sharedManager()->registerForIdleBeat(this);
    openDocuments().push_back(this);
}

VXTarsinDocument::~VXTarsinDocument()
{
    alertsHeld_ = true;
    // The write ends while the observers, the list entry and the model's owner are still in place.
    waitForAutosaveWrite();
    removeObservers();
    stopSpellingCheck();
    // close() has already unregistered a closed document. The erase below simply finds nothing in
    // that case.
    if (!closed_)
        VXIdleBeatManager::sharedManager()->unregisterForIdleBeat(this);
    auto& documents = openDocuments();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
    // The model is reference counted and may outlive this document, so it must not keep pointing
    // here.
    if (documentModel_)
        documentModel_->setOwner(nullptr);
}

void VXTarsinDocument::close()
{
    if (closed_)
        return;
    // A write of the beat in progress ends first: its outcome is the file's.
    waitForAutosaveWrite();
    // Closed by the person, the changes were saved or given up; at the
    // session's end the copy stays for the next start.
    if (!keepCopyAtClose_)
        removeKeptCopy();
    // Set before the panes are closed: a second close() from there returns at once, and
    // dueForAutosaveInPlace() says no from here on.
    closed_ = true;
    stopSpellingCheck();
    // A formatting run still going lands nowhere.
    if (citationFormatting_)
        citationFormatting_->documentClosed();
    // Drops the pending look for a pause, which was set up for this document.
    autosaveRetry_.reset();
    if (triggerManager_)
        triggerManager_->purge();
    if (windowSide_)
        windowSide_->closePanes();
    removeObservers();
    VXIdleBeatManager::sharedManager()->unregisterForIdleBeat(this);
    // Off the list, the document is no longer found by its file or autosaved, and its untitled
    // number is free for another.
    auto& documents = openDocuments();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
}

void VXTarsinDocument::addObservers()
{
    auto& center = pf::NotificationCenter::defaultCenter();
    // The callbacks hold a bare `this`, so every token is kept for removeObservers(), which must
    // run before the document goes.
    observers_.push_back(center.addObserver(VXAutosaveNotification, nullptr,
                                            [this](const pf::Notification& note) { performAutosave(note); }));
    observers_.push_back(center.addObserver(VXAutoBackupNotification, nullptr,
                                            [this](const pf::Notification& note) { performAutoBackup(note); }));
    observers_.push_back(center.addObserver(VXTarsinDocumentRefreshAllDocuments, nullptr,
                                            [this](const pf::Notification&) { documentModel_->refreshDocumentRendering(); }));
    observers_.push_back(center.addObserver(VXTarsinDocumentUseDarkModeSettingChangedNotification, nullptr,
                                            [this](const pf::Notification&) { syncAppearanceToDarkModeSetting(); }));
    // Styles changed in the shared style sets: pages are drawn again.
    static const char* const containments[] = {"Character", "Paragraph", "List", "Section", "Note",
                                               "Page", "Table", "Autotitle", "Index"};
    // "Page", for instance, listens for "VXStyleSetManagerChangedPageStyleContainment".
    for (const char* kind : containments)
        observers_.push_back(center.addObserver(
            QStringLiteral("VXStyleSetManagerChanged%1StyleContainment").arg(QLatin1String(kind)), nullptr,
            [this](const pf::Notification&) { documentModel_->stylesChangedRendering(); }));
    // The store read a style set again from disk.
    observers_.push_back(center.addObserver(VXStyleSetManager::styleSetLoadedNotificationName(), nullptr,
                                            [this](const pf::Notification& note) {
                                                // A notice whose object is not a string names no
                                                // style set and is passed over.
                                                if (auto* identifier = pf::as<pf::String>(note.object))
                                                    styleSetLoaded(identifier->value());
                                            }));
    addSpellingObservers();
    // Undo and redo of this document's edits move its change count.
    VXPlatformUndoManager* undo = documentModel_->undoManager()->undoManager();
    // The undo manager is given as the sender, so an undo in another document does not move this
    // one's count.
    observers_.push_back(center.addObserver(VXUndoManagerDidUndoChangeNotification, undo,
                                            [this](const pf::Notification&) { updateChangeCount(kChangeUndone); }));
    observers_.push_back(center.addObserver(VXUndoManagerDidRedoChangeNotification, undo,
                                            [this](const pf::Notification&) { updateChangeCount(kChangeRedone); }));
}

void VXTarsinDocument::removeObservers()
{
    for (pf::NotificationCenter::Token token : observers_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
    // Emptied, so that the destructor's call after close() removes nothing twice.
    observers_.clear();
}

void VXTarsinDocument::adjustUndoManagerToPreferences()
{
    clearWhenSaving_ = clearUndoWhenSaving();
    // The history ends at every save when it is cleared there; otherwise it
    // keeps the last steps the preference allows.
    const int64_t limit = undoCacheStepsLimit();
    // A negative limit becomes 0 before the cast, which would turn -1 into an enormous unsigned
    // number. A limit of 50 gives 50 while the history is kept, and 0 when saves clear it.
    documentModel_->undoManager()->undoManager()->setLevelsOfUndo(clearWhenSaving_ ? 0 : uint64_t(std::max<int64_t>(limit, 0)));
}

void VXTarsinDocument::syncAppearanceToDarkModeSetting()
{
    if (windowSide_)
        windowSide_->setDocumentViewsUseLightAppearance(alwaysUseLightAppearanceForDocumentDisplay());
}

void VXTarsinDocument::autosaveDocumentsInPlace()
{
    if (actualAutosaveMode() != kAutosaveInPlace)
        return;
    // A copy: saving may close nothing, but the list is not ours to hold.
    const std::vector<VXTarsinDocument*> documents = openDocuments();
    for (VXTarsinDocument* document : documents)
        if (document->dueForAutosaveInPlace())
            document->autosaveInPlaceNow();
}

namespace {

VXTarsinDocument::AutosaveClock& autosaveClock()
{
    static VXTarsinDocument::AutosaveClock clock;
    return clock;
}

double autosaveNow()
{
    // A clock set by a test goes first; an empty function brings back the real one.
    if (autosaveClock())
        return autosaveClock()();
    // Counts from the first call on a timer made for measuring spans, so only differences between
    // two answers mean anything. 2,500,000,000 ns give 2.5.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return double(started.nsecsElapsed()) / 1e9;
}

} // namespace

void VXTarsinDocument::setAutosaveClockForTesting(AutosaveClock clock) { autosaveClock() = std::move(clock); }

void VXTarsinDocument::autosaveDocumentsInPlaceAtAPause()
{
    if (actualAutosaveMode() != kAutosaveInPlace)
        return;
    // One reading serves the whole round, so all documents are judged at the same moment.
    const double now = autosaveNow();
    const std::vector<VXTarsinDocument*> documents = openDocuments();
    for (VXTarsinDocument* document : documents) {
        if (!document->dueForAutosaveInPlace())
            continue;
        // Zero starts the write now. Otherwise a one-shot timer is set for the time left; it takes
        // the place of the document's earlier timer, and when it fires the whole list is looked at
        // again.
        const double wait = document->secondsUntilAutosavePause(now);
        if (wait <= 0) {
            document->startAutosaveWrite();
            continue;
        }
        // Looked at again from the main loop, not inside the timer's own
        // signal, which the next look replaces.
        document->autosaveRetry_ = pf::ui::Timer::scheduled(
            wait, false, [] { pf::dispatchAsyncMain([] { autosaveDocumentsInPlaceAtAPause(); }); });
    }
}

bool VXTarsinDocument::dueForAutosaveInPlace() const
{
    // An untitled document has no file to write to, and one with a write in progress must not
    // start a second. A file changed on disk since it was read or saved is left alone, so that the
    // other program's change is not overwritten.
    return !closed_ && !autosaveWrite_ && !fileURL_.isEmpty() && isDocumentEdited() && !fileChangedOnDiskSinceReadOrSave();
}

double VXTarsinDocument::secondsUntilAutosavePause(double now)
{
    // A negative time means no edit was noted yet and counts as a full pause. If the pause were 5
    // s and the last edit 2 s ago, the answer would be the remaining 3.
    const double paused = lastEditTime_ < 0 ? kAutosavePause : now - lastEditTime_;
    if (paused >= kAutosavePause)
        return 0;
    // Noted at the first look that finds the person still editing; later looks keep that time.
    if (autosaveWaitingSince_ < 0)
        autosaveWaitingSince_ = now;
    // Without this limit, steady typing would start the pause anew each time and put the write off
    // for ever.
    if (now - autosaveWaitingSince_ >= kAutosaveLongestWait)
        return 0;
    return kAutosavePause - paused;
}

void VXTarsinDocument::autosaveInPlaceNow()
{
    // The order matters: the write in progress ends first, so two never overlap on the file. Then
    // the window's pending changes go into the model and the open undo groups are closed, and only
    // after that is the model written.
    waitForAutosaveWrite();
    autosaveWaitingSince_ = -1;
    flushChanges();
    documentModel_->undoManager()->closeAllOpenGroups();
    pf::Ref<pf::Error> error;
    // A failure is only logged here. The error may be unset, hence the empty text in its place.
    if (!autosaveInPlace(&error))
        VXLog_imp(1, "autosaving %@ failed: %@", fileURL_, error ? error->localizedDescription() : QString());
}

// ---- the window and the focused editor ----

pf::ui::Window* VXTarsinDocument::textEditorWindow() const { return windowSide_ ? windowSide_->textEditorWindow() : nullptr; }

VXForwardedEditor* VXTarsinDocument::currentEditor() const
{
    // Null off the main thread, without a window side or without a focused editor, so every caller
    // tests the result.
    if (!pf::isMainThread() || !windowSide_)
        return nullptr;
    return windowSide_->currentEditor();
}

bool VXTarsinDocument::respondsToAction(const QString& action) const
{
    // Answered without an editor, so these commands are available even when nothing has the focus.
    if (isDocumentCommand(VXCommandNamed(action)))
        return true;
    VXForwardedEditor* editor = currentEditor();
    return editor && editor->respondsToAction(action);
}

bool VXTarsinDocument::performAction(const QString& action)
{
    // The dereference is sound because isDocumentCommand() refuses an empty optional.
    if (const std::optional<VXCommand> command = VXCommandNamed(action); isDocumentCommand(command))
        return performDocumentCommand(*command);
    VXForwardedEditor* editor = currentEditor();
    if (editor && editor->respondsToAction(action))
        return editor->performAction(action);
    VXLog_imp(1, "%s: unrecognized action %@", "VXTarsinDocument::performAction", action);
    return false;
}

bool VXTarsinDocument::performDocumentCommand(VXCommand command)
{
    switch (command) {
    case VXCommand::SaveDocument:
        // True here means that the command was taken, not that the file was saved; the save's
        // outcome is not passed on. Revert and save as template do answer with their result.
        saveDocument();
        return true;
    case VXCommand::SaveDocumentAs:
        saveDocumentAs();
        return true;
    case VXCommand::RevertDocumentToSaved:
        // Evaluated from left to right: an untitled document answers false before
        // shouldRevertToSaved() is called, and a no there leaves the document as it is.
        return !fileURL_.isEmpty() && shouldRevertToSaved() &&
               revertToSavedFromURLOfTypeError(fileURL_, fileType_, nullptr);
    case VXCommand::SaveAsTemplate:
        return tarsinSaveAsTemplate();
    case VXCommand::ShowStyleReplaceSheet:
        tarsinShowStyleReplaceSheet();
        return true;
    case VXCommand::ExportOutline:
        tarsinExportOutline();
        return true;
    default:
        return false;
    }
}

void VXTarsinDocument::registerWithManagers()
{
    // An editor that takes no part in registration is skipped, but the current pane is still
    // registered below.
    if (VXForwardedEditor* editor = currentEditor(); editor && editor->takesPartInRegistration()) {
        editor->registerWithManagers();
        editor->setIsFocused(true);
    }
    if (windowSide_)
        windowSide_->registerCurrentPaneWithManagers();
}

void VXTarsinDocument::resignFromManagers()
{
    if (VXForwardedEditor* editor = currentEditor(); editor && editor->takesPartInRegistration())
        editor->resignFromManagers();
    if (windowSide_)
        windowSide_->resignCurrentPaneFromManagers();
}

// Only the focus mark goes; unlike resignFromManagers(), this leaves the editor and the pane
// registered.
void VXTarsinDocument::windowDidResignKey()
{
    if (VXForwardedEditor* editor = currentEditor(); editor && editor->takesPartInRegistration())
        editor->setIsFocused(false);
}

void VXTarsinDocument::flushChanges()
{
    if (windowSide_)
        windowSide_->flushChanges();
}

// ---- file and change count ----

void VXTarsinDocument::setFileURL(const QString& path)
{
    // Stored in canonical form, which openDocumentWithFile() relies on when it compares strings.
    const QString file = path.isEmpty() ? QString() : canonicalFile(path);
    // Another spelling of the same file is no change, so the window side is not told.
    if (file == fileURL_)
        return;
    fileURL_ = file;
    if (windowSide_)
        windowSide_->fileDidChange();
}

QString VXTarsinDocument::displayName() const
{
    if (!fileURL_.isEmpty())
        return QFileInfo(fileURL_).fileName();
    // A name taken from the original file loses its last extension, "a.b.c" becoming "a.b", while
    // a document with a file of its own shows the full name.
    if (!originalFilePath_.isEmpty() && !openedFromTemplate_)
        return QFileInfo(originalFilePath_).completeBaseName();
    if (!untitledDisplayName_.isEmpty())
        return untitledDisplayName_;
    // The number is chosen when the name is first asked for and then kept, so a title does not
    // change when another untitled document closes. 0 means none chosen yet.
    if (untitledNumber_ == 0) {
        std::set<int> taken;
        for (const VXTarsinDocument* other : openDocuments())
            if (other != this && other->fileURL_.isEmpty())
                taken.insert(other->untitledNumber_);
        // The smallest free number: with 1 and 3 taken, this one gets 2. A 0 from a document not
        // yet numbered blocks nothing.
        untitledNumber_ = 1;
        while (taken.count(untitledNumber_))
            ++untitledNumber_;
    }
    return untitledNumber_ == 1 ? QStringLiteral("Untitled") : QStringLiteral("Untitled %1").arg(untitledNumber_);
}

VXTarsinDocument* VXTarsinDocument::openDocumentWithFile(const QString& path)
{
    const QString wanted = canonicalFile(path);
    // Untitled documents have an empty file and are passed over.
    for (VXTarsinDocument* document : openDocuments())
        if (!document->fileURL_.isEmpty() && document->fileURL_ == wanted)
            return document;
    return nullptr;
}

void VXTarsinDocument::checkOpenDocumentsForFilesChangedByAnotherProgram()
{
    // Held: an answer asked of the person runs the main loop, where a
    // document may close.
    std::vector<pf::Ref<VXTarsinDocument>> documents;
    for (VXTarsinDocument* document : openDocuments())
        documents.emplace_back(document);
    for (const pf::Ref<VXTarsinDocument>& document : documents)
        document->checkFileChangedByAnotherProgram();
}

VXTarsinDocument* VXTarsinDocument::openDocumentWithStyleEnvironment(const VXDocumentStyleEnvironment* environment)
{
    if (!environment)
        return nullptr;
    // Compares addresses, so another environment with equal content does not match.
    for (VXTarsinDocument* document : openDocuments())
        if (document->documentModel_ && document->documentModel_->styleEnvironment() == environment)
            return document;
    return nullptr;
}

void VXTarsinDocument::updateChangeCount(int32_t kind)
{
    // After a save, two edits give 2 and two undos bring back 0, the saved state; one more undo
    // gives -1, which again differs from it. countedEdits_ only grows, to 5 in this case, so it
    // shows activity even where the count returns to an earlier value.
    switch (kind) {
    case kChangeDone:
    case kChangeRedone:
        ++changeCount_;
        ++countedEdits_;
        break;
    case kChangeUndone:
        --changeCount_;
        ++countedEdits_;
        break;
    case kChangeCleared:
    case kChangeAutosaved:
        changeCount_ = 0;
        break;
    case kChangeJoined:
        // The saved state lay inside the step: the mark stays until the
        // next save, whatever is undone (a conservative mark, never a lost
        // one).
        if (changeCount_ == 0)
            changeCount_ = kChangeCountPastReach;
        ++countedEdits_;
        break;
    default:
        break;
    }
    // An autosave ends the typing run, as a save does, but takes nothing
    // from what the person can undo.
    if (kind == kChangeAutosaved) {
        documentModel_->undoManager()->setIgnoreNextLeaveOpen(true);
        return;
    }
    if (kind != kChangeCleared) {
        // Undoing counts as a change for the backup too. Saves and autosaves do not come this far
        // and leave the mark as it is.
        changesSinceLastBackup_ = true;
        return;
    }
    // A save completed.
    endUndoStepsAtSave();
}

void VXTarsinDocument::endUndoStepsAtSave()
{
    VXUndoManager* undo = documentModel_->undoManager();
    // When the history is cleared, no step from before the save can be undone. When it is kept,
    // undoing past the save takes the change count below 0.
    if (clearWhenSaving_)
        undo->reset();
    documentModel_->reflowIfNeeded();
    undo->setIgnoreNextLeaveOpen(true);
}

void VXTarsinDocument::snapshotEditingStateForDocumentModel(VXPlatformUndoManager* undoManager, VXTarsinDocumentModel*)
{
    // Done for loads, undos and redos as well; the tests further down concern only the time and
    // the count.
    if (windowSide_)
        windowSide_->snapshotEditingStateInEveryPane(undoManager);
    // The first change of a new undo step: the document has one more change
    // to save, which undoing the step takes back. (Loading opens a step of
    // its own, which the load clears again.) The changes an undo or a redo
    // makes are counted by its own notice, not again here.
    if (!loading_)
        lastEditTime_ = autosaveNow();
    VXPlatformUndoManager* platform = documentModel_->undoManager()->undoManager();
    // A count of 0 means that the step has no change yet. Ten changes recorded in one step thus
    // add 1 to the document's count, and undoing that step takes the same 1 away.
    if (!loading_ && documentModel_->undoManager()->changeCount() == 0 && !platform->isUndoing() &&
        !platform->isRedoing())
        updateChangeCount(kChangeDone);
}

namespace {
// Initialised at compile time, so a maker may be set even while other static objects are still
// being constructed.
constinit VXProcessSlot<VXTarsinDocument::SnippetExpanderMaker> gSnippetExpanderMaker{"VXTarsinDocument.snippetExpander"};
} // namespace

void VXTarsinDocument::setSnippetExpanderMaker(SnippetExpanderMaker maker) { gSnippetExpanderMaker = maker; }

VXSnippetExpander* VXTarsinDocument::snippetExpander()
{
    // Made at the first request and kept, so a maker set later does not replace it. While no maker
    // is set the answer is null, and the next call tries again.
    if (!snippetExpander_) {
        if (SnippetExpanderMaker maker = gSnippetExpanderMaker.load())
            snippetExpander_.reset(maker());
    }
    return snippetExpander_.get();
}

QDateTime VXTarsinDocument::documentCreationDateForDocumentModel(VXTarsinDocumentModel*)
{
    if (!fileURL_.isEmpty()) {
        const QDateTime born = QFileInfo(fileURL_).birthTime();
        // Not every file system records a birth time; without one, the time at which this object
        // was made stands in.
        if (born.isValid())
            return born;
    }
    return openingDate_;
}


