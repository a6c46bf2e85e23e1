// The window's controls in step with the current pane and with the editing
// block: the tab wells of the panes' rulers, the style well, the style-set
// pop-up and the toolbar's paragraph buttons take editing's state, each
// toolbar item its command's, the
// buttons show the paragraph at the selection, the style well its styles, the
// navigation button the current pane's history, and the page status follows.
#include "window/container/VXTarsinDocumentWindow.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/controls/VXParagraphToolbarController.h"
#include "window/outline/VXOutlinePaneViewController.h"
#include "window/container/VXDocumentBottomBar.h"
#include "controls/buttons/VXNavigationButton.h"

namespace {

VXNavigationHistory* statusNavigationHistoryOf(VXDocumentAspect* aspect)
{
    VXMultipartEditor* editor = aspect ? aspect->multipartEditor() : nullptr;
    return editor ? editor->navigationHistory() : nullptr;
}

} // namespace

void VXTarsinDocumentWindow::adjustStatus()
{
    const bool enabled = editingEnabled();
    scanAspects([enabled](VXDocumentAspect& aspect) {
        if (VXTabWell* well = aspect.tabWell())
            well->setEnabled(enabled);
    });
    if (VXStyleWell* well = styleWell())
        well->setEnabled(enabled);
    if (paragraphToolbarController_) {
        paragraphToolbarController_->setEnabled(enabled);
        paragraphToolbarController_->adjust();
    }
    validateToolbarItems();
    updateStyleSetPopup();
    updateCharacterStyleIndicator();
    updateParagraphStyleIndicator();
    adjustNavigationButton();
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
    if (&aspect != currentAspect_)
        return;
    adjustStatus();
    // The outline's rows follow the caret; stale rows are selected when
    // they are read again.
    if (outlinePane_ && !outlinePane_->needsReload())
        outlinePane_->refreshSelection();
}

void VXTarsinDocumentWindow::adjustStatisticsForDocumentAspect(VXDocumentAspect& aspect)
{
    if (owner_)
        owner_->adjustStatisticsForWindow(aspect);
}

void VXTarsinDocumentWindow::adjustNavigationButton()
{
    if (!bottomBar_)
        return;
    VXNavigationHistory* history = statusNavigationHistoryOf(currentAspect_);
    bottomBar_->navigationButton()->setCanMoveBack(history && history->canMoveBack());
    bottomBar_->navigationButton()->setCanMoveForward(history && history->canMoveForward());
}

void VXTarsinDocumentWindow::navigationButtonAction(VXNavigationButton& button)
{
    if (button.lastPartHit() == VXNavigationPartBack)
        navigateBack();
    else if (button.lastPartHit() == VXNavigationPartForward)
        navigateForward();
}

void VXTarsinDocumentWindow::navigateBack()
{
    if (VXNavigationHistory* history = statusNavigationHistoryOf(currentAspect_))
        history->moveBack();
    adjustNavigationButton();
}

void VXTarsinDocumentWindow::navigateForward()
{
    if (VXNavigationHistory* history = statusNavigationHistoryOf(currentAspect_))
        history->moveForward();
    adjustNavigationButton();
}

void VXTarsinDocumentWindow::navigationHistoryChanged(const pf::Object* history)
{
    if (history && history == statusNavigationHistoryOf(currentAspect_))
        adjustNavigationButton();
}
