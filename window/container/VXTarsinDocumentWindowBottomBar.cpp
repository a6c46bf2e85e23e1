// The document window's bottom bar: its buttons follow the current pane, and
// their actions go to the pane, the window container or the document.
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/index/VXQuickIndexPanel.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXAspectConfiguration.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXDocumentBottomBar.h"
#include "find-ui/strip/VXFindStripController.h"

void VXTarsinDocumentWindow::adjustZoomButton()
{
    if (!bottomBar_ || !currentAspect_)
        return;
    if (VXAspectConfiguration* configuration = currentAspect_->aspectConfiguration())
        bottomBar_->zoomButton()->setAspectConfiguration(pf::Ref<VXAspectConfiguration>(configuration));
}

void VXTarsinDocumentWindow::updatePageIndicator()
{
    if (bottomBar_ && currentAspect_)
        bottomBar_->pageStatusButton()->setStringValue(currentAspect_->pageIndicatorString());
}

void VXTarsinDocumentWindow::updatePageIndicatorForDocumentAspect(VXDocumentAspect& aspect)
{
    if (&aspect == currentAspect_)
        updatePageIndicator();
}

void VXTarsinDocumentWindow::adjustToggleSplitButton()
{
    if (!bottomBar_)
        return;
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    const bool vertical = model && model->preferVerticalSplit();
    const bool split = model && model->aspectCount() > 1;
    bottomBar_->toggleSplitButton()->setImageName(
        QStringLiteral("doc_bottom_split_toggle_%1_%2")
            .arg(vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"),
                 split ? QStringLiteral("on") : QStringLiteral("off")));
}

void VXTarsinDocumentWindow::bottomBarButtonAction(VXDocumentBottomBarButton& button)
{
    if (!bottomBar_)
        return;
    if (&button == bottomBar_->zoomButton()) {
        // The pane takes the button's zoom and spread with its own share of
        // the split.
        VXAspectConfiguration* chosen = bottomBar_->zoomButton()->aspectConfiguration();
        VXAspectConfiguration* current = currentAspect_ ? currentAspect_->aspectConfiguration() : nullptr;
        if (chosen && current && !chosen->isEqual(current))
            currentAspect_->setAspectConfiguration(
                current->aspectConfigurationBySettingNominalZoomValue(chosen->nominalZoomValue())
                    ->aspectConfigurationBySettingSpreadMode(chosen->spreadMode()));
    } else if (&button == bottomBar_->outlineButton()) {
        split_->toggleAuxDisplay();
    } else if (&button == bottomBar_->toggleSplitButton()) {
        // After the press: splitting rebuilds the panes the bar sits under.
        performLaterWhileOpen([this] { toggleSplitMode(); });
    } else if (&button == bottomBar_->pageUpButton()) {
        if (currentAspect_)
            currentAspect_->scrollPageUp();
    } else if (&button == bottomBar_->pageDownButton()) {
        if (currentAspect_)
            currentAspect_->scrollPageDown();
    } else if (&button == bottomBar_->pageHomeButton()) {
        if (currentAspect_)
            currentAspect_->scrollToBeginningOfDocument();
    } else if (&button == bottomBar_->pageEndButton()) {
        if (currentAspect_)
            currentAspect_->scrollToEndOfDocument();
    } else if (&button == bottomBar_->gotoPageButton()) {
        // After the press: the panel runs its own modal loop.
        performLaterWhileOpen([this] { gotoPage(); });
    }
}

void VXTarsinDocumentWindow::setBottomBarButtonEnabled(bool enabled)
{
    if (bottomBar_)
        bottomBar_->setPageButtonsEnabled(enabled);
}

namespace {
VXTarsinDocumentWindow* lastMain = nullptr;
}

VXTarsinDocumentWindow* VXTarsinDocumentWindow::lastMainWindow() { return lastMain; }

void VXTarsinDocumentWindow::forgetAsLastMainWindow()
{
    if (lastMain == this)
        lastMain = nullptr;
}

void VXTarsinDocumentWindow::windowDidChangeMainStatus(bool main)
{
    if (main)
        lastMain = this;
    setBottomBarButtonEnabled(main);
    adjustStatus();
    // Another window or program may have searched meanwhile.
    if (main && findStrip_)
        findStrip_->windowDidBecomeMain();
    // The quick index and spelling panels follow the front document.
    if (main) {
        VXQuickIndexPanel::sharedPanel().registerFrontClient(this);
        VXSpellingPanel::sharedPanel().registerFrontClient(this);
    }
    // The palettes' column is the main window's in full screen; a window
    // out of full screen gives them back their places.
    if (main)
        palettesFollowFullScreen();
}

double VXTarsinDocumentWindow::getActualZoomValueForZoomManager(VXZoomManager&)
{
    return currentAspect_ ? currentAspect_->actualZoomPercent() : 100;
}
