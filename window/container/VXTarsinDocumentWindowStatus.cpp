// The window's controls in step with the current pane and with the editing
// block: the tab wells of the panes' rulers take editing's state, and the
// page status follows.
#include "window/container/VXTarsinDocumentWindow.h"

void VXTarsinDocumentWindow::adjustStatus()
{
    const bool enabled = editingEnabled();
    scanAspects([enabled](VXDocumentAspect& aspect) {
        if (VXTabWell* well = aspect.tabWell())
            well->setEnabled(enabled);
    });
    updatePageIndicator();
}

void VXTarsinDocumentWindow::blockEditing()
{
    ++editingBlockNesting_;
    adjustStatus();
}

void VXTarsinDocumentWindow::unblockEditing()
{
    if (editingBlockNesting_ > 0)
        --editingBlockNesting_;
    adjustStatus();
}

void VXTarsinDocumentWindow::adjustStatusForDocumentAspect(VXDocumentAspect& aspect)
{
    if (&aspect == currentAspect_)
        adjustStatus();
}

void VXTarsinDocumentWindow::adjustStatisticsForDocumentAspect(VXDocumentAspect& aspect)
{
    if (owner_)
        owner_->adjustStatisticsForWindow(aspect);
}
