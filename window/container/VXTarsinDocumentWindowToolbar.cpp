// The window's toolbar items: the paragraph's alignment and direction
// buttons, which act on the current pane's paragraph. They follow the
// window's status (the editing block, the selection) through the paragraph
// toolbar controller; as the window's own controls they are always valid.
#include "window/container/VXTarsinDocumentWindow.h"

#include "controls/buttons/VXDirectionButton.h"
#include "controls/buttons/VXParagraphAlignmentButton.h"
#include "controls/buttons/VXToolbarItem.h"
#include "controls/buttons/VXNormalToolbar.h"
#include "window/aspect/VXDocumentAspect.h"
#include "window/controls/VXParagraphToolbarController.h"
#include "controls/buttons/VXToolbarItemContentView.h"
#include "attributes/interface/VXLocalization.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr double kToolbarDirectionButtonWidth = 30;

} // namespace

// Mode 0 is tracking off; on and paused both show the strong pen.
bool VXTarsinDocumentWindow::trackingOn() { return trackChangesMode() != 0; }

void VXTarsinDocumentWindow::makeToolbarItems()
{
    auto alignment = std::make_unique<VXParagraphAlignmentButton>(
        pf::makeRect(0, 0, VXParagraphAlignmentButton::Width, VXParagraphAlignmentButton::Height));
    VXParagraphAlignmentButton* alignmentButton = alignment.get();
    auto alignmentItem = std::make_unique<VXToolbarItem>(QStringLiteral("alignment"), std::move(alignment));
    alignmentItem->setLabel(QStringLiteral("Alignment"));

    auto direction = std::make_unique<VXDirectionButton>(
        pf::makeRect(0, 0, kToolbarDirectionButtonWidth, VXParagraphAlignmentButton::Height));
    direction->setButtonAppearance(1);
    VXDirectionButton* directionButton = direction.get();
    auto directionItem = std::make_unique<VXToolbarItem>(QStringLiteral("direction"), std::move(direction));
    directionItem->setLabel(QStringLiteral("Direction"));
    directionItem->setToolTip(QStringLiteral("Paragraph Direction"));

    paragraphToolbarController_ = std::make_unique<VXParagraphToolbarController>(directionButton, alignmentButton, this);
    toolbar_->appendItem(std::move(alignmentItem));
    toolbar_->appendItem(std::move(directionItem));

    // The image items of the default set, after the paragraph's buttons.
    // Each does what its menu command does, and is on when that command is
    // and the document lets it act.
    const auto imageItem = [this](const char* identifier, const char* image, const char* label, const char* tip,
                                  std::function<void()> action, std::function<bool()> valid) {
        // Small, and no taller than the paragraph's buttons: the menu bar's
        // row keeps its height, and the panes theirs.
        auto view = std::make_unique<VXToolbarItemContentView>(QString::fromLatin1(image),
                                                               VXToolbarItemContentView::SizeModeSmall, false);
        const pf::Size size = view->sizeForSizeMode(VXToolbarItemContentView::SizeModeSmall);
        view->setFrame(pf::makeRect(0, 0, size.width, std::min(size.height, VXParagraphAlignmentButton::Height)));
        view->setAccessibleName(VXLocalizedString(tip));
        const QString id = QString::fromLatin1(identifier);
        view->setAction([this, action](VXToolbarItemContentView&) {
            // A command may run a sheet of its own loop: it starts once the
            // press is over.
            performLaterWhileOpen(action);
        });
        view->setValidation([this, id, valid]() -> std::optional<bool> {
            return owner_ && owner_->validateToolbarItemForWindow(id) && (!valid || valid());
        });
        auto item = std::make_unique<VXToolbarItem>(id, std::move(view));
        item->setLabel(VXLocalizedString(label));
        item->setToolTip(VXLocalizedString(tip));
        toolbar_->appendItem(std::move(item));
    };
    imageItem("insert-table", "doc_toolbar_insert_table", "Table", "Insert a table",
              [this] {
                  if (currentAspect_)
                      currentAspect_->performInsertTable();
              },
              [this] { return currentAspect_ && currentAspect_->validateInsertTable(); });
    imageItem("find", "doc_toolbar_search", "Find", "Find and Replace", [this] { showFindPanel(); }, nullptr);
    imageItem("track-changes", trackingOn() ? "doc_toolbar_track_changes_h" : "doc_toolbar_track_changes_n",
              "Changes", "Track Changes",
              [this] {
                  if (owner_)
                      owner_->toggleTrackChangesForWindow();
              },
              nullptr);
    imageItem("annotation", "doc_toolbar_add_annotation", "Comment", "Add Comment",
              [this] {
                  if (currentAspect_)
                      currentAspect_->performAddComment();
              },
              [this] { return currentAspect_ && currentAspect_->validateAddComment(); });
    imageItem("full-screen", "doc_toolbar_full_screen", "Full Screen", "Full Screen", [this] { switchToFullScreen(); },
              nullptr);
}

void VXTarsinDocumentWindow::adjustTrackChangesToolbarItem()
{
    if (!documentToolbar())
        return;
    for (const auto& item : documentToolbar()->items())
        if (item->identifier() == QLatin1String("track-changes"))
            if (auto* view = dynamic_cast<VXToolbarItemContentView*>(item->view()))
                view->setImageName(trackingOn() ? QStringLiteral("doc_toolbar_track_changes_h")
                                                      : QStringLiteral("doc_toolbar_track_changes_n"));
}

VXParagraphAttributesUIClient* VXTarsinDocumentWindow::getParagraphAttributesEditor()
{
    return currentAspect_ ? currentAspect_->getParagraphAttributesEditor() : nullptr;
}

VXListAttributesUIClient* VXTarsinDocumentWindow::getListAttributesEditor()
{
    return currentAspect_ ? currentAspect_->getListAttributesEditor() : nullptr;
}

double VXTarsinDocumentWindow::getViewZoomPercent()
{
    return currentAspect_ ? currentAspect_->getViewZoomPercent() : 100;
}
