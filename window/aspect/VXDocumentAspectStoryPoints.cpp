// Story points in the pane's text: a new one at the selection, one undo
// step, from the Insert menu or the story pane's plus button.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/locations/VXDocumentTextRange.h"

bool VXDocumentAspect::validateInsertStoryPoint()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && editor->canInsertStoryPoint();
}

pf::Ref<VXDocumentTextRange> VXDocumentAspect::insertStoryPointAtSelection()
{
    if (!validateInsertStoryPoint())
        return nullptr;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    // The paragraph break a story point may need in front of it and the
    // point itself are one step.
    undo->closeAllOpenGroups();
    pf::Ref<VXDocumentTextRange> inserted = multipartEditor()->insertStoryPoint();
    undo->closeAllOpenGroups();
    return inserted;
}

bool VXDocumentAspect::performInsertStoryPoint()
{
    if (!insertStoryPointAtSelection()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    return true;
}
