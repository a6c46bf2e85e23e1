// The document as a client of the find-set window: while a run works on a
// copy of its text, the panes leave their selections at the start, no flow
// runs and no edit is taken, so the text the run started from is the text
// its result replaces.

#include "document/model/VXTarsinDocumentModel.h"
#include "window/document/VXTarsinDocument.h"

#include "pf/ui/Window.h"

void VXTarsinDocument::willRunFindSet()
{
    if (windowSide_)
        windowSide_->parkSelectionAtTextStartInEveryPane();
    if (documentModel_)
        documentModel_->disableTriggers();
    blockEditing();
}

void VXTarsinDocument::didRunFindSet()
{
    if (documentModel_)
        documentModel_->enableTriggers();
    unblockEditing();
}

void VXTarsinDocument::loadFindActionFindActionIDFindSetID(const VXFindAction* action, const QString& findActionID,
                                                           const QString& findSetID)
{
    if (windowSide_)
        windowSide_->loadFindActionInFindStrip(action, findActionID, findSetID);
}

void VXTarsinDocument::bringToFront()
{
    if (pf::ui::Window* window = textEditorWindow())
        window->makeKeyAndShow();
}
