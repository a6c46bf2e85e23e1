// Full screen. The window manager makes the change; around it the window
// takes the view options kept for the state it goes into (the margin ruler
// and the bottom bar may differ in full screen), the container its
// full-screen look and the palettes' column, and every pane shows again what it showed before the
// size changed.

#include "window/container/VXTarsinDocumentWindow.h"

#include "document/settings/VXViewOptions.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/views/VXTextDocumentView.h"

bool VXTarsinDocumentWindow::inFullScreenMode() const { return window_->isFullScreen(); }

void VXTarsinDocumentWindow::switchToFullScreen() { window_->toggleFullScreen(); }

void VXTarsinDocumentWindow::cancel()
{
    if (currentAspect_ && currentAspect_->escape())
        return;
    if (inFullScreenMode())
        switchToFullScreen();
}

void VXTarsinDocumentWindow::adjustPaletteSpacer(bool fullScreen)
{
    const double width = fullScreen && owner_ ? owner_->paletteSpacerWidthForFullScreen() : 0;
    split_->setPaletteSpacerVisible(width > 0, width);
}

void VXTarsinDocumentWindow::windowWillChangeFullScreen(bool entering)
{
    viewStatesAcrossFullScreen_.clear();
    scanAspects([this](VXDocumentAspect& aspect) {
        VXDocumentAspectViewState state = aspect.viewState();
        // The selection stays as it is; only the visible part is put back.
        state.documentTextRange = nullptr;
        viewStatesAcrossFullScreen_.push_back(state);
    });
    adjustToWindowViewOptionsForFullScreen(entering);
    adjustPaletteSpacer(entering);
}

void VXTarsinDocumentWindow::windowDidChangeFullScreen(bool entered)
{
    // A change made by the window manager alone (its own key) comes
    // without the will-change step.
    if (split_->fullScreen() != entered) {
        adjustToWindowViewOptionsForFullScreen(entered);
        adjustPaletteSpacer(entered);
    }
    const std::vector<VXDocumentAspect*> aspects = allAspects();
    // The pages stand on the full-screen background while it lasts.
    for (VXDocumentAspect* aspect : aspects)
        if (VXTextDocumentView* view = aspect->documentView())
            view->setFullScreen(entered);
    for (size_t index = 0; index < aspects.size() && index < viewStatesAcrossFullScreen_.size(); ++index)
        aspects[index]->setViewState(viewStatesAcrossFullScreen_[index]);
    viewStatesAcrossFullScreen_.clear();
    palettesFollowFullScreen();
}

void VXTarsinDocumentWindow::palettesFollowFullScreen()
{
    if (!owner_)
        return;
    const bool fullScreen = inFullScreenMode();
    owner_->palettesFollowFullScreen(fullScreen, windowViewOptionsForFullScreen(true) & VXWindowViewToolbar);
    // The column's width is known once it stands: the panes make room.
    adjustPaletteSpacer(fullScreen);
}

void VXTarsinDocumentWindow::windowDidChangeScreen()
{
    if (!inFullScreenMode() || !owner_)
        return;
    owner_->fullScreenWindowDidChangeScreen();
    adjustPaletteSpacer(true);
}

void VXTarsinDocumentWindow::paletteArrangementDidChange()
{
    if (inFullScreenMode())
        adjustPaletteSpacer(true);
}
