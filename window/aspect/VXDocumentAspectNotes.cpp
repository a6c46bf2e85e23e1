// The pane as the note manager's client: notes of the document's streams
// inserted at the selection, empty or with a given text.
#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"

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
