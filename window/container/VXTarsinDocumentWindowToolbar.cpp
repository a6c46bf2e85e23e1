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

namespace {

constexpr double kToolbarDirectionButtonWidth = 30;

} // namespace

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
