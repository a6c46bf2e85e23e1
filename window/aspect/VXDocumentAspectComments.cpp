// Add Comment: a comment over the selection, or over the word at the caret,
// of the main text or a note; the caret then goes into the new comment's
// text in the comments pane, where the words are typed.

#include "window/aspect/VXDocumentAspect.h"

#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"

bool VXDocumentAspect::validateAddComment()
{
    VXMultipartEditor* editor = multipartEditor();
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    if (!text || !editingEnabled() || !text->canAddAnnotation())
        return false;
    pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    const VXDocumentPart* part = current ? current->documentPart() : nullptr;
    return part && current->inlineType() == kILT_None && (part->type() == kDP_MainColumn || part->type() == kDP_Note);
}

bool VXDocumentAspect::performAddComment()
{
    if (documentView_)
        documentView_->flushKeyBuffer();
    if (!validateAddComment())
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    currentTextEditor()->addAnnotation();
    return true;
}
