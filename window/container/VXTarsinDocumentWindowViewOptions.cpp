// The window's view options: the toolbar, the panes' margin rulers and the
// bottom bar, each shown as the model's options for the window's mode say
// (the normal window and full screen keep a set each). Two stacked panes
// share one ruler, the upper pane's; side by side each pane has its own,
// and only the current pane's ruler takes part in editing.

#include "window/container/VXTarsinDocumentWindow.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXViewOptions.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/controls/VXMarginRulerView.h"

uint32_t VXTarsinDocumentWindow::windowViewOptionsForFullScreen(bool fullScreen) const
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model ? model->windowViewOptionsWithFullScreen(fullScreen) : 0;
}

bool VXTarsinDocumentWindow::rulerWanted() const
{
    const bool fullScreen = split_ && split_->fullScreen();
    return windowViewOptionsForFullScreen(fullScreen) & VXWindowViewRuler;
}

void VXTarsinDocumentWindow::adjustToWindowViewOptions() { adjustToWindowViewOptionsForFullScreen(inFullScreenMode()); }

void VXTarsinDocumentWindow::adjustToWindowViewOptionsForFullScreen(bool fullScreen)
{
    const uint32_t options = windowViewOptionsForFullScreen(fullScreen);
    const bool toolbar = options & VXWindowViewToolbar;
    // An empty toolbar would be a blank strip over the panes: it shows once
    // it holds items.
    setToolbarShown(toolbar && !documentToolbar()->items().empty());
    // The toolbar stands in the menu bar's row, not over the container:
    // the container keeps its whole height whether it shows or not.
    split_->setToolbarVisible(false);
    if (fullScreen && owner_)
        owner_->adjustToFullScreenToolbar(toolbar);
    split_->setBottomBarVisible(options & VXWindowViewBottomBar);
    split_->setFullScreen(fullScreen);
    adjustToRulerVisibility(options & VXWindowViewRuler);
}

void VXTarsinDocumentWindow::adjustToRulerVisibility(bool visible)
{
    const std::vector<VXDocumentAspect*> aspects = allAspects();
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    const bool stacked = aspects.size() > 1 && !(model && model->preferVerticalSplit());
    for (size_t index = 0; index < aspects.size(); ++index)
        aspects[index]->setRulerVisible(visible && (!stacked || index == 0));
    adjustRulerFocus();
}

void VXTarsinDocumentWindow::adjustRulerFocus()
{
    const std::vector<VXDocumentAspect*> aspects = allAspects();
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    const bool sideBySide = aspects.size() > 1 && model && model->preferVerticalSplit();
    for (VXDocumentAspect* aspect : aspects)
        if (VXMarginRulerView* ruler = aspect->marginRuler())
            ruler->setIsFocused(!sideBySide || aspect == currentAspect_);
}
