// The window as the owner of its track-changes strip: the strip shows while
// changes are tracked or tracking is paused, and what its controls choose
// goes to the model, which keeps tracking, its display and the authors.

#include "window/container/VXTarsinDocumentWindow.h"

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "structures/changes/VXChangeAuthor.h"

namespace {

constexpr int32_t kWindowTrackingOff = 0;

} // namespace

void VXTarsinDocumentWindow::adjustTrackChangesStrip()
{
    split_->setTrackChangesStripVisible(trackChangesMode() != kWindowTrackingOff);
    trackChangesStrip_->adjust();
    adjustTrackChangesToolbarItem();
}

int32_t VXTarsinDocumentWindow::trackChangesMode()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model ? model->trackChangesMode() : kWindowTrackingOff;
}

void VXTarsinDocumentWindow::setTrackChangesMode(int32_t mode)
{
    if (VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr)
        model->setTrackChangesMode(mode);
}

void VXTarsinDocumentWindow::setTrackChangesDisplayMode(const VXTrackChangesDisplayMode* mode)
{
    if (VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr)
        model->setTrackChangesDisplayMode(mode);
}

const VXTrackChangesDisplayMode* VXTarsinDocumentWindow::trackChangesDisplayMode()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model ? model->trackChangesDisplayMode() : nullptr;
}

pf::Array* VXTarsinDocumentWindow::changeAuthorsList(bool)
{
    // The author typing now is made by the first tracked edit, as part of
    // that edit (undoing it takes the author out again); the strip hears of
    // the new author then. Making it here would leave an undo step of its own.
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model ? model->changeAuthorsListEnsure(false) : nullptr;
}

void VXTarsinDocumentWindow::setMarkupVisibleForAuthor(VXChangeAuthor* author)
{
    if (VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr)
        model->setMarkupVisibleForAuthor(author);
}

bool VXTarsinDocumentWindow::jupmToNextRevisionOfAuthor(VXChangeAuthor* author, bool forward)
{
    // The pane in front steps through its pages.
    VXDocumentAspect* aspect = currentAspect();
    return aspect && aspect->jupmToNextRevisionOfAuthor(author, forward);
}

void VXTarsinDocumentWindow::setAnnotationsPaneVisible(bool visible)
{
    if (VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr)
        model->setAnnotationsPaneVisible(visible);
}

bool VXTarsinDocumentWindow::annotationsPaneVisible()
{
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModelForWindow() : nullptr;
    return model && model->annotationsPaneVisible();
}
