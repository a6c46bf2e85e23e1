/*
 * Counts overlapping blocks and shows one progress window for them all, from the first
 * beginBlocking() until the last endBlocking() or Cancel.
 */
#include "window/sheets/VXDocumentBlockingSheet.h"

VXDocumentBlockingSheet::VXDocumentBlockingSheet(pf::ui::Window* parentWindow)
    : parentWindow_(parentWindow), window_(std::make_unique<pf::ui::ProgressWindow>(parentWindow))
{
    window_->setIndeterminate(true);
    window_->setCancelAction([this] { cancelButton(); });
}

VXDocumentBlockingSheet::~VXDocumentBlockingSheet() = default;

bool VXDocumentBlockingSheet::beginBlocking(const QString& message)
{
    if (nesting_ > 0) {
        ++nesting_;
        return false;
    }
    showSheet(message);
    ++nesting_;
    return true;
}

bool VXDocumentBlockingSheet::endBlocking()
{
    // A block ended after Cancel reset the count: nothing is up any more.
    if (nesting_ <= 0)
        return false;
    const bool outermost = nesting_ == 1;
    // With two blocks open, the first end goes from 2 to 1 and answers false; the second reaches
    // 0, hides the sheet and answers true.
    --nesting_;
    if (outermost)
        hideSheet();
    return outermost;
}

void VXDocumentBlockingSheet::showSheet(const QString& message)
{
    window_->setStatusText(message);
    window_->show();
    showing_ = true;
}

void VXDocumentBlockingSheet::hideSheet()
{
    if (!showing_)
        return;
    window_->hide();
    showing_ = false;
    // Drops all open blocks at once, so the next beginBlocking() shows the sheet anew.
    nesting_ = 0;
}
