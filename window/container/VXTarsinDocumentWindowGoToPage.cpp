// Go to page: a page number asked for in a panel takes the current pane to
// that page, the caret in its first line.
#include "window/container/VXTarsinDocumentWindow.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/panels/VXModalGetterPanels.h"
#include "window/aspect/VXDocumentAspect.h"

#include <cmath>

uint64_t VXTarsinDocumentWindow::pageIndexForEnteredPageNumber(double number)
{
    // Not a number counts as the first page; one past any index counts as
    // the last, which the pane limits to its own.
    if (!(number >= 2))
        return 0;
    if (number >= 0x1p63)
        return VXDocumentAspect::kNoGoToPage;
    return uint64_t(std::trunc(number)) - 1;
}

void VXTarsinDocumentWindow::gotoPage(const std::function<void(VXModalNumberGetterPanel&)>& willRun)
{
    if (!currentAspect_)
        return;
    VXModalNumberGetterPanel panel;
    if (willRun)
        willRun(panel);
    const std::optional<double> number = panel.runPanelInitialNumberPanelTitleFieldCaptionMinValueMaxValue(
        double(currentAspect_->lastGotoPage() + 1), VXLocalizedString("Go to page"),
        VXLocalizedString("Page number:"), 0, 0);
    if (!number || !currentAspect_)
        return;
    currentAspect_->gotoPageIndex(pageIndexForEnteredPageNumber(*number));
    // The caret waits there for typing.
    window_->makeKeyAndShow();
    currentAspect_->focus();
}
