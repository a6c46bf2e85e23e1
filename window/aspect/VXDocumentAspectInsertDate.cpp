// Insert Date… over the text editor that has the selection.

#include "window/aspect/VXDocumentAspect.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "structures/objects/VXInlineDate.h"
#include "controls/panels/VXInsertDateSheet.h"

bool VXDocumentAspect::validateInsertDate()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editor->currentEditor() && editingEnabled();
}

bool VXDocumentAspect::performInsertDate()
{
    if (!validateInsertDate())
        return false;
    VXInsertDateSheet sheet;
    if (!sheet.run() || sheet.getDateType() < 0)
        return false;
    // The sheet's loop may have let the selection go elsewhere.
    VXTextEditor* editor = multipartEditor() ? multipartEditor()->currentEditor() : nullptr;
    if (!editor)
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    editor->inserDateAtSelection(VXInlineDate::initWithDateTypeFormatString(sheet.getDateType(), sheet.getDateFormat()).get());
    return true;
}
