// The pane as the note manager's client: notes of the document's streams
// inserted at the selection, empty or with a given text, and the window
// that edits the streams themselves.
#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/notes/VXNote.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "window/sheets/VXDeletedStreamsDialog.h"
#include "window/styles/VXStreamWindow.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/Array.h"
#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

#include <memory>

namespace {

// The note takes its stream's paragraph direction.
void notesInsertInPane(VXDocumentAspect& pane, VXNoteStream* stream, const QString& text)
{
    VXTextEditor* editor = pane.currentTextEditor();
    if (!stream || !editor || !pane.canInsertNotes())
        return;
    editor->insertNoteFromStreamInitialTextDirection(stream, text, nullptr);
}

} // namespace

void VXDocumentAspect::insertNoteForStream(VXNoteStream* stream) { notesInsertInPane(*this, stream, QString()); }

bool VXDocumentAspect::canInsertNotes()
{
    VXMultipartEditor* editor = multipartEditor();
    return editingEnabled() && editor && editor->canInsertNote();
}

VXNoteStreamContainer* VXDocumentAspect::noteStreamContainerForNoteManager(VXNoteManager*)
{
    return documentModel_ ? documentModel_->noteStreamContainer() : nullptr;
}

void VXDocumentAspect::insertTextAsNoteInStreamWithID(const QString& text, const QString& streamIdentification)
{
    VXNoteStreamContainer* container = noteStreamContainerForNoteManager(nullptr);
    notesInsertInPane(*this, container ? container->streamWithID(streamIdentification) : nullptr, text);
}

// ---- the note-streams window ----

namespace {

VXDocumentAspect::NoteStreamsWindowRunner& noteStreamsWindowRunner()
{
    static VXDocumentAspect::NoteStreamsWindowRunner runner;
    return runner;
}

VXDocumentAspect::DeletedStreamsDialogRunner& deletedStreamsDialogRunner()
{
    static VXDocumentAspect::DeletedStreamsDialogRunner runner;
    return runner;
}

} // namespace

void VXDocumentAspect::setNoteStreamsWindowRunner(NoteStreamsWindowRunner runner) { noteStreamsWindowRunner() = std::move(runner); }

void VXDocumentAspect::setDeletedStreamsDialogRunner(DeletedStreamsDialogRunner runner)
{
    deletedStreamsDialogRunner() = std::move(runner);
}

void VXDocumentAspect::configureNotes()
{
    // The window runs a loop of its own: it opens once the menu has closed,
    // if the pane is still there.
    pf::ui::Application::shared()->performLater([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            runNoteStreamsWindow();
    });
}

void VXDocumentAspect::runNoteStreamsWindow()
{
    if (!documentModel_ || !documentModel_->noteStreamContainer())
        return;
    pf::Ref<VXStreamChangeSession> session = VXStreamChangeSession::initWithStreamContainerStyleEnvironment(
        documentModel_->noteStreamContainer(), documentModel_->styleEnvironment());
    VXTextEditor* editor = currentTextEditor();
    VXNote* note = editor ? editor->selectedNote() : nullptr;
    const pf::Ref<VXNoteStream> shown = note ? note->stream() : nullptr;
    VXStreamWindow window(documentModel_->styleSet());
    window.startSessionForNoteStream(session.get(), shown.get());
    pf::ui::Window* parent = documentView_ ? documentView_->window() : nullptr;
    const NoteStreamsWindowRunner& runner = noteStreamsWindowRunner();
    if (runner)
        runner(window, parent);
    else
        window.runSheetForWindow(parent);
    if (window.endSession())
        applyStreamChangeSession(session.get());
}

void VXDocumentAspect::applyStreamChangeSession(VXStreamChangeSession* session)
{
    if (!session || !documentModel_)
        return;
    if (!editingEnabled()) {
        VXInterfaceServices::shared().beep();
        return;
    }
    // The change is a step of its own, never the end of the typing before.
    if (VXUndoManager* undo = documentModel_->undoManager())
        undo->setIgnoreNextLeaveOpen(true);
    pf::Ref<pf::Array> deleted = session->getActualDeletedStreams();
    if (deleted->count() == 0 || !documentModel_->hasNotesOfStreams(deleted.get())) {
        documentModel_->applyNoteStreamChangesNeedToReplaceReplacmentStream(session, false, nullptr);
        return;
    }
    pf::Ref<pf::Array> remaining = session->getUndeletedStreams();
    VXDeletedStreamsDialog dialog(remaining.get());
    pf::ui::Window* parent = documentView_ ? documentView_->window() : nullptr;
    const DeletedStreamsDialogRunner& runner = deletedStreamsDialogRunner();
    if ((runner ? runner(dialog, parent) : dialog.runSheetForWindow(parent)) != 1)
        return;
    // The chosen working copy stands for its original (a stream added in
    // the session is its own original); none deletes the notes.
    VXNoteStream* replacement = nullptr;
    if (VXNoteStream* chosen = dialog.selectedStream())
        if (const uint64_t index = session->indexOfStream(chosen); index != pf::NotFound)
            replacement = session->originalStreamAtIndex(index);
    documentModel_->applyNoteStreamChangesNeedToReplaceReplacmentStream(session, true, replacement);
}
